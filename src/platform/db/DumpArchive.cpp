#include "platform/db/DumpArchive.h"

#include "platform/db/SchemaLoader.h"
#include "platform/db/ToolRun.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <optional>

namespace db {

namespace {

constexpr int archiveVersion(int major, int minor) {
    return (major * 256 + minor) * 256;
}

// The versions of the custom format whose heading and entries are read here: 1.12 (pg_dump
// 9.0) to 1.16 (pg_dump 17). Each later version added a field, read where it stands.
constexpr int kOldestVersion = archiveVersion(1, 12);
constexpr int kNewestVersion = archiveVersion(1, 16);
constexpr int kCustomFormat = 1;
// Sanity limits: no real table of contents comes near them, a damaged one soon does.
constexpr qint64 kLongestText = 256LL * 1024 * 1024;
constexpr qint64 kMostEntries = 1000000;
constexpr int kMostDependencies = 100000;

// Reads the file's integers and texts as pg_dump writes them: an integer is a sign byte and
// `intSize` bytes, least significant first; a text is its length (-1: none) and its bytes.
class ArchiveReader {
public:
    explicit ArchiveReader(QFile& file) : file_(file), size_(file.size()) {}

    bool failed() const { return failed_; }

    std::optional<quint8> byte() {
        char c = 0;
        if (failed_ || !file_.getChar(&c)) {
            failed_ = true;
            return std::nullopt;
        }
        return static_cast<quint8>(c);
    }

    void setIntSize(int size) { intSize_ = size; }
    void setOffSize(int size) { offSize_ = size; }

    qint64 integer() {
        const auto sign = byte();
        qint64 value = 0;
        for (int i = 0; i < intSize_; ++i) {
            const auto b = byte();
            if (!b)
                return 0;
            if (i < 8)
                value |= static_cast<qint64>(*b) << (8 * i);
        }
        return sign && *sign ? -value : value;
    }

    // A text; std::nullopt for the "no text" that ends a list (and on failure).
    std::optional<QString> text() {
        const qint64 length = integer();
        if (failed_ || length < 0)
            return std::nullopt;
        if (length > kLongestText || length > size_ - file_.pos()) {
            failed_ = true;
            return std::nullopt;
        }
        const QByteArray bytes = file_.read(length);
        if (bytes.size() != length) {
            failed_ = true;
            return std::nullopt;
        }
        return QString::fromUtf8(bytes);
    }

    QString textOrEmpty() { return text().value_or(QString()); }

    // The position of an entry's rows in the file: a flag and `offSize` bytes.
    void offset() {
        const auto flag = byte();
        if (flag && *flag > 3)
            failed_ = true;
        for (int i = 0; i < offSize_ && !failed_; ++i)
            byte();
    }

private:
    QFile& file_;
    qint64 size_ = 0;
    int intSize_ = 4;
    int offSize_ = 8;
    bool failed_ = false;
};

} // namespace

DumpArchive readDumpArchive(const QString& path) {
    DumpArchive archive;
    const auto fail = [&archive](const QString& why) {
        archive.error = why;
        archive.entries.clear();
        return archive;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (file.read(5) != "PGDMP")
        return fail(QStringLiteral("it is not a backup in pg_dump's custom format"));
    ArchiveReader in(file);
    const int major = in.byte().value_or(0);
    const int minor = in.byte().value_or(0);
    const int revision = in.byte().value_or(0);
    const int version = archiveVersion(major, minor) + revision;
    if (in.failed())
        return fail(QStringLiteral("its heading is cut short"));
    if (version < kOldestVersion || version >= kNewestVersion + 256)
        return fail(QStringLiteral("it was written by a pg_dump whose format (%1.%2) this program "
                                   "does not read")
                        .arg(major)
                        .arg(minor));
    const int intSize = in.byte().value_or(0);
    const int offSize = in.byte().value_or(0);
    const int format = in.byte().value_or(0);
    if (in.failed() || intSize < 1 || intSize > 8 || offSize < 1 || offSize > 16)
        return fail(QStringLiteral("its heading is damaged"));
    if (format != kCustomFormat)
        return fail(QStringLiteral("it is not a backup in pg_dump's custom format"));
    in.setIntSize(intSize);
    in.setOffSize(offSize);
    if (version >= archiveVersion(1, 15))
        in.byte(); // the compression method
    else
        in.integer(); // the compression level
    for (int i = 0; i < 7; ++i)
        in.integer(); // when it was written
    archive.database = in.textOrEmpty();
    in.textOrEmpty(); // the server's version
    in.textOrEmpty(); // pg_dump's version
    const qint64 count = in.integer();
    if (in.failed() || count < 0 || count > kMostEntries)
        return fail(QStringLiteral("its table of contents is damaged"));
    for (qint64 i = 0; i < count; ++i) {
        DumpEntry e;
        e.dumpId = static_cast<int>(in.integer());
        in.integer();     // whether it has rows of its own to write
        in.textOrEmpty(); // the catalogue it comes from
        in.textOrEmpty(); // its object's number there
        e.tag = in.textOrEmpty();
        e.desc = in.textOrEmpty();
        in.integer(); // its section
        e.defn = in.textOrEmpty();
        e.dropStmt = in.textOrEmpty();
        e.copyStmt = in.textOrEmpty();
        e.nameSpace = in.textOrEmpty();
        in.textOrEmpty(); // its storage place
        if (version >= archiveVersion(1, 14))
            in.textOrEmpty(); // its table access method
        if (version >= archiveVersion(1, 16))
            in.integer(); // its relation kind
        in.textOrEmpty(); // its owner
        in.textOrEmpty(); // "false": no table with object numbers
        int dependencies = 0;
        while (in.text()) {
            if (++dependencies > kMostDependencies)
                return fail(QStringLiteral("its table of contents is damaged"));
        }
        in.offset();
        if (in.failed() || e.dumpId <= 0)
            return fail(QStringLiteral("its table of contents is damaged"));
        archive.entries.append(e);
    }
    return archive;
}

std::optional<QStringList> copiedColumns(const QString& table, const QString& copyStatement) {
    static const QRegularExpression copy(
        QStringLiteral("^COPY public\\.([a-z0-9_]+) \\(([a-z0-9_, ]+)\\) FROM stdin;\\n$"));
    const QRegularExpressionMatch m = copy.match(copyStatement);
    if (!m.hasMatch() || m.captured(1) != table)
        return std::nullopt;
    QStringList columns = m.captured(2).split(QStringLiteral(", "));
    for (const QString& c : columns)
        if (!isPlainIdentifier(c))
            return std::nullopt;
    return columns;
}

QString readArchiveRows(const QString& path, const DumpEntry& entry,
                        const std::function<bool(const QList<QByteArray>& fields)>& eachRow) {
    if (entry.desc != QLatin1String("TABLE DATA") || !entry.copyStmt.endsWith(QLatin1Char('\n')))
        return QStringLiteral("the archive holds no rows of %1").arg(entry.tag);
    const QByteArray copyLine = entry.copyStmt.chopped(1).toUtf8();
    bool inRows = false;
    bool ended = false;
    bool stopped = false;
    const ToolResult read =
        runToolByLine(QStringLiteral("pg_restore"),
                      {QStringLiteral("--data-only"), QStringLiteral("--table=") + entry.tag,
                       QStringLiteral("--file=-"), path},
                      QProcessEnvironment::systemEnvironment(), [&](const QByteArray& line) {
                          if (!inRows) {
                              inRows = !ended && line == copyLine;
                              return true;
                          }
                          if (line == "\\.") {
                              inRows = false;
                              ended = true;
                              return true;
                          }
                          stopped = !eachRow(line.split('\t'));
                          return !stopped;
                      });
    if (stopped)
        return {};
    if (!read.ok)
        return QStringLiteral("its rows of %1 cannot be read (%2)").arg(entry.tag, read.error);
    if (inRows)
        return QStringLiteral("its rows of %1 end early").arg(entry.tag);
    return {};
}

} // namespace db
