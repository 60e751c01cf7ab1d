/*
 * Runs a private PostgreSQL server for one test program by calling the installed initdb and pg_ctl
 * on a data folder inside a temporary folder. The constructor picks the programs, marks the folder
 * with its process id, clears folders whose program has ended, then initialises, configures and
 * starts the server. Each of those programs runs through serverProgram, which turns a failure into
 * an exception. Connections take their host, port and user from settings(), so its answer follows
 * the current state. Databases are copied from a template built at the first request, and the
 * methods that change logins or ports rewrite the server's files and then reload or restart it.
 */
#include "OwnPostgresServer.h"

#include "TestDatabase.h"

#include "platform/db/SchemaLoader.h"
#include "platform/db/ToolRun.h"

#include <QByteArray>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <stdexcept>

namespace testsupport {

namespace {

// The folder of the newest server installed (/usr/lib/postgresql/<version>/bin); empty when none.
QString newestServerFolder() {
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    // Digit runs compare as numbers, so 9.6 sorts before 16; as plain text it would come last and
    // be taken for the newest.
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    // Walks from the newest down and passes over a version folder without pg_ctl, such as one
    // holding client programs only.
    for (auto v = versions.crbegin(); v != versions.crend(); ++v)
        if (QFile::exists(root.filePath(*v + QStringLiteral("/bin/pg_ctl"))))
            return root.filePath(*v + QStringLiteral("/bin"));
    return QString();
}

// The servers' folders, in the temporary folder; each holds the process id of its test program.
const char* const kFolderPrefix = "medivane-own-pg-";
const char* const kOwnerFile = "owner.pid";

// Written once into the server's own settings: no quoting through a shell.
const char* const kSettings = R"(
listen_addresses = ''
port = 5432
max_connections = 30
fsync = off
full_page_writes = off
synchronous_commit = on
wal_level = minimal
max_wal_senders = 0
autovacuum = off
bgwriter_lru_maxpages = 0
checkpoint_timeout = '1h'
max_wal_size = '1GB'
wal_writer_delay = '10s'
)";

} // namespace

OwnPostgresServer::OwnPostgresServer()
    : dir_(QDir::temp().filePath(QLatin1String(kFolderPrefix) + QStringLiteral("XXXXXX"))) {
    // Comes before any call of serverProgram, which builds each program's path from it.
    bin_ = newestServerFolder();
    if (bin_.isEmpty())
        throw std::runtime_error("no PostgreSQL server is installed under /usr/lib/postgresql");
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the server");
    removeLeftServers();
    QFile owner(dir_.filePath(QLatin1String(kOwnerFile)));
    if (!owner.open(QIODevice::WriteOnly) || owner.write(QByteArray::number(::getpid())) <= 0)
        throw std::runtime_error("the server's folder cannot be written");
    // The write is buffered, so the number is surely in the file only once it is closed. Until
    // then another test program finds no file or an empty one and leaves this folder alone.
    owner.close();
    // The server refuses to run as root: then the postgres user runs it, in a folder of its own.
    asPostgres_ = ::geteuid() == 0;
    // The name serves twice: as the system user running the server and as the superuser role
    // initdb creates, which settings() logs on with.
    user_ = asPostgres_ ? QStringLiteral("postgres")
                        : QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    // A temporary folder is open to its owner alone, so the postgres user could not create the
    // data folder in it while root owns it.
    if (asPostgres_) {
        const passwd* pg = ::getpwnam("postgres");
        if (!pg || ::chown(QFile::encodeName(dir_.path()).constData(), pg->pw_uid, pg->pw_gid) != 0)
            throw std::runtime_error("the postgres user cannot be given the server's folder");
    }
    serverProgram(QStringLiteral("initdb"),
                  {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
                   QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"), user_,
                   QStringLiteral("-E"), QStringLiteral("UTF8")});
    // initdb has already written this file. PostgreSQL takes the last value given for a setting,
    // so lines appended here override the earlier ones, and listenWithTls later overrides these in
    // the same way.
    QFile conf(dir_.filePath(QStringLiteral("data/postgresql.conf")));
    if (!conf.open(QIODevice::Append | QIODevice::Text))
        throw std::runtime_error("the server's settings cannot be written");
    conf.write(kSettings);
    // Puts the socket in the folder that settings() gives as the host; libpq reads a host that
    // begins with a slash as a socket directory.
    conf.write(QStringLiteral("unix_socket_directories = '%1'\n").arg(dir_.path()).toUtf8());
    conf.close();
    start();
}

// The server has to stop before dir_ is destroyed, which happens after this body and removes the
// data folder. Nothing may leave a destructor as an exception, so a failed stop is swallowed.
OwnPostgresServer::~OwnPostgresServer() {
    try {
        serverProgram(QStringLiteral("pg_ctl"),
                      {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
                       QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
    } catch (const std::exception&) {
        // Not running: nothing to stop.
    }
}

void OwnPostgresServer::removeLeftServers() const {
    QDir temp = QDir::temp();
    const QStringList folders = temp.entryList({QLatin1String(kFolderPrefix) + QLatin1Char('*')},
                                               QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders) {
        const QString folder = temp.filePath(name);
        // This server's own folder matches the pattern too, and has no owner file yet at this
        // point.
        if (folder == dir_.path())
            continue;
        QFile owner(QDir(folder).filePath(QLatin1String(kOwnerFile)));
        if (!owner.open(QIODevice::ReadOnly))
            continue; // being made, or not one of these
        const qint64 pid = owner.readAll().trimmed().toLongLong();
        owner.close();
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves it
        // gone: EPERM means it runs under another user. An empty or unreadable number becomes 0
        // and is skipped here, since kill with 0 would address the caller's own process group.
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue; // its program still runs
        try {
            serverProgram(QStringLiteral("pg_ctl"),
                          {QStringLiteral("-D"), QDir(folder).filePath(QStringLiteral("data")),
                           QStringLiteral("-m"), QStringLiteral("immediate"),
                           QStringLiteral("stop")});
        } catch (const std::exception&) {
            // Not running any more.
        }
        QDir(folder).removeRecursively();
    }
}

// Blocks until the program ends, at most 120 s. Not starting, running out of time, crashing and a
// non-zero exit code all raise std::runtime_error carrying the program's name and its output, with
// both channels merged so that error messages are included. The "--" stops runuser from reading
// options such as -D as its own.
void OwnPostgresServer::serverProgram(const QString& program, const QStringList& arguments) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = QDir(bin_).filePath(program);
    if (asPostgres_)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                            path} +
                    arguments);
    else
        p.start(path, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            (program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()))
                .toStdString());
}

// With -w, pg_ctl returns only once the server accepts connections or 120 s have passed, so
// callers may connect straight away. The -l file takes the server's output, which would otherwise
// go to the pipe of the QProcess.
void OwnPostgresServer::start() const {
    serverProgram(QStringLiteral("pg_ctl"),
                  {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
                   QStringLiteral("-l"), dir_.filePath(QStringLiteral("server.log")),
                   QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
                   QStringLiteral("start")});
}

// Reads port_ and user_ at the moment of the call: settings taken before listenWithTls keep the
// old port and no longer find the socket, whose file name contains the port number.
db::ConnectionSettings OwnPostgresServer::settings(const QString& database) const {
    db::ConnectionSettings s;
    s.engine = db::Engine::PostgreSQL;
    s.host = dir_.path();
    s.port = port_;
    s.user = user_;
    s.database = database;
    return s;
}

std::unique_ptr<db::Connection> OwnPostgresServer::openFreshDatabase() {
    const auto open = [this](const QString& name) {
        auto c = std::make_unique<db::Connection>();
        if (!c->open(settings(name)))
            throw std::runtime_error("no connection to the test's own server: " +
                                     c->lastError().toStdString());
        return c;
    };
    // The program's roles and databases, made as the server wizard makes them; the test's
    // connection is the workstations' role's.
    const QString tmpl = QStringLiteral("medivane_template");
    auto server = open(QStringLiteral("postgres"));
    // Done at the first call only. PostgreSQL refuses to copy a database that others are connected
    // to, so the connection to the template is used within its statement and not kept. The flag is
    // set last: if a step throws, the next call tries again.
    if (!templateMade_) {
        makeProgramRoles(*server);
        prepareLogOn(*makeProgramDatabase(*server, tmpl, QString(), true));
        templateMade_ = true;
    }
    // Counted up before the database is made, so names end in _1, _2 and so on, and a failed
    // attempt does not give its number to the next.
    const QString name = QStringLiteral("medivane_%1").arg(++databases_);
    makeProgramDatabase(*server, name, tmpl, false);
    auto c = std::make_unique<db::Connection>();
    db::ConnectionSettings s = settings(name);
    s.user = workstationsRole();
    if (!c->open(s))
        throw std::runtime_error("no connection to the test's own server: " +
                                 c->lastError().toStdString());
    logOnForTests(*c);
    return c;
}

// Works once per server: later calls return at once, whatever password they bring, and the first
// one stands.
void OwnPostgresServer::askPasswords(const QString& password) {
    if (asksPasswords_)
        return;
    asksPasswords_ = true;
    {
        // The passwords are set while the server still lets this connection in without one; after
        // the login rules change, settings(), which carries no password, could not log on to set
        // them.
        db::Connection c;
        if (!c.open(settings()))
            throw std::runtime_error("no connection to the test's own server: " +
                                     c.lastError().toStdString());
        // The verifier is made here, as the wizard makes one: no password goes as text. The
        // program's roles, once made, take the same one.
        for (const QString& role : {user_, workstationsRole(), ownerRole()})
            if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {role})
                    .toInt() > 0)
                c.execute(QStringLiteral("ALTER ROLE \"%1\" PASSWORD '%2'")
                              .arg(role, db::encryptedRolePassword(c, role, password)));
    }
    // Truncated in place instead of replaced, so the file keeps its owner and the postgres user
    // can still read it. The single rule covers every role and database on the Unix socket.
    QFile hba(dir_.filePath(QStringLiteral("data/pg_hba.conf")));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        hba.write("local all all scram-sha-256\n") <= 0)
        throw std::runtime_error("the server's logins cannot be written");
    hba.close();
    // A reload is enough for login rules and keeps open connections, unlike the restart
    // listenWithTls needs.
    serverProgram(
        QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("reload")});
    // The server takes its new logins a moment after: until a login without the password fails.
    for (int i = 0; i < 100; ++i) {
        // A logon that still succeeds means the old rules are in force. With 100 tries 50 ms
        // apart, this waits about 5 s besides the time of the logons themselves.
        db::Connection c;
        if (!c.open(settings()))
            return;
        c.close();
        QThread::msleep(50);
    }
    throw std::runtime_error("the server did not start asking for passwords");
}

int OwnPostgresServer::listenWithTls(const QString& certificate, const QString& key) {
    // A port no one listens on now: the one the system gives a socket bound to port 0.
    int port = 0;
    {
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Port 0 lets the system choose; getsockname then overwrites address with the port chosen,
        // in network byte order, hence ntohs below.
        if (probe < 0 ||
            ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (probe >= 0)
                ::close(probe);
            throw std::runtime_error("no free port for the server");
        }
        port = ntohs(address.sin_port);
        ::close(probe);
    }
    const QString data = dir_.filePath(QStringLiteral("data"));
    const QString ownCertificate = QDir(data).filePath(QStringLiteral("server.crt"));
    const QString ownKey = QDir(data).filePath(QStringLiteral("server.key"));
    // QFile::copy does not overwrite, so the files of an earlier call have to go first.
    QFile::remove(ownCertificate);
    QFile::remove(ownKey);
    // PostgreSQL refuses to start with a key file that its group or others can read, whatever
    // permissions the copied file had.
    if (!QFile::copy(certificate, ownCertificate) || !QFile::copy(key, ownKey) ||
        !QFile::setPermissions(ownKey, QFile::ReadOwner | QFile::WriteOwner))
        throw std::runtime_error("the server's certificate cannot be put in its folder");
    // Copies made by root belong to root, and the key, now readable by its owner alone, would be
    // closed to the postgres user.
    if (asPostgres_) {
        const passwd* pg = ::getpwnam("postgres");
        for (const QString& file : {ownCertificate, ownKey})
            if (!pg || ::chown(QFile::encodeName(file).constData(), pg->pw_uid, pg->pw_gid) != 0)
                throw std::runtime_error("the postgres user cannot be given the certificate");
    }
    QFile conf(QDir(data).filePath(QStringLiteral("postgresql.conf")));
    QFile hba(QDir(data).filePath(QStringLiteral("pg_hba.conf")));
    if (!conf.open(QIODevice::Append | QIODevice::Text) ||
        !hba.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error("the server's settings cannot be written");
    conf.write(QStringLiteral("listen_addresses = '127.0.0.1'\nport = %1\nssl = on\n"
                              "ssl_cert_file = 'server.crt'\nssl_key_file = 'server.key'\n")
                   .arg(port)
                   .toUtf8());
    hba.write("local all all trust\n"
              "hostssl all all 127.0.0.1/32 trust\n"
              "hostnossl all all 127.0.0.1/32 reject\n");
    conf.close();
    hba.close();
    // The listening address and port are read only at start, so a reload would not do. A fast stop
    // ends the open connections and rolls back their transactions; connections made earlier have
    // to be opened anew.
    serverProgram(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("-m"),
                                             QStringLiteral("fast"), QStringLiteral("stop")});
    start();
    port_ = port;
    return port;
}

// Ends only the server's processes, not the machine: what a commit handed to the operating system
// survives even with fsync off, and start() replays it from the log. Connections open before the
// call are lost.
void OwnPostgresServer::crashAndRestart() {
    serverProgram(QStringLiteral("pg_ctl"),
                  {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
                   QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
    start();
}

} // namespace testsupport
