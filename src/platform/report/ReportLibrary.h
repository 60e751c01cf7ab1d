#pragma once

#include "platform/report/ReportObject.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace report {

// The report library: one instance for the whole process, created on first use. Each layout
// file reports/rpt_<Name>.json is opened by its name, open("<Name>"), which returns a new report
// object of that layout every time; a file is parsed once and its layout shared. Layouts are
// data: adding one compiles nothing.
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

    // The layouts installed: one per file rpt_<Name>.json in the layout folders, by name.
    QStringList layouts() const;
    // The layouts delivered with the program (the installed ones of the default folders).
    static QStringList deliveredLayouts();

private:
    ReportLibrary();
    QStringList folders_;
    QHash<QString, std::shared_ptr<const Layout>> cache_;
};

} // namespace report
