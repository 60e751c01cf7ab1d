// The backup, restore and table-relationship script windows, driven offscreen on the engine of
// the test run.
#include "Eventually.h"
#include "Keyboard.h"
#include "ProgressSeen.h"
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "platform/db/Backup.h"
#include "platform/db/BackupIdentity.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaLoader.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/menu/MenuItems.h"
#include "shell/BackUp.h"
#include "shell/Utilities.h"

#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

class Utilities : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
    }

    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }
    int count(const QString& sql) { return conn().scalar(sql).toInt(); }

    // The backup device `device` writing to `fileName` in the test's folder (by default the
    // device's own file, its name and ".BAK"); the settings loaded with it.
    QString useDevice(const QString& fileName = QString(),
                      const QString& device = QStringLiteral("Hospitalbk")) {
        const QString path =
            dir_.filePath(fileName.isEmpty() ? device + QStringLiteral(".BAK") : fileName);
        // The backup devices are the schema's owner's to write.
        owner().execute(QStringLiteral("DELETE FROM sys_BackupDevices"));
        owner().execute(
            QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, DeviceType, PhysicalPath) "
                           "VALUES (?, 'disk', ?)"),
            {device, path});
        writeSettings(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = ?"), {device});
        EXPECT_TRUE(LoadApplicationSettings());
        return path;
    }

    int regions() { return count(QStringLiteral("SELECT COUNT(*) FROM gen_RegionInfo")); }
    void addRegion(const QString& name) {
        exec(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES (?)"), {name});
    }

    // A restore window showing the test's folder, with `file` chosen when given.
    std::unique_ptr<frm_RestoreDB> restoreWindow(const QString& file = QString()) {
        auto w = std::make_unique<frm_RestoreDB>();
        // On PostgreSQL the user's workstations' role restores as the schema's owner, whose
        // password the window asks for: the tests' server trusts its local logins.
        w->askOwnerPassword = [](const QString&) { return std::optional<QString>(QString()); };
        w->show();
        w->openFolder(dir_.path());
        if (!file.isEmpty()) {
            const auto found = w->File->findItems(file, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1) << file.toStdString();
            if (!found.isEmpty())
                w->File->setCurrentItem(found.first());
        }
        return w;
    }

    QTemporaryDir dir_;
};

// ---- backup window -----------------------------------------------------------------------

TEST_F(Utilities, BackupWindowShowsTheDeviceIgnoresTypingAndRefusesABlankDevice) {
    const QString path = useDevice();
    frm_BackUpDB w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Back Up DataBase"));
    EXPECT_EQ(w.Cbo_BackUpDevice->currentText(), QStringLiteral("Hospitalbk"));

    // Typed keys and a paste leave the device as it is.
    testsupport::keyClicks(w.Cbo_BackUpDevice, QStringLiteral("xyz"));
    QApplication::clipboard()->setText(QStringLiteral("Elsewhere"));
    testsupport::keyClick(w.Cbo_BackUpDevice, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.Cbo_BackUpDevice->currentText(), QStringLiteral("Hospitalbk"));

    // Blanks only: refused before anything is written.
    w.Cbo_BackUpDevice->setEditText(QStringLiteral("   "));
    w.cmd_Ok->click();
    EXPECT_EQ(
        messages().texts(),
        QStringList{QStringLiteral("Please. Select A Valid Back Up Device From Combo Box.....")});
    EXPECT_FALSE(QFile::exists(path));

    // Cancel sends nothing.
    const qint64 statements = conn().statementCount();
    w.cmd_Cancel->click();
    EXPECT_EQ(conn().statementCount(), statements);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Utilities, BackupWindowWritesTheDeviceAndStaysOpenWhenTheBackupFails) {
    const QString path = useDevice();
    {
        // Enter on the Ok the window gives the focus presses it.
        frm_BackUpDB w;
        w.show();
        QApplication::setActiveWindow(&w);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w.cmd_Ok);
        testsupport::keyClick(w.cmd_Ok, Qt::Key_Return);
        EXPECT_EQ(messages().lastText(),
                  QStringLiteral("Backup of Accounts Data Base Completed Successfully\nThe "
                                 "backup is the file %1.")
                      .arg(path));
        EXPECT_FALSE(w.isVisible());
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
    // A device in a folder that is not there: the failure is shown, the window stays open.
    messages().clear();
    useDevice(QStringLiteral("missing/Hospitalbk.BAK"));
    frm_BackUpDB w;
    w.show();
    w.cmd_Ok->click();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_TRUE(
        messages().lastText().startsWith(QStringLiteral("Backup of Accounts Data Base Failed: ")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// The device's path is a row of the database: a backup goes only to the device's own file, and
// over a file there only when it is a backup of this database. Anything else is refused, naming
// the path, and stays as it was (the exit backup takes the same way); the failure says what to do
// where the user can, and done as it says, the next backup is written.
TEST_F(Utilities, BackupGoesOnlyToTheDevicesOwnFileAndOverABackupOfThisDatabase) {
    const QByteArray profile = "export PATH=$HOME/bin:$PATH\n";
    struct Case {
        const char* name;
        QString file;   // the device's path, in the test's folder
        QString reason; // in the failure, after the path is put in
        QString wayOn;  // after it, on a line of its own; %2 the path moved aside
    };
    const Case cases[] = {
        // Only the owner of the schema can name the device's file anew.
        {"a file of the user's", QStringLiteral(".bashrc"),
         QStringLiteral("The backup device \"Hospitalbk\" names the file %1, not a file "
                        "Hospitalbk.BAK: no backup "
                        "is written there."),
         QString()},
        {"the device's name over a file that is no backup", QStringLiteral("Hospitalbk.BAK"),
         QStringLiteral("The file %1 is not a backup of this database: it was left as it is."),
         QStringLiteral("Move it aside, so that the next backup writes a new file:\nmv %1 %2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = useDevice(c.file);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(profile);
        f.close();
        messages().clear();
        EXPECT_FALSE(BackUpDatabase(DefaultDatabaseName()));
        const QString aside = dir_.filePath(QStringLiteral("Hospitalbk-other.BAK"));
        EXPECT_EQ(
            messages().texts(),
            QStringList{
                QStringLiteral("Backup of Accounts Data Base Failed: ") + c.reason.arg(path) +
                (c.wayOn.isEmpty() ? QString() : QLatin1Char('\n') + c.wayOn.arg(path, aside))});
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), profile);
        f.close();
        if (!c.wayOn.isEmpty()) {
            const QString command = messages().lastText().section(QLatin1Char('\n'), -1);
            ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {QStringLiteral("-c"), command}),
                      0);
            messages().clear();
            EXPECT_TRUE(BackUpDatabase(DefaultDatabaseName()))
                << messages().texts().join(QLatin1Char('|')).toStdString();
            QFile moved(aside);
            ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
            EXPECT_EQ(moved.readAll(), profile);
            EXPECT_TRUE(db::isBackupOfThisDatabase(conn(), path));
            QFile::remove(aside);
        }
        QFile::remove(path);
    }
}

// The settings name a backup device the database does not have: the failure names the devices it
// has and the setting that names one, for a user who may change it; another is told to ask one
// who may. Set there, the next backup is written.
TEST_F(Utilities, ABackupToADeviceTheDatabaseLacksNamesTheSettingAndTheDevices) {
    const QString path = useDevice();
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Nowhere'"));
    ASSERT_TRUE(LoadApplicationSettings());
    testsupport::grantRights(conn(), {QStringLiteral("mnuUtilApplications")},
                             QStringLiteral("EDIT"));
    messages().clear();
    EXPECT_FALSE(BackUpDatabase(DefaultDatabaseName()));
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "Backup of Accounts Data Base Failed: The backup device \"Nowhere\" is not "
                  "defined.\nSet \"Backup File Name\" in Utilities > Application Configuration > "
                  "System Configuration to one of this database's devices: Hospitalbk.")});

    // A clerk who may not edit the settings is sent to one who may.
    {
        testsupport::grantRights(conn(), {QStringLiteral("mnuUtilApplications")},
                                 QStringLiteral("ADD NEW, PRINT"));
        messages().clear();
        EXPECT_FALSE(BackUpDatabase(DefaultDatabaseName()));
        EXPECT_TRUE(messages().lastText().endsWith(QStringLiteral(
            "\nAsk a user with the right to edit Utilities > Application Configuration to set "
            "\"Backup File Name\" in its System Configuration to one of this database's "
            "devices: Hospitalbk.")))
            << messages().lastText().toStdString();
    }

    testsupport::grantRights(conn(), {QStringLiteral("mnuUtilApplications")},
                             QStringLiteral("EDIT"));
    std::unique_ptr<QWidget> settings(
        frame::CreateRegisteredWindow(QStringLiteral("frm_ApplicationConfiguration")));
    ASSERT_NE(settings, nullptr);
    settings->show();
    auto* box = settings->findChild<QLineEdit*>(QStringLiteral("txt_BackupAlias"));
    ASSERT_NE(box, nullptr);
    box->selectAll();
    testsupport::keyClicks(box, QStringLiteral("Hospitalbk"));
    auto* ok = settings->findChild<QPushButton*>(QStringLiteral("cmd_Ok"));
    ASSERT_NE(ok, nullptr);
    messages().clear();
    ok->click();
    EXPECT_EQ(gBackUpAlias, QStringLiteral("Hospitalbk"))
        << messages().texts().join('|').toStdString();
    messages().clear();
    EXPECT_TRUE(BackUpDatabase(DefaultDatabaseName()))
        << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// ---- restore window ----------------------------------------------------------------------

// The folder tree opens at the backup device's folder, as the file list does: the folder is the
// tree's current one, with every folder above it opened, and stays in view once the folders
// beside it (many, listed before it) have been read.
TEST_F(Utilities, RestoreWindowOpensAtTheDevicesFolder) {
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(QDir().mkpath(
            dir_.filePath(QStringLiteral("folder%1").arg(i, 2, 10, QLatin1Char('0')))));
    const QString device = dir_.filePath(QStringLiteral("zz-backups"));
    ASSERT_TRUE(QDir().mkpath(device));
    useDevice(QStringLiteral("zz-backups/Hospitalbk.BAK"));
    QFile(device + QStringLiteral("/Hospitalbk.BAK")).open(QIODevice::WriteOnly);
    frm_RestoreDB w;
    w.resize(700, 420);
    w.show();
    auto* model = static_cast<QFileSystemModel*>(w.Dir->model());
    const QModelIndex parent = model->index(dir_.path());
    ASSERT_EVENTUALLY_EQ(model->rowCount(parent), 81);
    QTest::qWait(200); // the model sorts what it read a moment later
    EXPECT_EQ(w.folder(), device);
    ASSERT_EQ(w.File->count(), 1);
    const QModelIndex current = w.Dir->currentIndex();
    EXPECT_EQ(model->filePath(current), device);
    for (QModelIndex up = current.parent(); up.isValid(); up = up.parent())
        EXPECT_TRUE(w.Dir->isExpanded(up)) << model->filePath(up).toStdString();
    const QRect shown = w.Dir->visualRect(current);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(w.Dir->viewport()->rect().contains(shown))
        << shown.y() << " of " << w.Dir->viewport()->height();
}

// The restore gives back the backup's rows, but the database keeps its own backup device: the
// device its settings name and the device's file are the live database's whatever the file holds.
TEST_F(Utilities, RestoreGivesBackTheRowsKeepsTheBackupDeviceAndTheTimeOut) {
    // A quote in the file name reaches the engine whole.
    const QString path = useDevice(QString(), QStringLiteral("Hospital'sbk"));
    const int before = regions();
    ASSERT_TRUE(BackUpDatabase(DefaultDatabaseName()));
    addRegion(QStringLiteral("Added after the backup"));
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Changed'"));
    ASSERT_TRUE(LoadApplicationSettings());
    ASSERT_EQ(gBackUpAlias, QStringLiteral("Changed"));
    conn().setCommandTimeout(17);
    messages().clear();

    auto w = restoreWindow(QFileInfo(path).fileName());
    messages().answerYes();
    {
        // While it runs, a window names the step it is at.
        ProgressSeen progress;
        w->cmd_Restore->click();
        EXPECT_EQ(progress.title(), QStringLiteral("Restore Database"));
        ASSERT_FALSE(progress.steps().isEmpty());
        EXPECT_EQ(progress.steps().first(),
                  QStringLiteral("Checking the backup file %1").arg(path));
        EXPECT_TRUE(progress.steps().contains(QStringLiteral("Measuring the restored tables")))
            << progress.steps().join(QLatin1Char('|')).toStdString();
        // SQLite puts the working database in the live one's place last, the program's checks
        // running beside it on connections of their own; PostgreSQL rebuilds it in place, checks
        // it before its commit, then measures it.
        const QStringList last =
            conn().engine() == db::Engine::SQLite
                ? QStringList{QStringLiteral("Putting the restored database in place")}
                : QStringList{QStringLiteral("Checking the restored ledger totals"),
                              QStringLiteral("Checking the restored stock totals"),
                              QStringLiteral("Measuring the restored tables")};
        ASSERT_GE(progress.steps().size(), last.size());
        EXPECT_EQ(progress.steps().mid(progress.steps().size() - last.size()), last)
            << progress.steps().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(ProgressSeen::shown());
    }

    ASSERT_EQ(messages().messages().size(), 2)
        << messages().texts().join(QLatin1Char('|')).toStdString();
    const auto& question = messages().messages().at(0);
    EXPECT_TRUE(question.question);
    EXPECT_EQ(question.defaultAnswer, ui::MessageAnswer::No);
    EXPECT_EQ(question.text,
              QStringLiteral("The database %1 will be replaced by the backup %2. Everything "
                             "entered since that backup is lost. Restore now?")
                  .arg(DefaultDatabaseName(), QDir::toNativeSeparators(path)));
    EXPECT_EQ(messages().lastText(), QStringLiteral("Restore Operation was Successful"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Restore Database"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(regions(), before);
    EXPECT_EQ(gBackUpAlias, QStringLiteral("Changed"));
    EXPECT_EQ(conn().commandTimeout(), 17);
}

// A backup of another database, taken in another folder under the same default device name, is
// restored: the database keeps its own device and file, so the exit backup that follows writes
// this database's file and leaves the other's as it was. Whose a backup is goes by the identity
// each database is given when it is made, not by the device's name: a device pointed at the other
// database's file writes nothing there.
TEST_F(Utilities, ARestoredBackupOfAnotherFolderLeavesTheBackupsWhereTheyBelong) {
    const QString own = useDevice();
    ASSERT_TRUE(BackUpDatabase(DefaultDatabaseName()));
    const QString identity = db::databaseIdentity(conn());
    ASSERT_FALSE(identity.isEmpty());
    const QString otherFolder = dir_.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(otherFolder));
    const QString otherFile = otherFolder + QStringLiteral("/Hospitalbk.BAK");
    {
        std::unique_ptr<db::Connection> other = testsupport::openEmptyDatabase();
        db::SchemaLoader::load(*other, testsupport::databaseDir());
        // The program's rights objects, as the case's database has them from the tests'
        // template on PostgreSQL, so that the two hospitals' users differ in nothing.
        if (testsupport::usingPostgres())
            login::rebuildRightsObjects(*other, menu::mainMenuItems());
        other->execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, DeviceType, "
                                      "PhysicalPath) VALUES ('Hospitalbk', 'disk', ?)"),
                       {otherFile});
        other->execute(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));
        other->execute(
            QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('Elsewhere')"));
        EXPECT_NE(db::databaseIdentity(*other), identity);
        ASSERT_EQ(db::backupToDevice(*other, QStringLiteral("Hospitalbk")), QString());
        testsupport::dropDatabase(std::move(other));
    }
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray otherBackup = bytes(otherFile);
    ASSERT_FALSE(otherBackup.isEmpty());

    auto w = std::make_unique<frm_RestoreDB>();
    // The owner's password asked for on PostgreSQL: the tests' server trusts its local logins.
    w->askOwnerPassword = [](const QString&) { return std::optional<QString>(QString()); };
    w->show();
    w->openFolder(otherFolder);
    const auto found = w->File->findItems(QStringLiteral("Hospitalbk.BAK"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    w->File->setCurrentItem(found.first());
    messages().clear();
    messages().answerYes();
    w->cmd_Restore->click();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Restore Operation was Successful"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = "
                                   "'Elsewhere'")),
              1);
    EXPECT_EQ(db::backupDevicePath(conn(), QStringLiteral("Hospitalbk")), own);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sys_BackupDevices")), 1);
    EXPECT_EQ(db::databaseIdentity(conn()), identity);

    // The exit backup writes this database's file: it holds the restored rows now.
    const QByteArray ownBefore = bytes(own);
    messages().clear();
    ASSERT_TRUE(BackUpDatabase(DefaultDatabaseName()))
        << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(bytes(own), ownBefore);
    EXPECT_EQ(bytes(otherFile), otherBackup);

    // The other database's file is not this database's, though both name the device alike.
    // The backup devices are the schema's owner's to write.
    owner().execute(QStringLiteral("UPDATE sys_BackupDevices SET PhysicalPath = ?"), {otherFile});
    messages().clear();
    EXPECT_FALSE(BackUpDatabase(DefaultDatabaseName()));
    EXPECT_TRUE(messages().lastText().startsWith(
        QStringLiteral("Backup of Accounts Data Base Failed: The file %1 is not a backup of this "
                       "database: it was left as it is.\nMove it aside")
            .arg(otherFile)))
        << messages().lastText().toStdString();
    EXPECT_EQ(bytes(otherFile), otherBackup);
}

TEST_F(Utilities, RestoreRefusalsChangeNothing) {
    const QString path = useDevice();
    ASSERT_TRUE(BackUpDatabase(DefaultDatabaseName()));
    addRegion(QStringLiteral("Kept"));
    const int rows = regions();
    {
        QFile other(dir_.filePath(QStringLiteral("notes.bak")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("not a backup at all");
    }
    struct Case {
        const char* name;
        QString file;
        bool answer;
        QStringList texts;
        QString title;
    };
    const QString question =
        QStringLiteral("The database %1 will be replaced by the backup %2. Everything entered "
                       "since that backup is lost. Restore now?")
            .arg(DefaultDatabaseName());
    const QString notes = QDir::toNativeSeparators(dir_.filePath(QStringLiteral("notes.bak")));
    const Case cases[] = {
        {"no file chosen",
         QString(),
         true,
         {QStringLiteral("Please Select Backup File to Restore.")},
         QStringLiteral("Backup Validation")},
        {"No at the question",
         QFileInfo(path).fileName(),
         false,
         {question.arg(QDir::toNativeSeparators(path))},
         QStringLiteral("Restore Database")},
        // The refusal says why, in the engine's words after the program's.
        {"not a backup",
         QStringLiteral("notes.bak"),
         true,
         {question.arg(notes),
          QStringLiteral("The chosen file is not a backup of this database.\r\n\r\nThe backup file "
                         "%1 cannot be restored: it is not a database")
              .arg(dir_.filePath(QStringLiteral("notes.bak")))},
         QStringLiteral("Backup Validation")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        auto w = restoreWindow(c.file);
        if (!c.file.isEmpty())
            messages().answer(c.answer ? ui::MessageAnswer::Yes : ui::MessageAnswer::No);
        w->cmd_Restore->click();
        ASSERT_EQ(messages().texts().size(), c.texts.size())
            << messages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(messages().texts().mid(0, c.texts.size() - 1),
                  c.texts.mid(0, c.texts.size() - 1));
        EXPECT_TRUE(messages().lastText().startsWith(c.texts.last()))
            << messages().lastText().toStdString();
        EXPECT_EQ(messages().messages().last().title, c.title);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(regions(), rows);
    }
}

// The file is chosen by the keyboard alone: Tab from the folders reaches the file list, Down
// takes its first file (the one the list shows highlighted), and Restore asks about that file.
TEST_F(Utilities, TheRestoreWindowsFileIsChosenByTabAndDown) {
    const QString path = useDevice();
    ASSERT_TRUE(BackUpDatabase(DefaultDatabaseName()));
    auto w = restoreWindow();
    QApplication::setActiveWindow(w.get());
    w->Dir->setFocus();
    testsupport::keyClick(w->Dir, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->File);
    testsupport::keyClick(w->File, Qt::Key_Down);
    ASSERT_NE(w->File->currentItem(), nullptr);
    EXPECT_EQ(w->File->currentItem()->text(), QFileInfo(path).fileName());
    messages().clear();
    messages().answerNo();
    w->cmd_Restore->click();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("The database %1 will be replaced by the backup %2. "
                                         "Everything entered since that backup is lost. Restore "
                                         "now?")
                              .arg(DefaultDatabaseName(), QDir::toNativeSeparators(path))});
}

// A backup that gives a user other rights than this database restores with this database's,
// and the window names whose: the administrator is asked whether to take the backup's instead (a
// database lost whole), and his Yes restores it once more with them; any other user is told that
// only the administrator may.
TEST_F(Utilities, ARestoreNamesWhoseRightsTheBackupWouldChangeAndTheAdministratorAloneTakesThem) {
    const QString path = useDevice();
    testsupport::grantRights(conn(), {}, testsupport::kAllRights);
    const QString everyRight = login::readRightsLetters(conn(), 1);
    ASSERT_TRUE(BackUpDatabase(DefaultDatabaseName()));
    // The administrator holds fewer rights now than the backup gives him.
    const QStringList security{QStringLiteral("mnuSecurityLoginInfo"),
                               QStringLiteral("mnuSecurityGroupsManagement"),
                               QStringLiteral("mnuUtilRestoreDatabase")};
    // The rights given again log him on again, with a password verifier of its own each time:
    // the backup's is put back, so that only his rights differ from the backup's.
    QVariant verifier;
    testsupport::asOwner(conn(), [&](db::Connection& owner) {
        verifier = owner.scalar(
            QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = 1"));
    });
    const auto fewer = [&] {
        testsupport::grantRights(conn(), security, testsupport::kAllRights);
        testsupport::asOwner(conn(), [&](db::Connection& owner) {
            owner.execute(
                QStringLiteral("UPDATE sec_Passwords SET Password = ? WHERE EmployeeCode = 1"),
                {verifier});
        });
        return login::readRightsLetters(conn(), 1);
    };
    const QString live = fewer();
    ASSERT_NE(live, everyRight);
    const QString question =
        QStringLiteral("The database %1 will be replaced by the backup %2. Everything entered "
                       "since that backup is lost. Restore now?")
            .arg(DefaultDatabaseName(), QDir::toNativeSeparators(path));
    const QString changes =
        QStringLiteral("The backup gives these users other rights, login names or passwords, "
                       "or holds other settings, than this database:\n\n\"admin\": rights "
                       "raised\n\nThe restored database has kept this database's.");
    const QString take = changes + QStringLiteral(" Take the backup's instead? Only where this "
                                                  "database was lost whole and the backup is the "
                                                  "hospital's own: it is then restored once "
                                                  "more.");
    const QString done = QStringLiteral("Restore Operation was Successful");
    struct Case {
        const char* name;
        qint64 user;
        bool takes;
        QStringList texts;
        QString letters;
    };
    const Case cases[] = {
        {"the administrator keeps this database's", 1, false, {question, take, done}, live},
        {"the administrator takes the backup's", 1, true, {question, take, done}, everyRight},
        {"another user",
         2,
         false,
         {question, done,
          changes + QStringLiteral(" Only the administrator can take the backup's instead.")},
         live},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fewer();
        login::LoginManager::instance().SetSession(&conn(), c.user, QStringLiteral("test"));
        messages().clear();
        auto w = restoreWindow(QFileInfo(path).fileName());
        messages().answerYes();
        if (c.user == 1)
            messages().answer(c.takes ? ui::MessageAnswer::Yes : ui::MessageAnswer::No);
        w->cmd_Restore->click();
        EXPECT_EQ(messages().texts(), c.texts)
            << messages().texts().join(QLatin1Char('|')).toStdString();
        if (c.user == 1) {
            EXPECT_EQ(messages().messages().at(1).defaultAnswer, ui::MessageAnswer::No);
        }
        EXPECT_EQ(login::readRightsLetters(conn(), 1), c.letters);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(Utilities, RestoreFileListFollowsTheFilterWithoutRegardToCase) {
    for (const char* name : {"a.BAK", "b.bak1", "c.txt"}) {
        QFile f(dir_.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto w = restoreWindow();
    EXPECT_EQ(w->txt_extension->text(), QStringLiteral("*.Bak*"));
    const auto names = [&] {
        QStringList out;
        for (int i = 0; i < w->File->count(); ++i)
            out << w->File->item(i)->text();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"a.BAK", "b.bak1"}));
    w->txt_extension->setText(QStringLiteral("*.TXT"));
    EXPECT_EQ(names(), QStringList{"c.txt"});
}

TEST_F(Utilities, RestoreRefusesWhileAnotherWorkstationIsConnected) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite keeps no list of the connections to a file";
    const QString path = useDevice();
    ASSERT_TRUE(BackUpDatabase(DefaultDatabaseName()));
    addRegion(QStringLiteral("Kept"));
    const int rows = regions();
    db::Connection other;
    ASSERT_TRUE(other.open(conn().settings())) << other.lastError().toStdString();
    testsupport::logOnElsewhere(other);
    messages().clear();
    auto w = restoreWindow(QFileInfo(path).fileName());
    messages().answerYes();
    w->cmd_Restore->click();
    ASSERT_EQ(messages().messages().size(), 2);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Restore Error"));
    // The workstation is named as the server knows it, and what to do there.
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Error# -1\r\n\r\nOther workstations are using the database: %1 "
                             "(logged in as %2, through the server's own socket).\r\nEnd the "
                             "program Hospital on each of them (logging off is not enough: its "
                             "login window keeps the connection), then restore again.")
                  .arg(QSysInfo::machineHostName().left(60), other.settings().user.isEmpty()
                                                                 ? testsupport::workstationsRole()
                                                                 : other.settings().user));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(regions(), rows);

    // The program ended there: the restore goes on.
    other.close();
    messages().clear();
    messages().answerYes();
    w->cmd_Restore->click();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Restore Operation was Successful"))
        << messages().texts().join('|').toStdString();
    EXPECT_EQ(regions(), rows - 1);
}

// PostgreSQL: a user logged in with the workstations' role restores as the database's owner,
// whose password the window asks for; giving none leaves everything as it was.
TEST_F(Utilities, RestoreAsTheWorkstationsRoleAsksForTheOwnersPassword) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "roles are PostgreSQL's";
    const QString path = useDevice();
    ASSERT_TRUE(BackUpDatabase(DefaultDatabaseName()));
    addRegion(QStringLiteral("Added after the backup"));
    const int withAddition = regions();
    const QString owner = testsupport::ownerRole();
    const QString role = testsupport::workstationsRole();
    ASSERT_EQ(conn().scalar(QStringLiteral("SELECT current_user")).toString(), role);
    messages().clear();

    auto w = restoreWindow(QFileInfo(path).fileName());
    QStringList asked;
    w->askOwnerPassword = [&](const QString& who) -> std::optional<QString> {
        asked << who;
        return std::nullopt;
    };
    messages().answerYes();
    w->cmd_Restore->click();
    EXPECT_EQ(asked, QStringList{owner});
    EXPECT_EQ(messages().texts().size(), 1); // the question alone
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(regions(), withAddition);

    w->askOwnerPassword = [&](const QString& who) -> std::optional<QString> {
        asked << who;
        return QStringLiteral("the owner's password");
    };
    messages().answerYes();
    w->cmd_Restore->click();
    EXPECT_EQ(asked, (QStringList{owner, owner}));
    EXPECT_EQ(messages().lastText(), QStringLiteral("Restore Operation was Successful"));
    EXPECT_EQ(regions(), withAddition - 1);
    // The workstations' role goes on writing the tables the owner made again.
    addRegion(QStringLiteral("After the restore"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT current_user")).toString(), role);
}

// ---- table relationship script ------------------------------------------------------------

TEST_F(Utilities, ScriptToolWritesOneStatementPerRuleTwiceTheSame) {
    exec(QStringLiteral("DELETE FROM TableRelationships"));
    exec(QStringLiteral(
        "INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, "
        "ErrorMessage, Counter) VALUES ('gen_RegionInfo', 'RegionID', 'gen_AreaInfo', NULL, "
        "'Region''s areas exist', 3)"));
    const QString path = dir_.filePath(QStringLiteral("script.txt"));
    frmTableRelationShipScript w;
    QString proposed;
    w.askScriptPath = [&](const QString& p) {
        proposed = p;
        return path;
    };
    w.show();
    const QByteArray line =
        "INSERT INTO TableRelationships (TableName,PrimaryKey,ForeignTableName,ForeignKey,"
        "ErrorMessage) VALUES ('gen_RegionInfo','RegionID','gen_AreaInfo','',"
        "'Region''s areas exist')";
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        messages().clear();
        w.cmd_Generate->click();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), line + "\r\n");
        EXPECT_EQ(w.txt_Remarks->toPlainText(), QStringLiteral("\n") + QString::fromUtf8(line));
        EXPECT_EQ(
            messages().texts(),
            QStringList{
                QStringLiteral(
                    "Your Script File is in (%1)...\r\n Thanks For Using Our Valueable Product...")
                    .arg(QDir::toNativeSeparators(path))});
    }
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("Zerv_TBR_Script.txt")));
    // The script selects its whole text when the box gets the focus.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.txt_Remarks->setFocus();
    ASSERT_TRUE(w.txt_Remarks->hasFocus());
    EXPECT_EVENTUALLY(w.txt_Remarks->textCursor().selectedText().size() ==
                      w.txt_Remarks->toPlainText().size());

    // A file that cannot be written says why.
    messages().clear();
    w.askScriptPath = [&](const QString&) {
        return dir_.filePath(QStringLiteral("missing/script.txt"));
    };
    w.cmd_Generate->click();
    EXPECT_TRUE(
        messages().lastText().startsWith(QStringLiteral("The script file could not be written: ")));
}

TEST_F(Utilities, ScriptToolWritesNothingForAnEmptyTable) {
    exec(QStringLiteral("DELETE FROM TableRelationships"));
    frmTableRelationShipScript w;
    bool asked = false;
    w.askScriptPath = [&](const QString& p) {
        asked = true;
        return p;
    };
    w.txt_Remarks->setPlainText(QStringLiteral("kept"));
    w.cmd_Generate->click();
    EXPECT_EQ(
        messages().texts(),
        QStringList{QStringLiteral("No table relationships found; no script file was written.")});
    EXPECT_FALSE(asked);
    EXPECT_EQ(w.txt_Remarks->toPlainText(), QStringLiteral("kept"));
}

} // namespace
