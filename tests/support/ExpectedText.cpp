/*
 * Turns a shown report into normalised text by way of a temporary PDF, and holds text against a
 * file kept in the source tree. Both steps report trouble as GoogleTest failures, not through a
 * return value or exception, so the calling case runs on after one.
 */
#include "ExpectedText.h"

#include "PdfText.h"

#include "platform/report/ReportObject.h"
#include "platform/report/ReportViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

QString shownPdfText(const report::ReportViewer* viewer) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("shown.pdf"));
    if (!viewer->ReportSource().exportToPdf(pdf)) {
        ADD_FAILURE() << "the report shown could not be written to PDF";
        return {};
    }
    QStringList lines = pdfText(pdf).split(QLatin1Char('\n'));
    // Blank lines stay as empty entries, so line numbers still match the PDF's text.
    for (QString& line : lines)
        line = line.simplified();
    return lines.join(QLatin1Char('\n'));
}

void expectSameText(const QString& path, const QString& text) {
    const QString file = QDir(QStringLiteral(MEDIVANE_SOURCE_DIR)).filePath(path);
    // Being set is enough, even to 0 or nothing; no comparison is made then.
    if (qEnvironmentVariableIsSet("MEDIVANE_WRITE_EXPECTED")) {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        out.write(text.toUtf8());
        return;
    }
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly))
        << "no expected text " << file.toStdString() << " (MEDIVANE_WRITE_EXPECTED=1 writes it)";
    const QString expected = QString::fromUtf8(in.readAll());
    if (expected == text)
        return;
    const QStringList want = expected.split(QLatin1Char('\n'));
    const QStringList got = text.split(QLatin1Char('\n'));
    qsizetype line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line])
        ++line;
    ADD_FAILURE() << path.toStdString() << ": line " << line + 1 << " differs\n  expected: "
                  << (line < want.size() ? want[line] : QStringLiteral("<end>")).toStdString()
                  << "\n  shown:    "
                  << (line < got.size() ? got[line] : QStringLiteral("<end>")).toStdString();
}

} // namespace testsupport
