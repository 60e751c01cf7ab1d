// The receipt links of discharge bills: one per grid row, none for an empty grid, a document in
// two bills linked twice, removed by bill and by document, and read back for display with the
// documents' columns, also when a document is gone.
#include "TestDatabase.h"

#include "bill_fixed/BillLinks.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "receipts/ReceiptRecords.h"

#include <QDate>

namespace {

class BillLinks : public testsupport::DatabaseTest {
protected:
    qint64 addDocument(const QString& type, qint64 number, const QDate& date, double amount) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptVNo, ReceiptDate, Type, "
                           "TotalAmount, ReceiptTypeID, "
                           "Remarks, PatientID, SessionID) VALUES (?, ?, ?, ?, 3, ?, 10, 1)"),
            {number, date, type, amount, QStringLiteral("Advance of %1").arg(number)},
            QStringLiteral("ReceiptID"));
    }
    qint64 links(const QString& where = QStringLiteral("1 = 1"), const QVariantList& params = {}) {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE ") +
                        where,
                    params)
            .toLongLong();
    }
};

TEST_F(BillLinks, EachGridRowIsOneLinkAndADocumentMayStandInTwoBills) {
    using bill_fixed::LinkGrid;
    const qint64 a = addDocument(QStringLiteral("REC"), 1, QDate(2026, 3, 2), 500);
    const qint64 b = addDocument(QStringLiteral("Dr"), 2, QDate(2026, 3, 1), 250.5);
    const qint64 refund = addDocument(QStringLiteral("Cr"), 3, QDate(2026, 3, 2), 20);
    bill_fixed::InsertBillLinks(conn(), 101, {a, b}, LinkGrid::Receipts);
    bill_fixed::InsertBillLinks(conn(), 101, {refund}, LinkGrid::Expenses);
    bill_fixed::InsertBillLinks(conn(), 102, {a}, LinkGrid::Receipts);
    // Grids holding only their heading row write nothing.
    bill_fixed::InsertBillLinks(conn(), 103, {}, LinkGrid::Receipts);
    bill_fixed::InsertBillLinks(conn(), 103, {}, LinkGrid::Expenses);
    EXPECT_EQ(links(), 4);
    EXPECT_EQ(links(QStringLiteral("AdmitID = 103")), 0);
    EXPECT_EQ(links(QStringLiteral("ReceiptID = ?"), {a}), 2);
    EXPECT_EQ(links(QStringLiteral("AdmitID = 101 AND Type = 'EXP'")), 1);

    // Read for display: by date, with the document's number, amount, type title and remarks.
    db::RecordSet rec = bill_fixed::ReadBillLinks(conn(), 101, LinkGrid::Receipts);
    ASSERT_EQ(rec.recordCount(), 2);
    EXPECT_EQ(rec.integer(QStringLiteral("ReceiptID")), b);
    EXPECT_EQ(rec.integer(QStringLiteral("ReceiptVNo")), 2);
    EXPECT_DOUBLE_EQ(rec.number(QStringLiteral("TotalAmount")), 250.5);
    EXPECT_EQ(rec.value(QStringLiteral("ReceiptTypeTitle")).toString(),
              QStringLiteral("ECG / Treatment"));
    EXPECT_EQ(rec.value(QStringLiteral("Remarks")).toString(), QStringLiteral("Advance of 2"));
    rec.moveNext();
    EXPECT_EQ(rec.integer(QStringLiteral("ReceiptID")), a);
    EXPECT_EQ(bill_fixed::ReadBillLinks(conn(), 101, LinkGrid::Expenses).recordCount(), 1);

    // A document whose row is gone (deleted outside the receipt windows) still shows its link.
    conn().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo WHERE ReceiptID = ?"), {b});
    rec = bill_fixed::ReadBillLinks(conn(), 101, LinkGrid::Receipts);
    ASSERT_EQ(rec.recordCount(), 2);
    rec.moveLast();
    EXPECT_EQ(rec.integer(QStringLiteral("ReceiptID")), b);
    EXPECT_TRUE(rec.isNull(QStringLiteral("ReceiptVNo")));

    // Deleting a document drops its links from every bill; the bills keep their other links.
    bill_fixed::DeleteDocumentLinks(conn(), a);
    EXPECT_EQ(links(QStringLiteral("ReceiptID = ?"), {a}), 0);
    EXPECT_EQ(links(QStringLiteral("AdmitID = 101")), 2);
    EXPECT_EQ(bill_fixed::ReadBillLinks(conn(), 102, LinkGrid::Receipts).recordCount(), 0);

    // Deleting by bill takes that bill's links only.
    bill_fixed::InsertBillLinks(conn(), 102, {refund}, LinkGrid::Expenses);
    bill_fixed::DeleteBillLinks(conn(), 101);
    EXPECT_EQ(links(QStringLiteral("AdmitID = 101")), 0);
    EXPECT_EQ(links(QStringLiteral("AdmitID = 102")), 1);
}

// The receipt windows' delete removes the document's links through the same procedure.
TEST_F(BillLinks, AReceiptDeletedWithItsLinksLeavesNoneInAnyBill) {
    const qint64 a = addDocument(QStringLiteral("EXP"), 4, QDate(2026, 3, 2), 75);
    bill_fixed::InsertBillLinks(conn(), 101, {a}, bill_fixed::LinkGrid::Expenses);
    bill_fixed::InsertBillLinks(conn(), 102, {a}, bill_fixed::LinkGrid::Expenses);
    EXPECT_THROW(receipts::DeleteReceiptRows(conn(), a), db::SaveRefused);
    EXPECT_EQ(links(), 2);
    receipts::DeleteReceiptRows(conn(), a, receipts::BillLinks::Delete);
    EXPECT_EQ(links(), 0);
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo WHERE ReceiptID = ?"),
                    {a})
            .toInt(),
        0);
}

} // namespace
