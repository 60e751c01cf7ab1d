// The products window driven offscreen: its prerequisites, the brand company as what is browsed,
// the code proposed and taken again, the product saved with its opening row in the current
// session, titles and remarks as stored, Enter in the title, the delete guards and what a delete
// removes, an update moving the product to another brand company, a product deleted elsewhere,
// and the search window's choice.
#include "Eventually.h"
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "ProductFixture.h"
#include "SessionStart.h"

#include "frame/FieldTable.h"
#include "inventory_master/frm_Product.h"
#include "platform/ui/MemoBox.h"
#include "search/frm_SearchWindowProducts.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

// Drives the products form through its buttons. cmd_New has two parts: in browse mode it starts a
// new product, and in New or Edit mode it saves what is on the form. Close gives up an entry after
// a question, and Edit asks one before it begins, so the tests lay in their answers beforehand.
class ProductWindow : public producttest::ProductTest {
protected:
    frm_Product* openProducts() { return open<frm_Product>(); }
    // New, the title typed, Save.
    void saveNew(frm_Product* f, const QString& title) {
        click(f->cmd_New);
        f->txt_Title->setPlainText(title);
        click(f->cmd_New);
    }
    // The list's titles, in its order.
    static QStringList titles(const frm_Product* f) {
        QStringList out;
        // Row 0 of textMatrix is the heading, so the products start at row 1; the title is in
        // column 2.
        for (int r = 1; r < f->Grid->rows(); ++r)
            out << f->Grid->textMatrix(r, 2);
        return out;
    }
    QStringList buttonsEnabled(const frm_Product* f) {
        QStringList on;
        // The names come out in the order of this list, and the expected lists in the tests must
        // follow it.
        for (QPushButton* b : {f->cmd_First, f->cmd_Previous, f->cmd_Next, f->cmd_Last, f->cmd_New,
                               f->cmd_Edit, f->cmd_Delete, f->cmd_Search, f->cmd_Close})
            if (b->isEnabled())
                on << b->objectName();
        return on;
    }
};

// The units are still empty in the second round, yet the category is what gets reported: the
// window asks for a category before a unit. With the cases turned round, the missing category
// would hide the unit's message.
TEST_F(ProductWindow, ClosesWithoutACategoryOrAUnit) {
    const struct {
        const char* emptied;
        const char* message;
    } cases[] = {
        {"gen_Units", "No Product Unit is Defined. Please First Make At least One Unit."},
        {"gen_CategoryInfo",
         "No Product Category is Defined. Please First Make At least One Product Category."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emptied);
        conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.emptied)));
        messages().clear();
        QPointer<frm_Product> f = new frm_Product();
        f->show();
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        QTest::qWait(20);
        EXPECT_TRUE(f.isNull() || !f->isVisible());
        delete f.data();
    }
}

// While browsing, the brand company stays open to change because it decides which products are
// listed, whereas the group is locked. After New the code box is still locked: the code is
// proposed by the form, starting at 1 when no product is stored.
TEST_F(ProductWindow, AnEmptyTableProposesCodeOneAndABrandCompanyWithoutProductsOnlyNewAndClose) {
    auto* f = openProducts();
    EXPECT_EQ(f->dbc_Company->currentText(), QStringLiteral("Alpha Pharma"));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_EQ(buttonsEnabled(f), (QStringList{"cmd_New", "cmd_Close"}));
    EXPECT_TRUE(f->dbc_Company->isEnabled());
    EXPECT_FALSE(f->dbc_Group->isEnabled());
    click(f->cmd_New);
    EXPECT_EQ(f->txt_Code->text(), QStringLiteral("1"));
    EXPECT_FALSE(f->txt_Code->isEnabled());
    EXPECT_EQ(status(*f), QStringLiteral("New Record:1/1"));
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Company);
}

TEST_F(ProductWindow, ASaveStoresTheProductInUseWithItsOpeningRowInTheCurrentSession) {
    // Code 41 belongs to the other brand company, yet the new product under Alpha gets 42: the
    // codes run on across companies.
    addProduct(QStringLiteral("Old"), beta_, 41);
    auto* f = openProducts();
    click(f->cmd_New);
    EXPECT_EQ(f->txt_Code->text(), QStringLiteral("42"));
    // Enter in the title adds no line and goes to the unit.
    f->txt_Title->setFocus();
    testsupport::keyClicks(f->txt_Title, QStringLiteral("Children's Syrup"));
    testsupport::keyClick(f->txt_Title, Qt::Key_Return);
    EXPECT_EQ(f->txt_Title->toPlainText(), QStringLiteral("Children's Syrup"));
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Unit);
    testsupport::typeInto(box(f, "txt_SPrice"), QStringLiteral("12.5"));
    f->txt_Remarks->setPlainText(QStringLiteral("keep cool\ndry place"));
    click(f->cmd_New);
    // The checks below read the stored row, so the test stops here if the save was refused and
    // shows the last message as the reason.
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id =
        value(QStringLiteral("SELECT ProductID FROM gen_ProductsInfo WHERE ProductCode = 42"))
            .toLongLong();
    db::RecordSet p =
        conn().query(QStringLiteral("SELECT * FROM gen_ProductsInfo WHERE ProductID = ?"), {id});
    EXPECT_EQ(p.value(QStringLiteral("ProductTitle")).toString(),
              QStringLiteral("Children's Syrup"));
    EXPECT_EQ(p.value(QStringLiteral("Discontinue")).toInt(), 0);
    EXPECT_EQ(p.value(QStringLiteral("CompanyID")).toLongLong(), alpha_);
    EXPECT_EQ(p.value(QStringLiteral("GroupID")).toLongLong(), syrups_); // the first group by title
    EXPECT_EQ(p.value(QStringLiteral("CategoryID")).toLongLong(), cough_);
    EXPECT_EQ(p.value(QStringLiteral("UnitPrice")).toDouble(), 0.0);
    EXPECT_EQ(p.value(QStringLiteral("SalePrice")).toDouble(), 12.5);
    // A new product's remarks lose the line break with nothing in its place, so "cool" and "dry"
    // run together; the update further down puts one space there. Both results are expected, so
    // merging the two paths would change what is stored.
    EXPECT_EQ(p.value(QStringLiteral("Remarks")).toString(), QStringLiteral("keep cooldry place"));
    // Two counts work together: one row with zero quantities in the current session, and one row
    // for this product in the whole table, so no other session was given one.
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT COUNT(*) FROM StockBalances WHERE ProductID = ? AND SessionID = ? "
                        "AND OpeningBal = 0 AND StockIn = 0 AND StockOut = 0"),
                    {id, session_})
                  .toInt(),
              1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM StockBalances WHERE ProductID = ?"), {id})
                  .toInt(),
              1);
    // It reads 1/1 although two products are stored, because the count covers only the brand
    // company shown.
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 1/1"));

    // The title with its quote is found again, in any case; an update joins the remarks' lines.
    saveNew(f, QStringLiteral(" children's syrup "));
    // The title typed has outer spaces and a small first letter and still counts as the stored
    // one, so neither makes a title new.
    EXPECT_EQ(messages().lastText(), QStringLiteral("Product Title Already Exists"));
    EXPECT_EQ(QApplication::focusWidget(), f->txt_Title);
    // The refusal left the form in New, so Close, answered with Yes, drops the entry before Edit
    // is clicked. Edit takes the second Yes.
    messages().answerYes();
    click(f->cmd_Close);
    messages().answerYes();
    click(f->cmd_Edit);
    f->txt_Remarks->setPlainText(QStringLiteral("keep cool\r\ndry place"));
    click(f->cmd_New);
    EXPECT_EQ(
        value(QStringLiteral("SELECT Remarks FROM gen_ProductsInfo WHERE ProductID = ?"), {id})
            .toString(),
        QStringLiteral("keep cool dry place"));
}

TEST_F(ProductWindow, EachEmptyFieldIsRefusedInItsOrder) {
    auto* f = openProducts();
    click(f->cmd_New);
    // Two choices are cleared and the title was never typed, so three things are missing at once.
    // Each Save reports just one of them: the category, then the unit, then the title.
    f->dbc_Unit->clearChoice();
    f->dbc_Category->clearChoice();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Select The Category "));
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Category);
    choose(f->dbc_Category, QStringLiteral("Cough"));
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Select The Unit Title "));
    choose(f->dbc_Unit, QStringLiteral("Strip"));
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Product Title "));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // None of the three refused saves may have written a row.
    EXPECT_EQ(count(QStringLiteral("gen_ProductsInfo")), 0);
}

TEST_F(ProductWindow, ADeleteIsRefusedByOpeningStockDocumentLinesAndDeleteRules) {
    const QString openingStock =
        QStringLiteral("This Product Stock  (7 - Aspirin)  Have Some Opening Stock. First Delete "
                       "its Opening Stock from Stock Opening "
                       "Balances Form and Then Try Again Later..... ");
    // One way for a product to be in use: the function puts in the row that stands in the way of
    // deleting the given product, and the message is the refusal expected for it.
    struct Case {
        const char* name;
        std::function<void(qint64)> use;
        QString message;
    };
    const Case cases[] = {
        {"opening -5 in an earlier session",
         [this](qint64 id) {
             // A negative opening in a session other than the current one still blocks the delete,
             // so a check for amounts above zero, or for the current session alone, would miss it.
             // Openings of zero do not block, as the test that deletes the only product shows.
             conn().execute(
                 QStringLiteral(
                     "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, "
                     "StockOut) VALUES (?, ?, -5, 0, 0)"),
                 {earlier_, id});
         },
         openingStock},
        {"a document line",
         [this](qint64 id) {
             conn().execute(
                 QStringLiteral(
                     "INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, UnitRate) "
                     "VALUES (1, ?, 1, 1)"),
                 {id});
         },
         QStringLiteral("This Product is Used in System Vouchers...")},
        {"a package line",
         [this](qint64 id) {
             conn().execute(
                 QStringLiteral("INSERT INTO PackagesDetail (PackageID, ProductID) VALUES (1, ?)"),
                 {id});
         },
         QStringLiteral("\r\nThis Product is Used in Package Details Information...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs a fresh product, and the last one is still there because its delete was
        // refused. The rows using it were removed at the end of that round, so it can go now.
        conn().execute(QStringLiteral("DELETE FROM gen_ProductsInfo"));
        const qint64 id = addProduct(QStringLiteral("Aspirin"), alpha_, 7);
        c.use(id);
        messages().clear();
        auto* f = openProducts();
        click(f->cmd_Delete);
        // The refusal must be the only message: the form looks for uses of the product before it
        // asks whether to delete it.
        EXPECT_EQ(messages().texts(), QStringList{c.message});
        EXPECT_EQ(messages().unansweredQuestions(), 0);
        EXPECT_EQ(count(QStringLiteral("gen_ProductsInfo")), 1);
        delete f;
        conn().execute(QStringLiteral("DELETE FROM StockBalances"));
        conn().execute(QStringLiteral("DELETE FROM data_SalesDetail"));
        conn().execute(QStringLiteral("DELETE FROM PackagesDetail"));
    }
}

// Another workstation saving a line of the product while it is deleted: the delete, asked and
// answered before that line was committed, finds it under the product's lock and is refused.
TEST_F(ProductWindow, ADeleteFindsTheLineAnotherWorkstationIsSavingMeanwhile) {
    const qint64 id = addProduct(QStringLiteral("Aspirin"), alpha_);
    auto* f = openProducts();
    messages().answerYes();
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [id](db::Connection& c) {
            // As the document store saves a line of the product.
            db::lockRows(c, QStringLiteral("gen_ProductsInfo"), {id});
            // The line goes in while this connection holds the product's row lock. The delete
            // clicked meanwhile has to wait for that lock, and only a look for uses made after the
            // wait can see the line.
            c.execute(QStringLiteral(
                          "INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, UnitRate) "
                          "VALUES (1, ?, 1, 1)"),
                      {id});
        },
        [&] { click(f->cmd_Delete); });
    // An error here would mean that the other side's line was not saved, and the refusal below
    // would then prove nothing.
    EXPECT_EQ(error, QString());
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Product is Used in System Vouchers..."));
    EXPECT_EQ(count(QStringLiteral("gen_ProductsInfo")), 1);
    delete f;
}

TEST_F(ProductWindow, ADeleteTakesEveryOpeningRowAndTheOnlyProductLeavesAnEmptySet) {
    const qint64 id = addProduct(QStringLiteral("Aspirin"), alpha_);
    // Opening rows of zero in two sessions do not hold the delete back, and they go with the
    // product. If only the current session's row were deleted, the earlier one would remain and
    // the count below would be 1.
    for (const qint64 session : {earlier_, session_})
        conn().execute(
            QStringLiteral(
                "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut) "
                "VALUES (?, ?, 0, 0, 0)"),
            {session, id});
    auto* f = openProducts();
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(count(QStringLiteral("gen_ProductsInfo")), 0);
    EXPECT_EQ(count(QStringLiteral("StockBalances")), 0);
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_EQ(buttonsEnabled(f), (QStringList{"cmd_New", "cmd_Close"}));
}

TEST_F(ProductWindow, TheBrandCompanyIsWhatIsBrowsedAndAnUpdateMovesWithTheProduct) {
    const qint64 a1 = addProduct(QStringLiteral("A One"), alpha_);
    const qint64 a2 = addProduct(QStringLiteral("A Two"), alpha_);
    // Discontinued, so neither listed nor counted: Alpha has three rows stored and the form shows
    // 2/2.
    addProduct(QStringLiteral("Gone"), alpha_, 0, 1);
    const qint64 b1 = addProduct(QStringLiteral("B One"), beta_);
    auto* f = openProducts();
    // The form opens on the last product of the company, not on the first; First then goes back to
    // a1.
    EXPECT_EQ(f->navigation().currentKey, a2);
    EXPECT_EQ(titles(f), (QStringList{"A One", "A Two"}));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 2/2"));
    click(f->cmd_First);
    EXPECT_EQ(f->navigation().currentKey, a1);
    // In browse mode a new company switches the set being browsed, and the form stands on a
    // product of that company at once.
    choose(f->dbc_Company, QStringLiteral("Beta Labs"));
    EXPECT_EQ(f->navigation().currentKey, b1);
    EXPECT_EQ(titles(f), QStringList{"B One"});

    // Moved to Alpha by an update: shown under Alpha, with Alpha's products listed.
    messages().answerYes();
    click(f->cmd_Edit);
    // In Edit the same box is a field of the product: Save stores the new company with it, and the
    // form then browses Alpha with B One still the current record.
    choose(f->dbc_Company, QStringLiteral("Alpha Pharma"));
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT CompanyID FROM gen_ProductsInfo WHERE ProductID = ?"), {b1})
            .toLongLong(),
        alpha_);
    EXPECT_EQ(f->navigation().currentKey, b1);
    EXPECT_EQ(f->txt_Title->toPlainText(), QStringLiteral("B One"));
    EXPECT_EQ(titles(f), (QStringList{"A One", "A Two", "B One"}));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 3/3"));
}

TEST_F(ProductWindow, TwoWorkstationsTakingOneCodeBothSave) {
    auto* f = openProducts();
    click(f->cmd_New);
    ASSERT_EQ(f->txt_Code->text(), QStringLiteral("1"));
    f->txt_Title->setPlainText(QStringLiteral("Here"));
    // The form has already proposed code 1 when the other side stores its own product with that
    // code. Save must therefore settle the code again at the time of writing: 1 is taken, so it
    // stores 2.
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [this](db::Connection& other) {
            frame::LockUniqueValuesAndCodes(other, QStringLiteral("gen_ProductsInfo"));
            other.execute(QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, "
                                         "Discontinue, CompanyID) "
                                         "VALUES (1, 'There', 0, ?)"),
                          {alpha_});
        },
        [&] { click(f->cmd_New); });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT ProductCode FROM gen_ProductsInfo WHERE ProductTitle = 'Here'"))
                  .toInt(),
              2);
    // The box has to show the code that was stored, not the one first proposed.
    EXPECT_EQ(f->txt_Code->text(), QStringLiteral("2"));
}

TEST_F(ProductWindow, AProductDeletedElsewhereIsNeitherUpdatedNorDeleted) {
    const qint64 id = addProduct(QStringLiteral("Aspirin"), alpha_);
    auto* f = openProducts();
    messages().answerYes();
    click(f->cmd_Edit);
    // The product goes after Edit has begun, and join waits until the other side is done, so the
    // Save is certain to meet a missing row.
    testsupport::OtherWorkstation other(conn().settings(), [id](db::Connection& c) {
        c.execute(QStringLiteral("DELETE FROM gen_ProductsInfo WHERE ProductID = ?"), {id});
    });
    ASSERT_TRUE(other.join().isEmpty());
    click(f->cmd_New);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit); // the entry kept
    // The refused Save must not bring the deleted product back as a new row.
    EXPECT_EQ(count(QStringLiteral("gen_ProductsInfo")), 0);
    messages().answerYes();
    f->Close();
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
}

TEST_F(ProductWindow, TheSearchWindowsChoiceIsShownUnderItsBrandCompanyAndADiscontinuedOneAsNone) {
    addProduct(QStringLiteral("Alpha Tabs"), alpha_);
    const qint64 beta = addProduct(QStringLiteral("Beta Drops"), beta_);
    // Moved to another group and category so that the boxes checked below have to be filled from
    // this product and cannot be left over from Alpha Tabs.
    conn().execute(
        QStringLiteral(
            "UPDATE gen_ProductsInfo SET GroupID = ?, CategoryID = ? WHERE ProductID = ?"),
        {syrups_, cough_, beta});
    const qint64 gone = addProduct(QStringLiteral("Gone Tabs"), beta_, 0, 1);
    auto* f = openProducts();
    // Takes one product through the search window as a user would: open it, click Show to fill the
    // list, click the row with the title and return to the form. A failed ASSERT in here leaves
    // only the lambda, and the test goes on to its own checks.
    const auto pick = [&](const QString& title) {
        click(f->cmd_Search);
        search::frm_SearchWindowProducts* s = nullptr;
        // Only a visible window is taken, as one from an earlier pick may still exist hidden.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<search::frm_SearchWindowProducts*>(top);
                found && found->isVisible())
                s = found;
        ASSERT_NE(s, nullptr);
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("cmd_Show")), Qt::LeftButton);
        auto* g = s->findChild<ui::FlexGrid*>(QStringLiteral("Grid"));
        // Row 0 is the heading, so 0 can stand for a title that was not found.
        int row = 0;
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 2) == title)
                row = r;
        ASSERT_GT(row, 0) << title.toStdString();
        // textMatrix counts the heading as row 0 while item counts from the first product, hence
        // row - 1: a title found in row 2 is item row 1.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualItemRect(g->item(row - 1, 2)).center());
        QApplication::setActiveWindow(f);
        QCoreApplication::processEvents();
    };
    pick(QStringLiteral("Beta Drops"));
    // The choice may reach the form only after pick has returned, so the key is waited for. Once
    // it is right, the other boxes are read directly.
    EXPECT_EVENTUALLY_EQ(f->navigation().currentKey, beta);
    EXPECT_EQ(f->dbc_Company->currentText(), QStringLiteral("Beta Labs"));
    EXPECT_EQ(f->dbc_Group->currentText(), QStringLiteral("Syrups"));
    EXPECT_EQ(f->dbc_Category->currentText(), QStringLiteral("Cough"));
    EXPECT_EQ(f->txt_Title->toPlainText(), QStringLiteral("Beta Drops"));

    pick(QStringLiteral("Gone Tabs"));
    // The search window does list the discontinued product, but the form takes it as no record:
    // the key becomes 0 and the boxes are emptied, so nothing of Beta Drops stays on show.
    EXPECT_EVENTUALLY_EQ(f->navigation().currentKey, qint64(0));
    EXPECT_TRUE(f->txt_Title->toPlainText().isEmpty());
    EXPECT_TRUE(f->txt_Code->text().isEmpty());
    messages().clear();
    // With no current record, Edit gives this message and no question. The flag is read afterwards
    // to show that the product is still discontinued.
    click(f->cmd_Edit);
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("Please Select The Proper Record.")});
    EXPECT_EQ(value(QStringLiteral("SELECT Discontinue FROM gen_ProductsInfo WHERE ProductID = ?"),
                    {gone})
                  .toInt(),
              1);
}

TEST_F(ProductWindow, TheWriteButtonsFollowTheMenuItemsRights) {
    // The product is needed for the move buttons and Edit to be on at all, since an empty list
    // turns them off too. With EDIT alone granted, New and Delete are then the ones missing.
    addProduct(QStringLiteral("Aspirin"), alpha_);
    testsupport::grantRights(conn(), {QStringLiteral("mnuGeneralProducts")},
                             QStringLiteral("EDIT"));
    auto* f = openProducts();
    EXPECT_EQ(buttonsEnabled(f), (QStringList{"cmd_First", "cmd_Previous", "cmd_Next", "cmd_Last",
                                              "cmd_Edit", "cmd_Search", "cmd_Close"}));
}

// A product typed in New on a workstation whose session another workstation has closed meanwhile:
// its Save is refused in words with nothing written, the settings are loaded again, and the next
// Save gives the product its opening stock row in the current session alone.
TEST_F(ProductWindow, ANewProductAfterAStartElsewhereOpensInTheCurrentSession) {
    testsupport::sessionKeysAfterStored(conn());
    auto* f = openProducts();
    click(f->cmd_New);
    f->txt_Title->setPlainText(QStringLiteral("Cough Syrup"));
    // The new session starts after the product was typed, so the form still holds the old one when
    // Save is clicked.
    const qint64 current =
        testsupport::startSessionElsewhere(conn(), QStringLiteral("Next"), QDate(2026, 1, 1));
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(),
              testsupport::closedSessionNewRecord(QStringLiteral("2026"), QStringLiteral("Next")));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    const QString stored =
        QStringLiteral("SELECT ProductID FROM gen_ProductsInfo WHERE ProductTitle = 'Cough Syrup'");
    // The query gives 0 when it finds no row, which shows that the refused Save left no product
    // behind.
    EXPECT_EQ(value(stored).toLongLong(), 0);
    // The title is not typed again: the entry outlived the refusal, and this Save works with the
    // settings loaded since.
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id = value(stored).toLongLong();
    ASSERT_NE(id, 0);
    const QString rows =
        QStringLiteral("SELECT COUNT(*) FROM StockBalances WHERE ProductID = ? AND SessionID = ?");
    // No row for the session the form was opened in and one for the session started elsewhere, so
    // the opening row follows the new settings.
    EXPECT_EQ(value(rows, {id, session_}).toInt(), 0);
    EXPECT_EQ(value(rows, {id, current}).toInt(), 1);
}

} // namespace
