#pragma once

#include "platform/db/RecordSet.h"
#include "platform/db/RowStream.h"
#include "platform/report/Layout.h"

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <atomic>
#include <memory>
#include <vector>

class QPainter;

namespace report {

// The rows a report reads: its record source, rows still being read (a stream), the rows saved
// in its layout, or none at all.
class RowSource {
public:
    RowSource() = default;
    // `positions`: the layout's names of the rows' columns by position (Layout::positions).
    explicit RowSource(const db::RecordSet& records, QStringList positions = {});
    explicit RowSource(std::shared_ptr<const db::RowStream> stream, QStringList positions = {});
    explicit RowSource(const SavedData* saved, QStringList positions = {});

    // False when the report was given no rows at all: every field then reads as empty.
    bool hasColumns() const;
    // The rows there are now: every row, except for a stream still being read.
    int rowCount() const;
    // Whether more rows may still come (a stream being read).
    bool streaming() const;
    // A stream: waits until row `row` is read, the read has ended or `*stop` turns true; whether
    // the row is there. DbError when the read failed.
    bool waitForRow(int row, const std::atomic<bool>* stop) const;
    int column(const QString& name) const; // -1 when the rows have no such column
    QVariant value(int row, int column) const;

private:
    int byName(const QString& name) const;
    int columnCount() const;
    // A stream's batches read so far, taken over.
    void takeRows() const;

    QStringList positions_;
    mutable db::RecordSet records_;
    bool hasRecords_ = false;
    std::shared_ptr<const db::RowStream> stream_;
    mutable std::vector<std::shared_ptr<const db::RowStream::Batch>> batches_;
    mutable std::vector<int> batchStarts_; // the first row of each batch
    mutable int streamRows_ = 0;
    mutable bool streamEnded_ = false;
    mutable int streamColumns_ = 0;
    const SavedData* saved_ = nullptr;
    QHash<QString, int> savedIndex_;
};

// What a report object holds: its layout, rows, title, parameter fields, margins and
// subreports. Shared by every handle to the object.
struct ReportState {
    std::shared_ptr<const Layout> layout;
    db::RecordSet records;
    // Rows still being read, in place of `records` (ReportDatabase::SetDataSource of a stream).
    std::shared_ptr<const db::RowStream> stream;
    bool hasRecords = false;
    bool savedDataDiscarded = false;
    QString title;
    QVariantList parameters; // position 1 at index 0
    int topMargin = -1;      // twips; -1: the layout's
    int bottomMargin = -1;
    QHash<QString, std::shared_ptr<ReportState>> subreports; // by lower-case name

    RowSource rows() const;
};

// One thing drawn on a page, in twips from the page's top-left corner.
struct DrawItem {
    enum class Kind : quint8 { Text, Rule };
    Kind kind = Kind::Text;
    bool pageNumbers = false; // the text holds page-number markers
    quint16 font = 0;
    int flags = 0; // Qt alignment and wrap flags
    QRectF rect;
    QString text;
};

// A report laid out into pages. Cheap to copy; the pages are shared. A report laid out in the
// background (renderReportInBackground) grows page by page: pagesReady() and isComplete() tell
// how far it is, without waiting; every other member waits for what it needs (pageCount() and
// text() for the whole report, paintPage() for its page).
class RenderedReport {
public:
    RenderedReport() = default;

    QSizeF pageSize() const; // twips
    bool landscape() const;
    int pageCount() const;
    // The pages laid out so far; no waiting.
    int pagesReady() const;
    bool isComplete() const;
    // The share of the detail rows laid out so far, 0 to 1; while the rows are still being read
    // (a stream), the share of those read so far.
    double progress() const;
    // Whether every row of the report has been read (a stream may still be reading).
    bool rowsKnown() const;
    // Why the layout stopped before its end (the rows do not fit the layout); empty when it did
    // not.
    QString error() const;
    // Waits until page `index` (0-based) is laid out; false when the report has no such page.
    bool waitForPage(int index) const;
    // Draws page `index` (0-based) on a painter whose coordinates are twips. While the report
    // is still being laid out, "page of pages" shows the pages laid out so far.
    void paintPage(QPainter& painter, int index) const;
    // The page's text, one entry per printed line, the line's items left to right joined by
    // " | ". What the tests read and what the PDF holds.
    QStringList pageLines(int index) const;
    // The page's single-line texts with the box each takes as drawn (its width the text's own,
    // placed as its cell aligns it), in twips: where two boxes meet, two texts overprint.
    QList<std::pair<QString, QRectF>> textBoxes(int index) const;
    // Every page's lines, pages separated by a form feed.
    QString text() const;

    struct Data;
    struct Job;

private:
    friend RenderedReport renderReport(const ReportState& state);
    friend RenderedReport renderReportInBackground(const ReportState& state);
    void waitUntilComplete() const;
    QString itemText(const DrawItem& item, int page, int pages) const;
    std::shared_ptr<Data> d_;
    std::shared_ptr<Job> job_; // the background layout, stopped when the last copy goes
};

// Lays the report out. Throws ReportError when the layout reads a column its rows lack.
RenderedReport renderReport(const ReportState& state);
// Starts laying the report out in the background and returns at once: a listing of many rows
// shows its first page while the rest is laid out. A layout that fails says so in error().
RenderedReport renderReportInBackground(const ReportState& state);

// Writes one value as a layout format says; `parameters` gives decimals taken from a
// parameter position.
QString formatValue(const QVariant& value, const FormatSpec& format,
                    const QVariantList& parameters);

} // namespace report
