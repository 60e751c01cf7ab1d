// The last sale and last purchase rate look-ups driven offscreen: which document is the last, the
// session's list under each type and order, the filters, the scrolling rule and the print of the
// kept statement.
#include "Keyboard.h"
#include "StockFixture.h"

#include "PdfText.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modal.h"
#include "stock/ProductLastRateForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The tests open a window by its type alone, with no arguments, so each kind of the shared form
// gets a type whose constructor passes that kind on.
struct SalesWindow : ProductLastRateForm {
    SalesWindow() : ProductLastRateForm(LastSalesKind()) {}
};
struct PurchaseWindow : ProductLastRateForm {
    PurchaseWindow() : ProductLastRateForm(LastPurchaseKind()) {}
};

// Sets up two parties in different sectors and two products without opening stock. A case adds its
// own documents, so the stock and the last rates follow from those alone.
class LastRateTest : public StockMaintenanceTest {
protected:
    void SetUp() override {
        StockMaintenanceTest::SetUp();
        north = sector(QStringLiteral("North"));
        south = sector(QStringLiteral("South"));
        ali = party(501, QStringLiteral("Ali Stores"), north);
        bano = party(502, QStringLiteral("Bano Pharmacy"), south);
        alpha = product(101, QStringLiteral("Alpha Tabs"), 5, 8);
        beta = product(102, QStringLiteral("Beta Syrup"), 20, 30);
    }
    qint64 sector(const QString& title) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_SectorInfo (SectorTitle, ShowInReceipt, Discontinue) "
                           "VALUES (?, 0, 0)"),
            {title}, QStringLiteral("SectorID"));
    }
    // The code is used as the account number too, so give each party a code of its own.
    qint64 party(int code, const QString& title, qint64 sectorId) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, SectorID, "
                           "PartyTypeID, AccountNo, "
                           "Discontinue, ShowIn) VALUES (?, ?, ?, 2, ?, 0, 0)"),
            {code, title, sectorId, code}, QStringLiteral("PartyID"));
    }
    // move writes a document without a party, so the party is filled in by a second statement.
    // Open the window or load the list after this call, or the list may not show the document.
    qint64 line(const QString& type, qint64 session, const QDate& date, qint64 productId,
                double qty, double rate, qint64 partyId) {
        const qint64 id = move(type, session, date, productId, qty, rate);
        conn().execute(QStringLiteral("UPDATE data_SalesInfo SET PartyID = ? WHERE SalesID = ?"),
                       {partyId, id});
        return id;
    }
    // Chooses by id as a user's pick would, then processes the events, so that work put off by the
    // choice is done before the test looks at the window.
    static void choose(ui::DataCombo* combo, qint64 id) {
        combo->setBoundText(QString::number(id));
        QCoreApplication::processEvents();
    }
    // Gives the texts of one column from top to bottom without the header, so a comparison checks
    // the order and the number of rows together. A grid with only its header gives an empty list.
    static QStringList column(const ProductLastRateForm* w, int col) {
        QStringList out;
        for (int r = 1; r < w->Grid->rows(); ++r)
            out << w->Grid->textMatrix(r, col);
        return out;
    }

    qint64 north = 0, south = 0, ali = 0, bano = 0, alpha = 0, beta = 0;
};

TEST_F(LastRateTest, TheLastSaleIsTheHighestDocumentOfAnySessionWhileTheListKeepsToTheCurrentOne) {
    // The documents get the numbers 1, 2 and 3 in the order they are entered. Number 3 has an
    // earlier date than number 2, so the highest number and the latest date point to different
    // sales.
    line(QStringLiteral("SALES"), earlier, QDate(2024, 6, 1), beta, 2, 31, ali);
    line(QStringLiteral("SALES"), current, QDate(2025, 3, 10), alpha, 1, 8, ali);
    line(QStringLiteral("SALES"), current, QDate(2025, 1, 5), alpha, 1, 9,
         bano); // back-dated, entered later
    SalesWindow* w = openWindow<SalesWindow>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Product Last Sales Rate And Stock Verification"));
    EXPECT_EQ(w->Cbo_Type->currentText(), QStringLiteral("SALES"));
    EXPECT_FALSE(w->Cbo_Type->isEditable());
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("Products Data Loading..."));

    choose(w->dbc_Product, alpha); // a product choice shows its data at once
    EXPECT_EQ(w->txt_PCode->text(), QStringLiteral("101"));
    // The last sale is document 3, to Bano at 9, although document 2 has the later date. Going by
    // date would give Ali at 8.
    EXPECT_EQ(w->lbl_LastPurchaseFrom->text(), QStringLiteral("Bano Pharmacy"));
    EXPECT_EQ(w->lbl_LastPurchaseRate->text(), QStringLiteral("9"));
    // Alpha has no opening and was sold one piece twice, so the stock is -2: it is shown below
    // zero and not cut off at 0.
    EXPECT_EQ(w->lbl_StockQty->text(), QStringLiteral("-2"));
    // The list runs from the highest document down as well: SV-3 of 5 January stands above SV-2 of
    // 10 March.
    EXPECT_EQ(column(w, 2), (QStringList{QStringLiteral("SV-3"), QStringLiteral("SV-2")}));
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("Total Records Found....2"));

    choose(w->dbc_Product, beta);
    // Beta's only sale lies in the earlier session. The labels look through every session and find
    // it at 31, while the list keeps to the current session and has only its header.
    EXPECT_EQ(w->lbl_LastPurchaseFrom->text(), QStringLiteral("Ali Stores"));
    EXPECT_EQ(w->lbl_LastPurchaseRate->text(), QStringLiteral("31"));
    EXPECT_EQ(w->Grid->rows(), 1);
    // No line: no count (the earlier one is not so).
    EXPECT_EQ(w->StatusBar1->currentMessage(), QString());
}

TEST_F(LastRateTest, TheTypeListAndTheOrder) {
    const qint64 p1 =
        line(QStringLiteral("PURCHASE"), current, QDate(2025, 1, 2), alpha, 10, 5, ali);
    const qint64 s1 = line(QStringLiteral("SALES"), current, QDate(2025, 1, 3), alpha, 1, 8, bano);
    // None of these five types may show up in a list, not even under All, which takes in sales and
    // purchases only. They are entered between the two sales, so a wrong one would appear in the
    // middle of the expected ids.
    for (const char* other : {"PRETURN", "SRETURN", "PENDING", "ISSUE", "RECEIVE"})
        line(QLatin1String(other), current, QDate(2025, 1, 4), alpha, 1, 1, ali);
    const qint64 s2 = line(QStringLiteral("SALES"), current, QDate(2025, 1, 5), alpha, 2, 8, ali);
    SalesWindow* w = openWindow<SalesWindow>();
    choose(w->dbc_Product, alpha);
    // Column 0 of the grid holds the document's id as text, so the expected ids are turned into
    // text to compare whole columns.
    const auto ids = [](std::initializer_list<qint64> list) {
        QStringList out;
        for (qint64 id : list)
            out << QString::number(id);
        return out;
    };
    struct Case {
        const char* type;
        bool ascending;
        QStringList expected;
    };
    // The highest document comes first unless the order box is ticked. The purchase is the oldest
    // entry, so it stands last in the first list and first in the second.
    const Case cases[] = {{"All", false, ids({s2, s1, p1})},
                          {"All", true, ids({p1, s1, s2})},
                          {"SALES", false, ids({s2, s1})},
                          {"PURCHASE", true, ids({p1})}};
    // Type and order are set before the click, which runs the list with both. The last case leaves
    // the purchase list in the grid, and the checks after the loop read from it.
    for (const Case& c : cases) {
        w->Cbo_Type->setCurrentText(QLatin1String(c.type));
        w->Chk_OrderBy->setChecked(c.ascending);
        w->cmd_ShowReport->click();
        EXPECT_EQ(column(w, 0), c.expected) << c.type << c.ascending;
    }
    // The purchase was the first document, hence PV-1. Its amount is 10 times 5, shown as 50
    // without decimals.
    EXPECT_EQ(column(w, 2), QStringList{QStringLiteral("PV-1")});
    EXPECT_EQ(column(w, 9), QStringList{QStringLiteral("50")});
    // Dates as the program shows them, figures as plain numbers, on either engine.
    EXPECT_EQ(column(w, 1), QStringList{QStringLiteral("02-Jan-2025")});
    // A rate with decimals shows how figures are written: 10 times 2.47 is 24.7, with no zero
    // added and no trace of binary rounding.
    conn().execute(QStringLiteral("UPDATE data_SalesDetail SET UnitRate = 2.47 WHERE SalesID = ?"),
                   {p1});
    w->cmd_ShowReport->click();
    EXPECT_EQ(column(w, 8), QStringList{QStringLiteral("2.47")});
    EXPECT_EQ(column(w, 9), QStringList{QStringLiteral("24.7")});
}

TEST_F(LastRateTest, ASectorNarrowsThePartiesAndTheFiltersNarrowTheList) {
    line(QStringLiteral("SALES"), current, QDate(2025, 1, 3), alpha, 1, 8, ali);
    line(QStringLiteral("SALES"), current, QDate(2025, 1, 4), beta, 1, 30, bano);
    SalesWindow* w = openWindow<SalesWindow>();
    EXPECT_GE(w->dbc_Party->count(), 2);
    choose(w->dbc_Party, bano);
    // Bano belongs to South, so choosing North has to drop that choice as well as shorten the
    // party list to Ali. A party kept from another sector would make the list come out empty.
    choose(w->dbc_Sector, north);
    EXPECT_FALSE(w->dbc_Party->hasChoice());
    EXPECT_EQ(w->dbc_Party->count(), 1);
    EXPECT_EQ(w->Grid->rows(), 1); // a sector choice runs nothing
    w->cmd_ShowReport->click();    // no product: every product the filters let through
    EXPECT_EQ(column(w, 6), QStringList{QStringLiteral("Alpha Tabs")});
    // Without a product there is no last sale to name, so the label stays empty although the list
    // below it has a row.
    EXPECT_TRUE(w->lbl_LastPurchaseFrom->text().isEmpty());
}

TEST_F(LastRateTest, TheSearchListsFollowTheSectorAndThePurchaseWindowShowsWhatTheListChose) {
    line(QStringLiteral("PURCHASE"), current, QDate(2025, 1, 2), alpha, 10, 5, ali);
    SalesWindow* sales = openWindow<SalesWindow>();
    // Only the sector is chosen here. The search list opened from the party combo must keep to it
    // just as the combo does.
    choose(sales->dbc_Sector, south);
    QList<qint64> offered;
    {
        // Notes every party the list offers and closes it without a choice. The braces end the
        // handler's life before the next one is set up, so each dialog is answered by the handler
        // meant for it.
        const ui::ScopedModalHandler look([&](QDialog& d) {
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            for (int r = 0; r < list.visibleRows(); ++r)
                offered << list.fieldValue(r, QStringLiteral("PartyID")).toLongLong();
            return static_cast<int>(QDialog::Rejected);
        });
        sales->dbc_Party->setFocus();
        testsupport::keyClick(sales->dbc_Party, Qt::Key_F1);
    }
    EXPECT_TRUE(offered.contains(bano));
    EXPECT_FALSE(offered.contains(ali));

    PurchaseWindow* w = openWindow<PurchaseWindow>();
    {
        // Accepts the row that holds Alpha. If it is not offered, the list is rejected and the
        // check on the chosen product fails, instead of the test waiting at an open dialog.
        const ui::ScopedModalHandler pick([&](QDialog& d) {
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            for (int r = 0; r < list.visibleRows(); ++r)
                if (list.fieldValue(r, QStringLiteral("ProductID")).toLongLong() == alpha) {
                    list.chooseRow(r);
                    return static_cast<int>(QDialog::Accepted);
                }
            return static_cast<int>(QDialog::Rejected);
        });
        w->dbc_Product->setFocus();
        testsupport::keyClick(w->dbc_Product, Qt::Key_F1);
    }
    EXPECT_EQ(w->dbc_Product->boundId(), alpha);
    // A product taken from the search list is shown at once in this window, without Show Data. A
    // choice made in the combo itself is not, as the case about waiting for Show Data checks.
    EXPECT_EQ(w->lbl_LastPurchaseFrom->text(), QStringLiteral("Ali Stores"));
    EXPECT_EQ(column(w, 4), QStringList{QStringLiteral("Ali Stores")});

    // Closed without a choice: the combo stays empty and Show Data refuses.
    w->dbc_Product->clearChoice();
    // The typed text is cleared along with the choice, so nothing is left from which the window
    // could find Alpha again.
    w->dbc_Product->setEditText(QString());
    {
        const ui::ScopedModalHandler close(
            [](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        testsupport::keyClick(w->dbc_Product, Qt::Key_F1);
    }
    EXPECT_FALSE(w->dbc_Product->hasChoice());
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Please Select A Valid Product To View its Ledger..."));
}

TEST_F(LastRateTest, ATypedCodeChoosesAndLeavingTheWindowKeepsEveryChoice) {
    line(QStringLiteral("SALES"), current, QDate(2025, 1, 3), alpha, 1, 8, ali);
    SalesWindow* w = openWindow<SalesWindow>();
    choose(w->dbc_Sector, north);
    w->txt_PCode->setFocus();
    testsupport::keyClicks(w->txt_PCode, QStringLiteral("101"));
    EXPECT_EQ(w->dbc_Product->boundId(), alpha);
    // The header and Alpha's one sale: the typed code loads the list just as a choice in the combo
    // does.
    EXPECT_EQ(w->Grid->rows(), 2);                             // the code's choice shows the data
    testsupport::keyClicks(w->txt_PCode, QStringLiteral("9")); // a code no product has chooses none
    EXPECT_FALSE(w->dbc_Product->hasChoice());
    // Deleting the 9 turns 1019 back into 101, and the product is chosen again. The lookup follows
    // each change of the text and not only added digits.
    testsupport::keyClick(w->txt_PCode, Qt::Key_Backspace);
    ASSERT_EQ(w->dbc_Product->boundId(), alpha);

    // The second window is built on the same form, so this would also show a choice shared between
    // the two by mistake.
    PurchaseWindow* other = openWindow<PurchaseWindow>();
    other->activateWindow();
    QCoreApplication::processEvents();
    w->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->dbc_Sector->boundId(), north);
    EXPECT_EQ(w->dbc_Product->boundId(), alpha);
    EXPECT_EQ(w->txt_PCode->text(), QStringLiteral("101"));
    // The list is still there with its one sale, so coming back neither empties the grid nor
    // resets the type.
    EXPECT_EQ(w->Grid->rows(), 2);
    EXPECT_EQ(w->Cbo_Type->currentText(), QStringLiteral("SALES"));
}

TEST_F(LastRateTest, MoreThanTwentyOneRowsScrollToTheLastTwenty) {
    // One count on each side of the limit. The header counts as a row, so 20 documents make 21
    // rows and 21 documents make 22.
    for (int n : {20, 21}) {
        // The documents of the round before are removed so that n is the exact number of lines.
        // The detail rows go first, as they refer to the documents.
        conn().execute(QStringLiteral("DELETE FROM data_SalesDetail"));
        conn().execute(QStringLiteral("DELETE FROM data_SalesInfo"));
        for (int i = 0; i < n; ++i)
            line(QStringLiteral("SALES"), current, QDate(2025, 1, 3), alpha, 1, 8, ali);
        SalesWindow* w = openWindow<SalesWindow>();
        choose(w->dbc_Product, alpha);
        ASSERT_EQ(w->Grid->rows(), n + 1);
        // With 21 rows the view stays at the first line. With 22 it starts at row 2, so rows 2 to
        // 21, the last 20, follow and one line is scrolled away.
        EXPECT_EQ(w->Grid->topRow(), n + 1 > 21 ? 2 : 1) << n;
    }
}

TEST_F(LastRateTest, ThePurchaseWindowRefusesWithoutAProductAndWaitsForShowData) {
    line(QStringLiteral("PURCHASE"), earlier, QDate(2024, 5, 1), alpha, 4, 6, bano);
    line(QStringLiteral("PURCHASE"), current, QDate(2025, 1, 2), alpha, 10, 5, ali);
    line(QStringLiteral("SALES"), current, QDate(2025, 1, 3), alpha, 1, 8, bano);
    PurchaseWindow* w = openWindow<PurchaseWindow>();
    EXPECT_EQ(w->Cbo_Type->currentText(), QStringLiteral("PURCHASE"));
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("Products Data Shifting..."));
    // This kind of window has no sector combo and the pointer is null, so code shared by both
    // kinds has to test it before use.
    EXPECT_EQ(w->dbc_Sector, nullptr);
    w->cmd_ShowReport->click();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Please Select A Valid Product To View its Ledger...")});
    // A refused request keeps no statement, so there is nothing for a later print to run.
    EXPECT_TRUE(w->historyStatement().sql.isEmpty());

    choose(w->dbc_Product, alpha);
    EXPECT_EQ(w->txt_PCode->text(), QStringLiteral("101"));
    EXPECT_EQ(w->lbl_LastPurchaseFrom->text(),
              QStringLiteral("Last Purchase From")); // not yet shown
    // The type narrows the list but not the labels. After Enter they still name the last purchase,
    // from Ali at 5, while the list shows the sale to Bano. Ali's purchase also wins over Bano's
    // in the earlier session, as it is the higher document.
    w->Cbo_Type->setCurrentText(QStringLiteral("SALES"));
    testsupport::keyClick(w->Cbo_Type, Qt::Key_Return); // Enter runs Show Data from any control
    EXPECT_EQ(w->lbl_LastPurchaseFrom->text(), QStringLiteral("Ali Stores"));
    EXPECT_EQ(w->lbl_LastPurchaseRate->text(), QStringLiteral("5"));
    EXPECT_EQ(column(w, 4), QStringList{QStringLiteral("Bano Pharmacy")});
    // The purchase window has 8 columns, fewer than the sales window, where the cases above read
    // column 9. Column numbers can't be carried over from one kind to the other without checking.
    EXPECT_EQ(w->Grid->cols(), 8);
}

TEST_F(LastRateTest, PrintRunsTheKeptStatementAgain) {
    line(QStringLiteral("PURCHASE"), current, QDate(2025, 1, 2), alpha, 10, 5, ali);
    PurchaseWindow* w = openWindow<PurchaseWindow>();
    w->Cmd_Print->click(); // before any list: nothing
    EXPECT_TRUE(reportViewers().isEmpty());
    EXPECT_TRUE(messages().texts().isEmpty());

    // Beta has no documents. The list is run and its statement kept, so Print now has something to
    // run, finds no rows and says so, where before any list it did nothing.
    choose(w->dbc_Product, beta);
    w->cmd_ShowReport->click();
    w->Cmd_Print->click();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("No Data Found To Preview Report....")});

    choose(w->dbc_Product, alpha);
    w->cmd_ShowReport->click();
    // A copy of the statement as the list used it. The type and the order are changed next without
    // Show Data, and the kept statement must not follow them.
    const db::Statement kept = w->historyStatement();
    w->Cbo_Type->setCurrentText(QStringLiteral("SALES"));
    w->Chk_OrderBy->setChecked(true);
    line(QStringLiteral("PURCHASE"), current, QDate(2025, 1, 6), alpha, 3, 5,
         bano); // after the list
    EXPECT_EQ(w->historyStatement(), kept);
    // What is kept is the statement and not its rows. The purchase saved after the list therefore
    // counts, which makes 2 records, and the print shows the same.
    EXPECT_EQ(conn().query(kept).recordCount(), 2);
    w->Cmd_Print->click();
    ASSERT_EQ(reportViewers().size(), 1);
    EXPECT_TRUE(w->Cmd_Print->isEnabled());
    EXPECT_TRUE(reportViewers().first()->CRViewer->cmd_Print->isEnabled())
        << "the window's rights hold PRINT";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ratecheck.pdf"));
    ASSERT_TRUE(reportViewers().first()->Temp.exportToPdf(pdf));
    // The copy has to be made while dir exists, since the temporary directory takes the PDF with
    // it at the end of the test.
    if (!qEnvironmentVariableIsEmpty("MEDIVANE_STOCK_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("MEDIVANE_STOCK_PDF"));
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(
        QStringLiteral("Product Purchase Sale Veri"))); // the PDF sets "fi" as one glyph
    EXPECT_TRUE(text.contains(QStringLiteral("As On Date : 15-Mar-2025")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bano Pharmacy"))); // saved after the list
    // This fixture has no TearDown that removes the viewers, so the case deletes those it opened
    // itself. A new case that prints has to do the same.
    for (frm_ReportViewer* v : reportViewers())
        delete v;
}

} // namespace
