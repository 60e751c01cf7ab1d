// The purchase invoice driven as a user drives it: the sale rate's margin over the purchase
// rate, and a save of two lines with their batch, expiry, stock rows, prices and vouchers.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "PostingFixture.h"
#include "WindowDriving.h"

#include "inventory_master/ProductChanged.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "purchases/frm_PurchaseStyle1.h"
#include "search/frm_SearchWindowSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the purchase window through its boxes and buttons and then reads the database, the
// messages and the printed text to see what came of it. The fixture prepares one supplier, two
// products and the user's rights before it opens the window. A test then goes through startNew(),
// line() and a click on cmd_New, the button that starts a purchase while browsing and saves it
// while entering. Purchases that must already exist are written by stored() without the window,
// and the tests that show them delete the window and open it again. The later tests let a second
// connection change prices while a purchase is being edited.
constexpr qint64 kSupplier = 220105;

// The window, with a line taken back as a double-click on it does.
class Purchase : public purchases::frm_PurchaseStyle1 {
public:
    using DocumentForm::takeLineBack;
};

// The tests share this state: the supplier and product ids, the open window f and the global
// settings. Some tests delete f and call open() again, so a pointer to one of the window's boxes
// must not be kept across that.
class PurchaseInvoice : public DocumentWindowTest<Purchase> {
protected:
    // The order matters: the rows, rights and settings must be there before open(), because the
    // window fills its lists when it opens. Products changed later need FillCombo() or a new
    // window to be seen.
    void SetUp() override {
        DocumentWindowTest::SetUp();
        // A fatal failure in the base's SetUp ends only that function, so it has to be asked for
        // here before the connection is used.
        if (HasFatalFailure())
            return;
        // The party code and the account number are the same figure, once as text for the code box
        // and once as a number for the account. The party's id is a third value, given by the
        // database.
        partyCode = QString::number(kSupplier);
        // Retires the parties that are already there before the supplier is added, so the supplier
        // is the only active one. Run after the insert, it would retire the supplier too.
        owner().execute(QStringLiteral("UPDATE gen_PartiesInfo SET Discontinue = 1"));
        owner().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel) VALUES (?, 'Alpha Pharma', 'ASSESTS', 'Detail', "
                "120000, 3)"),
            {kSupplier});
        supplier =
            owner().insertReturningId(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, "
                                                     "PartyTitle, AccountNo, ShowIn, Discontinue) "
                                                     "VALUES (?, 'Alpha Pharma', ?, 1, 0)"),
                                      {kSupplier, kSupplier}, QStringLiteral("PartyID"));
        // One statement for both products. Their stored prices already keep the margin of 15%: 12
        // over 10 and 25 over 20, so a line at the proposed rates can be added.
        const QString product =
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, UnitPrice, "
                           "SalePrice, Discontinue) VALUES (?, ?, ?, ?, 0)");
        gauze = owner().insertReturningId(product, {101, QStringLiteral("Gauze"), 10, 12},
                                          QStringLiteral("ProductID"));
        saline = owner().insertReturningId(product, {102, QStringLiteral("Saline"), 20, 25},
                                           QStringLiteral("ProductID"));
        owner().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 0"));
        // Tests that need other rights delete the window, grant again and reopen it.
        testsupport::grantRights(conn(), {QStringLiteral("mnuInvPurchase")},
                                 QStringLiteral("ADD NEW, EDIT, DELETE, PRINT"));
        // The delivered settings' print style, as the settings' load gives it.
        gDefaultPurchasePrintStyle = QStringLiteral("Style-1");
        open();
    }
    // The globals outlive the window and the test, so the two that several tests here change go
    // back to their normal values.
    void afterWindowClosed() override {
        gAutoPrintSales = false;
        gDefaultPurchasePrintStyle = QStringLiteral("Style-1");
    }
    // The code must be typed first: choosing the product fills both rate boxes with its stored
    // prices, and the rates typed after it replace them. The method does not check that the line
    // was added, since several tests expect a refusal; the caller looks at the grid or at the last
    // message.
    void line(int code, const char* qty, const char* pRate, const char* sRate) {
        type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QString::number(code));
        type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QLatin1String(qty));
        type(testsupport::field<QLineEdit>(f, "txt_PRate"), QLatin1String(pRate));
        type(testsupport::field<QLineEdit>(f, "txt_SRate"), QLatin1String(sRate));
        click(f->cmd_AddEntry);
    }

    // A purchase of the supplier stored as the window stores it: two gauze at 10.
    qint64 stored(const QDate& date, int sessionId = 0) {
        // The total of 20 is the one line below, 2 at 10.
        inventory_posting::InventoryDocument d = document(QStringLiteral("PURCHASE"), 20);
        d.partyId = supplier;
        d.date = date;
        // 0 keeps the session that document() put in.
        if (sessionId)
            d.sessionId = sessionId;
        d.lines = {{.productId = gauze, .quantity = 2, .unitRate = 10}};
        // Saves through the store and the purchase class, so the window's own checks and its price
        // update play no part. A window already open goes on showing what it showed.
        return PostingTest::save(d, &purchasePosting);
    }

    qint64 supplier = 0, gauze = 0, saline = 0;
};

// The limit is included: over a purchase rate of 100, a sale rate of 114.99 is refused and 115 is
// added.
TEST_F(PurchaseInvoice, TheSaleRateMustStandFifteenPercentOverThePurchaseRate) {
    startNew();
    EXPECT_EQ(testsupport::field<ui::DateBox>(f, "dtp_Expiry")->date(),
              QDate::currentDate().addDays(720));
    struct Case {
        const char* sale;
        bool added;
    } const cases[] = {{"114.99", false}, {"115", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sale);
        // rows() counts the caption row as well, so an empty grid has 1.
        const int before = f->Grid->rows();
        line(101, "1", "100", c.sale);
        EXPECT_EQ(f->Grid->rows(), before + (c.added ? 1 : 0));
        if (!c.added) {
            EXPECT_EQ(messages().lastText(),
                      QStringLiteral("Product Sale Rate Should be 15% greater then Purchase Rate"));
        }
    }
    // Enter in the sale rate adds the line too.
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("102"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("2"));
    type(testsupport::field<QLineEdit>(f, "txt_PRate"), QStringLiteral("20"));
    type(testsupport::field<QLineEdit>(f, "txt_SRate"), QStringLiteral("23"));
    // 23 is exactly 15% over 20, so Enter adds the line just as the button does.
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_SRate"), Qt::Key_Return);
    // The caption row, the gauze at 115 and the saline.
    ASSERT_EQ(f->Grid->rows(), 3) << messages().lastText().toStdString();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_ProductCode")->text(), QString())
        << "the entry line is cleared for the next";
    // Leaving the window while entering and coming back changes nothing typed, chosen or added.
    type(testsupport::field<QLineEdit>(f, "txt_CustomerName"), QStringLiteral("Rep. Khan"));
    // The gauze is already in the grid, but this entry is left half done on purpose and is never
    // added.
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("101"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("3"));
    const QDate expiry = testsupport::field<ui::DateBox>(f, "dtp_Expiry")->date();
    ASSERT_TRUE(testsupport::comeBackTo(f));
    EXPECT_EQ(f->Grid->rows(), 3);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
              QStringLiteral("Rep. Khan"));
    // startNew() leaves the supplier chosen, which is why the other tests can go straight on to
    // their lines.
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Party")->boundId(), supplier);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_ProductCode")->text(), QStringLiteral("101"));
    EXPECT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Product")->hasChoice());
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Quantity")->text(), QStringLiteral("3"));
    EXPECT_EQ(testsupport::field<ui::DateBox>(f, "dtp_Expiry")->date(), expiry);
    // 1 at 100 and 2 at 20. The quantity of 3 still in the entry row does not count.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_NetAmount")->text(), QStringLiteral("140"));
}

// The party's balance shows for a party chosen by a title half typed and left, as for one picked
// from the combo's list; a party set by the window (New's) shows none.
TEST_F(PurchaseInvoice, AHalfTypedPartyShowsItsBalanceAsAPickDoes) {
    // The balance is found by the session and the account number, so the row carries kSupplier and
    // not the party's id.
    owner().execute(QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, "
                                   "DrAmount, CrAmount) VALUES (?, ?, -350, 0, -350)"),
                    {session, kSupplier});
    startNew();
    auto* party = testsupport::field<ui::DataCombo>(f, "dbc_Party");
    auto* balance = testsupport::field<QLabel>(f, "lbl_Balance");
    party->setFocus();
    // Takes back the choice that startNew() made; otherwise the supplier would be chosen already
    // and the typing would prove nothing.
    party->setCurrentIndex(-1);
    party->setEditText(QString());
    // Four letters are enough, as the supplier is the one party left active.
    testsupport::keyClicks(party, QStringLiteral("Alph"));
    // Tab as the keyboard gives it: to the suggestions shown, which close and hand it on.
    QWidget* suggestions = QApplication::activePopupWidget();
    testsupport::keyClick(suggestions ? suggestions : QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(party->boundId(), supplier);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PartyCode")->text(), partyCode);
    EXPECT_EQ(balance->text(), QStringLiteral("-350"));
    // Picked from the list while the combo has the focus: the same.
    party->setFocus();
    // The combo reports a change only when the index changes, so it is emptied before the same
    // party is picked again.
    party->setCurrentIndex(-1);
    party->setCurrentIndex(party->findText(QStringLiteral("Alpha Pharma")));
    EXPECT_EQ(balance->text(), QStringLiteral("-350"));
}

// The margin compares the rates as typed, to the last digit: 0.38329 stands under 15% over
// 0.3333 and 1.15 exactly 15% over 1; a product already listed is refused for its margin first.
TEST_F(PurchaseInvoice, TheMarginComparesTheRatesAsTypedAndComesBeforeARepeatedProduct) {
    // Repeated products must be refused for the last case to have its message.
    gAllowDuplicateInSystemVouchers = false;
    startNew();
    const QString margin =
        QStringLiteral("Product Sale Rate Should be 15% greater then Purchase Rate");
    // The cases build on each other. 15% over 0.3333 is 0.383295, just above 0.38329; rounded to
    // four places both would be 0.3833 and the line would pass. The second case adds the gauze, so
    // the two after it repeat a listed product: 1.1499 fails both rules and is refused for the
    // margin, 1.2 keeps the margin and is refused for the repeat.
    struct Case {
        const char* purchase;
        const char* sale;
        QString message; // empty: added
    } const cases[] = {{"0.3333", "0.38329", margin},
                       {"1", "1.15", QString()},
                       {"1", "1.1499", margin},
                       {"1", "1.2", QStringLiteral("This Product has Been Already Entered...")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.purchase << " " << c.sale);
        // An added line is expected to leave no message at all, so the text of the case before
        // must be gone.
        messages().clear();
        const int before = f->Grid->rows();
        line(101, "1", c.purchase, c.sale);
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(f->Grid->rows(), before + (c.message.isEmpty() ? 1 : 0));
    }
}

// A sale rate left alone in the entry row lets a line be taken back by a double-click; the focus
// stays in the grid and the stock caption keeps what it showed.
TEST_F(PurchaseInvoice, ASaleRateAloneLetsALineBeTakenBackTheGridKeepingTheFocus) {
    stored(gDailyDate); // two gauze in stock
    startNew();
    line(101, "4", "11", "13");
    line(102, "1", "20", "30");
    // Read after both lines were added, and compared with itself at the end; the test does not
    // depend on what the caption says.
    const QString caption = testsupport::field<QLabel>(f, "lbl_StockQty")->text();
    type(testsupport::field<QLineEdit>(f, "txt_SRate"), QStringLiteral("40"));
    // Row 0 of the model is the first line, because the caption row counted by rows() is not part
    // of the model.
    const QRect cell = f->Grid->visualRect(f->Grid->model()->index(0, 2));
    // A real double-click begins with a single click, and the test sends both, so the grid has
    // been clicked before the line is taken back.
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(f->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    // Three rows become two: the gauze went back to the entry row, and the sale rate of 40 alone
    // did not stop it.
    EXPECT_EQ(f->Grid->rows(), 2) << messages().lastText().toStdString();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_ProductCode")->text(), QStringLiteral("101"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Quantity")->text(), QStringLiteral("4"));
    EXPECT_EQ(QApplication::focusWidget(), f->Grid);
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_StockQty")->text(), caption);
}

// A line added to a purchase opened by Edit takes the expiry of 720 days ahead, as at New.
TEST_F(PurchaseInvoice, ALineAddedAtEditTakesTheExpiryOf720DaysAhead) {
    const qint64 id = stored(gDailyDate);
    // The open window was filled before this purchase was stored, so a new one is opened to show
    // it.
    delete f.data();
    open();
    ASSERT_EQ(shown(), id);
    // Queued before the click, because Edit asks its question while the click is still being
    // handled.
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    const QDate expiry = QDate::currentDate().addDays(720);
    EXPECT_EQ(testsupport::field<ui::DateBox>(f, "dtp_Expiry")->date(), expiry);
    // The expiry box is not touched, so the line takes the date that Edit put there.
    line(102, "1", "20", "30");
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The query names the saline, so the gauze line stored earlier, which was given no expiry,
    // cannot satisfy it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND "
                                   "ProductID = ? AND ExpiryDate = ?"),
                    {id, saline, expiry}),
              1);
}

// The print's first line names the unit shown where the setting says so, and the company while
// no unit is shown.
TEST_F(PurchaseInvoice, ThePrintNamesTheUnitShownOrElseTheCompany) {
    // These two globals are not among those that afterWindowClosed() resets, so the test keeps
    // them and puts them back itself.
    const bool unitAsCompany = gShowBUTitleAsCompanyName;
    const QString company = gCompanyName;
    gShowBUTitleAsCompanyName = true;
    gCompanyName = QStringLiteral("Crescent General Hospital");
    const qint64 id = stored(gDailyDate);
    // The order is needed: the second round removes the unit from the stored purchase, and nothing
    // puts it back.
    for (bool unitShown : {true, false}) {
        SCOPED_TRACE(unitShown);
        if (!unitShown)
            owner().execute(
                QStringLiteral("UPDATE data_SalesInfo SET BusinessUnitID = 0 WHERE SalesID = ?"),
                {id});
        // Opens the window again so that it reads the purchase with its changed unit.
        delete f.data();
        open();
        ASSERT_EQ(shown(), id);
        // Makes sure that the round tests what it says before the expected name is taken from the
        // combo.
        ASSERT_EQ(f->dbc_BusinessUnit->hasChoice(), unitShown);
        const QString expected = unitShown ? f->dbc_BusinessUnit->currentText() : gCompanyName;
        const report::ReportObject r = printed(f, QStringLiteral("Style-1"));
        ASSERT_FALSE(r.isNull()) << messages().lastText().toStdString();
        EXPECT_TRUE(r.text().contains(expected)) << r.text().toStdString();
    }
    gShowBUTitleAsCompanyName = unitAsCompany;
    gCompanyName = company;
}

// After New the entry boxes are empty, while session and unit are chosen. The test goes on in the
// same purchase and adds no line to it, so the grid has its caption row alone from start to end.
TEST_F(PurchaseInvoice, NewClearsTheEntryAndTheRateBoxesTakeOnlyNumbers) {
    startNew();
    EXPECT_EQ(f->dtp_Date->date(), gDailyDate);
    for (QLineEdit* box : {testsupport::field<QLineEdit>(f, "txt_CustomerName"),
                           testsupport::field<QLineEdit>(f, "txt_ProductCode"),
                           testsupport::field<QLineEdit>(f, "txt_DetailRemarks"),
                           testsupport::field<QLineEdit>(f, "txt_Quantity"),
                           testsupport::field<QLineEdit>(f, "txt_PRate"),
                           testsupport::field<QLineEdit>(f, "txt_SRate"),
                           testsupport::field<QLineEdit>(f, "txt_Amount")})
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
    EXPECT_TRUE(f->dbc_Session->hasChoice());
    EXPECT_TRUE(f->dbc_BusinessUnit->hasChoice());
    // Enter in the purchase rate with no sale rate asks for it.
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("101"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("1"));
    // Typing the code has filled in the sale rate of 12, so it must be emptied after the code and
    // not before.
    type(testsupport::field<QLineEdit>(f, "txt_SRate"), QString());
    type(testsupport::field<QLineEdit>(f, "txt_PRate"), QStringLiteral("10"));
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_PRate"), Qt::Key_Return);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Product Sale Rate is Missing"));
    EXPECT_EQ(f->Grid->rows(), 1);
    // "12." takes a digit, never a second point, a sign or a blank.
    struct Case {
        const char* key;
        const char* after;
    } const cases[] = {{"5", "12.5"}, {".", "12."}, {"-", "12."}, {" ", "12."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each key starts again from "12.", a text that is not finished but must be accepted so
        // that decimals can be typed.
        type(testsupport::field<QLineEdit>(f, "txt_PRate"), QStringLiteral("12."));
        // Sent as a key press, since text set from the program would not pass through the box's
        // check of what is typed.
        testsupport::keyClicks(testsupport::field<QLineEdit>(f, "txt_PRate"), QLatin1String(c.key));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PRate")->text(), QLatin1String(c.after));
    }
    // A discontinued product reached by its code is no product.
    owner().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET Discontinue = 1 WHERE ProductID = ?"),
        {saline});
    // The product list was filled while the saline was still active; filled again, it leaves the
    // saline out.
    f->FillCombo();
    click(f->cmd_ClearEntry);
    // The code 102 still exists in the table, but the line needs a product chosen in the combo, so
    // the refusal speaks of the title.
    line(102, "1", "20", "30");
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Product Title is Missing"));
    EXPECT_EQ(f->Grid->rows(), 1);
}

// Two kinds of failed lookup end alike: 102 exists without a purchase price, and 999 does not
// exist. In both the combo loses its choice and both rates become "0", even though the saline
// still has a sale price of 25. The second half checks the totals once the grid is empty again.
TEST_F(
    PurchaseInvoice,
    ACodeOfNoProductOrOfOneWithoutAPurchasePriceZeroesBothRatesAndTheOnlyLineTakenBackZeroesTheTotals) {
    owner().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = NULL WHERE ProductID = ?"),
        {saline});
    f->FillCombo();
    startNew();
    for (const char* code : {"102", "999"}) {
        SCOPED_TRACE(code);
        // The gauze is entered first so that both rate boxes hold real figures, 10 and 12. The
        // zeros below then show that old rates were replaced, not that the boxes were never
        // filled.
        type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("101"));
        ASSERT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Product")->hasChoice());
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PRate")->text(), QStringLiteral("10"));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_SRate")->text(), QStringLiteral("12"));
        type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QLatin1String(code));
        EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Product")->hasChoice());
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PRate")->text(), QStringLiteral("0"));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_SRate")->text(), QStringLiteral("0"));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_ProductCode")->text(), QLatin1String(code))
            << "the code box keeps its text";
    }
    // The only line taken back: the totals show 0 whatever the expense holds.
    click(f->cmd_ClearEntry);
    line(101, "1", "10", "12");
    type(testsupport::field<QLineEdit>(f, "txt_Expense"), QStringLiteral("5"));
    // The line's 10 and the expense of 5.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_NetAmount")->text(), QStringLiteral("15"));
    // Reached through the using declaration in Purchase, since the method is not public in the
    // window's class.
    f->takeLineBack(0);
    EXPECT_EQ(f->Grid->rows(), 1) << "the caption row alone";
    // The net amount shows 0 and not the 5 that the expense box still holds.
    for (const char* name : {"txt_NetQty", "txt_TotalAmount", "txt_GrossAmount", "txt_NetAmount"})
        EXPECT_EQ(testsupport::field<QLineEdit>(f, name)->text(), QStringLiteral("0")) << name;
}

// Clicks New directly, because startNew() would leave a supplier chosen. The second click on the
// same button is the save, and the refusal leaves the window in its entering mode with the line
// kept.
TEST_F(PurchaseInvoice, ASaveWithoutASupplierIsRefusedUnderTheApplicationsTitle) {
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    line(101, "1", "10", "12");
    click(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Party..."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Medivane"))
        << "the application's own title";
}

// Follows one save into every table it writes. The rates typed for the gauze differ from its
// stored prices and so does the saline's sale rate, so the price check cannot pass on the values
// from SetUp.
TEST_F(PurchaseInvoice, ASaveStoresLinesStockRowsPricesAndVouchers) {
    startNew();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Remarks")->text(), QStringLiteral("PV.No. 1"));
    const QDate expiry(2028, 3, 31);
    testsupport::field<ui::DateBox>(f, "dtp_Expiry")->setDate(expiry);
    // The blanks around the batch are there to be trimmed: the row is looked up as 'B-17'.
    type(testsupport::field<QLineEdit>(f, "txt_DetailRemarks"), QStringLiteral(" B-17 "));
    line(101, "4", "11", "13");
    // The expiry stays for the next line.
    EXPECT_EQ(testsupport::field<ui::DateBox>(f, "dtp_Expiry")->date(), expiry);
    line(102, "2", "20", "30");
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id = f->navigation().currentKey;
    // Two rows are expected, one for each product. The batch is asked of the gauze line alone, as
    // the saline was entered without one.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND Weight = 1 AND "
                  "ExpiryDate = ? AND ((ProductID = ? AND Remarks = 'B-17') OR ProductID = ?)"),
              {id, expiry, gauze, saline}),
        2);
    // Each line brings its quantity into stock under the purchase's own id and type.
    EXPECT_EQ(
        count(
            QStringLiteral(
                "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'PURCHASE' AND "
                "((ProductID = ? AND StockIn = 4) OR (ProductID = ? AND StockIn = 2))"),
            {id, gauze, saline}),
        2);
    // Gauze goes from 10 and 12 to 11 and 13, saline from 20 and 25 to 20 and 30: a saved purchase
    // makes its rates the products' prices.
    EXPECT_EQ(
        count(
            QStringLiteral(
                "SELECT COUNT(*) FROM gen_ProductsInfo WHERE (ProductID = ? AND UnitPrice = 11 AND "
                "SalePrice = 13) OR (ProductID = ? AND UnitPrice = 20 AND SalePrice = 30)"),
            {gauze, saline}),
        2);
    const Links l = links(id);
    EXPECT_TRUE(header(l.account).startsWith(QStringLiteral("PV-1")))
        << header(l.account).toStdString();
    // An empty list means that the check of the whole ledger found nothing to report.
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

TEST_F(PurchaseInvoice,
       AnUpdateByAnEditOnlyUserReplacesLinesStockRowsAndPricesUnderTheSameVouchers) {
    startNew();
    line(101, "4", "11", "13");
    line(102, "2", "20", "30");
    // The cash makes the purchase post a second voucher, so that the update has two links to keep.
    type(testsupport::field<QLineEdit>(f, "txt_CashPaid"), QStringLiteral("10"));
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id = f->navigation().currentKey;
    const Links before = links(id);
    // The product's sale price changed since: the line shows the price of now.
    owner().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET SalePrice = 32 WHERE ProductID = ?"), {saline});
    // The window goes before the rights change, and the new one opens under EDIT alone.
    delete f.data();
    testsupport::grantRights(conn(), {QStringLiteral("mnuInvPurchase")}, QStringLiteral("EDIT"));
    open();
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // Takes the gauze out of the grid into the entry row, and the clear after it drops the gauze
    // for good. The saline has then moved up, which is why the next call uses index 0 again.
    f->takeLineBack(0);
    click(f->cmd_ClearEntry);
    f->takeLineBack(0);
    // 32 is the price the product has now, not the 30 saved with the line.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_SRate")->text(), QStringLiteral("32"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("3"));
    type(testsupport::field<QLineEdit>(f, "txt_SRate"), QStringLiteral("31"));
    click(f->cmd_AddEntry);
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}), 1);
    // One row in all, so the gauze's stock row is gone and the saline's old one was replaced, not
    // added to.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'PURCHASE'"),
              {id}),
        1);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND ProductID = ? AND "
                  "StockIn = 3"),
              {id, saline}),
        1);
    // 31 may replace the 32 written from outside, because the line was taken back after that
    // change and the clerk saw the 32 before typing over it.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM gen_ProductsInfo WHERE ProductID = ? AND SalePrice = 31"),
              {saline}),
        1);
    const Links after = links(id);
    // The update rewrites the vouchers under their ids, so whatever refers to them stays right.
    EXPECT_EQ(after.account, before.account);
    EXPECT_EQ(after.cash, before.cash);
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

TEST_F(PurchaseInvoice, ARefusedPostingLeavesNoRowAndNoPriceChanged) {
    gPurchaseAccount = 0;
    startNew();
    line(101, "2", "11", "13");
    // Counted after the line is entered and just before the save, so any difference would come
    // from the save itself.
    const QList<int> before = rowCounts();
    click(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // The window puts its own heading before the reason given by the posting, so the two parts are
    // compared as one text.
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Error Found Posting Purchase Account Voucher Transaction....\n") +
                  ConfiguredAccountMissing(
                      QStringLiteral("Purchase Account is missing in Configuration...")));
    EXPECT_EQ(rowCounts(), before);
    // The line was typed at 11 and 13. The stored 10 and 12 show that the price change was undone
    // with the rest or never made.
    EXPECT_EQ(
        count(
            QStringLiteral(
                "SELECT COUNT(*) FROM gen_ProductsInfo WHERE ProductID = ? AND UnitPrice = 10 AND "
                "SalePrice = 12"),
            {gauze}),
        1);
}

TEST_F(PurchaseInvoice, TheCashPartyPaysTheNetAndEachStylePrintsItsPartyTitle) {
    // The workstation's cash party is a supplier too: its cash follows the net amount.
    gMyCashPartyID = supplier;
    // The lists are filled again after the cash party is set, before New starts the purchase.
    f->FillCombo();
    startNew();
    type(testsupport::field<QLineEdit>(f, "txt_CustomerName"), QStringLiteral("Walk-in Vendor"));
    type(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral("Bill 17"));
    line(101, "2", "10", "12");
    // 2 at 10. Nobody typed into this box: for the cash party it takes the net amount.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CashPaid")->text(), QStringLiteral("20"));
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM data_SalesInfo WHERE SalesID = ? AND Paid = 1 AND "
                        "CashReceived = 20"),
                    {f->navigation().currentKey}),
              1);
    EXPECT_TRUE(header(links(f->navigation().currentKey).cash).startsWith(QStringLiteral("CP-")));
    // The same saved purchase is printed three times. With the cash party the title is the
    // customer name typed; otherwise it is the supplier, with the remarks below it in the first
    // style only.
    struct Case {
        bool cashParty;
        const char* style;
        const char* title;
    } const cases[] = {
        {true, "Style-1", "Walk-in Vendor"},
        {false, "Style-1", "Alpha Pharma Bill 17"}, // the remarks on the title's second line
        {false, "Style-2", "Alpha Pharma"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // 0 means that no cash party is set, so the supplier counts as an ordinary party.
        gMyCashPartyID = c.cashParty ? supplier : 0;
        const report::ReportObject r = printed(f, QLatin1String(c.style));
        ASSERT_FALSE(r.isNull()) << messages().lastText().toStdString();
        // Line breaks and runs of blanks become single blanks, so a title over two lines can be
        // looked for as one text.
        const QString text = r.text().simplified();
        for (const QString& part :
             {QStringLiteral("Purchase Bill Invoice"), QString::fromUtf8(c.title)})
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        // style[6] is the digit after "Style-". The expression is true for the second case only,
        // so the other two also check that the remarks do not stand under the title.
        EXPECT_EQ(text.contains(QLatin1String("Alpha Pharma Bill 17")),
                  !c.cashParty && *c.style == 'S' && c.style[6] == '1');
        EXPECT_EQ(text.count(QLatin1String("Bill 17")), 1) << "the remarks printed once\n"
                                                           << text.toStdString();
    }
}

// The net is 20 in every case. An empty box stores 0 and 19.99 stores itself, both unpaid; 20 is
// paid; 25 is cut to 20 and so is paid as well.
TEST_F(PurchaseInvoice, PaidFollowsTheNetAndAStyleOtherThanTheFirstPrintsTheSecond) {
    // Settled only when the cash paid is the net amount; an empty box counts as 0, and a cash
    // typed beyond the net is cut back to it and stored so.
    struct Case {
        const char* cash;
        int paid;
    } const cases[] = {{"", 0}, {"20", 1}, {"19.99", 0}, {"25", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        startNew();
        line(101, "2", "10", "12");
        type(testsupport::field<QLineEdit>(f, "txt_CashPaid"), QLatin1String(c.cash));
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(count(QStringLiteral(
                            "SELECT COUNT(*) FROM data_SalesInfo WHERE SalesID = ? AND Paid = ?"),
                        {shown(), c.paid}),
                  1);
        // Works out the cash expected from the text typed: the leading number, or 20 when that is
        // larger. The empty text counts as 0.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE SalesID = ? "
                                       "AND CashReceived = ?"),
                        {shown(), ui::leadingNumber(QLatin1String(c.cash)) > 20
                                      ? 20.0
                                      : ui::leadingNumber(QLatin1String(c.cash))}),
                  1);
    }
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    // A style text neither preset names prints the second style: the party's title alone.
    const report::ReportObject r =
        printed(f, QStringLiteral("Style-7")); // no entry: the box left blank
    // The combo has no such entry, so its box stays blank while the print falls back to the second
    // style.
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QString());
    ASSERT_FALSE(r.isNull()) << messages().lastText().toStdString();
    EXPECT_TRUE(r.text().simplified().contains(QLatin1String("Alpha Pharma")))
        << r.text().toStdString();
    // The remarks proposed by New begin with "PV.No.", and the first style would print them right
    // after the supplier.
    EXPECT_FALSE(r.text().simplified().contains(QLatin1String("Alpha Pharma PV.No.")))
        << "no remarks under the title";
}

// The purchase window has two styles of its own. A preset of Style-3 or Style-4 does not fit it
// and starts at Style-2, without an error and without a blank box.
TEST_F(PurchaseInvoice, ADefaultStyleOfThePurchaseReturnsAloneStartsAtTheSecondStyle) {
    struct Case {
        const char* preset;
        const char* shown;
    } const cases[] = {{"Style-1", "Style-1"},
                       {"Style-2", "Style-2"},
                       {"Style-3", "Style-2"},
                       {"Style-4", "Style-2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        gDefaultPurchasePrintStyle = QLatin1String(c.preset);
        // The preset is read when the window opens, so each case needs a new one.
        delete f.data();
        open();
        EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QLatin1String(c.shown));
    }
}

TEST_F(PurchaseInvoice, NewWantsASessionAndASearchChoiceOfAnotherSessionKeepsThePurchaseShown) {
    // Stored in another session with a date of its own. It is the key that the search must not be
    // able to bring into the window.
    const qint64 older = stored(QDate(2023, 6, 1), olderSession);
    const qint64 own = stored(gDailyDate);
    delete f.data();
    open();
    // The window opens on the purchase of the current session.
    ASSERT_EQ(shown(), own);
    // A purchase of another session is not in the window's list.
    expectSearchChoicesAndNewWithoutSession(
        f, messages(), QStringLiteral("Search Window - Purchase Vouchers"), own, older);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Medivane"))
        << "the application's own title";
}

TEST_F(PurchaseInvoice, AutoPrintFollowsTheSaveOfAUserWhoMayPrint) {
    const PrintedToPdf direct;
    // Set before the window opens, because the Auto Print box takes its start value from it then.
    gAutoPrintSales = true;
    delete f.data();
    open();
    EXPECT_TRUE(f->chk_AutoPrint->isChecked());
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Style-1"));
    startNew();
    line(101, "1", "10", "12");
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // One save gives one print, and the PDF read next shows that it was this invoice.
    EXPECT_EQ(direct.count(), 1);
    EXPECT_TRUE(
        testsupport::pdfText(direct.pdf()).contains(QLatin1String("Purchase Bill Invoice")));
    // The same save by a user without PRINT. The setting is still on, so only the missing right
    // can keep the count at 1.
    delete f.data();
    testsupport::grantRights(conn(), {QStringLiteral("mnuInvPurchase")},
                             QStringLiteral("ADD NEW, EDIT"));
    open();
    startNew();
    line(101, "1", "10", "12");
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(direct.count(), 1) << "no right to print";
    gAutoPrintSales = false;
}

TEST_F(PurchaseInvoice, OnlyTheSaveOfANewPurchaseDisablesTheMainWindow) {
    // A plain widget takes the place of the main window, so that the counter can see it being
    // disabled and enabled.
    QWidget mainWindow;
    ui::setMainWindow(&mainWindow);
    DisabledCounter disabled(&mainWindow);
    click(f->cmd_New);
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_PartyCode")->hasFocus())
        << "New starts at the supplier";
    // Answers the question that closing an unsaved purchase asks. New and this Close add nothing
    // to the count, which is still 1 after the first save.
    messages().answerYes();
    f->Close();
    startNew();
    line(101, "2", "11", "13");
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(disabled.times, 1) << "the save";
    EXPECT_TRUE(mainWindow.isEnabled());
    // A refused posting enables it again.
    startNew();
    line(101, "1", "11", "13");
    // Cleared after the line is entered, so the window accepts the purchase and the posting is
    // what refuses it.
    gPurchaseAccount = 0;
    click(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // The refused save has disabled the main window once more; the next check shows that it did
    // not stay so.
    EXPECT_EQ(disabled.times, 2);
    EXPECT_TRUE(mainWindow.isEnabled());
    // Put back because the update below posts again.
    gPurchaseAccount = kPurchase;
    messages().answerYes();
    f->Close();
    // An update and a delete leave it usable.
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_ProductCode")->hasFocus())
        << "Edit starts at the lines";
    type(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral("Checked"));
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesInfo WHERE SalesID = ? AND Remarks = 'Checked'"),
              {shown()}),
        1);
    messages().answerYes();
    click(f->cmd_Delete);
    // The refused purchase was not stored, so the one deleted here was the only one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE Type = 'PURCHASE'")),
              0);
    // Still 2 after an update and a delete.
    EXPECT_EQ(disabled.times, 2);
    // The widget is local to this test, so the application must let go of its address before it is
    // destroyed.
    ui::setMainWindow(nullptr);
}

// One purchase of the day before and one of the working day. The reference is gDailyDate, not the
// computer's date.
TEST_F(PurchaseInvoice, ABackDatedPurchaseIsLockedUnlessBackDatedChangesAreAllowed) {
    const qint64 yesterday = stored(gDailyDate.addDays(-1));
    const qint64 today = stored(gDailyDate);
    delete f.data();
    open();
    expectBackDateLockOf(f, today, yesterday);
}

TEST_F(PurchaseInvoice, GoFindsANumberInTheSessionShownOnly) {
    // Numbers 1 and 2 of the older session, number 1 of this one.
    const qint64 older = stored(QDate(2023, 6, 1), olderSession);
    // Takes number 2 in the older session. The current session has a number 1 only, so a search
    // that ignored the session would find this one.
    stored(QDate(2023, 6, 2), olderSession);
    const qint64 own = stored(gDailyDate);
    ASSERT_GT(older, 0);
    delete f.data();
    open();
    ASSERT_EQ(shown(), own);
    type(f->txt_VNo, QStringLiteral("2"));
    click(f->cmd_GO);
    // A number not found leaves the purchase shown as it was.
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
    EXPECT_EQ(shown(), own);
    type(f->txt_VNo, QStringLiteral("1"));
    click(f->cmd_GO);
    EXPECT_EQ(shown(), own) << "this session's number 1, not the older one's";
    EXPECT_TRUE(f->cmd_New->hasFocus());
}

// Three purchases, so that the one deleted first has a neighbour on both sides. After the middle
// one goes, the window shows the one before it; after the first one goes, there is nothing before
// it and the third is shown.
TEST_F(PurchaseInvoice,
       ADeleteTakesThePurchaseItsStockAndVouchersLeavesThePricesAndShowsANeighbour) {
    const qint64 first = stored(gDailyDate);
    const qint64 second = stored(gDailyDate);
    const qint64 third = stored(gDailyDate);
    // 9 and 11 match neither the purchases' rate of 10 nor the prices from SetUp, so a delete that
    // wrote any of those back would be noticed.
    owner().execute(
        QStringLiteral(
            "UPDATE gen_ProductsInfo SET UnitPrice = 9, SalePrice = 11 WHERE ProductID = ?"),
        {gauze});
    // Read before the delete, since the links go with the purchase.
    const Links l = links(second);
    delete f.data();
    open();
    f->ShowKey(second);
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    expectDocumentGone(second, QStringLiteral("PURCHASE"));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {l.account}), 0);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM gen_ProductsInfo WHERE ProductID = ? AND UnitPrice = 9 AND "
                  "SalePrice = 11"),
              {gauze}),
        1)
        << "a delete leaves the prices";
    EXPECT_EQ(shown(), first);
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(shown(), third);
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// ---- the prices an update writes, beside another workstation
// -------------------------------------

// The product's prices as stored: its purchase price, then its sale price.
std::pair<double, double> pricesOf(db::Connection& c, qint64 product) {
    // Read through the connection given, so a test sees what is stored and not what its window
    // still shows. The pair is compared exactly, with the same decimals that were typed.
    const db::RecordSet p = c.query(
        QStringLiteral("SELECT UnitPrice, SalePrice FROM gen_ProductsInfo WHERE ProductID = ?"),
        {product});
    return {p.number(QStringLiteral("UnitPrice")), p.number(QStringLiteral("SalePrice"))};
}

// The product window's rate change at another workstation: the product's lock, then the price.
void rateChangedElsewhere(db::Connection& c, qint64 product, double salePrice) {
    // The lock comes before the write and lasts as long as the caller's transaction. A save that
    // wants the same product has to wait until that transaction ends.
    db::lockRows(c, QStringLiteral("gen_ProductsInfo"), {product});
    c.execute(QStringLiteral("UPDATE gen_ProductsInfo SET SalePrice = ? WHERE ProductID = ?"),
              {salePrice, product});
}

// A purchase shown and opened by Edit; another workstation sets the gauze's sale rate to 77.7 as
// the product window does. An Update of the remarks alone, and one that changes nothing, write no
// price: the 77.7 stays. A line whose rate the clerk changed is refused in the changed-meanwhile
// words naming the product, waiting for the other's lock first, with nothing written and the
// stored sale rate shown in the line; pressed again, it writes the purchase rate typed, under the
// sale rate of the other.
TEST_F(PurchaseInvoice, AnUpdateWritesOnlyThePricesItChangedAndNeverOverAnotherWorkstations) {
    startNew();
    line(101, "4", "11", "13");
    // Saves and gives back the id of the purchase then shown.
    const qint64 id = savedShown(f);
    ASSERT_EQ(pricesOf(conn(), gauze), std::make_pair(11.0, 13.0));
    for (const bool remarks : {true, false}) {
        SCOPED_TRACE(remarks ? "remarks typed" : "nothing changed");
        messages().answerYes();
        click(f->cmd_Edit);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
        // The other workstation has a connection of its own and writes after Edit has read the
        // purchase. Its change is committed before the save here begins, so this loop tests old
        // values in the window, not waiting for a lock.
        testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
            db::Transaction t(c);
            rateChangedElsewhere(c, gauze, 77.7);
            t.commit();
        });
        // An empty text means that the other side finished without an error.
        ASSERT_EQ(other.join(), QString());
        if (remarks)
            type(testsupport::field<QLineEdit>(f, "txt_Remarks"),
                 QStringLiteral("Batch came late"));
        EXPECT_EQ(savedShown(f), id);
        // The window still holds 13 for the sale rate. Writing the line's rates without looking
        // would put the 13 back.
        EXPECT_EQ(pricesOf(conn(), gauze), std::make_pair(11.0, 77.7));
        // Both rounds need the same start, so the price is set back and ShowKey() lets the window
        // read it again.
        owner().execute(QStringLiteral("UPDATE gen_ProductsInfo SET SalePrice = 13 WHERE "
                                       "ProductID = ?"),
                        {gauze});
        f->ShowKey(id);
    }

    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    f->takeLineBack(0);
    // The sale rate of 13 still stands: 15% over 11.3 is 12.995, so the line can be added with
    // only its purchase rate changed.
    type(testsupport::field<QLineEdit>(f, "txt_PRate"), QStringLiteral("11.3"));
    click(f->cmd_AddEntry);
    ASSERT_EQ(lineCount(), 1) << messages().lastText().toStdString();
    messages().clear();
    // Starts the save while the other's change is not yet finished. The save has to wait for the
    // product's lock and compare the prices after it, or it would miss the 77.7.
    const QString error = testsupport::actAfterAnotherWrites(
        conn(), [&](db::Connection& c) { rateChangedElsewhere(c, gauze, 77.7); },
        [&] { click(f->cmd_New); });
    ASSERT_EQ(error, QString());
    EXPECT_EQ(messages().lastText(),
              inventory_master::ProductChanged(gauze, QStringLiteral("Gauze")).message());
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(pricesOf(conn(), gauze), std::make_pair(11.0, 77.7));
    // The stored line still has its old rate of 11, so the refusal came without replacing the
    // purchase's lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND "
                                   "UnitRate = 11"),
                    {id}),
              1);
    // The refusal also brings the line up to date. That is what lets the same save succeed when it
    // is pressed again.
    EXPECT_EQ(cell(1, "SalePrice"), QStringLiteral("77.7")) << "the sale rate as stored";
    EXPECT_EQ(savedShown(f), id) << messages().lastText().toStdString();
    // Each price comes from the side that changed it: 11.3 from this window, 77.7 from the other
    // workstation.
    EXPECT_EQ(pricesOf(conn(), gauze), std::make_pair(11.3, 77.7));
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// An older purchase shown and opened by Edit while another workstation saves a newer one that sets
// the gauze's prices to 14 and 17: its remarks alone updated leave the newer purchase's prices; its
// rate changed is refused, naming the product, with nothing of it written. A new purchase whose
// line proposes the prices as they were shown sets none of them over the newer ones either.
TEST_F(PurchaseInvoice, AnOlderPurchaseUpdatedNeverPutsBackTheRatesOfANewerOne) {
    startNew();
    line(101, "4", "11", "13");
    const qint64 older = savedShown(f);
    // Called three times, each at a different moment of the work in the window. It builds its
    // purchase afresh and checks that the prices really stand at 14 and 17 before the window goes
    // on.
    const auto newerPurchase = [&] {
        // 28 is the line's 2 at 14.
        inventory_posting::InventoryDocument d = document(QStringLiteral("PURCHASE"), 28);
        d.partyId = supplier;
        d.lines = {{.productId = gauze, .quantity = 2, .unitRate = 14, .salePrice = 17}};
        testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
            Cls_Purchase posting;
            db::Transaction t(c, db::Transaction::Save);
            // The store answers a refusal with 0. The exception turns it into an error text that
            // join() returns, so the test does not go on without the newer purchase.
            if (inventory_posting::SaveNewDocument(c, d, &posting) == 0)
                throw std::runtime_error("the newer purchase was refused");
            t.commit();
        });
        ASSERT_EQ(other.join(), QString());
        ASSERT_EQ(pricesOf(conn(), gauze), std::make_pair(14.0, 17.0));
    };
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    newerPurchase();
    type(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral("Checked"));
    EXPECT_EQ(savedShown(f), older);
    EXPECT_EQ(pricesOf(conn(), gauze), std::make_pair(14.0, 17.0));

    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // Puts the old prices back before the line is taken back, so that the entry row starts from 11
    // and 13. The newer purchase comes only after the line is added again.
    owner().execute(QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = 11, SalePrice = 13 "
                                   "WHERE ProductID = ?"),
                    {gauze});
    f->takeLineBack(0);
    type(testsupport::field<QLineEdit>(f, "txt_PRate"), QStringLiteral("11.3"));
    click(f->cmd_AddEntry);
    newerPurchase();
    messages().clear();
    click(f->cmd_New);
    // The purchase rate was changed from 11 to 11.3 while the stored one became 14, so the save is
    // refused and does not choose between them.
    EXPECT_EQ(messages().lastText(),
              inventory_master::ProductChanged(gauze, QStringLiteral("Gauze")).message());
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(pricesOf(conn(), gauze), std::make_pair(14.0, 17.0));
    // The edit is left unsaved, and closing it asks first.
    messages().answerYes();
    click(f->cmd_Close);

    // A new purchase's line at the rates proposed when the product was chosen.
    owner().execute(QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = 11, SalePrice = 13 "
                                   "WHERE ProductID = ?"),
                    {gauze});
    startNew();
    // 11 and 13 are the prices proposed, so the clerk has changed nothing. The save goes through
    // without a refusal and leaves the 14 and 17 that came in meanwhile.
    line(101, "1", "11", "13");
    newerPurchase();
    savedShown(f);
    EXPECT_EQ(pricesOf(conn(), gauze), std::make_pair(14.0, 17.0));
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

} // namespace

namespace {

// The purchase's product rules: a discontinued product typed by its code shows its stored rates
// and stock, and the line is refused for its title; an unpriced product picked in the list leaves
// the code box as typed, the rates "0" and no stock. The print style list is open in every mode
// and the expiry picker too (no mode touches either), Auto Print while browsing only.
TEST_F(PurchaseInvoice, ADiscontinuedCodeShowsItsRatesAnUnpricedChoiceKeepsTheCodeTyped) {
    // Retired but priced, and given a stock of 4 below. It shows that a code is looked up in the
    // products themselves, while the combo offers the active ones.
    const qint64 retired = owner().insertReturningId(
        QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, UnitPrice, "
                       "SalePrice, Discontinue) VALUES (103, 'Retired Swab', 30, 36, 1)"),
        {}, QStringLiteral("ProductID"));
    stock(retired, 4);
    // No purchase price is given, so it stays Null. The sale price of 5 does not make the product
    // count as priced.
    owner().execute(
        QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, SalePrice, "
                       "Discontinue) VALUES (104, 'Sample Pack', 5, 0)"));
    // The window was opened before these two products existed.
    delete f.data();
    open();
    auto* style = f->Cbo_PrintStyle;
    auto* expiry = testsupport::field<ui::DateBox>(f, "dtp_Expiry");
    EXPECT_TRUE(style->isEnabled());
    EXPECT_TRUE(expiry->isEnabled());
    EXPECT_TRUE(f->chk_AutoPrint->isEnabled());
    startNew();
    EXPECT_TRUE(style->isEnabled());
    EXPECT_TRUE(expiry->isEnabled());
    EXPECT_FALSE(f->chk_AutoPrint->isEnabled());

    auto* code = testsupport::field<QLineEdit>(f, "txt_ProductCode");
    auto* product = testsupport::field<ui::DataCombo>(f, "dbc_Product");
    auto* stockLabel = testsupport::field<QLabel>(f, "lbl_StockQty");
    type(code, QStringLiteral("103"));
    // The rates and the stock appear although the combo has no choice. The missing choice is what
    // stops the line further down.
    EXPECT_FALSE(product->hasChoice());
    EXPECT_EQ(box("txt_PRate"), QStringLiteral("30"));
    EXPECT_EQ(box("txt_SRate"), QStringLiteral("36"));
    EXPECT_EQ(stockLabel->text(), QStringLiteral("4"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("1"));
    click(f->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Product Title is Missing"));
    EXPECT_EQ(lineCount(), 0);

    click(f->cmd_ClearEntry);
    // No product has this code. It only gives the box a text that the choice from the list could
    // overwrite.
    type(code, QStringLiteral("9"));
    // With the focus in the combo, the change of index counts as the user's own pick.
    product->setFocus();
    product->setCurrentIndex(product->findText(QStringLiteral("Sample Pack")));
    EXPECT_TRUE(product->hasChoice());
    // The product is chosen, yet the code box keeps the 9, because a product without a purchase
    // price does not write its code.
    EXPECT_EQ(code->text(), QStringLiteral("9"));
    EXPECT_EQ(box("txt_PRate"), QStringLiteral("0"));
    EXPECT_EQ(stockLabel->text(), QString());
    // A priced one writes its code.
    product->setCurrentIndex(product->findText(QStringLiteral("Saline")));
    EXPECT_EQ(code->text(), QStringLiteral("102"));
    // The purchase is still unsaved, so the question on closing needs its answer ready.
    messages().answerYes();
    f->Close();
}

} // namespace
