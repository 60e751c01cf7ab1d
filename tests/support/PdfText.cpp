/*
 * Turns a PDF into text by running the installed pdftotext and collecting what it prints. A
 * failure is recorded with ADD_FAILURE, which does not end the test, so the caller carries on with
 * an empty string.
 */
#include "PdfText.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace testsupport {

QString pdfText(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext is not installed: run scripts/install-deps.sh "
                         "(it installs the Debian package poppler-utils)";
        return {};
    }
    QProcess p;
    // The last dash sends the text to standard output instead of a file.
    p.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << path.toStdString() << ": "
                      << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testsupport
