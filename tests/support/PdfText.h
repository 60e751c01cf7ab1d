#pragma once

#include <QString>

namespace testsupport {

// The text of a PDF file as pdftotext lays it out (-layout), pages separated by form feeds.
// pdftotext comes with the set-up script; where it is missing or fails, the calling test fails
// with what to install or what went wrong, and the text is empty.
QString pdfText(const QString& path);

} // namespace testsupport
