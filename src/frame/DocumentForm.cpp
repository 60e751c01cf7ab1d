#include "frame/DocumentForm.h"

#include "frame/FormCycle.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/SaveChecks.h"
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
#include <QFormLayout>
#include <QFrame>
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

DataForm::Options DocumentForm::coreOptions(const Options& d) {
    DataForm::Options o;
    static_cast<Table&>(o) = d;
    o.asDocument();
    o.checkReferences = d.checkReferences;
    return o;
}

DocumentForm::DocumentForm(const Options& options, QWidget* parent)
    : DataForm(coreOptions(options), parent), document_(options) {
    auto* layout = new QVBoxLayout(this);

    // Header: number with Go, session, date, then the window's own fields.
    auto* header = ui::make<QFrame>(this, "fra_Header");
    header->setFrameShape(QFrame::StyledPanel);
    headerLayout_ = new QFormLayout(header);
    auto* numberRow = new QHBoxLayout();
    txt_Code = ui::make<QLineEdit>(header, "txt_Code", document_.numberPrefix);
    txt_Code->setVisible(false);
    txt_VNo = ui::make<QLineEdit>(header, "txt_VNo");
    txt_VNo->setProperty("numeric", true);
    cmd_GO = ui::make<QPushButton>(header, "cmd_GO", QStringLiteral("&Go"));
    cmd_GO->setAutoDefault(false);
    numberRow->addWidget(txt_Code);
    numberRow->addWidget(txt_VNo, 1);
    numberRow->addWidget(cmd_GO);
    headerLayout_->addRow(document_.numberLabel, numberRow);
    // The number's label names its box, so that its mnemonic ("&Entry No : #") reaches it.
    if (auto* label = qobject_cast<QLabel*>(headerLayout_->labelForField(numberRow)))
        label->setBuddy(txt_VNo);
    dbc_Session = ui::make<ui::DataCombo>(header, "dbc_Session");
    headerLayout_->addRow(document_.sessionLabel, dbc_Session);
    if (document_.dateWithTime)
        dtp_Date = ui::make<ui::DateTimeBox>(header, "dtp_Date");
    else
        dtp_Date = ui::make<ui::DateBox>(header, "dtp_Date");
    headerLayout_->addRow(document_.dateLabel, dtp_Date);
    layout->addWidget(header);
    if (!document_.dateColumn.isEmpty())
        setFields({{document_.dateColumn, dtp_Date,
                    document_.dateWithTime ? frame::FieldKind::DateTime : frame::FieldKind::Date}});

    if (!document_.lines.isEmpty()) {
        entryFrame_ = ui::make<QFrame>(this, "fra_Entry");
        entryLayout_ = new QHBoxLayout(entryFrame_);
        entryLayout_->setContentsMargins(0, 0, 0, 0);
        cmd_AddEntry = ui::make<QPushButton>(entryFrame_, "cmd_AddEntry", QStringLiteral("&Add "));
        cmd_ClearEntry = ui::make<QPushButton>(entryFrame_, "cmd_ClearEntry", QStringLiteral("Clea&r "));
        for (QPushButton* b : {cmd_AddEntry, cmd_ClearEntry})
            b->setAutoDefault(false);
        entryLayout_->addStretch(0);
        entryLayout_->addWidget(cmd_AddEntry);
        entryLayout_->addWidget(cmd_ClearEntry);
        layout->addWidget(entryFrame_);
        lines_ = new frame::LineModel(document_.lines);
        Grid = ui::make<frame::LineGrid>(this, "Grid", lines_);
        layout->addWidget(Grid, 1);
        connect(cmd_AddEntry, &QPushButton::clicked, this, &DocumentForm::AddEntry);
        connect(cmd_ClearEntry, &QPushButton::clicked, this, &DocumentForm::ClearEntry);
        connect(Grid, &frame::LineGrid::cellDoubleClicked, this, [this](int row, int) { gridDoubleClicked(row + 1); });
        rebuildEntry();
    }

    auto* printRow = new QHBoxLayout();
    Cbo_PrintStyle = ui::make<QComboBox>(this, "Cbo_PrintStyle");
    // The styles come at the first activation, after the window is first shown.
    Cbo_PrintStyle->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    chk_AutoPrint = ui::make<QCheckBox>(this, "chk_AutoPrint", QStringLiteral("Auto Print"));
    printRow->addWidget(Cbo_PrintStyle);
    printRow->addWidget(chk_AutoPrint);
    printRow->addStretch(1);
    layout->addLayout(printRow);

    createButtons();
    cmd_Print = ui::make<QPushButton>(this, "cmd_Print", QStringLiteral("&Print"));
    cmd_Print->setAutoDefault(false);
    auto* buttons = new QHBoxLayout();
    for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last})
        buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {cmd_Search, cmd_Print, cmd_New, cmd_Edit, cmd_Delete, cmd_Close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    layout->addWidget(stb_Message);

    connect(cmd_GO, &QPushButton::clicked, this, &DocumentForm::Go);
    connect(cmd_Print, &QPushButton::clicked, this, &DocumentForm::Print);
}

DocumentForm::~DocumentForm() = default;

void DocumentForm::setLineEntry(const QString& column, QWidget* entry) {
    const int c = lines_ ? lines_->column(column) : -1;
    if (c < 0)
        return;
    document_.lines[c].entry = entry;
    rebuildEntry();
}

void DocumentForm::rebuildEntry() {
    QList<frame::Field> entry;
    for (const frame::LineColumn& c : std::as_const(document_.lines))
        if (c.entry)
            entry.push_back({c.name, c.entry, entryKind(c.kind)});
    entry_ = frame::FieldTable(entry);
}

qint64 DocumentForm::number() const {
    bool ok = false;
    const qint64 n = txt_VNo->text().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString DocumentForm::defaultRemarks() const { return document_.remarksPrefix + txt_VNo->text().trimmed(); }

qint64 DocumentForm::sessionId() const { return dbc_Session->boundId(); }

DocumentPosting* DocumentForm::posting() {
    if (!posting_)
        posting_ = createPosting();
    return posting_.get();
}

std::optional<report::PrintJob> DocumentForm::printJob() { return std::nullopt; }

// ---- statements ---------------------------------------------------------------------------------

db::Statement DocumentForm::kindRestricted(const QString& select, qint64 sessionId) const {
    const QString& T = document_.tableName;
    db::Statement s(select + QStringLiteral(" WHERE %1.%2 = ?").arg(T, document_.sessionColumn), {sessionId});
    if (!document_.kindCondition.isEmpty())
        s.add(QStringLiteral(" AND (%1)").arg(document_.kindCondition));
    return s;
}

db::Statement DocumentForm::baseStatement() const {
    return kindRestricted(QStringLiteral("SELECT * FROM ") + document_.tableName, sessionId());
}

qint64 DocumentForm::nextNumber(db::Connection& c, qint64 sessionId) {
    const db::Statement s = kindRestricted(
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(document_.numberColumn, document_.tableName), sessionId);
    const QVariant max = c.scalar(s.sql, s.params);
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

qint64 DocumentForm::findNumber(db::Connection& c, qint64 sessionId, qint64 number) {
    db::Statement s = kindRestricted(
        QStringLiteral("SELECT %1 FROM %2").arg(document_.keyColumn, document_.tableName), sessionId);
    s.add(QStringLiteral(" AND %1 = ?").arg(document_.numberColumn), {number});
    return c.scalar(s.sql, s.params, 0).toLongLong();
}

qint64 DocumentForm::insertDocument(db::Connection& c, qint64 number) {
    const QVariant stored = document_.numberPrefix.isEmpty() ? QVariant(number)
                                                             : QVariant(document_.numberPrefix + QString::number(number));
    QList<frame::ColumnValue> extra{{document_.numberColumn, stored}, {document_.sessionColumn, sessionId()}};
    extra += document_.fixedValues;
    const db::Statement s = fieldTable().insertStatement(document_.tableName, document_.audit, c, extra);
    return c.insertReturningId(s.sql, s.params, document_.keyColumn);
}

QString DocumentForm::lineKeyColumn() const {
    return document_.lineKeyColumn.isEmpty() ? document_.keyColumn : document_.lineKeyColumn;
}

void DocumentForm::loadLines(db::Connection& c, qint64 key) {
    if (!lines_ || document_.lineTable.isEmpty())
        return;
    QStringList columns;
    for (const frame::LineColumn& col : std::as_const(document_.lines))
        columns << (col.stored && !col.name.isEmpty() ? col.name : QStringLiteral("NULL"));
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(columns.join(QStringLiteral(", ")), document_.lineTable, lineKeyColumn());
    if (!document_.lineOrder.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + document_.lineOrder;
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
    if (!lines_ || document_.lineTable.isEmpty())
        return;
    QStringList columns{lineKeyColumn()};
    QList<int> stored;
    for (int i = 0; i < document_.lines.size(); ++i) {
        if (document_.lines[i].stored && !document_.lines[i].name.isEmpty()) {
            columns << document_.lines[i].name;
            stored << i;
        }
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(document_.lineTable, columns.join(QStringLiteral(", ")),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (int r = 0; r < lines_->lines(); ++r) {
        QVariantList values{key};
        for (int i : stored)
            values << lines_->value(r, i);
        c.execute(sql, values);
    }
}

void DocumentForm::deleteLines(db::Connection& c, qint64 key) {
    if (!lines_ || document_.lineTable.isEmpty())
        return;
    c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(document_.lineTable, lineKeyColumn()), {key});
}

// ---- the layer's part of each step --------------------------------------------------------------

void DocumentForm::layerLoaded() {
    // FillCombo: print styles, auto print, the current session, then the window's combos.
    Cbo_PrintStyle->clear();
    Cbo_PrintStyle->addItems(document_.printStyles);
    Cbo_PrintStyle->setCurrentIndex(qBound(0, document_.printStyleStart, Cbo_PrintStyle->count() - 1));
    chk_AutoPrint->setChecked(document_.autoPrintDefault);
    FillSessionCombo(dbc_Session, SessionList::Current);
}

void DocumentForm::layerButtons(int mode) {
    const bool browse = mode == ModeBrowse;
    cmd_Print->setEnabled(browse && !navigation().recordSet.isEmpty() && may(RightPrint));
    chk_AutoPrint->setEnabled(browse);
    if (!document_.deletable)
        cmd_Delete->setEnabled(false);
}

void DocumentForm::layerFields(int state) {
    switch (state) {
    case FieldsEntry:
    case FieldsBrowse: {
        const bool entry = state == FieldsEntry;
        // A document keeps the session it was started in.
        dbc_Session->setEnabled(!entry && !document_.sessionFixed);
        txt_VNo->setEnabled(!entry);
        cmd_GO->setEnabled(!entry);
        Cbo_PrintStyle->setEnabled(!entry);
        dtp_Date->setEnabled(entry);
        enableEntry(entry);
        if (cmd_AddEntry) {
            cmd_AddEntry->setEnabled(entry);
            cmd_ClearEntry->setEnabled(entry);
        }
        break;
    }
    case FieldsClear:
        clearEntry();
        txt_VNo->clear();
        if (document_.dateWithTime)
            dtp_Date->setDateTime(ui::DateTimeBox::now());
        else
            dtp_Date->setDate(gDailyDate);
        if (lines_)
            lines_->clear();
        if (document_.printStyleAfterClear >= 0 && document_.printStyleAfterClear < Cbo_PrintStyle->count())
            Cbo_PrintStyle->setCurrentIndex(document_.printStyleAfterClear);
        break;
    }
}

void DocumentForm::layerShow(const db::RecordSet& record) {
    if (!document_.numberColumn.isEmpty() && record.hasField(document_.numberColumn)) {
        QString shown = record.text(document_.numberColumn);
        if (!document_.numberPrefix.isEmpty() && shown.startsWith(document_.numberPrefix, Qt::CaseInsensitive))
            shown = shown.mid(document_.numberPrefix.size());
        txt_VNo->setText(shown);
    }
    showRecord(record);
    loadLines(db::current(), currentKey());
    recomputeTotals();

    if (FormMode() != ModeBrowse)
        return;
    const bool mayChange = !lockedRecord(record);
    cmd_Edit->setEnabled(mayChange && may(RightEdit));
    cmd_Delete->setEnabled(mayChange && document_.deletable && may(RightDelete));
}

void DocumentForm::refuseLocked(db::Connection& c, qint64 key) const {
    // The buttons showed the lock as it was when the document was shown; another workstation
    // may have locked it since.
    const db::RecordSet stored = c.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(document_.tableName, document_.keyColumn), {key});
    if (lockedRecord(stored))
        throw db::SaveRefused(QStringLiteral("This Record is Locked, So it Can't Be Changed..."));
}

bool DocumentForm::lockedRecord(const db::RecordSet& record) const {
    // The edit lock: a document written by a posting, or (where the back-date lock holds and
    // back dates may not be changed) one of another day than the working date.
    if (record.isEmpty())
        return false;
    if (!document_.readOnlyColumn.isEmpty() && record.flag(document_.readOnlyColumn))
        return true;
    return document_.backDateLock && !gModifyBackDateVouchers && !document_.dateColumn.isEmpty() &&
           record.date(document_.dateColumn) != gDailyDate;
}

bool DocumentForm::layerRecordLocked() const { return lockedRecord(navigation().recordSet); }

void DocumentForm::layerStartNew() {
    dbc_Session->setBoundText(QString::number(gCurrentSessionID));
    txt_Code->setText(document_.numberPrefix);
    // A proposal: the save takes the number again inside its transaction.
    txt_VNo->setText(QString::number(nextNumber(db::current(), gCurrentSessionID)));
    if (document_.dateWithTime)
        dtp_Date->setDateTime(ui::DateTimeBox::now());
    else
        dtp_Date->setDate(document_.newOnToday ? QDate::currentDate() : gDailyDate);
    startNew();
    layerBrowsing();
}

void DocumentForm::layerStartEdit() {
    clearEntry();
    startEdit();
    layerBrowsing();
}

void DocumentForm::layerBrowsing() {
    // While browsing the grid takes the line-entry row's place; while entering it sits below it.
    const bool browse = FormMode() == ModeBrowse;
    if (entryFrame_)
        entryFrame_->setVisible(!browse);
    if (Grid && Grid->rows() >= (browse ? document_.browseRows : document_.entryRows))
        Grid->scrollToBottom();
}

bool DocumentForm::layerSaveCheck() {
    const auto refuse = [](const QString& text, const QString& title, QWidget* focus) {
        return frame::refuseSave(text, focus, title);
    };
    if (!dbc_Session->hasChoice())
        return refuse(QStringLiteral("Please Select The Session"), kSavingValidation, dbc_Session);
    if (!fieldTable().checkRequired() || !validate())
        return false;
    const QDate date = dtp_Date->date();
    if (document_.dateLimit == DateUpToSessionEnd && date > gSessionTo)
        return refuse(QStringLiteral("Entry Date Can't Greater then Current Session End Date..."), kDateMissing,
                      dtp_Date);
    if (document_.dateLimit == DateUpToDailyDate && date > gDailyDate)
        return refuse(QStringLiteral("Entry Date Can't Greater then Current Date..."), kDateMissing, dtp_Date);
    if (date < gSessionFrom)
        return refuse(QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."), kDateMissing,
                      dtp_Date);
    if (number() <= 0)
        return refuse(QStringLiteral("Invalid or Missing V.No."), kSavingValidation, txt_VNo);
    if (lines_ && lines_->lines() == 0)
        return refuse(QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."), kSavingValidation,
                      firstEntryField());
    return true;
}

qint64 DocumentForm::layerWrite(db::Connection& c, bool adding) {
    qint64 key = currentKey();
    if (adding) {
        // Taken again under the numbering lock: the number stored is never one another
        // workstation stored meanwhile.
        const QString series = !document_.numberSeries.isEmpty() ? document_.numberSeries : document_.numberPrefix;
        LockDocumentNumbers(c, document_.tableName, series, sessionId());
        txt_VNo->setText(QString::number(nextNumber(c, sessionId())));
        key = insertDocument(c, number());
    } else {
        refuseLocked(c, key);
        updateDocument(c, key);
        deleteLines(c, key);
    }
    insertLines(c, key);
    if (DocumentPosting* p = posting()) {
        if (adding && !p->AddVoucher(c, key))
            throw db::SaveRefused(
                QStringLiteral("Error Found Posting %1 Account Voucher Transaction....").arg(document_.postingAddKind));
        if (!adding && !p->UpdateVoucher(c, key))
            throw db::SaveRefused(QStringLiteral("Error Found Updating %1 Account Voucher Transaction....")
                                      .arg(document_.postingUpdateKind));
    }
    afterWrite(c, key, adding);
    return key;
}

void DocumentForm::layerSaved(bool adding) {
    if (document_.reloadCombosAfterSave) {
        fillCombos();
        ShowRecord();
    }
    // Printing right after a save needs the right to print.
    if (chk_AutoPrint->isChecked() && (adding || document_.printAfterUpdate) && may(RightPrint))
        Print();
}

void DocumentForm::layerDeleteAt(db::Connection& c, qint64 key) {
    refuseLocked(c, key);
    beforeDelete(c, key);
    if (DocumentPosting* p = posting(); p && !p->DeleteVoucher(c, key))
        throw db::SaveRefused(
            QStringLiteral("Can't Delte %1 Related Account Voucher...").arg(document_.postingDeleteKind));
    deleteLines(c, key);
    deleteDocument(c, key);
}

// ---- Go and Print -------------------------------------------------------------------------------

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
        cmd_New->setFocus();
    });
}

void DocumentForm::Print() {
    std::optional<report::PrintJob> job = printJob();
    if (!job)
        return;
    cmd_Print->setEnabled(false);
    job->rights = rightsText();
    job->disable << cmd_Print << chk_AutoPrint;
    if (!job->parent)
        job->parent = this;
    report::RunPrintRoutine(*job);
    cmd_Print->setEnabled(FormMode() == ModeBrowse && !navigation().recordSet.isEmpty() && may(RightPrint));
}

// ---- lines --------------------------------------------------------------------------------------

bool DocumentForm::entryEmpty() const {
    for (const frame::Field& f : entry_.fields())
        if (!frame::FieldTable::isEmpty(f))
            return false;
    return true;
}

void DocumentForm::clearEntry() { entry_.clear(); }

void DocumentForm::enableEntry(bool enabled) { entry_.enable(enabled); }

QWidget* DocumentForm::firstEntryField() const {
    return entry_.isEmpty() ? nullptr : entry_.fields().first().widget;
}

void DocumentForm::AddEntry() {
    if (!lines_ || FormMode() == ModeBrowse)
        return;
    if (!checkLine())
        return;
    QVariantList values;
    for (const frame::LineColumn& c : std::as_const(document_.lines)) {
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
    clearEntry();
    if (QWidget* f = firstEntryField())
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
    for (int c = 0; c < document_.lines.size(); ++c)
        if (const frame::Field* f = document_.lines[c].entry ? entry_.fieldOf(document_.lines[c].entry) : nullptr)
            frame::FieldTable::setValue(*f, values.value(c));
    recomputeTotals();
    if (QWidget* f = firstEntryField())
        f->setFocus();
}
