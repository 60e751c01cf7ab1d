// The packages window driven offscreen: codes the window gives (taken again by the save, also
// between two workstations, and given to a package stored without one), names unique without
// regard to case, the delete guard with its product check before the question, where a delete
// moves, and the long list.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "WindowDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/FieldTable.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MemoBox.h"
#include "services/frm_PackageInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

using testsupport::typeInto;

// Drives the packages window through its buttons and fields and checks the rows it leaves in
// Packages. Tests prepare rows directly through the owner's connection, open the window and then
// save, edit or delete as a user would, with answers to questions laid ready beforehand. New and
// Edit lead into an input mode, a second press of the New button stores, and a refused save leaves
// the mode as it was. The code shown when input starts is provisional, since the save takes the
// code again.
class Packages : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        testsupport::grantRights(conn(), {QStringLiteral("mnuPackageInfo")},
                                 testsupport::kAllRights);
    }
    frm_PackageInfo* open() { return openWindow<frm_PackageInfo>(); }
    // The code is a QVariant so that a package can also be stored with none.
    qint64 addPackage(const QString& name, const QVariant& code) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO Packages (PackageCode, PackageName, Remarks, Discontinue) "
                           "VALUES (?, ?, '', 0)"),
            {code, name}, QStringLiteral("PackageID"));
    }
    // The comparison ignores case, so a row found this way does not prove how its name is spelled.
    db::RecordSet package(const QString& name) {
        return conn().query(QStringLiteral("SELECT * FROM Packages WHERE PackageName = ?"), {name});
    }
    static QString status(frm_PackageInfo* f) { return f->stb_Message->currentMessage(); }
    // The same button is pressed twice: first to start a new package, then to store it. The result
    // is not checked here, because one caller expects the save to be refused.
    void saveNew(frm_PackageInfo* f, const QString& name) {
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        typeInto(testsupport::field<QLineEdit>(f, "txt_Title"), name);
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    }
    void edit(frm_PackageInfo* f, qint64 id) {
        // Edit works on the package shown, so the key must be brought up before the button is
        // pressed.
        f->ShowKey(id);
        messages().answerYes();
        QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), MasterDataForm::ModeEdit);
    }
};

TEST_F(Packages, CodesAreTheHighestPlusOneAndADeletedHighestCodeIsGivenAgain) {
    frm_PackageInfo* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Packages Informations"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // With no package stored, the highest code counts as 0 and the first one given is 1.
    EXPECT_EQ(f->txt_Code->text(), QStringLiteral("1"));
    // The box is disabled, so a code comes from the window and not from typing.
    EXPECT_FALSE(f->txt_Code->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Title"));
    typeInto(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral(" C-Section "));
    // The line break is removed and nothing is put in its place, hence "Three daysward" in the
    // stored row below.
    testsupport::field<ui::MemoBox>(f, "txt_Remarks")
        ->setPlainText(QStringLiteral("Three days\r\nward"));
    testsupport::field<QCheckBox>(f, "chk_Discontinoue")->setChecked(true);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    // Found under the name without its outer spaces, so the title was trimmed before it was
    // stored.
    db::RecordSet row = package(QStringLiteral("C-Section"));
    EXPECT_EQ(row.integer(QStringLiteral("PackageCode")), 1);
    EXPECT_EQ(row.text(QStringLiteral("Remarks")), QStringLiteral("Three daysward"));
    EXPECT_EQ(row.integer(QStringLiteral("Discontinue")), 1);

    saveNew(f, QStringLiteral("Appendix"));
    EXPECT_EQ(package(QStringLiteral("Appendix")).integer(QStringLiteral("PackageCode")), 2);
    // The package saved is shown, its row current although another name sorts after it.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Appendix"));
    EXPECT_EQ(f->Grid->textMatrix(f->Grid->row(), 1), QStringLiteral("Appendix"));
    // Appendix sorts before C-Section, so its row is the first below the heading although it was
    // saved last.
    EXPECT_EQ(f->Grid->row(), 1);

    messages().answerYes();
    // With code 2 gone the highest is 1 again, so the next new package is offered 2 once more.
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(package(QStringLiteral("Appendix")).recordCount(), 0);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->txt_Code->text(), QStringLiteral("2"));
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_EQ(messages().unansweredQuestions(), 0);
}

// A package whose code was stored as none gets the next one when it is edited, and keeps it.
TEST_F(Packages, APackageStoredWithoutACodeIsGivenOneWhenItIsUpdated) {
    addPackage(QStringLiteral("Normal Delivery"), 4);
    // A null of integer type, so the code column is stored as NULL and not as 0.
    const qint64 old =
        addPackage(QStringLiteral("Old Package"), QVariant(QMetaType(QMetaType::LongLong)));
    frm_PackageInfo* f = open();
    // The window opens on Old Package, and a missing code shows as an empty box.
    EXPECT_TRUE(f->txt_Code->text().isEmpty());
    edit(f, old);
    // Editing alone already offers the highest code plus one, 4 + 1 = 5; the row receives it with
    // the save.
    EXPECT_EQ(f->txt_Code->text(), QStringLiteral("5"));
    typeInto(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral("Old Package B"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(package(QStringLiteral("Old Package B")).integer(QStringLiteral("PackageCode")), 5);
    EXPECT_EQ(f->txt_Code->text(), QStringLiteral("5"));

    // An update keeps its own name and code.
    edit(f, old);
    // The new name differs from the stored one only in case. The uniqueness check must leave out
    // the package being edited, or it would collide with itself.
    typeInto(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral("OLD package b"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    // Still 5 and not 6: a package that has a code does not take another on update.
    EXPECT_EQ(package(QStringLiteral("old package b")).integer(QStringLiteral("PackageCode")), 5);
}

// Another workstation saving a package at the same moment stores code 1 first: this save waits
// for it and takes code 2.
TEST_F(Packages, TwoWorkstationsSavingAtOnceStoreTwoCodes) {
    frm_PackageInfo* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // Both sides start from code 1, which is still free when input begins.
    EXPECT_EQ(f->txt_Code->text(), QStringLiteral("1"));
    typeInto(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral("Cataract"));

    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [](db::Connection& c) {
            // The lock comes before the insert, so the window's save has to wait for this
            // transaction and cannot work out its code while Hernia is still unseen.
            frame::LockUniqueValuesAndCodes(c, QStringLiteral("Packages"));
            c.execute(QStringLiteral("INSERT INTO Packages (PackageCode, PackageName, Discontinue) "
                                     "VALUES (1, 'Hernia', 0)"));
        },
        [&] { QTest::mouseClick(f->cmd_New, Qt::LeftButton); });
    // The helper hands back the other side's error as text; if that side had failed, the codes
    // checked below would prove nothing.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(package(QStringLiteral("Hernia")).integer(QStringLiteral("PackageCode")), 1);
    EXPECT_EQ(package(QStringLiteral("Cataract")).integer(QStringLiteral("PackageCode")), 2);
    // The box follows the code actually stored, replacing the 1 it showed before the save.
    EXPECT_EQ(f->txt_Code->text(), QStringLiteral("2"));
}

TEST_F(Packages, NamesAreUniqueTrimmedAndWithoutRegardToCase) {
    addPackage(QStringLiteral("C-Section"), 1);
    frm_PackageInfo* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    struct Case {
        const char* name;
        const char* message;
        const char* title;
    } cases[] = {{"  ", " Please Enter The Company Title ", "Save Validation"},
                 {" C-Section  ", "Company Name or Title Already Exists", "Repetation Discouraged"},
                 {"c-section", "Company Name or Title Already Exists", "Repetation Discouraged"}};
    for (const Case& c : cases) {
        typeInto(testsupport::field<QLineEdit>(f, "txt_Title"), QString::fromLatin1(c.name));
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(c.message)) << c.name;
        EXPECT_EQ(messages().messages().last().title, QString::fromLatin1(c.title));
        // The window stays in new mode with the title focused, so the next case can be typed
        // without pressing New again.
        EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
        EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Title"));
    }
    // The apostrophe must pass unharmed through the uniqueness check, the insert and the later
    // lookup.
    typeInto(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral("D'Souza Care"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    saveNew(f, QStringLiteral("d'souza care"));
    EXPECT_EQ(messages().lastText(), QStringLiteral("Company Name or Title Already Exists"));
    // The refused save left no second row; the lookup ignores case and would have found it.
    EXPECT_EQ(package(QStringLiteral("D'Souza Care")).recordCount(), 1);
    // This insert goes past the window, so the database itself refuses the name. Code 9 is not in
    // use, which leaves the name as the only thing that collides.
    EXPECT_THROW(addPackage(QStringLiteral("C-SECTION"), 9), db::DbError);
}

TEST_F(Packages, ADeleteAsksTheReferencesThenTheProductsThenTheUser) {
    const qint64 low = addPackage(QStringLiteral("Alpha"), 1);
    const qint64 mid = addPackage(QStringLiteral("Beta"), 2);
    const qint64 high = addPackage(QStringLiteral("Gamma"), 3);
    // Beta is held twice, by a contents line and by a product, so the first message shows which
    // check comes first.
    owner().execute(
        QStringLiteral("INSERT INTO PackagesDetail (PackageID, ProductID, Qty) VALUES (?, 1, 2)"),
        {mid});
    owner().execute(
        QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, PackageID) VALUES "
                       "(901, 'Gauze', ?)"),
        {mid});
    frm_PackageInfo* f = open();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Gamma"));
    f->ShowKey(mid);
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().lastText().trimmed(),
              QStringLiteral("This Package is Used in Package Details Information..."));
    // Only the contents line goes; the product still refers to Beta and must now stop the delete
    // by itself.
    owner().execute(QStringLiteral("DELETE FROM PackagesDetail"));
    messages().clear();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    // Exactly one message: the refusal came without the user being asked to confirm first.
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Company is Used in Products Information..."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(package(QStringLiteral("Beta")).recordCount(), 1);
    // With the last reference released, the next delete gets as far as the question.
    owner().execute(QStringLiteral("UPDATE gen_ProductsInfo SET PackageID = NULL"));

    // A middle one shows the next lower, the lowest the next higher, the only one nothing.
    messages().answerYes();
    // Beta goes and Alpha is shown; then Alpha goes with nothing below it and Gamma is shown; then
    // Gamma goes and the fields are empty.
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Alpha"));
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Gamma"));
    // Checks the key as well as the title, so that navigation and fields are known to stand on the
    // same package.
    EXPECT_EQ(f->navigation().currentKey, high);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_Title")->text().isEmpty());
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    Q_UNUSED(low);
}

TEST_F(Packages, ALongListOpensOnItsLastPackagesAndTheKeyboardPathRunsDown) {
    // Padding to two digits makes the order by name the same as the order by number, so Package 40
    // is last in both.
    for (int i = 1; i <= 40; ++i)
        addPackage(QStringLiteral("Package %1").arg(i, 2, 10, QLatin1Char('0')), i);
    frm_PackageInfo* f = open();
    // Forty packages and the heading.
    EXPECT_EQ(f->Grid->rows(), 41);
    // The list opens scrolled down to its last packages.
    EXPECT_GT(f->Grid->topRow(), 20);
    // The model leaves out the heading, so its last row, 39, is the grid's row 40. A bottom edge
    // within the viewport means that this row is in view and not cut off below.
    const QRect last =
        f->Grid->visualRect(f->Grid->model()->index(f->Grid->model()->rowCount() - 1, 1));
    EXPECT_LE(last.bottom(), f->Grid->viewport()->height());
    EXPECT_EQ(f->Grid->textMatrix(0, 1), QStringLiteral("Company Name "));
    // A width of 0 keeps the column in the grid but out of sight.
    EXPECT_EQ(f->Grid->columnWidth(2), 0);
    // The walk starts at the code box and must meet the widgets in exactly this order, ending in
    // the grid.
    EXPECT_EQ(testsupport::tabOrder(f->txt_Code,
                                    {"txt_Code", "chk_Discontinoue", "txt_Title", "txt_Remarks",
                                     "cmd_New", "cmd_Edit", "cmd_Delete", "cmd_Close", "Grid"}),
              (QStringList{"txt_Code", "chk_Discontinoue", "txt_Title", "txt_Remarks", "cmd_New",
                           "cmd_Edit", "cmd_Delete", "cmd_Close", "Grid"}));
    // Enter in the remarks moves on without a line break.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    testsupport::field<ui::MemoBox>(f, "txt_Remarks")->setFocus();
    testsupport::keyClicks(testsupport::field<ui::MemoBox>(f, "txt_Remarks"),
                           QStringLiteral("note"));
    // Return is taken as a step to the next field: the text stays "note" and the focus lands on
    // the button that stores the package.
    testsupport::keyClick(testsupport::field<ui::MemoBox>(f, "txt_Remarks"), Qt::Key_Return);
    EXPECT_EQ(testsupport::field<ui::MemoBox>(f, "txt_Remarks")->toPlainText(),
              QStringLiteral("note"));
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);
}

} // namespace
