// The purchase return driven as a user drives it: Go in its two roles (a return by its number
// while browsing, the return filled from a purchase invoice while entering), the stock question,
// two workstations numbering at once, a refused posting, an update and the party on the print.
#include "Keyboard.h"
#include "PostingFixture.h"
#include "WindowDriving.h"

#include "OtherWorkstation.h"
#include "platform/db/Rounding.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "purchases/frm_PurchaseReturnStyle1.h"
#include "search/frm_SearchWindowSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test starts with a fixture that writes the master data and rights, sets the global settings
// and opens the window. It then drives the window by clicks and typed text, and compares the
// boxes, the grid and the message texts with the rows in the database. The settings are
// process-wide globals and the window works on them, so a test changes them before the step that
// depends on them, and the fixture puts them back. Answers to questions are given before the click
// that raises the question.
constexpr int kSupplierCode = 501;

// The window, with a line taken back as a double-click on it does.
class Return : public purchases::frm_PurchaseReturnStyle1 {
public:
    using DocumentForm::takeLineBack;
    using InventoryDocumentForm::lineChosen; // a double-click on a line
};

// Setup order matters here: the base fixture first, then party, products and rights, then the
// globals, and the window last, so that it opens on finished data.
class PurchaseReturn : public DocumentWindowTest<Return> {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        // A fatal assertion in the base only leaves the base's own SetUp, so without this check
        // the statements below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The text code and the number written to the party's row come from one constant, so what
        // is typed and what is stored cannot drift apart.
        partyCode = QString::number(kSupplierCode);
        owner().execute(
            QStringLiteral("UPDATE gen_PartiesInfo SET PartyCode = ?, ShowIn = 1, Discontinue = 0 "
                           "WHERE PartyID = ?"),
            {kSupplierCode, supplier});
        // One price for all products gives the tests their default rate: a line added without a
        // rate of its own costs 10 a piece, so two pieces make 20.
        owner().execute(QStringLiteral(
            "UPDATE gen_ProductsInfo SET UnitPrice = 10, SalePrice = 12, Discontinue = 0"));
        owner().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 0"));
        testsupport::grantRights(conn(), {QStringLiteral("mnuInv_PReturnVoucher")},
                                 QStringLiteral("ADD NEW, EDIT, DELETE, PRINT"));
        // The settings are the program's globals: each test starts from the same.
        gCheckStockQtyInSales = false;
        gAllowDuplicateInSystemVouchers = false;
        gMyCashPartyID = 0;
        ui::setMainWindow(&mainWindow);
        open();
    }
    // The automatic print and the default print style are not set in SetUp. This is where they
    // return to their defaults, so a test that changes them does not pass them on to the next.
    void afterWindowClosed() override {
        ui::setMainWindow(nullptr);
        gAutoPrintSales = false;
        gDefaultPurchasePrintStyle = QStringLiteral("Style-1");
        gCheckStockQtyInSales = false;
        gMyCashPartyID = 0;
    }
    QLineEdit* box(const char* name) const { return testsupport::field<QLineEdit>(f, name); }

    // A purchase invoice of the supplier in the session, with its lines (product, quantity, rate,
    // batch), its number given by the store.
    qint64 invoice(int inSession, QList<inventory_posting::InventoryLine> lines, double expense = 0,
                   double discount = 0, double cash = 0) {
        // The lines arrive by value and are moved on, so the caller's list is copied at most once.
        // The number that comes back is the voucher number, which is what the tests type into the
        // window.
        return storedInvoice(QStringLiteral("PURCHASE"), inSession, supplier,
                             QStringLiteral("Rep. Khan"), std::move(lines), expense, discount,
                             cash);
    }
    void go(const QString& number) { goWith(f, number); }
    // The text of a line's column, `row` counted from 0.
    QString cell(int row, const char* column) const { return lineCell(f, row, column); }
    qint64 saved() { return savedShown(f); }

    // The global main window pointer refers to this member from SetUp on, so it has to be cleared
    // before the fixture is destroyed; afterWindowClosed does that.
    QWidget mainWindow;
};

// The same number 1 exists three times here: as an invoice of the earlier session, as an invoice
// of this session and as a return. Which one Go brings depends on the mode and the session alone.
TEST_F(PurchaseReturn, GoFindsAReturnWhileBrowsingAndAnInvoiceOfTheSessionWhileEntering) {
    invoice(olderSession, {{.productId = productB, .quantity = 1, .unitRate = 1}}); // No. 1 of 2023
    invoice(olderSession,
            {{.productId = productB, .quantity = 1, .unitRate = 1}}); // No. 2 of 2023 only
    // This invoice holds product A while the earlier session's No. 1 holds product B, so the
    // product code in the filled grid tells which of the two was read.
    invoice(session, {{.productId = productA, .quantity = 2, .unitRate = 10}}); // No. 1 of now
    startNew();
    line(1, "1");
    // The key of return No. 1 is kept, and a second return is saved after it, so that finding No.
    // 1 has to move away from the one last shown.
    const qint64 first = saved();
    startNew();
    line(1, "1");
    saved();
    struct Case {
        const char* number;
        // A null pointer stands for a number that is found; the loops then expect no message at
        // all.
        const char* message; // none: found
    } const browsing[] = {{"", "Invalid Voucher No..."},
                          {"0", "Invalid Voucher No..."},
                          {"3", "Sorry.. Voucher No Not Found..."},
                          {"1", nullptr}};
    for (const Case& c : browsing) {
        SCOPED_TRACE(c.number);
        // Cleared before each Go, so that the text compared below can only come from this case and
        // not from the one before it.
        messages().clear();
        go(QLatin1String(c.number));
        EXPECT_EQ(messages().lastText(), c.message ? QString::fromLatin1(c.message) : QString());
        if (c.message) {
            EXPECT_TRUE(f->txt_VNo->hasFocus());
        }
    }
    EXPECT_EQ(f->navigation().currentKey, first);

    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_TRUE(f->cmd_GO->isEnabled());
    // The case that succeeds stands last, because the checks inside the loop rely on the grid
    // still being empty after every refused number.
    const Case entering[] = {
        {"", "Invalid Voucher No..."},
        {"0", "Invalid Voucher No..."},
        {"2", "Sorry.. Voucher No Not Found..."}, // only in the earlier session
        {"1.5", "Sorry.. Voucher No Not Found..."},
        {"1", nullptr}};
    for (const Case& c : entering) {
        SCOPED_TRACE(c.number);
        messages().clear();
        go(QLatin1String(c.number));
        EXPECT_EQ(messages().lastText(), c.message ? QString::fromLatin1(c.message) : QString());
        if (c.message) {
            EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_SVNo")->hasFocus());
            // The grid counts one row more than it has lines, so 1 means no lines and 2 means one
            // line. The row numbers given to cell() leave that extra row out.
            EXPECT_EQ(f->Grid->rows(), 1) << "nothing changes";
        }
    }
    // Only this session's invoice No. 1 came, and the return keeps its own number.
    ASSERT_EQ(f->Grid->rows(), 2);
    EXPECT_EQ(cell(0, "ProductCode"), QStringLiteral("1"));
    // Returns 1 and 2 are stored, so the new one shows 3. Taking over the invoice's number would
    // show 1 here.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("3"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Remarks")->text(), QStringLiteral("PRV.No. 3"));
    EXPECT_TRUE(f->cmd_New->hasFocus());
    // The invoice number takes a digit after "12.", never a second point, whatever the
    // return's own number holds.
    for (const auto& [key, after] : {std::pair{"5", "12.5"}, std::pair{".", "12."}}) {
        type(testsupport::field<QLineEdit>(f, "txt_SVNo"), QStringLiteral("12."));
        testsupport::keyClicks(testsupport::field<QLineEdit>(f, "txt_SVNo"), QLatin1String(key));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_SVNo")->text(), QLatin1String(after))
            << key;
    }
    // A whole number is put back first, so that the cancel below has a known value to keep and the
    // new return a value to empty.
    type(testsupport::field<QLineEdit>(f, "txt_SVNo"), QStringLiteral("1"));
    // A new return empties the invoice number; a clear by Cancel keeps it.
    messages().answerYes();
    click(f->cmd_Close);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_SVNo")->text(), QStringLiteral("1"));
    EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_SVNo")->isEnabled());
    click(f->cmd_New);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_SVNo")->text(), QString());
}

// Loading differs from typing in three ways checked here: lines are not asked about stock, the
// same product may come twice, and the amounts are taken unrounded. The totals are worked out
// afresh all the same.
TEST_F(PurchaseReturn, FillingCopiesTheInvoiceAndReplacesEveryLineWithoutTheLineChecks) {
    gAllowDuplicateInSystemVouchers = false;
    gCheckStockQtyInSales = true; // and no stock of either product
    const qint64 product3 = product(3, QStringLiteral("Cotton"));
    owner().execute(
        QStringLiteral(
            "UPDATE gen_ProductsInfo SET UnitPrice = 0.125, Discontinue = 0 WHERE ProductID = ?"),
        {product3});
    // The lists are read again, so that the window knows the product added after it was opened.
    f->FillCombo();
    const qint64 full = invoice(session,
                                {{.productId = productA,
                                  .quantity = 3,
                                  .unitRate = 0.125,
                                  .remarks = QStringLiteral("B-7")},
                                 {.productId = productA, .quantity = 2, .unitRate = 10},
                                 {.productId = productB, .quantity = 1, .unitRate = 5}},
                                4, 1.5, 20);
    // The stored gross is made wrong on purpose. The lines give 29.38, so a window that merely
    // copied the header would show 99 and fail below.
    owner().execute(
        QStringLiteral("UPDATE data_SalesInfo SET GrossAmount = 99 WHERE Type = 'PURCHASE'"));
    const qint64 empty = invoice(session, {}, 7, 0, 3);
    // The condition is on SalesVNo, because invoice() returns the voucher number and not the key
    // of the row.
    owner().execute(
        QStringLiteral(
            "UPDATE data_SalesInfo SET GrossAmount = 55 WHERE SalesVNo = ? AND Type = 'PURCHASE'"),
        {empty});
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    // A line typed by hand goes, and a typed 3 x 0.125 rounds.
    gCheckStockQtyInSales = false;
    // The stock check is off only for this typed line, which would otherwise raise the question,
    // and is on again before Go, so that the silence of the loaded lines means something.
    line(3, "3");
    EXPECT_EQ(cell(0, "Amount"), QStringLiteral("0.38"));
    gCheckStockQtyInSales = true;
    go(QString::number(full));
    EXPECT_EQ(messages().unansweredQuestions(), 0) << "no stock question for loaded lines";
    // Three loaded lines and the extra row make 4; had the typed line stayed, there would be 5.
    ASSERT_EQ(f->Grid->rows(), 4);
    EXPECT_EQ(cell(0, "Remarks"), QStringLiteral("B-7"));
    EXPECT_EQ(cell(0, "UnitRate"), QStringLiteral("0.125"));
    // The same 3 x 0.125 that was 0.38 when typed stays 0.375 when it is loaded.
    EXPECT_EQ(cell(0, "Amount"), QStringLiteral("0.375"));
    EXPECT_EQ(cell(1, "ProductCode"), QStringLiteral("1")) << "the same product twice";
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PartyCode")->text(),
              QString::number(kSupplierCode));
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Party")->boundId(), supplier);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
              QStringLiteral("Rep. Khan"));
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_Balance")->text(), QString())
        << "no balance looked up";
    // The totals again from the lines: 0.38 + 20 + 5, the expense and the discount.
    EXPECT_EQ(box("txt_NetQty")->text(), QStringLiteral("3"));
    EXPECT_EQ(box("txt_TotalAmount")->text(), QStringLiteral("25.38"));
    // 25.38 from the lines and 4 expense make 29.38, and less the discount of 1.5 the net is
    // 27.88. The first line enters the total as 0.38 although its own cell shows 0.375.
    EXPECT_EQ(box("txt_GrossAmount")->text(), QStringLiteral("29.38"));
    EXPECT_EQ(box("txt_SpecicalDisc")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(box("txt_NetAmount")->text(), QStringLiteral("27.88"));
    EXPECT_EQ(box("txt_CashPaid")->text(), QStringLiteral("20"));
    // Leaving the window and coming back changes nothing.
    ASSERT_TRUE(testsupport::comeBackTo(f));
    EXPECT_EQ(f->Grid->rows(), 4);
    EXPECT_EQ(box("txt_NetAmount")->text(), QStringLiteral("27.88"));

    // An invoice without lines brings its header and leaves the grid empty.
    go(QString::number(empty));
    EXPECT_EQ(f->Grid->rows(), 1);
    EXPECT_EQ(box("txt_Expense")->text(), QStringLiteral("7"));
    // With no lines to add up, the stored gross of 55 stays as it is, although the expense alone
    // is 7.
    EXPECT_EQ(box("txt_GrossAmount")->text(), QStringLiteral("55"));
    EXPECT_EQ(box("txt_CashPaid")->text(), QStringLiteral("3"));
    // The same button starts a return while browsing and saves it while entering, so this click is
    // an attempt to save the empty return.
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Saving Validation"));

    // Saved, the return holds the loaded lines and takes them out of stock; nothing names the
    // invoice.
    go(QString::number(full));
    // Each product gives one string, its two prices joined by a slash. The fixed order by
    // ProductID makes two such lists comparable entry by entry.
    const auto prices = [this] {
        QStringList out;
        db::RecordSet rs = conn().query(QStringLiteral(
            "SELECT ProductID, UnitPrice, SalePrice FROM gen_ProductsInfo ORDER BY ProductID"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("UnitPrice")) + QLatin1Char('/') +
                       rs.text(QStringLiteral("SalePrice"));
        return out;
    };
    // Read before saving. Product B is returned at 5 while its price is 10, so a save that wrote
    // the line's rate back to the product would change this list.
    const QStringList pricesBefore = prices();
    const qint64 id = saved();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}), 3);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'PRETURN' "
                  "AND StockIn = 0 AND StockOut > 0"),
              {id}),
        3);
    EXPECT_EQ(prices(), pricesBefore) << "no price changed";
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// A line filled from the invoice keeps its unrounded amount: in the stock row it is saved with,
// and taken back and added again unchanged; a quantity changed works it out anew.
TEST_F(PurchaseReturn, AFilledLineKeepsItsOwnAmountInItsStockRowAndWhenTakenBack) {
    const qint64 number =
        invoice(session, {{.productId = productA, .quantity = 3, .unitRate = 0.125},
                          {.productId = productB, .quantity = 3, .unitRate = 0.125}});
    click(f->cmd_New);
    go(QString::number(number));
    ASSERT_EQ(f->Grid->rows(), 3);
    // Taking a line back removes it from the grid, and adding it puts it at the end. The order
    // goes from A, B to B, A, which is why the amount is looked for in row 1 next.
    f->lineChosen(0);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Amount")->text(), QStringLiteral("0.375"));
    click(f->cmd_AddEntry);
    EXPECT_EQ(cell(1, "Amount"), QStringLiteral("0.375"));
    // Row 0 is now product B. With quantity 2 its amount becomes 2 x 0.125 = 0.25, and it goes
    // back behind product A.
    f->lineChosen(0);
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("2"));
    click(f->cmd_AddEntry);
    EXPECT_EQ(cell(1, "Amount"), QStringLiteral("0.25"));
    const qint64 id = saved();
    const auto outAmount = [&](qint64 product) {
        return conn()
            .scalar(
                QStringLiteral(
                    "SELECT OutAmount FROM data_StockInfo WHERE VoucherID = ? AND Type = 'PRETURN' "
                    "AND ProductID = ?"),
                {id, product})
            .toDouble();
    };
    // A posting that rounded to two places would store 0.38 here. Both expected amounts are exact
    // in binary, so the comparison needs no tolerance.
    EXPECT_DOUBLE_EQ(outAmount(productA), 0.375);
    EXPECT_DOUBLE_EQ(outAmount(productB), 0.25);
}

TEST_F(PurchaseReturn, TheStockQuestionAsksOnlyAboveTheStockAndAnEditCountsTheReturnsOwn) {
    gCheckStockQtyInSales = true;
    // This purchase puts five pieces into stock, the limit that the quantities 5 and 6 are
    // measured against below.
    invoice(session, {{.productId = productA, .quantity = 5, .unitRate = 10}});
    startNew();
    // The answer has to be ready before the line is added, because the question comes up inside
    // that call.
    messages().answerNo();
    line(1, "6");
    ASSERT_EQ(messages().unansweredQuestions(), 0);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("There is InSufficent Stock Qty For This Product [ Paracetamol ] \r\n "
                             "Do You Want To Stock "
                             "Out This Product in Negative Stock..."));
    EXPECT_EQ(f->Grid->rows(), 1);
    EXPECT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Product")->hasFocus());
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Quantity")->text(), QStringLiteral("6"))
        << "the entry line keeps what was typed";
    messages().answerYes();
    // The refused entry is still in its boxes, so the same six pieces are offered again without
    // typing, this time with Yes.
    click(f->cmd_AddEntry);
    EXPECT_EQ(f->Grid->rows(), 2) << "Yes adds the line";
    f->takeLineBack(0);
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("5"));
    // The earlier question is dropped from the record, so that the empty list expected below
    // speaks only for the quantity of 5.
    messages().clear();
    click(f->cmd_AddEntry);
    EXPECT_EQ(f->Grid->rows(), 2) << "equal to the stock passes";
    EXPECT_EQ(messages().texts(), QStringList{});
    const qint64 id = saved();
    // Now no stock is left, but an edit counts the five the return itself holds.
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // Available is now 0 in stock plus the 5 this return has taken out. Without its own five, an
    // unchanged line could not be added again without a question.
    f->takeLineBack(0);
    messages().clear();
    click(f->cmd_AddEntry);
    EXPECT_EQ(messages().texts(), QStringList{});
    EXPECT_EQ(f->Grid->rows(), 2);
    // One more than the return's own five asks.
    f->takeLineBack(0);
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("6"));
    messages().answerNo();
    click(f->cmd_AddEntry);
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    EXPECT_TRUE(messages().lastText().startsWith(QStringLiteral("There is InSufficent Stock")));
    EXPECT_EQ(f->Grid->rows(), 1);
    // The edit was never saved, so the stored line still has the 5, whatever happened in the grid.
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND Quantity = 5"),
                    {id}),
              1);
}

// A missing price has two effects: typing the code selects no product, while the list does offer
// it, but with rate 0, which has to be replaced before the line is accepted.
TEST_F(PurchaseReturn, AProductWithoutAPurchasePriceIsNotTakenByItsCodeAndAsksForARateInTheList) {
    owner().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = NULL WHERE ProductID = ?"),
        {productB});
    f->FillCombo();
    startNew();
    line(2, "1");
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Product Title is Missing"));
    EXPECT_EQ(f->rateBoxes().value(0)->text(), QStringLiteral("0"));
    // The failed entry is cleared, so that the choice from the list starts from empty boxes.
    click(f->cmd_ClearEntry);
    testsupport::field<ui::DataCombo>(f, "dbc_Product")->setFocus();
    testsupport::field<ui::DataCombo>(f, "dbc_Product")->setBoundText(QString::number(productB));
    ASSERT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Product")->hasChoice());
    EXPECT_EQ(f->rateBoxes().value(0)->text(), QStringLiteral("0"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("1"));
    click(f->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Product Rate is Missing"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Missing Informtion"));
    // The rate is the only thing changed since the refusal, so the line now going in shows that
    // nothing else was wrong with it.
    type(f->rateBoxes().value(0), QStringLiteral("3"));
    click(f->cmd_AddEntry);
    EXPECT_EQ(f->Grid->rows(), 2);
    EXPECT_EQ(cell(0, "UnitRate"), QStringLiteral("3"));
}

TEST_F(PurchaseReturn, TwoWorkstationsSavingAtOnceStoreTwoNumbersEachRemarkItsOwn) {
    // The window shows number 1 and puts it into the remark before anything is stored. That number
    // is only a proposal, and the other workstation takes it first.
    startNew();
    line(1, "1");
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Remarks")->text(), QStringLiteral("PRV.No. 1"));
    // Declared outside the callbacks and filled in by reference, so that both results can be
    // compared once both saves are over.
    qint64 theirs = 0;
    qint64 id = 0;
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [&](db::Connection& other) {
            inventory_posting::InventoryDocument d = document(QStringLiteral("PRETURN"), 10);
            // The same remark as the window shows, so both documents set out claiming number 1.
            d.remarks = QStringLiteral("PRV.No. 1");
            Cls_PReturn posting;
            // A failed assertion here leaves only this callback; theirs would then stay 0 and the
            // check after the saves would fail as well.
            ASSERT_NE(inventory_posting::SaveNewDocument(other, d, &posting), 0);
            // The save writes the number it was given into the document, so it is read only
            // afterwards.
            theirs = d.salesVNo;
        },
        [&] { id = saved(); });
    EXPECT_EQ(error, QString());
    EXPECT_EQ(theirs, 1);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    // The remark has to follow the number finally given. If only the number moved on to 2, the
    // stored remark would still name the other workstation's return.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesInfo WHERE SalesID = ? AND SalesVNo = 2 AND "
                  "Remarks = 'PRV.No. 2'"),
              {id}),
        1);
}

TEST_F(PurchaseReturn, ARefusedPostingStoresNothingAndAnUpdateKeepsNumberAndUser) {
    // With no purchase return account set, the posting cannot be made, which makes the whole save
    // fail.
    gPurchaseRAccount = 0;
    startNew();
    line(1, "2", "11");
    // The counts are taken just before the attempt, so any row left behind by a half-finished save
    // shows up as a difference.
    const QList<int> before = rowCounts();
    click(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("Error Found Posting Purchase Return Account Voucher Transaction....\n") +
            ConfiguredAccountMissing(
                QStringLiteral("Purchase Return Account is missing in Configuration...")));
    EXPECT_EQ(rowCounts(), before);
    // The main window must be usable again after a failed save as well as after a good one; this
    // is checked on both paths.
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(f->Grid->rows(), 2) << "everything typed stays";

    // The account is set again, and the same entry is carried on with a second line, so the
    // refused return is the one that is saved in the end.
    configureAccounts();
    line(2, "1", "4");
    const qint64 id = saved();
    // 2 x 11 = 22 and 1 x 4 = 4: the amounts follow the typed rates and not the product price of
    // 10. Each half of the condition fits one row, hence 2.
    EXPECT_EQ(
        count(
            QStringLiteral(
                "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'PRETURN' AND "
                "((ProductID = ? AND StockOut = 2 AND OutAmount = 22) OR (ProductID = ? AND "
                "StockOut = 1 AND OutAmount = 4))"),
            {id, productA, productB}),
        2);
    // A user number planted in the row, so that an update which wrote the current user over it
    // would be noticed.
    owner().execute(QStringLiteral("UPDATE data_SalesInfo SET EntryLoginID = 77 WHERE SalesID = ?"),
                    {id});
    f->ShowKey(id); // as stored now: an edit of what was shown before is refused as changed
    // The links are read before the edit, to show afterwards that the update kept the same account
    // voucher.
    const Links posted = links(id);
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    f->takeLineBack(1);
    // The line taken back now stands only in the entry boxes. Clearing them drops it for good, so
    // the update is saved with one line.
    click(f->cmd_ClearEntry);
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The number is still 1, so neither the refused attempt nor the update used up another one.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesInfo WHERE SalesID = ? AND SalesVNo = 1 AND "
                  "EntryLoginID = 77 AND Type = 'PRETURN'"),
              {id}),
        1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ?"), {id}), 1)
        << "the removed line leaves no stock row";
    EXPECT_EQ(links(id).account, posted.account);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

TEST_F(PurchaseReturn, ACashPartyReturnPrintsItsCustomerNameAndAnyOtherThePartysTitle) {
    // The lists are filled again after the cash party is set, and before the new return is
    // started.
    gMyCashPartyID = supplier;
    f->FillCombo();
    startNew();
    type(testsupport::field<QLineEdit>(f, "txt_CustomerName"), QStringLiteral("Walk-in Vendor"));
    line(1, "2");
    EXPECT_EQ(box("txt_CashPaid")->text(), QStringLiteral("20"))
        << "the cash party's cash follows the net";
    saved();
    struct Case {
        bool cashParty;
        const char* style;
        const char* title;
    } const cases[] = {{true, "Style-1", "Walk-in Vendor"},
                       {true, "Style-4", "Walk-in Vendor"},
                       {false, "Style-2", "Supplier"},
                       {false, "Style-3", "Supplier"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The stored return stays the same for all four cases. Only the setting changes, so the
        // name printed is decided at the time of printing.
        gMyCashPartyID = c.cashParty ? supplier : 0;
        const report::ReportObject r = printed(f, QLatin1String(c.style));
        ASSERT_FALSE(r.isNull()) << messages().lastText().toStdString();
        // Runs of spaces and line breaks become single spaces, so a title broken up by the layout
        // is still found.
        const QString text = r.text().simplified();
        for (const QString& part :
             {QStringLiteral("Purchase Return Bill Invoice"), QString::fromUtf8(c.title)})
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        // This also covers the opposite case: for an ordinary party the typed customer name must
        // not appear anywhere on the print.
        EXPECT_EQ(text.contains(QLatin1String("Walk-in Vendor")), c.cashParty);
    }
}

TEST_F(PurchaseReturn,
       AutoPrintNeedsTheRightToPrintAndNewASessionAndASearchChoiceOutsideTheListIsNotFound) {
    // Created before anything is saved, so that every automatic print of this test is caught and
    // counted here.
    const PrintedToPdf direct;
    gDefaultPurchasePrintStyle = QStringLiteral("Style-9");
    gAutoPrintSales = true;
    // The window opened by SetUp was built with the old settings, so it is destroyed and a new one
    // is opened to take up the style and the automatic print.
    delete f.data();
    open();
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Style-1"))
        << "a style of no preset";
    EXPECT_TRUE(f->chk_AutoPrint->isChecked());
    startNew();
    line(1, "1");
    const qint64 id = saved();
    EXPECT_EQ(direct.count(), 1);
    EXPECT_TRUE(
        testsupport::pdfText(direct.pdf()).contains(QLatin1String("Purchase Return Bill Invoice")));
    delete f.data();
    // Only the right to print is taken away while the automatic print stays on, so a count that
    // does not move can be put down to the right alone.
    testsupport::grantRights(conn(), {QStringLiteral("mnuInv_PReturnVoucher")},
                             QStringLiteral("ADD NEW, EDIT"));
    open();
    startNew();
    line(1, "1");
    saved();
    EXPECT_EQ(direct.count(), 1) << "no right to print";
    // The search lists the purchase returns; a choice the window does not list keeps the one shown.
    const qint64 last = f->navigation().currentKey;
    // The search has to be given a return other than the one shown, or choosing it would prove
    // nothing.
    ASSERT_NE(last, id);
    expectSearchChoicesAndNewWithoutSession(
        f, messages(), QStringLiteral("Search Window - Purchase Return Vouchers"), id, last + 1000);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Saving Validation"));
    // Two returns were saved in this test, and the attempt to start one without a session added no
    // third.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE Type = 'PRETURN'")),
              2);
}

} // namespace
