/*
 * Runs the entry window of a numbered document: a header, optional lines in a grid, and an
 * optional posting written with them. The constructor makes the controls the description asks for,
 * and the layer methods supply this class's part of layout, showing, checking, saving and
 * deleting. Lines read with a record are also kept as keys, as copies and as stored texts, so that
 * a save can tell the user's changes from those of another workstation. A save writes the header,
 * then the lines, then the posting on one connection, and refuses by throwing db::SaveRefused.
 */
#include "frame/DocumentForm.h"

#include "frame/FormCycle.h"
#include "frame/SaveChecks.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/StoredRecord.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString kSavingValidation = QStringLiteral("Saving Validation");
const QString kDateMissing = QStringLiteral("Date Missing");
const QString kLinesChangedMeanwhile =
    QStringLiteral("This Record was changed at another workstation. Please Cancel and Edit again.");

// How an entry field holds its column's value: a look-up combo gives its key to a key column and
// its title as shown to a text column, a plain list its text.
frame::FieldKind entryKind(frame::LineKind kind, const QWidget* field) {
    const bool dataCombo = qobject_cast<const ui::DataCombo*>(field) != nullptr;
    switch (kind) {
    case frame::LineKind::Key:
    case frame::LineKind::Quantity:
        return dataCombo ? frame::FieldKind::Lookup : frame::FieldKind::Number;
    case frame::LineKind::Amount:
        return dataCombo ? frame::FieldKind::Lookup : frame::FieldKind::Amount;
    case frame::LineKind::Lookup:
        return frame::FieldKind::Lookup;
    case frame::LineKind::Date:
        return frame::FieldKind::Date;
    case frame::LineKind::DateTime:
        return frame::FieldKind::DateTime;
    case frame::LineKind::Text:
        break;
    }
    // In a text column only a plain combo box gives Text; a look-up combo, a line edit or another
    // widget gives CleanText.
    return qobject_cast<const QComboBox*>(field) && !dataCombo ? frame::FieldKind::Text
                                                               : frame::FieldKind::CleanText;
}

// Enter in the last field of the line-entry row that takes input adds the line, as Add does
// (a look-up combo with nothing chosen keeps Enter for its search list).
class AddLineOnEnter : public QObject {
public:
    AddLineOnEnter(QWidget* field, std::function<bool()> last, std::function<void()> add)
        : QObject(field), field_(field), last_(std::move(last)), add_(std::move(add)) {
        // The field is the filter's parent, so Qt deletes the filter together with the field and
        // the form need not keep a pointer to it.
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            key->modifiers() != Qt::NoModifier)
            return false;
        if (const auto* combo = qobject_cast<const ui::DataCombo*>(field_);
            combo && !combo->hasChoice())
            return false;
        // Asked at the key press and not when the row is built, because which later fields take
        // input changes as fields are enabled and disabled.
        if (!last_())
            return false;
        add_();
        // The key is used up here; passed on, it would also reach the field and its own handling
        // of Enter.
        return true;
    }

private:
    QWidget* field_;
    std::function<bool()> last_;
    std::function<void()> add_;
};

// Enter in a field of the line-entry row left empty, while nothing of a line is typed, leaves
// the lines for what follows them (the totals, Save): Enter never begins a line, nor chooses a
// product or an account by itself (a blank look-up would open its list on its first row).
class LeaveLinesOnEnter : public QObject {
public:
    LeaveLinesOnEnter(QWidget* field, std::function<bool()> lineEmpty, std::function<void()> leave)
        : QObject(field), field_(field), lineEmpty_(std::move(lineEmpty)),
          leave_(std::move(leave)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            key->modifiers() != Qt::NoModifier || !blank() || !lineEmpty_())
            return false;
        leave_();
        return true;
    }

private:
    // A look-up combo is blank only with neither a choice nor typed text. A widget that is neither
    // such a combo nor a line edit never counts as blank, so Enter in it is left alone.
    bool blank() const {
        if (const auto* combo = qobject_cast<const ui::DataCombo*>(field_))
            return !combo->hasChoice() && combo->currentText().trimmed().isEmpty();
        if (const auto* box = qobject_cast<const QLineEdit*>(field_))
            return box->text().trimmed().isEmpty();
        return false;
    }

    QWidget* field_;
    std::function<bool()> lineEmpty_;
    std::function<void()> leave_;
};

// The window's message of a refused posting, and on a line of its own the posting's reason.
QString postingRefusal(const QString& message, const DocumentPosting& posting) {
    return PostingRefusalText(message, posting);
}

} // namespace

void LockDocumentNumbers(db::Connection& c, const QString& table, const QString& series,
                         qint64 sessionId) {
    db::lockNumberSeries(c, table, series, sessionId);
}

// Makes the controls; layerSlot later hands them to the layout. What the description does not ask
// for stays null: without a business unit column there is no dbc_BusinessUnit, and without line
// columns no lines_, Grid, Add or Clear. The other methods test these pointers, so a new use of
// one needs the same test.
DocumentForm::DocumentForm(const Options& options, QWidget* parent) : DataForm(options, parent) {
    const Options::Document& d = document();
    // The number with its hidden prefix and Go, one slot.
    numberRow_ = ui::make<QWidget>(this, "fra_Number");
    auto* numberRow = new QHBoxLayout(numberRow_);
    numberRow->setContentsMargins(0, 0, 0, 0);
    txt_Code = ui::make<QLineEdit>(numberRow_, "txt_Code", d.numberPrefix);
    txt_Code->setVisible(false);
    txt_VNo = ui::make<QLineEdit>(numberRow_, "txt_VNo");
    txt_VNo->setMaxLength(10);
    ui::NumericKeyFilter(txt_VNo);
    ui::ShowsWhole(txt_VNo, QStringLiteral("999999"));
    cmd_GO = formcycle::makeButton(numberRow_, "cmd_GO", QStringLiteral("&Go"));
    numberRow->addWidget(txt_Code);
    numberRow->addWidget(txt_VNo, 1);
    numberRow->addWidget(cmd_GO);
    dbc_Session = ui::make<ui::DataCombo>(this, "dbc_Session");
    lookUp(dbc_Session, {.entry = frame::Lookup::CurrentSessions});
    if (d.dateWithTime)
        dtp_Date = ui::make<ui::DateTimeBox>(this, "dtp_Date");
    else
        dtp_Date = ui::make<ui::DateBox>(this, "dtp_Date");
    // Without a date column the box still exists, and the date checks still read it, but no field
    // is bound to it here.
    if (!d.dateColumn.isEmpty())
        setFields({{d.dateColumn, dtp_Date,
                    d.dateWithTime ? frame::FieldKind::DateTime : frame::FieldKind::Date}});
    if (!d.businessUnitColumn.isEmpty()) {
        dbc_BusinessUnit = ui::make<ui::DataCombo>(this, "dbc_BusinessUnit");
        lookUp(dbc_BusinessUnit, {.entry = frame::Lookup::BusinessUnitsByTitle})
            .startWith(frame::LookupField::Start::FirstRow);
        // An old document keeps a unit since discontinued.
        setFields({frame::Field::keepingLookup(d.businessUnitColumn, dbc_BusinessUnit,
                                               d.businessUnitKind)});
        frame::forgetKeptKeyOnEdit(dbc_BusinessUnit);
    }

    if (!d.lines.isEmpty()) {
        lineColumns_ = d.lines;
        cmd_AddEntry = formcycle::makeButton(this, "cmd_AddEntry", d.addCaption);
        cmd_AddEntry->setObjectName(d.addName);
        cmd_ClearEntry = formcycle::makeButton(this, "cmd_ClearEntry", QStringLiteral("Clea&r "));
        lines_ = new frame::LineModel(lineColumns_);
        formulas().setLines(lines_);
        Grid = ui::make<frame::LineGrid>(this, "Grid", lines_);
        const Options::Document::LineGrid& g = d.lineGrid;
        if (g.rowHeight > 0) {
            // The minimum goes down first, because a header holds its default section size at or
            // above its minimum and a low row height would otherwise be raised to it.
            Grid->verticalHeader()->setMinimumSectionSize(1);
            Grid->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(g.rowHeight));
        }
        // A percentage of the caption row's natural height: a hint of 24 pixels at 150 gives 36.
        // The result is held at one pixel or more.
        if (g.captionPercent != 100)
            Grid->horizontalHeader()->setFixedHeight(
                std::max(1, int(std::lround(Grid->horizontalHeader()->sizeHint().height() *
                                            g.captionPercent / 100.0))));
        if (g.captionWraps)
            Grid->horizontalHeader()->setDefaultAlignment(
                Grid->horizontalHeader()->defaultAlignment() | Qt::Alignment(Qt::TextWordWrap));
        connect(cmd_AddEntry, &QPushButton::clicked, this, &DocumentForm::AddEntry);
        connect(cmd_ClearEntry, &QPushButton::clicked, this, &DocumentForm::ClearEntry);
        connect(Grid,
                g.takenBackOnClick ? &frame::LineGrid::cellClicked
                                   : &frame::LineGrid::cellDoubleClicked,
                this, [this](int line, int) {
                    // The click is connected for the window's whole life, so the mode is tested
                    // here: while browsing, a click on a line must not take it out of the
                    // document.
                    if (FormMode() != ModeBrowse)
                        lineChosen(line);
                });
        makeCellEditor();
    }
    connect(cmd_GO, &QPushButton::clicked, this, &DocumentForm::Go);
}

void DocumentForm::makeCellEditor() {
    // The editable columns in their order, each cell's box as its column aligns it.
    QList<ui::CellEditor::Column> typed;
    for (int c = 0; c < lineColumns_.size(); ++c) {
        const frame::LineColumn& col = lineColumns_[c];
        if (!col.editable)
            continue;
        const bool number =
            col.kind == frame::LineKind::Amount || col.kind == frame::LineKind::Quantity;
        // The column number is the place in lineColumns_, so columns passed over leave a gap and
        // do not shift the later ones. An amount column marked anyText takes free text in its
        // cell; storedLineValues turns it into a number when it is saved.
        typed.push_back({.column = c,
                         .maxLength = col.maxLength,
                         .number = number && !col.anyText,
                         .align = frame::alignmentOf(col.align)});
    }
    txt_Grid = new ui::CellEditor(Grid, typed);
    txt_Grid->setEnabledWhen([this] { return FormMode() != ModeBrowse && lines_->count() > 0; });
    txt_Grid->setOpenOnClick(true);
    // A cell typed over goes the same way as a line added, so the totals and the formulas follow
    // it.
    connect(txt_Grid, &ui::CellEditor::stored, this, [this] { linesChanged(true); });
    connect(txt_Grid, &ui::CellEditor::leftGrid, this, [this] {
        if (cmd_New->isEnabled())
            cmd_New->setFocus();
    });
}

frame::DetailList* DocumentForm::detailList(frame::DetailListSpec spec) {
    auto* list = new frame::DetailList(this, std::move(spec));
    // The form is the list's parent and so owns it. Being entered here is what makes layerFields
    // empty it and layerShow fill it.
    detailLists_ << list;
    return list;
}

frame::SlotParts DocumentForm::layerSlot(frame::Slot slot) {
    switch (slot) {
    case frame::Slot::Number:
        return {numberRow_, QStringLiteral("V.No."), txt_VNo, {txt_VNo, cmd_GO}};
    case frame::Slot::Session:
        return {dbc_Session, QStringLiteral("Session"), nullptr, {}};
    case frame::Slot::Date:
        return {dtp_Date, QStringLiteral("Date"), nullptr, {}};
    case frame::Slot::BusinessUnit:
        return {dbc_BusinessUnit, QStringLiteral("Business Unit"), nullptr, {}};
    case frame::Slot::LineEntry:
        if (!lines_)
            return {};
        // Built at the first request and kept, together with its focus stops. The row takes
        // entries_ as they stand at that moment, so entries set later do not appear in it.
        if (!entryFrame_)
            entryFrame_ = lineEntryRow(entryStops_);
        return {entryFrame_, QString(), nullptr, entryStops_};
    case frame::Slot::Lines:
        return {Grid, QString(), nullptr, {}};
    default:
        return DataForm::layerSlot(slot);
    }
}

void DocumentForm::layerComplete(frame::Layout& layout) {
    // The window's own choices of the parts the constructor made, now that it is built.
    if (dbc_BusinessUnit && !document().businessUnitsByTitle)
        lookUp(dbc_BusinessUnit, {.entry = frame::Lookup::BusinessUnits});
    if (cmd_ClearEntry && !document().clearButton) {
        cmd_ClearEntry->setVisible(false);
        cmd_ClearEntry->setFocusPolicy(Qt::NoFocus);
    }
    // The number, the session, the date and the business unit the description leaves out head
    // the header, each on a row of its own.
    QList<frame::Row> top;
    // A line-entry row may hold the date (lines that each carry a day of their own).
    for (frame::Slot s :
         {frame::Slot::Number, frame::Slot::Session, frame::Slot::Date, frame::Slot::BusinessUnit})
        if (!frame::FormBuilder::places(layout.rows, s) &&
            !frame::FormBuilder::places({layout.lineEntry}, s) && !layout.hides(s) &&
            layerSlot(s).widget)
            top << frame::Row{frame::Cell(s)};
    // The missing slots go above the description's own rows, in the order of the loop. A
    // description that places only the date gets the number and the session on rows above it; a
    // slot whose widget was not made is passed over.
    layout.rows = top + layout.rows;
}

QList<QWidget*> DocumentForm::layerArrange(QWidget* entry, const QList<frame::Slot>& placed) {
    // The heading, the header, the line entry and the lines, the print controls, the buttons.
    auto* outer = new QVBoxLayout(this);
    if (!description().heading.isEmpty())
        outer->addWidget(frame::makeCaptionLabel(this, description().heading));
    outer->addWidget(entry);
    // Without lines the header keeps its height and the room over lies above the buttons.
    if (!lines_)
        outer->addStretch(1);
    // Collects the focus order of the parts placed below the header, in the order they are seen.
    QList<QWidget*> tail;
    // Lines without an entry row (typed over in the grid) have no Add or Clear to show.
    if (lines_ && description().hides(frame::Slot::LineEntry) && cmd_AddEntry) {
        cmd_AddEntry->hide();
        cmd_ClearEntry->hide();
    }
    if (lines_) {
        for (frame::Slot s : {frame::Slot::LineEntry, frame::Slot::Lines}) {
            // A part the description has already placed among its own rows must not go into this
            // layout a second time.
            if (placed.contains(s) || description().hides(s))
                continue;
            const frame::SlotParts parts = layerSlot(s);
            // Only the grid stretches, so it takes the spare height. A part without stops of its
            // own is its own single stop.
            outer->addWidget(parts.widget, s == frame::Slot::Lines ? 1 : 0);
            tail += parts.stops.isEmpty() ? QList<QWidget*>{parts.widget} : parts.stops;
        }
    }
    tail += arrangeTail(outer, placed);
    outer->addWidget(stb_Message);
    return tail;
}

DocumentForm::~DocumentForm() = default;

QWidget* DocumentForm::lineEntryRow(QList<QWidget*>& stops) {
    // The description's cells (or each entry field under its column's caption), every caption
    // over its field, then Add and Clear.
    frame::Row cells = description().lineEntry;
    if (cells.isEmpty()) {
        QList<QWidget*> placed;
        // A field that feeds two columns, such as a combo giving its key and its title, gets one
        // cell, under the caption of the column named first.
        for (const frame::LineEntry& e : std::as_const(entries_)) {
            if (placed.contains(e.field))
                continue;
            placed << e.field;
            cells << frame::Cell(lineColumns_[lines_->column(e.column)].caption, e.field);
        }
    }
    for (frame::Cell& c : cells)
        c.above();
    auto* frame = ui::make<QWidget>(this, "fra_Entry");
    // One line high: the room over goes to the grid, the captions stay on their fields.
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QGridLayout();
    row->addLayout(fields, 1);
    // The builder may ask for slots named in the cells; here only the date is given, and any other
    // slot comes back empty.
    frame::FormBuilder builder(this, [this](frame::Slot s) {
        return s == frame::Slot::Date ? layerSlot(s) : frame::SlotParts{};
    });
    builder.build(fields, {cells});
    auto* buttons = new QVBoxLayout();
    buttons->addStretch(1);
    QBoxLayout* pair = document().entryButtonsStacked ? static_cast<QBoxLayout*>(new QVBoxLayout())
                                                      : static_cast<QBoxLayout*>(new QHBoxLayout());
    pair->addWidget(cmd_AddEntry);
    pair->addWidget(cmd_ClearEntry);
    buttons->addLayout(pair);
    row->addLayout(buttons);
    applyEnterRules(builder.enterRules());

    const QList<QWidget*> order = builder.order();
    // Each field remembers the fields after it. With fields A, B and C where C is disabled, Enter
    // in B finds nothing after it that takes input and adds the line, while Enter in A does not.
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QList<QWidget*> after = order.mid(i + 1);
        new AddLineOnEnter(
            order[i], [after] { return std::none_of(after.begin(), after.end(), canTakeFocus); },
            [this] { AddEntry(); });
    }
    // Qt asks the filter installed last first. These come after the Add filters, so Enter in a
    // blank last field of an empty line leaves the lines before Add could try to add nothing.
    for (QWidget* field : order)
        new LeaveLinesOnEnter(
            field, [this] { return FormMode() != ModeBrowse && entryEmpty(); },
            [this] { ui::MoveToControlAfter(this, Grid); });
    stops = order;
    stops << cmd_AddEntry << cmd_ClearEntry;
    return frame;
}

void DocumentForm::setLineEntries(QList<frame::LineEntry> entries) {
    entries_ = std::move(entries);
    // The feeds declared with the fields themselves come after the entries given, and entry_ is
    // rebuilt last because it must match entries_ place for place: entryEmpty reads both by one
    // index.
    for (const auto& [field, feeds] : declaredLineFeeds())
        entries_ << frame::LineEntry{.column = feeds.column,
                                     .field = field,
                                     .kept = feeds.kept,
                                     .marksBusy = feeds.marksBusy};
    rebuildEntry();
}

void DocumentForm::setLineTotals(QList<frame::LineTotal> totals) {
    totals_ = std::move(totals);
}

void DocumentForm::rebuildEntry() {
    QList<frame::Field> entry;
    for (const frame::LineEntry& e : std::as_const(entries_)) {
        // A window without lines has no columns at all, so any entry in it ends in the exception,
        // as a misspelt column name does. One field is added for each entry, in the same order.
        const int c = lines_ ? lines_->column(e.column) : -1;
        if (c < 0)
            throw std::out_of_range("The document's lines have no column " +
                                    e.column.toStdString());
        entry.push_back({e.column, e.field, entryKind(lineColumns_[c].kind, e.field)});
    }
    entry_ = frame::FieldTable(entry);
}

QVariantList DocumentForm::asOnDateParameters() const {
    return {gCompanyName, QStringLiteral("As On Date : ") + ui::formatDate(dtp_Date->date()),
            gLetterHeadFooter};
}

report::PrintJob DocumentForm::describedPrint(const frame::PrintDescription& print) const {
    if (print.styles.isEmpty())
        throw std::invalid_argument("A described print needs a style");
    // With a single style the combo is not asked, even when the window has one.
    const int chosen =
        print.styles.size() > 1 && Cbo_PrintStyle ? Cbo_PrintStyle->currentIndex() : 0;
    // A combo with nothing chosen gives -1, which becomes the first style. With three styles an
    // index of 5 would become 2, the last one.
    const frame::StyledPrint& style =
        print.styles[std::clamp<int>(chosen, 0, int(print.styles.size()) - 1)];
    report::PrintJob job;
    job.sql = style.sql;
    job.params = style.params;
    if (style.rows) {
        // A style that describes its rows gets its statement from linePrintStatement, for the
        // record shown now, in place of its fixed SQL and values.
        const db::Statement rows = linePrintStatement(*style.rows);
        job.sql = rows.sql;
        job.params = rows.params;
    }
    // The layout is copied into the function, because `print` is only a reference and the job may
    // open its layout after it is gone.
    job.layout = [layout = style.layout] { return report::ReportLibrary::instance().open(layout); };
    job.title = print.title;
    job.parameters = {gCompanyName, style.subtitle, gLetterHeadFooter};
    job.zoomPercent = print.zoom;
    return job;
}

qint64 DocumentForm::number() const {
    return ui::leadingWhole(txt_VNo->text());
}

// Reads the number box as it stands at the call, so the box must hold the new number before the
// text is asked for again, as layerWrite sees to.
QString DocumentForm::defaultRemarks() const {
    return document().remarksPrefix + txt_VNo->text().trimmed();
}

qint64 DocumentForm::sessionId() const {
    return dbc_Session->boundId();
}

DocumentPosting* DocumentForm::posting() {
    // Made at the first use and then kept. A window whose createPosting returns null has no
    // posting, and callers must test for that.
    if (!posting_)
        posting_ = createPosting();
    return posting_.get();
}

// ---- statements ---------------------------------------------------------------------------------

db::Statement DocumentForm::kindRestricted(const QString& select, qint64 sessionId) const {
    const QString& T = options().tableName;
    db::Statement s(select + QStringLiteral(" WHERE %1.%2 = ?").arg(T, document().sessionColumn),
                    {sessionId});
    // The condition is put in brackets so that an OR inside it cannot reach past the session
    // condition. As the WHERE is already written, callers may add only further AND terms.
    if (!document().kindCondition.isEmpty())
        s.add(QStringLiteral(" AND (%1)").arg(document().kindCondition));
    return s;
}

db::Statement DocumentForm::baseStatement() const {
    // The first session found chosen is held for the window's life, so a later change of the
    // session box does not move the documents browsed. While none is chosen the value stays 0 and
    // is tried again at the next call.
    if (document().browsesOpeningSession && openingSession_ == 0)
        openingSession_ = sessionId();
    return kindRestricted(QStringLiteral("SELECT * FROM ") + options().tableName,
                          document().browsesOpeningSession ? openingSession_ : sessionId());
}

qint64 DocumentForm::nextNumber(db::Connection& c, qint64 sessionId) {
    const QString select =
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(document().numberColumn, options().tableName);
    // With no session chosen, the highest number of the kind over every session.
    db::Statement s = sessionId > 0 ? kindRestricted(select, sessionId) : db::Statement(select);
    // This statement did not go through kindRestricted and has no WHERE yet, so the kind condition
    // brings its own.
    if (sessionId <= 0 && !document().kindCondition.isEmpty())
        s.add(QStringLiteral(" WHERE (%1)").arg(document().kindCondition));
    // MAX over no rows is null and gives 1; a highest number of 41 gives 42. Numbers missing in
    // between are not filled.
    const QVariant max = c.scalar(s.sql, s.params);
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

qint64 DocumentForm::findNumber(db::Connection& c, qint64 sessionId, qint64 number) {
    db::Statement s = kindRestricted(
        QStringLiteral("SELECT %1 FROM %2").arg(options().keyColumn, options().tableName),
        sessionId);
    const QString& prefix = document().numberPrefix;
    // A prefixed number is stored as one text: prefix "AB-" and number 12 are looked up as
    // "AB-12". Without a prefix the plain number is compared. The method returns 0 when no
    // document matches.
    s.add(QStringLiteral(" AND %1 = ?").arg(document().numberColumn),
          {prefix.isEmpty() ? QVariant(number) : QVariant(prefix + QString::number(number))});
    return c.scalar(s.sql, s.params, 0).toLongLong();
}

std::optional<qint64> DocumentForm::browsedChoice(std::optional<qint32> chosen) {
    if (!chosen)
        return std::nullopt;
    std::optional<qint64> shown;
    guarded(QStringLiteral("finding the document"), [&] {
        const db::Statement base = baseStatement();
        // The browse statement is wrapped whole, so a chosen record counts only if the moves could
        // reach it. Its own placeholders stand before the key's, which is why the key is appended
        // last to the values.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM (%1) Browsed WHERE %2 = ?")
                                .arg(base.sql, options().keyColumn);
        if (db::current().scalar(sql, base.params + QVariantList{qint64(*chosen)}, 0).toLongLong() >
            0)
            shown = *chosen;
        else
            ui::msgInformation(QStringLiteral("Sorry.. Voucher No Not Found..."));
    });
    return shown;
}

bool DocumentForm::amountsReserved() {
    return gAmountChangeInVouchers == 1 && login::LoginManager::instance().UserCode() != 1;
}

QList<frame::NamedMaster> DocumentForm::namedMasters(bool adding) const {
    QList<frame::NamedMaster> out = DataForm::namedMasters(adding);
    if (!lines_)
        return out;
    for (const frame::LineEntry& e : entries_) {
        // Fields that list no master record and fields over the products table are left out of the
        // result.
        const std::optional<frame::MasterOf> master = frame::masterOf(e.field);
        if (!master || master->table.table.compare(QLatin1String("gen_ProductsInfo"),
                                                   Qt::CaseInsensitive) == 0)
            continue;
        // The line column the same combo shows its title in, for the words of a refusal.
        QString titleColumn;
        for (const frame::LineEntry& other : entries_)
            if (other.field == e.field && other.column != e.column)
                titleColumn = other.column;
        QSet<qint64> named;
        // In an update the masters the lines already named when read count as known, so only those
        // named anew are returned. The same set keeps a master used on several lines from being
        // returned twice.
        if (!adding)
            for (const frame::Line& line : readLines_)
                named.insert(line.value(e.column).toLongLong());
        for (int i = 0; i < lines_->count(); ++i) {
            bool whole = false;
            const qint64 key = lines_->value(i, e.column).toLongLong(&whole);
            // Text that is not a whole number and key 0 name no master.
            if (!whole || key == 0 || named.contains(key))
                continue;
            named.insert(key);
            const QString title = titleColumn.isEmpty() ? QString::number(key)
                                                        : lines_->value(i, titleColumn).toString();
            out << frame::NamedMaster{
                master->table.table, master->table.key, key, master->noun, title, e.field};
        }
    }
    return out;
}

bool DocumentForm::linesAsRead(const QStringList& columns) const {
    // Turns each line into one text of the named columns and sorts the texts. The order of the
    // lines therefore makes no difference, but taking away one of two equal lines does.
    const auto rows = [&](const QList<frame::Line>& lines) {
        QStringList out;
        for (const frame::Line& line : lines) {
            QStringList values;
            for (const QString& name : columns) {
                const auto column =
                    std::find_if(lineColumns_.cbegin(), lineColumns_.cend(),
                                 [&](const frame::LineColumn& c) { return c.name == name; });
                // Amounts are compared at four decimals, so 100 and 100.00001 both read "100.0000"
                // and count as unchanged.
                values << (column != lineColumns_.cend() && column->kind == frame::LineKind::Amount
                               ? QString::number(db::roundHalfEven(line.number(name), 4), 'f', 4)
                               : line.text(name));
            }
            // The separator keeps neighbouring values apart: without it "1" and "23" would read
            // the same as "12" and "3".
            out << values.join(QChar(0x1f));
        }
        out.sort();
        return out;
    };
    QList<frame::Line> typed;
    for (int i = 0; lines_ && i < lines_->count(); ++i)
        typed << lines_->line(i);
    return rows(typed) == rows(readLines_);
}

qint64 DocumentForm::insertRecord(db::Connection& c) {
    const Options::Document& d = document();
    const QVariant stored = d.numberPrefix.isEmpty()
                                ? QVariant(number())
                                : QVariant(d.numberPrefix + QString::number(number()));
    // The constructor binds no field to the number and session columns, so their values are handed
    // to the insert beside those of the field table.
    QList<frame::ColumnValue> extra{{d.numberColumn, stored}, {d.sessionColumn, sessionId()}};
    extra += d.fixedValues;
    const db::Statement s =
        fieldTable().insertStatement(options().tableName, options().audit, c, extra);
    return c.insertReturningId(s.sql, s.params, options().keyColumn);
}

QString DocumentForm::lineKeyColumn() const {
    return document().lineKeyColumn.isEmpty() ? options().keyColumn : document().lineKeyColumn;
}

// The columns a save writes, in the grid's order: not the unnamed ones, the titles shown from a
// look-up table, or the line's own key. insertLines takes its column list from here and
// storedLineValues its values, so both must keep this one order.
QStringList DocumentForm::storedLineColumns() const {
    QStringList stored;
    for (const frame::LineColumn& col : std::as_const(lineColumns_))
        if (col.stored && !col.name.isEmpty() && col.shows.entry == frame::Lookup::None &&
            col.name.compare(document().lineIdColumn, Qt::CaseInsensitive) != 0)
            stored << col.name;
    return stored;
}

db::Statement DocumentForm::linesStatement(qint64 key) const {
    return linesOf(db::Statement(QStringLiteral("?"), {key}), false);
}

db::Statement DocumentForm::linesOf(const db::Statement& key, bool numbered) const {
    // The stored columns and the line key from the lines as d, each title or code shown from its
    // entry's table joined on its key column; `numbered`: each line's place in the line order as
    // NavLine, the rows themselves in no order.
    const Options::Document& d = document();
    QStringList columns;
    if (!d.lineIdColumn.isEmpty())
        columns << QStringLiteral("d.") + d.lineIdColumn;
    for (const QString& name : storedLineColumns())
        columns << QStringLiteral("d.") + name;
    // Adds the shown titles to `columns` as well as returning the joins, so it must run before the
    // SELECT list is put together.
    const QString joins = shownColumnJoins(columns);
    if (numbered)
        columns << QStringLiteral("ROW_NUMBER() OVER (%1) AS NavLine")
                       .arg(d.lineOrder.isEmpty() ? QString()
                                                  : QStringLiteral("ORDER BY ") + d.lineOrder);
    db::Statement s(
        QStringLiteral("SELECT %1 FROM %2 d%3 WHERE d.%4 = ")
            .arg(columns.join(QStringLiteral(", ")), d.lineTable, joins, lineKeyColumn()));
    // The key comes as a statement because it may be a bound placeholder or, from layerLines, a
    // piece of SQL. Values are bound by position, so the key's must go in before those of the line
    // condition.
    s.add(key);
    if (!d.lineCondition.sql.isEmpty())
        s.add(QStringLiteral(" AND (") + d.lineCondition.sql + QLatin1Char(')'),
              d.lineCondition.params);
    if (!numbered && !d.lineOrder.isEmpty())
        s.add(QStringLiteral(" ORDER BY ") + d.lineOrder);
    return s;
}

std::function<db::Statement(const QString& key)> DocumentForm::layerLines() const {
    if (!lines_ || document().lineTable.isEmpty() || !linesReadByMoves())
        return {};
    // The order as a window function takes it: each term a column of the line table (an order
    // by a shown title is the lines' own read's).
    for (const QString& term : document().lineOrder.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // "d.A, d.B" is accepted term by term; "d.A DESC" fails on its blank and a bare title on
        // the missing "d.". The empty function returned then leaves the lines to loadLines.
        const QString t = term.trimmed();
        if (!t.startsWith(QLatin1String("d.")) || t.contains(QLatin1Char(' ')))
            return {};
    }
    return [this](const QString& key) { return linesOf(db::Statement(key), true); };
}

void DocumentForm::loadLines(db::Connection& c, qint64 key) {
    if (!lines_ || document().lineTable.isEmpty())
        return;
    // Read with the record when the move that opened it read them.
    const NavigationState& moved = navigation();
    // Lines fetched by a move are used only when they belong to this very key; otherwise, and for
    // key 0, they are queried here.
    const db::RecordSet rows =
        key != 0 && moved.linesOf == key ? moved.lineRows.clone() : c.query(linesStatement(key));
    // The texts of the rows as stored at this moment, with the key they belong to. layerUnchanged
    // reads the rows again before an update and compares them with this.
    shownLines_ = std::make_pair(key, frame::storedRows(rows, imagedLineColumns()));
    showLines(rows);
}

QString DocumentForm::shownColumnJoins(QStringList& columns) const {
    QString joins;
    for (int c = 0; c < lineColumns_.size(); ++c) {
        const frame::LineShows& shows = lineColumns_[c].shows;
        if (shows.entry == frame::Lookup::None)
            continue;
        const frame::LookupTable t = frame::lookupTable(shows.entry);
        // The alias carries the column's place, so two columns shown from the same look-up table
        // get joins of their own, such as j2 and j5.
        const QString alias = QStringLiteral("j%1").arg(c);
        // A title of a row that is gone reads as an empty text (and sorts first on every engine).
        columns
            << (shows.column.isEmpty()
                    ? QStringLiteral("COALESCE(%1.%2, '') AS %3")
                          .arg(alias, t.text, lineColumns_[c].name)
                    : QStringLiteral("%1.%2 AS %3").arg(alias, shows.column, lineColumns_[c].name));
        // A required look-up is joined inner, so a line without its master row is not read at all;
        // otherwise the line stays and lacks only the title.
        joins += QStringLiteral(" %1 JOIN %2 %3 ON %3.%4 = d.%5")
                     .arg(shows.required ? QStringLiteral("INNER") : QStringLiteral("LEFT OUTER"),
                          t.table, alias, t.key, shows.key);
    }
    return joins;
}

db::Statement DocumentForm::linePrintStatement(const frame::LinePrint& print) const {
    // The header as h beside each line as d, with its session's and business unit's titles.
    const Options::Document& d = document();
    QStringList columns{QStringLiteral("s.SessionTitle")};
    // The header must exist for a line to print, but the session and the business unit are joined
    // outer, so a document without either still prints with that title missing.
    QString joins =
        QStringLiteral(
            " INNER JOIN %1 h ON h.%2 = d.%3 LEFT OUTER JOIN SessionInfo s ON s.SessionID = h.%4")
            .arg(options().tableName, options().keyColumn, lineKeyColumn(), d.sessionColumn);
    if (!d.businessUnitColumn.isEmpty()) {
        columns << QStringLiteral("b.BusinessUnitTitle");
        joins +=
            QStringLiteral(" LEFT OUTER JOIN gen_BusinessUnitsInfo b ON b.BusinessUnitID = h.") +
            d.businessUnitColumn;
    }
    for (const QString& column : {d.dateColumn, d.numberColumn})
        if (!column.isEmpty())
            columns << QStringLiteral("h.") + column;
    columns << print.header << print.lines;
    joins += shownColumnJoins(columns);
    // The print's own values are bound before the key, because the columns it adds stand in the
    // SELECT list, ahead of the WHERE.
    db::Statement s(
        QStringLiteral("SELECT %1 FROM %2 d%3 WHERE d.%4 = ?")
            .arg(columns.join(QStringLiteral(", ")), d.lineTable, joins, lineKeyColumn()),
        print.values + QVariantList{currentKey()});
    // With everyRow the print also shows rows of the document that the line condition keeps out of
    // the grid.
    if (!print.everyRow && !d.lineCondition.sql.isEmpty())
        s.add(QStringLiteral(" AND (") + d.lineCondition.sql + QLatin1Char(')'),
              d.lineCondition.params);
    const QString order = print.order.isEmpty() ? d.lineOrder : print.order;
    if (!order.isEmpty())
        s.add(QStringLiteral(" ORDER BY ") + order);
    return s;
}

QStringList DocumentForm::imagedLineColumns() const {
    const QString& id = document().lineIdColumn;
    // One list of columns for both sides of the comparison in layerUnchanged: the rows imaged at
    // loading and the rows read again at saving. The line's key comes first where the table has
    // one.
    return (id.isEmpty() ? QStringList() : QStringList{id}) + storedLineColumns();
}

db::Statement DocumentForm::storedLinesStatement(qint64 key) const {
    const Options::Document& d = document();
    QStringList columns;
    for (const QString& name : imagedLineColumns())
        columns << QStringLiteral("d.") + name;
    db::Statement s(QStringLiteral("SELECT %1 FROM %2 d WHERE d.%3 = ?")
                        .arg(columns.join(QStringLiteral(", ")), d.lineTable, lineKeyColumn()),
                    {key});
    // The same condition as when the lines were loaded; without it, rows the window never showed
    // would look like another workstation's change.
    if (!d.lineCondition.sql.isEmpty())
        s.add(QStringLiteral(" AND (") + d.lineCondition.sql + QLatin1Char(')'),
              d.lineCondition.params);
    return s;
}

bool DocumentForm::layerUnchanged(db::Connection& c, qint64 key) {
    // Locked at another workstation meanwhile: refused as locked, in the window's own words.
    refuseLocked(c, key);
    // Read after the record's lock: what another workstation's edit of the lines left.
    if (!shownLines_)
        return true;
    // Asks for the document the image was taken from, by the key kept with it.
    const db::Statement s = storedLinesStatement(shownLines_->first);
    const QStringList stored = frame::storedRows(c.query(s.sql, s.params), imagedLineColumns());
    // Lines kept by their keys: an update rewrites exactly the lines it read, so a line another
    // workstation added meanwhile stays; one it changed or deleted refuses the update.
    if (!document().lineIdColumn.isEmpty() && !document().linesRewrittenWhole)
        return frame::sameKeptRows(shownLines_->second, stored);
    // Here the update deletes every line and writes the grid's again, so a line added elsewhere
    // would be lost without notice. Any difference from the image therefore refuses it.
    return stored == shownLines_->second;
}

void DocumentForm::showLines(db::RecordSet rows) {
    const QString& id = document().lineIdColumn;
    // Adds to what is there and clears nothing: the FieldsClear step must have emptied the grid
    // and the read lists, or two documents' lines would mix.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        frame::Line line = lines_->fromRow(rows);
        // The keys read are what deleteLines later works from. A row without a key is shown but
        // not recorded.
        if (!id.isEmpty() && rows.hasField(id) && !rows.isNull(id))
            readLineKeys_ << rows.integer(id);
        // Completed before it is copied, so the copy and the grid's line hold the same values and
        // an untouched line is later recognised as unchanged.
        completeLine(line);
        readLines_ << line;
        lines_->append(line);
        lineAppended(false);
    }
}

void DocumentForm::addLine(frame::Line line) {
    // For a line that comes from the window and not from the entry row: lineChecks and acceptLine
    // are not asked. It is not entered among the lines read, so a save writes it as a new row.
    completeLine(line);
    lines_->append(line);
    lineAppended(false);
    linesChanged(true);
}

QVariantList DocumentForm::storedLineValues(const frame::Line& line) const {
    QVariantList values;
    // One value for each stored column, in the order insertLines names them.
    for (const QString& name : storedLineColumns()) {
        // A number as a number, whatever the cell holds (an amount typed over as text).
        const frame::LineColumn& col = lineColumns_[lines_->column(name)];
        // The first case that fits decides. A remarks column goes through storedLineRemarks before
        // trimming is considered, and only columns marked as trimmed are cut to their length: with
        // a length of 5, " abcdef " is stored as "abcde".
        if (col.kind == frame::LineKind::Amount || col.kind == frame::LineKind::Quantity)
            values << line.number(name);
        else if (name == lineRemarksColumn_)
            values << storedLineRemarks(line.text(name));
        else if (col.trimmed)
            values << line.text(name).trimmed().left(col.maxLength);
        else
            values << line.value(name);
    }
    return values;
}

QSet<qint64> DocumentForm::keptLineKeys() const {
    QSet<qint64> kept;
    const QString& id = document().lineIdColumn;
    // Outside an update, or where the grid has no column holding the line's key, no row can be
    // matched. The empty set then means that every line is written anew.
    if (!lines_ || id.isEmpty() || FormMode() != ModeEdit || lines_->column(id) < 0)
        return kept;
    QHash<qint64, QStringList> read;
    // What each line would have stored when it was read, by its key.
    for (const frame::Line& line : std::as_const(readLines_))
        if (line.key(id) > 0 && readLineKeys_.contains(line.key(id)))
            read.insert(line.key(id), storedTexts(storedLineValues(line)));
    for (int r = 0; r < lines_->count(); ++r) {
        const frame::Line line = lines_->line(r);
        const auto was = read.constFind(line.key(id));
        // A line is kept only if every stored value still has the same text. deleteLines and
        // insertLines each ask for this set during one save and must get the same answer, so
        // neither the grid nor the lines read may change between them.
        if (was != read.cend() && *was == storedTexts(storedLineValues(line)))
            kept.insert(line.key(id));
    }
    return kept;
}

QStringList DocumentForm::storedTexts(const QVariantList& values) {
    QStringList texts;
    for (const QVariant& v : values)
        texts << frame::storedText(v);
    return texts;
}

void DocumentForm::insertLines(db::Connection& c, qint64 key) {
    if (!lines_ || document().lineTable.isEmpty())
        return;
    const QString& id = document().lineIdColumn;
    const QStringList stored = storedLineColumns();
    // The document's key heads the list here and the values below; the two must stay in step.
    const QStringList columns = QStringList{lineKeyColumn()} + stored;
    // One placeholder for each column: three columns give "?, ?, ?".
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(document().lineTable, columns.join(QStringLiteral(", ")),
                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    const QSet<qint64> kept = keptLineKeys();
    for (int r = 0; r < lines_->count(); ++r) {
        const frame::Line line = lines_->line(r);
        // A line the update leaves as it was read keeps its row, its key with it (deleteLines
        // left it); the rows beside it are written again as for every line.
        qint64 lineKey = 0;
        if (!id.isEmpty() && kept.contains(line.key(id))) {
            lineKey = line.key(id);
        } else {
            const QVariantList values = QVariantList{key} + storedLineValues(line);
            if (id.isEmpty())
                c.execute(sql, values);
            else
                lineKey = c.insertReturningId(sql, values, id);
        }
        // Called for kept lines too. The line key passed is 0 when the line table has no key
        // column of its own.
        writeLineRows(c, key, line, lineKey);
    }
}

void DocumentForm::deleteLines(db::Connection& c, qint64 key) {
    if (!lines_ || document().lineTable.isEmpty())
        return;
    const QString& id = document().lineIdColumn;
    // When a document is deleted, or its lines have no keys, all rows under the document's key go
    // at once.
    if (id.isEmpty() || FormMode() != ModeEdit) {
        c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                      .arg(document().lineTable, lineKeyColumn()),
                  {key});
        return;
    }
    // An update: exactly the lines read, but those it leaves as they were (which keep their rows
    // and keys, so that another workstation's open edit of them still finds what it showed). One
    // already gone was deleted, or the document's lines rewritten, at another workstation since:
    // nothing is written.
    const QSet<qint64> kept = keptLineKeys();
    // Goes by the keys read and not by the grid, so lines the user took out are deleted too, while
    // a line added at another workstation, whose key was never read here, is left.
    for (qint64 line : std::as_const(readLineKeys_)) {
        if (kept.contains(line))
            continue;
        const int n = c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                                    .arg(document().lineTable, id, lineKeyColumn()),
                                {line, key});
        // The exception ends the save before any line is inserted; the last argument has it shown
        // as a notice.
        if (n == 0)
            throw db::SaveRefused(kLinesChangedMeanwhile, QString(), true);
    }
}

// ---- the layer's part of each step --------------------------------------------------------------

void DocumentForm::layerButtons(int mode) {
    if (!document().deletable)
        cmd_Delete->setEnabled(false);
    Q_UNUSED(mode);
}

void DocumentForm::layerFields(int state) {
    switch (state) {
    case FieldsEntry:
    case FieldsBrowse: {
        const bool entry = state == FieldsEntry;
        // A document keeps the session it was started in.
        dbc_Session->setEnabled(!entry && !document().sessionFixed);
        txt_VNo->setEnabled(!entry);
        // While browsing, the session, the number and Go are open for finding a document; while
        // entering they close, except Go where the description keeps it.
        cmd_GO->setEnabled(!entry || document().goesWhileEntering);
        dtp_Date->setEnabled(entry && !document().dateFixed);
        entry_.enable(entry);
        // Must follow the enabling above, which would close these fields again while browsing.
        for (const frame::LineEntry& e : std::as_const(entries_))
            if (e.alwaysOpen)
                e.field->setEnabled(true);
        if (cmd_AddEntry) {
            cmd_AddEntry->setEnabled(entry);
            cmd_ClearEntry->setEnabled(entry);
        }
        break;
    }
    case FieldsClear: {
        // These fields keep their value when the record changes. That is another mark than `kept`,
        // which holds a value from one line to the next.
        QList<QWidget*> kept;
        for (const frame::LineEntry& e : std::as_const(entries_))
            if (e.keptAcrossRecords)
                kept << e.field;
        entry_.clear(kept);
        for (const frame::LineTotal& t : std::as_const(totals_))
            t.box->clear();
        txt_VNo->clear();
        if (document().dateWithTime)
            dtp_Date->setDateTime(ui::DateTimeBox::now());
        else
            dtp_Date->setDate(document().clearsToToday ? QDate::currentDate() : gDailyDate);
        if (lines_)
            lines_->clear();
        // Emptied together with the grid. Left over, they would have the next save delete or
        // compare the lines of the document shown before.
        readLineKeys_.clear();
        readLines_.clear();
        shownLines_.reset();
        for (frame::DetailList* list : std::as_const(detailLists_))
            list->clear();
        break;
    }
    }
}

void DocumentForm::layerShow(const db::RecordSet& record) {
    const Options::Document& d = document();
    // The session box shows the document's session, where it lists it: Go and the moves after a
    // New cancelled stay in the session of the documents browsed.
    if (record.hasField(d.sessionColumn) && !record.isNull(d.sessionColumn)) {
        const QString shown = dbc_Session->BoundText();
        const QString session = QString::number(record.integer(d.sessionColumn));
        if (session != shown) {
            // If the list does not hold the document's session, nothing is chosen after this, and
            // the session shown before is put back so that the box does not stay empty.
            dbc_Session->setBoundText(session);
            if (!dbc_Session->hasChoice() && !shown.isEmpty())
                dbc_Session->setBoundText(shown);
        }
    }
    if (!d.numberColumn.isEmpty() && record.hasField(d.numberColumn)) {
        QString shown = record.text(d.numberColumn);
        // The box holds the bare number: stored "AB-12" with prefix "AB-" shows 12, which number()
        // can read. A text without the prefix is shown as it is.
        if (!d.numberPrefix.isEmpty() && shown.startsWith(d.numberPrefix, Qt::CaseInsensitive))
            shown = shown.mid(d.numberPrefix.size());
        txt_VNo->setText(shown);
    }
    showRecord(record);
    if (lines_) {
        loadLines(db::current(), currentKey());
        // A document read without lines keeps its total boxes empty and the figures it stores:
        // nothing is worked out from lines it does not have.
        if (lines_->count() > 0)
            linesChanged(true);
        else
            recomputeTotals();
    } else {
        recomputeTotals();
    }
    // A total box that is one of the window's fields shows the figure stored with the record.
    for (frame::DetailList* list : std::as_const(detailLists_)) {
        if (!list->spec().statement)
            continue;
        const db::Statement s = list->spec().statement(currentKey());
        const QLineEdit* total = list->spec().total;
        list->showRows(db::current().query(s.sql, s.params),
                       !total || !fieldTable().fieldOf(total));
    }

    // The lock decides over the buttons only while browsing; in an entry or an update their state
    // is left as it is.
    if (FormMode() != ModeBrowse)
        return;
    const bool mayChange = !lockedRecord(record);
    cmd_Edit->setEnabled(mayChange && may(RightEdit));
    cmd_Delete->setEnabled(mayChange && d.deletable && may(RightDelete));
}

void DocumentForm::refuseLocked(db::Connection& c, qint64 key) const {
    // The buttons showed the lock as it was when the document was shown; another workstation
    // may have locked it since. The row the transaction locked is the one stored now.
    const db::RecordSet& held = storedRecord();
    // The row already held is used when it is the one asked for; otherwise the record is read by
    // its key.
    const db::RecordSet stored = !held.isEmpty() && held.integer(options().keyColumn) == key
                                     ? held
                                     : c.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                                   .arg(options().tableName, options().keyColumn),
                                               {key});
    // An empty result does not count as locked, so a record that is gone is not refused at this
    // point.
    if (lockedRecord(stored))
        throw db::SaveRefused(QStringLiteral("This Record is Locked, So it Can't Be Changed..."));
}

bool DocumentForm::lockedRecord(const db::RecordSet& record) const {
    // The edit lock: a document written by a posting, or (where the back-date lock holds and
    // back dates may not be changed) one of another day than the working date.
    if (record.isEmpty())
        return false;
    const Options::Document& d = document();
    const QString& lockDate = d.lockDateColumn.isEmpty() ? d.dateColumn : d.lockDateColumn;
    // Any day but the working date counts, later ones too: with the 10th as working date, both the
    // 9th and the 11th are another day. Without a date column this is false and no date rule can
    // lock the record.
    const bool otherDay = !lockDate.isEmpty() && record.date(lockDate) != gDailyDate;
    // The read-only mark locks by itself, unless the description limits it to other days; a marked
    // document of the working date then stays open.
    if (!d.readOnlyColumn.isEmpty() && record.flag(d.readOnlyColumn) &&
        (!document().readOnlyLocksBackDatesOnly || otherDay))
        return true;
    return d.backDateLock && !gModifyBackDateVouchers && otherDay;
}

std::optional<qint64> DocumentForm::recordSession() const {
    const QString& column = document().sessionColumn;
    const db::RecordSet& record = navigation().recordSet;
    if (column.isEmpty() || record.isEmpty() || !record.hasField(column) || record.isNull(column) ||
        record.integer(column) <= 0)
        return std::nullopt;
    return record.integer(column);
}

// For a record that exists the answer is the session stored in it and not the box, which can show
// another when its list lacks that session. Only a new record takes the box. No session is
// reported as no value, not as 0.
std::optional<qint64> DocumentForm::layerSession(bool adding) const {
    if (!adding)
        return recordSession();
    if (document().sessionColumn.isEmpty() || sessionId() <= 0)
        return std::nullopt;
    return sessionId();
}

bool DocumentForm::layerRecordLocked() const {
    return lockedRecord(navigation().recordSet);
}

void DocumentForm::layerStartNew() {
    dbc_Session->setBoundText(QString::number(gCurrentSessionID));
    // A session started since the lists were filled (here, or the settings loaded again since at
    // another workstation's start): the lists are read again, so the box holds it.
    if (!dbc_Session->hasChoice()) {
        fillAllCombos(false);
        dbc_Session->setBoundText(QString::number(gCurrentSessionID));
    }
    txt_Code->setText(document().numberPrefix);
    // A proposal: the save takes the number again inside its transaction. Without a session
    // chosen (the working session not among the current ones) it runs over every session.
    txt_VNo->setText(
        QString::number(nextNumber(db::current(), dbc_Session->hasChoice() ? sessionId() : 0)));
    if (document().dateWithTime)
        dtp_Date->setDateTime(ui::DateTimeBox::now());
    else
        dtp_Date->setDate(document().newOnToday ? QDate::currentDate() : gDailyDate);
    if (remarksBox_) {
        // Remembered so that the save can tell an untouched proposal, which must follow the number
        // finally taken, from remarks the user typed, which stay.
        proposedRemarks_ = defaultRemarks();
        frame::FieldTable::setValue(frame::Field(QString(), remarksBox_, frame::FieldKind::Text),
                                    proposedRemarks_);
    }
    if (!lineRemarksColumn_.isEmpty()) {
        // The same for the lines: storedLineRemarks compares each line's remarks with this text.
        linesProposed_ = defaultRemarks();
        for (const frame::Field& f : entry_.fields())
            if (f.column == lineRemarksColumn_)
                frame::FieldTable::setValue(f, linesProposed_);
    }
}

void DocumentForm::layerStartEdit() {
    entry_.clear(keptEntries());
    // An update proposes nothing. Emptied, this makes storedLineRemarks return the remarks of
    // every line as they stand.
    linesProposed_.clear();
}

QString DocumentForm::storedLineRemarks(const QString& remarks) const {
    // If New proposed the text for number 12 and the save takes 13, lines still holding the text
    // for 12 are stored with the text for 13. Remarks that differ from the proposal are not
    // touched.
    return !linesProposed_.isEmpty() && remarks == linesProposed_ ? defaultRemarks() : remarks;
}

void DocumentForm::layerEditStarted() {
    // With 0 the reserved fields are opened, since amountsReserved is then false; with 1 they
    // close for everyone but user code 1. Under any other setting they keep the state they have.
    if (gAmountChangeInVouchers == 0 || gAmountChangeInVouchers == 1)
        for (QWidget* w : std::as_const(reservedOnEdit_))
            w->setEnabled(!amountsReserved());
}

QList<QWidget*> DocumentForm::keptEntries() const {
    QList<QWidget*> kept;
    for (const frame::LineEntry& e : entries_)
        if (e.kept)
            kept << e.field;
    return kept;
}

void DocumentForm::layerBrowsing() {
    // While browsing the grid takes the line-entry row's place; while entering it sits below it.
    // A window whose description hides the row (its lines are typed into the grid) never shows
    // it: it is in no layout, and shown it would stand at the window's corner over the heading.
    const bool browse = FormMode() == ModeBrowse;
    if (entryFrame_)
        entryFrame_->setVisible(!browse && !description().hides(frame::Slot::LineEntry));
    if (!Grid)
        return;
    const Options::Document::LineGrid& g = document().lineGrid;
    // Without rules of its own the window shows the last lines as soon as the grid holds the
    // number of rows given for the mode.
    if (!g.rules) {
        if (Grid->rows() >= (browse ? document().browseRows : document().entryRows))
            Grid->scrollToBottom();
        return;
    }
    if (const int height = browse ? g.browseHeight : g.entryHeight; height > 0)
        Grid->setFixedHeight(ui::twipsToPixels(height));
    // With eachLine the rule was applied as each line was appended, so it is not applied again
    // here.
    if (!g.eachLine)
        applyFirstRow(browse ? g.browse : g.entry);
}

void DocumentForm::applyFirstRow(const Options::Document::FirstRow& rule) {
    // With from 10 and back 8, a grid of 12 rows starts at row 4 and one of 9 rows is left where
    // it is. A `from` of 0 means no rule.
    if (rule.from > 0 && Grid->rows() >= rule.from)
        Grid->setFirstVisibleRow(Grid->rows() - rule.back);
}

void DocumentForm::lineAppended(bool typed) {
    // A line typed or read: the window's rule keeps it in view, or the grid shows its last line.
    const Options::Document::LineGrid& g = document().lineGrid;
    if (!g.rules) {
        // Lines read with a record do not scroll the grid one by one; layerBrowsing has the rule
        // for the grid as a whole.
        if (typed && Grid->rows() > 14)
            Grid->scrollToBottom();
        return;
    }
    if (g.eachLine)
        applyFirstRow(FormMode() == ModeBrowse ? g.browse : g.entry);
    else if (typed)
        applyFirstRow(g.added);
}

QList<frame::Check> DocumentForm::layerChecks() const {
    using C = frame::Check;
    return {C::Session, C::RequiredFields, C::DateLimit, C::SessionStart, C::Number, C::Lines};
}

bool DocumentForm::layerCheck(frame::Check::Named named) {
    const QDate date = dtp_Date->date();
    // Under their titles, or the program's where the window's description gives none.
    const QString savingTitle = document().titledChecks ? kSavingValidation : QString();
    const QString dateTitle = document().titledChecks ? kDateMissing : QString();
    // Each case gives true to let the save go on. The refusal stands behind the ||, so its message
    // appears only when the condition before it has failed. A check not named here passes.
    switch (named) {
    case frame::Check::Session:
        return dbc_Session->hasChoice() ||
               frame::refuseSave(QStringLiteral("Please Select The Session"), dbc_Session,
                                 savingTitle);
    case frame::Check::DateLimit:
        // Only the limit the description chose is tested, and the limit day itself is allowed: an
        // entry dated gSessionTo passes.
        if (document().dateLimit == DateUpToSessionEnd && date > gSessionTo)
            return frame::refuseSave(
                frame::afterSessionEnd(
                    QStringLiteral("Entry Date Can't Greater then Current Session End Date..."),
                    date, !dtp_Date->isEnabled()),
                dtp_Date, dateTitle);
        if (document().dateLimit == DateUpToDailyDate && date > gDailyDate)
            return frame::refuseSave(
                frame::afterWorkingDate(
                    QStringLiteral("Entry Date Can't Greater then Current Date..."), date),
                dtp_Date, dateTitle);
        return true;
    case frame::Check::SessionStart:
        // Holds whichever upper limit is chosen; the session's first day passes.
        return date >= gSessionFrom ||
               frame::refuseSave(
                   frame::beforeSessionStart(
                       QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."),
                       date),
                   dtp_Date, dateTitle);
    case frame::Check::Number:
        return number() > 0 ||
               frame::refuseSave(QStringLiteral("Invalid or Missing V.No."),
                                 document().numberRefusedAtLines ? firstLineField() : txt_VNo,
                                 savingTitle);
    case frame::Check::BusinessUnit:
        // A window without the business unit box has nothing to choose and passes.
        return !dbc_BusinessUnit || chosen(dbc_BusinessUnit) ||
               frame::refuseSave(QStringLiteral("Please Select The Business Unit"),
                                 dbc_BusinessUnit, savingTitle);
    case frame::Check::Lines:
        return !lines_ || lines_->count() > 0 ||
               frame::refuseSave(QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."),
                                 firstLineField(), kSavingValidation);
    case frame::Check::LinesBalance: {
        const Options::Document::Balance& b = document().balance;
        // Credit is whatever is not debit, so each line counts on exactly one side: debits of 100
        // and 50 balance one credit of 150. Without a debit rule there is nothing to compare and
        // the check passes.
        const frame::LineFilter credit = [&b](const frame::Line& line) { return !b.debit(line); };
        return !lines_ || !b.debit ||
               lines_->storedSum(b.column, b.debit) == lines_->storedSum(b.column, credit) ||
               frame::refuseSave(
                   QStringLiteral("Total Debit And Total Credit Amount Must Be Equal..."),
                   firstLineField(), kSavingValidation);
    }
    case frame::Check::AmountsUnchanged:
        // Only an update by a user the rule binds; a taken-back line left out changes the amounts
        // too.
        return FormMode() != ModeEdit || !amountsReserved() ||
               linesAsRead(document().amountColumns) ||
               frame::refuseSave(
                   QStringLiteral("You are not allowed to change the Amounts of this Voucher..."),
                   firstLineField());
    default:
        return true;
    }
}

// Saves on the caller's connection and returns the document's key. The header goes first because a
// new document has no key for its lines until it is inserted; the posting follows the lines, and
// afterWrite comes last, when all of it is written. Any refusal on the way is an exception, so a
// step may count on those before it having succeeded.
qint64 DocumentForm::layerWrite(db::Connection& c, bool adding) {
    qint64 key = currentKey();
    if (adding) {
        // Taken again under the numbering lock: the number stored is never one another
        // workstation stored meanwhile.
        const Options::Document& d = document();
        // Documents without a named series are numbered by their prefix, so two kinds in one table
        // with different prefixes do not wait for each other's lock.
        const QString series = !d.numberSeries.isEmpty() ? d.numberSeries : d.numberPrefix;
        LockDocumentNumbers(c, options().tableName, series, sessionId());
        const frame::Field remarks(QString(), remarksBox_, frame::FieldKind::CleanText);
        // The remarks New proposed named the number shown then.
        const bool proposed = remarksBox_ && frame::FieldTable::value(remarks).toString() ==
                                                 frame::cleanText(proposedRemarks_);
        // Emptied first, so nothing is left from an earlier save. In the branch below the number
        // is not taken here and the proposed remarks cannot be renewed; only their prefix is
        // noted.
        remarksNamingNumber_.clear();
        if (document().numberTakenByInsert) {
            if (proposed)
                remarksNamingNumber_ = document().remarksPrefix;
        } else {
            // If New showed 12 and another workstation has stored 12 since, this gives 13. It goes
            // into the box because insertRecord and defaultRemarks both read the number from
            // there.
            txt_VNo->setText(QString::number(nextNumber(c, sessionId())));
            if (proposed) {
                proposedRemarks_ = defaultRemarks();
                frame::FieldTable::setValue(remarks, proposedRemarks_);
            }
        }
        // After the numbering, so that the window's own preparation sees the number and the
        // remarks as they are now.
        prepareWrite(c, true);
        key = insertRecord(c);
    } else {
        refuseLocked(c, key);
        prepareWrite(c, false);
        updateRecord(c, key);
        // A changed line is deleted here and inserted again below; a line left as it was read is
        // passed over by both steps.
        deleteLines(c, key);
    }
    insertLines(c, key);
    // The posting runs on the same connection after the header and the lines, so it can read them
    // there. When it returns false, the exception refuses the whole save along with it.
    if (DocumentPosting* p = posting()) {
        if (adding && !p->AddVoucher(c, key))
            throw db::SaveRefused(postingRefusal(
                QStringLiteral("Error Found Posting %1 Account Voucher Transaction....")
                    .arg(document().postingAddKind),
                *p));
        if (!adding && !p->UpdateVoucher(c, key))
            throw db::SaveRefused(postingRefusal(
                QStringLiteral("Error Found Updating %1 Account Voucher Transaction....")
                    .arg(document().postingUpdateKind),
                *p));
    }
    afterWrite(c, key, adding);
    return key;
}

void DocumentForm::layerDeleteAt(db::Connection& c, qint64 key) {
    // The lock is tested before anything is removed. Then the account voucher, the lines and the
    // header go in that order, so the document's own row is the last to disappear and what belongs
    // to it is not left behind.
    refuseLocked(c, key);
    beforeDelete(c, key);
    if (DocumentPosting* p = posting(); p && !p->DeleteVoucher(c, key))
        throw db::SaveRefused(
            postingRefusal(QStringLiteral("Can't Delte %1 Related Account Voucher...")
                               .arg(document().postingDeleteKind),
                           *p));
    deleteLines(c, key);
    deleteRecord(c, key);
}

// ---- Go -----------------------------------------------------------------------------------------

void DocumentForm::Go() {
    // While a document is being entered, Go acts only in windows whose description allows it, and
    // never opens another record from here.
    if (FormMode() != ModeBrowse) {
        if (document().goesWhileEntering)
            goWhileEntering();
        return;
    }
    const qint64 n = number();
    if (n <= 0) {
        ui::msgInformation(QStringLiteral("Invalid Voucher No..."));
        txt_VNo->setFocus();
        return;
    }
    guarded(QStringLiteral("finding the document"), [&] {
        // Looks only in the session chosen in the box and among documents of this window's kind,
        // so the same number in another session is not found. Key 0 means there is none.
        const qint64 key = findNumber(db::current(), sessionId(), n);
        if (key == 0) {
            ui::msgInformation(QStringLiteral("Sorry.. Voucher No Not Found..."));
            txt_VNo->setFocus();
            return;
        }
        ShowKey(key);
        focusOn(description().focus.afterGo);
    });
}

// ---- lines --------------------------------------------------------------------------------------

bool DocumentForm::entryEmpty() const {
    // entries_ and entry_ are read by the same index; rebuildEntry keeps them alike. Fields not
    // marked marksBusy do not count, so a value they hold does not make the line look begun.
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].marksBusy && !frame::FieldTable::isEmpty(entry_.fields()[i]))
            return false;
    return true;
}

QWidget* DocumentForm::firstLineField() const {
    // The stops are empty until the entry row has been built, and start with Add when the row has
    // no field of its own. In both cases the first entry field is taken, or the grid when there
    // are no entries.
    if (!entryStops_.isEmpty() && entryStops_.first() != cmd_AddEntry)
        return entryStops_.first();
    // Lines without an entry row: the grid they are typed over in.
    return entry_.isEmpty() ? static_cast<QWidget*>(Grid) : entry_.fields().first().widget;
}

void DocumentForm::linesChanged(bool writeTotals) {
    if (writeTotals) {
        for (const frame::LineTotal& t : std::as_const(totals_)) {
            // A total either counts the lines or sums its column over the lines its filter takes.
            const double v = t.count ? lines_->count() : lines_->total(t.column, t.which);
            frame::FieldTable::setValue(frame::Field(t.column, t.box, frame::FieldKind::Number), v);
        }
    }
    // The declared totals over the lines, and the totals that follow from them.
    formulas().linesChanged();
    recomputeTotals();
}

void DocumentForm::AddEntry() {
    if (!lines_ || FormMode() == ModeBrowse)
        return;
    // A failed check leaves the entry row as typed, so the user can correct it.
    if (!passChecks(lineChecks()))
        return;
    // Starts from a blank line, so columns no field feeds have their empty values. A combo that
    // feeds two columns stands in entry_ twice and fills both.
    frame::Line line = lines_->blank();
    for (const frame::Field& f : entry_.fields())
        line.set(f.column, frame::FieldTable::value(f));
    if (!lineRemarksColumn_.isEmpty()) {
        const QString remarks = line.text(lineRemarksColumn_).trimmed();
        // Remarks left blank take the document's proposed text; typed ones are stored trimmed.
        line.set(lineRemarksColumn_, remarks.isEmpty() ? defaultRemarks() : remarks);
    }
    completeLine(line);
    // The last word on the finished line. When it is refused nothing is appended and the entry row
    // is not cleared.
    if (!acceptLine(line))
        return;
    lines_->append(line);
    lineAppended(true);
    linesChanged(true);
    ClearEntry();
}

void DocumentForm::ClearEntry() {
    // Fields marked `kept` hold their value for the next line.
    entry_.clear(keptEntries());
    if (QWidget* f = firstLineField())
        f->setFocus();
}

void DocumentForm::takeLineBack(int line) {
    // The line taken back would overwrite what is typed, so a line already begun must be added or
    // cleared first.
    if (!entryEmpty()) {
        ui::msgInformation(QStringLiteral("First Clear the above entry...."));
        return;
    }
    if (line < 0 || line >= lines_->count())
        return;
    // The line leaves the grid here and exists only in the entry fields until it is added again;
    // clearing them drops it. Its key stays among the keys read, so in an update its old row is
    // deleted when the document is saved.
    const frame::Line values = lines_->take(line);
    // A field that feeds two columns (a combo's key and its title) takes the first one's value.
    QList<QWidget*> filled;
    for (const frame::Field& f : entry_.fields()) {
        if (filled.contains(f.widget))
            continue;
        filled << f.widget;
        frame::FieldTable::setValue(f, values.value(f.column));
    }
    const Options::Document::LineGrid& g = document().lineGrid;
    // The grid has one row fewer, so the rule for typed lines is applied again. With eachLine the
    // position is left alone.
    if (g.rules && !g.eachLine)
        applyFirstRow(g.added);
    linesChanged(true);
    if (document().takenBackFocusStays)
        return;
    if (QWidget* f = firstLineField())
        f->setFocus();
}

void DocumentForm::deleteLine(int line) {
    if (line < 0 || line >= lines_->count())
        return;
    // Only the grid changes now. The stored row goes when the document is saved, because
    // deleteLines works from the keys that were read.
    lines_->remove(line);
    linesChanged(true);
}
