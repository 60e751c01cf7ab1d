#include "platform/report/Renderer.h"

#include "platform/db/Rounding.h"
#include "platform/ui/DateText.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace report {

namespace {

// Page-number markers: drawn texts get the numbers when the page count is known.
constexpr QChar kPageMarker(0xE000);
constexpr QChar kPagesMarker(0xE001);

constexpr double kCellPadding = 40; // twips either side of a cell's text
constexpr double kRulePen = 12;     // twips

const QLocale& numberLocale() {
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
}

double toNumber(const QVariant& v) {
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d;
    return v.toString().trimmed().toDouble();
}

QString naturalText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return ui::formatDate(v.toDate());
    case QMetaType::QDateTime:
        return ui::formatDateTime(v.toDateTime(), QStringLiteral("dd-MMM-yyyy hh:mm"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case QMetaType::Double:
    case QMetaType::Float: {
        FormatSpec f;
        f.kind = FormatKind::Amount;
        return formatValue(v, f, {});
    }
    default:
        return v.toString();
    }
}

// units / 10^decimals written out: the whole digits (at least one, in threes with "," for
// `thousands`), a point and the decimals; a "-" before a value below 0 when `signed`. What
// QLocale (English, United States) and QString::number write for the number with its decimals.
QString decimalText(const db::RoundedDecimal& r, bool thousands, bool withSign) {
    char digits[24];
    quint64 magnitude = r.units < 0 ? 0 - static_cast<quint64>(r.units) : r.units;
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    while (count <= r.decimals)
        digits[count++] = '0';
    char out[48];
    int at = 0;
    if (withSign && r.units < 0)
        out[at++] = '-';
    for (int i = count - 1; i >= 0; --i) {
        out[at++] = digits[i];
        const int place = i - r.decimals; // whole digits still to come after this one
        if (thousands && place > 0 && place % 3 == 0)
            out[at++] = ',';
        if (i == r.decimals && r.decimals > 0)
            out[at++] = '.';
    }
    return QString::fromLatin1(out, at);
}

} // namespace

QString formatValue(const QVariant& value, const FormatSpec& format,
                    const QVariantList& parameters) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (format.kind) {
    case FormatKind::Text:
        return naturalText(value);
    case FormatKind::Date: {
        const QDate d = db::toDate(value);
        return d.isValid() ? ui::formatDate(d) : value.toString();
    }
    case FormatKind::DateTime: {
        const QDateTime d = db::toDateTime(value);
        return d.isValid() ? ui::formatDateTime(d, QStringLiteral("dd-MMM-yyyy hh:mm"))
                           : value.toString();
    }
    case FormatKind::Amount:
    case FormatKind::Number:
    case FormatKind::Integer: {
        int decimals = format.kind == FormatKind::Integer ? 0 : format.decimals;
        if (format.decimalsParam > 0) {
            const int i = format.decimalsParam - 1;
            decimals =
                i < parameters.size() ? static_cast<int>(std::lround(toNumber(parameters[i]))) : 0;
        }
        decimals = std::clamp(decimals, 0, 8);
        const bool thousands = format.thousands && format.kind != FormatKind::Integer;
        const double number = toNumber(value);
        // Every decimal the value holds, to the four stored: as many as it needs beyond those
        // asked for.
        if (format.allDecimals && decimals < 4) {
            if (const std::optional<db::RoundedDecimal> r = db::roundedDecimal(number, 4)) {
                qint64 units = r->units;
                int kept = 4;
                while (kept > decimals && units % 10 == 0) {
                    units /= 10;
                    --kept;
                }
                decimals = kept;
            }
        }
        // The rounded value's own digits, as the number's text below would give them.
        if (const std::optional<db::RoundedDecimal> r = db::roundedDecimal(number, decimals)) {
            if (format.blankZero && r->units == 0)
                return {};
            QString s = decimalText(*r, thousands, !format.drCr);
            if (format.drCr && r->units != 0)
                s += r->units > 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr");
            return s;
        }
        const double n = db::roundHalfEven(number, decimals);
        if (format.blankZero && n == 0)
            return {};
        const double shown = format.drCr ? std::abs(n) : n;
        QString s = thousands ? numberLocale().toString(shown, 'f', decimals)
                              : QString::number(shown, 'f', decimals);
        if (s.startsWith(u'-') && n == 0)
            s.remove(0, 1); // no "-0.00"
        if (format.drCr && n != 0)
            s += n > 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr");
        return s;
    }
    }
    return value.toString();
}

// ---------------------------------------------------------------------------------------------

RowSource::RowSource(const db::RecordSet& records, QStringList positions)
    : positions_(std::move(positions)), records_(records.clone()), hasRecords_(true) {}

RowSource::RowSource(std::shared_ptr<const db::RowStream> stream, QStringList positions)
    : positions_(std::move(positions)), stream_(std::move(stream)) {}

RowSource::RowSource(const SavedData* saved, QStringList positions)
    : positions_(std::move(positions)), saved_(saved) {
    for (int i = 0; i < saved->columns.size(); ++i)
        savedIndex_.insert(saved->columns[i].toLower(), i);
}

bool RowSource::hasColumns() const {
    return hasRecords_ || stream_ || saved_ != nullptr;
}

bool RowSource::streaming() const {
    return stream_ && !streamEnded_;
}

void RowSource::takeRows() const {
    if (!stream_ || streamEnded_)
        return;
    // The end first: every batch is published before the read says it has ended.
    const bool ended = stream_->isComplete();
    stream_->takeBatches(batches_);
    if (batches_.empty()) {
        streamEnded_ = ended;
        return;
    }
    const int columns = stream_->fieldCount();
    streamColumns_ = columns;
    int rows = 0;
    batchStarts_.clear();
    for (const auto& b : batches_) {
        batchStarts_.push_back(rows);
        rows += columns > 0 ? static_cast<int>(b->size()) / columns : 0;
    }
    streamRows_ = rows;
    streamEnded_ = ended;
}

bool RowSource::waitForRow(int row, const std::atomic<bool>* stop) const {
    if (!stream_)
        return row < rowCount();
    if (row < streamRows_)
        return true;
    if (!streamEnded_) {
        stream_->waitForRows(row + 1, stop);
        takeRows();
    }
    if (streamEnded_ && !stream_->error().isEmpty() && !(stop && *stop))
        throw db::DbError(stream_->error(), stream_->sql(), stream_->errorCode());
    return row < streamRows_;
}

int RowSource::rowCount() const {
    if (hasRecords_)
        return records_.recordCount();
    if (stream_) {
        takeRows();
        return streamRows_;
    }
    if (saved_)
        return static_cast<int>(saved_->rows.size());
    return 0;
}

int RowSource::columnCount() const {
    if (hasRecords_)
        return records_.fieldCount();
    if (stream_)
        return stream_->fieldCount();
    if (saved_)
        return static_cast<int>(saved_->columns.size());
    return 0;
}

int RowSource::column(const QString& name) const {
    if (const int at = positions_.indexOf(name.toLower()); at >= 0)
        return at < columnCount() ? at : -1;
    return byName(name);
}

int RowSource::byName(const QString& name) const {
    if (hasRecords_)
        return records_.fieldIndex(name);
    if (stream_)
        return stream_->fieldIndex(name);
    if (saved_)
        return savedIndex_.value(name.toLower(), -1);
    return -1;
}

QVariant RowSource::value(int row, int column) const {
    if (stream_) {
        if (column < 0 || row < 0)
            return {};
        if (row >= streamRows_)
            takeRows();
        if (row >= streamRows_ || column >= streamColumns_)
            return {};
        // The batch whose first row is the last at or before `row`.
        const std::size_t b = static_cast<std::size_t>(
                                  std::upper_bound(batchStarts_.begin(), batchStarts_.end(), row) -
                                  batchStarts_.begin()) -
                              1;
        return batches_[b]->at((row - batchStarts_[b]) * streamColumns_ + column);
    }
    if (column < 0 || row < 0 || row >= rowCount())
        return {};
    if (hasRecords_) {
        if (records_.position() != row)
            records_.moveTo(row);
        return records_.value(column);
    }
    return saved_->rows[row].value(column);
}

RowSource ReportState::rows() const {
    const QStringList positions = layout ? layout->positions : QStringList();
    if (stream)
        return RowSource(stream, positions);
    if (hasRecords)
        return RowSource(records, positions);
    if (layout && layout->hasSavedData && !savedDataDiscarded)
        return RowSource(&layout->savedData, positions);
    return RowSource();
}

// ---------------------------------------------------------------------------------------------

// The pages of a report and how far their layout is; written by the layout (maybe on another
// thread), read by the viewer.
struct RenderedReport::Data {
    QSizeF pageSize;
    bool landscape = false;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    QVector<QFont> fonts;
    QVector<QVector<DrawItem>> pages;
    bool complete = false;
    QString error;
    std::atomic<bool> cancel{false};
    std::atomic<int> rowsDone{0};
    std::atomic<int> rowsTotal{0};
    // Rows still being read: those read so far; rowsTotal once every one is.
    std::atomic<int> rowsRead{0};
    std::atomic<bool> rowsKnown{true};
};

// A layout running on its own thread; stopping it is asking it to stop and waiting.
struct RenderedReport::Job {
    std::shared_ptr<RenderedReport::Data> data;
    std::thread thread;
    ~Job() {
        data->cancel = true;
        if (thread.joinable())
            thread.join();
    }
};

namespace {

// Thrown inside the layout when the report it lays out is no longer wanted.
struct LayoutCancelled {};

struct Scope {
    int first = 0;
    int last = -1; // inclusive; last < first: no rows
    int row = -1;  // the row {field:} reads
    // The scope runs to the end of the group at `openLevel` that starts at `first` (-1: to the
    // end of the rows), which is known only once the rows up to there are read: `last`, and
    // `row` with `rowAtLast`, are found when a value needs them (Composer::resolve), so that a
    // page that needs no total waits for no rows past its own.
    bool open = false;
    int openLevel = -1;
    bool rowAtLast = false;
};

// How one running-balance column adds up, row after row.
struct RunningPlan {
    int column = 0;
    double start = 0;
    double side = 1;
    int resetLevel = -1;
    QVector<int> add, sub;
    int startData = -1;
    int onceData = -1;
    int part = 0;
    bool eachRow = false;
    double balance = 0;
};

// One report or subreport being laid out: its layout, rows and the values worked out from them.
// Rows still being read (a stream) are taken as the layout reaches them: `rowCount` counts the
// rows there so far, and has() waits for the next ones.
struct Context {
    const ReportState* state = nullptr;
    const Layout* layout = nullptr;
    RowSource rows;
    mutable int rowCount = 0;    // the rows read, their breaks and balances worked out
    mutable bool allRows = true; // no row is still to come
    const std::atomic<bool>* cancel = nullptr;
    RenderedReport::Data* progress = nullptr; // the top report's: told how many rows are read
    QVector<int> columnData;                  // record-source column of each layout column
    QVector<int> onlyWhereData; // record-source column of each column's condition, or -1
    mutable QVector<QVector<double>> running; // per layout column, one value per row
    QVector<double> runningStart;    // per layout column, the value a running balance starts at
    QVector<int> groupData;          // record-source column of each group
    mutable QVector<int> breakLevel; // per row: the outermost group that starts there
    mutable QVector<RunningPlan> plans;
    int nextRow = 0; // the next detail row to print

    // Whether row `r` exists, waiting for it while the rows are still being read.
    bool has(int r) const {
        if (r < rowCount)
            return true;
        if (allRows)
            return false;
        rows.waitForRow(r, cancel);
        if (cancel && *cancel)
            throw LayoutCancelled();
        workOut(rows.rowCount());
        if (progress)
            progress->rowsRead = rowCount;
        if (!rows.streaming()) {
            allRows = true;
            if (progress) {
                progress->rowsTotal = rowCount;
                progress->rowsKnown = true;
            }
        }
        return r < rowCount;
    }

    // Every row, waiting for the rest of them: their number.
    int count() const {
        while (!allRows)
            has(rowCount);
        return rowCount;
    }

    // The group breaks and running balances of the rows up to `to`.
    void workOut(int to) const {
        const int groups = static_cast<int>(layout->groups.size());
        for (int r = rowCount; r < to; ++r) {
            // Where groups change: the outermost group whose value differs from the row before.
            int level = groups;
            if (r == 0) {
                level = 0;
            } else {
                for (int g = 0; g < groups; ++g) {
                    if (rows.value(r, groupData[g]) != rows.value(r - 1, groupData[g])) {
                        level = g;
                        break;
                    }
                }
            }
            breakLevel.push_back(level);
            // Running balances, started again where their group starts.
            for (RunningPlan& p : plans) {
                const bool restart =
                    r == 0 || p.eachRow || (p.resetLevel >= 0 && level <= p.resetLevel);
                if (restart)
                    p.balance = p.startData >= 0 ? toNumber(rows.value(r, p.startData)) : p.start;
                const bool repeated = p.onceData >= 0 && !restart &&
                                      rows.value(r, p.onceData) == rows.value(r - 1, p.onceData);
                if (!repeated) {
                    for (int a : p.add)
                        p.balance += p.side * toNumber(rows.value(r, a));
                    for (int b : p.sub)
                        p.balance -= p.side * toNumber(rows.value(r, b));
                }
                running[p.column].push_back(p.part == 0 ? p.balance
                                                        : std::max(0.0, p.part * p.balance));
            }
        }
        rowCount = std::max(rowCount, to);
    }

    [[noreturn]] void missing(const QString& name) const {
        throw ReportError(
            QStringLiteral("The report \"%1\" reads the column \"%2\", which its rows do not have.")
                .arg(layout->name, name));
    }

    // Whether layout column `ci` shows a value at `row` (a column of some rows only).
    bool shows(int ci, int row) const {
        if (const int p = layout->columns[ci].onlyWhereParam; p > 0)
            return paramReads(p, layout->columns[ci].onlyWhereValue);
        const int w = onlyWhereData.value(ci, -1);
        if (w < 0)
            return true;
        return rows.value(row, w).toString().trimmed().compare(layout->columns[ci].onlyWhereValue,
                                                               Qt::CaseInsensitive) == 0;
    }

    // Whether parameter `position` (1-based) reads `value` (trimmed, without regard to case).
    bool paramReads(int position, const QString& value) const {
        return state->parameters.value(position - 1)
                   .toString()
                   .trimmed()
                   .compare(value, Qt::CaseInsensitive) == 0;
    }

    // Whether group `g` reads an optional field these rows lack: such a group prints neither
    // header nor footer (a shared layout whose other callers' rows are not grouped).
    bool groupAbsent(int g) const {
        return groupData.value(g, -1) < 0 && rows.hasColumns() &&
               layout->isOptionalField(layout->groups[g].field);
    }

    // The caption a column shows over these rows: with `captions`, that of the first of its
    // field's names the rows have (none when they have none).
    QString captionOf(const Column& col) const {
        if (col.captionParam > 0 && paramReads(col.captionParam, col.captionParamValue))
            return col.paramCaption;
        if (col.captions.isEmpty())
            return col.caption;
        const QStringList names = QStringList{col.field} + col.otherFields;
        for (int i = 0; i < names.size(); ++i)
            if (!rows.hasColumns() || rows.column(names[i]) >= 0)
                return col.captions.value(i);
        return QString();
    }

    int dataColumn(const QString& name) const {
        const int c = rows.column(name);
        if (c < 0 && rows.hasColumns() && !layout->isOptionalField(name))
            missing(name);
        return c;
    }

    // A column's field, or the first of its other names that the rows have.
    int dataColumn(const Column& col) const {
        if (rows.column(col.field) < 0)
            for (const QString& other : col.otherFields)
                if (const int c = rows.column(other); c >= 0)
                    return c;
        return dataColumn(col.field);
    }
};

class Composer {
public:
    Composer(const ReportState& top, std::shared_ptr<RenderedReport::Data> data)
        : top_(top), data_(std::move(data)) {
        const Layout& l = *top.layout;
        data_->pageSize = l.pageSize;
        data_->landscape = l.landscape;
        marginTop_ = top.topMargin >= 0 ? top.topMargin : l.marginTop;
        marginBottom_ = top.bottomMargin >= 0 ? top.bottomMargin : l.marginBottom;
        if (l.pageSize.height() - marginTop_ - marginBottom_ < 1440)
            throw ReportError(
                QStringLiteral("The margins of the report \"%1\" leave no room on the page.")
                    .arg(l.name));
        left_ = l.marginLeft;
    }

    void run() {
        Context ctx = makeContext(top_);
        topCtx_ = &ctx;
        data_->rowsTotal = ctx.rowCount;
        data_->rowsRead = ctx.rowCount;
        data_->rowsKnown = ctx.allRows;
        ctx.progress = data_.get();
        footerHeight_ = 0;
        for (const Line& line : top_.layout->pageFooter)
            footerHeight_ += lineHeight(ctx, line, Scope{});
        bottom_ = top_.layout->pageSize.height() - marginBottom_ - footerHeight_;

        openPage();
        const Scope all = wholeReport();
        emitLines(ctx, top_.layout->reportHeader, all);
        if (!pageHeaderDone_)
            emitPageHeader();
        emitBody(ctx);
        emitLines(ctx, top_.layout->summary, all);
        data_->rowsDone = ctx.rowCount;
        closePage(true);
    }

private:
    // ---- contexts and values ---------------------------------------------------------------

    Context makeContext(const ReportState& state) {
        Context c;
        c.state = &state;
        c.layout = state.layout.get();
        c.rows = state.rows();
        c.cancel = &data_->cancel;
        // Rows still being read: the columns are known with the first of them.
        if (c.rows.streaming()) {
            c.rows.waitForRow(0, c.cancel);
            if (data_->cancel)
                throw LayoutCancelled();
        }
        const Layout& l = *c.layout;
        for (const Column& col : l.columns) {
            c.columnData.push_back(col.running ? -1 : c.dataColumn(col));
            c.onlyWhereData.push_back(
                col.onlyWhereField.isEmpty() ? -1 : c.dataColumn(col.onlyWhereField));
        }
        for (const Group& g : l.groups)
            c.groupData.push_back(c.dataColumn(g.field));
        const int groups = static_cast<int>(l.groups.size());

        c.running.resize(l.columns.size());
        c.runningStart.resize(l.columns.size());
        for (int i = 0; i < l.columns.size(); ++i) {
            const Column& col = l.columns[i];
            if (!col.running)
                continue;
            const double start = toNumber(rawValue(c, col.runningSpec.start, Scope{}));
            c.runningStart[i] = start;
            const double side = !col.runningSpec.side.isEmpty() &&
                                        toNumber(rawValue(c, col.runningSpec.side, Scope{})) < 0
                                    ? -1
                                    : 1;
            int resetLevel = -1;
            for (int g = 0; g < groups; ++g)
                if (l.groups[g].field.compare(col.runningSpec.resetOnGroup, Qt::CaseInsensitive) ==
                    0)
                    resetLevel = g;
            // A name of a layout column reads that column's field (whichever of its names the
            // rows have); any other name is a field of the rows.
            const auto fieldOf = [&](const QString& name) {
                const int other = l.columnIndex(name);
                return other >= 0 && !l.columns[other].running ? c.columnData[other]
                                                               : c.dataColumn(name);
            };
            RunningPlan p;
            p.column = i;
            p.start = start;
            p.side = side;
            p.resetLevel = resetLevel;
            for (const QString& f : col.runningSpec.add)
                p.add << fieldOf(f);
            for (const QString& f : col.runningSpec.subtract)
                p.sub << fieldOf(f);
            p.startData = col.runningSpec.startField.isEmpty()
                              ? -1
                              : c.dataColumn(col.runningSpec.startField);
            p.onceData =
                col.runningSpec.oncePer.isEmpty() ? -1 : c.dataColumn(col.runningSpec.oncePer);
            p.part = col.runningSpec.part;
            p.eachRow = col.runningSpec.eachRow;
            p.balance = start;
            c.plans.push_back(p);
        }
        c.rowCount = 0;
        c.workOut(c.rows.rowCount());
        c.allRows = !c.rows.streaming();
        return c;
    }

    // The whole report's rows, their end found when a value needs it.
    static Scope wholeReport() {
        Scope s;
        s.open = true;
        s.rowAtLast = true;
        return s;
    }

    // The scope with its end found (waiting for the rows up to there).
    static Scope resolve(const Context& c, const Scope& s) {
        if (!s.open)
            return s;
        Scope r = s;
        r.open = false;
        r.last = s.openLevel < 0 ? c.count() - 1 : groupEnd(c, s.openLevel, s.first);
        if (s.rowAtLast)
            r.row = r.last >= r.first ? r.last : -1;
        return r;
    }

    // The value a named column or field has at `row`, with the format it prints in.
    QVariant namedValue(const Context& c, const QString& name, int row, const FormatSpec** format) {
        const int ci = c.layout->columnIndex(name);
        if (ci >= 0) {
            if (format)
                *format = &c.layout->columns[ci].format;
            if (row < 0 || row >= c.rowCount)
                return {};
            if (!c.shows(ci, row))
                return {};
            if (c.layout->columns[ci].running)
                return c.running[ci][row];
            return c.rows.value(row, c.columnData[ci]);
        }
        const int dc = c.dataColumn(name);
        if (row < 0 || row >= c.rowCount)
            return {};
        return c.rows.value(row, dc);
    }

    double sum(const Context& c, const QString& name, const Scope& s, const FormatSpec** format) {
        const int ci = c.layout->columnIndex(name);
        int dc = -1;
        if (ci >= 0) {
            if (format)
                *format = &c.layout->columns[ci].format;
            dc = c.columnData[ci];
        } else {
            dc = c.dataColumn(name);
        }
        double total = 0;
        for (int r = s.first; r <= s.last; ++r) {
            if (ci >= 0 && !c.shows(ci, r))
                continue;
            total += (ci >= 0 && c.layout->columns[ci].running) ? c.running[ci][r]
                                                                : toNumber(c.rows.value(r, dc));
        }
        return total;
    }

    // One placeholder's value and the format it prints in when the layout names none.
    QVariant segmentValue(const Context& c, const Template::Segment& seg, const Scope& scope,
                          FormatSpec* format) {
        const FormatSpec* columnFormat = nullptr;
        QVariant v;
        // Only what reads the scope's end waits for the rows up to it.
        const bool needsEnd = seg.kind == Template::Kind::Count ||
                              seg.kind == Template::Kind::Last || seg.kind == Template::Kind::End ||
                              seg.kind == Template::Kind::Sum ||
                              (seg.kind == Template::Kind::Field && scope.rowAtLast);
        const Scope s = needsEnd ? resolve(c, scope) : scope;
        switch (seg.kind) {
        case Template::Kind::Literal:
            return seg.text;
        case Template::Kind::Title:
            return c.state->title;
        case Template::Kind::Page:
            return QString(kPageMarker);
        case Template::Kind::Pages:
            return QString(kPagesMarker);
        case Template::Kind::Param:
            return seg.position - 1 < c.state->parameters.size()
                       ? c.state->parameters[seg.position - 1]
                       : QVariant();
        case Template::Kind::Count:
            format->kind = FormatKind::Integer;
            return s.last >= s.first ? s.last - s.first + 1 : 0;
        case Template::Kind::Field:
            v = namedValue(c, seg.text, s.row, &columnFormat);
            break;
        case Template::Kind::First: {
            const bool any = s.open ? c.has(s.first) : s.last >= s.first;
            v = namedValue(c, seg.text, any ? s.first : -1, &columnFormat);
            break;
        }
        case Template::Kind::Last:
            v = namedValue(c, seg.text, s.last >= s.first ? s.last : -1, &columnFormat);
            break;
        case Template::Kind::End: {
            // A running balance after the scope's last row; where the scope has none, the value
            // it starts at (a ledger's closing balance is its opening when nothing moved).
            const int ci = c.layout->columnIndex(seg.text);
            if (ci >= 0 && c.layout->columns[ci].running && s.last < s.first) {
                columnFormat = &c.layout->columns[ci].format;
                v = c.runningStart[ci];
            } else {
                v = namedValue(c, seg.text, s.last >= s.first ? s.last : -1, &columnFormat);
            }
            break;
        }
        case Template::Kind::Sum: {
            v = sum(c, seg.text, s, &columnFormat);
            format->kind = FormatKind::Amount;
            if (columnFormat && columnFormat->kind != FormatKind::Text)
                *format = *columnFormat;
            return v;
        }
        }
        if (columnFormat)
            *format = *columnFormat;
        return v;
    }

    QVariant rawValue(const Context& c, const Template& t, const Scope& s) {
        if (t.segments.size() == 1 && t.segments[0].kind != Template::Kind::Literal) {
            FormatSpec f;
            return segmentValue(c, t.segments[0], s, &f);
        }
        return evalText(c, t, s, nullptr);
    }

    QString evalText(const Context& c, const Template& t, const Scope& s, const Cell* cell) {
        QString out;
        for (const Template::Segment& seg : t.segments) {
            if (seg.kind == Template::Kind::Literal) {
                out += seg.text;
                continue;
            }
            FormatSpec f;
            const QVariant v = segmentValue(c, seg, s, &f);
            if (seg.kind == Template::Kind::Page || seg.kind == Template::Kind::Pages) {
                out += v.toString();
                continue;
            }
            // A cell's own format rules its values; a cell under a column lends the column's
            // format to the parameters that are numbers or dates (an opening balance), not to
            // texts.
            if (cell && cell->formatExplicit)
                f = cell->format;
            else if (cell && cell->formatSet && seg.kind == Template::Kind::Param &&
                     v.typeId() != QMetaType::QString && !v.isNull())
                f = cell->format;
            if (seg.hasFormat)
                f = seg.format;
            out += formatValue(v, f, c.state->parameters);
        }
        return out;
    }

    // ---- fonts and measuring ---------------------------------------------------------------

    quint16 fontIndex(const FontSpec& spec) {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(spec.family)
                                .arg(spec.size)
                                .arg(spec.bold)
                                .arg(spec.italic)
                                .arg(spec.underline);
        const auto it = fontIds_.constFind(key);
        if (it != fontIds_.constEnd())
            return it.value();
        QFont font(spec.family);
        font.setPixelSize(
            std::max(1, static_cast<int>(std::lround(spec.size * 20)))); // points -> twips
        font.setBold(spec.bold == 1);
        font.setItalic(spec.italic == 1);
        font.setUnderline(spec.underline == 1);
        font.setKerning(false);
        // No ligatures where a script needs no shaping (Latin): a PDF's text then holds "fi" and
        // "ff" as their letters, and a search for "Profit" finds it; Urdu is still shaped.
        font.setStyleStrategy(QFont::PreferNoShaping);
        const std::lock_guard<std::mutex> lock(data_->mutex);
        const quint16 id = static_cast<quint16>(data_->fonts.size());
        data_->fonts.push_back(font);
        metrics_.push_back(QFontMetricsF(font));
        fontIds_.insert(key, id);
        return id;
    }

    double rowHeight(quint16 font) const { return metrics_[font].lineSpacing() + kCellPadding; }

    double wrappedHeight(quint16 font, double width, const QString& text) const {
        const QRectF r = metrics_[font].boundingRect(
            QRectF(0, 0, std::max(1.0, width - 2 * kCellPadding), 1e7), Qt::TextWordWrap, text);
        return std::max(r.height(), metrics_[font].lineSpacing()) + kCellPadding;
    }

    // Every cell's text starts at the top of its row (after half the padding, see paintPage),
    // so the cells of a row that has a wrapped cell share the first line.
    static int alignFlags(Align a) {
        switch (a) {
        case Align::Left:
            return Qt::AlignLeft | Qt::AlignTop;
        case Align::Center:
            return Qt::AlignHCenter | Qt::AlignTop;
        case Align::Right:
            return Qt::AlignRight | Qt::AlignTop;
        }
        return Qt::AlignLeft | Qt::AlignTop;
    }

    // ---- lines ---------------------------------------------------------------------------

    struct Placed {
        DrawItem item;
        bool numeric = false;
    };

    // The items of one text line (not yet placed vertically), and its height; empty when every
    // cell is empty and the line has no rule.
    bool buildLine(const Context& c, const Line& line, const Scope& s, QVector<DrawItem>& items,
                   double& height) {
        items.clear();
        height = 0;
        if (!line.withField.isEmpty() && c.rows.column(line.withField) < 0)
            return false;
        if (!line.withoutField.isEmpty() && c.rows.column(line.withoutField) >= 0)
            return false;
        const FontSpec lineFont = line.font.over(c.layout->font);
        bool anyText = false;
        for (const Cell& cell : line.cells) {
            if (cell.onlyWhereParam > 0 && !c.paramReads(cell.onlyWhereParam, cell.onlyWhereValue))
                continue;
            DrawItem it;
            it.text = evalText(c, cell.text, s, &cell);
            if (it.text.isEmpty())
                continue;
            anyText = true;
            const FontSpec cellFont = cell.font.over(lineFont);
            it.font = fontIndex(cellFont);
            it.pageNumbers = cell.text.usesPageNumbers;
            // A number is never cut: one wider than its cell (a total of ten digits in a column
            // made for a line's amount) is set in a smaller type until it fits, rather than
            // running into the figure beside it.
            if (cell.formatSet && cell.format.kind != FormatKind::Text && !cell.wrap &&
                !it.pageNumbers)
                it.font = fittingFont(cellFont, it.font, it.text, cell.width);
            Align a = cell.alignSet ? cell.align : Align::Left;
            it.flags = alignFlags(a);
            double h = rowHeight(it.font);
            if (cell.wrap) {
                it.flags = it.flags | Qt::TextWordWrap;
                h = wrappedHeight(it.font, cell.width, it.text);
            } else if (!it.pageNumbers) {
                it.text = fit(it.font, it.text, cell.width,
                              cell.formatSet && cell.format.kind != FormatKind::Text);
            }
            it.rect = QRectF(left_ + cell.x + kCellPadding, 0,
                             std::max(1.0, cell.width - 2 * kCellPadding), h);
            height = std::max(height, h);
            items.push_back(it);
        }
        if (!anyText && !line.ruleAbove && !line.ruleBelow)
            return false;
        if (height == 0)
            height = kCellPadding * 2;
        for (DrawItem& it : items)
            it.rect.setHeight(height);
        return true;
    }

    // The font `font` (of `spec`), or the largest smaller one of its family in steps of half a
    // point, down to half its size, in which `text` fits `width`; at half the size, that one.
    quint16 fittingFont(const FontSpec& spec, quint16 font, const QString& text, double width) {
        const double w = std::max(1.0, width - 2 * kCellPadding);
        if (spec.size <= 0 || metrics_[font].horizontalAdvance(text) <= w)
            return font;
        FontSpec smaller = spec;
        quint16 fitted = font;
        for (double size = spec.size - 0.5; size >= spec.size / 2; size -= 0.5) {
            smaller.size = size;
            fitted = fontIndex(smaller);
            if (metrics_[fitted].horizontalAdvance(text) <= w)
                break;
        }
        return fitted;
    }

    // A single-line text that is wider than its cell is cut with an ellipsis; numbers are never
    // cut (a cut number reads as another number): they take a smaller type (fittingFont).
    QString fit(quint16 font, const QString& text, double width, bool numeric) const {
        const double w = std::max(1.0, width - 2 * kCellPadding);
        if (numeric)
            return text;
        if (metrics_[font].horizontalAdvance(text) <= w)
            return text;
        return metrics_[font].elidedText(text, Qt::ElideRight, w);
    }

    double lineHeight(const Context& c, const Line& line, const Scope& s) {
        if (line.kind == Line::Kind::Space)
            return line.space;
        if (line.kind == Line::Kind::Subreport)
            return 0;
        QVector<DrawItem> items;
        double h = 0;
        return buildLine(c, line, s, items, h) ? h : 0;
    }

    void addRule(const Context& c, const Line& line, double y, const QVector<DrawItem>& items) {
        double x1 = left_, x2 = left_ + c.layout->contentWidth();
        if (line.cells.size() > 1 && !items.isEmpty()) {
            x1 = 1e12;
            x2 = -1e12;
            for (const DrawItem& it : items) {
                x1 = std::min(x1, it.rect.left() - kCellPadding);
                x2 = std::max(x2, it.rect.right() + kCellPadding);
            }
        }
        DrawItem r;
        r.kind = DrawItem::Kind::Rule;
        r.rect = QRectF(QPointF(x1, y), QPointF(x2, y));
        page().push_back(r);
    }

    void emitLine(Context& c, const Line& line, const Scope& s) {
        if (line.kind == Line::Kind::Space) {
            ensure(line.space);
            y_ += line.space;
            return;
        }
        if (line.kind == Line::Kind::Subreport) {
            emitSubreport(c, line.subreport);
            return;
        }
        QVector<DrawItem> items;
        double h = 0;
        if (!buildLine(c, line, s, items, h))
            return;
        ensure(h);
        place(c, line, items, h);
    }

    void place(const Context& c, const Line& line, QVector<DrawItem>& items, double h) {
        if (line.ruleAbove)
            addRule(c, line, y_, items);
        for (DrawItem& it : items) {
            it.rect.moveTop(y_);
            page().push_back(std::move(it));
        }
        y_ += h;
        if (line.ruleBelow)
            addRule(c, line, y_, items);
        contentOnPage_ = true;
    }

    void emitLines(Context& c, const QVector<Line>& lines, const Scope& s) {
        for (const Line& line : lines)
            emitLine(c, line, s);
    }

    void emitColumnHeader(const Context& c) {
        const Layout& l = *c.layout;
        const FontSpec f = l.columnHeader.font.over(l.font);
        const quint16 font = fontIndex(f);
        QVector<DrawItem> items;
        double h = rowHeight(font);
        for (const Column& col : l.columns) {
            const QString caption = c.captionOf(col);
            if (caption.isEmpty() ||
                (col.onlyWhereParam > 0 && !c.paramReads(col.onlyWhereParam, col.onlyWhereValue)))
                continue;
            DrawItem it;
            it.font = font;
            it.text = caption;
            it.flags = alignFlags(col.align);
            if (col.wrap) {
                it.flags = it.flags | Qt::TextWordWrap;
                h = std::max(h, wrappedHeight(font, col.width, caption));
            } else {
                it.text = fit(font, caption, col.width, false);
            }
            it.rect = QRectF(left_ + col.x + kCellPadding, 0,
                             std::max(1.0, col.width - 2 * kCellPadding), h);
            items.push_back(it);
        }
        for (DrawItem& it : items)
            it.rect.setHeight(h);
        Line rules;
        rules.ruleAbove = l.columnHeader.ruleAbove;
        rules.ruleBelow = l.columnHeader.ruleBelow;
        const bool saved = contentOnPage_;
        place(c, rules, items, h);
        contentOnPage_ = saved; // a page of headers alone still takes the next row
    }

    // The cells of detail row `row` laid out in detailItems_, and the height the row takes:
    // nothing when it takes no room (a layout without columns, a row that prints empty where
    // such rows are skipped).
    std::optional<double> layoutDetail(const Context& c, int row) {
        const Layout& l = *c.layout;
        // A layout without columns prints its rows nowhere (a report whose subreports show all).
        if (l.columns.isEmpty())
            return std::nullopt;
        const quint16 font = fontIndex(l.font);
        double h = rowHeight(font);
        detailItems_.clear();
        for (int i = 0; i < l.columns.size(); ++i) {
            const Column& col = l.columns[i];
            const QVariant v = !c.shows(i, row) ? QVariant()
                               : col.running    ? QVariant(c.running[i][row])
                                                : c.rows.value(row, c.columnData[i]);
            QString text = formatValue(v, col.format, c.state->parameters);
            if (text.isEmpty())
                continue;
            DrawItem it;
            it.font = font;
            it.flags = alignFlags(col.align);
            if (col.wrap) {
                it.flags = it.flags | Qt::TextWordWrap;
                h = std::max(h, wrappedHeight(font, col.width, text));
            } else {
                const bool numeric = col.format.kind == FormatKind::Amount ||
                                     col.format.kind == FormatKind::Number ||
                                     col.format.kind == FormatKind::Integer;
                text = fit(font, text, col.width, numeric);
            }
            it.text = std::move(text);
            it.rect = QRectF(left_ + col.x + kCellPadding, 0,
                             std::max(1.0, col.width - 2 * kCellPadding), 0);
            detailItems_.push_back(std::move(it));
        }
        if (l.skipEmptyRows && detailItems_.isEmpty())
            return std::nullopt;
        if (!l.skipRowsField.isEmpty() &&
            c.rows.value(row, c.dataColumn(l.skipRowsField))
                    .toString()
                    .trimmed()
                    .compare(l.skipRowsValue, Qt::CaseInsensitive) == 0)
            return std::nullopt;
        return h;
    }

    void emitDetail(Context& c, int row) {
        if (data_->cancel)
            throw LayoutCancelled();
        if (&c == topCtx_)
            data_->rowsDone = row;
        const std::optional<double> h = layoutDetail(c, row);
        if (!h)
            return;
        ensure(*h);
        for (DrawItem& it : detailItems_) {
            it.rect.setTop(y_);
            it.rect.setHeight(*h);
            page().push_back(std::move(it));
        }
        y_ += *h;
        contentOnPage_ = true;
    }

    // ---- the body: groups and detail rows ----------------------------------------------------

    // The scope of the header of the group at `level` that opens at row `row`.
    static Scope openScope(int row, int level) {
        Scope s{row, -1, row};
        s.open = true;
        s.openLevel = level;
        return s;
    }

    // The last row of the group at `level` that starts at `start`.
    static int groupEnd(const Context& c, int level, int start) {
        int r = start + 1;
        while (c.has(r) && c.breakLevel[r] > level)
            ++r;
        return r - 1;
    }

    void emitBody(Context& c) {
        const Layout& l = *c.layout;
        const int groups = static_cast<int>(l.groups.size());
        if (l.showColumnHeader) {
            const double need = rowHeight(fontIndex(l.columnHeader.font.over(l.font))) +
                                rowHeight(fontIndex(l.font));
            ensure(need);
            emitColumnHeader(c);
            headerStack_.push_back(&c);
        }
        QVector<int> start(groups, 0);
        for (int r = 0; c.has(r); ++r) {
            c.nextRow = r;
            const int level = c.breakLevel[r];
            if (level < groups) {
                if (r > 0)
                    closeGroups(c, level, start, r - 1);
                bool pageBreak = false;
                for (int g = level; g < groups; ++g)
                    pageBreak = pageBreak || l.groups[g].newPage;
                if (pageBreak && r > 0 && contentOnPage_)
                    newPage();
                // The headers of every group that starts here are kept together with the first
                // row under them, as tall as it prints (a wrapped row takes its lines): an outer
                // header never ends a page alone above an inner one.
                double need = layoutDetail(c, r).value_or(rowHeight(fontIndex(l.font)));
                for (int g = level; g < groups; ++g) {
                    if (c.groupAbsent(g))
                        continue;
                    for (const Line& line : l.groups[g].header)
                        need += lineHeight(c, line, openScope(r, g));
                }
                ensure(need);
                for (int g = level; g < groups; ++g) {
                    start[g] = r;
                    if (c.groupAbsent(g))
                        continue;
                    emitLines(c, l.groups[g].header, openScope(r, g));
                }
            }
            emitDetail(c, r);
        }
        c.nextRow = c.rowCount;
        if (c.rowCount > 0)
            closeGroups(c, 0, start, c.rowCount - 1);
        if (l.showColumnHeader)
            headerStack_.pop_back();
    }

    void closeGroups(Context& c, int level, const QVector<int>& start, int lastRow) {
        const Layout& l = *c.layout;
        for (int g = static_cast<int>(l.groups.size()) - 1; g >= level; --g) {
            if (c.groupAbsent(g))
                continue;
            Scope s{start[g], lastRow, lastRow};
            emitLines(c, l.groups[g].footer, s);
        }
    }

    void emitSubreport(Context& parent, const QString& name) {
        const auto it = parent.state->subreports.constFind(name.toLower());
        ReportState fallback;
        const ReportState* state = nullptr;
        if (it != parent.state->subreports.constEnd() && it.value()) {
            state = it.value().get();
        } else {
            fallback.layout = parent.layout->subreport(name);
            state = &fallback;
        }
        Context sub = makeContext(*state);
        const Scope all = wholeReport();
        emitLines(sub, sub.layout->reportHeader, all);
        emitBody(sub);
        emitLines(sub, sub.layout->summary, all);
    }

    // ---- pages ---------------------------------------------------------------------------

    QVector<DrawItem>& page() { return current_; }

    void openPage() {
        current_.clear();
        y_ = marginTop_;
        contentOnPage_ = false;
        pageHeaderDone_ = false;
    }

    void emitPageHeader() {
        pageHeaderDone_ = true;
        const bool saved = contentOnPage_; // headers alone do not make a page full
        Scope s;
        s.row = topCtx_->has(topCtx_->nextRow) ? topCtx_->nextRow : topCtx_->rowCount - 1;
        s.first = 0;
        s.open = true;
        for (const Line& line : top_.layout->pageHeader) {
            QVector<DrawItem> items;
            double h = 0;
            if (line.kind == Line::Kind::Space) {
                y_ += line.space;
            } else if (buildLine(*topCtx_, line, s, items, h)) {
                place(*topCtx_, line, items, h);
            }
        }
        contentOnPage_ = saved;
    }

    // `last`: the report's last page, published with the layout complete, so that a viewer
    // shown the page knows there are no others.
    void closePage(bool last = false) {
        double y = top_.layout->pageSize.height() - marginBottom_ - footerHeight_;
        Scope s;
        s.row = std::min(std::max(0, topCtx_->nextRow - 1), topCtx_->rowCount - 1);
        s.first = 0;
        s.open = true;
        for (const Line& line : top_.layout->pageFooter) {
            if (line.kind == Line::Kind::Space) {
                y += line.space;
                continue;
            }
            QVector<DrawItem> items;
            double h = 0;
            if (!buildLine(*topCtx_, line, s, items, h))
                continue;
            const double saved = y_;
            y_ = y;
            place(*topCtx_, line, items, h);
            y_ = saved;
            y += h;
        }
        // The page is done: the viewer may show it.
        {
            const std::lock_guard<std::mutex> lock(data_->mutex);
            data_->pages.push_back(std::move(current_));
            data_->complete = last;
        }
        data_->changed.notify_all();
        current_ = {};
        ++published_;
    }

    void newPage() {
        closePage();
        openPage();
        emitPageHeader();
        for (const Context* c : headerStack_)
            emitColumnHeader(*c);
    }

    // Starts a new page unless `h` fits; a page with nothing but its headers takes the item
    // whatever its height, so an oversized item cannot loop.
    void ensure(double h) {
        if (y_ + h <= bottom_ + 0.5)
            return;
        if (!contentOnPage_ && pageHeaderDone_)
            return;
        if (!contentOnPage_ && published_ == 0 && page().isEmpty())
            return;
        newPage();
    }

    const ReportState& top_;
    Context* topCtx_ = nullptr;
    std::shared_ptr<RenderedReport::Data> data_;
    QVector<DrawItem> current_; // the page being laid out
    int published_ = 0;
    QHash<QString, quint16> fontIds_;
    QVector<QFontMetricsF> metrics_;
    QVector<const Context*> headerStack_;
    QVector<DrawItem> detailItems_;
    double marginTop_ = 0, marginBottom_ = 0, left_ = 0;
    double footerHeight_ = 0, bottom_ = 0, y_ = 0;
    bool contentOnPage_ = false;
    bool pageHeaderDone_ = false;
};

} // namespace

namespace {

std::shared_ptr<RenderedReport::Data> newData(const ReportState& state) {
    if (!state.layout)
        throw ReportError(QStringLiteral("The report object holds no layout."));
    auto data = std::make_shared<RenderedReport::Data>();
    data->pageSize = state.layout->pageSize;
    data->landscape = state.layout->landscape;
    return data;
}

void finish(RenderedReport::Data& d, const QString& error) {
    {
        const std::lock_guard<std::mutex> lock(d.mutex);
        d.complete = true;
        d.error = error;
    }
    d.changed.notify_all();
}

// A copy of the report's state the layout thread owns: its own cursors over the same rows, its
// own subreports.
std::shared_ptr<ReportState> snapshot(const ReportState& state) {
    auto copy = std::make_shared<ReportState>(state);
    copy->records = state.records.clone();
    for (auto it = copy->subreports.begin(); it != copy->subreports.end(); ++it)
        if (it.value())
            it.value() = snapshot(*it.value());
    return copy;
}

} // namespace

RenderedReport renderReport(const ReportState& state) {
    RenderedReport r;
    r.d_ = newData(state);
    Composer composer(state, r.d_);
    composer.run();
    finish(*r.d_, QString());
    return r;
}

RenderedReport renderReportInBackground(const ReportState& state) {
    RenderedReport r;
    r.d_ = newData(state);
    std::shared_ptr<ReportState> own = snapshot(state);
    // The margins are checked at once, as renderReport checks them.
    Composer check(*own, r.d_);
    r.job_ = std::make_shared<RenderedReport::Job>();
    r.job_->data = r.d_;
    r.job_->thread = std::thread([own, data = r.d_] {
        QString error;
        try {
            Composer composer(*own, data);
            composer.run();
        } catch (const LayoutCancelled&) {
            error = QStringLiteral("The layout was stopped.");
        } catch (const ReportError& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        finish(*data, error);
    });
    return r;
}

// ---------------------------------------------------------------------------------------------

QSizeF RenderedReport::pageSize() const {
    return d_ ? d_->pageSize : QSizeF();
}
bool RenderedReport::landscape() const {
    return d_ && d_->landscape;
}

void RenderedReport::waitUntilComplete() const {
    if (!d_)
        return;
    std::unique_lock<std::mutex> lock(d_->mutex);
    d_->changed.wait(lock, [this] { return d_->complete; });
}

int RenderedReport::pageCount() const {
    if (!d_)
        return 0;
    waitUntilComplete();
    const std::lock_guard<std::mutex> lock(d_->mutex);
    return static_cast<int>(d_->pages.size());
}

int RenderedReport::pagesReady() const {
    if (!d_)
        return 0;
    const std::lock_guard<std::mutex> lock(d_->mutex);
    return static_cast<int>(d_->pages.size());
}

bool RenderedReport::isComplete() const {
    if (!d_)
        return true;
    const std::lock_guard<std::mutex> lock(d_->mutex);
    return d_->complete;
}

double RenderedReport::progress() const {
    if (!d_)
        return 1;
    if (isComplete())
        return 1;
    const int total = d_->rowsKnown ? d_->rowsTotal.load() : d_->rowsRead.load();
    return total > 0 ? std::clamp(static_cast<double>(d_->rowsDone) / total, 0.0, 1.0) : 0.0;
}

bool RenderedReport::rowsKnown() const {
    return !d_ || d_->rowsKnown || isComplete();
}

QString RenderedReport::error() const {
    if (!d_)
        return {};
    const std::lock_guard<std::mutex> lock(d_->mutex);
    return d_->error;
}

bool RenderedReport::waitForPage(int index) const {
    if (!d_ || index < 0)
        return false;
    std::unique_lock<std::mutex> lock(d_->mutex);
    d_->changed.wait(lock, [&] { return d_->complete || d_->pages.size() > index; });
    return d_->pages.size() > index;
}

QString RenderedReport::itemText(const DrawItem& item, int page, int pages) const {
    if (!item.pageNumbers)
        return item.text;
    QString t = item.text;
    t.replace(kPageMarker, QString::number(page + 1));
    t.replace(kPagesMarker, QString::number(pages));
    return t;
}

void RenderedReport::paintPage(QPainter& painter, int index) const {
    if (!waitForPage(index))
        return;
    const std::lock_guard<std::mutex> lock(d_->mutex);
    const int pages = static_cast<int>(d_->pages.size());
    painter.save();
    painter.setPen(QPen(Qt::black, kRulePen));
    int currentFont = -1;
    for (const DrawItem& item : d_->pages[index]) {
        if (item.kind == DrawItem::Kind::Rule) {
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            continue;
        }
        if (currentFont != item.font) {
            painter.setFont(d_->fonts[item.font]);
            currentFont = item.font;
        }
        painter.drawText(item.rect.adjusted(0, kCellPadding / 2, 0, 0),
                         item.flags | Qt::TextDontClip, itemText(item, index, pages));
    }
    painter.restore();
}

QStringList RenderedReport::pageLines(int index) const {
    QStringList out;
    if (!d_ || index < 0 || index >= pageCount())
        return out;
    const std::lock_guard<std::mutex> lock(d_->mutex);
    const int pages = static_cast<int>(d_->pages.size());
    QMap<qint64, QVector<const DrawItem*>> rows;
    for (const DrawItem& item : d_->pages[index])
        if (item.kind == DrawItem::Kind::Text)
            rows[std::llround(item.rect.top())].push_back(&item);
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const DrawItem* a, const DrawItem* b) {
            return a->rect.left() < b->rect.left();
        });
        QStringList parts;
        for (const DrawItem* item : row)
            parts << itemText(*item, index, pages).replace(u'\n', u' ');
        out << parts.join(QStringLiteral(" | "));
    }
    return out;
}

QList<std::pair<QString, QRectF>> RenderedReport::textBoxes(int index) const {
    QList<std::pair<QString, QRectF>> out;
    if (!d_ || index < 0 || index >= pageCount())
        return out;
    const std::lock_guard<std::mutex> lock(d_->mutex);
    const int pages = static_cast<int>(d_->pages.size());
    for (const DrawItem& item : d_->pages[index]) {
        if (item.kind != DrawItem::Kind::Text || (item.flags & Qt::TextWordWrap))
            continue;
        const QString t = itemText(item, index, pages);
        const double w = QFontMetricsF(d_->fonts[item.font]).horizontalAdvance(t);
        double left = item.rect.left();
        if (item.flags & Qt::AlignRight)
            left = item.rect.right() - w;
        else if (item.flags & Qt::AlignHCenter)
            left = item.rect.center().x() - w / 2;
        out.push_back({t, QRectF(left, item.rect.top(), w, item.rect.height())});
    }
    return out;
}

QString RenderedReport::text() const {
    QStringList pages;
    for (int i = 0; i < pageCount(); ++i)
        pages << pageLines(i).join(u'\n');
    return pages.join(QStringLiteral("\n\f"));
}

} // namespace report
