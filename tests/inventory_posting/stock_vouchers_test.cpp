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
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class StockVouchers : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString product = QStringLiteral(
            "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, SalePrice, Discontinue) VALUES (?, ?, ?, 0)");
        gauze = conn().insertReturningId(product, {101, QStringLiteral("Gauze"), 12.5}, QStringLiteral("ProductID"));
        saline = conn().insertReturningId(product, {102, QStringLiteral("Saline"), 40}, QStringLiteral("ProductID"));
        conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 0"));
        // A purchase of gauze at 2.5, then one at 3: the code proposes the later.
        for (double rate : {2.5, 3.0}) {
            inventory_posting::InventoryDocument d = document(QStringLiteral("PURCHASE"), 0);
            d.lines = {{.productId = gauze, .quantity = 1, .unitRate = rate}};
            d.totalAmount = d.grossAmount = d.cashReceived = rate;
            ASSERT_NE(save(d, classFor(QStringLiteral("PURCHASE"))), 0);
        }
        gAllowDuplicateInSystemVouchers = false;
        gModifyBackDateVouchers = false;
        gAutoPrintSales = false;
        testsupport::grantRights(conn(), {QStringLiteral("mnuStockOutVoucher"), QStringLiteral("mnuStockInVoucher")},
                                 QStringLiteral("ADD NEW, EDIT, DELETE, PRINT"));
    }
    void TearDown() override {
        delete w.data();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frm_ReportViewer*>(top))
                delete top;
        gAllowDuplicateInSystemVouchers = false;
        PostingTest::TearDown();
    }
    template <class Window>
    void open() {
        w = testsupport::openShown<Window>();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void startNew() {
        click(w->cmd_New);
        ASSERT_EQ(w->FormMode(), DataForm::ModeNew)
            << messages().texts().join(QLatin1Char('/')).toStdString() << " new:" << w->cmd_New->isEnabled()
            << " shown:" << w->isVisible();
    }
    void line(int code, const char* qty, const char* rate) {
        type(w->txt_ProductCode, QString::number(code));
        type(w->txt_Quantity, QLatin1String(qty));
        type(w->txt_rate, QLatin1String(rate));
        click(w->cmd_AddEntry);
    }
    qint64 shown() const { return w->navigation().currentKey; }
    QString header(const char* columns) {
        const db::RecordSet rs = conn().query(
            QStringLiteral("SELECT %1 FROM data_SalesInfo WHERE SalesID = ?").arg(QLatin1String(columns)), {shown()});
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.text(rs.fieldName(i));
        return out.join(QLatin1Char('|'));
    }

    QPointer<inventory_posting::InventoryDocumentForm> w;
    qint64 gauze = 0, saline = 0;
};

TEST_F(StockVouchers, TheCodeProposesTheLastPurchaseRateAndTheListTheAverage) {
    open<inventory_posting::frm_StockReceiveStyle1>();
    startNew();
    type(w->txt_ProductCode, QStringLiteral("101"));
    EXPECT_EQ(w->txt_rate->text(), QStringLiteral("3"));
    type(w->txt_ProductCode, QStringLiteral("102"));
    EXPECT_EQ(w->txt_rate->text(), QStringLiteral("0")) << "never purchased";
    type(w->txt_ProductCode, QStringLiteral("999"));
    EXPECT_FALSE(w->dbc_Product->hasChoice());
    EXPECT_EQ(w->txt_rate->text(), QStringLiteral("0")) << "no product, no other product's rate";
    // From the list: the average rate of the session's lines of the product.
    w->dbc_Product->setFocus();
    w->dbc_Product->setCurrentIndex(w->dbc_Product->findText(QStringLiteral("Gauze")));
    EXPECT_EQ(w->txt_rate->text(), QStringLiteral("2.75"));
    // Then by its code: the average gives way to the last purchase rate.
    type(w->txt_ProductCode, QStringLiteral("101"));
    EXPECT_EQ(w->txt_rate->text(), QStringLiteral("3"));
    messages().answerYes();
    w->Close();
}

TEST_F(StockVouchers, AStockInSavesOneAmountItsStockRowsAndTheVoucher) {
    open<inventory_posting::frm_StockReceiveStyle1>();
    startNew();
    line(101, "10", "2.5");
    line(102, "3", "1.25");
    ASSERT_EQ(w->Grid->rows() - 1, 2) << messages().lastText().toStdString();
    type(w->txt_Remarks, QStringLiteral("From the ward"));
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(header("Type, CustomerName, TotalAmount, GrossAmount, CashReceived, SalesVNo, Remarks, PartyID"),
              QStringLiteral("RECEIVE|Net Stock Receive|28.75|28.75|28.75|1|From the ward|"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND Remarks IS NULL"),
                    {shown()}),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'RECEIVE' AND "
                                   "((StockIn = 10 AND InAmount = 25) OR (StockIn = 3 AND InAmount = 3.75))"),
                    {shown()}),
              2);
    const qint64 voucher = links(shown()).account;
    EXPECT_TRUE(PostingTest::header(voucher).startsWith(QStringLiteral("SI-1|")));
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

TEST_F(StockVouchers, AStockOutAsksBeforeNegativeStockAndPostsTheGross) {
    open<inventory_posting::frm_StockIssueStyle1>();
    EXPECT_EQ(w->Cbo_PrintStyle->currentText(), QString()) << "no print style chosen";
    startNew();
    // Two gauze in stock from the purchases: three are asked about.
    type(w->txt_ProductCode, QStringLiteral("101"));
    type(w->txt_Quantity, QStringLiteral("3"));
    messages().answerNo();
    click(w->cmd_AddEntry);
    EXPECT_EQ(messages().lastText(), QStringLiteral("There is InSufficent Stock Qty For This Product [ Gauze ] \r\n "
                                                    "Do You Want To Issue This Product in Negative Stock..."));
    EXPECT_EQ(w->Grid->rows(), 1);
    messages().answerYes();
    click(w->cmd_AddEntry);
    ASSERT_EQ(w->Grid->rows(), 2);
    type(w->txt_Remarks, QStringLiteral("line one"));
    w->txt_Remarks->setText(QStringLiteral("line one\r\nline two"));

    // A missing account refuses with the class's message, then the window's; nothing stays.
    const QList<int> before = rowCounts();
    gPurchaseAccount = 0;
    click(w->cmd_New);
    EXPECT_TRUE(messages().texts().contains(QStringLiteral("Purchase Account is missing in Configuration...")));
    EXPECT_EQ(messages().lastText(), QStringLiteral("Error Found Posting Stock Account Voucher Transaction...."));
    EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(rowCounts(), before);
    gPurchaseAccount = kPurchase;
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(header("Type, CustomerName, GrossAmount, Remarks"),
              QStringLiteral("ISSUE|Net Stock Issue|9|line oneline two"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(StockIn) - SUM(StockOut) FROM data_StockInfo WHERE ProductID = ?"),
                            {gauze}).toDouble(),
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
    const int asked = int(messages().messages().size());
    type(w->txt_Quantity, QStringLiteral("2"));
    click(w->cmd_AddEntry);
    EXPECT_EQ(int(messages().messages().size()), asked) << messages().lastText().toStdString();
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(links(shown()).account, voucher);
    EXPECT_EQ(header("GrossAmount, SalesVNo"), QStringLiteral("6|1"));
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

TEST_F(StockVouchers, ABackDatedVoucherIsLockedUnlessBackDatedChangesAreAllowed) {
    open<inventory_posting::frm_StockReceiveStyle1>();
    startNew();
    w->dtp_Date->setDate(gDailyDate.addDays(1));
    line(101, "1", "3");
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText().toStdString(),
              std::string("Entry Date Must Be Equal To Current Sales Date. So! Please Enter a Valid Date."));
    ASSERT_EQ(w->FormMode(), DataForm::ModeNew);
    w->dtp_Date->setDate(gDailyDate.addDays(-1));
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_FALSE(w->cmd_Edit->isEnabled());
    EXPECT_FALSE(w->cmd_Delete->isEnabled());
    gModifyBackDateVouchers = true;
    click(w->cmd_First);
    EXPECT_TRUE(w->cmd_Edit->isEnabled());
    conn().execute(QStringLiteral("UPDATE data_SalesInfo SET ReadOnly = 1 WHERE SalesID = ?"), {shown()});
    click(w->cmd_First);
    EXPECT_FALSE(w->cmd_Edit->isEnabled());
    EXPECT_FALSE(w->cmd_Delete->isEnabled());
}

TEST_F(StockVouchers, OneClickTakesALineBackUnlessTheEntryRowHoldsText) {
    open<inventory_posting::frm_StockReceiveStyle1>();
    startNew();
    line(101, "1", "3");
    ASSERT_EQ(w->Grid->rows(), 2);
    // A code look-up leaves a rate of "0": the entry row is not empty.
    type(w->txt_ProductCode, QStringLiteral("102"));
    const QRect cell = w->Grid->visualRect(w->Grid->model()->index(0, 2));
    QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(messages().lastText(), QStringLiteral("First Clear the above entry...."));
    EXPECT_EQ(w->Grid->rows(), 2);
    click(w->cmd_ClearEntry);
    QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w->Grid->rows(), 1) << "the caption row alone";
    EXPECT_EQ(w->txt_ProductCode->text(), QStringLiteral("101"));
    messages().answerYes();
    w->Close();
}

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
    ASSERT_TRUE(remove(id, classFor(QStringLiteral("RECEIVE"))));
    const QList<int> before = rowCounts();
    click(w->cmd_New);
    EXPECT_TRUE(messages().texts().contains(QStringLiteral("This Record No Longer Exists.")))
        << messages().texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(rowCounts(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}), 0);
}

TEST_F(StockVouchers, OnlyStyleOnePrintsTheNarrowLayout) {
    gCompanyName = QStringLiteral("City Hospital");
    open<inventory_posting::frm_StockIssueStyle1>();
    startNew();
    messages().answerYes();
    line(101, "4", "3");
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    QTemporaryDir dir;
    struct Case {
        const char* style;
        const char* layout;
    };
    // No style chosen, as the window starts, prints the wide layout as the second does.
    for (const Case& c : {Case{"", "rpt_InvoiceStyle4"}, Case{"Style-1", "rpt_InvoiceStyle3"}, Case{"Style-2", "rpt_InvoiceStyle4"}}) {
        SCOPED_TRACE(c.style);
        w->Cbo_PrintStyle->setCurrentIndex(w->Cbo_PrintStyle->findText(QLatin1String(c.style)));
        click(w->cmd_Print);
        report::ReportObject r;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(top)) {
                r = v->Temp;
                delete v;
            }
        ASSERT_FALSE(r.isNull()) << messages().lastText().toStdString();
        EXPECT_EQ(r.layoutName(), QLatin1String(c.layout));
        const QString pdf = dir.filePath(QStringLiteral("issue.pdf"));
        ASSERT_TRUE(r.exportToPdf(pdf));
        const QString text = testsupport::pdfText(pdf).simplified();
        for (const char* part : {"Stock Issue Voucher", "City Hospital", "Net Stock Issue", "Gauze", "12.00"})
            EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    }
}

} // namespace
