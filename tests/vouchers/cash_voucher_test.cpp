// The cash payment and cash receipt voucher windows driven as a clerk drives them: the lines and
// their counter lines stored through the ledger's procedures under both counter settings, the
// numbers taken inside the save, the save checks, the locks and the rights, the amount rule,
// Go and the search choice, and the two prints.
#include "Keyboard.h"
#include "LostSave.h"
#include "OtherWorkstation.h"
#include "VoucherFixture.h"

#include "ledger/Posting.h"
#include "platform/db/Transaction.h"

#include <QScopedValueRollback>

namespace {

using CashVoucherTest = VoucherTest;

// Three lines of 100, 250.50 and 49.50 under both counter settings, in both windows: a counter
// line after each typed line, or one net line of the total, always on the unit's cash account.
TEST_F(CashVoucherTest, TheTypedLinesAndTheirCounterLinesOnTheUnitsCashAccount) {
    const struct {
        bool receipt;
        bool each;
        QStringList expected;
    } cases[] = {
        {false,
         true,
         {"Dr 540001 100 Rent", "Cr 110002 100 Rent", "Dr 540002 250.5 Goods",
          "Cr 110002 250.5 Goods", "Dr 540003 49.5 O'Brien", "Cr 110002 49.5 O'Brien"}},
        {false,
         false,
         {"Dr 540001 100 Rent", "Dr 540002 250.5 Goods", "Dr 540003 49.5 O'Brien",
          "Cr 110002 400 Paid to O'Brien"}},
        {true,
         true,
         {"Cr 540001 100 Rent", "Dr 110002 100 Rent", "Cr 540002 250.5 Goods",
          "Dr 110002 250.5 Goods", "Cr 540003 49.5 O'Brien", "Dr 110002 49.5 O'Brien"}},
        {true,
         false,
         {"Cr 540001 100 Rent", "Cr 540002 250.5 Goods", "Cr 540003 49.5 O'Brien",
          "Dr 110002 400 Paid to O'Brien"}},
    };
    for (const auto& c : cases) {
        gAddEachDetailEntryInAccountVouchers = c.each;
        AccountVoucherWindow* w =
            c.receipt ? static_cast<AccountVoucherWindow*>(openWindow<frm_CashReceiptVoucher>())
                      : openWindow<frm_CashPaymentVoucher>();
        click(w->cmd_New);
        EXPECT_EQ(w->dbc_BusinessUnit->boundId(), 2);
        testsupport::typeInto(w->txt_RemarksMaster, QStringLiteral(" Paid to O'Brien "));
        addLine(w, kRent, "100", "Rent");
        addLine(w, kAlpha, "250.50", "Goods");
        addLine(w, kZeta, "49.50", "O'Brien");
        EXPECT_EQ(w->txt_NetAmount->text(), QStringLiteral("400"));
        const qint64 id = save(w);
        EXPECT_EQ(storedLines(id), c.expected) << c.receipt << c.each;
        // The header keeps the remarks as typed; the net line takes them trimmed.
        EXPECT_EQ(header(id, "Remarks"), QStringLiteral(" Paid to O'Brien "));
        EXPECT_EQ(header(id, "BusinessUnitID"), QStringLiteral("2"));
        EXPECT_EQ(w->voucherLines()->count(), 3);
        w->close();
    }
}

// Unit 0 (none chosen) puts the cash lines on gCashAccount; blank remarks name the voucher on the
// net line; a counter account that is no detail account refuses the save.
TEST_F(CashVoucherTest, TheCounterAccountAndTheNetLinesRemarks) {
    for (bool receipt : {false, true}) {
        AccountVoucherWindow* w =
            receipt ? static_cast<AccountVoucherWindow*>(openWindow<frm_CashReceiptVoucher>())
                    : openWindow<frm_CashPaymentVoucher>();
        click(w->cmd_New);
        w->dbc_BusinessUnit->clearChoice();
        testsupport::typeInto(w->txt_RemarksMaster, QStringLiteral("   "));
        addLine(w, kRent, "75.25", "x");
        const qint64 id = save(w);
        const QString net = receipt ? QStringLiteral("Dr 110001 75.25 Cash Receipt Voucher")
                                    : QStringLiteral("Cr 110001 75.25 Cash Payment Voucher");
        EXPECT_EQ(storedLines(id).last(), net);
        EXPECT_EQ(header(id, "BusinessUnitID"), QStringLiteral("0"));
        w->close();
    }
    owner().execute(QStringLiteral(
        "UPDATE gen_BusinessUnitsInfo SET CashAccount = 110000 WHERE BusinessUnitID = 2"));
    auto* w = openWindow<frm_CashPaymentVoucher>();
    const qint64 before =
        conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong();
    click(w->cmd_New);
    addLine(w, kRent, "10");
    click(w->cmd_New);
    EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Cash Account is not Defined for this Business Unit..."));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong(), before);
}

// A typed line on an account another workstation made a heading since the line was added is
// refused by the ledger's rule before anything is written, named by its place in the voucher
// and the voucher's number as every posting names it (the inventory's test holds the same words).
TEST_F(CashVoucherTest, ALineTheLedgerRefusesIsNamedByItsPlaceAndTheVouchersNumber) {
    auto* w = openWindow<frm_CashPaymentVoucher>();
    click(w->cmd_New);
    addLine(w, kRent, "10");
    addLine(w, kAlpha, "20");
    ASSERT_EQ(w->voucherLines()->count(), 2) << messages().lastText().toStdString();
    owner().execute(
        QStringLiteral("UPDATE Accounts SET AccountNature = 'General' WHERE AccountNo = ?"),
        {kAlpha});
    messages().clear();
    click(w->cmd_New);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Sorry, the voucher cannot be saved:\nLine 2 of Voucher "
                                         "CP-1: account 540002 is not a Detail account")});
    EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")).toLongLong(), 0);
    messages().answerYes();
    w->Close();
}

// An account a line names, deleted at another workstation after it was listed, refuses the save
// in words (held inside the save, as the chart's delete holds its row): no line on no account.
TEST_F(CashVoucherTest, ALinesAccountDeletedMeanwhileRefusesTheSaveInWords) {
    auto* w = openWindow<frm_CashPaymentVoucher>();
    click(w->cmd_New);
    addLine(w, kRent, "10");
    addLine(w, kAlpha, "20");
    ASSERT_EQ(w->voucherLines()->count(), 2) << messages().lastText().toStdString();
    const QString title =
        conn()
            .scalar(QStringLiteral("SELECT AccountTitle FROM Accounts WHERE AccountNo = ?"),
                    {kAlpha})
            .toString();
    testsupport::OtherWorkstation elsewhere(conn().settings(), [&](db::Connection& c) {
        c.execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = ?"), {kAlpha});
    });
    ASSERT_EQ(elsewhere.join(), QString());
    messages().clear();
    click(w->cmd_New);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("The account %1 was deleted at another workstation. "
                                         "Choose another account.")
                              .arg(title)});
    EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong(), 0);
    messages().answerYes();
    w->Close();
}

// The number is taken again inside the save: a serial stored elsewhere after New moves this one
// on, and the remarks New proposed name the serial stored. The series is shared with postings.
TEST_F(CashVoucherTest, TheSerialIsTakenInsideTheSave) {
    auto* w = openWindow<frm_CashPaymentVoucher>();
    click(w->cmd_New);
    EXPECT_EQ(w->txt_VNo->text(), QStringLiteral("1")); // the session's first
    messages().answerYes();
    click(w->cmd_Close);
    for (int n = 1; n <= 41; ++n)
        owner().execute(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherNo, SessionID, VoucherDate) VALUES (?, 1, ?)"),
            {QStringLiteral("CP-%1").arg(n), day.date});
    click(w->cmd_New);
    ASSERT_EQ(w->txt_VNo->text(), QStringLiteral("42"));
    EXPECT_EQ(w->txt_RemarksMaster->text(), QStringLiteral("CP.V.No. 42"));
    EXPECT_EQ(w->txt_RemarksDetail->text(), QStringLiteral("CP.V.No. 42"));
    addLine(w, kRent, "100"); // the proposed remark, as a line's remark
    testsupport::typeInto(w->txt_RemarksDetail, QString());
    addLine(w, kAlpha, "5"); // an empty remark: the number's
    owner().execute(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherNo, SessionID, VoucherDate) VALUES ('CP-42', 1, ?)"),
        {day.date});
    const qint64 id = save(w);
    EXPECT_EQ(header(id, "VoucherNo"), QStringLiteral("CP-43"));
    EXPECT_EQ(w->txt_VNo->text(), QStringLiteral("43"));
    EXPECT_EQ(header(id, "Remarks"), QStringLiteral("CP.V.No. 43"));
    EXPECT_EQ(storedLines(id), (QStringList{"Dr 540001 100 CP.V.No. 43", "Dr 540002 5 CP.V.No. 43",
                                            "Cr 110002 105 CP.V.No. 43"}));

    // A cash receipt posted by a counter receipt counts in the receipts' series.
    addStored(QStringLiteral("CR-41"), day.date, true);
    auto* r = openWindow<frm_CashReceiptVoucher>();
    click(r->cmd_New);
    EXPECT_EQ(r->txt_VNo->text(), QStringLiteral("42"));
    EXPECT_EQ(r->txt_RemarksMaster->text(), QStringLiteral("CR.V.No. 42"));
}

// The remarks a save proposes are this save's own: a line remark typed as an earlier voucher's
// proposal ("CP.V.No. 1") is stored as typed in the next voucher.
TEST_F(CashVoucherTest, ATypedLineRemarkIsNeverRewritten) {
    auto* w = openWindow<frm_CashPaymentVoucher>();
    click(w->cmd_New);
    addLine(w, kRent, "100");
    const qint64 first = save(w);
    ASSERT_EQ(storedLines(first),
              (QStringList{"Dr 540001 100 CP.V.No. 1", "Cr 110002 100 CP.V.No. 1"}));
    click(w->cmd_New);
    ASSERT_EQ(w->txt_VNo->text(), QStringLiteral("2"));
    addLine(w, kAlpha, "20", "CP.V.No. 1");
    testsupport::typeInto(w->txt_RemarksDetail, QString());
    addLine(w, kZeta, "5");
    const qint64 second = save(w);
    EXPECT_EQ(storedLines(second), (QStringList{"Dr 540002 20 CP.V.No. 1", "Dr 540003 5 CP.V.No. 2",
                                                "Cr 110002 25 CP.V.No. 2"}));
}

// A line taken back for a change: its amount, selected as the box takes the focus, is typed over.
TEST_F(CashVoucherTest, TypingOverASelectedAmountReplacesIt) {
    auto* w = openWindow<frm_CashPaymentVoucher>();
    click(w->cmd_New);
    addLine(w, kRent, "12.50");
    w->txt_RemarksMaster->setFocus();
    w->txt_Amount->setText(QStringLiteral("12.50"));
    w->txt_Amount->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->txt_Amount->selectedText(), QStringLiteral("12.50"));
    testsupport::keyClicks(w->txt_Amount, QStringLiteral("7.25"));
    EXPECT_EQ(w->txt_Amount->text(), QStringLiteral("7.25"));
    messages().answerYes();
    click(w->cmd_Close);
}

// A date outside the session is refused naming the date and the session's days after the check's
// own words.
TEST_F(CashVoucherTest, ADateRefusedNamesItAndTheSessionsDays) {
    const QString title = gSessionTitle;
    const QDate from = gSessionFrom, to = gSessionTo;
    gSessionTitle = QStringLiteral("Year 2026");
    gSessionFrom = QDate(2026, 1, 1);
    gSessionTo = QDate(2026, 6, 30);
    auto* w = openWindow<frm_CashPaymentVoucher>();
    const QString session =
        QStringLiteral("the session \"Year 2026\" (01-Jan-2026 to 30-Jun-2026)");
    const struct {
        QDate date;
        QString text;
    } cases[] = {
        {QDate(2026, 7, 1),
         "Entry Date Can't Greater then Current Session End Date...\nThe date 01-Jul-2026 is after "
         "the end of " +
             session + ".\nType a date of the session."},
        {QDate(2025, 12, 31),
         "Entry Date Can't Less Than Current Session Start Date...\nThe date 31-Dec-2025 is before "
         "the start of " +
             session + ".\nType a date of the session."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        if (w->FormMode() != DataForm::ModeBrowse) {
            messages().answerYes(); // Cancel
            click(w->cmd_Close);
        }
        ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse);
        click(w->cmd_New);
        addLine(w, kRent, "10");
        w->dtp_Date->setDate(c.date);
        messages().clear();
        click(w->cmd_New);
        EXPECT_EQ(messages().texts(), QStringList{c.text});
        EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 0);
    messages().answerYes();
    click(w->cmd_Close);
    gSessionTitle = title;
    gSessionFrom = from;
    gSessionTo = to;
}

// The save checks in their order, with their titles: the session's bounds pass, a day outside
// fails; no line is refused.
TEST_F(CashVoucherTest, TheSaveChecks) {
    auto* w = openWindow<frm_CashPaymentVoucher>();
    // A session without vouchers: only New and Close.
    EXPECT_EQ(w->stb_Message->currentMessage(), QStringLiteral("Record:0/0"));
    for (QWidget* off :
         std::initializer_list<QWidget*>{w->cmd_Search, w->cmd_Print, w->chk_AutoPrint, w->cmd_Edit,
                                         w->cmd_Delete, w->cmd_First, w->cmd_Last})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(w->cmd_New->isEnabled());
    click(w->cmd_New);
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Saving Validation"));
    const struct {
        QDate date;
        const char* refusal;
    } cases[] = {
        {day.to.addDays(1), "Entry Date Can't Greater then Current Session End Date..."},
        {day.from.addDays(-1), "Entry Date Can't Less Than Current Session Start Date..."},
        {day.to, nullptr},
        {day.from, nullptr},
    };
    addLine(w, kRent, "10");
    for (const auto& c : cases) {
        if (w->FormMode() == DataForm::ModeBrowse) {
            click(w->cmd_New);
            addLine(w, kRent, "10");
        }
        messages().clear();
        w->dtp_Date->setDate(c.date);
        click(w->cmd_New);
        if (c.refusal) {
            EXPECT_EQ(messages().lastWords(), QLatin1String(c.refusal));
            EXPECT_EQ(messages().messages().last().title, QStringLiteral("Date Missing"));
            EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
        } else {
            EXPECT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
            EXPECT_EQ(header(w->navigation().currentKey, "VoucherDate").left(10),
                      c.date.toString(Qt::ISODate));
        }
    }
    expectLedgerSound();
}

// The line entry: the number and the title feed each other with the balance, the line checks
// with their messages, a line taken back, and Enter moving on from the number.
TEST_F(CashVoucherTest, TheLineEntry) {
    auto* w = openWindow<frm_CashPaymentVoucher>();
    click(w->cmd_New);
    w->txt_AccountNo->setFocus();
    testsupport::keyClicks(w->txt_AccountNo, QString::number(kRent));
    EXPECT_EQ(w->dbc_AccountTitle->currentText(), QStringLiteral("Rent Expense"));
    EXPECT_EQ(w->lbl_Balance->text(), QStringLiteral("0"));
    testsupport::keyClick(w->txt_AccountNo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txt_Amount);
    click(w->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Account Amount is Missing"));
    testsupport::keyClicks(w->txt_Amount, QStringLiteral("12.345"));
    EXPECT_EQ(w->txt_Amount->text(), QStringLiteral("12.34")); // no third decimal
    click(w->cmd_AddEntry);
    addLine(w, kRent, "3");
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Account Name Transiction has Been Already Entered..."));
    w->txt_AccountNo->clear();
    w->dbc_AccountTitle->clearChoice();
    w->txt_Amount->clear();
    click(w->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Account Title is Missing"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    // An unknown number leaves no title; Enter goes to the title.
    w->txt_AccountNo->setFocus();
    testsupport::keyClicks(w->txt_AccountNo, QStringLiteral("999"));
    EXPECT_FALSE(w->dbc_AccountTitle->hasChoice());
    testsupport::keyClick(w->txt_AccountNo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->dbc_AccountTitle);
    w->txt_AccountNo->clear();
    // Typing the voucher remarks fills the line remark, trimmed.
    w->txt_RemarksMaster->setFocus();
    w->txt_RemarksMaster->clear();
    testsupport::keyClicks(w->txt_RemarksMaster, QStringLiteral(" Fuel "));
    EXPECT_EQ(w->txt_RemarksDetail->text(), QStringLiteral("Fuel"));
    // Taken back: the line returns to the entry row and leaves the total.
    emit w->Grid->cellDoubleClicked(0, 0);
    EXPECT_EQ(w->txt_AccountNo->text(), QString::number(kRent));
    EXPECT_EQ(w->voucherLines()->count(), 0);
    EXPECT_EQ(w->txt_NetAmount->text(), QStringLiteral("0"));
}

// What is shown: the typed side only (a receipt by title, a payment in stored order), a line on
// an account gone from the chart with an empty title and kept by an update; a posted voucher
// shown and printable but locked; the back-date lock; Go.
// The session box shows the session of the vouchers browsed and is never open, browsing or
// entering, in every account voucher window: a voucher keeps the session it was started in.
TEST_F(CashVoucherTest, TheSessionBoxIsNeverOpen) {
    addStored(QStringLiteral("CP-7"), day.date);
    const QList<AccountVoucherWindow*> windows{
        openWindow<frm_CashPaymentVoucher>(), openWindow<frm_CashReceiptVoucher>(),
        openWindow<frm_JournalVoucher>(), openWindow<frm_JournalVoucherBank>()};
    for (AccountVoucherWindow* w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->dbc_Session->isEnabled());
        click(w->cmd_New);
        ASSERT_EQ(w->FormMode(), DataForm::ModeNew);
        EXPECT_FALSE(w->dbc_Session->isEnabled());
        messages().answerYes();
        click(w->cmd_Close);
        EXPECT_FALSE(w->dbc_Session->isEnabled());
    }
}

// Settings that still name a session closed since (the box lists only the current one): New
// loads them again, says so and proposes the current session, never a box without a choice;
// cancelled, the voucher shown keeps its own session in the box, and Go finds its number there.
TEST_F(CashVoucherTest, AVoucherShownSetsTheSessionBoxFromItsSession) {
    const qint64 older =
        testsupport::addSession(conn(), QStringLiteral("Older"), day.from.addYears(-1),
                                day.from.addDays(-1), false, day.session + 10);
    const qint64 shown = addStored(QStringLiteral("CP-5"), day.date);
    const QScopedValueRollback<decltype(gCurrentSessionID)> working(gCurrentSessionID, older);
    auto* w = openWindow<frm_CashPaymentVoucher>();
    ASSERT_EQ(w->navigation().currentKey, shown);
    ASSERT_EQ(w->dbc_Session->boundId(), day.session);
    messages().clear();
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("The Session \"Older\" Is Closed And \"This year\" Is The Current "
                             "Session Now: New Records Are Entered In It."));
    EXPECT_EQ(gCurrentSessionID, day.session);
    ASSERT_TRUE(w->dbc_Session->hasChoice());
    EXPECT_EQ(w->dbc_Session->boundId(), day.session);
    messages().answerYes();
    click(w->cmd_Close);
    EXPECT_EQ(w->dbc_Session->boundId(), day.session);
    testsupport::typeInto(w->txt_VNo, QStringLiteral("5"));
    messages().clear();
    click(w->cmd_GO);
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(w->navigation().currentKey, shown);
}

TEST_F(CashVoucherTest, ShowingLocksAndGo) {
    const qint64 posted = addStored(QStringLiteral("CR-7"), day.date, true);
    addStored(QStringLiteral("CP-7"), day.date);
    auto* r = openWindow<frm_CashReceiptVoucher>();
    EXPECT_EQ(r->navigation().currentKey, posted);
    ASSERT_EQ(r->voucherLines()->count(), 2);
    EXPECT_EQ(r->voucherLines()->line(0).text(QStringLiteral("AccountTitle")),
              QStringLiteral("Alpha Supplies"));
    EXPECT_EQ(r->txt_NetAmount->text(), QStringLiteral("100"));
    EXPECT_FALSE(r->cmd_Edit->isEnabled());
    EXPECT_FALSE(r->cmd_Delete->isEnabled());
    EXPECT_TRUE(r->cmd_Print->isEnabled());
    EXPECT_EQ(r->Cbo_PrintStyle->currentText(), QStringLiteral("Style-2"));

    auto* p = openWindow<frm_CashPaymentVoucher>();
    ASSERT_EQ(p->voucherLines()->count(), 2);
    EXPECT_EQ(p->voucherLines()->line(0).text(QStringLiteral("AccountTitle")),
              QStringLiteral("Zeta Repairs"));
    EXPECT_TRUE(p->cmd_Edit->isEnabled());
    // Go: "0", another session's serial, a serial of the other kind, this one.
    testsupport::addSession(conn(), QStringLiteral("Old"), day.from.addYears(-1),
                            day.from.addDays(-1), false, 2);
    addStored(QStringLiteral("CP-9"), day.from.addDays(-5), false, 2);
    for (auto [typed, message] : {std::pair{"0", "Invalid Voucher No..."},
                                  std::pair{"9", "Sorry.. Voucher No Not Found..."}}) {
        testsupport::typeInto(p->txt_VNo, QLatin1String(typed));
        click(p->cmd_GO);
        EXPECT_EQ(messages().lastText(), QLatin1String(message));
    }
    testsupport::typeInto(r->txt_VNo, QStringLiteral("7"));
    click(r->cmd_GO);
    EXPECT_EQ(r->navigation().currentKey, posted);

    // The back-date lock; a line on an account gone from the chart.
    owner().execute(QStringLiteral("UPDATE Voucher SET VoucherDate = ? WHERE VoucherNo = 'CP-7'"),
                    {day.date.addDays(-1)});
    gModifyBackDateVouchers = false;
    click(p->cmd_First);
    EXPECT_FALSE(p->cmd_Edit->isEnabled());
    EXPECT_FALSE(p->cmd_Delete->isEnabled());
    gModifyBackDateVouchers = true;
    owner().execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = ?"), {kZeta});
    click(p->cmd_First);
    ASSERT_EQ(p->voucherLines()->count(), 2);
    EXPECT_EQ(p->voucherLines()->line(0).text(QStringLiteral("AccountTitle")), QString());
}

// Rights and the amount rule: EDIT without ADD NEW can only cancel; under setting 1 another user
// than user 1 cannot change the date or the amounts, and an update whose amounts differ (a line
// taken back and left out) is refused; user 1 may.
TEST_F(CashVoucherTest, RightsAndTheAmountRule) {
    const qint64 id = addStored(QStringLiteral("CP-3"), day.date);
    grant(QStringLiteral("EDIT"));
    auto* w = openWindow<frm_CashPaymentVoucher>();
    EXPECT_FALSE(w->cmd_New->isEnabled());
    messages().answerYes();
    click(w->cmd_Edit);
    ASSERT_EQ(w->FormMode(), DataForm::ModeEdit);
    EXPECT_FALSE(w->cmd_New->isEnabled());
    messages().answerYes();
    click(w->cmd_Close);
    w->close();

    gAmountChangeInVouchers = 1;
    grant(testsupport::kAllRights);
    w = openWindow<frm_CashPaymentVoucher>();
    messages().answerYes();
    click(w->cmd_Edit);
    EXPECT_FALSE(w->txt_Amount->isEnabled());
    EXPECT_FALSE(w->dtp_Date->isEnabled());
    EXPECT_FALSE(w->cmd_ClearEntry->isEnabled());
    emit w->Grid->cellDoubleClicked(0, 0); // Zeta 60 taken back and not added again
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("You are not allowed to change the Amounts of this Voucher..."));
    EXPECT_EQ(w->FormMode(), DataForm::ModeEdit);
    click(w->cmd_AddEntry); // added back unchanged
    testsupport::typeInto(w->txt_RemarksMaster, QStringLiteral("changed"));
    save(w);
    EXPECT_EQ(header(id, "Remarks"), QStringLiteral("changed"));
    EXPECT_EQ(storedLines(id).size(), 3);
    w->close();

    grant(testsupport::kAllRights, 1);
    w = openWindow<frm_CashPaymentVoucher>();
    messages().answerYes();
    click(w->cmd_Edit);
    EXPECT_TRUE(w->txt_Amount->isEnabled());
    emit w->Grid->cellDoubleClicked(0,
                                    0); // Alpha 40, the first line since Zeta was added back last
    save(w);
    EXPECT_EQ(storedLines(id), (QStringList{"Dr 540003 60 line", "Cr 110001 60 changed"}));
}

// The prints: "Style-1" the typed lines by title under the voucher's title; "Style-2" the date
// line, "Date: " for a payment and "As On Date : " for a receipt; written to PDF.
TEST_F(CashVoucherTest, ThePrints) {
    const QDate date(2009, 1, 5);
    addStored(QStringLiteral("CP-5"), date);
    addStored(QStringLiteral("CR-5"), date);
    QTemporaryDir dir;
    const struct {
        bool receipt;
        int style;
        const char* layout;
        QStringList expected;
    } cases[] = {
        {false,
         0,
         "rpt_CashVoucherA",
         {"City Hospital", "Cash Payment Voucher", "Alpha Supplies", "Zeta Repairs"}},
        {false, 1, "rpt_CashVoucherB", {"Date: 05-Jan-2009", "Alpha Supplies"}},
        {true, 1, "rpt_CashVoucherB", {"As On Date : 05-Jan-2009", "Alpha Supplies"}},
        {true, 0, "rpt_CashVoucherA", {"Cash Receipt Voucher"}},
    };
    for (const auto& c : cases) {
        AccountVoucherWindow* w =
            c.receipt ? static_cast<AccountVoucherWindow*>(openWindow<frm_CashReceiptVoucher>())
                      : openWindow<frm_CashPaymentVoucher>();
        w->Cbo_PrintStyle->setCurrentIndex(c.style);
        click(w->cmd_Print);
        const QList<frm_ReportViewer*> open = viewers();
        ASSERT_EQ(open.size(), 1) << c.layout;
        EXPECT_EQ(open.first()->Temp.layoutName(), QLatin1String(c.layout));
        const QString text = open.first()->Temp.text();
        for (const QString& e : c.expected)
            EXPECT_TRUE(text.contains(e)) << c.layout << ": " << e.toStdString() << "\n"
                                          << text.toStdString();
        // Only the typed side: the cash line never prints.
        EXPECT_FALSE(text.contains(QStringLiteral("Cash In Hand"))) << text.toStdString();
        if (c.style == 0) {
            EXPECT_LT(text.indexOf(QStringLiteral("Alpha Supplies")),
                      text.indexOf(QStringLiteral("Zeta Repairs")));
        }
        EXPECT_TRUE(open.first()->Temp.exportToPdf(
            dir.filePath(QStringLiteral("%1-%2.pdf").arg(c.receipt).arg(c.style))));
        delete open.first();
        EXPECT_TRUE(w->cmd_Print->isEnabled());
        w->close();
    }
}

} // namespace

namespace {

// Delete asks first and shows the neighbour; the grid keeps the last lines in view (browsing from
// 17 rows on the first row in view is Rows - 15, entering from 15 rows Rows - 13); closing with an
// open entry is refused.
TEST_F(CashVoucherTest, DeleteTheGridsRowsInViewAndClosing) {
    const qint64 first = addStored(QStringLiteral("CP-1"), day.date);
    const qint64 second = addStored(QStringLiteral("CP-2"), day.date);
    for (int i = 0; i < 18; ++i)
        owner().execute(
            QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks) "
                "VALUES (?, ?, 1, 'Dr', 'more')"),
            {second, kRent});
    auto* w = openWindow<frm_CashPaymentVoucher>();
    ASSERT_EQ(w->navigation().currentKey, second);
    ASSERT_EQ(w->Grid->rows(), 21);
    EXPECT_EQ(w->Grid->firstVisibleRow(), 6);

    messages().answerNo();
    click(w->cmd_Delete);
    EXPECT_EQ(messages().messages().last().text,
              QStringLiteral("Are you sure you want to Delete this Record..."));
    EXPECT_EQ(w->navigation().currentKey, second);
    messages().answerYes();
    click(w->cmd_Delete);
    EXPECT_EQ(w->navigation().currentKey, first);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"),
                          {second})
                  .toInt(),
              0);
    EXPECT_EQ(header(second, "VoucherNo"), QString());
    expectLedgerSound();

    gAllowDuplicateInAccountsVouchers = true;
    click(w->cmd_New);
    for (int i = 0; i < 13; ++i)
        addLine(w, kRent, "1");
    EXPECT_EQ(w->Grid->rows(), 14);
    EXPECT_EQ(w->Grid->firstVisibleRow(), 1);
    addLine(w, kRent, "1");
    EXPECT_EQ(w->Grid->firstVisibleRow(), 2);
    messages().clear();
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
}

// Two workstations at one voucher at the same moment, each holding its transaction until the
// other has started. The window coming second meets what the other left: a voucher deleted
// meanwhile is refused as gone, one changed meanwhile as changed, nothing of the refused change is
// stored and the entry stays; the window coming first leaves a voucher the other then finds
// gone. The other workstation edits as a window does: the voucher locked and read again, then
// its header and its lines written.
TEST_F(CashVoucherTest, TwoWorkstationsAtOneVoucherNeverLoseAChangeNorDamageTheBooks) {
    const QString& gone = testsupport::kGoneElsewhere;
    const QString& changed = testsupport::kChangedElsewhere;
    const QString& notDeleted = testsupport::kChangedNotDeleted;
    enum class Act { Update, Delete };
    const auto others = [](Act act, qint64 id) {
        return [act, id](db::Connection& c) {
            if (db::lockStoredRow(c, QStringLiteral("Voucher"), QStringLiteral("VoucherID"), id)
                    .isEmpty())
                throw db::RecordGone();
            if (act == Act::Delete) {
                ledger::DeleteVoucher(c, id, true);
                return;
            }
            c.execute(QStringLiteral("UPDATE Voucher SET Remarks = 'Theirs' WHERE VoucherID = ?"),
                      {id});
            c.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = ?"), {id});
            ledger::AddVoucherDetails(c, id,
                                      {{kRent, -70, QStringLiteral("theirs"), 0},
                                       {110001, 70, QStringLiteral("theirs"), 0}});
        };
    };
    auto* w = openWindow<frm_CashPaymentVoucher>();
    const auto mine = [&](Act act) {
        messages().clear();
        messages().answerYes();
        if (act == Act::Delete) {
            click(w->cmd_Delete);
            return;
        }
        click(w->cmd_Edit);
        ASSERT_EQ(w->FormMode(), DataForm::ModeEdit) << messages().lastText().toStdString();
        testsupport::typeInto(w->txt_RemarksMaster, QStringLiteral("Mine"));
        click(w->cmd_New);
    };
    const QStringList theirLines{"Dr 540001 70 theirs", "Cr 110001 70 theirs"};
    const struct {
        const char* name;
        Act other;
        Act mine;
        const QString& told;
    } cases[] = {
        {"a delete, then an update", Act::Delete, Act::Update, gone},
        {"an update, then an update", Act::Update, Act::Update, changed},
        {"an update, then a delete", Act::Update, Act::Delete, notDeleted},
    };
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = addStored(QStringLiteral("CP-%1").arg(++serial), day.date);
        w->ShowKey(id);
        const QString error =
            testsupport::actAfterAnotherWrites(conn(), others(c.other, id), [&] { mine(c.mine); });
        EXPECT_EQ(error, QString());
        EXPECT_EQ(messages().lastText(), c.told);
        expectLedgerSound();
        if (c.other == Act::Delete) {
            EXPECT_EQ(header(id, "VoucherNo"), QString());
            EXPECT_EQ(storedLines(id), QStringList{});
        } else {
            EXPECT_EQ(header(id, "Remarks"), QStringLiteral("Theirs"));
            EXPECT_EQ(storedLines(id), theirLines);
        }
        if (c.mine == Act::Update) {
            EXPECT_EQ(w->FormMode(), DataForm::ModeEdit);
            EXPECT_EQ(w->txt_RemarksMaster->text(), QStringLiteral("Mine"));
            messages().answerYes();
            w->Close();
        }
        EXPECT_EQ(w->FormMode(), DataForm::ModeBrowse);
        if (c.other == Act::Update) {
            EXPECT_EQ(w->txt_RemarksMaster->text(), QStringLiteral("Theirs"));
        }
    }
    // The window first: its delete holds until the other's update waits, which then finds the
    // voucher gone and writes nothing.
    const qint64 id = addStored(QStringLiteral("CP-%1").arg(++serial), day.date);
    w->ShowKey(id);
    EXPECT_EQ(testsupport::actBeforeAnotherWrites(conn(), others(Act::Update, id),
                                                  [&] { mine(Act::Delete); }),
              gone);
    EXPECT_EQ(header(id, "VoucherNo"), QString());
    EXPECT_EQ(storedLines(id), QStringList{});
    expectLedgerSound();
}

// The voucher windows' fixture on a PostgreSQL server of the test's own, which a case may crash
// and start again (made at the first case, removed after the last).
class CashVoucherLostCommitTest : public VoucherTest {
protected:
    static void TearDownTestSuite() { server_.reset(); }
    std::unique_ptr<db::Connection> openDatabase() override {
        if (!testsupport::usingPostgres())
            return VoucherTest::openDatabase();
        if (!server_)
            server_ = std::make_unique<testsupport::OwnPostgresServer>();
        return server_->openFreshDatabase();
    }
    void closeDatabase(std::unique_ptr<db::Connection> c) override {
        if (!testsupport::usingPostgres())
            VoucherTest::closeDatabase(std::move(c));
    }
    testsupport::LostSaveDocument payment() {
        return {
            .open = [&] { return static_cast<DataForm*>(openWindow<frm_CashPaymentVoucher>()); },
            .enter =
                [&](DataForm* f) {
                    auto* w = static_cast<AccountVoucherWindow*>(f);
                    click(w->cmd_New);
                    addLine(w, kRent, "100", "Rent");
                },
            .table = QStringLiteral("Voucher"),
            .keyColumn = QStringLiteral("VoucherID")};
    }
    static inline std::unique_ptr<testsupport::OwnPostgresServer> server_;
};

// A voucher whose COMMIT lost the server is looked up: saved and shown, or kept for another try,
// never stored twice.
TEST_F(CashVoucherLostCommitTest, ASaveWhoseCommitLostTheServerIsLookedUpNeverSavedTwice) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite is embedded: no connection to lose";
    testsupport::expectLostSavesTold(conn(), messages(), payment());
}

// A connection lost before the COMMIT, at any moment of the save: told that nothing was saved,
// the entry kept, and the next Save stores the voucher once.
TEST_F(CashVoucherLostCommitTest, AConnectionLostBeforeTheCommitIsToldNothingWasSaved) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite is embedded: no connection to lose";
    testsupport::expectLostConnectionsToldNothingSaved(conn(), messages(), payment());
}

// The connection lost as the saved voucher is read again: told saved, never saved twice.
TEST_F(CashVoucherLostCommitTest, AConnectionLostAfterTheCommitIsToldSaved) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite is embedded: no connection to lose";
    testsupport::expectALostReadAfterTheSaveToldSaved(conn(), messages(), payment());
}

// A delete that lost its connection before its COMMIT says the voucher was not deleted.
TEST_F(CashVoucherLostCommitTest, ADeleteThatLostItsConnectionIsToldNotDeleted) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite is embedded: no connection to lose";
    testsupport::expectALostDeleteToldNotDeleted(conn(), messages(), payment());
}

// A record step that lost its connection says so and stays on the voucher shown.
TEST_F(CashVoucherLostCommitTest, ARecordStepThatLostItsConnectionStaysOnTheVoucherShown) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite is embedded: no connection to lose";
    testsupport::expectALostRecordStepToldAndStays(conn(), messages(), payment());
}

// The window's server session ended after the voucher's last statement, before its COMMIT: told
// "not saved", and the next Save goes through.
TEST_F(CashVoucherLostCommitTest, ASessionEndedBeforeTheCommitIsNotSavedAndTheNextSaveIs) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite is embedded: no server session to end";
    testsupport::expectASessionEndedBeforeItsCommitToldNotSaved(conn(), messages(), payment());
}

// The same when the server crashed between the COMMIT and the look-up, and another workstation's
// transaction took the lost one's number after the restart.
TEST_F(CashVoucherLostCommitTest, ALostCommitIsToldRightAcrossARestartOfTheServer) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite is embedded: no connection to lose";
    testsupport::expectLostSavesToldAcrossRestart(*server_, conn(), messages(), payment());
}

} // namespace
