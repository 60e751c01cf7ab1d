#pragma once

#include "platform/report/ReportObject.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace report {

// The report library: one instance for the whole process, created on first use. Each layout
// file reports/rpt_<Name>.json has an accessor report::rpt_<Name>() in its own header
// "reports/rpt_<Name>.h", made by the build, that returns a new report object of that layout
// every time it is read; a file is parsed once and its layout shared.
class ReportLibrary {
public:
    static ReportLibrary& instance();

    // The report object of the layout file rpt_<name>.json in the first layout folder that
    // holds one. Throws ReportError when there is none or it does not parse.
    ReportObject open(const QString& name);

    // Where layout files are looked for, in order: by default the folder "reports" beside the
    // program, then the source tree's.
    QStringList layoutFolders() const { return folders_; }
    void setLayoutFolders(const QStringList& folders);

    // The layouts the program is built with: one per file in reports/.
    static QStringList deliveredLayouts();

private:
    ReportLibrary();
    QStringList folders_;
    QHash<QString, std::shared_ptr<const Layout>> cache_;
};

} // namespace report
