// The back-date unlocking and the transaction date change driven offscreen: the date checks in
// order, the unlocking of every document of the range and nothing else, the move of one day's
// vouchers, documents and stock rows by the option chosen (the ledger and the stock identity
// sound afterwards), a run that matches nothing or fails half way changing nothing, the rights
// and the back-date setting at the door.
#include "UtilityWindowTest.h"

#include "frame/WindowRegistry.h"
#include "inventory_master/mod_Inv.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DateBox.h"
#include "shell/Dispatcher.h"
#include "shell/frm_Main.h"
#include "utilities/Registration.h"
#include "utilities/frm_AccountDateChange.h"
#include "utilities/frm_InventoryDateChange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>

namespace {

// The fixed dates the dialogs are measured against: with the fixture's session the date change
// presets 14 August as From and 15 August as To, while the unlocking presets 14 August for both.
const QDate kWorkingDay(2024, 8, 15);
const QDate kDayBefore(2024, 8, 14);
// SetUp gives this day no DailyBalances row, so it lies inside the session and before the working
// date and still fails the date change's check for an opened day.
const QDate kUnopenedDay(2024, 8, 10);

// Builds on the shown-window fixture with two earlier opened days and back-dating allowed, and
// adds helpers that press the run button, write vouchers straight into the tables and read single
// values back.
class DateUtilities : public UtilityWindowTest {
protected:
    void SetUp() override {
        UtilityWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // look for the failure itself before it uses the connection.
        if (HasFatalFailure())
            return;
        // The days are opened with CurrentDate 0, so 13 and 14 August can hold vouchers and be
        // moved to without becoming the current day.
        for (const QDate& day : {kDayBefore, QDate(2024, 8, 13)})
            conn().execute(QStringLiteral("INSERT INTO DailyBalances (DailyDate, CurrentDate, "
                                          "SessionId) VALUES (?, 0, ?)"),
                           {day, session});
        // The setting is a global that outlives a test, and one test below switches it off half
        // way, so it is set anew before every test.
        gModifyBackDateVouchers = true;
    }
    void run(UtilityDialog* w, bool yes = true) {
        // The answer has to be in place before the click, because the question is asked and
        // answered while the click is being handled.
        yes ? messages().answerYes() : messages().answerNo();
        QTest::mouseClick(w->cmd_Transfer, Qt::LeftButton);
    }
    int dailyBalancesId(const QDate& day) {
        // Here count() serves to read one integer from the row, the id itself, and not to count
        // rows.
        return count(
            QStringLiteral("SELECT DailyBalancesId FROM DailyBalances WHERE DailyDate = ?"), {day});
    }
    // A voucher of two lines on the day, typed by hand (read-only 0) or posted (1).
    qint64 voucher(const QString& number, const QDate& day, int readOnly) {
        // The header and both lines are committed together. They balance, 75 Dr on the customer
        // against 75 Cr on the branch cash, so the ledger check in expectDays finds nothing to
        // report about them.
        db::Transaction t(conn());
        const qint64 id = conn().insertReturningId(
            QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, "
                           "BusinessUnitID, Remarks, ReadOnly, "
                           "DailyBalancesID) VALUES (?, ?, ?, ?, '', ?, ?)"),
            {day, number, session, branch, readOnly, dailyBalancesId(day)},
            QStringLiteral("VoucherID"));
        for (const auto& [account, side] :
             {std::pair<qint64, const char*>{kCustomer, "Dr"}, {kBranchCash, "Cr"}})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks, "
                    "PatientID) VALUES (?, ?, 75, ?, '', 1)"),
                {id, account, QLatin1String(side)});
        t.commit();
        return id;
    }
    QDate voucherDate(qint64 id) {
        return value(QStringLiteral("SELECT VoucherDate FROM Voucher WHERE VoucherID = ?"), {id})
            .toDate();
    }
    QVariant value(const QString& sql, const QVariantList& params) {
        return conn().scalar(sql, params);
    }
};

// ---- the checks -------------------------------------------------------------------------

TEST_F(DateUtilities, TheDateChecksRefuseInOrderAndTheSessionStartAndTheWorkingDatePass) {
    // The session's first day is the lowest date accepted, as the working date is the highest. The
    // table steps one day outside either bound and ends with a row standing exactly on both.
    const QDate start = gSessionFrom;
    const QDate none;
    struct Case {
        const char* name;
        QDate from;
        QDate to;
        const char* message; // empty: passes every check and the question is asked
        ui::MessageIcon icon;
        const char* focus;
        bool unlockingToo; // the unlocking has the first six alone
    };
    using I = ui::MessageIcon;
    // A refusing row breaks one rule and keeps the others, so its message can come from one check
    // alone. With From on 16 August, for example, To is still the valid 15 August. A missing To
    // puts the focus on dtp_From, not on dtp_To.
    const Case cases[] = {
        {"no From", none, kDayBefore, "Please Select A Valid Transaction Date...", I::Information,
         "dtp_From", true},
        {"no To", kDayBefore, none, "Transaction To Date is missing...", I::Information, "dtp_From",
         true},
        {"From before the session", start.addDays(-1), kWorkingDay,
         "From Date Must Be Equal To Current Session Start Date. So! Please Enter a Valid Date.",
         I::Critical, "dtp_From", true},
        {"From after the working date", kWorkingDay.addDays(1), kWorkingDay,
         "From Date Must Be Equal To Current Date. So! Please Enter a Valid Date.", I::Critical,
         "dtp_From", true},
        {"To before the session", kDayBefore, start.addDays(-1),
         "Changed To Date Must Be Equal To Current Session Start Date. So! Please Enter a Valid "
         "Date.",
         I::Critical, "dtp_To", true},
        {"To after the working date", kDayBefore, kWorkingDay.addDays(1),
         "Change To Date Must Be Equal To Current Date. So! Please Enter a Valid Date.",
         I::Critical, "dtp_To", true},
        {"the same day", kDayBefore, kDayBefore,
         "From Date And To Date are the same. So! Please Enter a Valid Date.", I::Critical,
         "dtp_From", false},
        {"To not an opened working date", kDayBefore, kUnopenedDay,
         "Changed To Date is not an opened working date. So! Please Enter a Valid Date.",
         I::Critical, "dtp_To", false},
        {"the session start and the working date", start, kWorkingDay, "", I::Question, "", true},
    };
    // A voucher a date change from 14 August could move. Its date is read again after every row to
    // show that neither a refusal nor a No has written anything.
    const qint64 hand = voucher(QStringLiteral("JV-1"), kDayBefore, 0);
    // Opens the session's first day as well, so that the passing row runs from one opened day to
    // another.
    conn().execute(
        QStringLiteral(
            "INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 0, ?)"),
        {start, session});
    auto* change = open<frm_AccountDateChange>();
    auto* unlock = open<frm_InventoryDateChange>();
    // The casts give both dialogs their common base type, which the braced list needs to have a
    // single element type, and let one loop drive both.
    for (utilities::DateRangeDialog* w : {static_cast<utilities::DateRangeDialog*>(change),
                                          static_cast<utilities::DateRangeDialog*>(unlock)}) {
        for (const Case& c : cases) {
            const bool unlocking = w == unlock;
            // The same-day and opened-day rows are left out for the unlocking, which may take a
            // single day and moves nothing to a new one. It therefore runs seven rows, the date
            // change nine.
            if (unlocking && !c.unlockingToo)
                continue;
            SCOPED_TRACE(std::string(c.name) + (unlocking ? " (unlocking)" : " (date change)"));
            // From is set before To because the unlocking copies a new From into To. In the other
            // order the row's To would be overwritten and a different case tested.
            w->dtp_From->setValue(c.from);
            w->dtp_To->setValue(c.to);
            messages().clear();
            // Answering No keeps the passing row from changing data or closing the window, which
            // the next row uses again.
            run(w, false);
            // Exactly one message means that the first broken rule ends the checks: no second
            // refusal follows and the question is not asked after a refusal.
            ASSERT_EQ(messages().messages().size(), 1);
            const auto shown = messages().messages().first();
            EXPECT_EQ(shown.icon, c.icon);
            EXPECT_EQ(shown.title, ui::productName());
            // The passing row has no text to compare, since the two dialogs word their questions
            // differently. Its icon, I::Question, shows that the checks were passed.
            if (*c.message) {
                EXPECT_EQ(shown.text, QLatin1String(c.message));
                ASSERT_NE(w->focusWidget(), nullptr);
                EXPECT_EQ(w->focusWidget()->objectName(), QLatin1String(c.focus));
            }
            EXPECT_EQ(voucherDate(hand), kDayBefore);
            ASSERT_FALSE(QPointer<QWidget>(w).isNull());
        }
    }
}

// ---- the unlocking ----------------------------------------------------------------------

TEST_F(DateUtilities, UnlockingOpensEveryDocumentOfTheRangeAndNothingElse) {
    const QStringList kinds{"SALES",   "PENDING", "SRETURN", "PURCHASE",
                            "PRETURN", "ISSUE",   "RECEIVE"};
    const QDate first(2024, 8, 10);
    const QDate last(2024, 8, 12);
    int number = 0;
    // Inserts a bare document header with a fresh number on every call. Inside this test the name
    // hides the fixture's document(), which prepares a document for save().
    const auto document = [&](const QString& type, int sessionId, const QDate& day, int readOnly) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, Type, "
                           "ReadOnly) VALUES (?, ?, ?, ?, ?)"),
            {++number, day, sessionId, type, readOnly}, QStringLiteral("SalesID"));
    };
    // Seven kinds, two sessions and two days make 28 locked documents. They stand on the first and
    // last day of the range, so both ends must be included, and the older session shows that the
    // session is no condition.
    QList<qint64> inside;
    for (const QString& type : kinds)
        for (int s : {session, olderSession})
            for (const QDate& day : {first, last})
                inside << document(type, s, day, 1);
    inside << document(QStringLiteral("SALES"), session, first.addDays(1),
                       0); // open already, stays open
    // One day before the range and one day after it, 9 and 13 August: an end date handled one day
    // too wide would unlock one of these.
    const QList<qint64> outside{document(QStringLiteral("SALES"), session, first.addDays(-1), 1),
                                document(QStringLiteral("PURCHASE"), session, last.addDays(1), 1)};
    // A posted voucher inside the range. It must stay read-only, because the unlocking is for
    // inventory documents and not for ledger vouchers.
    const qint64 posted = voucher(QStringLiteral("CR-1"), first, 1);

    auto* w = open<frm_InventoryDateChange>();
    // The caption begins with 22 blanks, which are part of the text compared.
    EXPECT_EQ(w->windowTitle(), QString(22, QLatin1Char(' ')) +
                                    QStringLiteral("Modify Back Date Inventory Transactions"));
    EXPECT_EQ(w->StatusBar1->currentMessage(),
              QStringLiteral("Modify Back Date Inventory Transactions..."));
    EXPECT_EQ(w->dtp_From->value(), kDayBefore);
    EXPECT_EQ(w->dtp_To->value(), kDayBefore);
    EXPECT_EQ(w->focusWidget(), w->dtp_From);
    // From is copied into To; To alone leaves From.
    w->dtp_From->setValue(first);
    EXPECT_EQ(w->dtp_To->value(), first);
    w->dtp_To->setValue(last);
    EXPECT_EQ(w->dtp_From->value(), first);

    // No changes nothing.
    messages().clear();
    run(w, false);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are You Sure..... You Want to Update The Inventory Transaction Of "
                             "\r\n \r\n Date From :  [ 10-Aug-2024  To  12-Aug-2024 ] "));
    // The one open document is the sale of 11 August inserted open above, so the 28 locked ones
    // are untouched after the No.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE ReadOnly = 0")), 1);

    // The window deletes itself after a successful run. The QPointer, taken beforehand, turns null
    // then, whereas the plain pointer w may not be used after the run.
    QPointer<QWidget> alive = w;
    messages().clear();
    run(w);
    // Two messages are expected, the question and then the result. The size is asserted because
    // the texts below rely on both having been shown.
    ASSERT_EQ(messages().messages().size(), 2);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral(" Now You Can Modify The Inventory Transactions Given Critera....."
                       "\r\n \r\n Date From : [ 10-Aug-2024 To Date : 12-Aug-2024 ]   \r\n  \r\n"));
    for (qint64 id : inside)
        EXPECT_EQ(
            count(QStringLiteral("SELECT ReadOnly FROM data_SalesInfo WHERE SalesID = ?"), {id}), 0)
            << id;
    for (qint64 id : outside)
        EXPECT_EQ(
            count(QStringLiteral("SELECT ReadOnly FROM data_SalesInfo WHERE SalesID = ?"), {id}), 1)
            << id;
    EXPECT_EQ(count(QStringLiteral("SELECT ReadOnly FROM Voucher WHERE VoucherID = ?"), {posted}),
              1);
    // The run disables the main window while it works, so it has to be enabled again by the time
    // the dialog is gone.
    EXPECT_TRUE(mainWindow_.isEnabled());
    EXPECT_TRUE(testsupport::closedItself(alive));
}

TEST_F(DateUtilities, UnlockingFromAfterToMatchesNothingCommitsNothingAndAReturnResetsTheDates) {
    // The locked sale lies on 11 August, between the two dates given in reverse. Were From and To
    // silently swapped, the range would be 10 to 12 August and the sale would be unlocked.
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, Type, ReadOnly) "
            "VALUES (1, ?, ?, 'SALES', 1)"),
        {QDate(2024, 8, 11), session});
    auto* w = open<frm_InventoryDateChange>();
    w->dtp_From->setValue(QDate(2024, 8, 12));
    w->dtp_To->setValue(QDate(2024, 8, 10));
    messages().clear();
    run(w);
    // A reversed range is no refusal: the question is still asked, and the second message comes
    // from the run that found nothing.
    ASSERT_EQ(messages().messages().size(), 2);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("No transaction matches the given criteria; nothing was changed."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE ReadOnly = 1")), 1);
    // The window stays with the dates given, its buttons and the main window usable.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->dtp_From->value(), QDate(2024, 8, 12));
    EXPECT_TRUE(w->cmd_Transfer->isEnabled());
    EXPECT_TRUE(w->cmd_Close->isEnabled());
    EXPECT_TRUE(mainWindow_.isEnabled());
    // The activation event stands for the user's return. It puts the preset dates back, so the
    // reversed range does not survive it.
    comeBack(w);
    EXPECT_EQ(w->dtp_From->value(), kDayBefore);
    EXPECT_EQ(w->dtp_To->value(), kDayBefore);
}

// ---- the date change --------------------------------------------------------------------

class DateChange : public DateUtilities {
protected:
    void SetUp() override {
        DateUtilities::SetUp();
        if (HasFatalFailure())
            return;
        // Three vouchers that tell the options apart: one typed by hand on the day to be moved,
        // one posted on that day without an inventory document, and one typed by hand on a day
        // that no test moves.
        hand = voucher(QStringLiteral("JV-1"), kDayBefore, 0);
        receipt = voucher(QStringLiteral("CR-1"), kDayBefore, 1);
        otherDay = voucher(QStringLiteral("JV-2"), QDate(2024, 8, 13), 0);
        // The two lines come to 4 x 20 + 1 x 20 = 100, the amount passed as the document's total.
        inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 100, 0, 0, 40);
        d.date = kDayBefore;
        d.lines = {{.productId = productA, .quantity = 4, .unitRate = 20},
                   {.productId = productB, .quantity = 1, .unitRate = 20}};
        sale = save(d, &salesPosting);
        ASSERT_NE(sale, 0);
        // The sale's two ledger vouchers are looked up once and both must exist. With an id of 0
        // the later date checks would be reading no voucher.
        saleVouchers = links(sale);
        ASSERT_NE(saleVouchers.account, 0);
        ASSERT_NE(saleVouchers.cash, 0);
        // In data_StockInfo the VoucherID column holds the sale's own id and not a ledger
        // voucher's. Two lines give two rows.
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ?"),
                        {sale}),
                  2);
    }

    // Runs the date change of the day before to the working date with the option.
    void move(QRadioButton* frm_AccountDateChange::*option) {
        // The option is a pointer to a member, so one helper can check any of the three radio
        // buttons on a window that exists only once the helper has opened it.
        auto* w = open<frm_AccountDateChange>();
        EXPECT_TRUE(w->Opt_Both->isChecked());
        EXPECT_EQ(w->dtp_From->value(), kDayBefore);
        EXPECT_EQ(w->dtp_To->value(), kWorkingDay);
        (w->*option)->setChecked(true);
        QPointer<QWidget> alive = w;
        messages().clear();
        run(w);
        // A failed ASSERT here leaves this helper alone. The calling test goes on to expectDays,
        // which then reports where the data stands.
        ASSERT_EQ(messages().messages().size(), 2);
        EXPECT_EQ(
            messages().messages().first().text,
            QStringLiteral(
                "Are You Sure..... You Want to Change The \r\n \r\n Date Of All Transaction   "
                "[ 14-Aug-2024  To  15-Aug-2024 ] "));
        EXPECT_EQ(messages().lastText(),
                  QStringLiteral(" Transactions Date  of  Given Critera.....\r\n \r\n From   "
                                 "[ 14-Aug-2024 To Date  15-Aug-2024 ]   \r\n  \r\n Has Been "
                                 "Successfully Changed........ "));
        EXPECT_TRUE(testsupport::closedItself(alive));
        EXPECT_TRUE(mainWindow_.isEnabled());
    }

    // Where everything of the fixture stands after a move: the voucher, the sale and its stock
    // rows (their day and working date following the sale's), the ledger and the stock sound.
    void expectDays(bool handMoved, bool inventoryMoved, bool receiptMoved) {
        // Turns a flag into the expected day: 15 August when moved, 14 August when not.
        const auto day = [](bool moved) { return moved ? kWorkingDay : kDayBefore; };
        EXPECT_EQ(voucherDate(hand), day(handMoved));
        EXPECT_EQ(voucherDate(receipt), day(receiptMoved));
        // The voucher of 13 August has no flag, because it must stay put whichever option was run.
        EXPECT_EQ(voucherDate(otherDay), QDate(2024, 8, 13));
        EXPECT_EQ(
            value(QStringLiteral("SELECT SalesDate FROM data_SalesInfo WHERE SalesID = ?"), {sale})
                .toDate(),
            day(inventoryMoved));
        // The sale's own vouchers follow the inventory flag and not the receipt's, although the
        // receipt is a posted voucher of the same day.
        EXPECT_EQ(voucherDate(saleVouchers.account), day(inventoryMoved));
        EXPECT_EQ(voucherDate(saleVouchers.cash), day(inventoryMoved));
        // A moved voucher takes the working date of its new day.
        for (const auto& [id, moved] : {std::pair{hand, handMoved},
                                        {receipt, receiptMoved},
                                        {saleVouchers.account, inventoryMoved},
                                        {saleVouchers.cash, inventoryMoved}})
            if (moved) {
                EXPECT_EQ(
                    count(QStringLiteral("SELECT DailyBalancesID FROM Voucher WHERE VoucherID = ?"),
                          {id}),
                    dailyBalancesId(kWorkingDay))
                    << id;
            }
        // Date and working-date id are matched in one query, so a stock row that took the new date
        // but kept the old id is missing from the count of 2.
        EXPECT_EQ(
            count(QStringLiteral(
                      "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND StockDate = ? "
                      "AND DailyBalancesID = ?"),
                  {sale, day(inventoryMoved), dailyBalancesId(day(inventoryMoved))}),
            2);
        // The totals derived from vouchers have to follow the move too; the check returns its
        // disagreements as a list, empty when there are none.
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
        // The stock identity: the session's opening plus the movements before a day is what the
        // stock procedures give for that day.
        for (qint64 p : {productA, productB})
            for (const QDate& d : {kDayBefore, kWorkingDay, kWorkingDay.addDays(1)}) {
                // The comparison is strictly before the day. The 4 units of product A sold on 14
                // August lower the figure from the 15th on; once the sale is moved they lower it
                // from the 16th on.
                const double ledgerQty =
                    value(QStringLiteral("SELECT COALESCE(SUM(InQuantity), 0) - "
                                         "COALESCE(SUM(OutQuantity), 0) FROM "
                                         "vw_ProductPurchaseSalesLedger WHERE SessionID = ? AND "
                                         "ProductID = ? AND "
                                         "SalesDate < ?"),
                          {session, p, d})
                        .toDouble();
                // Both sides are doubles, hence the small tolerance, and a product without a stock
                // figure counts as zero.
                EXPECT_NEAR(
                    ledgerQty,
                    inventory_master::GetOpeningStockQty(conn(), session, p, d, false).value_or(0),
                    1e-9)
                    << p << " " << d.toString().toStdString();
            }
    }

    // SetUp fills these ids afresh for each test. The first three are voucher ids, while sale is a
    // SalesID and must not be used to look up a voucher.
    qint64 hand = 0;
    qint64 receipt = 0;
    qint64 otherDay = 0;
    qint64 sale = 0;
    Links saleVouchers;
};

// The posted receipt shares the day with the hand voucher, so its staying shows that the read-only
// flag keeps posted vouchers out of this option.
TEST_F(DateChange, AccountsOnlyMovesTheHandVoucherAlone) {
    move(&frm_AccountDateChange::Opt_Accounts);
    expectDays(true, false, false);
}

// The receipt is posted like the sale's vouchers but belongs to no document. The move must
// therefore go by the link to the sale and not by the read-only flag.
TEST_F(DateChange, InventoryOnlyMovesTheSaleWithItsVouchersAndStockRowsAndNoOtherSystemVoucher) {
    move(&frm_AccountDateChange::Opt_Inventory);
    expectDays(false, true, false);
}

// A stock row of another kind that carries the moved sale's number as its voucher id is another
// document's: it stays on its day.
TEST_F(DateChange, AStockRowOfAnotherKindWithTheSalesNumberStaysOnItsDay) {
    // The row shares number and day with the sale and differs in its Type, so an update that
    // matched on VoucherID alone would carry it along.
    inventory_master::AddStockEntry(conn(), kDayBefore, session, dailyBalancesId(kDayBefore),
                                    productA, true, 1, 5, 5, sale, QStringLiteral("RECEIVE"));
    move(&frm_AccountDateChange::Opt_Inventory);
    EXPECT_EQ(
        value(QStringLiteral(
                  "SELECT StockDate FROM data_StockInfo WHERE VoucherID = ? AND Type = 'RECEIVE'"),
              {sale})
            .toDate(),
        kDayBefore);
    // The sale's two rows must still have moved, which shows that the narrower match does not
    // leave them behind.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SALES' AND "
                  "StockDate = ?"),
              {sale, kWorkingDay}),
        2);
}

// Of the three options this alone moves the posted receipt, which neither of the other two
// touches.
TEST_F(DateChange, BothMovesEverythingOfTheDay) {
    move(&frm_AccountDateChange::Opt_Both);
    expectDays(true, true, true);
}

TEST_F(DateChange, AFailingSecondStatementLeavesTheDayAsItWasAndTheWindowUsable) {
    auto* w = open<frm_AccountDateChange>();
    w->Opt_Inventory->setChecked(true);
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE Voucher RENAME TO VoucherAway"));
    messages().clear();
    run(w);
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE VoucherAway RENAME TO Voucher"));
    // The table has its name back before anything is asserted, so a failing ASSERT cannot leave
    // the database without it, and expectDays can read it below.
    ASSERT_EQ(messages().messages().size(), 2);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->cmd_Transfer->isEnabled());
    EXPECT_TRUE(w->cmd_Close->isEnabled());
    EXPECT_TRUE(mainWindow_.isEnabled());
    EXPECT_EQ(w->dtp_From->value(), kDayBefore);
    // Whatever the run had written before it failed has to be undone: a sale or stock row left on
    // 15 August would fail here.
    expectDays(false, false, false);
}

TEST_F(DateChange,
       TheOptionSurvivesAReturnWhileTheDatesGoBackAndADayWithoutTransactionsMatchesNothing) {
    auto* w = open<frm_AccountDateChange>();
    w->Opt_Accounts->setChecked(true);
    w->dtp_From->setValue(QDate(2024, 8, 13));
    w->dtp_To->setValue(QDate(2024, 8, 14));
    // Both dates and the option were changed from their presets, so the return shows which is
    // reset and which is kept.
    comeBack(w);
    EXPECT_TRUE(w->Opt_Accounts->isChecked());
    EXPECT_EQ(w->dtp_From->value(), kDayBefore);
    EXPECT_EQ(w->dtp_To->value(), kWorkingDay);
    // The day before holds only posted vouchers besides the hand one; the day of the session's
    // start nothing.
    conn().execute(
        QStringLiteral(
            "INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 0, ?)"),
        {gSessionFrom, session});
    // Unlike in the unlocking, To keeps its value when From is set. Were From copied into it, the
    // same-day refusal would appear in place of the message expected below.
    w->dtp_From->setValue(gSessionFrom);
    messages().clear();
    run(w);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("No transaction matches the given criteria; nothing was changed."));
    EXPECT_TRUE(w->isVisible());
    expectDays(false, false, false);
}

TEST_F(DateChange, TheRunNeedsTheRightToEdit) {
    // Everything but the right to edit is granted for both menu keys, and before the windows are
    // opened, so that they find the reduced rights when they load.
    testsupport::grantRights(
        conn(), {QStringLiteral("mnuTransDateChange"), QStringLiteral("mnuModifyBackDateVouchers")},
        QStringLiteral("ADD NEW, DELETE, PRINT"));
    auto* change = open<frm_AccountDateChange>();
    auto* unlock = open<frm_InventoryDateChange>();
    for (UtilityDialog* w :
         {static_cast<UtilityDialog*>(change), static_cast<UtilityDialog*>(unlock)}) {
        EXPECT_FALSE(w->cmd_Transfer->isEnabled());
        messages().clear();
        // A disabled button passes on no click, so the method is called directly. It has to refuse
        // by itself, silently and before the question.
        w->Transfer();
        EXPECT_TRUE(messages().texts().isEmpty());
    }
    expectDays(false, false, false);
}

// ---- at the door ------------------------------------------------------------------------

TEST_F(DateUtilities, ADatabaseWithoutAccountsClosesBothDialogsAtOnce) {
    // The voucher lines name accounts, so they go first and the accounts after them.
    conn().execute(QStringLiteral("DELETE FROM VoucherDetails"));
    conn().execute(QStringLiteral("DELETE FROM Accounts"));
    // Made and shown by hand instead of through open(), which goes on to activate the window it
    // has shown; these are expected to close while being shown.
    for (QWidget* made : {static_cast<QWidget*>(new frm_AccountDateChange()),
                          static_cast<QWidget*>(new frm_InventoryDateChange())}) {
        QPointer<QWidget> w = made;
        messages().clear();
        w->show();
        EXPECT_EQ(messages().texts(),
                  QStringList{QStringLiteral(
                      "No Account No is  Defined. Please First Make At least One Account.")});
        EXPECT_TRUE(testsupport::closedItself(w));
        // After a dialog has deleted itself the pointer is null and deleting it does nothing; one
        // that failed to close is cleaned up here.
        delete w.data();
    }
}

TEST_F(DateUtilities, WithBackDatedChangesOffNeitherKeyOpensTheUnlocking) {
    utilities::registerWindows();
    // The main form is not among the windows open() keeps for TearDown, so the test closes its
    // child windows and deletes it at the end.
    auto* main = new frm_Main;
    main->Form_Load();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // Switched off after the form has loaded and on again further down with the same form: the
    // setting is read when a key is chosen and not once at the start.
    gModifyBackDateVouchers = false;
    for (const char* key : {"mnuModifyBackDateVouchers", "mnuUtilUpdateInvTransactions"}) {
        SCOPED_TRACE(key);
        messages().clear();
        main->dispatcher().MenuItemChosen(QLatin1String(key));
        // Events still queued are run before the child windows are counted, so that a window
        // opened with a delay would be noticed.
        testsupport::runPendingEvents();
        EXPECT_EQ(messages().texts(),
                  QStringList{QStringLiteral(
                      "Modifying back-dated vouchers is turned off in the configuration.")});
        EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    }
    // Allowed, the hidden key opens it as the menu item does.
    gModifyBackDateVouchers = true;
    messages().clear();
    main->dispatcher().MenuItemChosen(QStringLiteral("mnuUtilUpdateInvTransactions"));
    testsupport::runPendingEvents();
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(ui::childForm(main->mdiArea()->subWindowList().first())->objectName(),
              QStringLiteral("frm_InventoryDateChange"));
    main->CloseChildWindows();
    delete main;
    // The window registry outlives the test, so these two names are taken out again.
    for (const char* window : {"frm_InventoryDateChange", "frm_AccountDateChange"})
        frame::UnregisterWindow(QLatin1String(window));
}

} // namespace
