// The journal and bank journal voucher windows: one stored line per typed line with its own side
// and nothing added, sides read without regard to case, the balance check in its place among the
// checks, the texts stored, the bank journal's prerequisites, business unit, number and rows in
// view, the amount rule over sides, and the journal print.
#include "Keyboard.h"
#include "VoucherFixture.h"
#include "WindowDriving.h"

namespace {

using JournalVoucherTest = VoucherTest;

// A line with its side, typed as a clerk types it (the side picked before the amount's Enter).
void addJournalLine(AccountVoucherWindow* w, qint64 account, const char* amount, const char* side,
                    const char* remark = nullptr) {
    w->txt_AccountNo->setFocus();
    w->txt_AccountNo->clear();
    testsupport::keyClicks(w->txt_AccountNo, QString::number(account));
    w->txt_Amount->clear();
    testsupport::keyClicks(w->txt_Amount, QLatin1String(amount));
    if (side)
        w->Cbo_DrorCr->setCurrentText(QLatin1String(side));
    if (remark)
        testsupport::typeInto(w->txt_RemarksDetail, QString::fromUtf8(remark));
    QTest::mouseClick(w->cmd_AddEntry, Qt::LeftButton);
}

// Exactly one line per typed line, each with its side, whatever the counter setting; the totals
// per side.
TEST_F(JournalVoucherTest, OneLinePerTypedLineWithItsOwnSide) {
    const struct {
        bool bank;
        bool each;
        QList<std::tuple<qint64, const char*, const char*>> typed;
        QStringList expected;
        const char* total;
    } cases[] = {
        {false,
         true,
         {{kRent, "1000", "Dr"}, {kAlpha, "600", "Cr"}, {kZeta, "400", "Cr"}},
         {"Dr 540001 1000 O'Brien", "Cr 540002 600 O'Brien", "Cr 540003 400 O'Brien"},
         "1000"},
        {false,
         false,
         {{kRent, "1000", "Dr"}, {kAlpha, "600", "Cr"}, {kZeta, "400", "Cr"}},
         {"Dr 540001 1000 O'Brien", "Cr 540002 600 O'Brien", "Cr 540003 400 O'Brien"},
         "1000"},
        {true,
         false,
         {{kRent, "100.25", "Dr"}, {kAlpha, "200.50", nullptr}, {kZeta, "300.75", "Cr"}},
         {"Dr 540001 100.25 O'Brien", "Dr 540002 200.5 O'Brien", "Cr 540003 300.75 O'Brien"},
         "300.75"},
    };
    for (const auto& c : cases) {
        gAddEachDetailEntryInAccountVouchers = c.each;
        AccountVoucherWindow* w =
            c.bank ? static_cast<AccountVoucherWindow*>(openWindow<frm_JournalVoucherBank>())
                   : openWindow<frm_JournalVoucher>();
        click(w->cmd_New);
        EXPECT_EQ(w->Cbo_DrorCr->currentText(), QStringLiteral("Dr"));
        testsupport::typeInto(w->txt_RemarksDetail, QStringLiteral("O'Brien"));
        for (const auto& [account, amount, side] : c.typed)
            addJournalLine(w, account, amount, side);
        EXPECT_EQ(w->txt_NetAmount->text(), QLatin1String(c.total));
        EXPECT_EQ(w->txt_NetCredit->text(), QLatin1String(c.total));
        const qint64 id = save(w);
        EXPECT_EQ(storedLines(id), c.expected) << c.bank << c.each;
        EXPECT_EQ(w->voucherLines()->count(), 3);
        EXPECT_EQ(w->Cbo_DrorCr->currentText(), QStringLiteral("Dr"));
        w->close();
    }
}

// A stored "DR" counts as a debit, is shown as "Dr" and written back so; taking a credit line
// back sets the side list to "Cr".
TEST_F(JournalVoucherTest, SidesAreReadWithoutRegardToCase) {
    const qint64 id = owner().insertReturningId(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID, Remarks) "
            "VALUES (?, 'JV-1', 1, 1, 'typed')"),
        {day.date}, QStringLiteral("VoucherID"));
    for (auto [account, side] : {std::pair{kRent, "DR"}, std::pair{kAlpha, "cr"}})
        owner().execute(
            QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks) "
                "VALUES (?, ?, 50, ?, 'x')"),
            {id, account, QString::fromLatin1(side)});
    auto* w = openWindow<frm_JournalVoucher>();
    EXPECT_EQ(w->txt_NetAmount->text(), QStringLiteral("50"));
    EXPECT_EQ(w->txt_NetCredit->text(), QStringLiteral("50"));
    messages().answerYes();
    click(w->cmd_Edit);
    emit w->Grid->cellDoubleClicked(1, 0);
    EXPECT_EQ(w->Cbo_DrorCr->currentText(), QStringLiteral("Cr"));
    EXPECT_EQ(w->txt_NetCredit->text(), QStringLiteral("0"));
    click(w->cmd_AddEntry);
    save(w);
    EXPECT_EQ(storedLines(id), (QStringList{"Dr 540001 50 x", "Cr 540002 50 x"}));
}

// The journal's checks in their order: the balance after the lines and before the dates, an
// update refused like a save, nothing written on a refusal.
TEST_F(JournalVoucherTest, TheBalanceCheckInItsPlace) {
    auto* w = openWindow<frm_JournalVoucher>();
    click(w->cmd_New);
    w->dtp_Date->setDate(day.to.addDays(1));
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."));
    addJournalLine(w, kRent, "100", "Dr");
    addJournalLine(w, kAlpha, "99.99", "Cr");
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Total Debit And Total Credit Amount Must Be Equal..."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Saving Validation"));
    emit w->Grid->cellDoubleClicked(1, 0);
    w->txt_Amount->clear();
    testsupport::keyClicks(w->txt_Amount, QStringLiteral("100"));
    click(w->cmd_AddEntry);
    click(w->cmd_New);
    EXPECT_EQ(messages().lastWords(),
              QStringLiteral("Entry Date Can't Greater then Current Session End Date..."));
    w->dtp_Date->setDate(day.date);
    const qint64 id = save(w);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 1);

    // Debit lines only, on an update.
    messages().answerYes();
    click(w->cmd_Edit);
    emit w->Grid->cellDoubleClicked(1, 0);
    w->Cbo_DrorCr->setCurrentText(QStringLiteral("Dr"));
    click(w->cmd_AddEntry);
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Total Debit And Total Credit Amount Must Be Equal..."));
    EXPECT_EQ(w->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(storedLines(id), (QStringList{"Dr 540001 100 JV.No. 1", "Cr 540002 100 JV.No. 1"}));
}

// The line entry of the journals: the side kept from line to line, the messages of a missing
// title, amount (the box emptied) and side (no icon), and the master remark not copied.
TEST_F(JournalVoucherTest, TheJournalLineEntry) {
    auto* w = openWindow<frm_JournalVoucher>();
    // A session without journal vouchers: Search and Auto Print stay, Print and the moves do not.
    EXPECT_TRUE(w->cmd_Search->isEnabled());
    EXPECT_TRUE(w->chk_AutoPrint->isEnabled());
    EXPECT_FALSE(w->cmd_Print->isEnabled());
    EXPECT_FALSE(w->cmd_First->isEnabled());
    click(w->cmd_New);
    EXPECT_FALSE(w->chk_AutoPrint->isEnabled());
    EXPECT_EQ(w->txt_RemarksDetail->text(), QStringLiteral("JV.No. 1"));
    w->txt_RemarksMaster->setFocus();
    testsupport::keyClicks(w->txt_RemarksMaster, QStringLiteral(" more"));
    EXPECT_EQ(w->txt_RemarksDetail->text(), QStringLiteral("JV.No. 1"));
    addJournalLine(w, kRent, "5", "Cr");
    addJournalLine(w, kAlpha, "5", nullptr);
    EXPECT_EQ(w->voucherLines()->line(1).text(QStringLiteral("DrOrCr")), QStringLiteral("Cr"));
    click(w->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Account Title is Missing..."));
    w->txt_AccountNo->setFocus();
    testsupport::keyClicks(w->txt_AccountNo, QString::number(kZeta));
    testsupport::keyClicks(w->txt_Amount, QStringLiteral("0"));
    click(w->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Account Amount is Missing..."));
    EXPECT_EQ(w->txt_Amount->text(), QString());
    testsupport::keyClicks(w->txt_Amount, QStringLiteral("3"));
    w->Cbo_DrorCr->setCurrentIndex(-1);
    click(w->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Dr or Cr Amount Choice is Missing"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::None);
    // Enter runs amount, side, remark, add.
    w->txt_Amount->setFocus();
    testsupport::keyClick(w->txt_Amount, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Cbo_DrorCr);
}

// Texts: line breaks taken out of the voucher remarks, quotes kept; the bank journal's voucher
// remark fills the line remark at each keystroke, not the reverse.
TEST_F(JournalVoucherTest, TheTextsStored) {
    auto* w = openWindow<frm_JournalVoucherBank>();
    click(w->cmd_New);
    w->txt_RemarksMaster->setFocus();
    w->txt_RemarksMaster->clear();
    testsupport::keyClicks(w->txt_RemarksMaster, QStringLiteral("O'B"));
    EXPECT_EQ(w->txt_RemarksDetail->text(), QStringLiteral("O'B"));
    // The box entered selects its text: End, then the letter added to it.
    w->txt_RemarksDetail->setFocus();
    testsupport::keyClick(w->txt_RemarksDetail, Qt::Key_End);
    testsupport::keyClicks(w->txt_RemarksDetail, QStringLiteral("x"));
    EXPECT_EQ(w->txt_RemarksMaster->text(), QStringLiteral("O'B"));
    w->txt_RemarksMaster->setText(QStringLiteral("Line one\r\nO'Brien"));
    addJournalLine(w, kRent, "10", "Dr");
    addJournalLine(w, kAlpha, "10", "Cr");
    const qint64 id = save(w);
    EXPECT_EQ(header(id, "Remarks"), QStringLiteral("Line oneO'Brien"));
    EXPECT_EQ(storedLines(id).first(), QStringLiteral("Dr 540001 10 O'Bx"));
}

// The bank journal: its four prerequisites in order, the business unit required after the
// session and before the number, a workstation unit that is not listed, the serial taken at the
// save, and the rows in view.
TEST_F(JournalVoucherTest, TheBankJournalsOwnRules) {
    const struct {
        const char* emptied;
        const char* message;
    } prerequisites[] = {
        {"gen_BusinessUnitsInfo",
         "No Business Unit is Defined. Please First Make At least one Business Unit."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
    };
    for (const auto& c : prerequisites) {
        owner().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.emptied)));
        messages().clear();
        QPointer<frm_JournalVoucherBank> gone = new frm_JournalVoucherBank();
        gone->show();
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(testsupport::closedItself(gone));
        delete gone.data();
    }
    day = testsupport::openWorkingDay(conn(), {.title = QStringLiteral("Again"), .sessionId = 1});
    owner().execute(
        QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, BusinessUnitTitle, "
                       "Discontinue, CashAccount) VALUES (2, 'Branch', 0, ?)"),
        {kBranchCash});

    gMyBusinessUnitID = 9; // not listed
    auto* w = openWindow<frm_JournalVoucherBank>();
    click(w->cmd_New);
    EXPECT_FALSE(w->dbc_BusinessUnit->hasChoice());
    addJournalLine(w, kRent, "10", "Dr");
    addJournalLine(w, kAlpha, "10", "Cr");
    w->txt_VNo->clear();
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Business Unit"));
    w->dbc_Session->clearChoice();
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Session"));
    messages().answerYes();
    click(w->cmd_Close);

    gMyBusinessUnitID = 2;
    for (int n = 1; n <= 6; ++n)
        owner().execute(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherNo, SessionID, VoucherDate) VALUES (?, 1, ?)"),
            {QStringLiteral("BJ-%1").arg(n), day.date});
    click(w->cmd_New);
    ASSERT_EQ(w->txt_VNo->text(), QStringLiteral("7"));
    EXPECT_EQ(w->dbc_BusinessUnit->boundId(), 2);
    gAllowDuplicateInAccountsVouchers = true;
    for (int i = 0; i < 6; ++i)
        addJournalLine(w, kRent, "1", "Dr");
    EXPECT_EQ(w->Grid->firstVisibleRow(), 1);
    addJournalLine(w, kAlpha, "6", "Cr");
    EXPECT_EQ(w->Grid->rows(), 8);
    EXPECT_EQ(w->Grid->firstVisibleRow(), 2);
    emit w->Grid->cellDoubleClicked(6, 0); // taken back: no scroll
    EXPECT_EQ(w->Grid->firstVisibleRow(), 2);
    click(w->cmd_AddEntry);
    owner().execute(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherNo, SessionID, VoucherDate) VALUES ('BJ-7', 1, ?)"),
        {day.date});
    const qint64 id = save(w);
    EXPECT_EQ(header(id, "VoucherNo"), QStringLiteral("BJ-8"));
    EXPECT_EQ(w->txt_VNo->text(), QStringLiteral("8"));
    EXPECT_EQ(header(id, "Remarks"), QStringLiteral("BJ.V.No. 8"));
    EXPECT_EQ(header(id, "BusinessUnitID"), QStringLiteral("2"));

    // 20 lines shown while browsing: row 11 first in view. An update (of a change) writes the
    // number shown.
    for (int i = 0; i < 13; ++i)
        owner().execute(
            QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks) "
                "VALUES (?, ?, 0, 'Dr', 'more')"),
            {id, kZeta});
    owner().execute(QStringLiteral("UPDATE Voucher SET VoucherNo = 'bj-8' WHERE VoucherID = ?"),
                    {id});
    click(w->cmd_First);
    click(w->cmd_Last);
    ASSERT_EQ(w->Grid->rows(), 21);
    EXPECT_EQ(w->Grid->firstVisibleRow(), 11);
    messages().answerYes();
    click(w->cmd_Edit);
    testsupport::keyClicks(w->txt_RemarksMaster, QStringLiteral("seen "));
    save(w);
    EXPECT_EQ(header(id, "VoucherNo"), QStringLiteral("BJ-8"));
}

// Under the amount rule a user other than user 1 cannot change a side either: the list is locked,
// and an update whose sides differ from the stored ones is refused, balanced or not.
TEST_F(JournalVoucherTest, TheAmountRuleCoversTheSides) {
    const qint64 id = addStored(QStringLiteral("JV-3"), day.date); // Dr 60, Dr 40, Cr 100
    const QStringList stored = storedLines(id);
    gAmountChangeInVouchers = 1;
    auto* w = openWindow<frm_JournalVoucher>();
    messages().answerYes();
    click(w->cmd_Edit);
    EXPECT_FALSE(w->Cbo_DrorCr->isEnabled());
    EXPECT_FALSE(w->txt_Amount->isEnabled());
    // Every side turned over, as a program could: still balanced.
    for (int i = 0; i < 3; ++i) {
        emit w->Grid->cellDoubleClicked(0, 0);
        w->Cbo_DrorCr->setCurrentIndex(w->Cbo_DrorCr->currentText() == QLatin1String("Dr") ? 1 : 0);
        click(w->cmd_AddEntry);
    }
    EXPECT_EQ(w->txt_NetAmount->text(), QStringLiteral("100"));
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("You are not allowed to change the Amounts of this Voucher..."));
    EXPECT_EQ(storedLines(id), stored);
}

// Two debit and three credit lines print five rows under "JOURNAL VOUCHER" with the date line.
TEST_F(JournalVoucherTest, ThePrint) {
    const QDate date(2009, 1, 5);
    const qint64 id = addStored(QStringLiteral("JV-5"), date);
    for (auto [account, amount] : {std::pair{kRent, 30.0}, std::pair{kBranchCash, 30.0}})
        owner().execute(
            QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks) "
                "VALUES (?, ?, ?, 'Cr', 'line')"),
            {id, account, amount});
    owner().execute(
        QStringLiteral(
            "UPDATE VoucherDetails SET Amount = 100 WHERE VoucherID = ? AND AccountNo = ?"),
        {id, kAlpha});
    expectLedgerSound();
    QTemporaryDir dir;
    for (bool bank : {false, true}) {
        if (bank)
            owner().execute(
                QStringLiteral("UPDATE Voucher SET VoucherNo = 'BJ-5' WHERE VoucherID = ?"), {id});
        AccountVoucherWindow* w =
            bank ? static_cast<AccountVoucherWindow*>(openWindow<frm_JournalVoucherBank>())
                 : openWindow<frm_JournalVoucher>();
        EXPECT_EQ(w->Cbo_PrintStyle, nullptr);
        click(w->cmd_Print);
        const QList<frm_ReportViewer*> open = viewers();
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open.first()->Temp.layoutName(), QStringLiteral("rpt_JournalVoucher"));
        EXPECT_EQ(open.first()->Temp.ReportTitle(), bank ? QStringLiteral("Bank Journal Voucher")
                                                         : QStringLiteral("JOURNAL VOUCHER"));
        const QString text = open.first()->Temp.text();
        for (const char* e : {"As On Date : 05-Jan-2009", "Rent Expense", "Alpha Supplies",
                              "Zeta Repairs", "Cash In Hand", "Cash Branch", "160.00"})
            EXPECT_TRUE(text.contains(QLatin1String(e))) << e << "\n" << text.toStdString();
        EXPECT_TRUE(
            open.first()->Temp.exportToPdf(dir.filePath(QStringLiteral("jv%1.pdf").arg(bank))));
        delete open.first();
        w->close();
    }
}

} // namespace
