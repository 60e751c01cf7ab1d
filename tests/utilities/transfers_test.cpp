// The party invoice, account and product transfers and the receipt re-posting patch driven
// offscreen: a document given to another party and re-posted (the ledger sound afterwards), a
// posting that refuses undoing the whole run, voucher lines moved by account, side, session and
// dates with documents following only a whole move between two parties, document lines moving
// with their stock rows, and the fixed span of receipts re-posted in one transaction.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "UtilityWindowTest.h"

#include "frame/DocumentPosting.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Modal.h"
#include "utilities/frm_AccountTransferData.h"
#include "utilities/frm_AccountsPostingInventroyPatch.h"
#include "utilities/frm_PartyTransferData.h"
#include "utilities/frm_ProductTransferData.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

namespace {

// The second customer's account, a Detail account under the heading 120000. It is an AccountNo,
// not a PartyID: voucher lines are compared with it, while documents are compared with the member
// `otherCustomer`.
constexpr qint64 kOtherCustomer = 120102;
// The answer to a run whose criteria are in order but find no line to move. The question comes
// before it, so a test reads it as the last message.
const QString kNoMatch =
    QStringLiteral("No transaction matches the given criteria; nothing was changed.");

// Gives the tests two customers, each with an account of its own, so that a move shows in two
// places: the PartyID of the document and the AccountNo of its voucher lines. The helpers read
// both straight from the tables, past the windows, and a test compares them before and after a
// run.
class Transfers : public UtilityWindowTest {
protected:
    // An ASSERT that fails in the base class leaves that function alone, so the failure has to be
    // asked for here before the tables are written to.
    void SetUp() override {
        UtilityWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The account goes in before the party, because party() is given its number.
        conn().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel) VALUES (?, 'Other Customer', 'ASSESTS', 'Detail', "
                "120000, 3)"),
            {kOtherCustomer});
        otherCustomer = party(QStringLiteral("Other Customer"), kOtherCustomer);
        // The windows find a party by the code typed, while the tests hold its PartyID. Making the
        // two equal lets a test type the id into `txt_PartyIDTo` and expect the same number back
        // from the picker.
        conn().execute(QStringLiteral("UPDATE gen_PartiesInfo SET PartyCode = PartyID"));
    }
    // Presses the Transfer button with the answer to its question already set. Messages of earlier
    // runs are cleared first, so `texts()` holds this run's alone: a refusal made before the
    // question leaves one text, a run that got past it leaves the question and then the result.
    // The events are processed afterwards so that a window that closes itself has done so before
    // the test looks.
    void run(UtilityDialog* w, bool yes = true) {
        messages().clear();
        yes ? messages().answerYes() : messages().answerNo();
        click(w->cmd_Transfer);
        QCoreApplication::processEvents();
    }
    // A sale of product A to the customer with cash received, posted; its number.
    qint64 sale(double cash = 40) {
        auto d = document(QStringLiteral("SALES"), 100, 0, 0, cash);
        // What save() returns is the SalesID, the key the other helpers take. The number a user
        // types in the window is the SalesVNo, which number() reads from it.
        return save(d, &salesPosting);
    }
    qint64 number(qint64 salesId) {
        return count(QStringLiteral("SELECT SalesVNo FROM data_SalesInfo WHERE SalesID = ?"),
                     {salesId});
    }
    qint64 partyOf(qint64 salesId) {
        return count(QStringLiteral("SELECT PartyID FROM data_SalesInfo WHERE SalesID = ?"),
                     {salesId});
    }
    // Counts lines, not vouchers, over every session and date. Without `side` both the debit and
    // the credit lines count, so 0 means that the account was emptied.
    int linesOn(qint64 account, const char* side = nullptr) {
        return side ? count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE AccountNo = "
                                           "? AND DrOrCr = ?"),
                            {account, QLatin1String(side)})
                    : count(
                          QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE AccountNo = ?"),
                          {account});
    }
    // A hand voucher of one line on `account` (and its counter line on the sales account).
    qint64 handVoucher(const QDate& day, int sessionId, qint64 account) {
        // Written straight into the tables, so no document stands behind the voucher and any
        // session can be given, a closed one too. The running number keeps the vouchers of one
        // test apart: JV-1, JV-2 and so on.
        const qint64 id = conn().insertReturningId(
            QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, "
                           "BusinessUnitID, Remarks, ReadOnly) "
                           "VALUES (?, ?, ?, ?, '', 0)"),
            {day, QStringLiteral("JV-%1").arg(++handNumbers), sessionId, branch},
            QStringLiteral("VoucherID"));
        // A debit of 10 on `account` and a credit of 10 on the sales account, so the voucher
        // balances. A test that moves `account` looks for its line on the "Dr" side.
        for (const auto& [a, side] :
             {std::pair<qint64, const char*>{account, "Dr"}, {kSales, "Cr"}})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks, "
                    "PatientID) VALUES (?, ?, 10, ?, '', 1)"),
                {id, a, QLatin1String(side)});
        return id;
    }
    // Uses count() to fetch an account number rather than a count. The answer has a meaning as
    // long as the voucher has a single line on that side, as the vouchers of these tests do for
    // the sides asked about.
    qint64 accountOfLine(qint64 voucherId, const char* side) {
        return count(QStringLiteral(
                         "SELECT AccountNo FROM VoucherDetails WHERE VoucherID = ? AND DrOrCr = ?"),
                     {voucherId, QLatin1String(side)});
    }

    // F1 in `combo`, its search list answered by choosing the row whose `key` is `chosen`; the
    // keys it offered.
    static QStringList search(ui::DataCombo* combo, const QString& key, qint64 chosen) {
        // Filled by the handler while the key press is being dealt with. The handler must
        // therefore stand before F1 is sent, and `offered` may be returned straight after it.
        QStringList offered;
        ui::ScopedModalHandler handler([&](QDialog& d) {
            // A cast to a reference throws when another kind of dialog comes up, so a message box
            // in place of the list fails the test instead of being answered as a list.
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            for (int row = 0; row < list.visibleRows(); ++row)
                offered << list.fieldValue(row, key).toString();
            // The keys are gathered in a loop of their own before a row is chosen, so `offered` is
            // the whole list whatever choosing does to it. When no row has the key, nothing is
            // chosen and the dialog's result stands as it is.
            for (int row = 0; row < list.visibleRows(); ++row)
                if (list.fieldValue(row, key).toLongLong() == chosen)
                    list.chooseRow(row);
            return list.result();
        });
        combo->setFocus();
        testsupport::keyClick(combo, Qt::Key_F1);
        return offered;
    }

    // The PartyID of the second customer; its account is `kOtherCustomer`.
    qint64 otherCustomer = 0;
    // The last number handVoucher() gave. Each test has a fixture object of its own, so the
    // numbers start again at JV-1.
    int handNumbers = 0;
};

// ---- the party invoice transfer ---------------------------------------------------------

TEST_F(Transfers, APartyInvoiceMovesToTheNewPartyWithItsVouchersEvenWhenClosed) {
    // Two like sales to the same customer, of which one number is typed. The second shows that the
    // move keeps to that invoice and does not take the party's others.
    const qint64 id = sale();
    const qint64 untouched = sale();
    conn().execute(QStringLiteral("UPDATE data_SalesInfo SET ReadOnly = 1"));
    // The voucher ids are kept before the run, so that a posting that made new vouchers instead of
    // rewriting these would show.
    const Links before = links(id);
    auto* w = open<frm_PartyTransferData>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Transfer Party Invoices"));
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("Parties Data Shift..."));
    EXPECT_EQ(w->Cbo_Type->currentText(), QStringLiteral("SALES"));
    EXPECT_EQ(w->dbc_Session->boundId(), session);
    // The code typed chooses the party.
    type(w->txt_PartyIDTo, QString::number(otherCustomer));
    EXPECT_EQ(w->dbc_PartyTitleTo->boundId(), otherCustomer);
    type(w->txt_VNo, QString::number(number(id)));
    // The window closes after a transfer that succeeds and may be deleted with it. The guarded
    // pointer turns null in that case, so after the run the test asks `alive` and leaves `w`
    // alone.
    QPointer<QWidget> alive = w;
    run(w);
    // The question and the success message. An ASSERT, because the checks below take the first and
    // the last text as two different messages.
    ASSERT_EQ(messages().texts().size(), 2);
    EXPECT_EQ(
        messages().texts().first(),
        QStringLiteral(
            "Are You Sure..... You Want to Transfer All Transaction In Given Criteria \r\n \r\n To "
            "Party   [ %1  -  Other Customer ]  ")
            .arg(otherCustomer));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Transfer Data Confirmation"));
    EXPECT_EQ(
        messages().texts().last(),
        QStringLiteral(
            " All The Invoice Transactions In Given Criteria.....\r\n \r\n Have Been Successfully "
            "Transfered........  \r\n \r\n To Party  [ %1  -  Other Customer ]    ")
            .arg(otherCustomer));
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    EXPECT_EQ(partyOf(id), otherCustomer);
    EXPECT_EQ(partyOf(untouched), customer);
    // Re-posted in place: the same vouchers, the party's lines on the new account.
    EXPECT_EQ(links(id).account, before.account);
    // The sale puts 100 on the debit of its account voucher and the 40 received on the credit of
    // its cash voucher. Both party lines have to change, since one left behind would split the
    // invoice over two customers.
    EXPECT_EQ(accountOfLine(before.account, "Dr"), kOtherCustomer);
    EXPECT_EQ(accountOfLine(links(id).cash, "Cr"), kOtherCustomer);
    EXPECT_EQ(accountOfLine(links(untouched).account, "Dr"), kCustomer);
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// One party and one product are discontinued beforehand and must be absent from the lists. The row
// chosen must then fill the picker and the code box beside it, as typing the code would.
TEST_F(Transfers, TheSearchListsChooseThePartyAndTheProductAndOfferNoneDiscontinued) {
    conn().execute(QStringLiteral("UPDATE gen_PartiesInfo SET Discontinue = 1 WHERE PartyID = ?"),
                   {supplier});
    conn().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET Discontinue = 1 WHERE ProductID = ?"),
        {productB});
    auto* party = open<frm_PartyTransferData>();
    const QStringList parties =
        search(party->dbc_PartyTitleTo, QStringLiteral("PartyID"), otherCustomer);
    EXPECT_TRUE(parties.contains(QString::number(otherCustomer)));
    EXPECT_FALSE(parties.contains(QString::number(supplier)));
    EXPECT_EQ(party->dbc_PartyTitleTo->boundId(), otherCustomer);
    // The choice travels back from the picker to the code box, and the focus goes on to the next
    // thing to fill in, the invoice number.
    EXPECT_EQ(party->txt_PartyIDTo->text(), QString::number(otherCustomer));
    EXPECT_EQ(QApplication::focusWidget(), party->txt_VNo);
    auto* product = open<frm_ProductTransferData>();
    const QStringList products =
        search(product->dbc_AccountTitleTo, QStringLiteral("ProductID"), productA);
    EXPECT_FALSE(products.contains(QString::number(productB)));
    EXPECT_EQ(product->dbc_AccountTitleTo->boundId(), productA);
    EXPECT_EQ(product->txt_AccountNoTo->text(), QStringLiteral("1"));
}

TEST_F(Transfers, EnterGoesOnThroughTheBoxesThePickersAndTheLists) {
    // Presses Enter in `from` and gives the widget that has the focus afterwards, so each line
    // below reads as one step: from here, to there.
    const auto enter = [](QWidget* from) {
        from->setFocus();
        testsupport::keyClick(from, Qt::Key_Return);
        return QApplication::focusWidget();
    };
    auto* party = open<frm_PartyTransferData>();
    EXPECT_EQ(enter(party->txt_PartyIDTo), party->dbc_PartyTitleTo); // no party chosen yet
    type(party->txt_PartyIDTo, QString::number(otherCustomer));
    // With a party chosen by its code the picker has nothing left to ask, so Enter passes over it.
    // The same box led to the picker two lines above, while no party was chosen.
    EXPECT_EQ(enter(party->txt_PartyIDTo), party->txt_VNo);
    EXPECT_EQ(enter(party->Cbo_Type), party->txt_VNo);
    EXPECT_EQ(enter(party->txt_VNo), party->cmd_Transfer);
    auto* account = open<frm_AccountTransferData>();
    // The account boxes follow the same rule: to the picker while the number names no account,
    // past it once it does. From the second account the way leads through both dates and the side
    // to the button.
    EXPECT_EQ(enter(account->txt_AccountNo), account->dbc_AccountTitle);
    type(account->txt_AccountNo, QString::number(kCustomer));
    EXPECT_EQ(enter(account->txt_AccountNo), account->cmd_Transfer);
    type(account->txt_AccountNoTo, QString::number(kOtherCustomer));
    EXPECT_EQ(enter(account->txt_AccountNoTo), account->dtp_From);
    EXPECT_EQ(enter(account->dtp_From), account->dtp_To);
    EXPECT_EQ(enter(account->dtp_To), account->Cbo_DrOrCr);
    EXPECT_EQ(enter(account->Cbo_DrOrCr), account->cmd_Transfer);
    auto* product = open<frm_ProductTransferData>();
    EXPECT_EQ(enter(product->dtp_To), product->cmd_Transfer);
}

TEST_F(Transfers, APartyInvoiceTransferRefusedChangesNothing) {
    const qint64 id = sale();
    // Taken after the sale and before the first run. All three refusals below are held against
    // this one state, so a row left behind by any of them shows at the end.
    const QList<int> before = rowCounts();
    const int otherLines = linesOn(kOtherCustomer);
    auto* w = open<frm_PartyTransferData>();
    w->dbc_PartyTitleTo->setBoundText(QString::number(otherCustomer));

    // A configured account missing: the window's message with the class's under it, and all undone.
    gSalesAccount = 0;
    type(w->txt_VNo, QString::number(number(id)));
    run(w);
    // The first text, the question, is compared with itself: what is checked is that there are
    // exactly two messages and how the second reads. It joins the window's own sentence and the
    // posting's reason with a line break.
    EXPECT_EQ(messages().texts(),
              (QStringList{
                  messages().texts().value(0),
                  QStringLiteral("Error Found Updating Sales Account Voucher Transaction....\n") +
                      ConfiguredAccountMissing(
                          QStringLiteral("Sales Account is missing in Configuration..."))}));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    // The accounts are configured again, so that the next two refusals come from the number and
    // the session alone.
    configureAccounts();
    // An unknown number, and no session.
    type(w->txt_VNo, QString::number(number(id) + 7));
    run(w);
    // An unknown number is found out after the question has been answered, hence the last text.
    // The missing session below is refused before any question, so there its message is the only
    // one.
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("No invoice of that type and number exists in the chosen session."));
    w->dbc_Session->clearChoice();
    run(w);
    EXPECT_EQ(messages().texts(),
              QStringList{
                  QStringLiteral("Pleases Select A Valid Session To Transfer Its Transactions.")});
    EXPECT_TRUE(w->isVisible());
    // A refused run must give the window back: its button and the main window are enabled again,
    // and the user can correct the entry and go on.
    EXPECT_TRUE(w->cmd_Transfer->isEnabled());
    EXPECT_TRUE(mainWindow_.isEnabled());
    EXPECT_EQ(partyOf(id), customer);
    EXPECT_EQ(rowCounts(), before);
    EXPECT_EQ(linesOn(kOtherCustomer), otherLines);
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// "1.5" is no invoice number: the look-up would take invoice 1 and move it. Refused with
// nothing moved; the account box likewise chooses no account for a number with a fraction.
TEST_F(Transfers, ANumberWithAFractionNamesNoInvoiceAndNoAccount) {
    const qint64 id = sale();
    const QList<int> before = rowCounts();
    auto* w = open<frm_PartyTransferData>();
    type(w->txt_PartyIDTo, QString::number(otherCustomer));
    type(w->txt_VNo, QString::number(number(id)) + QStringLiteral(".5"));
    run(w);
    // A single text means that the refusal comes before the question. The focus then stands in the
    // box that has to be corrected.
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "Pleases Select A Valid Invoice No To Transfer Its Transactions.")});
    EXPECT_EQ(w->focusWidget(), w->txt_VNo);
    EXPECT_EQ(partyOf(id), customer);
    EXPECT_EQ(rowCounts(), before);
    // A whole number written with a point is still that number.
    type(w->txt_VNo, QString::number(number(id)) + QStringLiteral(".0"));
    run(w);
    EXPECT_EQ(partyOf(id), otherCustomer);

    // The account box must not fall back to the whole part of the number either. Were ".5"
    // dropped, the customer's account would be chosen and the run, its second account being valid,
    // would go ahead.
    auto* account = open<frm_AccountTransferData>();
    type(account->txt_AccountNo, QString::number(kCustomer) + QStringLiteral(".5"));
    EXPECT_FALSE(account->dbc_AccountTitle->hasChoice());
    type(account->txt_AccountNoTo, QString::number(kOtherCustomer));
    run(account);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "Pleases Select A Valid Account Title From to Transfer its Transactions.")});
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// ---- the account transfer ---------------------------------------------------------------

TEST_F(Transfers, AnAccountTransferRefusesTheSameAccountAndAccountsNotListed) {
    // A Detail account, so that nothing but its Discontinue mark keeps it out of the picker. The
    // heading 110000 tests the other condition.
    conn().execute(QStringLiteral(
        "INSERT INTO Accounts (AccountNo, AccountTitle, AccountNature, ParentAccount, "
        "Discontinue) VALUES (130001, 'Old', 'Detail', 130000, 1)"));
    auto* w = open<frm_AccountTransferData>();
    EXPECT_EQ(w->Cbo_DrOrCr->currentText(), QStringLiteral("ALL"));
    // The dates a freshly opened window proposes: from the start of the session to the working
    // date. Tests that leave them alone move everything in between.
    EXPECT_EQ(w->dtp_From->value(), gSessionFrom);
    EXPECT_EQ(w->dtp_To->value(), gDailyDate);
    // A General account (the heading 110000) and a discontinued one leave no choice.
    for (const char* number : {"110000", "130001"}) {
        type(w->txt_AccountNo, QLatin1String(number));
        EXPECT_FALSE(w->dbc_AccountTitle->hasChoice()) << number;
    }
    // Neither account is chosen here, and the first one is asked for first.
    run(w);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "Pleases Select A Valid Account Title From to Transfer its Transactions.")});
    type(w->txt_AccountNo, QString::number(kCustomer));
    type(w->txt_AccountNoTo, QString::number(kCustomer));
    run(w);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Both Accounts are the same..., Pleases Select A Valid "
                                         "Account Title To Transfer Transactions.")});
    // Of two equal accounts the second is taken as the one to change, so the focus goes to its
    // picker.
    EXPECT_EQ(w->focusWidget(), w->dbc_AccountTitleTo);
}

TEST_F(Transfers, AnAccountTransferMovesOneSideAloneOrEverythingWithThePartysDocuments) {
    const qint64 id =
        sale(40); // the customer Dr 100 on its sales voucher, Cr 40 on its cash voucher
    auto* w = open<frm_AccountTransferData>();
    type(w->txt_AccountNo, QString::number(kCustomer));
    type(w->txt_AccountNoTo, QString::number(kOtherCustomer));
    // The second entry of the list is the debit side alone. Of the customer's two lines the debit
    // of 100 moves and the credit of 40 stays, and since that is not a whole move the document
    // keeps its party.
    w->Cbo_DrOrCr->setCurrentIndex(1);
    run(w);
    EXPECT_EQ(messages().texts().last(),
              QStringLiteral(" All The Accounts Transactions In Given Criteria.....\r\n \r\n Of  "
                             "Account No   [ %1  -  "
                             "Account %1 ]   \r\n  \r\n Have Been Successfully Transfered........  "
                             "\r\n \r\n To Account "
                             "No   [ %2  -  Other Customer ]    ")
                  .arg(kCustomer)
                  .arg(kOtherCustomer));
    EXPECT_EQ(accountOfLine(links(id).account, "Dr"), kOtherCustomer);
    EXPECT_EQ(accountOfLine(links(id).cash, "Cr"), kCustomer);
    EXPECT_EQ(partyOf(id), customer);
    // The window stays with its choices; every side now moves the rest and the document.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->dbc_AccountTitle->boundId(), kCustomer);
    // Back to ALL. The debit line has already gone, so this run finds just the credit of 40; yet
    // it leaves nothing on the old account, and now the document follows.
    w->Cbo_DrOrCr->setCurrentIndex(0);
    run(w);
    EXPECT_EQ(linesOn(kCustomer), 0);
    EXPECT_EQ(partyOf(id), otherCustomer);
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    // Nothing left to move.
    run(w);
    EXPECT_EQ(messages().lastText(), kNoMatch);
}

// A party's account moved whole onto a plain account: its lines go, its documents stay with
// the party (there is no party to give them to).
TEST_F(Transfers, APartysAccountMovedToAPlainAccountLeavesItsDocumentsWithTheParty) {
    const qint64 id = sale();
    // The side and the dates are left as the window proposes them, so the whole account is moved.
    // What keeps the documents in place is that no party stands behind the account they would go
    // to.
    auto* w = open<frm_AccountTransferData>();
    type(w->txt_AccountNo, QString::number(kCustomer));
    type(w->txt_AccountNoTo, QString::number(kPurchaseExpense));
    run(w);
    EXPECT_EQ(linesOn(kCustomer), 0);
    EXPECT_EQ(accountOfLine(links(id).account, "Dr"), kPurchaseExpense);
    EXPECT_EQ(partyOf(id), customer);
}

TEST_F(Transfers, AnAccountTransferFollowsTheDatesAndNeverTouchesAClosedSession) {
    const QDate day(2024, 8, 10);
    // Three vouchers on the same account: 10 August, 13 August, and 10 August again in an older,
    // closed session. The first two tell the date limits apart, the third shares its day with the
    // first and differs in its session.
    const qint64 onDay = handVoucher(day, session, kBranchCash);
    const qint64 later = handVoucher(day.addDays(3), session, kBranchCash);
    const qint64 closed = handVoucher(day, olderSession, kBranchCash);
    auto* w = open<frm_AccountTransferData>();
    type(w->txt_AccountNo, QString::number(kBranchCash));
    type(w->txt_AccountNoTo, QString::number(kPurchaseExpense));
    // From set, To cleared: the From day alone.
    w->dtp_From->setValue(day);
    w->dtp_To->setEmpty();
    run(w);
    EXPECT_EQ(accountOfLine(onDay, "Dr"), kPurchaseExpense);
    EXPECT_EQ(accountOfLine(later, "Dr"), kBranchCash);
    // From cleared: no date limit, whatever To holds; the closed session's line stays.
    w->dtp_From->setEmpty();
    // Clearing the From date leaves the To date empty; it does not put the working date there as a
    // change to another day does.
    EXPECT_FALSE(w->dtp_To->value().isValid());
    // To is 10 August and the voucher still to be moved is of 13 August. That it moves all the
    // same shows that To sets no limit while From is empty.
    w->dtp_To->setValue(day);
    run(w);
    EXPECT_EQ(accountOfLine(later, "Dr"), kPurchaseExpense);
    EXPECT_EQ(accountOfLine(closed, "Dr"), kBranchCash);
}

TEST_F(Transfers, TheFromDateSetsTheToDateAndAReturnResetsTheSessionTheSideAndTheDates) {
    auto* w = open<frm_AccountTransferData>();
    const QDate day(2024, 8, 10);
    // Worked through: To is the 10th and From becomes the 12th, which is later, so To becomes the
    // 12th. From then goes back to the 10th, which is not later than the 12th, and To takes the
    // working date.
    w->dtp_To->setValue(day);
    w->dtp_From->setValue(day.addDays(2)); // later than To: To follows it
    EXPECT_EQ(w->dtp_To->value(), day.addDays(2));
    w->dtp_From->setValue(day); // any other change: the working date
    EXPECT_EQ(w->dtp_To->value(), gDailyDate);
    type(w->txt_AccountNo, QString::number(kCustomer));
    // The side and the session are moved off their proposed values, as the From date was above, so
    // that the return has something to reset.
    w->Cbo_DrOrCr->setCurrentIndex(2);
    w->dbc_Session->clearChoice();
    comeBack(w);
    EXPECT_EQ(w->dbc_Session->boundId(), session);
    EXPECT_EQ(w->Cbo_DrOrCr->currentText(), QStringLiteral("ALL"));
    EXPECT_EQ(w->dtp_From->value(), gSessionFrom);
    EXPECT_EQ(w->dtp_To->value(), gDailyDate);
}

// ---- the product transfer ---------------------------------------------------------------

TEST_F(Transfers, AProductTransferMovesTheLinesWithTheirStockRowsAndCloses) {
    const qint64 id = sale(0);
    stock(productA, 10); // an opening row, no document's
    // Opening figures kept for the product itself and owing nothing to a document. They have to
    // stay with product A when its document lines go to product B.
    conn().execute(
        QStringLiteral(
            "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut) "
            "VALUES (?, ?, 10, 0, 4)"),
        {session, productA});
    // The stock row dated apart from its document.
    conn().execute(
        QStringLiteral(
            "UPDATE data_StockInfo SET StockDate = ? WHERE VoucherID = ? AND Type = 'SALES'"),
        {QDate(2024, 8, 1), id});
    auto* w = open<frm_ProductTransferData>();
    // The products' codes are 1 and 2 for A and B. The same code in both boxes is refused with one
    // message, before the question.
    type(w->txt_AccountNo, QStringLiteral("1"));
    type(w->txt_AccountNoTo, QStringLiteral("1"));
    run(w);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Both Accounts are the same..., Pleases Select A Valid "
                                         "Product Title To Transfer Transactions.")});
    type(w->txt_AccountNoTo, QStringLiteral("2"));
    // The stock row was dated 1 August and the span starts on the 15th. The row must move
    // nevertheless: it goes with its document line, and its own date does not decide.
    w->dtp_From->setValue(QDate(2024, 8, 15));
    QPointer<QWidget> alive = w;
    run(w);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Transfer Data Confirmation"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ?"),
              {id, productB}),
        1);
    // The sale's stock rows on product B are compared with all of its stock rows, so that none may
    // be left on product A.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SALES' AND "
                  "ProductID = ?"),
              {id, productB}),
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SALES'"),
              {id}));
    // The opening row has no document line to follow, so it stays, and the opening balance below
    // stays with it.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE Type = 'OPENING' AND ProductID = ?"),
              {productA}),
        1);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM StockBalances WHERE ProductID = ? AND OpeningBal = 10 AND "
                  "StockOut = 4"),
              {productA}),
        1);
}

// ---- at the door ------------------------------------------------------------------------

TEST_F(Transfers, TheTransfersRunOnlyWithTheRightToEditWhileThePatchNeedsNone) {
    // The rights given cover the three windows and lack the one to edit.
    testsupport::grantRights(conn(),
                             {QStringLiteral("mnuTransferPartyInvoices"),
                              QStringLiteral("mnuTransferAccData"),
                              QStringLiteral("mnuTransferProductsData")},
                             QStringLiteral("ADD NEW, DELETE, PRINT"));
    for (UtilityDialog* w : std::initializer_list<UtilityDialog*>{
             open<frm_PartyTransferData>(), open<frm_AccountTransferData>(),
             open<frm_ProductTransferData>()}) {
        EXPECT_FALSE(w->cmd_Transfer->isEnabled()) << w->objectName().toStdString();
        messages().clear();
        // Called directly, past the disabled button. Transfer() has to look at the right itself
        // and return without a question or a message.
        w->Transfer();
        EXPECT_TRUE(messages().texts().isEmpty());
    }
    EXPECT_TRUE(open<frm_AccountsPostingInventroyPatch>()->cmd_Transfer->isEnabled());
}

TEST_F(Transfers, TheProductTransferClosesAtOnceWithoutProducts) {
    // The stock rows refer to products, so they are removed first.
    conn().execute(QStringLiteral("DELETE FROM data_StockInfo"));
    conn().execute(QStringLiteral("DELETE FROM gen_ProductsInfo"));
    messages().clear();
    // Made by hand instead of with open(), because the window closes itself while being shown. The
    // guarded pointer covers a window that has deleted itself by then: deleting null at the end
    // does nothing.
    QPointer<QWidget> w = new frm_ProductTransferData();
    w->show();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "No Product is Defined. Please First Make At least One Product.")});
    EXPECT_TRUE(testsupport::closedItself(w));
    delete w.data();
}

// ---- the receipt re-posting patch -------------------------------------------------------

class ReceiptPatch : public Transfers {
protected:
    // Adds what posting a receipt looks up: the cash party's account, a receipt type with its
    // income account, and a doctor who has an account.
    void SetUp() override {
        Transfers::SetUp();
        if (HasFatalFailure())
            return;
        gMyCashPartyAccount = kCustomer;
        receiptType = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, ReceiptAccountNo, "
                           "RDType) VALUES "
                           "('Consultation', ?, 1)"),
            {kSales}, QStringLiteral("ReceiptTypeID"));
        doctor = party(QStringLiteral("Doctor"), kSupplier);
    }
    // A receipt of 50 written straight into the table without vouchers, so that posted() is false
    // until the patch has run. `share` goes to DrAmount and the rest to NetAmount: a share of 20
    // leaves 30.
    qint64 receipt(const QDate& day, const char* kind, qint64 party, double share = 0) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, BUID, "
                "PatientID, "
                "PartyID, ReceiptTypeID, Amount, TotalAmount, DrAmount, NetAmount, Type) "
                "VALUES (?, ?, ?, ?, NULL, ?, ?, 50, 50, ?, ?, ?)"),
            {day, ++numbers, session, branch, party, receiptType, share, 50 - share,
             QLatin1String(kind)},
            QStringLiteral("ReceiptID"));
    }
    // An income receipt's account voucher, or an expense receipt's cash payment voucher.
    bool posted(qint64 id) {
        // An unposted receipt has NULL in these columns, which counts as 0, and a voucher's id is
        // not 0. The sum therefore differs from 0 as soon as either voucher exists.
        return count(QStringLiteral(
                         "SELECT COALESCE(AccountVoucherID, 0) + COALESCE(CashVoucherID, 0) FROM "
                         "data_ReceiptsInfo WHERE ReceiptID = ?"),
                     {id}) != 0;
    }
    qint64 receiptType = 0;
    qint64 doctor = 0;
    // The last ReceiptVNo given. It starts from 0 in each test, so the fourth receipt made has the
    // number 4, as the progress label shows it.
    int numbers = 0;
};

TEST_F(ReceiptPatch, TheSpanIsRepostedAndOtherKindsAndDaysAreLeft) {
    // The span runs from 24 June 2014 to 28 February 2015 with both end days included. One receipt
    // lies on each end and one a day outside each. The two in the middle differ by kind: "EXP" is
    // posted, "Dr" is left.
    const qint64 first = receipt(QDate(2014, 6, 24), "REC", doctor);
    const qint64 last = receipt(QDate(2015, 2, 28), "REC", doctor);
    const qint64 before = receipt(QDate(2014, 6, 23), "REC", doctor);
    const qint64 after = receipt(QDate(2015, 3, 1), "REC", doctor);
    const qint64 debit = receipt(QDate(2014, 9, 1), "Dr", doctor);
    const qint64 expense = receipt(QDate(2014, 9, 2), "EXP", doctor);
    auto* w = open<frm_AccountsPostingInventroyPatch>();
    EXPECT_EQ(w->windowTitle(), QString(42, QLatin1Char(' ')) +
                                    QStringLiteral("Inventory Accounts Voucher Posting Patch"));
    EXPECT_EQ(w->dbc_Session->boundId(), session);
    run(w);
    EXPECT_EQ(
        messages().texts().last(),
        QStringLiteral(
            " All The Receipts Transactions In Given Criteria Have Been Posted Successfully....."));
    EXPECT_TRUE(posted(first));
    EXPECT_TRUE(posted(last));
    EXPECT_TRUE(posted(expense));
    for (qint64 id : {before, after, debit})
        EXPECT_FALSE(posted(id)) << id;
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// A receipt another workstation changes or deletes while the patch is under way: the patch waits
// for its lock, then re-posts it as the other left it, or passes a deleted one by.
TEST_F(ReceiptPatch, EachReceiptIsLockedAndReadAgainBeforeItIsReposted) {
    struct Case {
        const char* what;
        bool deletes;
    } const cases[] = {{"its amount changed", false}, {"deleted", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Receipts of the first case stay in the table and are posted again in the second, which
        // does no harm, since every check is made on this round's receipts or on the ledger as a
        // whole.
        const qint64 other = receipt(QDate(2014, 8, 1), "REC", doctor);
        const qint64 kept = receipt(QDate(2014, 8, 2), "REC", doctor);
        auto* w = open<frm_AccountsPostingInventroyPatch>();
        const QString error = testsupport::actAfterAnotherWrites(
            conn(),
            [&](db::Connection& o) {
                // The other connection takes the row's lock before it writes, so the patch,
                // started meanwhile, meets a locked receipt and not just a changed one.
                db::lockStoredRow(o, QStringLiteral("data_ReceiptsInfo"),
                                  QStringLiteral("ReceiptID"), other);
                o.execute(c.deletes ? QStringLiteral("DELETE FROM data_ReceiptsInfo WHERE "
                                                     "ReceiptID = ?")
                                    : QStringLiteral("UPDATE data_ReceiptsInfo SET Amount = 70, "
                                                     "TotalAmount = 70, NetAmount = 70 WHERE "
                                                     "ReceiptID = ?"),
                          {other});
            },
            [&] { run(w); });
        ASSERT_EQ(error, QString());
        EXPECT_EQ(messages().texts().last(),
                  QStringLiteral(" All The Receipts Transactions In Given Criteria Have Been "
                                 "Posted Successfully....."));
        // Comes a day after the contested receipt, so it shows that the patch went on past a row
        // that was changed or had gone.
        EXPECT_TRUE(posted(kept));
        if (!c.deletes) {
            // The debit and the credit line, both of 70. Had the patch posted the amount it read
            // before waiting, the lines would be of 50 and the count 0.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails d JOIN "
                                           "data_ReceiptsInfo r ON r.AccountVoucherID = "
                                           "d.VoucherID WHERE r.ReceiptID = ? AND d.Amount = 70"),
                            {other}),
                      2)
                << "the amount the other workstation left";
        }
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    }
}

TEST_F(ReceiptPatch, AFailureAtTheLastReceiptUndoesEveryEarlierOne) {
    // A party with NULL for its account. Its receipt also carries a share for the doctor and has
    // the latest date, so the earlier ones have been dealt with when it fails.
    const qint64 noAccount = party(QStringLiteral("Doctor Without Account"), QVariant());
    const qint64 first = receipt(QDate(2014, 7, 1), "REC", doctor);
    receipt(QDate(2014, 7, 2), "Dr", doctor);
    receipt(QDate(2014, 7, 3), "Cr", doctor);
    const qint64 failing = receipt(QDate(2014, 7, 4), "REC", noAccount, 20);
    const int vouchersBefore = vouchers();
    auto* w = open<frm_AccountsPostingInventroyPatch>();
    run(w);
    EXPECT_EQ(messages().texts().last(),
              QStringLiteral("Error Found Updating Receipt Account Voucher Transaction....\n"
                             "Doctor Account is missing in Doctors Information..."));
    // Every receipt of the span counts in the progress, the other kinds skipped.
    EXPECT_EQ(w->ProgressBar1->maximum(), 4);
    EXPECT_EQ(w->ProgressBar1->value(), 3);
    EXPECT_TRUE(
        w->lbl_Progress->text().startsWith(QStringLiteral("RB Voucher # : 4, Date : 04-Jul-2014")));
    // This receipt was posted earlier in the same run. It must be without vouchers again, and the
    // number of vouchers must be what it was, because the whole span is one transaction.
    EXPECT_FALSE(posted(first));
    EXPECT_FALSE(posted(failing));
    EXPECT_EQ(vouchers(), vouchersBefore);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->cmd_Close->isEnabled());
}

} // namespace
