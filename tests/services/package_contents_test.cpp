// The package contents window driven offscreen: a package chosen by name, its lines added with
// their three checks, taken back by a click and added again, replaced as a whole by Update, the
// quantity box that takes one decimal point, the long list, and the windows with no package or
// none in use.
#include "Keyboard.h"
#include "WindowDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "services/frm_PackageDetail.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using testsupport::typeInto;

// Drives the package contents window through its own widgets and compares what it shows with the
// rows stored in PackagesDetail. The fixture sets up three products and two packages directly in
// the database, so a window opened afterwards finds them. Tests then choose a package, switch to
// editing, work on the lines in the grid and store or cancel. Lines changed in the grid reach the
// table only through Update, which is why the stored rows are read separately from the grid.
class PackageContents : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A failed ASSERT in the base only ends the base's own SetUp, so this one has to stop by
        // itself before using the connection.
        if (HasFatalFailure())
            return;
        testsupport::grantRights(conn(), {QStringLiteral("mnuPackageDetail")},
                                 testsupport::kAllRights);
        const QString product =
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, SalePrice, "
                           "Discontinue) VALUES (?, ?, 10, ?)");
        // The ids are kept because the table stores ProductID, while the window shows and accepts
        // the product codes 101 to 103.
        gauze_ = owner().insertReturningId(product, {101, QStringLiteral("Gauze"), 0},
                                           QStringLiteral("ProductID"));
        saline_ = owner().insertReturningId(product, {102, QStringLiteral("Saline"), 0},
                                            QStringLiteral("ProductID"));
        gloves_ = owner().insertReturningId(product, {103, QStringLiteral("Gloves"), 0},
                                            QStringLiteral("ProductID"));
        // Delivery gets the lower key but Checkup comes first by name, so the window's choice of
        // first package shows which order it uses.
        delivery_ = addPackage(QStringLiteral("Delivery"));
        checkup_ = addPackage(QStringLiteral("Checkup"));
    }
    // The counter lives in the fixture, which is built anew for each test, so codes start at 1
    // again and do not repeat within a test.
    qint64 addPackage(const QString& name, int discontinue = 0) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO Packages (PackageCode, PackageName, Remarks, Discontinue) "
                           "VALUES (?, ?, '', ?)"),
            {++codes_, name, discontinue}, QStringLiteral("PackageID"));
    }
    // Writes past the window, so an open window does not show the line until it reads the package
    // again.
    void addLine(qint64 package, qint64 product, double qty) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO PackagesDetail (PackageID, ProductID, Qty) VALUES (?, ?, ?)"),
            {package, product, qty});
    }
    // The stored lines of a package as "product:qty", in key order.
    QStringList stored(qint64 package) {
        QStringList out;
        // Key order is the order of insertion, so the result also shows in which order the window
        // stored its lines.
        db::RecordSet r = conn().query(
            QStringLiteral("SELECT ProductID, Qty FROM PackagesDetail WHERE PackageID = ? "
                           "ORDER BY PackageDetailID"),
            {package});
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out << QStringLiteral("%1:%2")
                       .arg(r.integer(QStringLiteral("ProductID")))
                       .arg(r.number(QStringLiteral("Qty")));
        return out;
    }
    frm_PackageDetail* open() { return openWindow<frm_PackageDetail>(); }
    void choosePackage(frm_PackageDetail* f, const QString& name) {
        // findText gives -1 for a name that is not listed. The ASSERT leaves only this helper, and
        // the calling test runs on.
        const int i = f->dbc_Group->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        f->dbc_Group->setCurrentIndex(i);
    }
    void edit(frm_PackageDetail* f) {
        // The answer must be ready before the click, because mouseClick returns only after the
        // window has handled it.
        messages().answerYes();
        QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    }
    // Types a code and a quantity into the entry row and adds the line.
    void enter(frm_PackageDetail* f, const QString& code, const QString& qty) {
        f->txt_Code->setFocus();
        typeInto(f->txt_Code, code);
        typeInto(f->txt_QtyUsed, qty);
        QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
    }
    // Row 0 is the heading, so the lines start at row 1; column 1 holds the code, 2 the title and
    // 3 the quantity.
    static QString cell(frm_PackageDetail* f, int row, int col) {
        return f->Grid->textMatrix(row, col);
    }

    int codes_ = 0;
    qint64 gauze_ = 0, saline_ = 0, gloves_ = 0, delivery_ = 0, checkup_ = 0;
};

TEST_F(PackageContents, LinesAreAddedCheckedTakenBackAndReplacedAsAWhole) {
    addLine(delivery_, saline_, 2);
    frm_PackageDetail* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Packages Information"));
    // The first package by name is shown.
    EXPECT_EQ(f->dbc_Group->currentText(), QStringLiteral("Checkup"));
    // One row is the heading alone: Checkup has no lines yet.
    EXPECT_EQ(f->Grid->rows(), 1);
    EXPECT_FALSE(f->cmd_New->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    choosePackage(f, QStringLiteral("Delivery"));
    ASSERT_EQ(f->Grid->rows(), 2);
    EXPECT_EQ(cell(f, 1, 1), QStringLiteral("102"));
    EXPECT_EQ(cell(f, 1, 2), QStringLiteral("Saline"));
    EXPECT_EQ(cell(f, 1, 3), QStringLiteral("2"));
    // The entry row shows only while the lines are edited.
    EXPECT_FALSE(f->txt_Code->isVisible());

    edit(f);
    EXPECT_TRUE(f->txt_Code->isVisible());
    EXPECT_FALSE(f->dbc_Group->isEnabled());
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Update"));
    EXPECT_EQ(QApplication::focusWidget(), f->txt_Code);

    // The code chooses the product, a code no product has chooses none.
    typeInto(f->txt_Code, QStringLiteral("101"));
    EXPECT_EQ(f->dbc_Item->currentText(), QStringLiteral("Gauze"));
    // 999 follows 101 on purpose: the choice of Gauze must be dropped and not left standing beside
    // a code it does not belong to.
    typeInto(f->txt_Code, QStringLiteral("999"));
    EXPECT_FALSE(f->dbc_Item->hasChoice());

    struct Refused {
        const char* code;
        const char* qty;
        const char* message;
    };
    // Each case breaks one rule: no product, then a quantity of zero, blank or a lone point, then
    // code 102, which is already in the grid as Saline.
    for (const Refused& c : {Refused{"", "1", " Product Title is Missing"},
                             Refused{"101", "0", "Product Quantity is Missing"},
                             Refused{"101", "", "Product Quantity is Missing"},
                             Refused{"101", ".", "Product Quantity is Missing"},
                             Refused{"102", "1", "This Product has Been Already Entered..."}}) {
        messages().clear();
        // A refused entry may leave its text behind; clearing first keeps one case from supplying
        // the product or quantity the next one lacks.
        f->ClearEntry();
        enter(f, QString::fromLatin1(c.code), QString::fromLatin1(c.qty));
        EXPECT_EQ(messages().texts(), QStringList{QString::fromLatin1(c.message)})
            << c.code << " " << c.qty;
        // The two rows are the heading and Saline, so a refusal has added nothing.
        EXPECT_EQ(f->Grid->rows(), 2) << c.code << " " << c.qty;
    }
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);

    // One decimal point only: what is shown is what is stored.
    f->ClearEntry();
    f->txt_Code->setFocus();
    typeInto(f->txt_Code, QStringLiteral("101"));
    f->txt_QtyUsed->setFocus();
    // The keys arrive one at a time and the second point is dropped when typed: 1.5.2 becomes
    // 1.52, not 1.5.
    testsupport::keyClicks(f->txt_QtyUsed, QStringLiteral("1.5.2"));
    EXPECT_EQ(f->txt_QtyUsed->text(), QStringLiteral("1.52"));
    f->txt_QtyUsed->clear();
    testsupport::keyClicks(f->txt_QtyUsed, QStringLiteral("1.5"));
    // Enter in the quantity adds the line.
    messages().clear();
    testsupport::keyClick(f->txt_QtyUsed, Qt::Key_Return);
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    ASSERT_EQ(f->Grid->rows(), 3);
    EXPECT_EQ(cell(f, 2, 2), QStringLiteral("Gauze"));
    EXPECT_EQ(cell(f, 2, 3), QStringLiteral("1.5"));
    // The entry row is emptied after a line is added, ready for the next code.
    EXPECT_TRUE(f->txt_Code->text().isEmpty());

    // A click takes the line back, refused while the entry row is in use; it can be added again.
    typeInto(f->txt_Code, QStringLiteral("103"));
    messages().clear();
    // The model does not count the heading, so its row 0 is the grid's row 1, here Saline.
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {},
                      f->Grid->visualRect(f->Grid->model()->index(0, 2)).center());
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("First Clear the above entry....")});
    EXPECT_EQ(f->Grid->rows(), 3);
    f->ClearEntry();
    // Waits past the double-click interval so that the second press on the same spot counts as a
    // click of its own.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {},
                      f->Grid->visualRect(f->Grid->model()->index(0, 2)).center());
    EXPECT_EQ(f->Grid->rows(), 2);
    // The line moves from the grid into the entry row with its code, product and quantity, so
    // adding it again needs no typing.
    EXPECT_EQ(f->txt_Code->text(), QStringLiteral("102"));
    EXPECT_EQ(f->dbc_Item->currentText(), QStringLiteral("Saline"));
    EXPECT_EQ(f->txt_QtyUsed->text(), QStringLiteral("2"));
    messages().clear();
    // Saline is no longer in the grid, so the duplicate check lets it in, now behind Gauze.
    QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    enter(f, QStringLiteral("103"), QStringLiteral("4"));
    ASSERT_EQ(f->Grid->rows(), 4);

    // Update replaces the package's lines as a whole; the other package keeps its own.
    addLine(checkup_, gloves_, 1);
    // While editing, the New button carries the Update caption and stores the lines.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    // Saline was stored first at the start but comes second here: the rows are written anew in
    // grid order, after it was taken back and added behind Gauze.
    QStringList want{QStringLiteral("%1:1.5").arg(gauze_), QStringLiteral("%1:2").arg(saline_),
                     QStringLiteral("%1:4").arg(gloves_)};
    EXPECT_EQ(stored(delivery_), want);
    EXPECT_EQ(stored(checkup_), QStringList{QStringLiteral("%1:1").arg(gloves_)});
    EXPECT_EQ(f->Grid->rows(), 4);
    EXPECT_FALSE(f->txt_Code->isVisible());

    // Update with no line left removes every line of the package.
    edit(f);
    // The lines below move up after each click, so the first line is clicked three times. The
    // entry row is cleared before each click because a line taken back fills it and would block
    // the next one.
    for (int i = 0; i < 3; ++i) {
        f->ClearEntry();
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {},
                          f->Grid->visualRect(f->Grid->model()->index(0, 2)).center());
    }
    EXPECT_EQ(f->Grid->rows(), 1);
    // The last line taken back still stands in the entry row; Update stores grid lines only, so it
    // is not written.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_TRUE(stored(delivery_).isEmpty());
    EXPECT_EQ(stored(checkup_).size(), 1);

    // Cancel drops what was not stored.
    choosePackage(f, QStringLiteral("Checkup"));
    edit(f);
    enter(f, QStringLiteral("101"), QStringLiteral("3"));
    messages().answerYes();
    // While editing, the Close button cancels and the window stays open in browse mode.
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    // The one line left is Gloves from before; Gauze with quantity 3 was only in the grid.
    EXPECT_EQ(stored(checkup_).size(), 1);
}

TEST_F(PackageContents, ALongPackageOpensOnItsLastLines) {
    for (int i = 0; i < 20; ++i) {
        const qint64 p = owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, Discontinue) "
                           "VALUES (?, ?, 0)"),
            {500 + i, QStringLiteral("Item %1").arg(i + 1, 2, 10, QLatin1Char('0'))},
            QStringLiteral("ProductID"));
        addLine(checkup_, p, 1);
        // Delivery gets the first 14 products and Checkup all 20: one list that fits the grid and
        // one that does not.
        if (i < 14)
            addLine(delivery_, p, 1);
    }
    frm_PackageDetail* f = open();
    ASSERT_EQ(f->Grid->rows(), 21);
    EXPECT_EQ(f->Grid->rowAt(0) + 1, 7);
    choosePackage(f, QStringLiteral("Delivery"));
    ASSERT_EQ(f->Grid->rows(), 15);
    // Lets pending events run, so that the position is measured after the grid has settled.
    QTest::qWait(10);
    // Fourteen lines just fit, so the shorter list must start at its first line and not keep the
    // scroll position of the longer one.
    EXPECT_EQ(f->Grid->rowAt(0) + 1, 1);
}

TEST_F(PackageContents, WithoutPackagesItClosesAndWithNoneInUseNothingCanBeStored) {
    // The packages still exist but none is in use: the window opens with an empty list, unlike the
    // case below where the table itself is empty.
    owner().execute(QStringLiteral("UPDATE Packages SET Discontinue = 1"));
    frm_PackageDetail* f = open();
    EXPECT_EQ(f->dbc_Group->count(), 0);
    EXPECT_EQ(f->Grid->rows(), 1);
    edit(f);
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("Please Select a Valid Group")});
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    // The refusal keeps the window in edit mode, so it has to be cancelled before it can be
    // closed.
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    f->close();

    owner().execute(QStringLiteral("DELETE FROM Packages"));
    messages().clear();
    // The window may delete itself when it closes; the QPointer then turns null, and the delete at
    // the end does nothing instead of freeing it twice.
    QPointer<frm_PackageDetail> g = new frm_PackageDetail();
    g->show();
    EXPECT_EQ(
        messages().texts(),
        QStringList{QStringLiteral("No Group is Defined. Please First Make At least One Group.")});
    EXPECT_TRUE(testsupport::closedItself(g));
    delete g.data();
}

} // namespace
