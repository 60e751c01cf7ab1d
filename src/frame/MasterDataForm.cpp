#include "frame/MasterDataForm.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

DataForm::Options MasterDataForm::coreOptions(const Options& m) {
    DataForm::Options o;
    static_cast<Table&>(o) = m;
    o.navigationButtons = m.navigationButtons;
    o.searchButton = m.searchButton;
    o.loadingText = QStringLiteral("Please Wait while loading Previously Feeded data...");
    o.counterText = QStringLiteral("Record(s) : %1/%2");
    o.newCounterText = QStringLiteral("New Record:%1/%1");
    o.noRecordTitle = m.outOfBoundTitle;
    o.editQuestion = {QStringLiteral("Are you sure you want to Edit this Record..."),
                      QStringLiteral("Edit Confirmation"), ui::MessageIcon::Information, ui::MessageAnswer::Yes};
    o.cancelQuestion = {m.cancelQuestion, m.cancelTitle, m.cancelIcon, m.cancelPreset};
    o.cancelShowsNewest = m.cancelShowsNewest;
    o.cancelReloadsCombos = m.cancelReloadsCombos;
    o.duplicateTitle = m.duplicateTitle;
    o.openEntryTitle = m.openEntryTitle;
    o.checkReferences = m.checkReferences;
    return o;
}

MasterDataForm::MasterDataForm(const Options& options, QWidget* parent)
    : DataForm(coreOptions(options), parent), master_(options) {
    auto* layout = new QVBoxLayout(this);
    // The fields over the buttons, and the list below them or beside them.
    auto* entry = new QVBoxLayout();
    QBoxLayout* body = master_.listBeside ? static_cast<QBoxLayout*>(new QHBoxLayout()) : entry;
    if (master_.listBeside) {
        body->addLayout(entry);
        layout->addLayout(body, 1);
    } else {
        layout->addLayout(entry, 1);
    }
    fields_ = ui::make<QFrame>(this, "fra_Fields");
    fields_->setFrameShape(QFrame::StyledPanel);
    entry->addWidget(fields_, master_.listBeside ? 1 : 0);
    setFieldsFrame(fields_);
    createButtons();

    auto* buttons = new QHBoxLayout();
    buttonRow_ = buttons;
    for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last})
        if (b)
            buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {cmd_Search, cmd_New, cmd_Edit, cmd_Delete, cmd_Close})
        if (b)
            buttons->addWidget(b);
    entry->addLayout(buttons);

    grd_List = new ui::FlexGrid(this);
    grd_List->setObjectName(master_.gridName);
    grd_List->setWordWrap(true);
    body->addWidget(grd_List, 1);
    connect(grd_List, &QTableWidget::currentCellChanged, this, [this] { onGridRowChanged(); });
    connect(grd_List, &QTableWidget::cellClicked, this, [this] { onGridRowChanged(); });
    layout->addWidget(stb_Message);

    QVariantList grid;
    for (const ListColumn& c : std::as_const(master_.list))
        grid << c.caption << c.width << c.align;
    ui::SetGridColumns(grd_List, grid);
    grd_List->horizontalHeader()->setMinimumHeight(qRound(grd_List->horizontalHeader()->sizeHint().height() * 1.2));
}

void MasterDataForm::setCaption(const QString& caption) {
    auto* label = frame::makeCaptionLabel(this, caption);
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertWidget(0, label);
}

void MasterDataForm::setParentFilter(ui::DataCombo* combo) {
    parentFilter_ = combo;
    // Any change of the parent while browsing (picked, typed or set by the window once loaded)
    // shows that parent's records from its newest one; leaving it with no choice changes nothing.
    connect(combo, &ui::DataCombo::choiceChanged, this, [this] {
        if (FormMode() == ModeBrowse && loaded() && parentFilter_->hasChoice())
            reloadRecords();
    });
}

void MasterDataForm::reloadRecords() {
    guarded(QStringLiteral("reading the records"), [this] { browseNewest(); });
}

void MasterDataForm::keyPressEvent(QKeyEvent* event) {
    // Reaches the window when the control with the focus has no use for the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cmd_Close->isEnabled())
            cmd_Close->click();
        event->accept();
        return;
    }
    DataForm::keyPressEvent(event);
}

db::Statement MasterDataForm::baseStatement() const {
    db::Statement s = DataForm::baseStatement();
    if (parentFilter_ && !master_.parentColumn.isEmpty()) {
        QString where;
        // No parent chosen binds NULL, which no record's parent equals.
        s.add((GetWhereClause(s.sql, where) ? QStringLiteral(" And ") : QStringLiteral(" WHERE ")) +
                  master_.parentColumn + QStringLiteral(" = ?"),
              {parentFilter_->hasChoice() ? QVariant(parentFilter_->boundId()) : QVariant(QMetaType(QMetaType::LongLong))});
    }
    return s;
}

db::Statement MasterDataForm::listStatement() const {
    QStringList columns;
    for (const ListColumn& c : std::as_const(master_.list))
        columns << (c.column.isEmpty() ? QStringLiteral("NULL") : c.column);
    const db::Statement base = baseStatement();
    return db::Statement(QStringLiteral("SELECT %1 FROM (%2) ListBase ORDER BY %3")
                             .arg(columns.join(QStringLiteral(", ")), base.sql,
                                  master_.listOrder.isEmpty() ? master_.keyColumn : master_.listOrder),
                         base.params);
}

void MasterDataForm::layerFields(int state) {
    if (state == FieldsClear)
        return;
    grd_List->setEnabled(state == FieldsBrowse);
    if (parentFilter_)
        parentFilter_->setEnabled(state == FieldsBrowse);
}

void MasterDataForm::layerBrowsing() {
    fillList();
    selectCurrentListRow();
}

void MasterDataForm::layerRecordShown() { selectCurrentListRow(); }

void MasterDataForm::layerOpened() {
    if (master_.landOnLastListRow)
        showLastListRow();
}

void MasterDataForm::showLastListRow() {
    if (grd_List->rows() > 1)
        grd_List->setRow(grd_List->rows() - 1); // a row change: shows that row's record
}

void MasterDataForm::layerSaved(bool adding) {
    if (adding && master_.landOnLastListRow)
        showLastListRow();
    const Options::Scroll& rule = master_.saveScroll;
    const int row = grd_List->row();
    if (adding && rule.beyond > 0 && row >= 1 && row - grd_List->topRow() > rule.beyond)
        grd_List->setTopRow(row - rule.back);
}

void MasterDataForm::layerCancelled() {
    if (parentFilter_ && parentFilter_->isEnabled())
        parentFilter_->setFocus();
}

void MasterDataForm::fillList() {
    const QSignalBlocker block(grd_List);
    grd_List->setRows(1);
    db::RecordSet rows = db::current().query(listStatement());
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int r = grd_List->rows();
        grd_List->setRows(r + 1);
        for (int c = 0; c < master_.list.size() && c < grd_List->cols(); ++c) {
            const QVariant v = rows.value(c);
            QString text;
            if (v.isNull())
                text = QString();
            else if (master_.list[c].kind == frame::FieldKind::Date)
                text = ui::formatDate(db::toDate(v));
            else if (master_.list[c].kind == frame::FieldKind::Number)
                text = QString::number(v.toDouble(), 'g', 15); // "1.5" on both engines, never "1.5000"
            else
                text = v.toString();
            grd_List->setTextMatrix(r, c, text);
        }
    }
    if (master_.listTail > 0 && grd_List->rows() > master_.listTail + 1)
        grd_List->setTopRow(grd_List->rows() - master_.listTail);
}

void MasterDataForm::selectListRow(int row) {
    if (row < 1 || row >= grd_List->rows())
        return;
    gridGuard_ = true;
    grd_List->setRow(row);
    grd_List->selectRow(row - 1);
    grd_List->scrollToRow(row);
    gridGuard_ = false;
}

void MasterDataForm::selectCurrentListRow() {
    // The list row of the record shown (the newest one after a load); none when the list leaves
    // the record out (a discontinued one, say).
    for (int r = 1; r < grd_List->rows(); ++r) {
        if (grd_List->textMatrix(r, 0).toLongLong() == navigation().currentKey) {
            selectListRow(r);
            return;
        }
    }
    gridGuard_ = true;
    grd_List->setCurrentCell(-1, -1);
    grd_List->clearSelection();
    gridGuard_ = false;
}

void MasterDataForm::onGridRowChanged() {
    if (gridGuard_ || FormMode() != ModeBrowse || grd_List->rows() <= 1 || grd_List->row() < 1)
        return;
    const qint64 key = grd_List->textMatrix(grd_List->row(), 0).toLongLong();
    if (key == 0 || key == navigation().currentKey)
        return;
    gridGuard_ = true;
    ShowKey(key);
    gridGuard_ = false;
}
