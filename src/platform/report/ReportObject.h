#pragma once

#include "platform/report/Layout.h"
#include "platform/report/Renderer.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace db {
class RecordSet;
class RowStream;
} // namespace db

namespace report {

struct ReportState;

// The report's link to its rows: `Database().SetDataSource(rows)`.
class ReportDatabase {
public:
    // The layout reads its columns by name from a clone of `records`; the caller's own cursor
    // is left alone.
    void SetDataSource(const db::RecordSet& records);
    // Rows still being read: the layout takes them as they come (its first page before the
    // last row is read), and a print or PDF waits for every one.
    void SetDataSource(std::shared_ptr<const db::RowStream> rows);

private:
    friend class ReportObject;
    explicit ReportDatabase(std::shared_ptr<ReportState> s) : s_(std::move(s)) {}
    std::shared_ptr<ReportState> s_;
};

// One parameter field: the layout shows its value where its position stands.
class ParameterField {
public:
    // A text, number (double), date, whole number or yes/no.
    void SetValue(const QVariant& value);
    QVariant value() const;
    int position() const { return position_; }

private:
    friend class ParameterFieldList;
    ParameterField(std::shared_ptr<ReportState> s, int position)
        : s_(std::move(s)), position_(position) {}
    std::shared_ptr<ReportState> s_;
    int position_;
};

class ParameterFieldList {
public:
    // The field at 1-based `position`; fields are never addressed by name. A position below
    // 1 throws ReportError.
    ParameterField Item(int position) const;
    // The highest position given a value.
    int count() const;

private:
    friend class ReportObject;
    explicit ParameterFieldList(std::shared_ptr<ReportState> s) : s_(std::move(s)) {}
    std::shared_ptr<ReportState> s_;
};

// One report: a layout of the report library with its rows, subreports, title, parameter
// fields and margins. Copies are handles to the same report (a subreport's handle fills the
// subreport inside its parent).
class ReportObject {
public:
    ReportObject() = default;
    explicit ReportObject(std::shared_ptr<const Layout> layout);

    bool isNull() const { return !s_; }
    QString layoutName() const;
    std::shared_ptr<const Layout> layout() const;

    ReportDatabase Database() const { return ReportDatabase(state()); }
    // The subreport of that name (for example "Sub_Income.rpt"), to be given its own rows and
    // parameter fields. Throws ReportError when the layout holds no such subreport.
    ReportObject OpenSubreport(const QString& name) const;
    // Rows saved inside the layout are not shown.
    void DiscardSavedData();
    QString ReportTitle() const;
    void SetReportTitle(const QString& title);
    ParameterFieldList ParameterFields() const { return ParameterFieldList(state()); }
    // Page margins in twips, replacing the layout's.
    int TopMargin() const;
    void SetTopMargin(int twips);
    int BottomMargin() const;
    void SetBottomMargin(int twips);

    // Prints every page once. With `promptUser` false: on the workstation's report printer
    // without a dialog; with no printer installed a message box says so and nothing prints.
    // With `promptUser` true: the printer dialog first. False when nothing was printed.
    // Throws ReportError when the layout does not fit the rows.
    bool PrintOut(bool promptUser = true, QWidget* parent = nullptr) const;

    // The same members under the names some printing windows call them by.
    void SetRecordSource(const db::RecordSet& records) const { Database().SetDataSource(records); }
    void ClearSavedData() { DiscardSavedData(); }
    void SetFormulaText(int position, const QVariant& value) const {
        ParameterFields().Item(position).SetValue(value);
    }
    bool PrintDirect(QWidget* parent = nullptr) const { return PrintOut(false, parent); }

    // Lays the report out into pages (throws ReportError).
    RenderedReport render() const;
    // Starts laying it out in the background (renderReportInBackground).
    RenderedReport renderInBackground() const;
    // Tells every stream of its rows and its subreports' to stop, all at once (RowStream::stop).
    void stopReading() const;
    // The text of every page (RenderedReport::text).
    QString text() const { return render().text(); }
    // Writes the report to a PDF file; false when the file cannot be written.
    bool exportToPdf(const QString& path) const;

private:
    std::shared_ptr<ReportState> state() const;
    std::shared_ptr<ReportState> s_;
};

// Sends pages `from` to `to` (1-based, 0 for all) of a laid-out report to a printer set up by
// the caller (a real printer, or a PDF file). False when the printer cannot be opened.
bool printReport(const RenderedReport& report, QPrinter& printer, int from = 0, int to = 0);
// Sets the printer's paper to the report's page size and orientation, with no printer margins.
void setUpPrinterPage(QPrinter& printer, const RenderedReport& report);
// Shows the printer dialog (through the modal seam) and prints the pages it asks for; false
// when cancelled or when printing failed (a message box says so).
bool printWithDialog(const RenderedReport& report, QWidget* parent);
// Writes the pages to a PDF file; false when it cannot be written.
bool writePdf(const RenderedReport& report, const QString& path, const QString& documentName);

// The printer that reports go to without a dialog: the one the workstation chose for reports
// (the main window's printer set-up), else the system's default printer.
void setReportPrinterName(const QString& name);
QString reportPrinterName();

// Prepares the printer a dialog-less print uses; false when there is none. The default
// chooser takes the report printer above or the system default; tests install one that
// writes PDF files.
using PrinterChooser = std::function<bool(QPrinter&)>;
void setPrinterChooser(PrinterChooser chooser);

class ScopedPrinterChooser {
public:
    explicit ScopedPrinterChooser(PrinterChooser chooser);
    ~ScopedPrinterChooser();
    ScopedPrinterChooser(const ScopedPrinterChooser&) = delete;
    ScopedPrinterChooser& operator=(const ScopedPrinterChooser&) = delete;

private:
    PrinterChooser previous_;
};

} // namespace report
