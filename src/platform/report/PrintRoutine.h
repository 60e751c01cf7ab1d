#pragma once

#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"
#include "platform/report/ReportObject.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>

class QWidget;

namespace report {

class ReportViewer;

// One printout of a printing window: its statement, the layout its print style picks, title,
// parameter fields and subreports, and where the report goes.
struct PrintJob {
    // The one SELECT of the print, with its values bound.
    QString sql;
    QVariantList params;
    // The same rows read as pieces one after the other, where a report window gives them
    // (ReportFilterForm::BuildStatementPieces: a few days, or a few accounts, at a time): its
    // viewer shows the first page once the first piece is read. Empty: `sql` is read whole.
    QVector<db::Statement> pieces;
    // Rows made by the window instead of a statement (a print of what its boxes hold); the
    // statement is then not run.
    std::optional<db::RecordSet> rows;
    // The layout the window's print style picks, e.g.
    //   [&] { return lib.open(style == "Style-1" ? "CashVoucherA" : "CashVoucherB"); }
    std::function<ReportObject()> layout;
    QString title;
    // Parameter fields from position 1: position 1 is the company name.
    QVariantList parameters;
    // Parameter fields taken from the rows the statement returned (a receipt's audit line from
    // its first row), set after `parameters` from position 1; null values are left unset.
    std::function<QVariantList(const db::RecordSet& rows)> parametersFromRows;

    struct Subreport {
        QString name; // as the layout names it, e.g. "Sub_Income.rpt"
        QString sql;
        QVariantList params;
        QVariantList parameters; // its own parameter fields from position 1 (the decimals)
        std::optional<db::RecordSet> rows{}; // made by the window: the statement is then not run
    };
    QVector<Subreport> subreports;

    // Page margins in twips, only where a window's setting asks for them.
    std::optional<int> topMargin;
    std::optional<int> bottomMargin;

    // The window's "Auto Print" box; honoured only when `rights` (the user's rights text for
    // the window) contains "PRINT", otherwise the report is shown. The viewer's Print and Save as
    // PDF follow the same right.
    bool autoPrint = false;
    QString rights;
    // When given, the rights are read by it in place of `rights`: on the program's own
    // connection while a report window's rows are read beside it, rather than one round trip
    // more before them.
    std::function<QString()> readRights{};

    // Where a shown report goes: a new frm_ReportViewer window zoomed by the screen rule with
    // `zoomPercent`, or, for report windows, their embedded viewer.
    int zoomPercent = 100;
    ReportViewer* viewer = nullptr;
    // Each print in a viewer window of its own, several open at once (a window's viewer is
    // otherwise reused by its next print).
    bool newViewerEachTime = false;

    // Windows that check for rows refuse an empty result; the others show the empty report.
    bool refuseEmpty = true;

    // Controls disabled while the routine runs (the Print button, the "Auto Print" box).
    QList<QWidget*> disable;
    // Report windows: panel 2 of the main window's status bar.
    std::function<void(const QString&)> status;
    QWidget* parent = nullptr;
};

enum class PrintResult { NoData, Printed, Shown, Failed };

// The print routine: runs the statement; an empty result shows "No Data Found To Preview
// Report...." under "Preview Report" (when the job refuses empty results); otherwise fills the
// layout with a clone of the rows, its subreports, title, parameter fields and margins, then
// prints it at once (auto print with the "PRINT" right) or shows it. Database and report
// errors are shown in a message box.
PrintResult RunPrintRoutine(const PrintJob& job);

// Fills a report object as the print routine does: rows (a clone), saved data discarded,
// title, parameter fields, margins and each subreport's own rows and fields.
void FillReport(ReportObject& report, const db::RecordSet& rows, const PrintJob& job);

} // namespace report
