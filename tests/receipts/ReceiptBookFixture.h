/*
 * Prepares a database in which a receipt window can be opened and saved at once, and offers the
 * steps that tests repeat on it. Rows are seeded through the owner's connection, while the checks
 * read through the connection under test. A receipt comes into being either through the window
 * with save, which also checks the ledger, or straight in the table with addStored. Afterwards the
 * tests read its row, voucher number and log back by key. SetUp also sets the global settings, so
 * a test that needs other values must change them after it.
 */
#pragma once

// The database and the helpers the receipt book windows' tests share: a session and its day, a
// doctor with his account, a shift, a receipt type with a doctor's share, one registered
// patient, and the user holding every right on the receipt books.
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "ledger/LedgerCheck.h"
#include "platform/db/RecordSet.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/ChildWindows.h"
#include "receipts/ReceiptBookForm.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Rights go to this user unless a test names another one in grant.
constexpr qint64 kUser = 4711;
constexpr qint64 kPatient = 2;
constexpr qint64 kCashParty = 120001;   // delivered: "NET CASH SALE"
constexpr qint64 kTypeAccount = 410001; // delivered: "Counter Receipts Income"
// Not delivered with the database: SetUp creates it under account 210000. Every doctor made by
// addDoctor posts to it, so the account number alone does not tell two doctors apart.
constexpr qint64 kDoctorAccount = 210001;
constexpr qint64 kPlainType = 3; // delivered: "ECG / Treatment", no doctor's share

class ReceiptBookFixture : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Derived fixtures repeat this check after calling this SetUp, because a fatal failure
        // here does not stop them either.
        if (HasFatalFailure())
            return;
        // The date of the opened day is kept as today, and addStored uses it when no date is
        // given.
        today = testsupport::openWorkingDay(conn(),
                                            {.title = QStringLiteral("This year"), .sessionId = 1})
                    .date;
        // The account is stored before the doctors, whose rows refer to it by number.
        owner().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel) VALUES (?, 'Dr. Amina Khan', 'LIABILITIES', "
                "'Detail', 210000, 3)"),
            {kDoctorAccount});
        doctor = addDoctor(QStringLiteral("Dr. Amina Khan"), 25);
        // A percentage above 100: worked out on a receipt of 100, the share would be 150, more
        // than the receipt itself.
        otherDoctor = addDoctor(QStringLiteral("Dr. Omar Latif"), 150);
        shift = owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftTitle) VALUES ('Morning')"), {},
            QStringLiteral("ShiftID"));
        // CalculateDrPercent is set here, so this type brings the doctor's percentage into play,
        // unlike kPlainType.
        shareType = owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, ReceiptAccountNo, RDType, "
                "CalculateDrPercent) VALUES ('Consultation', ?, 1, 1)"),
            {kTypeAccount}, QStringLiteral("ReceiptTypeID"));
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                "PhoneNo, Address) VALUES (?, 'Bilal Ahmed', '30', 1, '35202', '0300', "
                "'Street 4')"),
            {kPatient});
        grant(testsupport::kAllRights);
        // These globals outlive a single test, so they are all set again here and a value changed
        // by an earlier test does not leak into the next.
        gModifyBackDateVouchers = true;
        gAmountChangeInVouchers = 0;
        gShowDrPercentage = 1;
        gAutoPrint = false;
        gMyCashPartyAccount = kCashParty;
        gCashAccount = 110001;
    }

    // The user logged in with these rights words on the receipt books.
    void grant(const QString& words, qint64 user = kUser) {
        // Covers one menu entry only. A fixture that opens the other receipt windows has to grant
        // theirs itself, as BillLinkedReceipts does for three entries.
        testsupport::grantRights(conn(), {QStringLiteral("mnuRecBookVoucher")}, words, user);
    }
    qint64 addDoctor(const QString& title, double percent) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, "
                           "AccountNo, DrPercent) "
                           "VALUES (?, 3, 2, ?, ?)"),
            {title, kDoctorAccount, percent}, QStringLiteral("PartyID"));
    }
    // A receipt stored by another window: its kind and number in session 1.
    qint64 addStored(const QString& type, qint64 number, const QDate& date = {}) {
        // Inserts the receipt row alone, without a voucher or a log entry, so its log is empty
        // until a window acts on it. All three amounts are 100, with no doctor's share taken off.
        // The number is taken as given, and the same one can serve different kinds, such as REC 1
        // beside Dr 1.
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, ShiftID, BUID, "
                "PatientID, PartyID, ReceiptTypeID, Amount, TotalAmount, NetAmount, Type) "
                "VALUES (?, ?, 1, ?, 1, ?, ?, ?, 100, 100, 100, ?)"),
            {date.isValid() ? date : today, number, shift, kPatient, doctor, kPlainType, type},
            QStringLiteral("ReceiptID"));
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toLongLong();
    }
    // The check returns its findings as texts. Comparing them with an empty list makes a failure
    // print them.
    void expectLedgerSound() { EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{}); }

    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Saves and expects it stored; the key of the receipt shown.
    qint64 save(receipts::ReceiptBookForm* f) {
        // The New button also stores the record being entered or edited, so the form must already
        // be in one of those modes. A return to browse mode is the sign of success. The
        // expectation is not fatal: after a refused save the function still returns the current
        // key, which then need not belong to a new receipt.
        click(f->cmd_New);
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        expectLedgerSound();
        return f->navigation().currentKey;
    }
    // The record set is empty once the receipt has been deleted, which is how tests tell that it
    // is gone.
    db::RecordSet receipt(qint64 id) {
        return conn().query(QStringLiteral("SELECT * FROM data_ReceiptsInfo WHERE ReceiptID = ?"),
                            {id});
    }
    QString voucherNo(const QVariant& id) {
        return conn()
            .scalar(QStringLiteral("SELECT VoucherNo FROM Voucher WHERE VoucherID = ?"), {id})
            .toString();
    }
    // Ordered by log key, so the list gives the actions in the order they were logged. An empty
    // list means that nothing was logged, as after a refused delete.
    QList<int> logActions(qint64 id) {
        QList<int> out;
        db::RecordSet rs = conn().query(
            QStringLiteral(
                "SELECT LogAction FROM data_ReceiptsInfoLog WHERE ReceiptID = ? ORDER BY LogID"),
            {id});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << int(rs.integer(QStringLiteral("LogAction")));
        return out;
    }

    QDate today;
    qint64 doctor = 0;
    qint64 otherDoctor = 0;
    qint64 shift = 0;
    qint64 shareType = 0;
};

} // namespace
