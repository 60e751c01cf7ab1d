// Bills saved before every bill stored the figures its readers print, brought forward with the
// schema: a grid bill's receipts, balance and fee columns from its links and lines, its advance
// without the receipts it held twice; a fixed-field bill as it was; the fixed-field bill's own
// fees given charge types of their own, with the accounts their slots had.
#include "TestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"

#include <QTemporaryDir>

namespace {

using EarlierBills = testsupport::DatabaseTest;

TEST_F(EarlierBills, AreBroughtForwardWithTheFiguresTheirDocumentsGive) {
    constexpr int kVersionBefore = 11;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto old = testsupport::openDatabaseOfVersion(kVersionBefore);
    ASSERT_EQ(db::storedSchemaVersion(*old), kVersionBefore);
    old->execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, DeviceType, "
                                "PhysicalPath) VALUES ('Hospitalbk', 'disk', ?)"),
                 {folder.filePath(QStringLiteral("Hospitalbk.BAK"))});
    old->execute(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));
    old->execute(QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = 410001 WHERE "
                                "ChargesID = 9"));
    // The grid bill (no voucher): lines of the A.C / heater 1,100, the room day charges 400 and
    // medicines returned; an advance receipt of 300 (type 9) and a receipt of 200 (type 3)
    // linked, a refund of 50; its advance held the 300 and 100 typed.
    old->execute(QStringLiteral(
        "INSERT INTO data_PatientAdmitInfo (AdmitID, AdmitVNo, PatientID, Type, TotalCharges, "
        "Discount, TotalAmount, AdvanceRec, BalanceRec, TotalReceipts, Balance) VALUES (1, 1, 7, "
        "'DISCHARGE', 1400, 100, 1300, 400, 0, 0, 0)"));
    old->execute(QStringLiteral(
        "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount) VALUES "
        "(1, 12, '', 1100), (1, 14, '', 400), (1, 15, '', -100)"));
    old->execute(QStringLiteral(
        "INSERT INTO data_ReceiptsInfo (ReceiptID, ReceiptVNo, PatientID, ReceiptTypeID, "
        "TotalAmount, Type) VALUES (1, 1, 7, 9, 300, 'REC'), (2, 2, 7, 3, 200, 'REC'), (3, 3, 7, "
        "3, 50, 'EXP')"));
    old->execute(QStringLiteral("INSERT INTO data_PatientReceiptsDetail (AdmitID, ReceiptID, "
                                "Type) VALUES (1, 1, 'REC'), (1, 2, 'REC'), (1, 3, 'EXP')"));
    // A fixed-field bill, with its voucher: as it was.
    old->execute(QStringLiteral(
        "INSERT INTO data_PatientAdmitInfo (AdmitID, AdmitVNo, PatientID, Type, TotalAmount, "
        "TotalReceipts, Balance, Recovery, AccountVoucherID) VALUES (2, 2, 8, 'DISCHARGE', 900, "
        "500, 400, 900, 77)"));

    const db::SchemaForward forward = db::bringSchemaForward(*old, testsupport::databaseDir());
    ASSERT_EQ(forward.refusal, QString());
    EXPECT_EQ(forward.from, kVersionBefore);

    const db::RecordSet grid = old->query(QStringLiteral(
        "SELECT AdvanceRec, TotalReceipts, Balance, Others, RoomCharges, PharmacyRet, Pharmacy "
        "FROM data_PatientAdmitInfo WHERE AdmitID = 1"));
    EXPECT_DOUBLE_EQ(grid.number(QStringLiteral("AdvanceRec")), 100);
    EXPECT_DOUBLE_EQ(grid.number(QStringLiteral("TotalReceipts")), 500);
    // 1,300 - 100 - 500 + 50 paid back.
    EXPECT_DOUBLE_EQ(grid.number(QStringLiteral("Balance")), 750);
    EXPECT_DOUBLE_EQ(grid.number(QStringLiteral("Others")), 1100);
    EXPECT_DOUBLE_EQ(grid.number(QStringLiteral("RoomCharges")), 400);
    EXPECT_DOUBLE_EQ(grid.number(QStringLiteral("PharmacyRet")), 100);
    EXPECT_DOUBLE_EQ(grid.number(QStringLiteral("Pharmacy")), 0);
    const db::RecordSet fixed = old->query(QStringLiteral(
        "SELECT TotalReceipts, Balance, Recovery FROM data_PatientAdmitInfo WHERE AdmitID = 2"));
    EXPECT_DOUBLE_EQ(fixed.number(QStringLiteral("TotalReceipts")), 500);
    EXPECT_DOUBLE_EQ(fixed.number(QStringLiteral("Balance")), 400);
    EXPECT_DOUBLE_EQ(fixed.number(QStringLiteral("Recovery")), 900);

    QStringList own;
    for (db::RecordSet rs = old->query(QStringLiteral(
             "SELECT ChargesTitle, ChargesAccountNo, Discontinue FROM gen_ChargesInfo WHERE "
             "ChargesID > 30 ORDER BY ChargesID"));
         !rs.eof(); rs.moveNext())
        own << QStringLiteral("%1 %2 %3")
                   .arg(rs.text(QStringLiteral("ChargesTitle")),
                        rs.value(QStringLiteral("ChargesAccountNo")).isNull()
                            ? QString()
                            : rs.value(QStringLiteral("ChargesAccountNo")).toString(),
                        rs.text(QStringLiteral("Discontinue")));
    EXPECT_EQ(own,
              (QStringList{"Recovery Charges 410001 1", "Refill Charges  1", "Service Charges  1",
                           "Others Const. Visit Charges  1", "B.T/ Other Procedures  1"}));
}

} // namespace
