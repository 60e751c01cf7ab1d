// The sales invoice window driven as a user drives it: its line checks (the stock question, the
// stored quantity an edit adds back, duplicates, products without a price, the cash party), its
// totals, a save with its lines, stock rows and vouchers, a refused posting, an update that
// replaces a line, an edit by a user without ADD NEW, the edit lock and the date bounds, Go and a
// search choice outside the window's documents, a delete, and each print style's text.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "PdfText.h"
#include "PostingFixture.h"
#include "WindowDriving.h"

#include "inventory_posting/InventoryDocumentForm.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "platform/report/ReportObject.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "search/frm_SearchWindowSystem.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window, with a line taken back as a double-click on it does.
class Invoice : public inventory_posting::frm_SalesStyle1 {
public:
    using DocumentForm::takeLineBack;
};

// A second kind of document on the same design, described with other columns, two rates and
// its own titles and messages: the window shows and uses what the description gives.
inventory_posting::InventoryKind TwoRateKind() {
    using namespace inventory_posting;
    InventoryKind k = SalesInvoiceKind();
    k.windowName = QStringLiteral("frm_TwoRate");
    k.columns = {ProductItemColumn(),
                 ProductCodeColumn(QStringLiteral("Item Code"), 915),
                 ProductTitleColumn(QStringLiteral("Item Title"), 4050),
                 {.name = "Quantity",
                  .caption = "Qty",
                  .width = 720,
                  .align = 4,
                  .kind = frame::LineKind::Quantity},
                 {.name = "UnitRate",
                  .caption = "P.Rate",
                  .width = 765,
                  .align = 4,
                  .kind = frame::LineKind::Amount},
                 {.name = "SaleRate",
                  .caption = "S.Rate",
                  .width = 765,
                  .align = 4,
                  .kind = frame::LineKind::Amount,
                  .stored = false},
                 {.name = "Amount",
                  .caption = "Amount",
                  .width = 1020,
                  .align = 7,
                  .kind = frame::LineKind::Amount,
                  .stored = false}};
    k.rateBoxes = {{.name = "txt_PRate",
                    .caption = QStringLiteral("P.Rate"),
                    .column = QStringLiteral("UnitRate"),
                    .price = QStringLiteral("UnitPrice"),
                    .missing = QStringLiteral("Product Purchase Rate is Missing")},
                   {.name = "txt_SRate",
                    .caption = QStringLiteral("S.Rate"),
                    .column = QStringLiteral("SaleRate"),
                    .price = QStringLiteral("SalePrice"),
                    .missing = QStringLiteral("Product Sale Rate is Missing")}};
    k.messages.savingTitle = QStringLiteral("Checking");
    k.messages.missingTitle = QStringLiteral("Rate Check");
    k.messages.partyMissing = QStringLiteral("Choose The Supplier");
    k.messages.shortStock = QStringLiteral("Short of [ %1 ]");
    k.messages.postingFailed = QStringLiteral("Posting refused: %1");
    return k;
}

class TwoRateWindow : public inventory_posting::InventoryDocumentForm {
public:
    TwoRateWindow() : InventoryDocumentForm(TwoRateKind(), nullptr) {}
};

// A kind with a field of its own, which its header places beside the customer's name.
class OwnFieldDesign : public inventory_posting::InventoryDesign {
public:
    OwnFieldDesign() : InventoryDesign(ownFieldKind()) {}

    QList<frame::FieldSpec> ownFields() const override {
        return {{.name = "txt_Reference",
                 .length = 12,
                 .caption = "Reference",
                 .cell = {.elsewhere = true}}};
    }
    frame::Cell header(const inventory_posting::HeaderCells& c) const override {
        using frame::Cell;
        return Cell::group({placeCells() << Cell(c.customer).span(2) << c.own("txt_Reference"),
                            {c.code, Cell(c.party).span(2), c.figure, Cell(c.remarks).span(2)}})
            .named("Frame2");
    }

private:
    static inventory_posting::InventoryKind ownFieldKind() {
        inventory_posting::InventoryKind k = inventory_posting::SalesInvoiceKind();
        k.windowName = QStringLiteral("frm_OwnField");
        return k;
    }
};

class OwnFieldWindow : public inventory_posting::InventoryDocumentForm {
public:
    OwnFieldWindow() : InventoryDocumentForm(std::make_unique<const OwnFieldDesign>(), nullptr) {}
};

// A kind with a field of its own on a column of the header, which its documents store.
class StoredOwnFieldDesign : public inventory_posting::InventoryDesign {
public:
    StoredOwnFieldDesign() : InventoryDesign(billNoKind()) {}

    QList<frame::FieldSpec> ownFields() const override {
        return {{.name = "txt_BillNo",
                 .length = 20,
                 .column = "BillNo",
                 .caption = "Bill No.",
                 .cell = {.elsewhere = true},
                 .required = "Bill No. is Missing",
                 .unique = "This Bill No. is Already Entered"}};
    }
    frame::Cell header(const inventory_posting::HeaderCells& c) const override {
        using frame::Cell;
        return Cell::group({placeCells() << Cell(c.customer).span(2) << c.own("txt_BillNo"),
                            {c.code, Cell(c.party).span(2), c.figure, Cell(c.remarks).span(2)}})
            .named("Frame2");
    }

private:
    static inventory_posting::InventoryKind billNoKind() {
        inventory_posting::InventoryKind k = inventory_posting::SalesInvoiceKind();
        k.windowName = QStringLiteral("frm_OwnBillNo");
        return k;
    }
};

class StoredOwnFieldWindow : public inventory_posting::InventoryDocumentForm {
public:
    StoredOwnFieldWindow()
        : InventoryDocumentForm(std::make_unique<const StoredOwnFieldDesign>(), nullptr) {}
};

constexpr qint64 kCashParty = 120109;

class SalesInvoice : public DocumentWindowTest<Invoice> {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        partyCode = QString::number(kCustomer);
        const QString party =
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AccountNo, ShowIn, "
                           "Discontinue) VALUES (?, ?, ?, ?, 0)");
        owner().execute(QStringLiteral("UPDATE gen_PartiesInfo SET Discontinue = 1"));
        buyer = owner().insertReturningId(party,
                                          {kCustomer, QStringLiteral("Zeta Traders"), kCustomer, 0},
                                          QStringLiteral("PartyID"));
        counterCashParty(kCashParty);
        gauze = pricedProduct(101, QStringLiteral("Gauze"), 12.5);
        saline = pricedProduct(102, QStringLiteral("Saline"), 40);
        unpriced = pricedProduct(103, QStringLiteral("Sample Pack"), QVariant());
        stock(gauze, 7);
        owner().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 0"));
        gCheckStockQtyInSales = true;
        gAllowDuplicateInSystemVouchers = false;
        gModifyBackDateVouchers = false;
        gDefaultSalesPrintStyle = QStringLiteral("Style-1");
        testsupport::grantRights(conn(), {QStringLiteral("mnuInvSales")},
                                 QStringLiteral("ADD NEW, EDIT, DELETE, PRINT"));
    }
    void afterWindowClosed() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frm_ReportViewer*>(w))
                delete w;
        gCheckStockQtyInSales = false;
        gAllowDuplicateInSystemVouchers = false;
        gMyCashPartyID = 0;
    }

    qint64 buyer = 0, gauze = 0, saline = 0, unpriced = 0;
};

TEST_F(SalesInvoice, EachLineIsCheckedAgainstTheStockTheProductAndTheLinesBefore) {
    open();
    startNew();
    struct Case {
        const char* what;
        int code;
        const char* qty;
        std::optional<bool> answer; // the stock question's answer, when it is asked
        bool added;
        const char* message;
    };
    const Case cases[] = {
        {"the whole stock", 101, "7", std::nullopt, true, ""},
        {"the product again", 101, "1", std::nullopt, false,
         "This Product has Been Already Entered..."},
        {"one more than the stock, No", 102, "1", false, false, ""},
        {"one more than the stock, Yes", 102, "1", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = int(messages().messages().size());
        const int lines = f->Grid->rows() - 1;
        if (c.answer)
            *c.answer ? messages().answerYes() : messages().answerNo();
        line(c.code, c.qty);
        EXPECT_EQ(f->Grid->rows() - 1, lines + (c.added ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(
                messages().lastText(),
                QStringLiteral("There is InSufficent Stock Qty For This Product [ Saline ] "
                               "\r\n Do You Want To Stock Out This Product in Negative Stock..."));
        } else if (*c.message) {
            EXPECT_EQ(messages().lastText(), QLatin1String(c.message));
        } else {
            EXPECT_EQ(int(messages().messages().size()), before);
        }
        click(f->cmd_ClearEntry);
    }
    // Duplicates allowed: the product stands on a second line.
    gAllowDuplicateInSystemVouchers = true;
    line(101, "0");
    EXPECT_EQ(messages().lastText(), QStringLiteral("Product Quantity is Missing"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("1"));
    messages().answerYes();
    click(f->cmd_AddEntry);
    EXPECT_EQ(f->Grid->rows() - 1, 3);

    // A code of a product without a price, or of the cash party, chooses nothing.
    click(f->cmd_ClearEntry);
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("103"));
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Product")->hasChoice());
    EXPECT_EQ(f->rateBoxes().value(0)->text(), QStringLiteral("0"));
    // Picked in the list it is chosen, with no stock shown and its rate to be typed.
    click(f->cmd_ClearEntry);
    testsupport::field<ui::DataCombo>(f, "dbc_Product")->setFocus();
    testsupport::field<ui::DataCombo>(f, "dbc_Product")
        ->setCurrentIndex(testsupport::field<ui::DataCombo>(f, "dbc_Product")
                              ->findText(QStringLiteral("Sample Pack")));
    EXPECT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Product")->hasChoice());
    EXPECT_EQ(f->rateBoxes().value(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_StockQty")->text(), QString());
    type(testsupport::field<QLineEdit>(f, "txt_PartyCode"), QString::number(kCashParty));
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Party")->hasChoice());
    messages().answerYes();
    f->Close();
}

TEST_F(SalesInvoice, AFieldOfTheKindsOwnStandsInItsHeaderUnderItsCaptionAndTakesTyping) {
    QPointer<OwnFieldWindow> w = testsupport::openShown<OwnFieldWindow>();
    auto* reference = testsupport::field<QLineEdit>(w, "txt_Reference");
    const auto* frame = testsupport::field<QWidget>(w, "Frame2");
    ASSERT_TRUE(reference && frame);
    EXPECT_TRUE(frame->isAncestorOf(reference));
    EXPECT_EQ(reference->maxLength(), 12);
    const QLabel* caption = nullptr;
    for (const QLabel* l : frame->findChildren<QLabel*>())
        if (l->text() == QLatin1String("Reference"))
            caption = l;
    ASSERT_NE(caption, nullptr);
    EXPECT_LT(caption->mapTo(w, QPoint()).y(), reference->mapTo(w, QPoint()).y());
    // Beside the customer's name, in the row of the document's place and number.
    const auto* customer = testsupport::field<QLineEdit>(w, "txt_CustomerName");
    EXPECT_GT(reference->mapTo(w, QPoint()).x(), customer->mapTo(w, QPoint()).x());
    EXPECT_EQ(reference->mapTo(w, QPoint()).y(), customer->mapTo(w, QPoint()).y());

    // Open or shut with the mode, as the header's own fields.
    const auto* remarks = testsupport::field<QLineEdit>(w, "txt_Remarks");
    EXPECT_EQ(reference->isEnabled(), remarks->isEnabled());
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeNew) << messages().lastText().toStdString();
    ASSERT_TRUE(reference->isEnabled());
    EXPECT_TRUE(remarks->isEnabled());
    type(reference, QStringLiteral("REF-2026-0001-X"));
    EXPECT_EQ(reference->text(), QStringLiteral("REF-2026-000"));
    // Cancelled, the document being entered goes and the field with it.
    messages().answerYes();
    w->Close();
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(reference->text(), QString());
    EXPECT_FALSE(reference->isEnabled());
    w->Close();
}

// A kind's own field on a column: refused when left empty or repeated, as a header field is,
// stored cleaned by a save and an update, and shown again with the document.
TEST_F(SalesInvoice, AKindsOwnFieldWithAColumnIsCheckedStoredAndShownAgain) {
    QPointer<StoredOwnFieldWindow> w = testsupport::openShown<StoredOwnFieldWindow>();
    auto* billNo = testsupport::field<QLineEdit>(w, "txt_BillNo");
    ASSERT_TRUE(billNo);
    const auto storedBillNo = [this] {
        return conn().scalar(QStringLiteral("SELECT BillNo FROM data_SalesInfo ORDER BY SalesID"));
    };
    const auto newInvoice = [&] {
        click(w->cmd_New);
        ASSERT_EQ(w->FormMode(), DataForm::ModeNew) << messages().lastText().toStdString();
        type(testsupport::field<QLineEdit>(w, "txt_PartyCode"), QString::number(kCustomer));
        enterLine(w, 101, "1");
    };
    newInvoice();
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Bill No. is Missing"));
    EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 0);
    type(billNo, QStringLiteral("  B-17 "));
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(storedBillNo().toString(), QStringLiteral("B-17"));
    EXPECT_EQ(billNo->text(), QStringLiteral("B-17"));
    EXPECT_FALSE(billNo->isEnabled());

    messages().answerYes();
    click(w->cmd_Edit);
    ASSERT_TRUE(billNo->isEnabled()) << messages().lastText().toStdString();
    billNo->clear();
    type(billNo, QStringLiteral("B-18"));
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(storedBillNo().toString(), QStringLiteral("B-18"));

    // Another invoice of that bill number is refused; New clears the field.
    newInvoice();
    EXPECT_EQ(billNo->text(), QString());
    type(billNo, QStringLiteral("B-18"));
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Bill No. is Already Entered"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 1);
    messages().answerYes();
    w->Close();
    w->Close();
    delete w.data();

    // A window opened afresh shows it with the document.
    QPointer<StoredOwnFieldWindow> again = testsupport::openShown<StoredOwnFieldWindow>();
    EXPECT_EQ(testsupport::field<QLineEdit>(again, "txt_BillNo")->text(), QStringLiteral("B-18"));
    again->Close();
    delete again.data();
}

TEST_F(SalesInvoice, AKindDescribedOtherwiseShowsAndUsesItsColumnsRatesAndMessages) {
    owner().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = 10 WHERE ProductID = ?"), {gauze});
    QPointer<TwoRateWindow> w = testsupport::openShown<TwoRateWindow>();
    auto* prate = testsupport::field<QLineEdit>(w, "txt_PRate");
    auto* srate = testsupport::field<QLineEdit>(w, "txt_SRate");
    ASSERT_EQ(w->rateBoxes(), (QList<QLineEdit*>{prate, srate}));
    // The grid's columns in the kind's order, with its captions and widths.
    const frame::LineModel* model = w->Grid->lineModel();
    const auto at = [model](const char* name) { return model->column(QLatin1String(name)); };
    const QStringList captions{"Item Code", "Item Title", "Qty", "P.Rate", "S.Rate", "Amount"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(
            model->headerData(at("ProductCode") + i, Qt::Horizontal, Qt::DisplayRole).toString(),
            captions.at(i))
            << i;
    EXPECT_EQ(model->columnCount(), at("Amount") + 1);
    EXPECT_GT(w->Grid->columnWidth(at("ProductCode")), w->Grid->columnWidth(at("Quantity")));
    EXPECT_LT(w->Grid->columnWidth(at("UnitRate")), w->Grid->columnWidth(at("Amount")));

    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeNew) << messages().lastText().toStdString();
    // A save without a party is refused under the kind's title.
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Choose The Supplier"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Checking"));
    type(testsupport::field<QLineEdit>(w, "txt_PartyCode"), QString::number(kCustomer));
    // Each rate box takes its own price of the product chosen.
    type(testsupport::field<QLineEdit>(w, "txt_ProductCode"), QStringLiteral("101"));
    EXPECT_EQ(prate->text(), QStringLiteral("10"));
    EXPECT_EQ(srate->text(), QStringLiteral("12.5"));
    type(testsupport::field<QLineEdit>(w, "txt_Quantity"), QStringLiteral("3"));
    EXPECT_EQ(testsupport::field<QLineEdit>(w, "txt_Amount")->text(), QStringLiteral("30"))
        << "the amount follows the first rate";
    type(srate, QStringLiteral("0"));
    click(w->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Product Sale Rate is Missing"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Rate Check"));
    EXPECT_EQ(w->Grid->rows(), 1);
    type(srate, QStringLiteral("13"));
    type(testsupport::field<QLineEdit>(w, "txt_Quantity"), QStringLiteral("8"));
    messages().answerNo();
    click(w->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Short of [ Gauze ]"));
    EXPECT_EQ(w->Grid->rows(), 1);
    type(testsupport::field<QLineEdit>(w, "txt_Quantity"), QStringLiteral("3"));
    click(w->cmd_AddEntry);
    ASSERT_EQ(w->Grid->rows(), 2) << messages().lastText().toStdString();
    EXPECT_EQ(w->Grid->textMatrix(1, at("UnitRate")), QStringLiteral("10.00"));
    EXPECT_EQ(w->Grid->textMatrix(1, at("SaleRate")), QStringLiteral("13.00"));
    EXPECT_EQ(w->Grid->textMatrix(1, at("Amount")), QStringLiteral("30.00"));

    // A refused posting says so in the kind's words; once it passes, the first rate is stored.
    gSalesAccount = 0;
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Posting refused: Sales\n") +
                                         ConfiguredAccountMissing(QStringLiteral(
                                             "Sales Account is missing in Configuration...")));
    ASSERT_EQ(w->FormMode(), DataForm::ModeNew);
    gSalesAccount = kSales;
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ? AND "
                  "Quantity = 3 AND UnitRate = 10"),
              {w->navigation().currentKey, gauze}),
        1);
    delete w.data();
}

TEST_F(SalesInvoice, AnEditAddsBackWhatTheStoredInvoiceHoldsOfTheProduct) {
    gAllowDuplicateInSystemVouchers = true;
    stock(saline, 10);
    open();
    startNew();
    line(102, "5");
    line(102, "5");
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The stock is now 0; the invoice's own 10 come back while it is edited.
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    const int asked = int(messages().messages().size());
    line(102, "10");
    EXPECT_EQ(int(messages().messages().size()), asked) << messages().lastText().toStdString();
    EXPECT_EQ(f->Grid->rows() - 1, 3);
    messages().answerNo();
    line(102, "11");
    EXPECT_EQ(f->Grid->rows() - 1, 3);
    messages().answerYes();
    f->Close();
}

TEST_F(SalesInvoice, TotalsRoundHalvesToEvenAndCashStaysWithinTheNet) {
    gCheckStockQtyInSales = false;
    open();
    startNew();
    line(101, "1", "0.125");
    EXPECT_EQ(box("txt_TotalAmount"), QStringLiteral("0.12"));
    click(f->cmd_ClearEntry);
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("102"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("1"));
    type(f->rateBoxes().value(0), QStringLiteral("0.375"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Amount")->text(), QStringLiteral("0.38"));
    click(f->cmd_ClearEntry);
    // Lines of 3 and 4 units are two items.
    f->takeLineBack(0);
    click(f->cmd_ClearEntry);
    line(101, "3", "20");
    // Enter in the rate adds the line.
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("102"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("4"));
    type(f->rateBoxes().value(0), QStringLiteral("10"));
    testsupport::keyClick(f->rateBoxes().value(0), Qt::Key_Return);
    EXPECT_EQ(box("txt_NetQty"), QStringLiteral("2"));
    EXPECT_EQ(box("txt_TotalAmount"), QStringLiteral("100"));
    type(testsupport::field<QLineEdit>(f, "txt_Expense"), QStringLiteral("10"));
    type(testsupport::field<QLineEdit>(f, "txt_SpecicalDisc"), QStringLiteral("2.5"));
    EXPECT_EQ(box("txt_GrossAmount"), QStringLiteral("110"));
    EXPECT_EQ(box("txt_NetAmount"), QStringLiteral("107.5"));
    type(testsupport::field<QLineEdit>(f, "txt_SpecicalDisc"), QStringLiteral("-"));
    EXPECT_EQ(box("txt_SpecicalDisc"), QString()) << "a sign is refused";
    type(testsupport::field<QLineEdit>(f, "txt_SpecicalDisc"), QStringLiteral("-10"));
    EXPECT_EQ(box("txt_NetAmount"), QStringLiteral("100"));
    type(testsupport::field<QLineEdit>(f, "txt_CashPaid"), QStringLiteral("150"));
    EXPECT_EQ(box("txt_CashPaid"), QStringLiteral("100"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("1.5.2"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Quantity")->text(), QStringLiteral("1.52"));
    messages().answerYes();
    f->Close();
}

TEST_F(SalesInvoice, ASaveStoresTheInvoiceItsStockRowsAndBalancedVouchers) {
    stock(saline, 5);
    open();
    startNew();
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Remarks")->text(), QStringLiteral("SV.No. 1"));
    type(testsupport::field<QLineEdit>(f, "txt_CustomerName"), QStringLiteral("   "));
    line(101, "4");
    type(testsupport::field<QLineEdit>(f, "txt_DetailRemarks"), QStringLiteral(" O'Brien "));
    line(102, "1");
    type(testsupport::field<QLineEdit>(f, "txt_Expense"), QStringLiteral("10"));
    type(testsupport::field<QLineEdit>(f, "txt_CashPaid"), QStringLiteral("100"));
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id = shown();
    db::RecordSet h =
        conn().query(QStringLiteral("SELECT * FROM data_SalesInfo WHERE SalesID = ?"), {id});
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h.text(QStringLiteral("Type")), QStringLiteral("SALES"));
    EXPECT_EQ(h.integer(QStringLiteral("PartyID")), buyer);
    EXPECT_TRUE(h.isNull(QStringLiteral("CustomerName")));
    EXPECT_EQ(h.number(QStringLiteral("TotalAmount")), 90);
    EXPECT_EQ(h.number(QStringLiteral("GrossAmount")), 100);
    EXPECT_EQ(h.integer(QStringLiteral("Paid")), 1);
    EXPECT_EQ(h.text(QStringLiteral("Remarks")), QStringLiteral("SV.No. 1"));
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND Remarks = ?"),
                    {id, QStringLiteral("O'Brien")}),
              1);
    // Each line out of stock at its sale rate and amount.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SALES' AND "
                  "((ProductID = ? AND StockOut = 4 AND UnitCost = 12.5 AND OutAmount = 50) OR "
                  "(ProductID = ? AND StockOut = 1 AND UnitCost = 40 AND OutAmount = 40))"),
              {id, gauze, saline}),
        2);
    const Links l = links(id);
    EXPECT_TRUE(header(l.account).startsWith(QStringLiteral("SV-1")))
        << header(l.account).toStdString();
    EXPECT_TRUE(header(l.cash).startsWith(QStringLiteral("CR-"))) << header(l.cash).toStdString();
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    // Cash below the net leaves the invoice unpaid. Number 2, proposed, was taken at another
    // workstation meanwhile: the save takes 3, and the remark left as proposed names it.
    startNew();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Remarks")->text(), QStringLiteral("SV.No. 2"));
    line(101, "1");
    type(testsupport::field<QLineEdit>(f, "txt_CashPaid"), QStringLiteral("5"));
    inventory_posting::InventoryDocument other = document(QStringLiteral("SALES"), 20);
    other.partyId = buyer;
    ASSERT_GT(PostingTest::save(other, &salesPosting), 0);
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    h = conn().query(
        QStringLiteral("SELECT Paid, SalesVNo, Remarks FROM data_SalesInfo WHERE SalesID = ?"),
        {shown()});
    EXPECT_EQ(h.integer(QStringLiteral("Paid")), 0);
    EXPECT_EQ(h.integer(QStringLiteral("SalesVNo")), 3);
    EXPECT_EQ(h.text(QStringLiteral("Remarks")), QStringLiteral("SV.No. 3"));
    // An update of an invoice another workstation deleted meanwhile stores nothing.
    messages().answerYes();
    click(f->cmd_Edit);
    const qint64 gone = shown();
    ASSERT_TRUE(PostingTest::remove(gone, f->kind(), &salesPosting));
    save();
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    for (const char* table : {"data_SalesInfo", "data_SalesDetail"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SalesID = ?")
                            .arg(QLatin1String(table)),
                        {gone}),
                  0);
    if (f->FormMode() != DataForm::ModeBrowse) {
        messages().answerYes();
        f->Close();
    }
}

// A product deleted by another workstation between its line and the Save: refused naming it,
// nothing stored, the entry kept.
TEST_F(SalesInvoice, AProductDeletedMeanwhileRefusesTheSaveNamingItWithNothingStored) {
    open();
    startNew();
    messages().answerYes(); // no saline in stock: sold short
    line(102, "2");
    line(101, "1");
    ASSERT_EQ(lineCount(), 2) << messages().lastText().toStdString();
    testsupport::OtherWorkstation other(conn().settings(), [this](db::Connection& c) {
        db::Transaction t(c);
        for (const char* table : {"StockBalances", "data_StockInfo", "gen_ProductsInfo"})
            c.execute(
                QStringLiteral("DELETE FROM %1 WHERE ProductID = ?").arg(QLatin1String(table)),
                {gauze});
        t.commit();
    });
    ASSERT_EQ(other.join(), QString());
    const QList<int> before = rowCounts();
    messages().clear();
    save();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "The Product [ Gauze ] No Longer Exists, So This Entry Can't Be Saved...")});
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(rowCounts(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 0);
    messages().answerYes();
    click(f->cmd_Close);
}

TEST_F(SalesInvoice, ARefusedPostingStoresNothingAndKeepsTheEntry) {
    gSalesAccount = 0;
    open();
    startNew();
    line(101, "2");
    const QList<int> before = rowCounts();
    save();
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // Told once the save is rolled back: the window's message with the posting's reason under it.
    EXPECT_EQ(
        messages().texts(),
        QStringList{QStringLiteral("Error Found Posting Sales Account Voucher Transaction....\n") +
                    ConfiguredAccountMissing(
                        QStringLiteral("Sales Account is missing in Configuration..."))});
    EXPECT_EQ(rowCounts(), before);
    EXPECT_EQ(f->Grid->rows() - 1, 1);
    EXPECT_TRUE(f->isEnabled());
    // With the account set the same entry is saved.
    gSalesAccount = kSales;
    save();
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
}

// A voucher line the ledger's rule refuses is named by its place in the voucher and the
// voucher's number, as every posting names it (the typed vouchers' test holds the same words),
// and nothing of the invoice is stored.
TEST_F(SalesInvoice, AVoucherTheLedgerRefusesIsNamedByItsNumberAndTheLinesPlace) {
    gSalesAccount = 410000; // a heading
    open();
    startNew();
    line(101, "2");
    const QList<int> before = rowCounts();
    messages().clear();
    save();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Sorry, the voucher cannot be saved:\nLine 1 of Voucher "
                                         "SV-1: account 410000 is not a Detail account")});
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(rowCounts(), before);
    gSalesAccount = kSales;
    save();
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
}

TEST_F(SalesInvoice, AnUpdateByAnEditOnlyUserLeavesExactlyTheGridsLinesUnderTheSameVouchers) {
    stock(saline, 5);
    open();
    startNew();
    line(101, "2");
    line(102, "1");
    type(testsupport::field<QLineEdit>(f, "txt_CashPaid"), QStringLiteral("20"));
    save();
    const qint64 id = shown();
    const Links before = links(id);
    delete f.data();
    testsupport::grantRights(conn(), {QStringLiteral("mnuInvSales")}, QStringLiteral("EDIT"));
    open();
    EXPECT_FALSE(f->cmd_New->isEnabled());
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_TRUE(f->cmd_New->isEnabled()) << "Update";
    // Gauze goes out of the grid, Saline comes back into the entry with 3 units.
    f->takeLineBack(0);
    click(f->cmd_ClearEntry);
    f->takeLineBack(0);
    ASSERT_EQ(f->Grid->rows() - 1, 0);
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("3"));
    click(f->cmd_AddEntry);
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}), 1);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SALES'"),
              {id}),
        1);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND ProductID = ? AND "
                  "StockOut = 3"),
              {id, saline}),
        1);
    const Links after = links(id);
    EXPECT_EQ(after.account, before.account);
    EXPECT_EQ(after.cash, before.cash);
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

// An old invoice whose party was discontinued since is updated with its remarks changed: the
// party stays its own, as the update found it; a new invoice is not offered the party.
TEST_F(SalesInvoice, AnOldInvoiceKeepsItsPartyDiscontinuedSince) {
    open();
    startNew();
    line(101, "2");
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id = shown();
    owner().execute(QStringLiteral("UPDATE gen_PartiesInfo SET Discontinue = 1 WHERE PartyID = ?"),
                    {buyer});
    delete f.data();
    open();
    f->ShowKey(id);
    ASSERT_EQ(shown(), id);
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    type(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral("seen again"));
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet h = conn().query(
        QStringLiteral("SELECT PartyID, Remarks FROM data_SalesInfo WHERE SalesID = ?"), {id});
    EXPECT_EQ(h.integer(QStringLiteral("PartyID")), buyer);
    EXPECT_EQ(h.text(QStringLiteral("Remarks")), QStringLiteral("seen again"));
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    // New: the discontinued party is not carried over, its code refused as discontinued.
    startNew();
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Party")->hasChoice());
}

} // namespace

namespace {

TEST_F(SalesInvoice, EachStylePrintsTheInvoiceWithItsLinesTotalsCompanyAndFooter) {
    gCompanyName = QStringLiteral("City Hospital");
    gLetterHeadFooter = QStringLiteral("Thank you for your visit");
    owner().execute(QStringLiteral("UPDATE Employees SET EmployeeName = ? WHERE EmployeeCode = 1"),
                    {QStringLiteral("Asad Khan")});
    stock(saline, 5);
    open();
    startNew();
    line(101, "4");
    type(testsupport::field<QLineEdit>(f, "txt_DetailRemarks"), QStringLiteral("Ward 3 dressing"));
    line(102, "1");
    type(testsupport::field<QLineEdit>(f, "txt_Expense"), QStringLiteral("10"));
    type(testsupport::field<QLineEdit>(f, "txt_SpecicalDisc"), QStringLiteral("2.5"));
    type(testsupport::field<QLineEdit>(f, "txt_CashPaid"), QStringLiteral("50"));
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    owner().execute(QStringLiteral("UPDATE data_SalesInfo SET EntryDateTime = ? WHERE SalesID = ?"),
                    {QDateTime(QDate(2025, 1, 5), QTime(15, 7)), shown()});
    QTemporaryDir dir;
    for (const QString& style : inventory_posting::kInvoiceStyles) {
        SCOPED_TRACE(style.toStdString());
        const report::ReportObject r = printed(f, style);
        ASSERT_FALSE(r.isNull()) << messages().lastText().toStdString();
        const QString pdf = dir.filePath(style + QStringLiteral(".pdf"));
        ASSERT_TRUE(r.exportToPdf(pdf));
        const QString text = testsupport::pdfText(pdf).simplified();
        for (const char* part :
             {"City Hospital", "Sales Bill Invoice", "As On Date : 15-Aug-2024", "Zeta Traders",
              "Gauze", "Saline", "12.50", "50.00", "40.00", "90.00", "100.00", "97.50",
              "Asad Khan, Jan 5 2025 3:07PM", "Thank you for your visit"})
            EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
        EXPECT_EQ(text.contains(QLatin1String("Ward 3 dressing")),
                  style == QLatin1String("Style-1"))
            << text.toStdString();
        if (qEnvironmentVariableIsSet("MEDIVANE_INVOICE_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("MEDIVANE_INVOICE_PDF") + QLatin1Char('/') +
                                 style + QStringLiteral(".pdf"));
    }
    // An invoice without lines still prints its header.
    owner().execute(QStringLiteral("DELETE FROM data_SalesDetail WHERE SalesID = ?"), {shown()});
    const report::ReportObject empty = printed(f, QStringLiteral("Style-2"));
    ASSERT_FALSE(empty.isNull()) << messages().lastText().toStdString();
    EXPECT_TRUE(empty.text().contains(QStringLiteral("Zeta Traders")));
}

TEST_F(SalesInvoice, TheTabOrderRunsFromTheHeaderThroughTheLinesAndTotalsToTheButtons) {
    open();
    const QStringList expected =
        QStringLiteral("dbc_Session dbc_BusinessUnit dtp_Date txt_VNo cmd_GO txt_CustomerName "
                       "txt_PartyCode dbc_Party lbl_Balance "
                       "txt_Remarks txt_ProductCode dbc_Product lbl_StockQty txt_DetailRemarks "
                       "txt_Quantity txt_rate txt_Amount "
                       "cmd_AddEntry cmd_ClearEntry Grid txt_NetQty txt_TotalAmount txt_Expense "
                       "txt_GrossAmount txt_SpecicalDisc txt_NetAmount txt_CashPaid "
                       "cmd_First cmd_Previous cmd_Next cmd_Last cmd_New cmd_Edit cmd_Delete "
                       "cmd_Search chk_AutoPrint "
                       "Cbo_PrintStyle cmd_Print cmd_Close")
            .split(QLatin1Char(' '));
    EXPECT_EQ(testsupport::namesOf(f->describedTabOrder()),
              expected.join(QLatin1Char(' ')).toStdString());
}

TEST_F(SalesInvoice, AStyleNamedByNoneOfTheFourPresetsTheFirst) {
    gDefaultSalesPrintStyle = QStringLiteral("Style-9");
    open();
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Style-1"));
    EXPECT_EQ(inventory_posting::InvoiceLayoutOf(QStringLiteral("Style-9")),
              QStringLiteral("InvoiceStyle1"));
    EXPECT_EQ(inventory_posting::EntryTimeText(QDateTime(QDate(2025, 11, 25), QTime(0, 30))),
              QStringLiteral("Nov 25 2025 12:30AM"));
}

} // namespace

namespace {

// Invoices stored as the window stores them: one line of Gauze each.
class SalesInvoiceCycle : public SalesInvoice {
protected:
    qint64 stored(qint64 partyId, const QDate& date) {
        inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 50);
        d.partyId = partyId;
        d.date = date;
        d.lines = {{.productId = gauze, .quantity = 1, .unitRate = 50}};
        return PostingTest::save(d, &salesPosting);
    }
};

TEST_F(SalesInvoiceCycle, EditAndDeleteFollowTheRightsAndTheBackDateLock) {
    const qint64 yesterday = stored(buyer, QDate(2024, 8, 14));
    const qint64 today = stored(buyer, QDate(2024, 8, 15));
    expectBackDateLock(
        [this](qint64 key) {
            delete f.data();
            open();
            f->ShowKey(key);
            return f.data();
        },
        today, yesterday);
    delete f.data();
    testsupport::grantRights(conn(), {QStringLiteral("mnuInvSales")}, QStringLiteral("ADD NEW"));
    open();
    f->ShowKey(today);
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
}

TEST_F(SalesInvoiceCycle, TheDateIsHeldBetweenTheSessionStartAndTheWorkingDate) {
    open();
    struct Case {
        QDate date;
        const char* refusal;
    };
    const Case cases[] = {
        {QDate(2024, 8, 16), "Entry Date Can't Greater then Current Date..."},
        {QDate(2023, 12, 31), "Entry Date Can't Less Than Current Session Start Date..."},
        {QDate(2024, 8, 15), ""},
        {QDate(2024, 1, 1), ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        startNew();
        line(101, "1");
        f->dtp_Date->setDate(c.date);
        messages().clear();
        save();
        if (*c.refusal) {
            EXPECT_EQ(messages().lastWords(), QLatin1String(c.refusal));
            EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
            messages().answerYes();
            f->Close();
        } else {
            EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
            EXPECT_EQ(conn()
                          .scalar(QStringLiteral(
                                      "SELECT SalesDate FROM data_SalesInfo WHERE SalesID = ?"),
                                  {shown()})
                          .toDate(),
                      c.date);
        }
    }
}

TEST_F(SalesInvoiceCycle, ADeleteTakesTheInvoiceItsStockAndVouchersAndShowsANeighbour) {
    const qint64 first = stored(buyer, QDate(2024, 8, 15));
    const qint64 second = stored(buyer, QDate(2024, 8, 15));
    const qint64 third = stored(buyer, QDate(2024, 8, 15));
    open();
    f->ShowKey(second);
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    expectDocumentGone(second, QStringLiteral("SALES"));
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    EXPECT_EQ(shown(), first);
    // The lowest goes: the next one is shown.
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(shown(), third);
    EXPECT_EQ(vouchers(), 1); // the sales voucher of the one left
}

TEST_F(SalesInvoiceCycle, GoAndSearchShowOnlyTheWindowsInvoices) {
    const qint64 own = stored(buyer, QDate(2024, 8, 15));
    stored(buyer, QDate(2024, 8, 15));
    const qint64 counter = stored(gMyCashPartyID, QDate(2024, 8, 15));
    const qint64 last = stored(buyer, QDate(2024, 8, 15));
    open();
    ASSERT_EQ(shown(), last);
    for (auto [typed, message] : {std::pair{"0", "Invalid Voucher No..."},
                                  std::pair{"3", "Sorry.. Voucher No Not Found..."}}) {
        type(f->txt_VNo, QLatin1String(typed));
        click(f->cmd_GO);
        EXPECT_EQ(messages().lastText(), QLatin1String(message));
        EXPECT_EQ(shown(), last);
    }
    // A search choice the window does not list keeps the invoice shown; one it lists shows it;
    // a list closed without a choice changes nothing.
    for (auto [chosen, expected] : {std::pair{QVariant(counter), last},
                                    std::pair{QVariant(own), own}, std::pair{QVariant(), own}}) {
        messages().clear();
        ASSERT_FALSE(chooseInSearch(f, chosen).isEmpty());
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(messages().texts().contains(QStringLiteral("Sorry.. Voucher No Not Found...")),
                  chosen == QVariant(counter));
    }
}

TEST_F(SalesInvoiceCycle, NewWithoutACurrentSessionAsksForOne) {
    owner().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
    open();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Session"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
}

} // namespace

namespace {

// The clerk's Enter from New to the end of an invoice: the party by its code, the remarks, a line
// by its product code with a quantity, then Enter on the empty line's code (or its blank title)
// leaves the lines for the totals and Save, which Enter presses. No product is chosen by Enter;
// the cash typed beyond the net is stored as the net the box shows.
TEST_F(SalesInvoice, EnterWalksAnInvoiceThroughALineAndTheTotalsToSaved) {
    open();
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    auto* title = testsupport::field<ui::DataCombo>(f, "dbc_Product");
    QStringList path;
    path << testsupport::typeAndEnter(partyCode);
    path << testsupport::typeAndEnter();
    path << testsupport::typeAndEnter(QStringLiteral("101"));
    path << testsupport::typeAndEnter();
    path << testsupport::typeAndEnter(QStringLiteral("3"));
    path << testsupport::typeAndEnter(); // the rate the product proposes: the line is added
    EXPECT_EQ(lineCount(), 1);
    // The empty line's title left blank: Enter leaves the lines, as from its code.
    title->setFocus();
    path << testsupport::typeAndEnter();
    EXPECT_FALSE(title->hasChoice());
    path << testsupport::typeAndEnter(QStringLiteral("2")); // expense
    path << testsupport::typeAndEnter();
    path << testsupport::typeAndEnter(QStringLiteral("40"));
    EXPECT_EQ(box("txt_CashPaid"), QStringLiteral("39.5")); // no more than the net
    ASSERT_EQ(QApplication::focusWidget(), f->cmd_New);
    path << testsupport::typeAndEnter();
    EXPECT_EQ(path, QStringList({"txt_PartyCode", "txt_Remarks", "txt_ProductCode",
                                 "txt_DetailRemarks", "txt_Quantity", "txt_rate", "dbc_Product",
                                 "txt_Expense", "txt_SpecicalDisc", "txt_CashPaid", "cmd_New"}));
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join('|').toStdString();
    const db::RecordSet h = conn().query(
        QStringLiteral("SELECT PartyID, TotalAmount, GrossAmount, CashReceived FROM data_SalesInfo "
                       "WHERE SalesID = ?"),
        {shown()});
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h.integer(QStringLiteral("PartyID")), buyer);
    EXPECT_EQ(h.number(QStringLiteral("TotalAmount")), 37.5);
    EXPECT_EQ(h.number(QStringLiteral("GrossAmount")), 39.5);
    EXPECT_EQ(h.number(QStringLiteral("CashReceived")), 39.5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND "
                                   "ProductID = ? AND Quantity = 3"),
                    {shown(), gauze}),
              1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {shown()}),
        1);
}

// A product deleted at another workstation while its line waits in the invoice: the save's batch
// of the lines, their stock rows and the stock's check (its third statement) is refused by that
// check, in the window's words, and rolls back whole: no header, line, stock row or voucher of the
// invoice stays, and the entry stays as typed. On PostgreSQL the refusal came with its batch: the
// header's insert, the refused batch and the rollback are the save's round trips.
TEST_F(SalesInvoice, ABatchRefusedByItsThirdStatementRollsBackWholeInTheWindowsWords) {
    const qint64 spare = pricedProduct(301, QStringLiteral("Spare Item"), 5.0);
    stock(spare, 10);
    open();
    startNew();
    line(101, "1");
    line(301, "1");
    ASSERT_EQ(lineCount(), 2);
    const QList<int> before = rowCounts();
    {
        db::Connection other;
        ASSERT_TRUE(other.open(conn().settings())) << qPrintable(other.lastError());
        testsupport::logOnElsewhere(other);
        other.execute(QStringLiteral("DELETE FROM gen_ProductsInfo WHERE ProductID = ?"), {spare});
    }
    messages().clear();
    const qint64 trips = conn().roundTrips();
    save();
    const qint64 saving = conn().roundTrips() - trips;
    EXPECT_EQ(messages().lastText(),
              inventory_posting::kProductGone.arg(QStringLiteral("Spare Item")));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(rowCounts(), before);
    if (testsupport::usingPostgres()) {
        EXPECT_EQ(saving, 3);
    }
}

// What a clerk waits for at the window, on a workstation's connection of its own as the program
// opens one: the window opened (its rights, then its prerequisites with its look-up lists, then
// the newest invoice with its party and lines; the count of the invoices follows on a reader of
// its own), a record step (the record with what its boxes show and its lines), and a 10-line
// invoice typed and Save pressed until the window shows what it saved, its first save and one at
// steady state (the locks with the header's insert; the lines and their stock rows with the
// stock's check, the accounts' read and the voucher's key; the voucher, its lines and link with
// the totals' check; the token with the COMMIT; the invoice shown), the first one as many: the
// clerk's log-on had the server key the token's row ahead, with the window's opening. Each its
// round trips pinned.
TEST_F(SalesInvoice, ItsWaitsAreAFewRoundTripsEachOnPostgreSQL) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "round trips to a server: PostgreSQL only";
    QList<int> codes;
    for (int code = 201; code <= 210; ++code) {
        stock(pricedProduct(code, QStringLiteral("Item %1").arg(code), 5.0), 100);
        codes << code;
    }
    for (int i = 0; i < 2; ++i) {
        inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 100);
        d.partyId = buyer;
        ASSERT_NE(save(d, &salesPosting), 0);
    }
    db::Connection workstation;
    ASSERT_TRUE(workstation.open(conn().settings())) << qPrintable(workstation.lastError());
    testsupport::logOnElsewhere(workstation);
    testsupport::logOnAs(workstation, 1);
    db::Connection* const before = db::gConnection;
    db::gConnection = &workstation;
    const auto tripsOf = [&](const std::function<void()>& step) {
        const qint64 at = workstation.roundTrips();
        step();
        testsupport::runPendingEvents();
        return workstation.roundTrips() - at;
    };
    EXPECT_EQ(tripsOf([&] { open(); }), 3);
    EXPECT_EQ(tripsOf([&] { click(f->cmd_Previous); }), 1);
    EXPECT_EQ(tripsOf([&] { click(f->cmd_Next); }), 1);
    EXPECT_EQ(f->Grid->rows() - 1, 1);
    const auto tenLinesSaved = [&] {
        startNew();
        for (const int code : codes)
            line(code, "2");
        EXPECT_EQ(lineCount(), 10);
        const qint64 trips = tripsOf([&] { save(); });
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(lineCount(), 10);
        return trips;
    };
    EXPECT_EQ(tenLinesSaved(), 5) << "the first save: its token with the COMMIT, the key known";
    EXPECT_EQ(tenLinesSaved(), 5);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {shown()}),
        10);
    delete f.data();
    db::gConnection = before;
}

} // namespace
