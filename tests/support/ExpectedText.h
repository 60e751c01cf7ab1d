#pragma once

#include <QString>

namespace report {
class ReportViewer;
}

namespace testsupport {

// The text of the report a viewer shows, as its PDF reads (pdftotext -layout), line by line,
// each line's runs of blanks one blank: the words and their order, not the columns' widths.
QString shownPdfText(const report::ReportViewer* viewer);

// Compares `text` with the file `path` (under the source tree), the text a change must keep
// unchanged; a missing file or another text fails, naming the first line that differs. With
// MEDIVANE_WRITE_EXPECTED set, the file is written instead (after a change meant to alter it).
void expectSameText(const QString& path, const QString& text);

} // namespace testsupport
