// The code-box blocks driven offscreen in a sales-invoice-like document, the model the inventory
// documents copy: a party block in the header (code and combo feeding each other, the balance
// shown only for a party picked in the combo, unknown and discontinued codes refused, the stored
// party shown again), a product block in the line-entry row (the stock in hand, F1 with the code
// typed, Enter on to the quantity), the line checks with their icons, and the lines read with
// their codes and titles and written keeping the keys read, each line with its stock row.
#include "Keyboard.h"
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "blocks/CodeBlock.h"
#include "frame/DocumentForm.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using blocks::CodeBlock;

// The form declares its invoice through data: options() names the tables and columns, the
// constructor builds the two blocks and the layout, and the overrides add the checks, the amount
// and the stock rows. DocumentForm calls the overrides while a line is added or the document is
// saved, so the tests below work through the buttons and the grid instead of calling them.
class InvoiceForm : public DocumentForm {
public:
    // Each block takes the box that follows it as a plain pointer in .next. That box has to be
    // made before the block: txt_Remarks before party_, txt_Quantity before product_. In the other
    // order the block would get the null the member starts with and have nowhere to send the
    // focus.
    InvoiceForm() : DocumentForm(options(), nullptr) {
        txt_Remarks = ui::makeLine(this, "txt_Remarks", 100);
        // The customer by code, list or F1; the balance of a party picked in the combo.
        party_ = new CodeBlock(
            this, blocks::Parties({.box = "txt_PartyCode",
                                   .combo = "dbc_Party",
                                   .caption = "lbl_Balance",
                                   .captionText = QStringLiteral("Balance"),
                                   .codeLength = 6,
                                   .figureWhenPicked = true,
                                   .next = txt_Remarks,
                                   .column = QStringLiteral("PartyID"),
                                   .missing = QStringLiteral("Party Name is Missing"),
                                   .discontinued = QStringLiteral("This Party is Discontinued")}));
        // Made ahead of the product block, which keeps the quantity box as its next stop. The
        // product block leaves figureWhenPicked unset, so its stock appears after a typed code as
        // well as after a pick in the combo, while the party's balance waits for a pick.
        txt_Quantity = ui::makeLine(this, "txt_Quantity", 5);
        txt_rate = ui::makeLine(this, "txt_rate", 8);
        // The product of a line with its stock in hand over the current session.
        product_ = new CodeBlock(
            this, blocks::Products({.box = "txt_ProductCode",
                                    .combo = "dbc_Product",
                                    .caption = "lbl_StockQty",
                                    .captionText = QStringLiteral("Stock"),
                                    .codeLength = 6,
                                    .next = txt_Quantity,
                                    .missing = QStringLiteral(" Product Title is Missing"),
                                    .discontinued = QStringLiteral("This Product is Discontinued"),
                                    .icon = ui::MessageIcon::Critical}));
        // The party is stored through its combo, whose bound value is the PartyID. The code box is
        // not listed because it is another way to reach the same choice, not a column of the
        // invoice.
        setFields({{QStringLiteral("PartyID"), party_->combo(), frame::FieldKind::Lookup},
                   {QStringLiteral("Remarks"), txt_Remarks, frame::FieldKind::CleanText}});
        // The block supplies the entries for the key, title and code of the product. The names
        // given here have to match the line columns in options(), since a line carries its values
        // by column name.
        QList<frame::LineEntry> entries =
            product_->entries(QStringLiteral("ProductID"), QStringLiteral("ProductTitle"),
                              QStringLiteral("ProductCode"));
        entries << frame::LineEntry{.column = "Quantity", .field = txt_Quantity}
                << frame::LineEntry{.column = "UnitRate", .field = txt_rate};
        setLineEntries(entries);
        using frame::Cell;
        using frame::Slot;
        // The header rows are laid out from top to bottom, with Slot::LineEntry marking where the
        // row described in .lineEntry goes. The cells come from the blocks themselves, so the code
        // box, combo and caption placed here are the ones that feed each other.
        describe({.rows = {{{"Session", Slot::Session},
                            {"Date :", Slot::Date},
                            {"V.No :", Slot::Number}},
                           {party_->codeCell(QStringLiteral("Code")),
                            party_->comboCell(QStringLiteral("Party Name")), party_->captionCell()},
                           {{"Remarks", txt_Remarks}},
                           {Cell(Slot::LineEntry)},
                           {Cell(Slot::Lines)}},
                  .lineEntry = {product_->codeCell(QStringLiteral("Code")),
                                product_->comboCell(QStringLiteral("Product &Title")),
                                product_->captionCell(),
                                {"Qty", txt_Quantity},
                                {"Rate", txt_rate}}});
    }

    QLineEdit* txt_Remarks = nullptr;
    QLineEdit* txt_Quantity = nullptr;
    QLineEdit* txt_rate = nullptr;
    CodeBlock* party_ = nullptr;
    CodeBlock* product_ = nullptr;
    using DocumentForm::lines;

protected:
    // Static because its result is an argument to the base constructor: no member of the form
    // exists yet when it runs, so nothing here may depend on one.
    static Options options() {
        Options o = Options::forDocument();
        o.tableName = QStringLiteral("data_SalesInfo");
        o.keyColumn = QStringLiteral("SalesID");
        o.prerequisites = {QStringLiteral("SessionInfo")};
        o.print.afterUpdate = false;
        Options::Document& d = o.document;
        d.numberColumn = QStringLiteral("SalesVNo");
        d.numberSeries = QStringLiteral("SALES");
        d.dateColumn = QStringLiteral("SalesDate");
        // The condition and the fixed value below have to agree. A saved invoice gets Type 'SALES'
        // from fixedValues, and this condition looks for that same value; if they differed, a
        // document just written would fall outside its own form.
        d.kindCondition = QStringLiteral("Type = 'SALES'");
        d.fixedValues = {{QStringLiteral("Type"), QStringLiteral("SALES")}};
        d.newOnToday = false;
        d.dateLimit = DateUpToDailyDate;
        d.lineTable = QStringLiteral("data_SalesDetail");
        d.lineIdColumn = QStringLiteral("SalesDetailID");
        // Lines come back in the order of their keys, which is the order they were inserted. The
        // tests rely on it when they expect Gauze in the first row and Saline in the second after
        // a reload.
        d.lineOrder = QStringLiteral("d.SalesDetailID");
        using frame::LineKind;
        // What a column shows is looked up among the products by the line's ProductID. With no
        // column named it gives the title; the code column below uses the same lookup and key but
        // names ProductCode.
        const frame::LineShows product{.entry = frame::Lookup::Products,
                                       .key = QStringLiteral("ProductID")};
        // The order here fixes the grid's column numbers, counted from 0: the code is 2, the title
        // 3, the quantity 4, the rate 5 and the amount 6. Moving or inserting a column shifts the
        // numbers used with textMatrix in the tests. SalesDetailID and Amount are marked as not
        // stored, so the amount has to be worked out again whenever lines are read.
        d.lines = {
            {.name = "SalesDetailID", .kind = LineKind::Key, .stored = false},
            {.name = "ProductID", .caption = "ItemID", .kind = LineKind::Key},
            {.name = "ProductCode",
             .caption = "Code",
             .width = 765,
             .align = 4,
             .shows = {.entry = product.entry, .key = product.key, .column = "ProductCode"}},
            {.name = "ProductTitle", .caption = "Item Title", .width = 4275, .shows = product},
            {.name = "Quantity",
             .caption = "Qty",
             .width = 660,
             .align = 4,
             .kind = LineKind::Quantity,
             .decimals = 4,
             .plain = true},
            {.name = "UnitRate",
             .caption = "Rate",
             .width = 810,
             .align = 4,
             .kind = LineKind::Amount},
            {.name = "Amount",
             .caption = "Amount",
             .width = 1125,
             .align = 7,
             .kind = LineKind::Amount,
             .stored = false}};
        return o;
    }
    // The checks are reported in this order, the first that fails giving the message and the
    // focus. The product comes first because the duplicate check at the end needs a chosen product
    // to look for.
    QList<frame::Check> lineChecks() override {
        using frame::Check;
        // Quantity and rate must be above zero, so 0 is refused and 1.5 passes. A refused quantity
        // is also emptied, while a refused rate stays in its box. The last check passes when
        // find() gives a negative index, meaning that no line holds this ProductID yet.
        return {product_->check(),
                Check{ui::leadingNumber(txt_Quantity->text()) > 0,
                      QStringLiteral("Product Quantity is Missing"), txt_Quantity}
                    .emptied(),
                Check{ui::leadingNumber(txt_rate->text()) > 0,
                      QStringLiteral("Product Rate is Missing"), txt_rate,
                      QStringLiteral("Missing Informtion")}
                    .critical(),
                {lines()->find(QStringLiteral("ProductID"), dbc_Product()->boundId()) < 0,
                 QStringLiteral("This Product has Been Already Entered..."), dbc_Product()}};
    }
    // The party is checked before the lines, so an invoice lacking both is refused for its party.
    // The header test depends on this: it tries to save without a single line and expects the
    // party's message.
    QList<frame::Check> saveChecks() override {
        return {frame::Check::Session, party_->check(), frame::Check::Number, frame::Check::Lines};
    }
    // Fills the one column that is neither typed nor stored. Halves go to the even digit at two
    // decimals: 1.5 at 4 gives 6.00, and a product of 0.125 gives 0.12. writeLineRows() passes the
    // same figure on to the stock row, so grid and stock agree.
    void completeLine(frame::Line& line) override {
        line.set("Amount", db::roundHalfEven(line.number("Quantity") * line.number("UnitRate"), 2));
    }
    // Each line's stock row, and the document's stock rows gone before its lines are.
    void writeLineRows(db::Connection& c, qint64 key, const frame::Line& line,
                       qint64 lineKey) override {
        // A stock row is tied to the invoice through VoucherID and not to its own line, so the
        // line's key has no use here. This is also why deleteLines() clears the stock by document.
        Q_UNUSED(lineKey);
        // A sale moves stock out, so StockIn and InAmount are written as 0. The values follow the
        // question marks in order: the quantity goes to StockOut, the rate to UnitCost, the amount
        // to OutAmount and the invoice key to VoucherID.
        c.execute(
            QStringLiteral(
                "INSERT INTO data_StockInfo (StockDate, SessionID, ProductID, StockIn, StockOut, "
                "UnitCost, InAmount, OutAmount, VoucherID, Type) VALUES (?, ?, ?, 0, ?, ?, 0, ?, "
                "?, "
                "'SALES')"),
            {dtp_Date->date(), sessionId(), line.key("ProductID"), line.number("Quantity"),
             line.number("UnitRate"), line.number("Amount"), key});
        // Counts the lines written since the test last reset it, which shows how many lines a save
        // really handled.
        ++rowsWritten;
    }
    // Runs when an update rewrites the lines as well; without it the old stock rows would stay
    // beside the new ones. Type belongs in the condition because data_StockInfo holds rows of
    // other kinds too, such as the 'OPENING' row of the fixture, and a VoucherID alone does not
    // tell them apart.
    void deleteLines(db::Connection& c, qint64 key) override {
        c.execute(
            QStringLiteral("DELETE FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SALES'"),
            {key});
        DocumentForm::deleteLines(c, key);
    }

public:
    int rowsWritten = 0;
    ui::DataCombo* dbc_Product() const { return product_->combo(); }
};

// What a search list showed when it opened, then the row chosen in it by a field's value.
struct SeenList {
    // The text in the search box before the handler presses a key, so it is what the caller passed
    // in.
    QString startText;
    // Counts openings, so a test can tell a list opened once from one that never opened or opened
    // twice.
    int shown = 0;
};
// Builds a handler that plays the user in a search list. It copies the field and value but keeps
// only the pointer to seen, so the SeenList has to outlive the handler. A dialog of another type
// makes the reference cast throw instead of being passed over.
ui::ModalHandler choose(SeenList* seen, const QString& field, const QString& value) {
    return [=](QDialog& d) {
        auto& dialog = dynamic_cast<searchlist::SearchListDialog&>(d);
        ++seen->shown;
        seen->startText = dialog.searchBox()->text();
        // Takes the first row whose field, read as text, equals the value, so a numeric code such
        // as 101 is compared with "101".
        for (int r = 0; r < dialog.visibleRows(); ++r) {
            if (dialog.fieldValue(r, field).toString() != value)
                continue;
            // The row has to be current before Return is pressed, since Return in the search box
            // accepts the current row.
            dialog.setCurrentRow(r);
            testsupport::keyClick(dialog.searchBox(), Qt::Key_Return);
            return dialog.result();
        }
        // With no matching row the list is closed by Escape; otherwise the modal dialog would stay
        // open and the test would hang.
        testsupport::keyClick(dialog.searchBox(), Qt::Key_Escape);
        return static_cast<int>(QDialog::Rejected);
    };
}

// Each test starts from the same small world: one open session, an ordinary party with a balance
// and one without, a discontinued party, and three products of which one is discontinued. The form
// is shown and active, and is driven by keys and clicks.
class CodeBlocks : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp() leaves only that function, so it has to be asked for
        // here before the connection is used.
        if (HasFatalFailure())
            return;
        // The session comes first: the balance and the opening stock below are stored under its
        // key, and the form names SessionInfo as a prerequisite.
        day_ = testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 10)});
        const QString party = QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, "
                                             "AccountNo, Discontinue) VALUES (?, ?, ?, ?)");
        zeta_ = conn().insertReturningId(party, {210501, QStringLiteral("Zeta Traders"), 210501, 0},
                                         QStringLiteral("PartyID"));
        alpha_ = conn().insertReturningId(
            party, {210502, QStringLiteral("Alpha Stores"), 210502, 0}, QStringLiteral("PartyID"));
        // The last value sets Discontinue, so this party exists with a code and a name but may not
        // be chosen.
        closed_ = conn().insertReturningId(
            party, {210503, QStringLiteral("Closed Mart"), 210503, 1}, QStringLiteral("PartyID"));
        // The row belongs to account 210502, Alpha's. Zeta has none, which lets the tests tell a
        // balance of 1500 from a balance of 0.
        conn().execute(
            QStringLiteral(
                "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, "
                "CrAmount) VALUES (?, 210502, 1500, 0, 0)"),
            {day_.session});
        const QString product =
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, SalePrice, "
                           "Discontinue) VALUES (?, ?, 10, ?)");
        gauze_ = conn().insertReturningId(product, {101, QStringLiteral("Gauze"), 0},
                                          QStringLiteral("ProductID"));
        saline_ = conn().insertReturningId(product, {102, QStringLiteral("Saline"), 0},
                                           QStringLiteral("ProductID"));
        // The key is not kept because the tests reach this product by its code, 103.
        conn().insertReturningId(product, {103, QStringLiteral("Old Syringe"), 1},
                                 QStringLiteral("ProductID"));
        // Gives Gauze 7 in hand (7 in, 0 out). Saline gets no row and so shows 0.
        conn().execute(
            QStringLiteral("INSERT INTO data_StockInfo (SessionID, ProductID, StockIn, StockOut, "
                           "VoucherID, Type) VALUES (?, ?, 7, 0, 0, 'OPENING')"),
            {day_.session, gauze_});
        // Opened after the rows are in place, so whatever the form reads for its lists already
        // finds them.
        f_ = new InvoiceForm;
        f_->show();
        f_->activateWindow();
        // Qt reports a focus widget only while one of the application's windows is active, so the
        // focus checks in the tests need this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f_));
    }
    // The form goes before the base takes down the database it works on. If SetUp() stopped early
    // f_ is still null, and deleting null does nothing.
    void TearDown() override {
        delete f_;
        DatabaseTest::TearDown();
    }
    // Types into a box as the user does: the box has the focus, each key edits it.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        // With the old text selected the first key replaces it, so the box ends with the new text
        // alone.
        box->selectAll();
        testsupport::keyClicks(box, text);
        // An empty text sends no keys and would leave the old text selected; Delete removes it.
        if (text.isEmpty())
            testsupport::keyClick(box, Qt::Key_Delete);
    }
    static void pick(ui::DataCombo* combo, const QString& title) {
        combo->setFocus();
        combo->setCurrentIndex(combo->findText(title));
    }
    // The code is typed by keys because the block looks up the product as the box is edited.
    // Quantity and rate are read when the button is clicked, so setting their text is enough. The
    // click either adds the line or brings up the first failing check.
    void line(const char* code, const char* qty, const char* rate) {
        type(f_->product_->box(), QLatin1String(code));
        f_->txt_Quantity->setText(QLatin1String(qty));
        f_->txt_rate->setText(QLatin1String(rate));
        QTest::mouseClick(f_->cmd_AddEntry, Qt::LeftButton);
    }
    qint64 count(const QString& sql, const QVariantList& p = {}) {
        return conn().scalar(sql, p, 0).toLongLong();
    }

    testsupport::WorkingDay day_;
    qint64 zeta_ = 0, alpha_ = 0, closed_ = 0, gauze_ = 0, saline_ = 0;
    InvoiceForm* f_ = nullptr;
};

TEST_F(CodeBlocks, AHeaderBlockFeedsItsComboAndCodeAndShowsTheBalanceOfAPartyPicked) {
    QLineEdit* code = f_->party_->box();
    ui::DataCombo* combo = f_->party_->combo();
    QLabel* balance = f_->party_->caption();
    // Browsing: the block is closed; every clear empties the balance.
    EXPECT_FALSE(code->isEnabled());
    // One button does two jobs: while browsing it starts a new invoice, and in new or edit mode it
    // saves. The later clicks on cmd_New in these tests are attempts to save.
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f_->FormMode(), DataForm::ModeNew);
    ASSERT_TRUE(code->isEnabled());
    EXPECT_TRUE(balance->text().isEmpty());

    // Code to combo; a party that follows a typed code shows no balance.
    type(code, QStringLiteral("210502"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Alpha Stores"));
    EXPECT_TRUE(balance->text().isEmpty());
    // Combo to code, with the balance of the party picked.
    pick(combo, QStringLiteral("Zeta Traders"));
    EXPECT_EQ(code->text(), QStringLiteral("210501"));
    // A party without a balance row shows "0", which differs from the empty caption seen when no
    // figure is shown.
    EXPECT_EQ(balance->text(), QStringLiteral("0"));
    pick(combo, QStringLiteral("Alpha Stores"));
    EXPECT_EQ(code->text(), QStringLiteral("210502"));
    EXPECT_EQ(balance->text(), QStringLiteral("1500"));
    // Enter in the box: on to the remarks once a party is chosen, else to the combo.
    code->setFocus();
    testsupport::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f_->txt_Remarks);

    // A code no party has, then a discontinued party's: nothing chosen, each its own refusal.
    struct Case {
        const char* code;
        const char* message;
    };
    // The first pass starts with Alpha chosen and 1500 showing, so it also proves that a refused
    // code clears an earlier choice and its balance.
    for (const Case& c :
         {Case{"999", "Party Name is Missing"}, Case{"210503", "This Party is Discontinued"}}) {
        type(code, QLatin1String(c.code));
        EXPECT_FALSE(combo->hasChoice()) << c.code;
        EXPECT_TRUE(balance->text().isEmpty());
        // Emptied so that the message read next can only come from the save that follows.
        messages().clear();
        QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QLatin1String(c.message));
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
        EXPECT_EQ(QApplication::focusWidget(), combo);
        EXPECT_EQ(f_->FormMode(), DataForm::ModeNew);
        // Enter in the box goes to the combo while nothing is chosen.
        type(code, QLatin1String(c.code));
        testsupport::keyClick(code, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), combo) << c.code;
    }

    // Saved with its party; the stored party is shown again with its code, a discontinued one
    // with its name and no choice.
    type(code, QStringLiteral("210501"));
    // Without a line the save would be refused by the check for lines, which follows that for the
    // party.
    line("101", "2", "10");
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f_->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 invoice = f_->navigation().currentKey;
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT PartyID FROM data_SalesInfo WHERE SalesID = ?"),
                          {invoice})
                  .toLongLong(),
              zeta_);
    EXPECT_EQ(code->text(), QStringLiteral("210501"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Zeta Traders"));
    // Written straight to the table because the form itself refuses a discontinued party. It
    // stands for an invoice whose party was discontinued after the sale.
    conn().execute(QStringLiteral("UPDATE data_SalesInfo SET PartyID = ? WHERE SalesID = ?"),
                   {closed_, invoice});
    f_->ShowKey(invoice);
    EXPECT_FALSE(combo->hasChoice());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Closed Mart"));
}

TEST_F(CodeBlocks, ALineBlockFeedsTheEntryRowShowsTheStockAndSearchesWithTheCodeTyped) {
    QLineEdit* code = f_->product_->box();
    ui::DataCombo* combo = f_->product_->combo();
    QLabel* stock = f_->product_->caption();
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    type(f_->party_->box(), QStringLiteral("210501"));

    // Code to combo with the stock in hand; combo to code.
    type(code, QStringLiteral("101"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Gauze"));
    // The 7 comes from the opening stock of the fixture.
    EXPECT_EQ(stock->text(), QStringLiteral("7"));
    pick(combo, QStringLiteral("Saline"));
    EXPECT_EQ(code->text(), QStringLiteral("102"));
    EXPECT_EQ(stock->text(), QStringLiteral("0"));
    // F1 in the box: the list of codes starts with the code typed; its choice is taken as typed
    // and the focus moves on to the quantity.
    type(code, QStringLiteral("10"));
    SeenList seen;
    {
        // The handler has to be in place before F1, since the list opens and closes inside that
        // key press. The braces end its scope right after, so it cannot answer a later dialog.
        const ui::ScopedModalHandler handler(
            choose(&seen, QStringLiteral("P_Code"), QStringLiteral("101")));
        testsupport::keyClick(code, Qt::Key_F1);
    }
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.startText, QStringLiteral("10"));
    EXPECT_EQ(code->text(), QStringLiteral("101"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Gauze"));
    EXPECT_EQ(QApplication::focusWidget(), f_->txt_Quantity);

    // The line checks in their order, each with its message, title, icon and box.
    struct Case {
        const char* code;
        const char* qty;
        const char* rate;
        const char* message;
        ui::MessageIcon icon;
        QString title;
        QWidget* focus;
    };
    // Each case passes the checks before the one it is meant to fail: the rate case, for example,
    // has a known product and a quantity of 2. An empty title means that the title is not
    // compared.
    const Case refused[] = {
        {"999", "1", "5", " Product Title is Missing", ui::MessageIcon::Critical, {}, combo},
        {"103", "1", "5", "This Product is Discontinued", ui::MessageIcon::Critical, {}, combo},
        {"101",
         "0",
         "5",
         "Product Quantity is Missing",
         ui::MessageIcon::Information,
         {},
         f_->txt_Quantity},
        {"101", "2", "0", "Product Rate is Missing", ui::MessageIcon::Critical,
         QStringLiteral("Missing Informtion"), f_->txt_rate},
    };
    for (const Case& c : refused) {
        messages().clear();
        line(c.code, c.qty, c.rate);
        // Stops the test here when no message came, because last() on an empty list is not
        // allowed.
        ASSERT_FALSE(messages().messages().isEmpty()) << c.message;
        EXPECT_EQ(messages().lastText(), QLatin1String(c.message));
        EXPECT_EQ(messages().messages().last().icon, c.icon) << c.message;
        if (!c.title.isEmpty()) {
            EXPECT_EQ(messages().messages().last().title, c.title) << c.message;
        }
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.message;
        EXPECT_EQ(f_->lines()->count(), 0);
        // A quantity refused is emptied; the other boxes keep what was typed.
        EXPECT_EQ(f_->txt_Quantity->text().isEmpty(), c.focus == f_->txt_Quantity) << c.message;
    }

    // Two lines, each with its code and title; one product once.
    line("101", "2", "10.5");
    line("102", "1.5", "4");
    messages().clear();
    line("101", "1", "1");
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Product has Been Already Entered..."));
    ASSERT_EQ(f_->lines()->count(), 2);
    EXPECT_EQ(f_->Grid->textMatrix(1, 2), QStringLiteral("101"));
    EXPECT_EQ(f_->Grid->textMatrix(1, 3), QStringLiteral("Gauze"));
    // The second line, 1.5 at 4.
    EXPECT_EQ(f_->Grid->textMatrix(2, 6), QStringLiteral("6.00"));
    // A line taken back fills the code box, the combo and the stock again.
    f_->ClearEntry();
    // The signal counts lines from 0, unlike textMatrix, so 1 is the second line, Saline.
    emit f_->Grid->cellDoubleClicked(1, 0);
    EXPECT_EQ(code->text(), QStringLiteral("102"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Saline"));
    EXPECT_EQ(f_->txt_Quantity->text(), QStringLiteral("1.5"));
    // Adding it back is not refused as a duplicate, and the count stays at 2: the line taken back
    // is replaced, not doubled.
    QTest::mouseClick(f_->cmd_AddEntry, Qt::LeftButton);
    ASSERT_EQ(f_->lines()->count(), 2);
}

TEST_F(CodeBlocks, LinesAreReadWithTheirCodesAndTitlesAndWrittenKeepingTheKeysRead) {
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    type(f_->party_->box(), QStringLiteral("210501"));
    line("101", "2", "10");
    line("102", "3", "4");
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f_->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 invoice = f_->navigation().currentKey;
    // Each line with its stock row.
    EXPECT_EQ(f_->rowsWritten, 2);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SALES' "
                  "AND SessionID = ?"),
              {invoice, day_.session}),
        2);
    // 3 of Saline at 4, the amount worked out by completeLine().
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral("SELECT OutAmount FROM data_StockInfo WHERE VoucherID = ? AND "
                                   "ProductID = ?"),
                    {invoice, saline_})
            .toDouble(),
        12);
    // Read back with the codes and titles of the products, a renamed one as it is called now.
    conn().execute(
        QStringLiteral(
            "UPDATE gen_ProductsInfo SET ProductTitle = 'Saline 500ml' WHERE ProductID = ?"),
        {saline_});
    // Reads the invoice from the database again. The new title appears because a line keeps the
    // product's key and looks the title up.
    f_->ShowKey(invoice);
    ASSERT_EQ(f_->lines()->count(), 2);
    EXPECT_EQ(f_->Grid->textMatrix(2, 2), QStringLiteral("102"));
    EXPECT_EQ(f_->Grid->textMatrix(2, 3), QStringLiteral("Saline 500ml"));
    // The amount is not stored, so this 20.00 was worked out again from 2 at 10 while reading.
    EXPECT_EQ(f_->Grid->textMatrix(1, 6), QStringLiteral("20.00"));
    // The lowest key belongs to the line written first. After the update it must be gone, which
    // shows that a line read is deleted and inserted anew instead of being changed in place.
    const qint64 first =
        conn()
            .scalar(
                QStringLiteral("SELECT MIN(SalesDetailID) FROM data_SalesDetail WHERE SalesID = ?"),
                {invoice})
            .toLongLong();

    // An update rewrites exactly the lines it read: a line another workstation added meanwhile
    // stays, the stock rows are written again with the lines.
    messages().answerYes();
    QTest::mouseClick(f_->cmd_Edit, Qt::LeftButton);
    ASSERT_EQ(f_->FormMode(), DataForm::ModeEdit);
    // Takes back the Gauze line, whose quantity then goes from 2 to 5.
    emit f_->Grid->cellDoubleClicked(0, 0);
    f_->txt_Quantity->setText(QStringLiteral("5"));
    QTest::mouseClick(f_->cmd_AddEntry, Qt::LeftButton);
    conn().execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, "
                                  "UnitRate) VALUES (?, ?, 1, 1)"),
                   {invoice, gauze_});
    // The count starts again so that it covers the update alone.
    f_->rowsWritten = 0;
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f_->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The two lines of this form, written again, and the one added from outside.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {invoice}),
        3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesDetailID = ?"),
                    {first}),
              0);
    // 5 from the edited line and 1 from the line added outside.
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(
                QStringLiteral("SELECT SUM(Quantity) FROM data_SalesDetail WHERE SalesID = ? AND "
                               "ProductID = ?"),
                {invoice, gauze_})
            .toDouble(),
        6);
    // The form never read the added line, so it writes no row for it.
    EXPECT_EQ(f_->rowsWritten, 2);
    // Still 2 because deleteLines() removed the earlier rows first; otherwise there would be 4.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SALES'"),
              {invoice}),
        2);

    // A line another workstation deleted after this one read them: the update is refused and
    // nothing is written.
    messages().answerYes();
    QTest::mouseClick(f_->cmd_Edit, Qt::LeftButton);
    // Removes a line the form is still showing, so the rows it means to replace are no longer all
    // there.
    conn().execute(
        QStringLiteral("DELETE FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ?"),
        {invoice, saline_});
    messages().clear();
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Record Was Changed On Another Workstation Since It Was Shown, "
                             "So Your Change Was Not Saved. Please Cancel, Look At It Again And "
                             "Enter Your Change Once More."));
    // The form stays in edit mode, so the user's entries are not thrown away by the refusal.
    EXPECT_EQ(f_->FormMode(), DataForm::ModeEdit);
    // The stock rows of the last successful save are still in place after the refused one.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SALES'"),
              {invoice}),
        2);
}

} // namespace
