/*
 * Voucher tests drive the real windows through their widgets and then judge the result in the
 * database. SetUp adds accounts, a unit, rights and settings on top of WindowTest's own
 * preparation. A case opens a window, clicks cmd_New to start a voucher, enters lines with addLine
 * and stores them with save, in that order. It then reads the rows back through storedLines and
 * header, using the key save returned. Vouchers that no window typed come from addStored.
 */
#pragma once

// What the voucher windows' tests share: a session and its working day, four expense accounts
// and a branch with its own cash account, the user holding every right on the voucher windows,
// vouchers stored elsewhere, the stored lines as texts, and the report viewers a case opened.
#include "Keyboard.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "ledger/LedgerCheck.h"
#include "platform/db/RecordSet.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "vouchers_bank/frm_JournalVoucherBank.h"
#include "vouchers_cash/AccountVoucherWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

using vouchers::AccountVoucherWindow;
using vouchers::frm_CashPaymentVoucher;
using vouchers::frm_CashReceiptVoucher;
using vouchers::frm_JournalVoucher;
using vouchers::frm_JournalVoucherBank;

constexpr qint64 kUser = 4711;
constexpr qint64 kRent = 540001;
constexpr qint64 kAlpha = 540002;
constexpr qint64 kZeta = 540003;
constexpr qint64 kBranchCash = 110002;

class VoucherTest : public testsupport::WindowTest {
protected:
    // A fatal assertion in the base SetUp only leaves that function, so the check below stops this
    // one from working on a half-made database. A derived fixture needs the same check after
    // calling this SetUp.
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Session 1 is also addStored's default, so its vouchers fall into this working day unless
        // a case passes another session.
        day = testsupport::openWorkingDay(conn(),
                                          {.title = QStringLiteral("This year"), .sessionId = 1});
        // Each pair must deduce to the same type for the braced list to compile; the titles decay
        // to const char* despite their different lengths.
        for (auto [no, title] :
             {std::pair{kRent, "Rent Expense"}, std::pair{kAlpha, "Alpha Supplies"},
              std::pair{kZeta, "Zeta Repairs"}, std::pair{kBranchCash, "Cash Branch"}})
            owner().execute(
                QStringLiteral(
                    "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                    "ParentAccount, AccountLevel) VALUES (?, ?, 'EXPENSES', 'Detail', 500000, 3)"),
                {no, QString::fromLatin1(title)});
        owner().execute(
            QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, BusinessUnitTitle, "
                           "Discontinue, CashAccount) VALUES (2, 'Branch', 0, ?)"),
            {kBranchCash});
        grant(testsupport::kAllRights);
        // These settings are globals that outlive a test, so each one is set again here; otherwise
        // a case that turns one on would change the cases after it.
        gModifyBackDateVouchers = true;
        gAmountChangeInVouchers = 0;
        gAllowDuplicateInAccountsVouchers = false;
        // Off means one net counter line per voucher, on means one after each typed line: two
        // typed lines store three rows or four.
        gAddEachDetailEntryInAccountVouchers = false;
        gAutoPrint = false;
        gCashAccount = 110001;
        gMyBusinessUnitID = 2;
        gCompanyName = QStringLiteral("City Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road");
    }
    void TearDown() override {
        // topLevelWidgets returns a copy of the list, so deleting a viewer does not disturb the
        // loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frm_ReportViewer*>(w))
                delete w;
        WindowTest::TearDown();
    }

    void grant(const QString& words, qint64 user = kUser) {
        testsupport::grantRights(conn(),
                                 {QStringLiteral("mnuAccCPV"), QStringLiteral("mnuAccCRV"),
                                  QStringLiteral("mnuAccJV"), QStringLiteral("mnuBankJV")},
                                 words, user);
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A line typed as a clerk types it: the number key by key, the amount, the remark, Add.
    static void addLine(AccountVoucherWindow* w, qint64 account, const char* amount,
                        const char* remark = nullptr) {
        // The boxes are emptied first because keyClicks adds to what is there. A refused line is
        // not reported here; callers check voucherLines()->count().
        w->txt_AccountNo->setFocus();
        w->txt_AccountNo->clear();
        testsupport::keyClicks(w->txt_AccountNo, QString::number(account));
        w->txt_Amount->clear();
        testsupport::keyClicks(w->txt_Amount, QLatin1String(amount));
        if (remark)
            testsupport::typeInto(w->txt_RemarksDetail, QString::fromUtf8(remark));
        click(w->cmd_AddEntry);
    }
    // A voucher stored elsewhere (a posting, another workstation): its key.
    qint64 addStored(const QString& number, const QDate& date, bool readOnly = false,
                     qint64 session = 1) {
        const qint64 id = owner().insertReturningId(
            QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, "
                           "BusinessUnitID, Remarks, ReadOnly) "
                           "VALUES (?, ?, ?, 1, 'stored', ?)"),
            {date, number, session, readOnly ? 1 : 0}, QStringLiteral("VoucherID"));
        // Only a number starting with CR gets the receipt sides; any other prefix, BR- included,
        // is stored with the payment sides.
        const bool receipt = number.startsWith(QLatin1String("CR"));
        // 60 and 40 on one side meet 100 on the other, so the voucher balances. The qint64 cast
        // keeps the three tuples of one type, which the braced list needs.
        for (auto [account, amount, side] :
             {std::tuple{kZeta, 60.0, receipt ? "Cr" : "Dr"},
              std::tuple{kAlpha, 40.0, receipt ? "Cr" : "Dr"},
              std::tuple{qint64(110001), 100.0, receipt ? "Dr" : "Cr"}})
            owner().execute(
                QStringLiteral(
                    "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks) "
                    "VALUES (?, ?, ?, ?, 'line')"),
                {id, account, amount, QString::fromLatin1(side)});
        return id;
    }
    // The stored lines, one text each: side, account, amount, remark.
    QStringList storedLines(qint64 voucher) {
        QStringList out;
        db::RecordSet rs = conn().query(
            QStringLiteral("SELECT DrOrCr, AccountNo, Amount, Remarks FROM VoucherDetails "
                           "WHERE VoucherID = ? ORDER BY VoucherDetailID"),
            {voucher});
        // Amounts print in their shortest form, so 250.50 reads "250.5". The remark is filled in
        // last, so a percent sign in it cannot be taken for a placeholder.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rs.text(QStringLiteral("DrOrCr")))
                       .arg(rs.integer(QStringLiteral("AccountNo")))
                       .arg(rs.number(QStringLiteral("Amount")))
                       .arg(rs.text(QStringLiteral("Remarks")));
        return out;
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text; pass only literal
    // names.
    QString header(qint64 voucher, const char* column) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?")
                        .arg(QLatin1String(column)),
                    {voucher})
            .toString();
    }
    void expectLedgerSound() { EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{}); }
    // Saves or updates and expects it stored; the key of the voucher shown.
    qint64 save(AccountVoucherWindow* w) {
        // cmd_New both starts a voucher and stores it, so the window must already be in new or
        // edit mode. A refusal fails the test with the window's last message but does not stop it,
        // and the key returned is then not that of a newly stored voucher.
        click(w->cmd_New);
        EXPECT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        expectLedgerSound();
        return w->navigation().currentKey;
    }
    static QList<frm_ReportViewer*> viewers() {
        QList<frm_ReportViewer*> out;
        // Hidden viewers count too, so a case expecting exactly one must delete those it opened
        // earlier.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                out << v;
        return out;
    }

    testsupport::WorkingDay day;
};

} // namespace
