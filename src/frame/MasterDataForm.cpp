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
    o.duplicateTitle = m.duplicateTitle;
    o.openEntryTitle = m.openEntryTitle;
    o.checkReferences = m.checkReferences;
    return o;
}

MasterDataForm::MasterDataForm(const Options& options, QWidget* parent)
    : DataForm(coreOptions(options), parent), master_(options) {
    auto* layout = new QVBoxLayout(this);
    fields_ = ui::make<QFrame>(this, "fra_Fields");
    fields_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(fields_);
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
    layout->addLayout(buttons);

    grd_List = new ui::FlexGrid(this);
    grd_List->setObjectName(master_.gridName);
    grd_List->setWordWrap(true);
    layout->addWidget(grd_List, 1);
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
    connect(combo, &ui::DataCombo::activated, this, [this] {
        if (FormMode() == ModeBrowse)
            guarded(QStringLiteral("reading the records"), [this] { browseNewest(); });
    });
}

db::Statement MasterDataForm::baseStatement() const {
    db::Statement s = DataForm::baseStatement();
    if (parentFilter_ && !master_.parentColumn.isEmpty() && parentFilter_->hasChoice()) {
        QString where;
        s.add((GetWhereClause(s.sql, where) ? QStringLiteral(" And ") : QStringLiteral(" WHERE ")) +
                  master_.parentColumn + QStringLiteral(" = ?"),
              {parentFilter_->boundId()});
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
    listFilled();
}

void MasterDataForm::layerRecordShown() { selectCurrentListRow(); }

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
    // The list row of the record shown (the newest one after a load).
    for (int r = 1; r < grd_List->rows(); ++r) {
        if (grd_List->textMatrix(r, 0).toLongLong() == navigation().currentKey) {
            selectListRow(r);
            return;
        }
    }
    selectListRow(grd_List->rows() - 1);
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
