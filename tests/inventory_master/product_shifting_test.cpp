// The product group and category shifting driven offscreen: its checks on every activation, the
// code box choosing only products in use and showing their stored code, F1 and Enter, the one
// statement with its question and message, a category of another group refused, and a failing
// statement leaving the window and the main window usable.
#include "Keyboard.h"
#include "ProductFixture.h"

#include "inventory_master/frm_ProductGroupChange.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDialog>

namespace {

// Adds one product, code 7 under alpha_, to the base fixture's data, so that a test has something
// to shift. The window under test is kept in window_ and goes before the base fixture is torn
// down.
class ProductShifting : public producttest::ProductTest {
protected:
    // A fatal failure in the base SetUp only returns from that function, so it is asked for here
    // before the product is added.
    void SetUp() override {
        ProductTest::SetUp();
        if (HasFatalFailure())
            return;
        aspirin_ = addProduct(QStringLiteral("Aspirin"), alpha_, 7);
    }
    // The QPointer is null once the window has been deleted, and deleting null does nothing, so
    // this holds whether or not the test closed the window.
    void TearDown() override {
        delete window_.data();
        ProductTest::TearDown();
    }
    // The window's checks run on activation, so it is made active and the pending events are run
    // before a test looks at it. window_ follows the latest window opened.
    frm_ProductGroupChange* openShift() {
        auto* w = testsupport::openShown<frm_ProductGroupChange>();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        window_ = w;
        return w;
    }
    // The code typed takes the place of what stood in the box: 07 after 8 is read as 07, not 807.
    // An empty string leaves the box empty.
    static void typeCode(frm_ProductGroupChange* w, const QString& code) {
        w->txt_PCode->setFocus();
        testsupport::typeInto(w->txt_PCode, code);
    }
    // The report is compared whole, so its spaces and line ends count. It has five lines joined by
    // CRLF, the second and fourth blank; code and title stand in the third.
    QString shifted(const QString& code, const QString& title) {
        const QString crlf = QStringLiteral("\r\n");
        return QStringLiteral(" All The Products Transactions In Given Criteria.....") + crlf +
               QStringLiteral(" ") + crlf + QStringLiteral(" Of  Product   [ ") + code +
               QStringLiteral("  -  ") + title + QStringLiteral(" ]   ") + crlf +
               QStringLiteral("  ") + crlf + QStringLiteral(" Have Been Successfully Shifted...");
    }
    QPointer<frm_ProductGroupChange> window_;
    qint64 aspirin_ = 0;
};

// The tables stay empty from round to round, so the order of the cases matters. In the second
// round products and dates are both missing and only the date is reported; in the third only the
// session is. The window thus asks for the session first, then the date, then the products, and
// stops at the first one missing.
TEST_F(ProductShifting, ClosesAtTheFirstMissingTable) {
    const struct {
        const char* emptied;
        const char* message;
    } cases[] = {
        {"gen_ProductsInfo", "No Products is  Defined. Please First Make At least One Product."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emptied);
        conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.emptied)));
        messages().clear();
        // Not opened through openShift, since this window closes itself on being shown. The
        // QPointer tells whether it was deleted as well, and the short wait gives the event loop
        // time to finish the closing.
        QPointer<frm_ProductGroupChange> w = new frm_ProductGroupChange();
        w->show();
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        QTest::qWait(20);
        EXPECT_TRUE(w.isNull() || !w->isVisible());
        delete w.data();
    }
}

TEST_F(ProductShifting, ACodeChoosesOnlyAProductInUseAndShowsItsStoredCode) {
    addProduct(QStringLiteral("Retired"), alpha_, 8, 1);
    auto* w = openShift();
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("Products Data Shifting..."));
    // Two products are stored but one is listed: Retired was added with its discontinued flag set
    // to 1.
    EXPECT_EQ(w->dbc_Product->count(), 1);
    typeCode(w, QStringLiteral("8"));
    EXPECT_FALSE(w->dbc_Product->hasChoice());
    // The leading zero does not matter: 07 finds the product with code 7, and the box is then
    // rewritten to the stored 7.
    typeCode(w, QStringLiteral("07"));
    ASSERT_TRUE(w->dbc_Product->hasChoice());
    EXPECT_EQ(w->dbc_Product->boundId(), aspirin_);
    EXPECT_EQ(w->txt_PCode->text(), QStringLiteral("7"));
    typeCode(w, QString());
    EXPECT_FALSE(w->dbc_Product->hasChoice());
    // Enter in the box: to the product without a choice, to Transfer with one.
    testsupport::keyClick(w->txt_PCode, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->dbc_Product);
    typeCode(w, QStringLiteral("7"));
    testsupport::keyClick(w->txt_PCode, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->cmd_Transfer);
}

TEST_F(ProductShifting, F1AlwaysOpensTheTitleListAndEnterOnlyWithoutAProduct) {
    auto* w = openShift();
    int opened = 0;
    // Stands in for the user at the title list: it counts the dialog and rejects it, so the test
    // is not held up and the choice in the box stays as it was.
    const ui::ScopedModalHandler lists([&opened](QDialog&) {
        ++opened;
        return int(QDialog::Rejected);
    });
    w->dbc_Product->setFocus();
    testsupport::keyClick(w->dbc_Product, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    choose(w->dbc_Product, QStringLiteral("Aspirin"));
    testsupport::keyClick(w->dbc_Product, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    testsupport::keyClick(w->dbc_Product, Qt::Key_F1);
    EXPECT_EQ(opened, 2);
}

TEST_F(ProductShifting, TheTransferRewritesTheTwoColumnsAndClosesTheWindow) {
    // Into the group and category the product has already: it still runs and reports.
    auto* w = openShift();
    choose(w->dbc_Group, QStringLiteral("Tablets"));
    choose(w->dbc_Category, QStringLiteral("Analgesics"));
    typeCode(w, QStringLiteral("7"));
    // The answer is laid in before the click, because the question is asked and answered inside
    // it.
    messages().answerYes();
    click(w->cmd_Transfer);
    EXPECT_EQ(messages().lastText(), shifted(QStringLiteral("7"), QStringLiteral("Aspirin")));
    QTest::qWait(20);
    // Asked through window_, since w may point to a deleted window by now.
    EXPECT_TRUE(window_.isNull() || !window_->isVisible());

    w = openShift();
    choose(w->dbc_Group, QStringLiteral("Syrups"));
    // A new group empties the category and lists that group's own, here one.
    EXPECT_TRUE(w->dbc_Category->currentText().isEmpty());
    EXPECT_EQ(w->dbc_Category->count(), 1);
    choose(w->dbc_Category, QStringLiteral("Cough"));
    choose(w->dbc_Product, QStringLiteral("Aspirin"));
    EXPECT_EQ(w->txt_PCode->text(), QStringLiteral("7"));
    messages().answerNo();
    click(w->cmd_Transfer);
    EXPECT_EQ(value(QStringLiteral("SELECT GroupID FROM gen_ProductsInfo WHERE ProductID = ?"),
                    {aspirin_})
                  .toLongLong(),
              tablets_);
    messages().answerYes();
    click(w->cmd_Transfer);
    db::RecordSet p = conn().query(
        QStringLiteral("SELECT * FROM gen_ProductsInfo WHERE ProductID = ?"), {aspirin_});
    EXPECT_EQ(p.value(QStringLiteral("GroupID")).toLongLong(), syrups_);
    EXPECT_EQ(p.value(QStringLiteral("CategoryID")).toLongLong(), cough_);
    // Company and code are read too, to show that the statement left them alone.
    EXPECT_EQ(p.value(QStringLiteral("CompanyID")).toLongLong(), alpha_);
    EXPECT_EQ(p.value(QStringLiteral("ProductCode")).toInt(), 7);
}

TEST_F(ProductShifting, MissingChoicesAndACategoryOfAnotherGroupAreRefused) {
    auto* w = openShift();
    messages().clear();
    // Each click gets one check further: the group, then the category, then the product. One
    // message per click shows the order.
    click(w->cmd_Transfer);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Pleases Select a Valid Group Title..."));
    EXPECT_EQ(QApplication::focusWidget(), w->dbc_Group);
    choose(w->dbc_Group, QStringLiteral("Syrups"));
    click(w->cmd_Transfer);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Pleases Select a Valid Category Title..."));
    choose(w->dbc_Category, QStringLiteral("Cough"));
    click(w->cmd_Transfer);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Pleases Select A Valid Product To Shifts Its Group And Category."));
    EXPECT_EQ(QApplication::focusWidget(), w->dbc_Product);
    // The category stood under another group by the time of the transfer.
    choose(w->dbc_Product, QStringLiteral("Aspirin"));
    // Done behind the window's back: its list still offers Cough under Syrups, so the refusal has
    // to come from the stored row at the time of the click, not from the list.
    conn().execute(QStringLiteral("UPDATE gen_CategoryInfo SET GroupID = ? WHERE CategoryID = ?"),
                   {tablets_, cough_});
    messages().clear();
    click(w->cmd_Transfer);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Pleases Select a Valid Category Title...")});
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT GroupID FROM gen_ProductsInfo WHERE ProductID = ?"),
                    {aspirin_})
                  .toLongLong(),
              tablets_);
    EXPECT_EQ(value(QStringLiteral("SELECT CategoryID FROM gen_ProductsInfo WHERE ProductID = ?"),
                    {aspirin_})
                  .toLongLong(),
              analgesics_);
}

TEST_F(ProductShifting, AFailingStatementLeavesTheWindowAndTheMainWindowUsable) {
    auto* w = openShift();
    choose(w->dbc_Group, QStringLiteral("Syrups"));
    choose(w->dbc_Category, QStringLiteral("Cough"));
    choose(w->dbc_Product, QStringLiteral("Aspirin"));
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE gen_ProductsInfo RENAME TO gen_ProductsGone"));
    messages().clear();
    messages().answerYes();
    click(w->cmd_Transfer);
    EXPECT_EQ(messages().texts().size(), 2); // the question, then the error
    // A transfer that fails must hand back both windows, or the user would be shut out of the
    // program. The product chosen stays as well, so the transfer can be tried again.
    EXPECT_TRUE(ui::mainWindow()->isEnabled());
    EXPECT_TRUE(w->cmd_Transfer->isEnabled());
    EXPECT_TRUE(w->cmd_Close->isEnabled());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->dbc_Product->currentText(), QStringLiteral("Aspirin"));
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE gen_ProductsGone RENAME TO gen_ProductsInfo"));
}

TEST_F(ProductShifting, ChoicesStillListedSurviveALaterActivation) {
    auto* w = openShift();
    choose(w->dbc_Group, QStringLiteral("Syrups"));
    choose(w->dbc_Category, QStringLiteral("Cough"));
    choose(w->dbc_Product, QStringLiteral("Aspirin"));
    // Added while the window is open, so it can be listed only once the list is read again: the
    // count goes from 1 to 2 while the choices and the code hold.
    addProduct(QStringLiteral("Brufen"), beta_);
    ASSERT_TRUE(testsupport::comeBackTo(w));
    EXPECT_EQ(w->dbc_Product->count(), 2);
    EXPECT_EQ(w->dbc_Product->currentText(), QStringLiteral("Aspirin"));
    EXPECT_EQ(w->dbc_Category->currentText(), QStringLiteral("Cough"));
    EXPECT_EQ(w->txt_PCode->text(), QStringLiteral("7"));
}

TEST_F(ProductShifting, TransferFollowsTheMenuItemsRightToEdit) {
    // Only the right to add is granted. A transfer changes an existing product, so its button
    // stays off, while Close does not depend on the right.
    testsupport::grantRights(conn(), {QStringLiteral("mnuProductGroupCategoryShifting")},
                             QStringLiteral("ADD NEW"));
    auto* w = openShift();
    EXPECT_FALSE(w->cmd_Transfer->isEnabled());
    EXPECT_TRUE(w->cmd_Close->isEnabled());
}

} // namespace
