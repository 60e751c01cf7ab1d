// The built Hospital program itself, started as a new user starts it: its own fresh database
// prepared by the server wizard's command line, a home folder of its own, the offscreen screen.
// A driver that Qt loads into it as a generic plugin plays the user (tests/program/driver):
// the first login sets the administrator's password, the first session is started, every window
// the menu reaches is opened and closed, and the program is left by each way out. Each time the
// process must end normally with exit code 0.
#include "Leaks.h"
#include "Restored.h"
#include "TestDatabase.h"

#include "ProgramWindows.h"
#include "frame/ProgramEnd.h"
#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "platform/db/Backup.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/menu/MenuItems.h"
#include "shell/Dispatcher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPassword = QStringLiteral("First pass 1");
const QString kSessionTitle = QStringLiteral("First Session");

QString tab(QStringList fields) {
    return fields.join(QLatin1Char('\t'));
}

// PostgreSQL: the workstations' role the wizard makes for the program started here (and its
// owner role beside it), as the one who prepares a server makes them.
const QString kProgramRole = QStringLiteral("medivane_program_tests");

class ProgramRun : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(work_.isValid());
        for (const char* folder : {"home", "config", "data", "runtime"})
            ASSERT_TRUE(QDir().mkpath(work(QLatin1String(folder))));
        QFile::setPermissions(work(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override {
        program_.reset();
        if (testsupport::usingPostgres() && !pgDatabase_.isEmpty()) {
            db::Connection server;
            db::ConnectionSettings s =
                db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
            s.database = QStringLiteral("postgres");
            if (server.open(s)) {
                try {
                    db::dropPostgresDatabase(server, pgDatabase_);
                } catch (const db::DbError&) {
                }
            }
        }
        DatabaseTest::TearDown();
    }

    QString work(const QString& relative) const {
        return QDir::cleanPath(work_.filePath(relative));
    }

    // The environment of a user of this machine whose home is the work folder.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), work(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), work(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), work(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work(QStringLiteral("runtime")));
        if (noRuntimeFolder_) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QStringLiteral("TMPDIR"), work(QStringLiteral("tmp")));
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("HOSPITAL_TEST_PG"));
        // In a sanitizer build the leak report is read here (expectClean): a leak that starts in
        // a library does not end the program with the checker's exit code.
        const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("exitcode=0"));
        return env;
    }

    struct Outcome {
        bool normalExit = false;
        int code = -1;
        QString err;
        QStringList log;
    };

    static QString finished(QProcess& p, Outcome* o) {
        if (!p.waitForFinished(280000)) {
            p.kill();
            p.waitForFinished();
            return QStringLiteral("did not end within its time");
        }
        o->normalExit = p.exitStatus() == QProcess::NormalExit;
        o->code = o->normalExit ? p.exitCode() : -1;
        o->err = QString::fromLocal8Bit(p.readAllStandardError());
        return QString();
    }

    // The README's first start: the server wizard prepares the embedded database unless an entry
    // is there; on PostgreSQL it prepares a database of its own on the test's server, with the
    // administrator's first password, which whoever prepares a server gives.
    void prepare() {
        QStringList args{QStringLiteral("--if-no-entry")};
        if (testsupport::usingPostgres()) {
            const db::ConnectionSettings s =
                db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
            static int made = 0;
            pgDatabase_ = QStringLiteral("medivane_program_%1_%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(++made);
            args << QStringLiteral("--engine") << QStringLiteral("postgresql")
                 << QStringLiteral("--server") << s.host << QStringLiteral("--port")
                 << QString::number(s.port) << QStringLiteral("--admin-role") << s.user
                 << QStringLiteral("--role") << kProgramRole
                 << QStringLiteral("--use-existing-roles") << QStringLiteral("--database")
                 << pgDatabase_ << QStringLiteral("--admin-password-stdin");
        }
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(ZERV_SERVER_CONFIG_PROGRAM), args);
        ASSERT_TRUE(p.waitForStarted());
        if (testsupport::usingPostgres())
            p.write(kPassword.toUtf8() + '\n');
        p.closeWriteChannel();
        Outcome o;
        const QString problem = finished(p, &o);
        ASSERT_TRUE(problem.isEmpty()) << "Zerv_Server_Config " << problem.toStdString();
        ASSERT_EQ(o.code, 0) << o.err.toStdString();
        EXPECT_EQ(testsupport::ownLeaks(o.err).join("\n\n"), QString());
        program_ = std::make_unique<db::Connection>();
        ASSERT_TRUE(program_->open(programDatabase())) << program_->lastError().toStdString();
    }

    db::ConnectionSettings programDatabase() const {
        if (!testsupport::usingPostgres()) {
            db::ConnectionSettings s;
            s.database = work(QStringLiteral("data/Medivane/Database/Hospital.db"));
            return s;
        }
        // The test looks at the program's rows, and sets some up, as the owner of the schema the
        // wizard made; Hospital itself logs in as the workstations' role of its entry.
        db::ConnectionSettings s =
            db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
        s.database = pgDatabase_;
        s.user = kProgramRole + QStringLiteral("_owner");
        return s;
    }

    // Starts Hospital with the driver playing `script`; what it logged and how it ended. `other`,
    // when given, is the environment of another workstation's user, whose home holds the script
    // and the log.
    Outcome run(const QStringList& script, const QProcessEnvironment& other = {}) {
        Outcome o;
        const QString home =
            other.isEmpty() ? work(QString()) : other.value(QStringLiteral("HOME"));
        const QString scriptFile = QDir(home).filePath(QStringLiteral("script.txt"));
        const QString logFile = QDir(home).filePath(QStringLiteral("drive.log"));
        QFile::remove(logFile);
        QFile f(scriptFile);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                         QFile::ReadOther);

        QProcessEnvironment env = other.isEmpty() ? environment() : other;
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(MEDIVANE_DRIVE_PLUGIN_DIR));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("medivanedrive"));
        env.insert(QStringLiteral("MEDIVANE_DRIVE_SCRIPT"), scriptFile);
        env.insert(QStringLiteral("MEDIVANE_DRIVE_LOG"), logFile);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(other.isEmpty() ? work(QStringLiteral("home")) : home);
        if (!other.isEmpty() && childModifier_)
            p.setChildProcessModifier(childModifier_);
        p.start(QStringLiteral(HOSPITAL_PROGRAM), {});
        EXPECT_TRUE(p.waitForStarted());
        const QString problem = finished(p, &o);
        EXPECT_TRUE(problem.isEmpty()) << "Hospital " << problem.toStdString();
        QFile log(logFile);
        if (log.open(QIODevice::ReadOnly | QIODevice::Text))
            o.log = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return o;
    }

    static void expectClean(const Outcome& o) {
        EXPECT_TRUE(o.normalExit) << "Hospital crashed\n"
                                  << o.log.join('\n').toStdString() << "\n"
                                  << o.err.toStdString();
        EXPECT_EQ(o.code, 0) << o.log.join('\n').toStdString() << "\n" << o.err.toStdString();
        EXPECT_TRUE(o.log.contains(QStringLiteral("script done")))
            << o.log.join('\n').toStdString();
        EXPECT_EQ(testsupport::ownLeaks(o.err).join("\n\n"), QString());
    }

    static QStringList messages(const Outcome& o) {
        QStringList out;
        for (const QString& line : o.log)
            if (line.startsWith(QLatin1String("message ")))
                out << line.mid(8);
        return out;
    }

    // The administrator's first login on the fresh database: on SQLite he sets the first password
    // there, on PostgreSQL he logs on with the one the wizard was given.
    static QStringList firstLogin() {
        if (testsupport::usingPostgres())
            return {tab({"wait", "frm_UserLogin/txt_LoginName"}),
                    tab({"type", "frm_UserLogin/txt_LoginName", "admin"}),
                    tab({"type", "frm_UserLogin/txt_Password", kPassword}),
                    tab({"click", "frm_UserLogin/cmd_OK"}), tab({"wait", "frm_Main"})};
        return {tab({"wait", "frm_UserLogin/txt_LoginName"}),
                tab({"type", "frm_UserLogin/txt_LoginName", "admin"}),
                tab({"click", "frm_UserLogin/cmd_OK"}),
                tab({"type", "frm_ChangePassword/txt_NewPassword", kPassword}),
                tab({"type", "frm_ChangePassword/txt_ConfirmPassword", kPassword}),
                tab({"click", "frm_ChangePassword/cmd_OK"}),
                tab({"wait", "frm_Main"})};
    }
    // What the first login says.
    static QStringList firstLoginShown() {
        if (testsupport::usingPostgres())
            return {};
        return {QStringLiteral(
            "Information Set Administrator Password | Password Changed Successfully")};
    }
    static QStringList firstSession() {
        return {tab({"answer", "Are You Sure to close the Current Session.", "Yes"}),
                tab({"type", "FrmSessionClosing/dbc_Session", kSessionTitle}),
                tab({"click", "FrmSessionClosing/CmdOk"}), tab({"gone", "FrmSessionClosing"})};
    }
    static QStringList started() {
        return firstLoginShown() +
               QStringList{
                   QStringLiteral(
                       "Information Session Closing Confirmation | Are You Sure to close the "
                       "Current Session."),
                   QStringLiteral("Information Confirmed Message | Congratulations, you have "
                                  "successfully close the "
                                  "Current Session")};
    }

    // Every menu key that opens a registered window with the delivered settings, once per window,
    // in menu order, with the window it opens.
    QList<std::pair<QString, QString>> windowKeys() {
        registerProgramWindows();
        EXPECT_TRUE(LoadApplicationSettings());
        QList<std::pair<QString, QString>> out;
        QStringList seen;
        for (const menu::MenuItem& it : menu::mainMenuItems()) {
            if (it.kind != menu::MenuItem::Kind::Item)
                continue;
            // The delivered settings take the back-date item off the menu.
            if (it.key == QLatin1String("mnuModifyBackDateVouchers") && !gModifyBackDateVouchers)
                continue;
            const QString window = shell::Dispatcher::WindowForKey(it.key);
            if (window.isEmpty() || !frame::IsWindowRegistered(window) || seen.contains(window))
                continue;
            seen << window;
            out.push_back({it.key, window});
        }
        return out;
    }

    // The master rows windows need before they open at all (the employees window refuses to
    // open without a staff group, the lab tests window without a test category, the package
    // contents without a package, the product categories without a product group, the products
    // without a category and a unit, the product shifting, the stock windows and the inventory
    // documents without a product), as a user would have made them.
    void addWhatWindowsNeed() {
        program_->execute(
            QStringLiteral("INSERT INTO gen_StaffGroups (StaffGroupTitle) VALUES ('Nursing')"));
        program_->execute(
            QStringLiteral("INSERT INTO gen_TestCategoryInfo (TestCategoryCode, TestCategoryTitle, "
                           "Discontinue) VALUES (1, 'Haematology', 0)"));
        program_->execute(
            QStringLiteral("INSERT INTO Packages (PackageCode, PackageName, Remarks, Discontinue) "
                           "VALUES (1, 'Normal Delivery', '', 0)"));
        program_->execute(QStringLiteral(
            "INSERT INTO gen_GroupInfo (GroupCode, GroupTitle, Remarks, Discontinue) "
            "VALUES (1, 'Tablets', '', 0)"));
        program_->execute(QStringLiteral(
            "INSERT INTO gen_CategoryInfo (CategoryCode, CategoryTitle, Remarks, Discontinue, "
            "GroupID) SELECT 1, 'Analgesics', '', 0, GroupID FROM gen_GroupInfo"));
        program_->execute(QStringLiteral(
            "INSERT INTO gen_Units (UnitTitle, UnitCategoryId, Scale, Discontinue, Remarks) "
            "VALUES ('Strip', 1, 1, 0, '')"));
        program_->execute(QStringLiteral(
            "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, SalePrice, GroupID, "
            "CategoryID, UnitID, Discontinue) SELECT 1, 'Paracetamol 500mg', 12.5, g.GroupID, "
            "c.CategoryID, u.UnitId, 0 FROM gen_GroupInfo g, gen_CategoryInfo c, gen_Units u"));
    }

    QStringList openEveryWindow(const QList<std::pair<QString, QString>>& keys, bool close) {
        QStringList steps;
        for (const auto& [key, window] : keys) {
            steps << tab({"open", key});
            if (close)
                steps << tab({"closechild"});
        }
        return steps;
    }

    static void expectOpened(const Outcome& o, const QList<std::pair<QString, QString>>& keys) {
        for (const auto& [key, window] : keys)
            EXPECT_TRUE(o.log.contains(QStringLiteral("opened %1 %2").arg(key, window)))
                << key.toStdString() << " did not open " << window.toStdString();
    }

    QString backupFile() {
        return program_
            ->scalar(QStringLiteral("SELECT d.PhysicalPath FROM sys_BackupDevices d "
                                    "INNER JOIN gen_AppConfig c ON c.BackUpAlias = d.DeviceName"))
            .toString();
    }
    qint64 count(const QString& sql) { return program_->scalar(sql, {}, 0).toLongLong(); }
    // The exit backup's message as the driver logs it: the file it wrote named after it.
    QString backedUp() {
        return QStringLiteral("Information Medivane | Backup of Accounts Data Base Completed "
                              "Successfully\\nThe backup is the file %1.")
            .arg(backupFile());
    }

    // Does what `message` (as the driver logs it) says to run: its line that holds `word`, run by
    // bash as the workstation's user runs it (in its home, with its environment), the wizard it
    // names being the one built beside the program. Its exit code.
    int follow(const QString& message, const QString& word,
               const QProcessEnvironment& env = QProcessEnvironment()) {
        QString line;
        for (const QString& l : message.split(QStringLiteral("\\n")))
            if (l.contains(word))
                line = l;
        EXPECT_FALSE(line.isEmpty())
            << "no line with " << word.toStdString() << " in " << message.toStdString();
        if (line.isEmpty())
            return -1;
        QProcess p;
        p.setProcessEnvironment(env.isEmpty() ? environment() : env);
        p.setWorkingDirectory(env.isEmpty() ? work(QStringLiteral("home"))
                                            : env.value(QStringLiteral("HOME")));
        if (!env.isEmpty() && childModifier_)
            p.setChildProcessModifier(childModifier_);
        p.start(QStringLiteral("bash"), {QStringLiteral("-c"), line});
        EXPECT_TRUE(p.waitForStarted());
        p.closeWriteChannel();
        Outcome o;
        const QString problem = finished(p, &o);
        EXPECT_TRUE(problem.isEmpty()) << line.toStdString() << " " << problem.toStdString();
        EXPECT_EQ(o.code, 0) << line.toStdString() << "\n"
                             << o.err.toStdString()
                             << QString::fromLocal8Bit(p.readAllStandardOutput()).toStdString();
        return o.code;
    }

    static QFile::Permissions permissions(const QString& path) {
        // The user's bits mirror the owner's; only owner, group and others tell.
        return QFileInfo(path).permissions() &
               ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }

    QTemporaryDir work_;
    // The user has no runtime folder (XDG_RUNTIME_DIR), and the system's temporary folder is
    // the work folder's "tmp".
    bool noRuntimeFolder_ = false;
    // Run in the child of every program this test starts (another user's workstation).
    std::function<void()> childModifier_;
    QString pgDatabase_;
    std::unique_ptr<db::Connection> program_;
};

const QString kExitQuestion =
    QStringLiteral("Question Exit Confirmation | Are You Sure You Want To Exit.....");

TEST_F(ProgramRun, ExitQuestionAfterEveryWindowBacksUpAndEndsWithZero) {
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    addWhatWindowsNeed();
    const auto keys = windowKeys();
    ASSERT_GT(keys.size(), 10);
    const Outcome o = run(firstLogin() + firstSession() + openEveryWindow(keys, true) +
                          QStringList{tab({"answer", "Are You Sure You Want To Exit.....", "Yes"}),
                                      tab({"close", "frm_Main"})});
    expectClean(o);
    expectOpened(o, keys);
    EXPECT_EQ(messages(o), (started() + QStringList{kExitQuestion, backedUp()}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo WHERE CurrentSession = 1")),
              1);
    EXPECT_EQ(program_->scalar(QStringLiteral("SELECT SessionTitle FROM SessionInfo")).toString(),
              kSessionTitle);
    // Its temporary folder lies in the user's runtime folder, the user's alone.
    EXPECT_EQ(permissions(work(QStringLiteral("runtime/Hospital"))),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The backup the program took restores over what came after it; a damaged copy of it is
    // refused as before and changes nothing.
    const QString backup = backupFile();
    ASSERT_GT(QFileInfo(backup).size(), 0) << backup.toStdString();
    program_->execute(QStringLiteral("UPDATE SessionInfo SET SessionTitle = 'Changed later'"));
    QFile f(backup);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The middle third: a few kilobytes may fall on free pages of the file, which no check reads.
    for (qsizetype i = bytes.size() / 3; i < 2 * bytes.size() / 3; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    const QString damaged = work(QStringLiteral("damaged.BAK"));
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(bytes);
    d.close();
    const db::RestoreOutcome outcome = db::restoreDatabase(*program_, damaged);
    EXPECT_FALSE(outcome.done());
    const QString& error = outcome.words;
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("The backup file %1 cannot be restored: ").arg(damaged)))
        << error.toStdString();
    EXPECT_EQ(program_->scalar(QStringLiteral("SELECT SessionTitle FROM SessionInfo")).toString(),
              QStringLiteral("Changed later"));
    ASSERT_TRUE(testsupport::restored(db::restoreDatabase(*program_, backup)));
    EXPECT_EQ(program_->scalar(QStringLiteral("SELECT SessionTitle FROM SessionInfo")).toString(),
              kSessionTitle);
}

// The program's own files are its user's alone after the wizard and a first start: the database
// with the files beside it, the backup folder and the backup, and the temporary folder. Without
// a runtime folder, a folder planted where the temporary folder once was (a link to another
// user's files) is neither used nor cleaned.
TEST_F(ProgramRun, AFirstStartKeepsTheProgramsFilesPrivateAndTouchesNoPlantedFolder) {
    noRuntimeFolder_ = true;
    ASSERT_TRUE(QDir().mkpath(work(QStringLiteral("tmp"))));
    ASSERT_TRUE(QDir().mkpath(work(QStringLiteral("victim"))));
    QFile victim(work(QStringLiteral("victim/report.tmp")));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.close();
    ASSERT_TRUE(QFile::link(work(QStringLiteral("victim")),
                            work(QStringLiteral("tmp/Hospital-%1").arg(::getuid()))));
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    const QFile::Permissions file = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions folder = file | QFile::ExeOwner;
    const QString database = programDatabase().database;
    if (!testsupport::usingPostgres()) {
        EXPECT_EQ(permissions(database), file);
    }
    const QString backups = QFileInfo(backupFile()).absolutePath();
    EXPECT_EQ(permissions(backups), folder);
    const QString backed = backedUp();
    program_.reset();

    const Outcome o = run(firstLogin() + firstSession() +
                          QStringList{tab({"answer", "Are You Sure You Want To Exit.....", "Yes"}),
                                      tab({"close", "frm_Main"})});
    expectClean(o);
    EXPECT_EQ(messages(o), (started() + QStringList{kExitQuestion, backed}));
    program_ = std::make_unique<db::Connection>();
    ASSERT_TRUE(program_->open(programDatabase()));
    if (!testsupport::usingPostgres()) {
        for (const char* beside : {"", "-wal", "-shm"}) {
            if (QFileInfo::exists(database + QLatin1String(beside))) {
                EXPECT_EQ(permissions(database + QLatin1String(beside)), file) << beside;
            }
        }
    }
    EXPECT_EQ(permissions(backupFile()), file);
    EXPECT_TRUE(victim.exists());
    // The run's own temporary folder went with it; of the program's, the planted link is all there
    // is.
    EXPECT_EQ(QDir(work(QStringLiteral("tmp")))
                  .entryList({QStringLiteral("Hospital*")},
                             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Hospital-%1").arg(::getuid())});
}

TEST_F(ProgramRun, ShutDownWithEveryWindowOpenBacksUpAndEndsWithZero) {
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    addWhatWindowsNeed();
    const auto keys = windowKeys();
    const Outcome o = run(firstLogin() + firstSession() + openEveryWindow(keys, false) +
                          QStringList{tab({"answer", "Are You Sure You Want to Exit.....", "Yes"}),
                                      tab({"menu", "mnu_General_ShutDown"})});
    expectClean(o);
    expectOpened(o, keys);
    EXPECT_EQ(messages(o),
              (started() +
               QStringList{QStringLiteral(
                               "Question Exit Confirmation | Are You Sure You Want to Exit....."),
                           backedUp()}));
    EXPECT_GT(QFileInfo(backupFile()).size(), 0);
}

// The backup folder this workstation writes to is gone: the exit says so, naming the folder and
// what to run (on SQLite the folder made again; on a shared server the wizard's command that
// gives the workstation a folder of its own), writes nothing anywhere and ends with 0. Done as it
// says, the next exit backs up.
TEST_F(ProgramRun, ExitWithABackupFolderThisWorkstationLacksSaysWhatToRunAndEndsWithZero) {
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    const Outcome first =
        run(firstLogin() + firstSession() +
            QStringList{tab({"answer", "Are You Sure You Want To Exit.....", "Yes"}),
                        tab({"close", "frm_Main"})});
    expectClean(first);
    const QString folder = QFileInfo(backupFile()).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());

    const QStringList exit{tab({"wait", "frm_UserLogin/txt_LoginName"}),
                           tab({"type", "frm_UserLogin/txt_LoginName", "admin"}),
                           tab({"type", "frm_UserLogin/txt_Password", kPassword}),
                           tab({"click", "frm_UserLogin/cmd_OK"}),
                           tab({"wait", "frm_Main"}),
                           tab({"answer", "Are You Sure You Want To Exit.....", "Yes"}),
                           tab({"close", "frm_Main"})};
    const Outcome o = run(exit);
    expectClean(o);
    const QStringList shown = messages(o);
    ASSERT_EQ(shown.size(), 2) << shown.join('\n').toStdString();
    const QString failed = shown.last();
    EXPECT_TRUE(failed.startsWith(
        QStringLiteral("Critical Medivane | Backup of Accounts Data Base Failed: The backup "
                       "folder %1 does not exist on this workstation.\\n")
            .arg(folder)))
        << failed.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    const QString command = testsupport::usingPostgres()
                                ? QStringLiteral("--skip-database --skip-backup --replace-entries")
                                : QStringLiteral("mkdir -p -m 700 ") + folder;
    EXPECT_TRUE(failed.contains(command)) << failed.toStdString();
    ASSERT_EQ(follow(failed, command), 0);

    const Outcome again = run(exit);
    expectClean(again);
    EXPECT_EQ(messages(again), (QStringList{kExitQuestion, backedUp()}));
    EXPECT_EQ(permissions(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_GT(QFileInfo(backupFile()).size(), 0);
}

// A second workstation of a shared server, run by another user of the machine (the server's own,
// who reaches its socket): prepared as the README's further workstation does it, its exit backs
// up into a folder of its own, its user's alone, and the first workstation's backup stays as it
// was. An entry written before entries named a folder sends the backup to the first
// workstation's folder, which this user cannot write: the exit says so, whose folder it is and
// the command to run; run as it says, the next exit backs up.
TEST_F(ProgramRun, ASecondWorkstationOfAnotherUserBacksUpIntoAFolderOfItsOwn) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "one workstation uses an SQLite database: its own file";
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's workstation is started by root alone";
    const db::ConnectionSettings server =
        db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
    struct stat socket {};
    ASSERT_EQ(::stat(QFile::encodeName(server.host).constData(), &socket), 0);
    if (socket.st_uid == ::geteuid())
        GTEST_SKIP() << "the test's server runs as this user: no other user reaches it";
    const uid_t uid = socket.st_uid;
    const passwd* user = ::getpwuid(uid);
    ASSERT_NE(user, nullptr);
    const gid_t gid = user->pw_gid;
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    const Outcome first =
        run(firstLogin() + firstSession() +
            QStringList{tab({"answer", "Are You Sure You Want To Exit.....", "Yes"}),
                        tab({"close", "frm_Main"})});
    expectClean(first);
    // Other users may pass through the first workstation's folders, as through a home of 0711:
    // its backup folder, 0700, is its user's alone.
    ASSERT_TRUE(QFile::setPermissions(work(QString()), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ExeGroup |
                                                           QFile::ExeOther));
    const QString firstBackup = backupFile();
    const QDateTime firstWritten = QFileInfo(firstBackup).lastModified();
    ASSERT_TRUE(firstWritten.isValid());

    QTemporaryDir other(QDir::tempPath() + QStringLiteral("/medivane-second-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    for (const char* folder : {"", "home", "config", "data", "runtime"}) {
        const QString path = QDir::cleanPath(other.filePath(QLatin1String(folder)));
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
    }
    QFile::setPermissions(other.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = environment();
    for (const auto& [key, folder] : {std::pair{"HOME", "home"},
                                      {"XDG_CONFIG_HOME", "config"},
                                      {"XDG_DATA_HOME", "data"},
                                      {"XDG_RUNTIME_DIR", "runtime"}})
        env.insert(QLatin1String(key), QDir::cleanPath(other.filePath(QLatin1String(folder))));
    childModifier_ = [uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
    };
    const auto wizard = [&](const QStringList& arguments) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(env.value(QStringLiteral("HOME")));
        p.setChildProcessModifier(childModifier_);
        p.start(QStringLiteral(ZERV_SERVER_CONFIG_PROGRAM), arguments);
        EXPECT_TRUE(p.waitForStarted());
        p.closeWriteChannel();
        Outcome o;
        EXPECT_EQ(finished(p, &o), QString());
        EXPECT_EQ(o.code, 0) << o.err.toStdString();
    };
    // The README's further workstation.
    wizard({QStringLiteral("--engine"), QStringLiteral("postgresql"), QStringLiteral("--server"),
            server.host, QStringLiteral("--port"), QString::number(server.port),
            QStringLiteral("--admin-role"), kProgramRole, QStringLiteral("--role"), kProgramRole,
            QStringLiteral("--database"), pgDatabase_, QStringLiteral("--skip-database"),
            QStringLiteral("--skip-backup")});
    const QString ownBackup =
        QDir::cleanPath(other.filePath(QStringLiteral("data/Medivane/Backup")) +
                        QStringLiteral("/") + QFileInfo(firstBackup).fileName());
    const QStringList exit{tab({"wait", "frm_UserLogin/txt_LoginName"}),
                           tab({"type", "frm_UserLogin/txt_LoginName", "admin"}),
                           tab({"type", "frm_UserLogin/txt_Password", kPassword}),
                           tab({"click", "frm_UserLogin/cmd_OK"}),
                           tab({"wait", "frm_Main"}),
                           tab({"answer", "Are You Sure You Want To Exit.....", "Yes"}),
                           tab({"close", "frm_Main"})};
    const QString backedUpThere =
        QStringLiteral("Information Medivane | Backup of Accounts Data Base Completed "
                       "Successfully\\nThe backup is the file %1.")
            .arg(ownBackup);
    const Outcome second = run(exit, env);
    expectClean(second);
    EXPECT_EQ(messages(second), (QStringList{kExitQuestion, backedUpThere}));
    const QFileInfo written(ownBackup);
    EXPECT_GT(written.size(), 0);
    EXPECT_EQ(written.ownerId(), uid);
    EXPECT_EQ(permissions(ownBackup), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(permissions(written.absolutePath()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QFileInfo(firstBackup).lastModified(), firstWritten);

    // The entry as an earlier version wrote it: no folder of its own.
    const QString entries = other.filePath(QStringLiteral("config/Medivane/connections.ini"));
    QFile ini(entries);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n'));
    ini.close();
    ASSERT_EQ(lines.removeIf(
                  [](const QString& l) { return l.startsWith(QLatin1String("BackupFolder=")); }),
              1);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    ini.write(lines.join(QLatin1Char('\n')).toUtf8());
    ini.close();
    ASSERT_TRUE(QFile::remove(ownBackup));
    const Outcome refused = run(exit, env);
    expectClean(refused);
    const QStringList shown = messages(refused);
    ASSERT_EQ(shown.size(), 2) << shown.join('\n').toStdString();
    const QString failed = shown.last();
    const QString firstFolder = QFileInfo(firstBackup).absolutePath();
    EXPECT_TRUE(failed.startsWith(
        QStringLiteral("Critical Medivane | Backup of Accounts Data Base Failed: The backup "
                       "folder %1 cannot be written by this workstation's user ")
            .arg(firstFolder)))
        << failed.toStdString();
    EXPECT_TRUE(failed.contains(
        QStringLiteral("it belongs to root, who alone may read and write it (0700)")))
        << failed.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ownBackup));
    ASSERT_EQ(follow(failed, QStringLiteral("--replace-entries"), env), 0);
    const Outcome again = run(exit, env);
    expectClean(again);
    EXPECT_EQ(messages(again), (QStringList{kExitQuestion, backedUpThere}));
    EXPECT_EQ(QFileInfo(ownBackup).ownerId(), uid);
    EXPECT_EQ(QFileInfo(firstBackup).lastModified(), firstWritten);
}

// Giving up the login window or the first-session window ends the program at once (no
// question, no backup, no half-started session); log off with a new login, then the exit
// question, ends as the exit does.
enum class WayOut { EscOnLogin, CancelOnLogin, CancelFirstSession, LogOffThenExit };

class ProgramWayOut : public ProgramRun, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ProgramWayOut, EndsWithZero) {
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    QStringList script;
    QStringList shown;
    qint64 sessions = 0;
    const QStringList atLogin{tab({"wait", "frm_UserLogin/txt_LoginName"})};
    switch (GetParam()) {
    case WayOut::EscOnLogin:
        script = atLogin + QStringList{tab({"key", "frm_UserLogin", "Escape"})};
        break;
    case WayOut::CancelOnLogin:
        script = atLogin + QStringList{tab({"click", "frm_UserLogin/cmd_Cancel"})};
        break;
    case WayOut::CancelFirstSession:
        script = firstLogin() +
                 QStringList{tab({"type", "FrmSessionClosing/dbc_Session", kSessionTitle}),
                             tab({"click", "FrmSessionClosing/CmdCancel"})};
        shown = firstLoginShown();
        break;
    case WayOut::LogOffThenExit:
        script = firstLogin() + firstSession() +
                 QStringList{tab({"menu", "mnuGeneral_Logoff"}),
                             tab({"type", "frm_UserLogin/txt_LoginName", "admin"}),
                             tab({"type", "frm_UserLogin/txt_Password", kPassword}),
                             tab({"click", "frm_UserLogin/cmd_OK"}),
                             tab({"gone", "frm_UserLogin"}),
                             tab({"answer", "Are You Sure You Want To Exit.....", "Yes"}),
                             tab({"close", "frm_Main"})};
        shown = started() + QStringList{kExitQuestion, backedUp()};
        sessions = 1;
        break;
    }
    const Outcome o = run(script);
    expectClean(o);
    EXPECT_EQ(messages(o), shown);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")), sessions);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DailyBalances")), sessions);
    EXPECT_EQ(QFileInfo::exists(backupFile()), sessions > 0);
}

std::string wayName(const ::testing::TestParamInfo<WayOut>& info) {
    static const char* const names[] = {"EscOnLogin", "CancelOnLogin", "CancelFirstSession",
                                        "LogOffThenExit"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramWayOut,
                         ::testing::Values(WayOut::EscOnLogin, WayOut::CancelOnLogin,
                                           WayOut::CancelFirstSession, WayOut::LogOffThenExit),
                         wayName);

} // namespace

namespace {

// Started on a workstation whose connection directory has no entry (the wizard never ran): the
// message says so, names the directory and the server wizard's command that prepares one, and OK
// ends the program with an exit code that is not 0, so that a script starting it can tell. Run as
// the message says, the next start reaches the login window.
TEST_F(ProgramRun, WithoutAConnectionEntryItSaysWhyAndEndsWithANonZeroCode) {
    const Outcome o = run({tab({"say", "started"})});
    EXPECT_TRUE(o.normalExit) << o.err.toStdString();
    EXPECT_EQ(o.code, frame::kExitNotStarted) << o.log.join('\n').toStdString();
    const QStringList shown = messages(o);
    ASSERT_EQ(shown.size(), 1) << o.log.join('\n').toStdString();
    EXPECT_TRUE(shown.first().startsWith(
        QStringLiteral("Information Medivane |  Connection Cann't Established with the DB Server."
                       "\\n\\nThis workstation has no connection entry for Hospital: the "
                       "connection directory ")))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(work(QStringLiteral("config/Medivane/connections.ini"))))
        << shown.first().toStdString();
    ASSERT_EQ(follow(shown.first(), QStringLiteral("Zerv_Server_Config --if-no-entry")), 0);
    const Outcome started = run({tab({"wait", "frm_UserLogin"}), tab({"close", "frm_UserLogin"})});
    expectClean(started);
    EXPECT_EQ(messages(started), QStringList());
}

// The embedded database file the entry names is gone: the message says so and names the wizard's
// command that makes a new one in its place (the README's lost database); run as it says, the
// next start reaches the login window of the new database.
TEST_F(ProgramRun, WithItsDatabaseFileGoneItNamesTheCommandThatMakesANewOne) {
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "a PostgreSQL database is no file of the workstation's";
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    program_.reset();
    const QString database = programDatabase().database;
    ASSERT_TRUE(QFile::remove(database));
    const Outcome o = run({tab({"say", "started"})});
    EXPECT_EQ(o.code, frame::kExitNotStarted) << o.log.join('\n').toStdString();
    const QStringList shown = messages(o);
    ASSERT_EQ(shown.size(), 1) << o.log.join('\n').toStdString();
    EXPECT_TRUE(shown.first().contains(
        QStringLiteral("The database file %1 that the connection entry names is not there.")
            .arg(database)))
        << shown.first().toStdString();
    ASSERT_EQ(follow(shown.first(), QStringLiteral("Zerv_Server_Config --replace-entries")), 0);
    EXPECT_TRUE(QFileInfo::exists(database));
    const Outcome started = run({tab({"wait", "frm_UserLogin"}), tab({"close", "frm_UserLogin"})});
    expectClean(started);
    EXPECT_EQ(messages(started), QStringList());
}

} // namespace
