#include "frame/DocumentForm.h"

#include "frame/FormCycle.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/SaveChecks.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintRoutine.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kSavingValidation = QStringLiteral("Saving Validation");
const QString kDateMissing = QStringLiteral("Date Missing");

frame::FieldKind entryKind(frame::LineKind kind) {
    switch (kind) {
    case frame::LineKind::Key:
    case frame::LineKind::Quantity:
        return frame::FieldKind::Number;
    case frame::LineKind::Amount:
        return frame::FieldKind::Amount;
    case frame::LineKind::Lookup:
        return frame::FieldKind::Lookup;
    case frame::LineKind::Text:
        break;
    }
    return frame::FieldKind::CleanText;
}

} // namespace

void LockDocumentNumbers(db::Connection& c, const QString& table, const QString& series, qint64 sessionId) {
    db::lockNumberSeries(c, table, series, sessionId);
}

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
    cmd_GO = formcycle::makeButton(numberRow_, "cmd_GO", QStringLiteral("&Go"));
    numberRow->addWidget(txt_Code);
    numberRow->addWidget(txt_VNo, 1);
    numberRow->addWidget(cmd_GO);
    dbc_Session = ui::make<ui::DataCombo>(this, "dbc_Session");
    if (d.dateWithTime)
        dtp_Date = ui::make<ui::DateTimeBox>(this, "dtp_Date");
    else
        dtp_Date = ui::make<ui::DateBox>(this, "dtp_Date");
    if (!d.dateColumn.isEmpty())
        setFields({{d.dateColumn, dtp_Date, d.dateWithTime ? frame::FieldKind::DateTime : frame::FieldKind::Date}});
    if (!d.businessUnitColumn.isEmpty()) {
        dbc_BusinessUnit = ui::make<ui::DataCombo>(this, "dbc_BusinessUnit");
        setFields({{d.businessUnitColumn, dbc_BusinessUnit, frame::FieldKind::Lookup}});
    }

    if (!d.lines.isEmpty()) {
        lineColumns_ = d.lines;
        cmd_AddEntry = formcycle::makeButton(this, "cmd_AddEntry", QStringLiteral("&Add "));
        cmd_ClearEntry = formcycle::makeButton(this, "cmd_ClearEntry", QStringLiteral("Clea&r "));
        lines_ = new frame::LineModel(lineColumns_);
        Grid = ui::make<frame::LineGrid>(this, "Grid", lines_);
        connect(cmd_AddEntry, &QPushButton::clicked, this, &DocumentForm::AddEntry);
        connect(cmd_ClearEntry, &QPushButton::clicked, this, &DocumentForm::ClearEntry);
        connect(Grid, &frame::LineGrid::cellDoubleClicked, this, [this](int row, int) { gridDoubleClicked(row + 1); });
        rebuildEntry();
    }
    connect(cmd_GO, &QPushButton::clicked, this, &DocumentForm::Go);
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
    case frame::Slot::LineEntry: {
        if (!lines_)
            return {};
        if (!entryFrame_) {
            // The line-entry fields under their columns' captions, then Add and Clear.
            entryFrame_ = ui::make<QWidget>(this, "fra_Entry");
            auto* row = new QGridLayout(entryFrame_);
            row->setContentsMargins(0, 0, 0, 0);
            int col = 0;
            for (const frame::LineColumn& c : lineColumns_) {
                if (!c.entry)
                    continue;
                row->addWidget(new QLabel(c.caption, entryFrame_), 0, col);
                row->addWidget(c.entry, 1, col++);
            }
            row->setColumnStretch(col++, 1);
            row->addWidget(cmd_AddEntry, 1, col++);
            row->addWidget(cmd_ClearEntry, 1, col);
        }
        QList<QWidget*> stops;
        for (const frame::LineColumn& c : lineColumns_)
            if (c.entry)
                stops << c.entry;
        stops << cmd_AddEntry << cmd_ClearEntry;
        return {entryFrame_, QString(), nullptr, stops};
    }
    case frame::Slot::Lines:
        return {Grid, QString(), nullptr, {}};
    default:
        return DataForm::layerSlot(slot);
    }
}

void DocumentForm::layerComplete(frame::Layout& layout) {
    // The number, the session, the date and the business unit the description leaves out head
    // the header, each on a row of its own.
    QList<frame::Row> top;
    for (frame::Slot s : {frame::Slot::Number, frame::Slot::Session, frame::Slot::Date, frame::Slot::BusinessUnit})
        if (!frame::FormBuilder::places(layout.rows, s) && !layout.hides(s) && layerSlot(s).widget)
            top << frame::Row{frame::Cell(s)};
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
    QList<QWidget*> tail;
    if (lines_) {
        for (frame::Slot s : {frame::Slot::LineEntry, frame::Slot::Lines}) {
            if (placed.contains(s))
                continue;
            const frame::SlotParts parts = layerSlot(s);
            outer->addWidget(parts.widget, s == frame::Slot::Lines ? 1 : 0);
            tail += parts.stops.isEmpty() ? QList<QWidget*>{parts.widget} : parts.stops;
        }
    }
    tail += arrangeTail(outer, placed);
    outer->addWidget(stb_Message);
    return tail;
}

DocumentForm::~DocumentForm() = default;

void DocumentForm::setLineEntry(const QString& column, QWidget* entry) {
    const int c = lines_ ? lines_->column(column) : -1;
    if (c < 0)
        return;
    lineColumns_[c].entry = entry;
    rebuildEntry();
}

void DocumentForm::rebuildEntry() {
    QList<frame::Field> entry;
    for (const frame::LineColumn& c : std::as_const(lineColumns_))
        if (c.entry)
            entry.push_back({c.name, c.entry, entryKind(c.kind)});
    entry_ = frame::FieldTable(entry);
}

qint64 DocumentForm::number() const {
    bool ok = false;
    const qint64 n = txt_VNo->text().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString DocumentForm::defaultRemarks() const { return document().remarksPrefix + txt_VNo->text().trimmed(); }

qint64 DocumentForm::sessionId() const { return dbc_Session->boundId(); }

DocumentPosting* DocumentForm::posting() {
    if (!posting_)
        posting_ = createPosting();
    return posting_.get();
}

// ---- statements ---------------------------------------------------------------------------------

db::Statement DocumentForm::kindRestricted(const QString& select, qint64 sessionId) const {
    const QString& T = options().tableName;
    db::Statement s(select + QStringLiteral(" WHERE %1.%2 = ?").arg(T, document().sessionColumn), {sessionId});
    if (!document().kindCondition.isEmpty())
        s.add(QStringLiteral(" AND (%1)").arg(document().kindCondition));
    return s;
}

db::Statement DocumentForm::baseStatement() const {
    return kindRestricted(QStringLiteral("SELECT * FROM ") + options().tableName, sessionId());
}

qint64 DocumentForm::nextNumber(db::Connection& c, qint64 sessionId) {
    const db::Statement s = kindRestricted(
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(document().numberColumn, options().tableName), sessionId);
    const QVariant max = c.scalar(s.sql, s.params);
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

qint64 DocumentForm::findNumber(db::Connection& c, qint64 sessionId, qint64 number) {
    db::Statement s = kindRestricted(
        QStringLiteral("SELECT %1 FROM %2").arg(options().keyColumn, options().tableName), sessionId);
    s.add(QStringLiteral(" AND %1 = ?").arg(document().numberColumn), {number});
    return c.scalar(s.sql, s.params, 0).toLongLong();
}

qint64 DocumentForm::insertRecord(db::Connection& c) {
    const Options::Document& d = document();
    const QVariant stored = d.numberPrefix.isEmpty() ? QVariant(number())
                                                     : QVariant(d.numberPrefix + QString::number(number()));
    QList<frame::ColumnValue> extra{{d.numberColumn, stored}, {d.sessionColumn, sessionId()}};
    extra += d.fixedValues;
    const db::Statement s = fieldTable().insertStatement(options().tableName, options().audit, c, extra);
    return c.insertReturningId(s.sql, s.params, options().keyColumn);
}

QString DocumentForm::lineKeyColumn() const {
    return document().lineKeyColumn.isEmpty() ? options().keyColumn : document().lineKeyColumn;
}

void DocumentForm::loadLines(db::Connection& c, qint64 key) {
    if (!lines_ || document().lineTable.isEmpty())
        return;
    QStringList columns;
    for (const frame::LineColumn& col : std::as_const(lineColumns_))
        columns << (col.stored && !col.name.isEmpty() ? col.name : QStringLiteral("NULL"));
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(columns.join(QStringLiteral(", ")), document().lineTable, lineKeyColumn());
    if (!document().lineOrder.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + document().lineOrder;
    db::RecordSet rows = c.query(sql, {key});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << rows.value(i);
        completeLine(values);
        lines_->append(values);
    }
}

void DocumentForm::insertLines(db::Connection& c, qint64 key) {
    if (!lines_ || document().lineTable.isEmpty())
        return;
    QStringList columns{lineKeyColumn()};
    QList<int> stored;
    for (int i = 0; i < lineColumns_.size(); ++i) {
        if (lineColumns_[i].stored && !lineColumns_[i].name.isEmpty()) {
            columns << lineColumns_[i].name;
            stored << i;
        }
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(document().lineTable, columns.join(QStringLiteral(", ")),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (int r = 0; r < lines_->lines(); ++r) {
        QVariantList values{key};
        for (int i : stored)
            values << lines_->value(r, i);
        c.execute(sql, values);
    }
}

void DocumentForm::deleteLines(db::Connection& c, qint64 key) {
    if (!lines_ || document().lineTable.isEmpty())
        return;
    c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(document().lineTable, lineKeyColumn()), {key});
}

// ---- the layer's part of each step --------------------------------------------------------------

void DocumentForm::layerFillCombos() {
    // FillCombo: the current session, the business units, then the window's combos.
    FillSessionCombo(dbc_Session, SessionList::Current);
    if (dbc_BusinessUnit) {
        FillBusinessUnitCombo(dbc_BusinessUnit, document().businessUnitsByTitle);
        dbc_BusinessUnit->setCurrentIndex(dbc_BusinessUnit->count() > 0 ? 0 : -1);
    }
}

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
        cmd_GO->setEnabled(!entry);
        dtp_Date->setEnabled(entry);
        entry_.enable(entry);
        if (cmd_AddEntry) {
            cmd_AddEntry->setEnabled(entry);
            cmd_ClearEntry->setEnabled(entry);
        }
        break;
    }
    case FieldsClear:
        entry_.clear();
        txt_VNo->clear();
        if (document().dateWithTime)
            dtp_Date->setDateTime(ui::DateTimeBox::now());
        else
            dtp_Date->setDate(gDailyDate);
        if (lines_)
            lines_->clear();
        break;
    }
}

void DocumentForm::layerShow(const db::RecordSet& record) {
    const Options::Document& d = document();
    if (!d.numberColumn.isEmpty() && record.hasField(d.numberColumn)) {
        QString shown = record.text(d.numberColumn);
        if (!d.numberPrefix.isEmpty() && shown.startsWith(d.numberPrefix, Qt::CaseInsensitive))
            shown = shown.mid(d.numberPrefix.size());
        txt_VNo->setText(shown);
    }
    showRecord(record);
    loadLines(db::current(), currentKey());
    recomputeTotals();

    if (FormMode() != ModeBrowse)
        return;
    const bool mayChange = !lockedRecord(record);
    cmd_Edit->setEnabled(mayChange && may(RightEdit));
    cmd_Delete->setEnabled(mayChange && d.deletable && may(RightDelete));
}

void DocumentForm::refuseLocked(db::Connection& c, qint64 key) const {
    // The buttons showed the lock as it was when the document was shown; another workstation
    // may have locked it since.
    const db::RecordSet stored = c.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(options().tableName, options().keyColumn), {key});
    if (lockedRecord(stored))
        throw db::SaveRefused(QStringLiteral("This Record is Locked, So it Can't Be Changed..."));
}

bool DocumentForm::lockedRecord(const db::RecordSet& record) const {
    // The edit lock: a document written by a posting, or (where the back-date lock holds and
    // back dates may not be changed) one of another day than the working date.
    if (record.isEmpty())
        return false;
    const Options::Document& d = document();
    if (!d.readOnlyColumn.isEmpty() && record.flag(d.readOnlyColumn))
        return true;
    return d.backDateLock && !gModifyBackDateVouchers && !d.dateColumn.isEmpty() &&
           record.date(d.dateColumn) != gDailyDate;
}

bool DocumentForm::layerRecordLocked() const { return lockedRecord(navigation().recordSet); }

void DocumentForm::layerStartNew() {
    dbc_Session->setBoundText(QString::number(gCurrentSessionID));
    txt_Code->setText(document().numberPrefix);
    // A proposal: the save takes the number again inside its transaction.
    txt_VNo->setText(QString::number(nextNumber(db::current(), gCurrentSessionID)));
    if (document().dateWithTime)
        dtp_Date->setDateTime(ui::DateTimeBox::now());
    else
        dtp_Date->setDate(document().newOnToday ? QDate::currentDate() : gDailyDate);
}

void DocumentForm::layerStartEdit() { entry_.clear(); }

void DocumentForm::layerBrowsing() {
    // While browsing the grid takes the line-entry row's place; while entering it sits below it.
    const bool browse = FormMode() == ModeBrowse;
    if (entryFrame_)
        entryFrame_->setVisible(!browse);
    if (Grid && Grid->rows() >= (browse ? document().browseRows : document().entryRows))
        Grid->scrollToBottom();
}

QList<frame::Check> DocumentForm::layerChecks() const {
    using C = frame::Check;
    return {C::Session, C::RequiredFields, C::DateLimit, C::SessionStart, C::Number, C::Lines};
}

bool DocumentForm::layerCheck(frame::Check::Named named) {
    const QDate date = dtp_Date->date();
    switch (named) {
    case frame::Check::Session:
        return dbc_Session->hasChoice() ||
               frame::refuseSave(QStringLiteral("Please Select The Session"), dbc_Session, kSavingValidation);
    case frame::Check::DateLimit:
        if (document().dateLimit == DateUpToSessionEnd && date > gSessionTo)
            return frame::refuseSave(QStringLiteral("Entry Date Can't Greater then Current Session End Date..."),
                                     dtp_Date, kDateMissing);
        if (document().dateLimit == DateUpToDailyDate && date > gDailyDate)
            return frame::refuseSave(QStringLiteral("Entry Date Can't Greater then Current Date..."), dtp_Date,
                                     kDateMissing);
        return true;
    case frame::Check::SessionStart:
        return date >= gSessionFrom ||
               frame::refuseSave(QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."), dtp_Date,
                                 kDateMissing);
    case frame::Check::Number:
        return number() > 0 ||
               frame::refuseSave(QStringLiteral("Invalid or Missing V.No."), txt_VNo, kSavingValidation);
    case frame::Check::Lines:
        return !lines_ || lines_->lines() > 0 ||
               frame::refuseSave(QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."), firstLineField(),
                                 kSavingValidation);
    default:
        return true;
    }
}

qint64 DocumentForm::layerWrite(db::Connection& c, bool adding) {
    qint64 key = currentKey();
    if (adding) {
        // Taken again under the numbering lock: the number stored is never one another
        // workstation stored meanwhile.
        const Options::Document& d = document();
        const QString series = !d.numberSeries.isEmpty() ? d.numberSeries : d.numberPrefix;
        LockDocumentNumbers(c, options().tableName, series, sessionId());
        txt_VNo->setText(QString::number(nextNumber(c, sessionId())));
        beforeWrite(c, true);
        key = insertRecord(c);
    } else {
        refuseLocked(c, key);
        beforeWrite(c, false);
        updateRecord(c, key);
        deleteLines(c, key);
    }
    insertLines(c, key);
    if (DocumentPosting* p = posting()) {
        if (adding && !p->AddVoucher(c, key))
            throw db::SaveRefused(
                QStringLiteral("Error Found Posting %1 Account Voucher Transaction....").arg(document().postingAddKind));
        if (!adding && !p->UpdateVoucher(c, key))
            throw db::SaveRefused(QStringLiteral("Error Found Updating %1 Account Voucher Transaction....")
                                      .arg(document().postingUpdateKind));
    }
    afterWrite(c, key, adding);
    return key;
}

void DocumentForm::layerDeleteAt(db::Connection& c, qint64 key) {
    refuseLocked(c, key);
    beforeDelete(c, key);
    if (DocumentPosting* p = posting(); p && !p->DeleteVoucher(c, key))
        throw db::SaveRefused(
            QStringLiteral("Can't Delte %1 Related Account Voucher...").arg(document().postingDeleteKind));
    deleteLines(c, key);
    deleteRecord(c, key);
}

// ---- Go -----------------------------------------------------------------------------------------

void DocumentForm::Go() {
    if (FormMode() != ModeBrowse)
        return;
    const qint64 n = number();
    if (n <= 0) {
        ui::msgInformation(QStringLiteral("Invalid Voucher No..."));
        txt_VNo->setFocus();
        return;
    }
    guarded(QStringLiteral("finding the document"), [&] {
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
    for (const frame::Field& f : entry_.fields())
        if (!frame::FieldTable::isEmpty(f))
            return false;
    return true;
}

QWidget* DocumentForm::firstLineField() const {
    return entry_.isEmpty() ? nullptr : entry_.fields().first().widget;
}

void DocumentForm::AddEntry() {
    if (!lines_ || FormMode() == ModeBrowse)
        return;
    if (!checkLine())
        return;
    QVariantList values;
    for (const frame::LineColumn& c : std::as_const(lineColumns_)) {
        const frame::Field* f = c.entry ? entry_.fieldOf(c.entry) : nullptr;
        values << (f ? frame::FieldTable::value(*f) : QVariant());
    }
    completeLine(values);
    lines_->append(values);
    if (Grid->rows() > 14)
        Grid->scrollToBottom();
    recomputeTotals();
    ClearEntry();
}

void DocumentForm::ClearEntry() {
    entry_.clear();
    if (QWidget* f = firstLineField())
        f->setFocus();
}

void DocumentForm::gridDoubleClicked(int row) {
    if (FormMode() == ModeBrowse)
        return;
    if (!entryEmpty()) {
        ui::msgInformation(QStringLiteral("First Clear the above entry...."));
        return;
    }
    if (row < 1 || row > lines_->lines())
        return;
    const QVariantList values = lines_->take(row - 1);
    for (int c = 0; c < lineColumns_.size(); ++c)
        if (const frame::Field* f = lineColumns_[c].entry ? entry_.fieldOf(lineColumns_[c].entry) : nullptr)
            frame::FieldTable::setValue(*f, values.value(c));
    recomputeTotals();
    if (QWidget* f = firstLineField())
        f->setFocus();
}
