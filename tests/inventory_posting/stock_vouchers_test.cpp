// The stock out and stock in vouchers driven as a user drives them: the rate a product proposes
// by its code and from the list, the stock question of the stock out voucher, the save with its
// one amount, stock rows and ledger voucher, a refused posting that leaves nothing, an update
// that keeps the voucher, the back-date lock, a line taken back with one click, and
// the layout and title each print style shows.
#include "PdfText.h"
#include "PostingFixture.h"
#include "WindowDriving.h"

#include "inventory_posting/StockVouchers.h"
#include "platform/report/ReportObject.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "search/frm_SearchWindowSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixture shared by the tests of both stock voucher windows. SetUp leaves two gauze in stock worth
// 5.5 and a saline product never bought, so a test can work out rates, shortages and totals by
// hand. A test then opens one window into `w`, works it through startNew and line, and reads the
// result back from the database by the key the window shows.
class StockVouchers : public PostingTest {
protected:
    // The order matters: products first, since the purchases need their keys, then the purchases,
    // then the settings and rights a window opened later works under.
    void SetUp() override {
        PostingTest::SetUp();
        // A fatal assertion in the base leaves only the base's SetUp, not this one, so without
        // this test the inserts below would run on a fixture that was never finished.
        if (HasFatalFailure())
            return;
        // ProductID comes back from the insert because every later query and document goes by that
        // key, while the windows are driven by the ProductCode, 101 or 102.
        const QString product =
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, SalePrice, "
                           "Discontinue) VALUES (?, ?, ?, 0)");
        gauze = owner().insertReturningId(product, {101, QStringLiteral("Gauze"), 12.5},
                                          QStringLiteral("ProductID"));
        // Saline gets a sale price but no purchase, which makes it the product without a cost, a
        // purchase rate or stock.
        saline = owner().insertReturningId(product, {102, QStringLiteral("Saline"), 40},
                                           QStringLiteral("ProductID"));
        owner().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 0"));
        // A purchase of gauze at 2.5, then one at 3: the code proposes the later.
        for (double rate : {2.5, 3.0}) {
            // One unit each time, so after the loop the stock is 2 units for 2.5 + 3 = 5.5, an
            // average of 2.75. The average differs from the last rate of 3, which lets a test tell
            // which of the two was proposed.
            inventory_posting::InventoryDocument d = document(QStringLiteral("PURCHASE"), 0);
            d.lines = {{.productId = gauze, .quantity = 1, .unitRate = rate}};
            d.totalAmount = d.grossAmount = d.cashReceived = rate;
            ASSERT_NE(save(d, classFor(QStringLiteral("PURCHASE"))), 0);
        }
        // These settings are globals that outlive a test, so they are put to known values here
        // whatever ran before.
        gAllowDuplicateInSystemVouchers = false;
        gModifyBackDateVouchers = false;
        gAutoPrintSales = false;
        // Rights are granted before any window is opened. A test that wants other rights grants
        // them again and opens a new window after that.
        testsupport::grantRights(
            conn(), {QStringLiteral("mnuStockOutVoucher"), QStringLiteral("mnuStockInVoucher")},
            QStringLiteral("ADD NEW, EDIT, DELETE, PRINT"));
    }
    // The window and any report viewers go before the base takes down what they work on. A test
    // may have deleted its window already: `w` is then null and the delete does nothing.
    void TearDown() override {
        delete w.data();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frm_ReportViewer*>(top))
                delete top;
        gAllowDuplicateInSystemVouchers = false;
        PostingTest::TearDown();
    }
    // Opens a window of the given class and waits until it is active, since the focus checks and
    // typed input need an active window. It overwrites `w` without deleting the window held
    // before, so a test that opens several deletes the old one first.
    template <class Window> void open() {
        w = testsupport::openShown<Window>();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // cmd_New has two roles: in browse mode a click starts an entry, and in ModeNew or ModeEdit
    // the same button saves it, going back to ModeBrowse when the save succeeds. This helper is
    // for the first role only, so the window must be in browse mode when it is called.
    void startNew() {
        click(w->cmd_New);
        ASSERT_EQ(w->FormMode(), DataForm::ModeNew)
            << messages().texts().join(QLatin1Char('/')).toStdString()
            << " new:" << w->cmd_New->isEnabled() << " shown:" << w->isVisible();
    }
    // Enters one line and adds it to the grid. The code goes first because its look-up writes a
    // proposed rate into the rate box; typed after it, `rate` replaces the proposal. A stock out
    // may ask about the stock at the final click, so the answer has to be set before this is
    // called.
    void line(int code, const char* qty, const char* rate) {
        type(testsupport::field<QLineEdit>(w, "txt_ProductCode"), QString::number(code));
        type(testsupport::field<QLineEdit>(w, "txt_Quantity"), QLatin1String(qty));
        type(w->rateBoxes().value(0), QLatin1String(rate));
        click(w->cmd_AddEntry);
    }
    // The SalesID of the voucher on the screen; after a successful save that is the voucher just
    // saved.
    qint64 shown() const { return w->navigation().currentKey; }
    // Reads the named columns of the voucher on the screen as one text joined by bars, a NULL
    // column giving an empty part. It hides the base's header, which takes a ledger voucher's key,
    // so the tests call that one as PostingTest::header.
    QString header(const char* columns) {
        const db::RecordSet rs =
            conn().query(QStringLiteral("SELECT %1 FROM data_SalesInfo WHERE SalesID = ?")
                             .arg(QLatin1String(columns)),
                         {shown()});
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.text(rs.fieldName(i));
        return out.join(QLatin1Char('|'));
    }

    // A voucher of `type` stored as the window stores it: one line of gauze.
    qint64 stored(const QString& type) {
        inventory_posting::InventoryDocument d = document(type, 6);
        // The line comes to 2 x 3 = 6, the amount given to the document above. The tests of
        // refused updates look for this quantity of 2 in the stock rows.
        d.lines = {{.productId = gauze, .quantity = 2, .unitRate = 3}};
        return savedElsewhere(d, classFor(type));
    }
    // The report viewers open, each closed as it is counted.
    int viewersClosed() {
        int n = 0;
        // topLevelWidgets returns a list of its own, so deleting a viewer inside the loop does not
        // disturb the iteration.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frm_ReportViewer*>(top)) {
                delete top;
                ++n;
            }
        return n;
    }

    // A QPointer turns null when its window is destroyed, so a test may delete the window itself
    // and TearDown may still delete `w.data()`. The base type lets the same helpers drive both the
    // stock out and the stock in window.
    QPointer<inventory_posting::InventoryDocumentForm> w;
    qint64 gauze = 0, saline = 0;
};

// Each stock voucher, its type and the key whose rights it follows.
struct VoucherWindow {
    const char* type;
    const char* key;
};
// The tests tell the two vouchers apart by comparing `type` pointers, not texts. That holds
// because copies of kOut and kIn carry the same pointer; a VoucherWindow built from a new literal
// could compare unequal.
const VoucherWindow kOut{"ISSUE", "mnuStockOutVoucher"};
const VoucherWindow kIn{"RECEIVE", "mnuStockInVoucher"};

// The two ways of choosing a product propose different rates: the code the rate of the last
// purchase, the list the cost of the stock. Going back and forth between them shows that each
// choice replaces the rate the one before it left.
TEST_F(StockVouchers, TheCodeProposesTheLastPurchaseRateAndTheListTheAverageCost) {
    // A sale of gauze at its sale price of 12.5 moves what its lines' rates average (6), never
    // what the gauze in stock cost (2.75).
    inventory_posting::InventoryDocument sale = document(QStringLiteral("SALES"), 0);
    // The line rates are now 2.5, 3 and 12.5, which average 6, while the one gauze left is still
    // worth 2.75. An average taken over the lines would show up as 6 below.
    sale.lines = {{.productId = gauze, .quantity = 1, .unitRate = 12.5}};
    sale.totalAmount = sale.grossAmount = 12.5;
    ASSERT_NE(save(sale, classFor(QStringLiteral("SALES"))), 0);
    open<inventory_posting::frm_StockReceiveStyle1>();
    startNew();
    type(testsupport::field<QLineEdit>(w, "txt_ProductCode"), QStringLiteral("101"));
    EXPECT_EQ(w->rateBoxes().value(0)->text(), QStringLiteral("3"));
    type(testsupport::field<QLineEdit>(w, "txt_ProductCode"), QStringLiteral("102"));
    EXPECT_EQ(w->rateBoxes().value(0)->text(), QStringLiteral("0")) << "never purchased";
    type(testsupport::field<QLineEdit>(w, "txt_ProductCode"), QStringLiteral("999"));
    // An unknown code has to clear the product as well as the rate, or a line could be added for
    // the product looked up before it.
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(w, "dbc_Product")->hasChoice());
    EXPECT_EQ(w->rateBoxes().value(0)->text(), QStringLiteral("0"))
        << "no product, no other product's rate";
    // From the list: what the stock cost at the voucher's date, 5.5 for 2 less the 2.75 sold.
    testsupport::field<ui::DataCombo>(w, "dbc_Product")->setFocus();
    testsupport::field<ui::DataCombo>(w, "dbc_Product")
        ->setCurrentIndex(
            testsupport::field<ui::DataCombo>(w, "dbc_Product")->findText(QStringLiteral("Gauze")));
    EXPECT_EQ(w->rateBoxes().value(0)->text(), QStringLiteral("2.75"));
    // Then by its code: the average gives way to the last purchase rate.
    type(testsupport::field<QLineEdit>(w, "txt_ProductCode"), QStringLiteral("101"));
    EXPECT_EQ(w->rateBoxes().value(0)->text(), QStringLiteral("3"));
    // A product never bought has no cost and no purchase rate: no rate proposed, none to take
    // for one.
    testsupport::field<ui::DataCombo>(w, "dbc_Product")->setFocus();
    testsupport::field<ui::DataCombo>(w, "dbc_Product")
        ->setCurrentIndex(testsupport::field<ui::DataCombo>(w, "dbc_Product")
                              ->findText(QStringLiteral("Saline")));
    // The list leaves the box empty where the code look-up for the same product wrote "0".
    EXPECT_EQ(w->rateBoxes().value(0)->text(), QString());
    // The vouchers show no stock beside the product.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lbl_StockQty")), nullptr);
    // Answers are set before the action that asks, because the question is put and answered while
    // the click or the Close is still running.
    messages().answerYes();
    w->Close();
}

// Follows one save through the header, the lines, the stock rows and the ledger voucher. The lines
// come to 10 x 2.5 = 25 and 3 x 1.25 = 3.75, so every amount in the header must be 28.75.
TEST_F(StockVouchers, AStockInSavesOneAmountItsStockRowsAndTheVoucher) {
    open<inventory_posting::frm_StockReceiveStyle1>();
    startNew();
    line(101, "10", "2.5");
    line(102, "3", "1.25");
    // rows() counts the caption row, so an empty grid has 1 row and two lines make 3.
    ASSERT_EQ(w->Grid->rows() - 1, 2) << messages().lastText().toStdString();
    type(testsupport::field<QLineEdit>(w, "txt_Remarks"), QStringLiteral("From the ward"));
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The last part is empty because a stock voucher has no party: PartyID is NULL.
    EXPECT_EQ(header("Type, CustomerName, TotalAmount, GrossAmount, CashReceived, SalesVNo, "
                     "Remarks, PartyID"),
              QStringLiteral("RECEIVE|Net Stock Receive|28.75|28.75|28.75|1|From the ward|"));
    // The remarks typed in the window belong to the header; the lines keep NULL rather than a copy
    // of them.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND Remarks IS NULL"),
              {shown()}),
        2);
    // Quantity and amount are matched in pairs, so a row with the quantity of one line and the
    // amount of the other would not be counted.
    EXPECT_EQ(
        count(
            QStringLiteral(
                "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'RECEIVE' AND "
                "((StockIn = 10 AND InAmount = 25) OR (StockIn = 3 AND InAmount = 3.75))"),
            {shown()}),
        2);
    const qint64 voucher = links(shown()).account;
    // The ledger numbers a stock in with SI- and a stock out with SO-. The search window's
    // prefixes are different ones.
    EXPECT_TRUE(PostingTest::header(voucher).startsWith(QStringLiteral("SI-1|")));
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// One voucher taken through the stock question, a refused save, a good save and an update. Each
// stage starts from what the one before left, so their order cannot be changed.
TEST_F(StockVouchers, AStockOutAsksBeforeNegativeStockAndPostsTheGross) {
    open<inventory_posting::frm_StockIssueStyle1>();
    EXPECT_EQ(w->Cbo_PrintStyle->currentText(), QString()) << "no print style chosen";
    startNew();
    // Two gauze in stock from the purchases: three are asked about.
    type(testsupport::field<QLineEdit>(w, "txt_ProductCode"), QStringLiteral("101"));
    type(testsupport::field<QLineEdit>(w, "txt_Quantity"), QStringLiteral("3"));
    messages().answerNo();
    click(w->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("There is InSufficent Stock Qty For This Product [ Gauze ] \r\n "
                             "Do You Want To Issue This Product in Negative Stock..."));
    EXPECT_EQ(messages().messages().last().defaultAnswer, ui::MessageAnswer::No)
        << "Enter keeps the stock";
    // After the No only the caption row is there, and the entry row still holds its text: the
    // second click below adds the same line without typing it again.
    EXPECT_EQ(w->Grid->rows(), 1);
    messages().answerYes();
    click(w->cmd_AddEntry);
    ASSERT_EQ(w->Grid->rows(), 2);
    type(testsupport::field<QLineEdit>(w, "txt_Remarks"), QStringLiteral("line one"));
    // setText places the line break in the box directly. The stored remarks checked below have
    // lost it, which joins the two parts into "line oneline two".
    testsupport::field<QLineEdit>(w, "txt_Remarks")
        ->setText(QStringLiteral("line one\r\nline two"));

    // A missing account refuses with the window's message and the class's under it; nothing stays.
    const QList<int> before = rowCounts();
    // An account number of 0 counts as not configured. The row counts are taken just before, so a
    // document, stock row or ledger line left by the refused posting would show as a difference.
    gPurchaseAccount = 0;
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Error Found Posting Stock Account Voucher Transaction....\n") +
                  ConfiguredAccountMissing(
                      QStringLiteral("Purchase Account is missing in Configuration...")));
    EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(rowCounts(), before);
    // The account is put back and the same entry is saved again, which shows that the refusal cost
    // the user none of his lines.
    gPurchaseAccount = kPurchase;
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The rate was never typed: 3 units at the 3 proposed by the code make the gross of 9.
    EXPECT_EQ(header("Type, CustomerName, GrossAmount, Remarks"),
              QStringLiteral("ISSUE|Net Stock Issue|9|line oneline two"));
    // 2 bought less 3 issued leaves -1, the negative stock the user agreed to.
    EXPECT_EQ(
        conn()
            .scalar(
                QStringLiteral(
                    "SELECT SUM(StockIn) - SUM(StockOut) FROM data_StockInfo WHERE ProductID = ?"),
                {gauze})
            .toDouble(),
        -1);
    const qint64 voucher = links(shown()).account;
    EXPECT_TRUE(PostingTest::header(voucher).startsWith(QStringLiteral("SO-1|")));
    EXPECT_EQ(lines(voucher).size(), 2);

    // An update keeps the voucher and its number; the stored three come back to the stock.
    messages().answerYes();
    click(w->cmd_Edit);
    ASSERT_EQ(w->FormMode(), DataForm::ModeEdit);
    // The stock is now -1; the voucher's own 3 come back while it is edited, so 2 need no question.
    const QRect cell = w->Grid->visualRect(w->Grid->model()->index(0, 2));
    QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(w->Grid->rows(), 1);
    // The number of messages is noted here and compared after the line is added, so a question put
    // in between would be seen even if it was answered with yes.
    const int asked = int(messages().messages().size());
    type(testsupport::field<QLineEdit>(w, "txt_Quantity"), QStringLiteral("2"));
    click(w->cmd_AddEntry);
    EXPECT_EQ(int(messages().messages().size()), asked) << messages().lastText().toStdString();
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(links(shown()).account, voucher);
    // The line taken back brought its rate of 3 into the entry row, so only the quantity was typed
    // again: 2 x 3 = 6. The number stays 1.
    EXPECT_EQ(header("GrossAmount, SalesVNo"), QStringLiteral("6|1"));
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// First the date rule at the save, then the lock on stored vouchers. The voucher of the day
// before, saved in the first part, is what the second part needs.
TEST_F(StockVouchers, ABackDatedVoucherIsLockedUnlessBackDatedChangesAreAllowed) {
    open<inventory_posting::frm_StockReceiveStyle1>();
    startNew();
    // A date after the working date is refused and the entry stays open, so the next step only has
    // to change the date.
    w->dtp_Date->setDate(gDailyDate.addDays(1));
    line(101, "1", "3");
    click(w->cmd_New);
    EXPECT_EQ(
        messages().lastWords().toStdString(),
        std::string(
            "Entry Date Must Be Equal To Current Sales Date. So! Please Enter a Valid Date."));
    ASSERT_EQ(w->FormMode(), DataForm::ModeNew);
    // The day before is accepted although back-dated changes are off: that setting governs
    // changing and deleting a stored voucher, not entering a new one.
    w->dtp_Date->setDate(gDailyDate.addDays(-1));
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 yesterday = shown();
    startNew();
    line(101, "1", "3");
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 today = shown();
    // The lock: a voucher of another day, unless back-dated changes are allowed and the day's
    // closing has not marked it ReadOnly; a voucher of the working date is never locked.
    struct Case {
        qint64 voucher;
        bool backDates;
        int readOnly;
        bool open;
    };
    // The expected value is: today's voucher, or back dates allowed and ReadOnly 0. So yesterday's
    // opens in one of its three cases, and today's in all three, even with ReadOnly at 1.
    for (const Case& c : {Case{today, false, 0, true}, Case{today, false, 1, true},
                          Case{today, true, 1, true}, Case{yesterday, false, 0, false},
                          Case{yesterday, true, 0, true}, Case{yesterday, true, 1, false}}) {
        SCOPED_TRACE(testing::Message() << (c.voucher == today ? "today" : "yesterday") << " "
                                        << c.backDates << " " << c.readOnly);
        gModifyBackDateVouchers = c.backDates;
        owner().execute(QStringLiteral("UPDATE data_SalesInfo SET ReadOnly = ? WHERE SalesID = ?"),
                        {c.readOnly, c.voucher});
        // ShowKey comes after the setting and the row are changed, so that the window works out
        // its buttons from the new values.
        w->ShowKey(c.voucher);
        EXPECT_EQ(w->cmd_Edit->isEnabled(), c.open);
        EXPECT_EQ(w->cmd_Delete->isEnabled(), c.open);
    }
    // TearDown does not reset this setting, so the test does it itself.
    gModifyBackDateVouchers = false;
}

// A line taken back is written into the entry row, so a click is refused while that row holds
// anything, which would otherwise be overwritten.
TEST_F(StockVouchers, OneClickTakesALineBackUnlessTheEntryRowHoldsText) {
    open<inventory_posting::frm_StockReceiveStyle1>();
    startNew();
    line(101, "1", "3");
    ASSERT_EQ(w->Grid->rows(), 2);
    // A code look-up leaves a rate of "0": the entry row is not empty.
    type(testsupport::field<QLineEdit>(w, "txt_ProductCode"), QStringLiteral("102"));
    const QRect cell = w->Grid->visualRect(w->Grid->model()->index(0, 2));
    QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(messages().lastText(), QStringLiteral("First Clear the above entry...."));
    EXPECT_EQ(w->Grid->rows(), 2);
    // With the entry row cleared, the same click on the same cell now goes through. The line never
    // moved, so the cell's rectangle is still good.
    click(w->cmd_ClearEntry);
    QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w->Grid->rows(), 1) << "the caption row alone";
    EXPECT_EQ(testsupport::field<QLineEdit>(w, "txt_ProductCode")->text(), QStringLiteral("101"));
    messages().answerYes();
    w->Close();
}

// A number gone from its box while entering (the box being closed then) is refused with the
// focus on the product code, in both vouchers; the stock in voucher saves with the main window
// usable all along.
TEST_F(StockVouchers, AMissingNumberSendsTheClerkToTheLinesAndAStockInLeavesTheMainWindowUsable) {
    // Both windows are driven against a main window of the test's own, whose disabling is counted:
    // a stock in must save with that count still at 0.
    QWidget mainWindow;
    ui::setMainWindow(&mainWindow);
    DisabledCounter disabled(&mainWindow);
    for (bool receive : {true, false}) {
        SCOPED_TRACE(receive ? "stock in" : "stock out");
        // Null in the first pass; in the second this removes the stock in window before `w` is
        // pointed at the stock out.
        delete w.data();
        if (receive)
            open<inventory_posting::frm_StockReceiveStyle1>();
        else
            open<inventory_posting::frm_StockIssueStyle1>();
        startNew();
        messages().answerYes(); // a stock out below the stock in hand goes ahead
        line(101, "2", "3");
        w->txt_VNo->clear();
        click(w->cmd_New);
        EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid or Missing V.No."));
        EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(w, "txt_ProductCode"));
        // The stock out is followed only as far as the refusal; its unsaved entry is given up
        // here.
        if (!receive) {
            messages().answerYes();
            w->Close();
            continue;
        }
        w->txt_VNo->setText(QStringLiteral("1"));
        click(w->cmd_New);
        ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(disabled.times, 0);
    }
    // `mainWindow` is a local, so the application must let go of it before the test returns or it
    // would keep a pointer to a destroyed widget.
    ui::setMainWindow(nullptr);
}

// The voucher is deleted behind the window's back after its edit has begun. The save must notice
// that and must not bring the voucher back in part.
TEST_F(StockVouchers, AnUpdateOfAVoucherDeletedElsewhereWritesNothing) {
    open<inventory_posting::frm_StockReceiveStyle1>();
    startNew();
    line(101, "2", "3");
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id = shown();
    messages().answerYes();
    click(w->cmd_Edit);
    ASSERT_EQ(w->FormMode(), DataForm::ModeEdit);
    ASSERT_TRUE(remove(id, w->kind(), classFor(QStringLiteral("RECEIVE"))));
    // Counted after the delete, so the comparison measures only what the update itself wrote.
    const QList<int> before = rowCounts();
    click(w->cmd_New);
    EXPECT_TRUE(messages().texts().contains(
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation.")))
        << messages().texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(rowCounts(), before);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}), 0);
}

TEST_F(StockVouchers, OnlyStyleOnePrintsTheNarrowLayout) {
    gCompanyName = QStringLiteral("City Hospital");
    open<inventory_posting::frm_StockIssueStyle1>();
    startNew();
    messages().answerYes();
    line(101, "4", "3");
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // A voucher stored without its name prints the name the window gives it.
    owner().execute(
        QStringLiteral("UPDATE data_SalesInfo SET CustomerName = NULL WHERE SalesID = ?"),
        {shown()});
    QTemporaryDir dir;
    struct Case {
        const char* style;
        const char* layout;
    };
    // No style chosen, as the window starts, prints the wide layout as the second does.
    for (const Case& c : {Case{"", "rpt_InvoiceStyle4"}, Case{"Style-1", "rpt_InvoiceStyle3"},
                          Case{"Style-2", "rpt_InvoiceStyle4"}}) {
        SCOPED_TRACE(c.style);
        // For the empty style findText gives either an empty entry or -1, and setCurrentIndex(-1)
        // clears the choice, so both leave no style chosen.
        w->Cbo_PrintStyle->setCurrentIndex(w->Cbo_PrintStyle->findText(QLatin1String(c.style)));
        click(w->cmd_Print);
        report::ReportObject r;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(top)) {
                // The report is taken out of its viewer before the viewer is deleted, so the next
                // pass finds only its own. If no viewer opened, `r` stays null and the assertion
                // below stops the test.
                r = v->Temp;
                delete v;
            }
        ASSERT_FALSE(r.isNull()) << messages().lastText().toStdString();
        EXPECT_EQ(r.layoutName(), QLatin1String(c.layout));
        const QString pdf = dir.filePath(QStringLiteral("issue.pdf"));
        ASSERT_TRUE(r.exportToPdf(pdf));
        // simplified() turns runs of spaces and line breaks into single spaces, so a phrase is
        // found even where the page breaks it.
        const QString text = testsupport::pdfText(pdf).simplified();
        for (const char* part :
             {"Stock Issue Voucher", "City Hospital", "Net Stock Issue", "Gauze", "12.00"})
            EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    }
}

// Each row grants a set of words on one voucher's key and opens a new window, whose four buttons
// must match that set exactly.
TEST_F(StockVouchers, TheButtonsFollowTheRightsGrantedOnTheVouchersOwnKeys) {
    struct Case {
        const char* words;
        bool addNew, edit, remove, print;
    };
    const Case cases[] = {{"ADD NEW, EDIT, DELETE, PRINT", true, true, true, true},
                          {"EDIT", false, true, false, false},
                          {"ADD NEW, PRINT", true, false, false, true},
                          {"NOTHING", false, false, false, false}};
    for (const VoucherWindow& v : {kOut, kIn}) {
        // Gives the window a stored voucher to show, without which Edit, Delete and Print would
        // have nothing to work on whatever the rights.
        stored(QLatin1String(v.type));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v.key) + " " + c.words);
            // Rights on this voucher's key, none on any other.
            testsupport::grantRights(conn(), {QLatin1String(v.key)}, QLatin1String(c.words));
            if (v.type == kOut.type)
                open<inventory_posting::frm_StockIssueStyle1>();
            else
                open<inventory_posting::frm_StockReceiveStyle1>();
            EXPECT_EQ(w->cmd_New->isEnabled(), c.addNew);
            EXPECT_EQ(w->cmd_Edit->isEnabled(), c.edit);
            EXPECT_EQ(w->cmd_Delete->isEnabled(), c.remove);
            EXPECT_EQ(w->cmd_Print->isEnabled(), c.print);
            delete w.data();
        }
    }
}

// With a voucher of each type and the fixture's purchases stored, a list that ignored the type
// would have more than the one line expected.
TEST_F(StockVouchers, SearchListsTheVouchersOfTheWindowsTypeUnderItsCaptionAndPrefix) {
    const qint64 out = stored(QStringLiteral("ISSUE"));
    const qint64 in = stored(QStringLiteral("RECEIVE"));
    struct Case {
        VoucherWindow voucher;
        const char* caption;
        const char* prefix;
        qint64 listed;
    };
    // The prefixes here are the search window's own: SI- stands before stock issues, although in
    // the ledger SI- numbers a stock in.
    const Case cases[] = {{kOut, "Search Window - Stock Issue Vouchers", "SI-", out},
                          {kIn, "Search Window - Stock Receive Vouchers", "SR-", in}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        if (c.voucher.type == kOut.type)
            open<inventory_posting::frm_StockIssueStyle1>();
        else
            open<inventory_posting::frm_StockReceiveStyle1>();
        click(w->cmd_Search);
        search::frm_SearchWindowSystem* s = nullptr;
        // The search window is found among the visible top-level windows, since the click hands
        // back no pointer to it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<search::frm_SearchWindowSystem*>(top);
                found && found->isVisible())
                s = found;
        ASSERT_NE(s, nullptr);
        s->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s));
        EXPECT_EQ(s->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(testsupport::field<QLineEdit>(s, "txt_VNo")->text(), QLatin1String(c.prefix));
        // Every session, unit and date: only the window's own Type, not the other voucher nor
        // the purchases.
        click(testsupport::field<QPushButton>(s, "cmd_Clear"));
        testsupport::field<ui::DataCombo>(s, "dbc_Session")->clearChoice();
        click(testsupport::field<QPushButton>(s, "cmd_Show"));
        auto* grid = testsupport::field<ui::FlexGrid>(s, "Grid");
        // The caption row and one voucher; column 0 of that line holds its SalesID.
        ASSERT_EQ(grid->rows(), 2);
        EXPECT_EQ(grid->textMatrix(1, 0), QString::number(c.listed));
        delete s;
        delete w.data();
    }
}

// Every account a voucher posts to is taken away in turn: the stock out needs Purchase and Stock
// Out, the stock in Stock Out and Stock In. Both a new save and an update must then be refused.
TEST_F(StockVouchers, EachMissingAccountRefusesTheSaveAndTheUpdateAndLeavesNothing) {
    struct Case {
        VoucherWindow window;
        // Points at the global setting itself, so the loop can clear it and put it back without
        // knowing which one it is.
        double* setting;
        const char* account;
    };
    const Case cases[] = {{kOut, &gPurchaseAccount, "Purchase"},
                          {kOut, &gStockOutAccount, "Stock Out"},
                          {kIn, &gStockOutAccount, "Stock Out"},
                          {kIn, &gStockInAccount, "Stock In"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window.type) + " " + c.account);
        // Stored while the accounts are still complete, since storing posts to the ledger too. The
        // window then opens on this voucher, the latest.
        const qint64 id = stored(QLatin1String(c.window.type));
        if (c.window.type == kOut.type)
            open<inventory_posting::frm_StockIssueStyle1>();
        else
            open<inventory_posting::frm_StockReceiveStyle1>();
        ASSERT_EQ(shown(), id);
        const QString missing = ConfiguredAccountMissing(
            QLatin1String(c.account) + QStringLiteral(" Account is missing in Configuration..."));
        const double kept = *c.setting;
        // A new voucher: the class names the account, the window refuses the save.
        startNew();
        messages().answerYes(); // the stock question of the stock out voucher
        line(101, "1", "4");
        ASSERT_EQ(w->Grid->rows(), 2);
        const QList<int> before = rowCounts();
        *c.setting = 0;
        // Cleared so that the list compared below holds only what this save said: exactly one
        // message, the window's words first and the missing account after them.
        messages().clear();
        click(w->cmd_New);
        EXPECT_EQ(messages().texts(),
                  QStringList{QStringLiteral(
                                  "Error Found Posting Stock Account Voucher Transaction....\n") +
                              missing});
        EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(w->Grid->rows(), 2) << "the lines kept";
        EXPECT_EQ(rowCounts(), before);
        messages().answerYes();
        // Gives up the new entry. The window stays in use: the Edit below works in it on the
        // stored voucher.
        w->Close();
        // The stored voucher edited: the update is refused and the stored one stays as it was.
        const QString stock =
            QStringLiteral("SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND "
                           "(StockIn = 2 OR StockOut = 2)");
        // One query serves both directions, as the 2 units stand in StockOut for an issue and in
        // StockIn for a receipt. It must count 1 before the update and again after its refusal.
        ASSERT_EQ(count(stock, {id}), 1);
        messages().answerYes();
        click(w->cmd_Edit);
        ASSERT_EQ(w->FormMode(), DataForm::ModeEdit);
        type(testsupport::field<QLineEdit>(w, "txt_Remarks"), QStringLiteral("changed"));
        messages().clear();
        click(w->cmd_New);
        EXPECT_EQ(messages().texts(),
                  QStringList{QStringLiteral(
                                  "Error Found Updating Stock Account Voucher Transaction....\n") +
                              missing});
        EXPECT_EQ(w->FormMode(), DataForm::ModeEdit);
        // "Ward 3" is what the stored voucher had from the start; the typed "changed" must not
        // have reached the database.
        EXPECT_EQ(header("Remarks"), QStringLiteral("Ward 3"));
        EXPECT_EQ(count(stock, {id}), 1);
        *c.setting = kept;
        messages().answerYes();
        w->Close();
        delete w.data();
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    }
}

// The number shown at New is only a proposal. Number 1 is stored first, so New shows 2; another
// voucher then takes 2, and the save ends with 3 in the header, the remarks, the box and the
// ledger voucher.
TEST_F(StockVouchers, TheNumberIsTakenInsideTheSaveAndAutoPrintFollowsASaveOnly) {
    const PrintedToPdf printer;
    open<inventory_posting::frm_StockReceiveStyle1>();
    stored(QStringLiteral("RECEIVE"));
    startNew();
    EXPECT_TRUE(testsupport::field<QLineEdit>(w, "txt_ProductCode")->hasFocus())
        << "no party: New starts at the product";
    EXPECT_EQ(testsupport::field<QLineEdit>(w, "txt_Remarks")->text(),
              QStringLiteral("S.I.V.No. 2"));
    line(101, "2", "3");
    // Another workstation stores number 2 meanwhile: this save takes 3, and its description
    // follows; Auto Print shows the voucher saved.
    ASSERT_GT(stored(QStringLiteral("RECEIVE")), 0);
    w->chk_AutoPrint->setChecked(true);
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(header("SalesVNo, Remarks"), QStringLiteral("3|S.I.V.No. 3"));
    EXPECT_EQ(w->txt_VNo->text(), QStringLiteral("3"));
    EXPECT_TRUE(PostingTest::header(links(shown()).account).startsWith(QStringLiteral("SI-3|")));
    EXPECT_EQ(printer.count(), 1);
    EXPECT_EQ(testsupport::pdfText(printer.pdf()).contains(QLatin1String("Stock Receive Voucher")),
              true);
    // An update prints nothing.
    messages().answerYes();
    click(w->cmd_Edit);
    type(testsupport::field<QLineEdit>(w, "txt_Remarks"), QStringLiteral("Checked"));
    // The update stores the remarks the user typed as they are; the number stays 3.
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(header("SalesVNo, Remarks"), QStringLiteral("3|Checked"));
    EXPECT_EQ(printer.count(), 1);
    // Without the right to print, Auto Print prints nothing after a save either.
    testsupport::grantRights(conn(), {QLatin1String(kIn.key)}, QStringLiteral("ADD NEW, EDIT"));
    // The window is opened again so that it works under the rights just granted, which leave out
    // PRINT.
    delete w.data();
    open<inventory_posting::frm_StockReceiveStyle1>();
    startNew();
    line(101, "1", "3");
    w->chk_AutoPrint->setChecked(true);
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(header("SalesVNo"), QStringLiteral("4"));
    EXPECT_EQ(printer.count(), 1);
    // Neither the printer nor a viewer was used, so the voucher was not shown on the screen
    // instead of being printed.
    EXPECT_EQ(viewersClosed(), 0);
}

// Three issues are deleted one by one, starting with the middle one, to show which voucher the
// window turns to: the lower neighbour if there is one, otherwise the higher, otherwise none.
TEST_F(StockVouchers, ADeleteTakesTheVoucherItsStockAndPostingAndShowsANeighbour) {
    const qint64 first = stored(QStringLiteral("ISSUE"));
    const qint64 second = stored(QStringLiteral("ISSUE"));
    const qint64 third = stored(QStringLiteral("ISSUE"));
    // Read before the delete, because the link to the ledger voucher goes with the document's row.
    const qint64 voucher = links(second).account;
    ASSERT_GT(voucher, 0);
    // A voucher's delete asks no relationship: its own stock rows and posting go with it.
    owner().execute(QStringLiteral(
        "INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, "
        "ForeignKey, ErrorMessage) VALUES ('DATA_SALESINFO', 'SALESID', 'data_StockInfo', "
        "'VoucherID', 'This Voucher is Used in Stock...')"));
    open<inventory_posting::frm_StockIssueStyle1>();
    // The window opens on the latest voucher, the third, so the middle one has to be asked for.
    w->ShowKey(second);
    messages().answerYes();
    click(w->cmd_Delete);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    expectDocumentGone(second, QStringLiteral("ISSUE"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {voucher}),
              0);
    EXPECT_EQ(shown(), first) << "the one below";
    // The lowest goes: the one above is shown; the last one gone, nothing is.
    messages().answerYes();
    click(w->cmd_Delete);
    EXPECT_EQ(shown(), third);
    messages().answerYes();
    click(w->cmd_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE Type = 'ISSUE'")), 0);
    EXPECT_FALSE(w->cmd_Delete->isEnabled());
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// Coming back to the window renews its product list, and that must not disturb the line in the
// grid, the half-typed entry row or the date.
TEST_F(StockVouchers, AnEntryLeftHalfDoneIsAsItWasOnReturnWithAProductAddedMeanwhileOffered) {
    open<inventory_posting::frm_StockIssueStyle1>();
    startNew();
    // One gauze is covered by the stock, but saline was never bought: the 2 issued later go below
    // nothing, and this yes is there for that question.
    messages().answerYes();
    line(101, "1", "3");
    type(testsupport::field<QLineEdit>(w, "txt_Remarks"), QStringLiteral("To ward 3"));
    type(testsupport::field<QLineEdit>(w, "txt_ProductCode"), QStringLiteral("102"));
    type(testsupport::field<QLineEdit>(w, "txt_Quantity"), QStringLiteral("2"));
    type(w->rateBoxes().value(0), QStringLiteral("4"));
    // Reads the boxes afresh at every call, so the same snapshot can be taken before and after the
    // absence and compared as a whole.
    const auto held = [this] {
        return QStringList{testsupport::field<QLineEdit>(w, "txt_Remarks")->text(),
                           testsupport::field<QLineEdit>(w, "txt_ProductCode")->text(),
                           testsupport::field<ui::DataCombo>(w, "dbc_Product")->currentText(),
                           testsupport::field<QLineEdit>(w, "txt_Quantity")->text(),
                           w->rateBoxes().value(0)->text(),
                           QString::number(w->Grid->rows()),
                           testsupport::field<QLineEdit>(w.data(), "txt_TotalAmount")->text(),
                           w->dtp_Date->date().toString()};
    };
    const QStringList before = held();
    // The user works elsewhere while another workstation adds a product, and comes back.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    owner().execute(QStringLiteral(
        "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, SalePrice, Discontinue) "
        "VALUES (103, 'Swabs', 5, 0)"));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Lets the work set off by the activation run, so the comparison sees the window after its
    // list was renewed and not before.
    QApplication::processEvents();
    EXPECT_EQ(held(), before);
    EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_GE(
        testsupport::field<ui::DataCombo>(w, "dbc_Product")->findText(QStringLiteral("Swabs")), 0)
        << "the product added meanwhile offered";
    // The entry goes on: the line is added and the voucher saved with both.
    click(w->cmd_AddEntry);
    // Saves the gauze line and the saline line that was half typed when the user left, hence the
    // two detail rows expected.
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {shown()}),
        2);
    EXPECT_EQ(header("Remarks"), QStringLiteral("To ward 3"));
}

} // namespace
