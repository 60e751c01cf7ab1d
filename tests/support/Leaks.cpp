#include "Leaks.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

namespace {

// The records of a report: each from its "Direct leak of" or "Indirect leak of" line up to the
// next blank line. A leaked object of Qt is all indirect: it and its private part point at each
// other, so neither is the root that LeakSanitizer calls direct.
QStringList leakRecordsOf(const QString& report) {
    QStringList records;
    QString current;
    for (const QString& line : report.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Direct leak of ")) ||
            line.startsWith(QLatin1String("Indirect leak of "))) {
            current = line;
            continue;
        }
        if (current.isEmpty())
            continue;
        if (line.trimmed().isEmpty()) {
            records << current;
            current.clear();
        } else {
            current += QLatin1Char('\n') + line;
        }
    }
    if (!current.isEmpty())
        records << current;
    return records;
}

bool sanitizerFrame(const QString& frame) {
    return frame.contains(QLatin1String("libsanitizer")) ||
           frame.contains(QLatin1String("/libasan.so")) ||
           frame.contains(QLatin1String("/libubsan.so")) ||
           frame.contains(QLatin1String("__interceptor_"));
}

// A frame of a system header's inline code: it belongs to the code that called it.
bool headerFrame(const QString& frame) {
    static const QRegularExpression header(QStringLiteral(" /usr/(local/)?include/"));
    return header.match(frame).hasMatch();
}

bool projectFrame(const QString& frame) {
    return frame.contains(QLatin1Char(' ') + QStringLiteral(MEDIVANE_SOURCE_DIR) +
                          QLatin1Char('/'));
}

bool startsInProject(const QString& record) {
    static const QRegularExpression frameLine(QStringLiteral("^\\s+#\\d+ "));
    for (const QString& line : record.split(QLatin1Char('\n'))) {
        if (!frameLine.match(line).hasMatch() || sanitizerFrame(line) || headerFrame(line))
            continue;
        return projectFrame(line);
    }
    return false;
}

} // namespace

QStringList ownLeaks(const QString& report) {
    QStringList own;
    for (const QString& record : leakRecordsOf(report))
        if (startsInProject(record))
            own << record;
    return own;
}

int leakRecords(const QString& report) {
    return static_cast<int>(leakRecordsOf(report).size());
}

bool checkOwnLeaksNow() {
#if defined(__SANITIZE_ADDRESS__)
    std::fflush(stderr);
    QTemporaryFile file;
    if (!file.open())
        return true;
    const int saved = ::dup(2);
    ::dup2(file.handle(), 2);
    __lsan_do_recoverable_leak_check();
    ::dup2(saved, 2);
    ::close(saved);
    file.seek(0);
    const QString report = QString::fromLocal8Bit(file.readAll());
    const QStringList own = ownLeaks(report);
    const int others = leakRecords(report) - static_cast<int>(own.size());
    for (const QString& record : own)
        std::fprintf(stderr, "%s\n\n", record.toLocal8Bit().constData());
    if (!own.isEmpty())
        std::fprintf(stderr, "%d leak(s) start in the program's own code (above).\n",
                     static_cast<int>(own.size()));
    if (others > 0)
        std::fprintf(stderr,
                     "%d leak(s) start in libraries, not in the program's code: not counted.\n",
                     others);
    std::fflush(stderr);
    return own.isEmpty();
#else
    return true;
#endif
}

} // namespace testsupport
