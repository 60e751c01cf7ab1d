// What the inventory document windows share, driven in each of them as a clerk drives it: the
// expense and discount the posting can balance, figures shown whole, the totals of a new
// document, a date typed, a filled line's own amount, the header's Enter order and the tab
// orders, the focus after a line, Alt+T, the captions and the cells as the windows show them, a
// stored line read back and updated untouched, and a long title read from its start.
#include "Keyboard.h"
#include "Mouse.h"
#include "PostingFixture.h"
#include "SessionStart.h"
#include "WindowDriving.h"

#include "inventory_posting/InventoryDocumentForm.h"
#include "inventory_posting/StockVouchers.h"
#include "inventory_posting/frm_SalesPending.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "ledger/LedgerCheck.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/DateTyping.h"
#include "platform/ui/FormHelpers.h"
#include "purchases/frm_PurchaseReturnStyle1.h"
#include "purchases/frm_PurchaseStyle1.h"
#include "purchases/frm_SalesReturnStyle1.h"
#include "sales/frm_SalesBoard.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using inventory_posting::InventoryDocumentForm;

class InventoryWindows : public PostingTest {
protected:
    // Today: the counter lists the sales of the workstation's last days.
    QDate workingDay() const override { return QDate::currentDate(); }
    void SetUp() override {
        PostingTest::SetUp();
        if (HasFatalFailure())
            return;
        // Parties with their codes: the customer in sales, the supplier in purchases; the
        // counter's cash party is the workstation's and the program's.
        conn().execute(
            QStringLiteral("UPDATE gen_PartiesInfo SET PartyCode = AccountNo, Discontinue = 0"));
        conn().execute(QStringLiteral("UPDATE gen_PartiesInfo SET ShowIn = 2 WHERE PartyID = ?"),
                       {customer});
        conn().execute(QStringLiteral("UPDATE gen_PartiesInfo SET ShowIn = 1 WHERE PartyID = ?"),
                       {supplier});
        counterCashParty(kCounterCash);
        gCashPartyID = gMyCashPartyID;
        conn().execute(QStringLiteral(
            "UPDATE gen_ProductsInfo SET UnitPrice = 10, SalePrice = 12, Discontinue = 0"));
        conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 0"));
        stock(productA, 100);
        stock(productB, 100);
        gCheckStockQtyInSales = false;
        gAllowDuplicateInSystemVouchers = false;
        testsupport::grantRights(
            conn(),
            {QStringLiteral("mnuInvSales"), QStringLiteral("mnuSalePending"),
             QStringLiteral("mnuNetCashSale"), QStringLiteral("mnuInvPurchase"),
             QStringLiteral("mnuInv_PReturnVoucher"), QStringLiteral("mnuInv_SRVoucher"),
             QStringLiteral("mnuStockOutVoucher"), QStringLiteral("mnuStockInVoucher")},
            testsupport::kAllRights);
    }
    void TearDown() override {
        for (QPointer<InventoryDocumentForm>& w : windows_) {
            if (w && w->FormMode() != DataForm::ModeBrowse) {
                messages().answerYes();
                click(w->cmd_Close);
            }
            delete w.data();
        }
        gMyCashPartyID = 0;
        gCashPartyID = 0;
        PostingTest::TearDown();
    }

    template <typename Window> Window* open() {
        QPointer<Window> w;
        openActive(w);
        windows_ << QPointer<InventoryDocumentForm>(w.data());
        return w.data();
    }

    // One of the windows, opened: its name and the party code its documents are typed with
    // (none: New chooses the party).
    struct Kind {
        const char* name;
        std::function<InventoryDocumentForm*()> open;
        QString partyCode;
    };
    QList<Kind> postingKinds() {
        return {{"sales invoice", [this] { return open<inventory_posting::frm_SalesStyle1>(); },
                 code(kCustomer)},
                {"purchase invoice", [this] { return open<purchases::frm_PurchaseStyle1>(); },
                 code(kSupplier)},
                {"purchase return", [this] { return open<purchases::frm_PurchaseReturnStyle1>(); },
                 code(kSupplier)},
                {"sales return", [this] { return open<purchases::frm_SalesReturnStyle1>(); },
                 code(kCustomer)}};
    }
    QList<Kind> invoiceKinds() {
        QList<Kind> kinds = postingKinds();
        kinds << Kind{"pending sale",
                      [this] { return open<inventory_posting::frm_SalesPending>(); }, QString()}
              << Kind{"net cash sale", [this] { return open<sales::frm_SalesBoard>(); }, QString()};
        return kinds;
    }
    QList<Kind> stockKinds() {
        return {{"stock in", [this] { return open<inventory_posting::frm_StockReceiveStyle1>(); },
                 QString()},
                {"stock out", [this] { return open<inventory_posting::frm_StockIssueStyle1>(); },
                 QString()}};
    }
    static QString code(qint64 account) { return QString::number(account); }

    // Every stored row of a document but its keys and the marks of its last change: its header,
    // its lines, its stock rows and the lines of its vouchers, column by column.
    QStringList storedRows(qint64 id) {
        const QStringList unread{
            QStringLiteral("SalesDetailID"),   QStringLiteral("StockInfoID"),
            QStringLiteral("VoucherDetailID"), QStringLiteral("ModifyID"),
            QStringLiteral("ModifyDateTime"),  QStringLiteral("ModifyHostName")};
        const Links l = links(id);
        QStringList out;
        for (const QString& sql :
             {QStringLiteral("SELECT * FROM data_SalesInfo WHERE SalesID = ?"),
              QStringLiteral("SELECT * FROM data_SalesDetail WHERE SalesID = ? ORDER BY ProductID"),
              QStringLiteral("SELECT * FROM data_StockInfo WHERE VoucherID = ? ORDER BY ProductID"),
              QStringLiteral("SELECT * FROM VoucherDetails WHERE VoucherID IN (?, ?) ORDER BY "
                             "VoucherDetailID")}) {
            const QVariantList params = sql.contains(QLatin1String("VoucherDetails"))
                                            ? QVariantList{l.account, l.cash}
                                            : QVariantList{id};
            for (db::RecordSet rs = conn().query(sql, params); !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    if (!unread.contains(rs.fieldName(i), Qt::CaseInsensitive))
                        cells << rs.fieldName(i) + QLatin1Char('=') + rs.text(rs.fieldName(i));
                out << cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    // New pressed and the party typed where the kind takes one.
    void startNew(InventoryDocumentForm* f, const QString& partyCode) {
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew) << messages().lastText().toStdString();
        if (!partyCode.isEmpty())
            type(testsupport::field<QLineEdit>(f, "txt_PartyCode"), partyCode);
    }
    static QString box(const InventoryDocumentForm* f, const char* name) {
        return testsupport::field<QLineEdit>(f, name)->text();
    }

    QList<QPointer<InventoryDocumentForm>> windows_;
};

// The posting writes the expense and the discount to the cent and the party the net: a figure
// with a third decimal, or a discount above the gross, is refused in the window, naming its box,
// before anything is written; a figure of two decimals is saved and balances. The total 20.02
// has an odd cent, where a half rounded to the even digit parts the two sides.
TEST_F(InventoryWindows, AnExpenseOrDiscountTheVoucherCannotBalanceIsRefusedNamingItsBox) {
    struct Case {
        const char* box;
        const char* typed;
        const char* refusal; // none: saved
    };
    const QString decimals = QStringLiteral(" Can't Have More Than 2 Decimals...");
    const Case cases[] = {
        {"txt_Expense", "2.25", nullptr},
        {"txt_Expense", "0.125", "Expense"},
        {"txt_Expense", "0.1234", "Expense"},
        {"txt_SpecicalDisc", "0.12", nullptr},
        {"txt_SpecicalDisc", "0.125", "Discount"},
        {"txt_SpecicalDisc", "0.005", "Discount"},
        {"txt_SpecicalDisc", "0.1234", "Discount"},
        {"txt_SpecicalDisc", "20.02", nullptr},
        {"txt_SpecicalDisc", "25", "Discount Can't Be Greater Than Gross Amount..."},
    };
    for (const Kind& k : postingKinds()) {
        InventoryDocumentForm* f = k.open();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << k.name << " " << c.box << " " << c.typed);
            startNew(f, k.partyCode);
            enterLine(f, 1, "2", "10.01");
            ASSERT_EQ(box(f, "txt_TotalAmount"), QStringLiteral("20.02"));
            auto* typedBox = testsupport::field<QLineEdit>(f, c.box);
            type(typedBox, QLatin1String(c.typed));
            const QList<int> before = rowCounts();
            messages().clear();
            click(f->cmd_New);
            if (c.refusal) {
                const QString refusal = QLatin1String(c.refusal);
                EXPECT_EQ(messages().lastText(),
                          refusal.endsWith(QLatin1String("...")) ? refusal : refusal + decimals);
                EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
                EXPECT_EQ(QApplication::focusWidget(), typedBox);
                EXPECT_EQ(rowCounts(), before);
                messages().answerYes();
                click(f->cmd_Close);
            } else {
                EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse)
                    << messages().lastText().toStdString();
                EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
                const char* column =
                    c.box == std::string("txt_Expense") ? "Expense" : "SpecialDiscount";
                EXPECT_DOUBLE_EQ(
                    conn()
                        .scalar(QStringLiteral("SELECT %1 FROM data_SalesInfo WHERE SalesID = ?")
                                    .arg(QLatin1String(column)),
                                {f->navigation().currentKey})
                        .toDouble(),
                    ui::leadingNumber(QLatin1String(c.typed)));
            }
        }
    }
}

// A figure the window works out is shown whole, whatever the typing limit of its box: a line's
// amount of ten digits in the entry row's Amount box, as the window stands in the main window of
// a 1024x768 screen, and the total of ten digits in the total, gross and net; typing stays within
// the limits.
TEST_F(InventoryWindows, ATenDigitGrossIsShownWholeAndTypingKeepsItsLimits) {
    auto* f = open<inventory_posting::frm_SalesStyle1>();
    f->resize(1016, 560);
    startNew(f, code(kCustomer));
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("1"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("1000"));
    type(f->rateBoxes().value(0), QStringLiteral("1500000"));
    testsupport::runPendingEvents();
    const auto* amount = testsupport::field<QLineEdit>(f, "txt_Amount");
    ASSERT_EQ(amount->text(), QStringLiteral("1500000000"));
    EXPECT_GE(testsupport::lineEditRoom(amount),
              qCeil(QFontMetricsF(amount->font()).horizontalAdvance(amount->text())));
    click(f->cmd_AddEntry);
    for (const char* name : {"txt_TotalAmount", "txt_GrossAmount", "txt_NetAmount"})
        EXPECT_EQ(box(f, name), QStringLiteral("1500000000")) << name;
    type(testsupport::field<QLineEdit>(f, "txt_SpecicalDisc"), QStringLiteral("12345678"));
    EXPECT_EQ(box(f, "txt_SpecicalDisc"), QStringLiteral("123456"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("1234567"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Quantity")->text(), QStringLiteral("12345"));
}

// New after a document was shown starts with empty totals in every window of lines and totals.
TEST_F(InventoryWindows, NewAfterBrowsingShowsEmptyTotals) {
    for (const Kind& k : invoiceKinds()) {
        SCOPED_TRACE(k.name);
        InventoryDocumentForm* f = k.open();
        startNew(f, k.partyCode);
        enterLine(f, 1, "2");
        type(testsupport::field<QLineEdit>(f, "txt_Expense"), QStringLiteral("5"));
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        ASSERT_NE(box(f, "txt_NetAmount"), QString());
        click(f->cmd_New);
        for (const char* name : {"txt_NetQty", "txt_TotalAmount", "txt_Expense", "txt_GrossAmount",
                                 "txt_SpecicalDisc", "txt_NetAmount", "txt_CashPaid"})
            EXPECT_EQ(box(f, name), QString()) << name;
        messages().answerYes();
        click(f->cmd_Close);
    }
}

// A sale's line added by Enter in its quantity leaves the counter on the product's code, ready
// for the next one.
TEST_F(InventoryWindows, TheCounterIsOnTheProductCodeAfterALine) {
    for (const Kind& k : invoiceKinds().mid(4)) {
        SCOPED_TRACE(k.name);
        InventoryDocumentForm* f = k.open();
        startNew(f, k.partyCode);
        for (bool amountTyped : {false, true}) {
            gAllowAmountChangeInNetSale = amountTyped;
            testsupport::field<QLineEdit>(f, "txt_ProductCode")->setFocus();
            testsupport::keyClicks(testsupport::field<QLineEdit>(f, "txt_ProductCode"),
                                   QStringLiteral("1"));
            testsupport::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(),
                      testsupport::field<QLineEdit>(f, "txt_Quantity"));
            testsupport::keyClicks(testsupport::field<QLineEdit>(f, "txt_Quantity"),
                                   QStringLiteral("2"));
            testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_Quantity"), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(),
                      testsupport::field<QLineEdit>(f, "txt_ProductCode"))
                << amountTyped;
            gAllowDuplicateInSystemVouchers = true;
        }
        gAllowAmountChangeInNetSale = false;
        gAllowDuplicateInSystemVouchers = false;
        ASSERT_EQ(f->Grid->rows(), 3);
        messages().answerYes();
        click(f->cmd_Close);
    }
}

// The document's date typed whole over its box, as a clerk types it, is the date saved.
TEST_F(InventoryWindows, ADateTypedIntoTheDocumentIsTheDateSaved) {
    auto* f = open<inventory_posting::frm_SalesStyle1>();
    startNew(f, code(kCustomer));
    const QDate day = QDate::currentDate().addDays(-1);
    f->dtp_Date->setFocus();
    testsupport::keyClick(f->dtp_Date, Qt::Key_A, Qt::ControlModifier);
    testsupport::keyClicks(f->dtp_Date, day.toString(QStringLiteral("dd-MM-yyyy")));
    testsupport::keyClick(f->dtp_Date, Qt::Key_Return);
    EXPECT_EQ(f->dtp_Date->date(), day);
    enterLine(f, 1, "2");
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM data_SalesInfo WHERE SalesID = ? AND SalesDate = ?"),
                    {f->navigation().currentKey, day}),
              1);
}

// A date that is no date typed into the document's box, then Save clicked with the mouse: the
// date is refused, the click does not save (nothing stored, the entry kept) and the box keeps
// its date and the focus.
TEST_F(InventoryWindows, SaveClickedOverARefusedDateSavesNothing) {
    auto* f = open<inventory_posting::frm_StockReceiveStyle1>();
    startNew(f, QString());
    enterLine(f, 1, "2", "5");
    ASSERT_EQ(messages().texts(), QStringList());
    const int lines = f->Grid->rows();
    const QDate before = f->dtp_Date->date();
    const int stored = count(QStringLiteral("SELECT COUNT(*) FROM data_StockInfo"));
    f->dtp_Date->setFocus(Qt::TabFocusReason);
    testsupport::keyClicks(f->dtp_Date, QStringLiteral("2026111"));
    messages().clear();
    testsupport::mouseClick(f->cmd_New);
    EXPECT_EQ(messages().texts(),
              QStringList{ui::DateTyping::refusalText(QStringLiteral("2026111"))});
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_StockInfo")), stored);
    EXPECT_EQ(f->dtp_Date->date(), before);
    EXPECT_EQ(QApplication::focusWidget(), f->dtp_Date);
    EXPECT_EQ(f->Grid->rows(), lines);
    messages().answerYes();
    click(f->cmd_Close);
}

// An invoice stored without lines shows the gross it holds, with its total and net empty.
TEST_F(InventoryWindows, AnInvoiceWithoutLinesShowsItsStoredGrossAlone) {
    inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 0, 40);
    d.partyId = customer;
    d.grossAmount = 40;
    const qint64 id = save(d, &salesPosting);
    ASSERT_NE(id, 0);
    auto* f = open<inventory_posting::frm_SalesStyle1>();
    ASSERT_EQ(f->navigation().currentKey, id);
    EXPECT_EQ(box(f, "txt_GrossAmount"), QStringLiteral("40"));
    EXPECT_EQ(box(f, "txt_TotalAmount"), QString());
    EXPECT_EQ(box(f, "txt_NetAmount"), QString());
}

// While browsing the grid stands over the entry row's place; while entering below it; its foot
// stays where it is, and the totals under it with it.
TEST_F(InventoryWindows, TheGridTakesTheEntryRowsPlaceWhileBrowsingItsFootStaying) {
    for (const Kind& k : invoiceKinds()) {
        SCOPED_TRACE(k.name);
        InventoryDocumentForm* f = k.open();
        // As the main window's area holds it on a laptop's screen.
        f->resize(1358, 624);
        const auto foot = [f] {
            testsupport::runPendingEvents();
            return f->Grid->mapTo(f, QPoint(0, f->Grid->height())).y();
        };
        const int browsing = foot();
        const int top = f->Grid->mapTo(f, QPoint(0, 0)).y();
        startNew(f, k.partyCode);
        EXPECT_EQ(foot(), browsing);
        EXPECT_GT(f->Grid->mapTo(f, QPoint(0, 0)).y(), top) << "below the entry row";
        messages().answerYes();
        click(f->cmd_Close);
        EXPECT_EQ(foot(), browsing);
    }
}

// Enter runs through the header to the line entry without going back: the purchase invoice's
// code, supplier, contact person and remarks, and the sales invoice's party on to its remarks
// (its customer's name stands before the party).
TEST_F(InventoryWindows, EnterThroughTheHeaderReachesTheProductCode) {
    struct Case {
        const char* name;
        std::function<InventoryDocumentForm*()> open;
        QString partyCode;
        QStringList path; // where each Enter from the party's code leads
    };
    const Case cases[] = {
        {"purchase invoice",
         [this] { return open<purchases::frm_PurchaseStyle1>(); },
         code(kSupplier),
         {"txt_CustomerName", "txt_Remarks", "txt_ProductCode"}},
        {"sales invoice",
         [this] { return open<inventory_posting::frm_SalesStyle1>(); },
         code(kCustomer),
         {"txt_Remarks", "txt_ProductCode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InventoryDocumentForm* f = c.open();
        click(f->cmd_New);
        ASSERT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_PartyCode"));
        testsupport::keyClicks(testsupport::field<QLineEdit>(f, "txt_PartyCode"), c.partyCode);
        for (const QString& next : c.path) {
            testsupport::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget()->objectName(), next);
        }
        messages().answerYes();
        click(f->cmd_Close);
    }
}

// The purchase return's tab order: the supplier after the date, the invoice's number and the
// return's own after him, Auto Print with the totals and the print style after Print.
TEST_F(InventoryWindows, ThePurchaseReturnTabsAsItsHeaderAndTotalsStand) {
    auto* f = open<purchases::frm_PurchaseReturnStyle1>();
    const QStringList expected =
        QStringLiteral("dbc_Session dbc_BusinessUnit dtp_Date txt_PartyCode dbc_Party txt_SVNo "
                       "txt_VNo cmd_GO txt_CustomerName "
                       "txt_Remarks txt_ProductCode dbc_Product txt_DetailRemarks txt_Quantity "
                       "txt_rate txt_Amount cmd_AddEntry "
                       "cmd_ClearEntry Grid txt_NetQty txt_TotalAmount txt_Expense txt_GrossAmount "
                       "txt_SpecicalDisc txt_NetAmount "
                       "txt_CashPaid chk_AutoPrint cmd_First cmd_Previous cmd_Next cmd_Last "
                       "cmd_New cmd_Edit cmd_Delete cmd_Search "
                       "cmd_Print Cbo_PrintStyle cmd_Close")
            .split(QLatin1Char(' '));
    EXPECT_EQ(testsupport::namesOf(f->describedTabOrder(), expected),
              expected.join(QLatin1Char(' ')).toStdString());
}

// The captions the windows put over their boxes, where a kind has its own.
TEST_F(InventoryWindows, EachBoxCarriesItsKindsCaption) {
    const auto captionOf = [](const QWidget* w, const char* name) {
        const auto* field = w->findChild<QWidget*>(QLatin1String(name));
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (field && l->buddy() == field)
                return l->text();
        return QString();
    };
    InventoryDocumentForm* sales = open<inventory_posting::frm_SalesStyle1>();
    InventoryDocumentForm* purchaseReturn = open<purchases::frm_PurchaseReturnStyle1>();
    InventoryDocumentForm* salesReturn = open<purchases::frm_SalesReturnStyle1>();
    struct Case {
        InventoryDocumentForm* window;
        const char* box;
        const char* caption;
    };
    for (const Case& c : {Case{sales, "txt_TotalAmount", "Total Amount"},
                          Case{sales, "txt_GrossAmount", "Gross Amount"},
                          Case{purchaseReturn, "txt_TotalAmount", "Total Amt."},
                          Case{purchaseReturn, "txt_GrossAmount", "G.Amount"},
                          Case{purchaseReturn, "txt_SVNo", "Invoice No."},
                          Case{salesReturn, "txt_SVNo", "Invoice No."}}) {
        SCOPED_TRACE(testing::Message() << c.window->objectName().toStdString() << " " << c.box);
        EXPECT_EQ(captionOf(c.window, c.box), QLatin1String(c.caption));
    }
}

// The rate and the amount of a line as every window shows them: the plain text of the number
// (the purchase's sale rate too).
TEST_F(InventoryWindows, RateAndAmountCellsShowThePlainNumber) {
    struct Case {
        const char* window; // nullptr: every window
        const char* quantity;
        const char* rate;
        const char* rateCell;
        const char* amountCell;
    };
    const Case cases[] = {{nullptr, "1", "0.125", "0.125", "0.12"},
                          {nullptr, "2", "6", "6", "12"},
                          {"sales invoice", "2", "12.5", "12.5", "25"},
                          {"pending sale", "3", "11.5", "11.5", "34.5"},
                          {"net cash sale", "1", "0.375", "0.375", "0.38"}};
    gAllowDuplicateInSystemVouchers = true;
    for (const Kind& k : invoiceKinds() + stockKinds()) {
        SCOPED_TRACE(k.name);
        InventoryDocumentForm* f = k.open();
        startNew(f, k.partyCode);
        auto* purchase = qobject_cast<purchases::frm_PurchaseStyle1*>(f);
        for (const Case& c : cases) {
            if (c.window && k.name != std::string(c.window))
                continue;
            SCOPED_TRACE(c.rate);
            // The purchase's sale rate at twice the purchase rate.
            const QString sale = QString::number(QByteArray(c.rate).toDouble() * 2);
            if (purchase) {
                type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("1"));
                type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QLatin1String(c.quantity));
                type(testsupport::field<QLineEdit>(purchase, "txt_PRate"), QLatin1String(c.rate));
                type(testsupport::field<QLineEdit>(purchase, "txt_SRate"), sale);
                click(f->cmd_AddEntry);
            } else {
                enterLine(f, 1, c.quantity, c.rate);
            }
            const int last = f->Grid->rows() - 2;
            EXPECT_EQ(lineCell(f, last, "UnitRate"), QLatin1String(c.rateCell))
                << messages().lastText().toStdString();
            EXPECT_EQ(lineCell(f, last, "Amount"), QLatin1String(c.amountCell));
            if (purchase) {
                EXPECT_EQ(lineCell(f, last, "SalePrice"), sale);
            }
        }
        messages().answerYes();
        click(f->cmd_Close);
    }
    gAllowDuplicateInSystemVouchers = false;
}

// A stored line reads back as its quantity times its rate, as exact as the two (the stock
// vouchers' to the cent), its rate as stored; an Update that changes nothing writes every row of
// the document, its lines, its stock and its vouchers as they were. The lines' stock rows hold the
// amounts a line filled from another document keeps.
TEST_F(InventoryWindows, AStoredLineReadsBackExactAndAnUntouchedUpdateRewritesNothing) {
    struct Case {
        const char* name;
        QString type;
        double quantity;
        std::optional<double> amount; // as the stock row holds it; none: to the cent
        double total;
        const char* amountCell;
    };
    const Case cases[] = {{"sales invoice", QStringLiteral("SALES"), 1, 0.125, 0.12, "0.125"},
                          {"purchase invoice", QStringLiteral("PURCHASE"), 1, 0.125, 0.12, "0.125"},
                          {"purchase return", QStringLiteral("PRETURN"), 1, 0.125, 0.12, "0.125"},
                          {"sales return", QStringLiteral("SRETURN"), 3, 0.375, 0.38, "0.375"},
                          {"stock in", QStringLiteral("RECEIVE"), 1, std::nullopt, 0.12, "0.12"},
                          {"stock out", QStringLiteral("ISSUE"), 1, std::nullopt, 0.12, "0.12"}};
    QList<Kind> kinds = postingKinds() + stockKinds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inventory_posting::InventoryDocument d = document(c.type, 0);
        d.lines = {
            {.productId = productA,
             .quantity = c.quantity,
             .unitRate = 0.125,
             .remarks = c.type == QLatin1String("PURCHASE") ? QStringLiteral("B-1") : QString(),
             .expiryDate = c.type == QLatin1String("PURCHASE") ? QDate(2027, 1, 31) : QDate(),
             .salePrice = 12,
             .amount = c.amount}};
        d.totalAmount = d.grossAmount = c.total;
        if (c.type == QLatin1String("RECEIVE") || c.type == QLatin1String("ISSUE"))
            d.cashReceived = c.total;
        const qint64 id = save(d, classFor(c.type));
        ASSERT_NE(id, 0) << messages().lastText().toStdString();
        const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) {
            return k.name == std::string(c.name);
        });
        ASSERT_NE(kind, kinds.end());
        InventoryDocumentForm* f = kind->open();
        ASSERT_EQ(f->navigation().currentKey, id);
        EXPECT_EQ(lineCell(f, 0, "UnitRate"), QStringLiteral("0.125"));
        EXPECT_EQ(lineCell(f, 0, "Amount"), QLatin1String(c.amountCell));
        const QStringList before = storedRows(id);
        messages().answerYes();
        click(f->cmd_Edit);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit) << messages().lastText().toStdString();
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(storedRows(id), before);
    }
}

// The tab order of the purchase invoice and the stock in voucher, the print controls where each
// window puts them: the purchase's Auto Print last, after Close; the stock in's with its totals.
TEST_F(InventoryWindows, ThePurchaseAndTheStockInTabTheirPrintControlsWhereTheyStand) {
    struct Case {
        const char* name;
        std::function<InventoryDocumentForm*()> open;
        const char* order;
    };
    const Case cases[] = {
        {"purchase invoice", [this] { return open<purchases::frm_PurchaseStyle1>(); },
         "dbc_Session dbc_BusinessUnit dtp_Date txt_VNo cmd_GO txt_PartyCode dbc_Party "
         "txt_CustomerName txt_Remarks txt_ProductCode dbc_Product txt_DetailRemarks dtp_Expiry "
         "txt_Quantity txt_PRate txt_SRate txt_Amount cmd_AddEntry cmd_ClearEntry Grid txt_NetQty "
         "txt_TotalAmount txt_Expense txt_GrossAmount txt_SpecicalDisc txt_NetAmount txt_CashPaid "
         "cmd_First cmd_Previous cmd_Next cmd_Last cmd_New cmd_Edit cmd_Delete cmd_Search "
         "cmd_Print "
         "Cbo_PrintStyle cmd_Close chk_AutoPrint"},
        // Its business unit, never chosen, is passed over.
        {"stock in", [this] { return open<inventory_posting::frm_StockReceiveStyle1>(); },
         "dbc_Session dtp_Date txt_VNo cmd_GO txt_Remarks txt_ProductCode "
         "dbc_Product txt_Quantity txt_rate txt_Amount cmd_AddEntry cmd_ClearEntry txt_NetQty "
         "txt_TotalAmount chk_AutoPrint cmd_First cmd_Previous cmd_Next cmd_Last cmd_New cmd_Edit "
         "cmd_Delete cmd_Search cmd_Print Cbo_PrintStyle cmd_Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList expected = QString::fromLatin1(c.order).split(QLatin1Char(' '));
        EXPECT_EQ(testsupport::namesOf(c.open()->describedTabOrder(), expected), c.order);
    }
}

// Alt+T, the access key of "Product &Title", puts the focus on the product's list in every
// window of lines.
TEST_F(InventoryWindows, AltTReachesTheProductTitle) {
    for (const Kind& k : invoiceKinds() + stockKinds()) {
        SCOPED_TRACE(k.name);
        InventoryDocumentForm* f = k.open();
        startNew(f, k.partyCode);
        testsupport::field<QLineEdit>(f, "txt_ProductCode")->setFocus();
        testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_ProductCode"), Qt::Key_T,
                              Qt::AltModifier);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == testsupport::field<ui::DataCombo>(f, "dbc_Product") ||
                    testsupport::field<ui::DataCombo>(f, "dbc_Product")->isAncestorOf(focused))
            << (focused ? focused->objectName().toStdString() : "none");
        messages().answerYes();
        click(f->cmd_Close);
    }
}

// A title too long for its box shows its start, in the combo and in the grid, whose title
// column takes the room the figures leave.
TEST_F(InventoryWindows, ALongTitleIsReadFromItsStart) {
    conn().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET ProductTitle = ? WHERE ProductID = ?"),
        {QStringLiteral(
             "Paracetamol 500mg Tablets in blister packs of ten, for the wards and the OPD"),
         productA});
    auto* f = open<inventory_posting::frm_SalesStyle1>();
    startNew(f, code(kCustomer));
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("1"));
    ASSERT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Product")->hasChoice());
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Product")->lineEdit()->cursorPosition(), 0);
    click(f->cmd_AddEntry);
    const frame::LineModel* m = f->Grid->lineModel();
    const int title = m->column(QStringLiteral("ProductTitle"));
    const int amount = m->column(QStringLiteral("Amount"));
    EXPECT_GT(f->Grid->columnWidth(title), ui::twipsToPixels(m->columns()[title].width));
    EXPECT_EQ(f->Grid->columnWidth(amount), ui::twipsToPixels(m->columns()[amount].width));
}

} // namespace

namespace {

// Every inventory document window: Search is disabled while its kind has no document and open
// once one is saved; a save whose number went missing says so and puts the focus on the product
// code, where the clerk goes on (the number box is shut while entering). The print style list is
// shut while entering, but in the purchases, where no mode touches it.
TEST_F(InventoryWindows, SearchWaitsForADocumentAndAMissingNumberSendsTheClerkToTheLines) {
    QList<Kind> kinds = invoiceKinds();
    kinds += stockKinds();
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        InventoryDocumentForm* f = k.open();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->cmd_Search->isEnabled());
        startNew(f, k.partyCode);
        const bool purchases = QLatin1String(k.name).startsWith(QLatin1String("purchase"));
        EXPECT_EQ(f->Cbo_PrintStyle->isEnabled(), purchases);
        enterLine(f, 1, "2");
        ASSERT_EQ(f->Grid->rows(), 2) << messages().lastText().toStdString();
        messages().clear();
        f->txt_VNo->clear();
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid or Missing V.No."));
        EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_ProductCode"));
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
        messages().answerYes();
        click(f->cmd_Close);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
        startNew(f, k.partyCode);
        enterLine(f, 1, "2");
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_TRUE(f->cmd_Search->isEnabled());
    }
}

// In each of the six inventory windows a session started at another workstation leaves the
// closed session's documents as they are: Edit and Delete of its document are refused in words,
// a document typed in New before the next start is refused at Save, nothing is written, and the
// customer's, the supplier's and every product's closings are their next session's openings.
TEST_F(InventoryWindows, ADocumentOfAClosedSessionIsNeitherChangedNorDeleted) {
    QList<Kind> kinds = postingKinds();
    kinds += stockKinds();
    const QDate from(workingDay().year(), 1, 1);
    const auto title = [this](qint64 session) {
        return conn()
            .scalar(QStringLiteral("SELECT SessionTitle FROM SessionInfo WHERE SessionID = ?"),
                    {session})
            .toString();
    };
    const auto documents = [this] {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo"), {}, 0).toInt();
    };
    testsupport::sessionKeysAfterStored(conn());
    int round = 0;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        InventoryDocumentForm* f = k.open();
        startNew(f, k.partyCode);
        enterLine(f, 1, "3");
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        const qint64 closed = gCurrentSessionID;
        const QStringList stored = storedRows(f->navigation().currentKey);
        const qint64 current = testsupport::startSessionElsewhere(
            conn(), QStringLiteral("Stock %1").arg(++round), from);
        testsupport::expectEditAndDeleteRefused(f, messages(), title(closed), title(current));
        EXPECT_EQ(storedRows(f->navigation().currentKey), stored);
        // The settings were loaded again at the refusal, as a log-on loads them.
        EXPECT_EQ(gCurrentSessionID, current);
        configureAccounts();
        const int before = documents();
        startNew(f, k.partyCode);
        enterLine(f, 1, "1");
        ASSERT_EQ(f->Grid->rows(), 2) << messages().lastText().toStdString();
        const qint64 next = testsupport::startSessionElsewhere(
            conn(), QStringLiteral("Stock %1").arg(++round), from);
        messages().clear();
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(),
                  testsupport::closedSessionNewDocument(title(current), title(next)));
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(documents(), before);
        messages().answerYes();
        click(f->cmd_Close);
        configureAccounts();
        EXPECT_EQ(testsupport::carriedApart(conn()), QString());
    }
}

// A sale of 3 x 12 saved through the sales invoice window while another workstation starts the
// next session, 20 times each way: saved first, it is carried (the customer's balance and the
// product's stock open where they closed); second, it is refused with nothing written.
TEST_F(InventoryWindows, ASaleAndAStartAtOnceAreCarriedOrRefused) {
    const QDate from(workingDay().year(), 1, 1);
    testsupport::sessionKeysAfterStored(conn());
    auto* f = open<inventory_posting::frm_SalesStyle1>();
    const auto documents = [this] {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo"), {}, 0).toInt();
    };
    int round = 0;
    for (const bool saveFirst : {true, false}) {
        for (int run = 0; run < 20; ++run) {
            SCOPED_TRACE(testing::Message()
                         << (saveFirst ? "save first" : "start first") << ", run " << run);
            ASSERT_TRUE(LoadApplicationSettings());
            configureAccounts();
            const qint64 session = gCurrentSessionID;
            startNew(f, code(kCustomer));
            enterLine(f, 1, "3");
            const int before = documents();
            const QString started = QStringLiteral("Sale race %1").arg(++round);
            messages().clear();
            EXPECT_EQ(testsupport::saveBesideAStart(conn(), saveFirst, session, started, from,
                                                    [&] { click(f->cmd_New); }),
                      QString());
            if (saveFirst) {
                EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse)
                    << messages().lastText().toStdString();
                EXPECT_EQ(documents(), before + 1);
            } else {
                EXPECT_EQ(messages().lastText(),
                          testsupport::closedSessionNewDocument(
                              conn()
                                  .scalar(QStringLiteral("SELECT SessionTitle FROM SessionInfo "
                                                         "WHERE SessionID = ?"),
                                          {session})
                                  .toString(),
                              started));
                EXPECT_EQ(documents(), before);
                messages().answerYes();
                click(f->cmd_Close);
            }
            EXPECT_EQ(testsupport::carriedApart(conn()), QString());
        }
    }
}

} // namespace
