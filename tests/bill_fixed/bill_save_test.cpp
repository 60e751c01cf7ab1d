// The save of a fixed-field bill: the bill row's columns, one charge line per fee above 0, the
// links, the voucher with its pairs of lines, the stay closed; refusals that leave nothing
// written; the update in place; two workstations numbering at once; the re-posting of all bills.
#include "BillFixture.h"
#include "OtherWorkstation.h"

#include "bill_fixed/BillLinks.h"
#include "ledger/LedgerCheck.h"
#include "platform/db/LockedRow.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/ui/AmountBox.h"

#include <QLineEdit>
#include <QWidget>

#include <stdexcept>

namespace {

using bill_fixed::Fee;

// Short ways to save a bill and read back what was stored. The tests call the save functions
// directly, without a window, and check the tables afterwards.
class BillSave : public BillFixture {
protected:
    // A refusal is reported but does not end the test, since a function returning a value cannot
    // use ASSERT. Tests that expect a refusal call SaveNewBill themselves.
    bill_fixed::BillSaveResult save(const bill_fixed::BillValues& v) {
        const bill_fixed::BillSaveResult r = bill_fixed::SaveNewBill(conn(), v);
        EXPECT_TRUE(r.saved) << r.refusal.toStdString();
        return r;
    }
    db::RecordSet billRow(qint64 admitId) {
        return conn().query(QStringLiteral("SELECT * FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                            {admitId});
    }
    // Reads the voucher id through count, which returns the single number of a query and so serves
    // for an id as well.
    qint64 voucherOf(qint64 admitId) {
        return count(
            QStringLiteral("SELECT AccountVoucherID FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
            {admitId});
    }
    void expectLedgerSound() {
        // The check returns a list of faults, and all of them go into the failure message, one per
        // line.
        const QStringList faults = ledger::CheckLedger(conn());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
};

// One table drives the whole test: it fills the bill and then gives the expected columns, charge
// lines and voucher lines. A fee added to it is checked in all three places, and its row must
// stand where the save writes that fee's line.
TEST_F(BillSave, EveryFeeIsStoredInItsColumnLinedUnderItsChargeTypeAndPosted) {
    // Box value, stored column, charge line (type, text, amount; type 0: no line), posted or not.
    const struct {
        Fee fee;
        double value;
        // The column can have a different name from the fee: Ligasure is stored in Sugar, AcHeater
        // in Others and Refill in Labs.
        const char* column;
        // Two fees can share a type: medicine and returned medicine are both 15 and are told apart
        // by their text and sign.
        int chargesId;
        const char* text;
        // Differs from the box value for returned medicine, where a box of 200 is stored as 200 in
        // the bill's column but as -200 on the charge line.
        double lineAmount;
        const char* prefix; // the posted pair's remark prefix, nullptr when not posted
    } fees[] = {
        {Fee::Package, 15000, "PackageFee", 0, nullptr, 0, nullptr},
        {Fee::Surgeon, 1000, "SurgeonFee", 2, "-----", 1000, "Surgeon Fee of "},
        {Fee::AssistantSurgeon, 250.5, "AssistantSurgeonFee", 3, "-----", 250.5,
         "Assistant Surgeon Fee of "},
        {Fee::Anesthesia, 0, "AnesthesiaFee", 0, nullptr, 0, nullptr},
        {Fee::OTCharges, -40, "OTCharges", 0, nullptr, 0, nullptr}, // negative: stored, no line
        {Fee::Visits, 300, "Visits", 6, "-----", 300, "Visits Charges of "},
        {Fee::RoomCharges, 832, "RoomCharges", 7, "-----", 832, "Room Charges of "},
        {Fee::ECG, 150, "ECG", 10, "-----", 150, nullptr},
        {Fee::Ligasure, 500, "Sugar", 11, "-----", 500, nullptr},
        {Fee::AcHeater, 60, "Others", 12, "-----", 60, "Other Charges of "},
        {Fee::Refill, 70, "Labs", 13, "-----", 70, "Lab Charges of "},
        {Fee::ServiceCharges, 80, "XRays", 14, "-----", 80, "Service Charges of "},
        {Fee::Medicine, 1200, "Pharmacy", 15, "-----Medicine Charges-----", 1200, nullptr},
        {Fee::PharmacyRet, 200, "PharmacyRet", 15, "-----Medicine Returned-----", -200, nullptr},
        {Fee::HService1, 10, "HService1", 18, "-----", 10, "1H Service Charges of "},
        {Fee::HService4, 40, "HService4", 21, "-----", 40, "4H Service Charges of "},
    };
    bill_fixed::BillValues v = bill();
    for (const auto& f : fees)
        v.setFee(f.fee, f.value);
    // 4482.5 - 100 = 4382.5, and less receipts of 500 the balance is 3882.5. The checks below
    // expect these figures back as handed over. They are not the sum of the charge lines, so the
    // save must not work them out again.
    v.totalCharges = 4482.5;
    v.discount = 100;
    v.totalAmount = 4382.5;
    v.totalReceipts = 500;
    v.balance = 3882.5;
    v.remarks = QStringLiteral("Paid by O'Neil\r\nin cash");
    v.receipts = {addDocument(QStringLiteral("REC"), 500)};
    v.expenses = {addDocument(QStringLiteral("EXP"))};
    const bill_fixed::BillSaveResult r = save(v);
    EXPECT_EQ(r.billNo, 1); // the first bill of the session

    const db::RecordSet row = billRow(r.admitId);
    // The negative theatre charge of -40 and the package of 15000 must be in their columns too,
    // although neither gets a charge line.
    for (const auto& f : fees)
        EXPECT_DOUBLE_EQ(row.number(QLatin1String(f.column)), f.value) << f.column;
    // Bills are rows of data_PatientAdmitInfo marked by this type, which the queries in the other
    // tests also filter on.
    EXPECT_EQ(row.value(QStringLiteral("Type")).toString(), QStringLiteral("DISCHARGE"));
    EXPECT_EQ(row.integer(QStringLiteral("AdmitVNo")), 1);
    EXPECT_EQ(row.integer(QStringLiteral("SessionID")), kBillSession);
    EXPECT_EQ(row.integer(QStringLiteral("LoginID")), 1);
    EXPECT_EQ(row.integer(QStringLiteral("ShiftID")), 0);
    // The line break typed in the remarks is removed with nothing put in its place, which joins
    // "O'Neil" and "in". The quote is kept.
    EXPECT_EQ(row.value(QStringLiteral("Remarks")).toString(),
              QStringLiteral("Paid by O'Neilin cash"));
    EXPECT_DOUBLE_EQ(row.number(QStringLiteral("TotalCharges")), 4482.5);
    EXPECT_DOUBLE_EQ(row.number(QStringLiteral("Balance")), 3882.5);
    EXPECT_EQ(row.value(QStringLiteral("AdmitDate")).toDateTime(), v.admitDate);

    // The charge lines, in the fee table's order.
    db::RecordSet lines = conn().query(
        QStringLiteral(
            "SELECT ChargesID, ReceiptNo, Amount FROM data_PatientChargesDetail WHERE AdmitID = ? "
            "ORDER BY ChargesDetailID"),
        {r.admitId});
    // The cursor moves on once for each fee that has a line. A missing line shows as a mismatch or
    // an early end, and a surplus one is caught by the end check after the loop.
    for (const auto& f : fees) {
        if (f.chargesId == 0)
            continue;
        ASSERT_FALSE(lines.eof()) << f.column;
        EXPECT_EQ(lines.integer(QStringLiteral("ChargesID")), f.chargesId) << f.column;
        EXPECT_EQ(lines.value(QStringLiteral("ReceiptNo")).toString(), QLatin1String(f.text))
            << f.column;
        EXPECT_DOUBLE_EQ(lines.number(QStringLiteral("Amount")), f.lineAmount) << f.column;
        lines.moveNext();
    }
    EXPECT_TRUE(lines.eof());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE AdmitID "
                                   "= ? AND Type = 'REC'"),
                    {r.admitId}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE AdmitID "
                                   "= ? AND Type = 'EXP'"),
                    {r.admitId}),
              1);

    // The voucher: its header, and a debit and a credit of each posted fee, no patient on any.
    const qint64 voucher = voucherOf(r.admitId);
    // The header and line queries below look for this id, so the test stops here if the bill has
    // no voucher.
    ASSERT_GT(voucher, 0);
    const db::RecordSet header =
        conn().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucher});
    // The voucher number carries the bill number, here 1.
    EXPECT_EQ(header.value(QStringLiteral("VoucherNo")).toString(), QStringLiteral("HS-1"));
    // The voucher takes the day of the discharge. The update test moves the discharge to 3 March
    // and finds the voucher date moved with it.
    EXPECT_EQ(header.value(QStringLiteral("VoucherDate")).toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(header.integer(QStringLiteral("SessionID")), kBillSession);
    EXPECT_EQ(header.integer(QStringLiteral("BusinessUnitID")), 1);
    EXPECT_EQ(header.value(QStringLiteral("Remarks")).toString(),
              QStringLiteral("Hospital Services Bill Accounts Entry "));
    EXPECT_EQ(header.integer(QStringLiteral("ReadOnly")), 1);
    db::RecordSet posted =
        conn().query(QStringLiteral("SELECT AccountNo, Amount, DrOrCr, Remarks, PatientID FROM "
                                    "VoucherDetails WHERE VoucherID = ? "
                                    "ORDER BY VoucherDetailID"),
                     {voucher});
    const QString party = QStringLiteral("10-Ali O'Brien (Dr. Amna Riaz)");
    for (const auto& f : fees) {
        if (!f.prefix)
            continue;
        // The surgeon fee and the visits are credited to the doctor's own account, the other
        // posted fees to the income account of their charge type.
        const qint64 credit =
            f.fee == Fee::Surgeon || f.fee == Fee::Visits ? kBillDoctorAccount : kBillIncome;
        // Each fee gives two lines of the same positive amount, the debit first. The assistant
        // surgeon's 250.5 is 250.5 "Dr" on the debit account and 250.5 "Cr" on the income account,
        // so each pair balances by itself.
        for (const auto& [account, side] : {std::pair{kBillDebit, "Dr"}, std::pair{credit, "Cr"}}) {
            ASSERT_FALSE(posted.eof()) << f.column;
            EXPECT_EQ(posted.integer(QStringLiteral("AccountNo")), account) << f.column;
            EXPECT_DOUBLE_EQ(posted.number(QStringLiteral("Amount")), f.value) << f.column;
            EXPECT_EQ(posted.value(QStringLiteral("DrOrCr")).toString(), QLatin1String(side))
                << f.column;
            EXPECT_EQ(posted.value(QStringLiteral("Remarks")).toString(),
                      QLatin1String(f.prefix) + party);
            EXPECT_EQ(posted.integer(QStringLiteral("PatientID")), 1);
            posted.moveNext();
        }
    }
    // Nothing may follow the last pair: an unposted fee such as the ECG or the medicine would show
    // here as a surplus line.
    EXPECT_TRUE(posted.eof());
    expectLedgerSound();

    // The stay is closed with the bill's discharge date and time.
    EXPECT_EQ(stayDischarge(kBillPatient).toDateTime(), v.dischargeDate);
    // The other patient's open stay must not be closed by this bill.
    EXPECT_TRUE(stayDischarge(kOtherBillPatient).isNull());
}

// The package, the ECG and the medicine are stored without being posted. The voucher is still
// created, so the bill has one to be rewritten when a later change brings in a posted fee.
TEST_F(BillSave, ABillWithoutPostedFeesGetsAVoucherHeaderWithoutLines) {
    bill_fixed::BillValues v = bill();
    v.setFee(Fee::Package, 15000);
    v.setFee(Fee::ECG, 300);
    v.setFee(Fee::Medicine, 700);
    // The debit account plays no part when nothing is posted.
    gHospitalBillDebitAccount = 0;
    const bill_fixed::BillSaveResult r = save(v);
    const qint64 voucher = voucherOf(r.admitId);
    ASSERT_GT(voucher, 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"), {voucher}),
        0);
    // The ECG and the medicine have a line each, the package has none.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_PatientChargesDetail WHERE AdmitID = ?"),
              {r.admitId}),
        2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail")), 0);
}

// Each case spoils one thing in an otherwise valid bill, then checks the exact message and that
// neither the bill nor the stay has changed. The last part tries to bill the same stay twice.
TEST_F(BillSave, ARefusedSaveWritesNothingAndLeavesTheStayOpen) {
    // Linked to the bill in each case, so a refusal that left a receipt link behind would be
    // noticed.
    const qint64 receipt = addDocument(QStringLiteral("REC"));
    const struct {
        const char* name;
        // May change the database and the globals as well as the values, which is why the loop
        // sets those up again before each case.
        std::function<void(bill_fixed::BillValues&)> arrange;
        QString message;
    } cases[] = {
        {"doctor without an account",
         [](bill_fixed::BillValues& v) {
             // The doctor's account matters here because the surgeon fee is credited to it. The
             // message names the doctor by the name in the values.
             v.doctorId = kDoctorWithoutAccount;
             v.doctorName = QStringLiteral("Dr. Bilal Shah");
             v.setFee(Fee::Surgeon, 1000);
         },
         bill_fixed::kPostingAccountMissing + QStringLiteral("Dr. Bilal Shah")},
        {"debit account 0",
         [](bill_fixed::BillValues& v) {
             gHospitalBillDebitAccount = 0;
             v.setFee(Fee::RoomCharges, 900);
         },
         bill_fixed::kPostingAccountMissing + QStringLiteral("Hospital Bill Debit Account")},
        {"debit account not a detail account",
         [](bill_fixed::BillValues& v) {
             // An account number that is set but cannot take postings is refused with the same
             // words as a missing one.
             gHospitalBillDebitAccount = 120000;
             v.setFee(Fee::RoomCharges, 900);
         },
         bill_fixed::kPostingAccountMissing + QStringLiteral("Hospital Bill Debit Account")},
        {"charge type without an income account",
         [this](bill_fixed::BillValues& v) {
             // The surgeon fee comes first and can be posted; the refusal comes from the room
             // charges. Anything written for the first fee must be gone as well.
             conn().execute(QStringLiteral(
                 "UPDATE gen_ChargesInfo SET ChargesAccountNo = NULL WHERE ChargesID = 7"));
             v.setFee(Fee::Surgeon, 1000);
             v.setFee(Fee::RoomCharges, 900);
         },
         bill_fixed::kPostingAccountMissing + QStringLiteral("Room Charges")},
        // The recovery posts to its own charge type's account, never to the package slot's
        // (slot 9 on the other windows' lines), which has one.
        {"the recovery without its own income account",
         [this](bill_fixed::BillValues& v) {
             conn().execute(QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = NULL "
                                           "WHERE ChargesTitle = 'Recovery Charges'"));
             v.setFee(Fee::Recovery, 500);
         },
         bill_fixed::kPostingAccountMissing + QStringLiteral("Recovery Charges")},
        {"Load never pressed: the admission date left at the working day",
         [](bill_fixed::BillValues& v) { v.admitDate = QDateTime(QDate(2026, 3, 2), QTime(0, 0)); },
         bill_fixed::kStayNotFound},
        {"the stay of another patient",
         [](bill_fixed::BillValues& v) { v.patientId = kOtherBillPatient; },
         bill_fixed::kStayNotFound},
        // Beyond the largest amount stored, in the system's words on both engines.
        {"a fee beyond the largest amount",
         [](bill_fixed::BillValues& v) { v.setFee(Fee::Package, 1e15); },
         db::AmountTooLarge(QStringLiteral("amount 1000000000000000.00"))},
        // A receipt window deleted it after Load listed it.
        {"an expense deleted since the stay was loaded",
         [this](bill_fixed::BillValues& v) {
             // The document is created and then deleted, so the bill holds an id that was real
             // when it was listed but has no row at the time of the save.
             v.expenses = {addDocument(QStringLiteral("EXP"))};
             conn().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo WHERE ReceiptID = ?"),
                            {v.expenses.first()});
         },
         bill_fixed::kLinkedDocumentGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases before this one may have changed the debit account or set income accounts to NULL.
        // Without this reset a later case could be refused for an earlier case's reason.
        gHospitalBillDebitAccount = kBillDebit;
        conn().execute(
            QStringLiteral(
                "UPDATE gen_ChargesInfo SET ChargesAccountNo = ? WHERE ChargesID BETWEEN 2 AND 21 "
                "OR ChargesID BETWEEN 31 AND 35"),
            {kBillIncome});
        // Fresh values for each case, so a doctor or fee set by one does not carry over to the
        // next.
        bill_fixed::BillValues v = bill();
        v.receipts = {receipt};
        c.arrange(v);
        const bill_fixed::BillSaveResult r = bill_fixed::SaveNewBill(conn(), v);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.refusal, c.message);
        expectNothingWritten();
        // An open stay has no discharge date. Both patients are checked because one case bills the
        // other patient.
        EXPECT_TRUE(stayDischarge(kBillPatient).isNull());
        EXPECT_TRUE(stayDischarge(kOtherBillPatient).isNull());
    }
    // A stay billed already is no open stay any more.
    gHospitalBillDebitAccount = kBillDebit;
    conn().execute(
        QStringLiteral(
            "UPDATE gen_ChargesInfo SET ChargesAccountNo = ? WHERE ChargesID BETWEEN 2 AND 21 "
            "OR ChargesID BETWEEN 31 AND 35"),
        {kBillIncome});
    // The first save closes the stay, so the second, with the same patient and admission date,
    // finds no open one.
    save(bill());
    const bill_fixed::BillSaveResult again = bill_fixed::SaveNewBill(conn(), bill());
    EXPECT_FALSE(again.saved);
    EXPECT_EQ(again.refusal, bill_fixed::kStayNotFound);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'")),
              1);
}

// Follows one bill through a change, the three reasons for turning an update away, a voucher that
// has disappeared and a posting refusal. Each step builds on the state left by the one before, so
// their order matters.
TEST_F(BillSave, AnUpdateRewritesTheBillInPlaceAndKeepsItsNumberAndVoucher) {
    bill_fixed::BillValues v = bill();
    v.setFee(Fee::Surgeon, 1000);
    v.setFee(Fee::RoomCharges, 900);
    const qint64 first = addDocument(QStringLiteral("REC"));
    // A document of type "Dr" can be linked in the receipts list just as one of type REC.
    const qint64 second = addDocument(QStringLiteral("Dr"));
    v.receipts = {first, second};
    const bill_fixed::BillSaveResult r = save(v);
    const qint64 voucher = voucherOf(r.admitId);

    // Another workstation of another business unit changes the bill: the surgeon fee cleared,
    // a later discharge, one receipt less.
    testsupport::grantRights(conn(), {}, testsupport::kAllRights, 2);
    gMyBusinessUnitID = 2;
    // A posted fee set to 0 has to lose both its charge line and its pair in the voucher, not be
    // kept with an amount of 0.
    v.setFee(Fee::Surgeon, 0);
    v.setFee(Fee::RoomCharges, 1250.5);
    v.dischargeDate = QDateTime(QDate(2026, 3, 3), QTime(9, 15));
    v.receipts = {second};
    v.remarks = QStringLiteral("changed");
    // The stored bill is still discharged on the working day, 2 March, and this update is let
    // through although it moves the discharge to the 3rd. The lock therefore goes by the stored
    // date, not by the new one.
    const bill_fixed::BillSaveResult u = bill_fixed::UpdateBill(conn(), r.admitId, v);
    ASSERT_TRUE(u.saved) << u.refusal.toStdString();
    EXPECT_EQ(u.billNo, 1);

    const db::RecordSet row = billRow(r.admitId);
    EXPECT_EQ(row.integer(QStringLiteral("AdmitVNo")), 1);
    EXPECT_EQ(row.integer(QStringLiteral("LoginID")), 1);
    EXPECT_EQ(row.value(QStringLiteral("Remarks")).toString(), QStringLiteral("changed"));
    EXPECT_DOUBLE_EQ(row.number(QStringLiteral("SurgeonFee")), 0);
    EXPECT_EQ(voucherOf(r.admitId), voucher);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientChargesDetail WHERE AdmitID = "
                                   "? AND ChargesID = 2"),
                    {r.admitId}),
              0);
    // The links are replaced by the list in the values: two receipts before, the second alone now.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE AdmitID = ?"),
              {r.admitId}),
        1);
    // The stay takes the new discharge date and time.
    EXPECT_EQ(stayDischarge(kBillPatient).toDateTime(), v.dischargeDate);
    // The voucher: same id and number, moved to the new date and unit, its lines those of now.
    const db::RecordSet header =
        conn().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucher});
    EXPECT_EQ(header.value(QStringLiteral("VoucherNo")).toString(), QStringLiteral("HS-1"));
    EXPECT_EQ(header.value(QStringLiteral("VoucherDate")).toDate(), QDate(2026, 3, 3));
    EXPECT_EQ(header.integer(QStringLiteral("BusinessUnitID")), 2);
    // The room charges are the one posted fee left, so there is one pair, and both of its lines
    // carry 1250.5.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"), {voucher}),
        2);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ? AND Amount = 1250.5"),
              {voucher}),
        2);
    // The update reuses the voucher, so no second header may appear.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    expectLedgerSound();

    // Discharged on another day than the working date: locked while back dates may not change,
    // as is a read-only bill; a bill deleted meanwhile is gone.
    const QString locked = QStringLiteral("This Record is Locked, So it Can't Be Changed...");
    // The bill is now stored with a discharge on 3 March while the working day is the 2nd, so the
    // same values that were accepted above are refused.
    EXPECT_EQ(bill_fixed::UpdateBill(conn(), r.admitId, v).refusal, locked);
    // Back dates are allowed from here on, so the next refusal can come from the read-only mark
    // alone.
    gModifyBackDateVouchers = true;
    conn().execute(
        QStringLiteral("UPDATE data_PatientAdmitInfo SET ReadOnly = 1 WHERE AdmitID = ?"),
        {r.admitId});
    EXPECT_EQ(bill_fixed::UpdateBill(conn(), r.admitId, v).refusal, locked);
    // The mark is taken off again, because the updates further down have to get past it.
    conn().execute(
        QStringLiteral("UPDATE data_PatientAdmitInfo SET ReadOnly = 0 WHERE AdmitID = ?"),
        {r.admitId});
    // The test has one bill, so an id 100 higher has no row, which is what a bill deleted
    // elsewhere looks like to the update.
    EXPECT_EQ(
        bill_fixed::UpdateBill(conn(), r.admitId + 100, v).refusal,
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));

    // A voucher deleted meanwhile: the update writes a new header, never lines under a missing one.
    conn().execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucher});
    ASSERT_TRUE(bill_fixed::UpdateBill(conn(), r.admitId, v).saved);
    // The bill now points to the new header. That has a new id but the same number, HS-1, since
    // the number follows the bill and not the voucher.
    const qint64 renewed = voucherOf(r.admitId);
    EXPECT_NE(renewed, voucher);
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT VoucherNo FROM Voucher WHERE VoucherID = ?"), {renewed})
            .toString(),
        QStringLiteral("HS-1"));
    // No lines may be left under the deleted id, as they would belong to no voucher.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"), {voucher}),
        0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"), {renewed}),
        2);
    expectLedgerSound();

    // A refused update changes nothing.
    v.doctorId = kDoctorWithoutAccount;
    v.doctorName = QStringLiteral("Dr. Bilal Shah");
    // The visits are credited to the doctor, who has no account. With the room charges alone this
    // doctor would not matter and the update would go through.
    v.setFee(Fee::Visits, 400);
    v.dischargeDate = QDateTime(QDate(2026, 3, 4), QTime(9, 0));
    const bill_fixed::BillSaveResult refusedUpdate = bill_fixed::UpdateBill(conn(), r.admitId, v);
    EXPECT_FALSE(refusedUpdate.saved);
    EXPECT_EQ(refusedUpdate.refusal,
              bill_fixed::kPostingAccountMissing + QStringLiteral("Dr. Bilal Shah"));
    // The doctor and the discharge time were both changed in the refused values, so the old ones
    // here show that neither the bill row nor the stay was touched.
    EXPECT_EQ(billRow(r.admitId).integer(QStringLiteral("PartyID")), kBillDoctor);
    EXPECT_EQ(stayDischarge(kBillPatient).toDateTime(), QDateTime(QDate(2026, 3, 3), QTime(9, 15)));
    // The flag is a global and outlives the test, so it is set back to its starting value.
    gModifyBackDateVouchers = false;
}

// A bill is written only under the lock of the transaction that writes it: a lock taken by a
// transaction that has ended, or a row of another table, is the caller's fault, and nothing of
// the bill changes.
TEST_F(BillSave, ABillHandedOnLockedIsWrittenOnlyUnderTheWritingTransactionsLock) {
    bill_fixed::BillValues v = bill();
    v.setFee(Fee::Surgeon, 1000);
    const bill_fixed::BillSaveResult r = save(v);
    // Declared outside the block so that the lock object outlives its transaction: it still names
    // the right row but no longer holds it.
    db::LockedRow ended;
    {
        db::Transaction t(conn(), db::Transaction::Save);
        ended = db::lockStoredRecord(conn(), QStringLiteral("data_PatientAdmitInfo"),
                                     QStringLiteral("AdmitID"), r.admitId);
        t.commit();
    }
    v.setFee(Fee::Surgeon, 0);
    {
        db::Transaction t(conn(), db::Transaction::Save);
        // This lock is held by the current transaction and carries the same AdmitID, but its row
        // is in the charges table. The saved surgeon fee provides that row. A matching id alone
        // must not be accepted.
        const db::LockedRow otherTable =
            db::lockStoredRecord(conn(), QStringLiteral("data_PatientChargesDetail"),
                                 QStringLiteral("AdmitID"), r.admitId);
        const db::LockedRow* const notHeld[] = {&ended, &otherTable};
        for (const db::LockedRow* held : notHeld) {
            // Both the update and the deletion take the lock as proof, so each of them must throw
            // for each of the two locks.
            EXPECT_THROW(bill_fixed::WriteBillUpdate(conn(), *held, v), std::logic_error);
            EXPECT_THROW(bill_fixed::DeleteBillReopeningStay(conn(), *held), std::logic_error);
        }
        t.rollback();
    }
    // The values held a surgeon fee of 0 and the deletion would have reopened the stay, so 1000
    // and a filled discharge date show that neither got through.
    EXPECT_DOUBLE_EQ(billRow(r.admitId).number(QStringLiteral("SurgeonFee")), 1000);
    EXPECT_FALSE(stayDischarge(kBillPatient).isNull());
}

// The fee boxes read by their names as amounts: letters give 0, a box the window lacks 0.
TEST_F(BillSave, FeeBoxesAreReadByTheirNames) {
    QWidget window;
    // The number at the start of the text counts: "12.5 kg" gives 12.5 and the blank before 832 is
    // skipped, while "abc" has no number and gives 0.
    for (const auto& [name, text] :
         {std::pair{"txt_SurgeonFee", "1500"}, std::pair{"txt_Ligasure", "12.5 kg"},
          std::pair{"txt_PharmacyRet", "abc"}, std::pair{"txt_RoomCharges", " 832"}}) {
        ui::makeAmount(&window, name, 0, -1)->setText(QString::fromLatin1(text));
    }
    bill_fixed::BillValues v;
    // The window has no box for this fee. The 99 is there to show that reading the boxes
    // overwrites an old value with 0 instead of leaving it.
    v.setFee(Fee::HService4, 99);
    // The fee table supplies the box names and the callback looks each one up, so the reading
    // itself needs no knowledge of the window.
    bill_fixed::ReadFeeBoxes(
        [&window](const char* box) {
            const auto* found = window.findChild<ui::AmountBox*>(QLatin1String(box));
            return found ? found->value() : 0.0;
        },
        v);
    EXPECT_DOUBLE_EQ(v.fee(Fee::Surgeon), 1500);
    EXPECT_DOUBLE_EQ(v.fee(Fee::Ligasure), 12.5);
    EXPECT_DOUBLE_EQ(v.fee(Fee::PharmacyRet), 0);
    EXPECT_DOUBLE_EQ(v.fee(Fee::RoomCharges), 832);
    EXPECT_DOUBLE_EQ(v.fee(Fee::HService4), 0);
    // The fee table must have an entry for each fee, or a fee would be left out when boxes are
    // read.
    EXPECT_EQ(bill_fixed::BillFees().size(), bill_fixed::kFeeCount);
}

// The other connection writes its bill while this one saves, so the number shown in this window is
// taken by the time its own bill is stored.
TEST_F(BillSave, TwoWorkstationsSavingAtOnceStoreTwoNumbersAndTwoVouchers) {
    // Both windows showed number 1 with the remarks New proposed.
    bill_fixed::BillValues mine = bill(kBillPatient);
    mine.setFee(Fee::RoomCharges, 900);
    bill_fixed::BillValues theirs = bill(kOtherBillPatient);
    theirs.setFee(Fee::RoomCharges, 800);
    bill_fixed::BillSaveResult r;
    // The helper returns the error text of the other side, and an empty one means that its bill
    // was written.
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(), [&theirs](db::Connection& c) { bill_fixed::WriteNewBill(c, theirs); },
        [&] { r = bill_fixed::SaveNewBill(conn(), mine); });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(r.saved) << r.refusal.toStdString();
    // The other bill took number 1, so this one moves on to 2 instead of failing or storing 1
    // twice.
    EXPECT_EQ(r.billNo, 2);
    // The proposed remarks contain the number, so they have to change along with it: the window
    // showed them ending in 1, the stored row ends in 2.
    EXPECT_EQ(billRow(r.admitId).value(QStringLiteral("Remarks")).toString(),
              bill_fixed::kBillRemarksPrefix + "2");
    const db::RecordSet vouchers =
        conn().query(QStringLiteral("SELECT a.AdmitVNo, v.VoucherNo FROM data_PatientAdmitInfo a "
                                    "JOIN Voucher v ON v.VoucherID = a.AccountVoucherID "
                                    "WHERE a.Type = 'DISCHARGE' ORDER BY a.AdmitVNo"));
    ASSERT_EQ(vouchers.recordCount(), 2);
    EXPECT_EQ(vouchers.value(QStringLiteral("VoucherNo")).toString(), QStringLiteral("HS-1"));
    // Moving the cursor needs a record set that is not const, so the second row is read from a
    // copy.
    db::RecordSet second = vouchers;
    second.moveNext();
    EXPECT_EQ(second.value(QStringLiteral("VoucherNo")).toString(), QStringLiteral("HS-2"));
    expectLedgerSound();
}

// Two saved bills are re-posted, first with everything in order and then with an account missing
// for the second. The difference between the runs shows that each bill is completed on its own and
// a refusal does not undo those before it.
TEST_F(BillSave, RepostingRebuildsEveryPostedBillAndStopsAtTheFirstRefusal) {
    bill_fixed::BillValues first = bill(kBillPatient);
    first.setFee(Fee::Surgeon, 1000);
    const qint64 a = save(first).admitId;
    bill_fixed::BillValues second = bill(kOtherBillPatient);
    second.setFee(Fee::RoomCharges, 800);
    const qint64 b = save(second).admitId;
    // A bill of the grid bill window: no voucher, and none after the re-posting either.
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, DischargeDate, SessionID, "
            "PatientID, PartyID, RoomID, Type, RoomCharges) VALUES (3, ?, ?, ?, ?, ?, 4, "
            "'DISCHARGE', 500)"),
        {admittedAt(kOtherBillPatient), QDateTime(QDate(2026, 3, 1), QTime(8, 0)), kBillSession,
         kOtherBillPatient, kBillDoctor});

    // The first voucher lost its lines and belongs to unit 3; this workstation is of unit 1.
    const qint64 va = voucherOf(a);
    conn().execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = ?"), {va});
    conn().execute(QStringLiteral("UPDATE Voucher SET BusinessUnitID = 3 WHERE VoucherID = ?"),
                   {va});
    // Three bills exist but two are counted, because the one inserted directly has no voucher.
    bill_fixed::RepostResult all = bill_fixed::RepostAllBills(conn());
    EXPECT_TRUE(all.complete);
    EXPECT_EQ(all.reposted, 2);
    EXPECT_EQ(all.message, QStringLiteral("All Bills Accounts Vouchers has been updated..."));
    EXPECT_EQ(voucherOf(a), va);
    // Re-posting keeps the voucher's own unit. An update of the bill, by contrast, moves the
    // voucher to the unit of the workstation.
    EXPECT_EQ(count(QStringLiteral("SELECT BusinessUnitID FROM Voucher WHERE VoucherID = ?"), {va}),
              3);
    const db::RecordSet lines =
        conn().query(QStringLiteral("SELECT AccountNo, Remarks FROM VoucherDetails WHERE VoucherID "
                                    "= ? ORDER BY VoucherDetailID"),
                     {va});
    // The deleted pair is back under the same voucher id, built again from the stored bill, with
    // the debit line first.
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.integer(QStringLiteral("AccountNo")), kBillDebit);
    EXPECT_EQ(lines.value(QStringLiteral("Remarks")).toString(),
              QStringLiteral("Surgeon Fee of 10-Ali O'Brien (Dr. Amna Riaz)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
    expectLedgerSound();

    // The room charges lose their income account: the first bill is re-posted, the second is
    // refused and rolled back, and the run stops there naming it, without the message of a
    // complete run.
    const qint64 vb = voucherOf(b);
    // Both vouchers get a wrong date as a marker. A completed re-posting puts back the discharge
    // day, 2 March, while a bill that was rolled back keeps 1 March.
    conn().execute(QStringLiteral("UPDATE Voucher SET VoucherDate = ?"), {QDate(2026, 3, 1)});
    // Type 7 is the room charges, which the second bill has and the first does not, so the first
    // can still be posted.
    conn().execute(
        QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = NULL WHERE ChargesID = 7"));
    all = bill_fixed::RepostAllBills(conn());
    EXPECT_FALSE(all.complete);
    EXPECT_EQ(all.reposted, 1);
    EXPECT_EQ(all.message, QStringLiteral("Bill No. 2: ") + bill_fixed::kPostingAccountMissing +
                               QStringLiteral("Room Charges"));
    // The first bill's work stays in place although the run ended with a refusal.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT VoucherDate FROM Voucher WHERE VoucherID = ?"), {va})
            .toDate(),
        QDate(2026, 3, 2));
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT VoucherDate FROM Voucher WHERE VoucherID = ?"), {vb})
            .toDate(),
        QDate(2026, 3, 1));
    // The second voucher still has its old pair, so lines removed for rebuilding come back when
    // the bill is refused.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"), {vb}), 2);
}

} // namespace
