#include "frame/MasterDataForm.h"

#include "frame/DeleteGuard.h"
#include "frame/FormCycle.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kAllRights = QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT");

using formcycle::conn;
using formcycle::MainWindowBusy;
using formcycle::makeButton;

} // namespace

MasterDataForm::MasterDataForm(const Options& options, QWidget* parent)
    : QWidget(parent), options_(options) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    fields_ = new QFrame(this);
    fields_->setObjectName(QStringLiteral("fra_Fields"));
    fields_->setFrameShape(QFrame::StyledPanel);
    ui::KeepDisabledFieldsReadable(fields_);
    layout->addWidget(fields_);

    auto* buttons = new QHBoxLayout();
    if (options_.navigationButtons) {
        cmd_First = makeButton(this, "cmd_First", QStringLiteral("|<"));
        cmd_Previous = makeButton(this, "cmd_Previous", QStringLiteral("<"));
        cmd_Next = makeButton(this, "cmd_Next", QStringLiteral(">"));
        cmd_Last = makeButton(this, "cmd_Last", QStringLiteral(">|"));
        for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last})
            buttons->addWidget(b);
        connect(cmd_First, &QPushButton::clicked, this, &MasterDataForm::MoveFirst);
        connect(cmd_Previous, &QPushButton::clicked, this, &MasterDataForm::MovePrevious);
        connect(cmd_Next, &QPushButton::clicked, this, &MasterDataForm::MoveNext);
        connect(cmd_Last, &QPushButton::clicked, this, &MasterDataForm::MoveLast);
    }
    buttons->addStretch(1);
    if (options_.searchButton) {
        cmd_Search = makeButton(this, "cmd_Search", QStringLiteral("Searc&h"));
        buttons->addWidget(cmd_Search);
        connect(cmd_Search, &QPushButton::clicked, this, [this] { openSearch(); });
    }
    cmd_New = makeButton(this, "cmd_New", QStringLiteral("&New"));
    cmd_Edit = makeButton(this, "cmd_Edit", QStringLiteral("&Edit"));
    cmd_Delete = makeButton(this, "cmd_Delete", QStringLiteral("&Delete"));
    cmd_Close = makeButton(this, "cmd_Close", QStringLiteral("&Close"));
    for (QPushButton* b : {cmd_New, cmd_Edit, cmd_Delete, cmd_Close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(cmd_New, &QPushButton::clicked, this, &MasterDataForm::New);
    connect(cmd_Edit, &QPushButton::clicked, this, &MasterDataForm::Edit);
    connect(cmd_Delete, &QPushButton::clicked, this, &MasterDataForm::Delete);
    connect(cmd_Close, &QPushButton::clicked, this, &MasterDataForm::Close);

    grd_List = new ui::FlexGrid(this);
    grd_List->setObjectName(options_.gridName);
    grd_List->setWordWrap(true);
    layout->addWidget(grd_List, 1);
    connect(grd_List, &QTableWidget::currentCellChanged, this, [this] { onGridRowChanged(); });
    connect(grd_List, &QTableWidget::cellClicked, this, [this] { onGridRowChanged(); });

    stb_Message = new QStatusBar(this);
    stb_Message->setObjectName(QStringLiteral("stb_Message"));
    stb_Message->setSizeGripEnabled(false);
    layout->addWidget(stb_Message);

    nav_.tableName = options_.tableName;
    nav_.keyColumn = options_.keyColumn;

    if (options_.menuKey.isEmpty())
        rights_ = kAllRights;
    else
        rights_ = GetFormRights(options_.menuKey, login::LoginManager::instance().UserCode());

    ui::KeyboardRules::install(this);
}

void MasterDataForm::setParentFilter(ui::DataCombo* combo) {
    parentFilter_ = combo;
    connect(combo, &ui::DataCombo::activated, this, [this] {
        if (mode_ != ModeBrowse)
            return;
        try {
            browseNewest();
        } catch (const std::exception& e) {
            reportError(QStringLiteral("reading the records"), e);
        }
    });
}

QString MasterDataForm::cleanText(const QString& text) {
    return formcycle::cleanText(text);
}

QString MasterDataForm::fullBaseStatement() const {
    QString sql = baseStatement();
    if (parentFilter_ && !options_.parentColumn.isEmpty() && parentFilter_->hasChoice()) {
        QString where;
        sql += (GetWhereClause(sql, where) ? QStringLiteral(" And ") : QStringLiteral(" WHERE ")) +
               options_.parentColumn + QStringLiteral(" = ") +
               QString::number(parentFilter_->boundId());
    }
    return sql;
}

QString MasterDataForm::listStatement() const {
    return fullBaseStatement() + QStringLiteral(" ORDER BY ") + options_.keyColumn;
}

void MasterDataForm::addListRow(const db::RecordSet& row) {
    const int r = grd_List->rows();
    grd_List->setRows(r + 1);
    for (int c = 0; c < grd_List->cols() && c < row.fieldCount(); ++c) {
        const QVariant v = row.value(c);
        grd_List->setTextMatrix(r, c, v.isNull() ? QString() : v.toString());
    }
}

void MasterDataForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!activated_) {
        activated_ = true;
        ui::SetGridColumns(grd_List, gridLayout());
        grd_List->horizontalHeader()->setMinimumHeight(
            qRound(grd_List->horizontalHeader()->sizeHint().height() * 1.2));
        ui::CenterForm(this, ui::mainWindow());
        orderFocusChain();
        firstActivation();
    }
}

void MasterDataForm::orderFocusChain() {
    // The derived window makes its fields after this base made the buttons and the list, and the
    // focus chain (the tab order, which Enter follows) is the order of making: the fields are
    // moved in front of the buttons, so Enter on the last field goes on to them. Each field is
    // put after the one before it, starting from the fields' frame (a tab stop only while the
    // chain is rearranged), since moving a widget forward is the move Qt performs reliably.
    QList<QWidget*> fields;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (fields_->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && !fields.contains(w))
            fields << w;
    const Qt::FocusPolicy framePolicy = fields_->focusPolicy();
    fields_->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = fields_;
    for (QWidget* w : std::as_const(fields)) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    fields_->setFocusPolicy(framePolicy);
}

bool MasterDataForm::event(QEvent* e) {
    const bool fromMessageBox = ui::returnsFromMessageBox(this, e);
    if (e->type() == QEvent::WindowActivate && !fromMessageBox && activated_ && cmd_New && cmd_New->isEnabled())
        cmd_New->setFocus();
    return QWidget::event(e);
}

void MasterDataForm::firstActivation() {
    try {
        for (const Prerequisite& p : prerequisites()) {
            const int count =
                conn().scalar(QStringLiteral("Select Count(*) As RecCount From %1").arg(p.table), {}, 0)
                    .toInt();
            if (count == 0) {
                ui::msgInformation(p.message);
                QMetaObject::invokeMethod(this, [this] { ui::closeChildWindow(this); },
                                          Qt::QueuedConnection);
                return;
            }
        }
        stb_Message->showMessage(QStringLiteral("Please Wait while loading Previously Feeded data..."));
        QCoreApplication::processEvents();
        fillCombos();
        browseNewest();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("loading the records"), e);
    }
}

// Back to browsing on the record with the highest key: after loading, a parent filter change and
// a cancel.
void MasterDataForm::browseNewest() {
    navigate(NavNewest);
    SetButtonState(ModeBrowse);
    SetFieldState(FieldsBrowse);
    fillList();
    ShowRecord();
    selectLastListRow();
}

void MasterDataForm::navigate(qint64 move) {
    nav_.baseStatement = fullBaseStatement();
    NavigateRecords(nav_, move);
}

void MasterDataForm::SetButtonState(int mode) {
    mode_ = mode;
    const bool browse = mode == ModeBrowse;
    const bool any = nav_.recordCount > 0;
    const auto may = [this](const char* word) { return rights_.contains(QLatin1String(word)); };
    cmd_New->setText(browse ? QStringLiteral("&New")
                            : (mode == ModeNew ? QStringLiteral("&Save") : QStringLiteral("&Update")));
    cmd_New->setEnabled(!browse || may("ADD NEW"));
    cmd_Edit->setEnabled(browse && any && may("EDIT"));
    cmd_Delete->setEnabled(browse && any && may("DELETE"));
    cmd_Close->setText(browse ? QStringLiteral("&Close") : QStringLiteral("&Cancel"));
    cmd_Close->setEnabled(true);
    for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last})
        if (b)
            b->setEnabled(browse && any);
    if (cmd_Search) {
        cmd_Search->setText(QStringLiteral("Searc&h"));
        cmd_Search->setEnabled(browse && any);
    }
}

void MasterDataForm::SetFieldState(int state) {
    switch (state) {
    case FieldsEntry:
        enableFields(true);
        if (codeBox_)
            codeBox_->setEnabled(false);
        grd_List->setEnabled(false);
        if (parentFilter_)
            parentFilter_->setEnabled(false);
        break;
    case FieldsBrowse:
        enableFields(false);
        grd_List->setEnabled(true);
        if (parentFilter_)
            parentFilter_->setEnabled(true);
        break;
    case FieldsClear:
        clearFields();
        if (codeBox_)
            codeBox_->clear();
        if (discontinue_)
            discontinue_->setChecked(false);
        break;
    }
}

void MasterDataForm::ShowRecord() {
    SetFieldState(FieldsClear);
    stb_Message->showMessage(QStringLiteral("Record(s) : %1/%2")
                                 .arg(static_cast<qint64>(nav_.position))
                                 .arg(static_cast<qint64>(nav_.recordCount)));
    db::RecordSet record = nav_.recordSet.clone();
    if (record.isEmpty())
        return;
    showFields(record);
    if (codeBox_ && !options_.codeColumn.isEmpty() && record.hasField(options_.codeColumn))
        codeBox_->setText(record.text(options_.codeColumn));
    if (discontinue_ && record.hasField(QStringLiteral("Discontinue")))
        discontinue_->setChecked(record.flag(QStringLiteral("Discontinue")));
}

void MasterDataForm::fillList() {
    const QSignalBlocker block(grd_List);
    grd_List->setRows(1);
    db::RecordSet rows = conn().query(listStatement());
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        addListRow(rows);
}

void MasterDataForm::selectListRow(int row) {
    if (row < 1 || row >= grd_List->rows())
        return;
    gridGuard_ = true;
    grd_List->setRow(row);
    grd_List->selectRow(row - 1);
    if (QTableWidgetItem* it = grd_List->item(row - 1, 0))
        grd_List->scrollToItem(it);
    gridGuard_ = false;
}

void MasterDataForm::selectLastListRow() {
    // The list row of the record shown (the newest one after a load or a save).
    for (int r = 1; r < grd_List->rows(); ++r) {
        if (grd_List->textMatrix(r, 0).toLongLong() == nav_.currentKey) {
            selectListRow(r);
            return;
        }
    }
    selectListRow(grd_List->rows() - 1);
}

void MasterDataForm::onGridRowChanged() {
    if (gridGuard_ || mode_ != ModeBrowse || grd_List->rows() <= 1 || grd_List->row() < 1)
        return;
    const qint64 key = grd_List->textMatrix(grd_List->row(), 0).toLongLong();
    if (key == 0 || key == nav_.currentKey)
        return;
    gridGuard_ = true;
    try {
        navigate(key);
        ShowRecord();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("reading the record"), e);
    }
    gridGuard_ = false;
}

void MasterDataForm::ShowKey(qint64 key) {
    try {
        navigate(key);
        ShowRecord();
        selectLastListRow();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("reading the record"), e);
    }
}

void MasterDataForm::New() {
    if (mode_ != ModeBrowse) {
        save();
        return;
    }
    try {
        SetButtonState(ModeNew);
        SetFieldState(FieldsEntry);
        SetFieldState(FieldsClear);
        const qint64 next = static_cast<qint64>(nav_.recordCount) + 1;
        stb_Message->showMessage(QStringLiteral("New Record:%1/%1").arg(next));
        if (codeBox_ && !options_.codeColumn.isEmpty()) {
            const QVariant max = conn().scalar(
                QStringLiteral("SELECT MAX(%1) FROM %2").arg(options_.codeColumn, options_.tableName));
            codeBox_->setText(QString::number(max.isNull() ? 1 : max.toLongLong() + 1));
        }
        if (QWidget* f = firstField())
            f->setFocus();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("starting a new record"), e);
    }
}

bool MasterDataForm::isDuplicate(const UniqueField& field, bool excludeCurrent) {
    QString sql = QStringLiteral("Select Count(*) as RecCount From %1 Where ").arg(options_.tableName);
    QVariantList params;
    if (excludeCurrent) {
        sql += options_.keyColumn + QStringLiteral(" <> ? AND ");
        params << nav_.currentKey;
    }
    sql += field.column + QStringLiteral(" = ?");
    params << cleanText(field.box->text());
    return conn().scalar(sql, params, 0).toInt() > 0;
}

void MasterDataForm::save() {
    const bool adding = mode_ == ModeNew;
    try {
        if (!validate())
            return;
        for (const UniqueField& f : uniqueFields()) {
            if (isDuplicate(f, !adding)) {
                ui::msgInformation(f.message, options_.duplicateTitle);
                if (f.box->isEnabled())
                    f.box->setFocus();
                return;
            }
        }
        {
            MainWindowBusy busy;
            db::Transaction tx(conn());
            if (adding)
                insertRecord(conn());
            else
                updateRecord(conn(), nav_.currentKey);
            tx.commit();
        }
        if (adding) {
            navigate(NavNewest);
        } else {
            nav_.recordSet.requery();
        }
        SetButtonState(ModeBrowse);
        fillList();
        selectLastListRow();
        ShowRecord();
        SetFieldState(FieldsBrowse);
    } catch (const std::exception& e) {
        reportError(adding ? QStringLiteral("saving the record") : QStringLiteral("updating the record"), e);
    }
}

void MasterDataForm::Edit() {
    if (nav_.recordSet.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."), options_.outOfBoundTitle);
        return;
    }
    if (!ui::msgQuestion(QStringLiteral("Are you sure you want to Edit this Record..."),
                         QStringLiteral("Edit Confirmation"), this, ui::MessageIcon::Information))
        return;
    SetButtonState(ModeEdit);
    SetFieldState(FieldsEntry);
    if (QWidget* f = firstField())
        f->setFocus();
}

void MasterDataForm::Delete() {
    if (nav_.recordSet.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."), options_.outOfBoundTitle);
        return;
    }
    const qint64 key = nav_.currentKey;
    try {
        if (CheckReferences(options_.tableName, options_.keyColumn, key))
            return;
        if (refuseDelete(key))
            return;
        if (!ui::msgQuestion(QStringLiteral("Are you sure you want to Delete this Record..."),
                             QStringLiteral("Delete Confirmation"), this, ui::MessageIcon::Critical,
                             ui::MessageAnswer::No))
            return;
        {
            MainWindowBusy busy;
            db::Transaction tx(conn());
            deleteDependents(conn(), key);
            conn().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(options_.tableName, options_.keyColumn),
                           {key});
            tx.commit();
        }
        navigate(formcycle::moveAfterDelete(key, nav_.lowestKey, nav_.highestKey));
        SetButtonState(ModeBrowse);
        fillList();
        selectLastListRow();
        ShowRecord();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("deleting the record"), e);
    }
}

void MasterDataForm::Close() {
    if (mode_ == ModeBrowse) {
        ui::closeChildWindow(this);
        return;
    }
    if (!ui::msgQuestion(options_.cancelQuestion, options_.cancelTitle, this, ui::MessageIcon::Critical))
        return;
    try {
        browseNewest();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cancelling"), e);
    }
}

void MasterDataForm::closeEvent(QCloseEvent* event) {
    if (mode_ != ModeBrowse) {
        ui::msgInformation(QStringLiteral("Current Entry Must be Save or Cancel ? "), options_.openEntryTitle);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void MasterDataForm::MoveFirst() { ShowKey(NavFirst); }
void MasterDataForm::MovePrevious() { ShowKey(NavPrevious); }
void MasterDataForm::MoveNext() { ShowKey(NavNext); }
void MasterDataForm::MoveLast() { ShowKey(NavLast); }

bool MasterDataForm::reportError(const QString& action, const std::exception& e) {
    // The transaction was rolled back by its guard; the window keeps its mode and typed values.
    formcycle::reportError(action, e);
    return false;
}
