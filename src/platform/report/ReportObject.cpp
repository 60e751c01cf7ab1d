/*
 * Collects what a caller sets on a report and turns it into pages, a print job or a PDF. Report
 * objects, their database and their parameter fields all work on one shared ReportState, so a
 * change through one handle shows in the others. Rendering reads that state into a RenderedReport;
 * printing and PDF export then both set the page with setUpPrinterPage() and draw through
 * printReport(). The printer name and the printer chooser are shared by the whole process.
 */
#include "platform/report/ReportObject.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

// The report keeps a clone, not the caller's record set. Dropping the stream leaves a single
// source of rows.
void ReportDatabase::SetDataSource(const db::RecordSet& records) {
    s_->records = records.clone();
    s_->stream.reset();
    s_->hasRecords = true;
}

// The reverse of the overload above: the records are emptied, and hasRecords is set for a stream
// too.
void ReportDatabase::SetDataSource(std::shared_ptr<const db::RowStream> rows) {
    s_->records = db::RecordSet();
    s_->stream = std::move(rows);
    s_->hasRecords = true;
}

// Grows the list up to the position: setting position 3 on an empty list makes three entries, the
// first two invalid variants, and stores the value at index 2.
void ParameterField::SetValue(const QVariant& value) {
    if (s_->parameters.size() < position_)
        s_->parameters.resize(position_);
    s_->parameters[position_ - 1] = value;
}

// Reading never grows the list; a position beyond its end gives an invalid variant.
QVariant ParameterField::value() const {
    return position_ <= s_->parameters.size() ? s_->parameters[position_ - 1] : QVariant();
}

// Position 0 would become index -1 in the field's value() and SetValue(), so it is refused here.
ParameterField ParameterFieldList::Item(int position) const {
    if (position < 1)
        throw ReportError(
            QStringLiteral("Parameter field positions start at 1, not %1.").arg(position));
    return ParameterField(s_, position);
}

// Counts the entries held so far, gaps included, not the parameters the layout refers to.
int ParameterFieldList::count() const {
    return static_cast<int>(s_->parameters.size());
}

ReportObject::ReportObject(std::shared_ptr<const Layout> layout)
    : s_(std::make_shared<ReportState>()) {
    s_->layout = std::move(layout);
}

// The methods that change or render the report come through here and throw on an empty handle,
// while the plain getters return an empty value or -1 instead.
std::shared_ptr<ReportState> ReportObject::state() const {
    if (!s_)
        throw ReportError(QStringLiteral("The report object holds no layout."));
    return s_;
}

QString ReportObject::layoutName() const {
    return s_ && s_->layout ? s_->layout->name : QString();
}

std::shared_ptr<const Layout> ReportObject::layout() const {
    return s_ ? s_->layout : nullptr;
}

ReportObject ReportObject::OpenSubreport(const QString& name) const {
    const auto s = state();
    const auto layout = s->layout->subreport(name);
    if (!layout)
        throw ReportError(QStringLiteral("The report \"%1\" has no subreport \"%2\".")
                              .arg(s->layout->name, name));
    // A reference into the parent's hash, so the state made below is stored there. Opening the
    // same subreport again, in whatever case the layout accepts, returns the same state, and rows
    // set on it reach the parent's rendering.
    auto& sub = s->subreports[name.toLower()];
    if (!sub) {
        sub = std::make_shared<ReportState>();
        sub->layout = layout;
    }
    ReportObject r;
    r.s_ = sub;
    return r;
}

void ReportObject::DiscardSavedData() {
    const auto s = state();
    // Only a flag in this report's state: the layout is const and may be shared with other report
    // objects.
    s->savedDataDiscarded = true;
    for (const auto& sub : std::as_const(s->subreports))
        sub->savedDataDiscarded = true;
}

QString ReportObject::ReportTitle() const {
    return s_ ? s_->title : QString();
}
void ReportObject::SetReportTitle(const QString& title) {
    state()->title = title;
}
int ReportObject::TopMargin() const {
    return s_ ? s_->topMargin : -1;
}
void ReportObject::SetTopMargin(int twips) {
    // -1 is kept for "use the layout's margin", so a negative value becomes 0, an explicit margin
    // of nothing.
    state()->topMargin = std::max(0, twips);
}
int ReportObject::BottomMargin() const {
    return s_ ? s_->bottomMargin : -1;
}
void ReportObject::SetBottomMargin(int twips) {
    state()->bottomMargin = std::max(0, twips);
}

RenderedReport ReportObject::render() const {
    return renderReport(*state());
}

RenderedReport ReportObject::renderInBackground() const {
    return renderReportInBackground(*state());
}

namespace {

// Goes down through the subreports, since each state can hold a stream of its own.
void stopStreams(const ReportState& state) {
    if (state.stream)
        state.stream->stop();
    for (const std::shared_ptr<ReportState>& sub : state.subreports)
        if (sub)
            stopStreams(*sub);
}

} // namespace

// Does nothing on an empty handle instead of throwing.
void ReportObject::stopReading() const {
    if (s_)
        stopStreams(*s_);
}

namespace {

PrinterChooser& chooser() {
    static PrinterChooser c;
    return c;
}

QString& chosenPrinterName() {
    static QString name;
    return name;
}

// Tries the chosen printer, then the system's default, then the first one available. A chosen name
// the system doesn't know gives a null info and falls through to the next step. False means there
// is no printer at all.
bool defaultChooser(QPrinter& printer) {
    QPrinterInfo info;
    if (!chosenPrinterName().isEmpty())
        info = QPrinterInfo::printerInfo(chosenPrinterName());
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    if (info.isNull())
        return false;
    printer.setPrinterName(info.printerName());
    return true;
}

} // namespace

void setUpPrinterPage(QPrinter& printer, const RenderedReport& report) {
    // An A4 page lying down, 16838 by 11906 twips, is about 297 by 210 mm; it is passed on as 210
    // by 297 with the orientation Landscape.
    const QSizeF mm = report.pageSize() / kTwipsPerMm;
    // Page sizes are given upright; the orientation turns them.
    const QSizeF upright(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height()));
    // Drawing positions count from the corner of the page, so the origin must be the paper's
    // corner and not that of the printable area.
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(upright, QPageSize::Millimeter),
                    report.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0)));
}

bool printWithDialog(const RenderedReport& report, QWidget* parent) {
    // On a report laid out in the background this waits for the last page, which the dialog's page
    // range needs as well.
    if (report.pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinterPage(printer, report);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, report.pageCount());
    if (ui::execModal(dialog) != QDialog::Accepted)
        return false;
    // 0 stands for no limit; printReport() turns it into the first or last page.
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    // The dialog may have changed the paper; the report's page stays what the layout says.
    setUpPrinterPage(printer, report);
    if (!printReport(report, printer, from, to)) {
        ui::msgCritical(QStringLiteral("The report could not be printed."),
                        QStringLiteral("Print Report"), parent);
        return false;
    }
    return true;
}

// False when the file cannot be opened for writing, as the painter then fails to begin.
bool writePdf(const RenderedReport& report, const QString& path, const QString& documentName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(documentName);
    setUpPrinterPage(printer, report);
    return printReport(report, printer);
}

bool printReport(const RenderedReport& report, QPrinter& printer, int from, int to) {
    const int pages = report.pageCount();
    if (pages == 0)
        return false;
    // Pages count from 1 here. With 10 pages, 0 to 0 prints 1 to 10, and 8 to 20 prints 8 to 10.
    from = from < 1 ? 1 : std::min(from, pages);
    to = to < 1 ? pages : std::min(to, pages);
    // A printer that cannot make copies itself gets the pages once per copy.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // There are 1440 twips to the inch, so at 600 dpi the scale is about 0.417 and 1440 twips
    // cover 600 device pixels.
    const double scale = printer.resolution() / 1440.0;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    bool first = true;
    // The copies form the outer loop, so they come out collated: 1, 2, 3, then 1, 2, 3 again.
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = from; page <= to; ++page) {
            // Beginning the painter already opened the first sheet; a new page is asked for before
            // each later one, also between copies, or the job would start with a blank sheet.
            if (!first && !printer.newPage())
                return false;
            first = false;
            report.paintPage(painter, page - 1);
        }
    }
    return painter.end();
}

bool ReportObject::PrintOut(bool promptUser, QWidget* parent) const {
    // Laid out before a printer is chosen, so a layout that throws does so before any dialog
    // appears.
    const RenderedReport pages = render();
    if (promptUser)
        return printWithDialog(pages, parent);
    QPrinter printer(QPrinter::HighResolution);
    const bool found = chooser() ? chooser()(printer) : defaultChooser(printer);
    if (!found) {
        ui::msgInformation(
            QStringLiteral("No printer is installed on this workstation, so the report "
                           "was not printed. Install a printer and print it again."),
            QStringLiteral("Print Report"), parent);
        return false;
    }
    // Comes after the chooser, so the layout's page size replaces whatever paper the chooser set.
    setUpPrinterPage(printer, pages);
    if (!printReport(pages, printer)) {
        // A chooser may direct the output to a file, which leaves no printer name to show.
        ui::msgCritical(QStringLiteral("The report could not be sent to the printer \"%1\".")
                            .arg(printer.printerName().isEmpty() ? printer.outputFileName()
                                                                 : printer.printerName()),
                        QStringLiteral("Print Report"), parent);
        return false;
    }
    return true;
}

bool ReportObject::exportToPdf(const QString& path) const {
    return writePdf(render(), path, s_->title.isEmpty() ? layoutName() : s_->title);
}

// The name isn't checked here; defaultChooser() looks it up at each print.
void setReportPrinterName(const QString& name) {
    chosenPrinterName() = name;
}
QString reportPrinterName() {
    return chosenPrinterName();
}

// An empty chooser brings defaultChooser() back into use.
void setPrinterChooser(PrinterChooser c) {
    chooser() = std::move(c);
}

// The current chooser is copied before the body replaces it, and the destructor puts it back.
// Nested scopes must therefore end in reverse order.
ScopedPrinterChooser::ScopedPrinterChooser(PrinterChooser c) : previous_(chooser()) {
    chooser() = std::move(c);
}

ScopedPrinterChooser::~ScopedPrinterChooser() {
    chooser() = std::move(previous_);
}

} // namespace report
