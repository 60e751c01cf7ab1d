// The company profile window driven offscreen: the first entry into an empty table with its
// checks and the pictures chosen before it, editing the one row with and without new pictures,
// pictures refused or unreadable, and the Enter moves between the boxes.
#include "Keyboard.h"
#include "TestDatabase.h"

#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/Modal.h"
#include "setup/frmCompanyInfo.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the company profile window against the table CompanyInfo, which holds no row or one. An
// empty table opens the window directly in entry; a stored row opens it in browsing, and the edit
// button leads to entry. Pictures are chosen through a file dialog that a handler answers, and the
// window remembers the chosen path until a save reads the file. The tests therefore create, remove
// and compare real files in a temporary folder, and judge the window's state through two
// predicates, one for entry and one for browsing.
class CompanyProfile : public testsupport::DatabaseTest {
protected:
    // The settings are loaded because a test compares gCompanyName before and after a save. A
    // failed ASSERT here ends SetUp, and the test body is then skipped.
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(files_.isValid());
        LoadApplicationSettings();
    }

    // A real JPEG picture file of the given colour; its bytes are what the table must hold.
    QString jpeg(const QString& name, Qt::GlobalColor color) {
        // JPEG loses detail, so the pixels are of no use for a comparison; the tests compare the
        // file's bytes with the column's.
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(color);
        const QString path = files_.filePath(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    // The callers give these files names ending in .jpg, so only the content can tell them from a
    // picture.
    QString textFile(const QString& name) {
        const QString path = files_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("these are not the bytes of a picture\n");
        return path;
    }
    // A file that cannot be opened gives an empty array, not a failure of its own.
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    frmCompanyInfo* open() {
        auto* f = new frmCompanyInfo();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }

    // Answers the next file dialog with `path` (Cancel when empty); the dialog's name is kept.
    QString choose(QPushButton* browse, const QString& path) {
        // Stays empty if the click opens no dialog, so the callers that compare the name notice
        // that too.
        QString dialogName;
        // Installed before the click, because the click does not return until the dialog it opens
        // has been answered. The handler goes out of force when the function returns.
        ui::ScopedModalHandler handler([&](QDialog& d) {
            // A reference cast: a dialog of another kind throws std::bad_cast instead of being
            // answered by mistake.
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            dialogName = dialog.objectName();
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open Image File...."));
            // Both returns are cast to int because a lambda without a declared return type must
            // return one type.
            if (path.isEmpty())
                return static_cast<int>(QDialog::Rejected);
            dialog.selectFile(path);
            return static_cast<int>(QDialog::Accepted);
        });
        QTest::mouseClick(browse, Qt::LeftButton);
        return dialogName;
    }

    // The lowest key comes first, and the tests read their values from that row.
    db::RecordSet profile() {
        return conn().query(QStringLiteral("SELECT * FROM CompanyInfo ORDER BY CompanyInfoID"));
    }
    int rows() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyInfo")).toInt(); }

    static void type(QLineEdit* box, const QString& text) {
        box->clear();
        box->insert(text);
    }
    // Entry needs several signs together: the new button enabled and reading Save, the edit button
    // off, and boxes and picture controls open.
    static bool inEntry(const frmCompanyInfo& f) {
        return f.cmd_New->isEnabled() && f.cmd_New->text() == QStringLiteral("&Save") &&
               !f.cmd_Edit->isEnabled() && f.txt_CompanyName->isEnabled() &&
               f.cmd_BrowseLogo->isEnabled() && f.Pic_Header->isEnabled();
    }
    // Not simply the opposite of inEntry(): it samples other controls, so a window left halfway
    // between the two states fails both.
    static bool inBrowse(const frmCompanyInfo& f) {
        return !f.cmd_New->isEnabled() && f.cmd_Edit->isEnabled() &&
               !f.txt_CompanyName->isEnabled() && !f.txt_ContactPerson->isEnabled() &&
               !f.cmd_BrowseHeader->isEnabled() && !f.Pic_Logo->isEnabled();
    }

    // Deletes the folder and the files in it when the fixture is destroyed.
    QTemporaryDir files_;
};

TEST_F(CompanyProfile, FirstEntryIsCheckedAndStoresThePicturesChosenBeforeIt) {
    // Without a row there is nothing to browse, so the window has to open in entry with no button
    // clicked.
    conn().execute(QStringLiteral("DELETE FROM CompanyInfo"));
    const QString before = gCompanyName;
    frmCompanyInfo* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Company Profiles / Company Information "));
    EXPECT_EQ(f->lbl_Caption->text(), QStringLiteral("COMPANY PROFILES "));
    EXPECT_TRUE(inEntry(*f));

    // Blank texts are missing texts; the first missing one is named and gets the focus.
    f->activateWindow();
    // The boxes are checked in order, name before footer. With both missing, only the name is
    // reported.
    type(f->txt_CompanyName, QStringLiteral("   "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Company Name is missing..."));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
    type(f->txt_CompanyName, QStringLiteral(" St. Mary's Hospital "));
    type(f->txt_ReportFooter, QStringLiteral("  "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Company address or Report Footer is missing..."));
    // Two refused saves so far, and neither may have left a partly filled row.
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(inEntry(*f));

    // A text file named as a picture is refused and not taken; a real picture is.
    const QString logo = jpeg(QStringLiteral("logo.jpg"), Qt::darkGreen);
    // The two browse buttons open dialogs with different names, cd2 for the logo and cd3 for the
    // header.
    EXPECT_EQ(choose(f->cmd_BrowseLogo, logo), QStringLiteral("cd2"));
    EXPECT_EQ(f->chosenLogoFile(), logo);
    EXPECT_FALSE(f->Pic_Logo->pixmap().isNull());
    // Cleared so that the list compared below holds nothing but what the header dialog causes.
    messages().clear();
    EXPECT_EQ(choose(f->cmd_BrowseHeader, textFile(QStringLiteral("header.jpg"))),
              QStringLiteral("cd3"));
    ASSERT_EQ(messages().texts(), QStringList{QStringLiteral("It's Not a picture...")});
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Exclamation);
    // A refused file must not be remembered, or the save would try to store it.
    EXPECT_TRUE(f->chosenHeaderFile().isEmpty());
    EXPECT_TRUE(f->Pic_Header->pixmap().isNull());

    type(f->txt_ReportFooter, QStringLiteral(" 12 King's Road, Lahore "));
    // The contact is optional: blanks raise no message and are stored as no text.
    type(f->txt_ContactPerson, QStringLiteral("  "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(rows(), 1);
    const db::RecordSet r = profile();
    EXPECT_EQ(r.text(QStringLiteral("CompanyName")), QStringLiteral("St. Mary's Hospital"));
    EXPECT_EQ(r.text(QStringLiteral("LetterHeadFooter")), QStringLiteral("12 King's Road, Lahore"));
    EXPECT_EQ(r.text(QStringLiteral("ContactName")), QString());
    // Byte for byte the chosen file, not a picture encoded again from what the label shows.
    EXPECT_EQ(r.value(QStringLiteral("CompanyLogo")).toByteArray(), bytesOf(logo));
    // The refused header leaves the column null, which differs from an empty picture.
    EXPECT_TRUE(r.isNull(QStringLiteral("HeaderImage")));
    EXPECT_TRUE(inBrowse(*f));
    EXPECT_EQ(f->txt_CompanyName->text(), QStringLiteral("St. Mary's Hospital"));
    EXPECT_FALSE(f->Pic_Logo->pixmap().isNull());
    // The printouts keep the name of the last settings load.
    EXPECT_EQ(gCompanyName, before);
    f->close();

    // Opened again, the window shows the stored row and its picture.
    f = open();
    EXPECT_TRUE(inBrowse(*f));
    EXPECT_EQ(f->txt_ReportFooter->text(), QStringLiteral("12 King's Road, Lahore"));
    EXPECT_FALSE(f->Pic_Logo->pixmap().isNull());
    EXPECT_TRUE(f->Pic_Header->pixmap().isNull());
    f->close();
}

TEST_F(CompanyProfile, EditReplacesOnlyThePicturesChosenSinceTheLastSave) {
    // The file serves only to produce bytes. The logo goes in by SQL, so this window never had a
    // logo file chosen.
    const QByteArray storedLogo = bytesOf(jpeg(QStringLiteral("old.jpg"), Qt::red));
    conn().execute(
        QStringLiteral("UPDATE CompanyInfo SET LetterHeadFooter = 'Old Road', CompanyLogo = ?"),
        {storedLogo});
    frmCompanyInfo* f = open();
    EXPECT_TRUE(inBrowse(*f));
    EXPECT_EQ(f->txt_CompanyName->text(), QStringLiteral("Medivane Hospital"));
    EXPECT_FALSE(f->Pic_Logo->pixmap().isNull());
    EXPECT_TRUE(f->Pic_Header->pixmap().isNull());

    // No picture chosen: both stay as they are.
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    EXPECT_TRUE(inEntry(*f));
    type(f->txt_ContactPerson, QStringLiteral(" Dr. O'Hara "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_TRUE(inBrowse(*f));
    db::RecordSet r = profile();
    EXPECT_EQ(r.text(QStringLiteral("ContactName")), QStringLiteral("Dr. O'Hara"));
    // An update that wrote the picture columns every time would have emptied the logo here, since
    // no file was chosen.
    EXPECT_EQ(r.value(QStringLiteral("CompanyLogo")).toByteArray(), storedLogo);
    EXPECT_TRUE(r.isNull(QStringLiteral("HeaderImage")));

    // A cancelled dialog changes nothing; the header chosen then is stored, the logo kept.
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    const QString header = jpeg(QStringLiteral("header.jpg"), Qt::blue);
    // Three dialogs in a row: a picture taken, a cancel, and a text file refused. The path of the
    // first has to survive the other two.
    choose(f->cmd_BrowseHeader, header);
    choose(f->cmd_BrowseHeader, QString());
    EXPECT_EQ(f->chosenHeaderFile(), header);
    choose(f->cmd_BrowseHeader, textFile(QStringLiteral("notes.jpg")));
    EXPECT_EQ(f->chosenHeaderFile(), header);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    r = profile();
    EXPECT_EQ(r.value(QStringLiteral("HeaderImage")).toByteArray(), bytesOf(header));
    EXPECT_EQ(r.value(QStringLiteral("CompanyLogo")).toByteArray(), storedLogo);
    EXPECT_EQ(rows(), 1);

    // The stored picture no longer needs its file: a later save does not read it again.
    ASSERT_TRUE(QFile::remove(header));
    messages().clear();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // Had the save kept the chosen path, this one would look for the removed file and report it,
    // as the next test shows for a logo.
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_TRUE(inBrowse(*f));
    EXPECT_FALSE(profile().isNull(QStringLiteral("HeaderImage")));
    f->close();
}

TEST_F(CompanyProfile, APictureThatCannotBeReadAtSaveTimeKeepsTheEntryOpen) {
    frmCompanyInfo* f = open();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    const QString logo = jpeg(QStringLiteral("logo.jpg"), Qt::green);
    choose(f->cmd_BrowseLogo, logo);
    // Removed between choosing and saving: the window keeps the path, not the bytes, so the file
    // is missed only at the save.
    ASSERT_TRUE(QFile::remove(logo));
    type(f->txt_CompanyName, QStringLiteral("New Name"));
    type(f->txt_ReportFooter, QStringLiteral("New Road"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    // The message has to name the file, since two pictures may be waiting to be stored.
    EXPECT_TRUE(messages().lastText().contains(QStringLiteral("logo.jpg")))
        << messages().lastText().toStdString();
    EXPECT_TRUE(inEntry(*f));
    EXPECT_EQ(f->txt_CompanyName->text(), QStringLiteral("New Name"));
    // The texts were valid, yet none is written: the row is stored together with its pictures or
    // not at all, while the window keeps what was typed.
    EXPECT_EQ(profile().text(QStringLiteral("CompanyName")), QStringLiteral("Medivane Hospital"));
    f->close();
}

TEST_F(CompanyProfile, EnterMovesThroughTheBoxesToSave) {
    frmCompanyInfo* f = open();
    f->activateWindow();
    // hasFocus() is true only in the active window, so the checks below would fail without this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    ASSERT_TRUE(f->txt_CompanyName->hasFocus());
    // Lets events still queued run first, so the selection is looked at once the focus change is
    // complete.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->txt_CompanyName->selectedText(), QStringLiteral("Medivane Hospital"));
    testsupport::keyClick(f->txt_CompanyName, Qt::Key_Return);
    EXPECT_TRUE(f->txt_ReportFooter->hasFocus());
    testsupport::keyClick(f->txt_ReportFooter, Qt::Key_Return);
    EXPECT_TRUE(f->txt_ContactPerson->hasFocus());
    // The keypad's Enter is a different key code from Return, and both must move on.
    testsupport::keyClick(f->txt_ContactPerson, Qt::Key_Enter);
    EXPECT_TRUE(f->cmd_New->hasFocus());
    // Enter brings the focus to the save button but does not press it.
    EXPECT_TRUE(messages().texts().isEmpty());
    f->close();
}

} // namespace
