/*
 * Prepares a server from options instead of from the window's pages. The options are parsed into
 * one ServerChoice, which is checked, completed with the passwords read from `in`, checked against
 * the directory's earlier entries and only then given to PrepareServer(). A refusal before that
 * call returns 2 and a failed step 1; the help, or an entry found under --if-no-entry, ends the
 * run early with 0. The passwords come one to a line in a fixed order, administrator, owner role,
 * workstations' role, whatever the order of the options.
 */
#include "server_config/CommandLine.h"

#include "server_config/ServerPreparation.h"

#include <QCommandLineParser>

#include <cstring>
#include <termios.h>
#include <tuple>
#include <unistd.h>

namespace server_config {

namespace {

// Flushed at once, so that a prompt is on the screen before the read waits for it, and so that
// `out` and `err` keep their order when both go to the same place.
void print(FILE* f, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

// One line from `in`, not echoed when it is a terminal; false at the end of the input.
bool readSecretLine(FILE* in, FILE* out, QString* line, const QString& prompt) {
    const int fd = fileno(in);
    // Decides the whole manner of the read: input from a pipe or a file gets no prompt, no change
    // of echo and no extra line end.
    const bool terminal = isatty(fd);
    termios saved{};
    if (terminal) {
        print(out, prompt);
        // The full settings are kept, not just the echo flag, so that the restore below gives back
        // exactly what was there, also when echo was off already.
        tcgetattr(fd, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also drops what was typed but not yet read, so keys struck before the prompt
        // don't become part of the password. The restore below does the same, so at a terminal
        // each password has to be typed at its own prompt.
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    // Gathered as bytes and decoded once at the end, because a UTF-8 character may span several of
    // them.
    QByteArray bytes;
    int ch = 0;
    // Tells an empty line from the end of the input: "\n" gives true with an empty text, no input
    // at all gives false, and a last line without its line end still counts as read.
    bool any = false;
    while ((ch = std::fgetc(in)) != EOF) {
        any = true;
        if (ch == '\n')
            break;
        bytes.append(static_cast<char>(ch));
    }
    // The Enter that ended the line was not echoed either, so the line end is written here;
    // otherwise the next message would follow on the prompt's line.
    if (terminal) {
        tcsetattr(fd, TCSAFLUSH, &saved);
        std::fputc('\n', out);
    }
    // A line from a file with CRLF ends arrives as "abc\r"; left in, the carriage return would be
    // refused by passwordTextProblem() as a control character.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    *line = QString::fromUtf8(bytes);
    return any;
}

} // namespace

// Looks at the first two characters only, so a mistyped long option also comes to the command
// line, where the parser reports it. Options with a single dash other than -h, such as Qt's own
// -platform, leave the window form in place.
bool wantsCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

// `arguments` must begin with the program's name, as QCoreApplication::arguments() does, because
// the parser skips the first one.
int runCommandLine(const QStringList& arguments, FILE* in, FILE* out, FILE* err) {
    // Serves twice: as the options' default values, which parser.value() returns for an option
    // left out, and as the start of the choice filled in below.
    const ServerChoice defaults = defaultChoice();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prepares a server for Medivane without the wizard's window: creates the database from "
        "the delivered files, the backup device and the connection entry that Hospital's login "
        "reads, as Finish does in the window.\n"
        "A PostgreSQL password is never taken as an option: the engine's password file "
        "(~/.pgpass) or PGPASSWORD in the caller's environment serves."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows these options."));
    const QCommandLineOption engine(QStringLiteral("engine"),
                                    QStringLiteral("sqlite (the default) or postgresql."),
                                    QStringLiteral("engine"), QStringLiteral("sqlite"));
    const QCommandLineOption dbFolder(
        QStringLiteral("database-folder"),
        QStringLiteral("Folder of the SQLite database file (default %1).").arg(defaults.DBPath),
        QStringLiteral("folder"), defaults.DBPath);
    const QCommandLineOption bkFolder(
        QStringLiteral("backup-folder"),
        QStringLiteral("Folder of the backup file (default %1).").arg(defaults.BkPath),
        QStringLiteral("folder"), defaults.BkPath);
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("PostgreSQL host name or socket folder (default %1).")
            .arg(defaults.ServerName),
        QStringLiteral("name"), defaults.ServerName);
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("PostgreSQL port (default 5432)."),
                                  QStringLiteral("number"), QStringLiteral("5432"));
    const QCommandLineOption sslMode(
        QStringLiteral("sslmode"),
        QStringLiteral("PostgreSQL: how the connections are encrypted (disable, allow, prefer, "
                       "require, verify-ca, verify-full; default: libpq's, prefer, which never "
                       "checks the server). A server other workstations reach over the network "
                       "wants verify-full. Written in the connection entry."),
        QStringLiteral("mode"));
    const QCommandLineOption sslRootCert(
        QStringLiteral("sslrootcert"),
        QStringLiteral("PostgreSQL: the root certificate the server's certificate is checked "
                       "against with verify-ca and verify-full (default: ~/.postgresql/root.crt)."),
        QStringLiteral("file"));
    const QCommandLineOption adminRole(
        QStringLiteral("admin-role"),
        QStringLiteral(
            "Prepare the PostgreSQL server logged in as this administrator (\"Built-in\"); "
            "without it, as the workstation's own user (\"Default User\")."),
        QStringLiteral("role"));
    const QCommandLineOption role(
        QStringLiteral("role"),
        QStringLiteral(
            "The PostgreSQL role every workstation logs in with (default %1). A database this "
            "run creates is owned by the role <role>_owner; both are made when missing, and "
            "the workstations' role may only read and write the program's rows.")
            .arg(defaults.Role),
        QStringLiteral("role"), defaults.Role);
    // A flag without a value, like the other password options: a password given as an argument
    // would show in the process list and the shell's history.
    const QCommandLineOption ownerPassword(
        QStringLiteral("owner-password-stdin"),
        QStringLiteral(
            "Read the password of the owner role from the next line of standard input."));
    const QCommandLineOption rolePassword(
        QStringLiteral("role-password-stdin"),
        QStringLiteral(
            "Read the password of the workstations' role from the next line of standard input "
            "(after the owner's, when both are read)."));
    const QCommandLineOption useExistingRoles(
        QStringLiteral("use-existing-roles"),
        QStringLiteral("Use the workstations' role and the owner role when they are on the server "
                       "already, setting the passwords given (without it, an existing role stops "
                       "the run before anything is made)."));
    const QCommandLineOption alias(
        QStringLiteral("alias"),
        QStringLiteral("Name the login offers the connection under (default %1).")
            .arg(defaults.ServerAlias),
        QStringLiteral("name"), defaults.ServerAlias);
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Database name (default %1).").arg(defaults.DBName), QStringLiteral("name"),
        defaults.DBName);
    const QCommandLineOption skipDatabase(
        QStringLiteral("skip-database"),
        QStringLiteral("Don't create the database: use the existing one."));
    const QCommandLineOption skipBackup(
        QStringLiteral("skip-backup"),
        QStringLiteral("Don't create the backup device nor name it in the settings."));
    const QCommandLineOption skipEntry(QStringLiteral("skip-entry"),
                                       QStringLiteral("Don't write the connection entry."));
    const QCommandLineOption justEntry(
        QStringLiteral("just-entry"),
        QStringLiteral("Keep the connection directory's earlier entries and add the new one."));
    const QCommandLineOption replaceEntries(
        QStringLiteral("replace-entries"),
        QStringLiteral("Replace the directory's earlier entries (without it, earlier entries "
                       "stop the run unless --just-entry is given)."));
    const QCommandLineOption adminPassword(
        QStringLiteral("admin-password-stdin"),
        QStringLiteral("Read the administrator's first password from the first line of standard "
                       "input: required on a PostgreSQL server for a database the run creates, "
                       "as no workstation may set it; with --skip-database it is set only while "
                       "the administrator has none; on SQLite, without it, it is set at the first "
                       "login."));
    const QCommandLineOption forgetWrongPasswords(
        QStringLiteral("forget-wrong-passwords"),
        QStringLiteral("PostgreSQL, with --skip-database: forget every wrong password the server "
                       "counted, for every login name at every workstation, so that no log-on "
                       "waits for them (run as the server's administrator, on the server)."));
    const QCommandLineOption ifNoEntry(
        QStringLiteral("if-no-entry"),
        QStringLiteral("Do nothing when the connection directory already holds an entry for "
                       "Hospital."));
    // An option declared above but left out of this list would be refused by parse() as unknown.
    parser.addOptions({help,
                       engine,
                       dbFolder,
                       bkFolder,
                       server,
                       port,
                       sslMode,
                       sslRootCert,
                       adminRole,
                       role,
                       ownerPassword,
                       rolePassword,
                       useExistingRoles,
                       alias,
                       database,
                       skipDatabase,
                       skipBackup,
                       skipEntry,
                       justEntry,
                       replaceEntries,
                       adminPassword,
                       forgetWrongPasswords,
                       ifNoEntry});

    // parse() and not process(), which would print its errors itself and end the program; here the
    // caller gets the exit status and `err` the text.
    if (!parser.parse(arguments)) {
        print(err, parser.errorText());
        return 2;
    }
    // Tested before any value is looked at: "--help --port=abc" still shows the help, while an
    // unknown option beside --help has already failed in parse().
    if (parser.isSet(help)) {
        print(out, parser.helpText());
        return 0;
    }
    // Catches a value given to a flag that takes none: "--skip-database Hospital" leaves Hospital
    // as a positional argument.
    if (!parser.positionalArguments().isEmpty()) {
        print(err,
              QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));
        return 2;
    }

    // Fields that no option sets, such as DeliveredDir, keep what defaultChoice() gave them.
    ServerChoice c = defaults;
    if (!db::engineFromName(parser.value(engine), &c.Engine)) {
        print(err, QStringLiteral("Unknown engine \"%1\": give sqlite or postgresql.")
                       .arg(parser.value(engine)));
        return 2;
    }
    bool portOk = false;
    // "abc" fails the conversion and 70000 converts but fails the range. An SQLite run is tested
    // too and passes with the default.
    c.Port = parser.value(port).toInt(&portOk);
    if (!portOk || c.Port < 1 || c.Port > 65535) {
        print(err, QStringLiteral("The port must be a number from 1 to 65535."));
        return 2;
    }
    // Brings the folder to exactly one closing slash: "/srv/db//" is cut to "/srv/db" and becomes
    // "/srv/db/".
    c.DBPath = withTrailingSlash(parser.value(dbFolder));
    c.BkPath = withTrailingSlash(parser.value(bkFolder));
    c.ServerName = parser.value(server);
    c.SslMode = parser.value(sslMode);
    c.SslRootCert = parser.value(sslRootCert);
    c.ServerAlias = parser.value(alias);
    c.DBName = parser.value(database);
    // The option's presence chooses the login, not its value. Left out, it makes AdminRole empty,
    // which does no harm: runLogin() reads that field only when BuiltInLogin is set.
    c.BuiltInLogin = parser.isSet(adminRole);
    c.AdminRole = parser.value(adminRole);
    c.Role = parser.value(role);
    c.UseExistingRoles = parser.isSet(useExistingRoles);
    c.DontRunDatabase = parser.isSet(skipDatabase);
    c.DontRunBackup = parser.isSet(skipBackup);
    c.DontRunEntry = parser.isSet(skipEntry);
    c.JustEntry = parser.isSet(justEntry);
    c.ForgetWrongPasswords = parser.isSet(forgetWrongPasswords);

    // Comes before the entries are checked and any password is read, so a repeated run ends with 0
    // without waiting for input. It asks for Hospital's entries alone, while
    // existingConnectionEntries() below names no application.
    if (parser.isSet(ifNoEntry) &&
        !login::readConnectionEntries(QStringLiteral("Hospital")).isEmpty()) {
        print(out, QStringLiteral("The connection directory already holds an entry for Hospital; "
                                  "nothing was prepared."));
        return 0;
    }
    // Wrong folders or names are refused before anyone has to type a password. The passwords are
    // still unread here, so their own tests follow below as each one arrives.
    if (const auto problem = checkEntries(c)) {
        print(err, QStringLiteral("%1: %2").arg(problem->title, problem->message));
        return 2;
    }
    // AdminPassword is still empty at this point, so for a new PostgreSQL database the text is
    // always there and the option alone decides.
    if (const QString missing = adminPasswordMissing(c);
        !missing.isEmpty() && !parser.isSet(adminPassword)) {
        print(err, missing + QStringLiteral(" Give it with --admin-password-stdin."));
        return 2;
    }
    // Must stay ahead of the roles' loop, since the administrator's password is the first line of
    // the input.
    if (parser.isSet(adminPassword)) {
        if (!readSecretLine(in, out, &c.AdminPassword,
                            QStringLiteral("Administrator's first password:")) ||
            c.AdminPassword.isEmpty()) {
            print(err, QStringLiteral("No administrator's password was given on standard input."));
            return 2;
        }
        // Both tests have run by the time the loop starts; the first one with a text is reported,
        // length before control characters.
        for (const QString& problem :
             {adminPasswordProblem(c.AdminPassword),
              passwordTextProblem(c.AdminPassword, QStringLiteral("--admin-password-stdin"))}) {
            if (!problem.isEmpty()) {
                print(err, problem);
                return 2;
            }
        }
    }
    // The roles' passwords, each on its own line after the administrator's first password.
    for (const auto& [option, target, whose] :
         {std::tuple{&ownerPassword, &c.OwnerPassword, QStringLiteral("owner role")},
          std::tuple{&rolePassword, &c.RolePassword, QStringLiteral("workstations' role")}}) {
        // An option left out takes no line: with the administrator's and the workstations' role's
        // options alone, the second line is the workstations' role's password.
        if (!parser.isSet(*option))
            continue;
        // `target` points into the choice, so the line read is stored there directly. An empty
        // line is refused like the end of the input.
        if (!readSecretLine(in, out, target, QStringLiteral("Password of the %1:").arg(whose)) ||
            target->isEmpty()) {
            print(err,
                  QStringLiteral("No password of the %1 was given on standard input.").arg(whose));
            return 2;
        }
        // The message names the option as its source: a tab in the owner's password is reported
        // under --owner-password-stdin.
        if (const QString problem =
                passwordTextProblem(*target, QStringLiteral("--") + option->names().constFirst());
            !problem.isEmpty()) {
            print(err, problem);
            return 2;
        }
    }
    // writeConnectionEntry() replaces the earlier entries unless JustEntry is set, so without this
    // test a plain run would drop them unasked. With both options given, --just-entry wins and the
    // entries stay.
    if (!c.DontRunEntry && !c.JustEntry && !parser.isSet(replaceEntries)) {
        const int entries = existingConnectionEntries();
        if (entries > 0) {
            print(err, QStringLiteral("The connection directory already holds %1 connection "
                                      "entries: give --replace-entries to replace them or "
                                      "--just-entry to keep them and add the new one.")
                           .arg(entries));
            return 2;
        }
    }

    // No confirm function is passed, so checkRole() puts its superuser warning among the notices
    // instead of asking, and the run can't end as cancelled: a result that isn't ok names its step
    // and reason.
    const PreparationResult result = PrepareServer(c);
    // Printed before the result is tested, because a run that failed at a later step may have
    // gathered notices on the way.
    for (const Notice& n : result.notices)
        print(out, QStringLiteral("%1: %2").arg(n.title, n.text));
    if (!result.ok) {
        print(err, failureText(result));
        return 1;
    }
    print(out, congratulationsText());
    return 0;
}

} // namespace server_config
