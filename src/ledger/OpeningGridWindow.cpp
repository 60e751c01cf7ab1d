/*
 * Runs the browse and edit cycle of an opening grid window, with mode_ deciding what the buttons,
 * the keys and a close do. The first show calls prepare(), reads the session's rows into nav_,
 * sets the buttons and has the derived window fill its grid through refresh(). Edit() switches to
 * ModeEdit; a cancel through Close() goes back by toBrowse(), which reads the rows again. nav_
 * must be read before SetButtonsState(ModeBrowse), which takes the state of Edit and Print from
 * its record count.
 */
#include "ledger/OpeningGridWindow.h"

#include "frame/FormCycle.h"
#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "frame/WindowKeys.h"
#include "ledger/OpeningBalances.h"
#include "platform/db/Connection.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>

namespace ledger {

// The derived window's prepare, refresh, save and print are pure virtual here and cannot be called
// while this constructor runs. Save and print are reached later through lambdas, and the first
// reading waits for the first show. The headline is made first because the layout takes it as its
// top widget.
OpeningGridWindow::OpeningGridWindow(QWidget* parent, const OpeningGridSetUp& setUp)
    : QWidget(parent), setUp_(setUp) {
    lbl_Caption =
        SetUpOpeningWindow(this, setUp.name, setUp.caption, setUp.pictureKey, setUp.headline);
    const OpeningGrid g = LayOutOpeningGrid(this, lbl_Caption, setUp.texts);
    dbc_Session = g.dbc_Session;
    Chk_OrderBy = g.Chk_OrderBy;
    Grid = g.Grid;
    totals_[0] = g.firstTotal;
    totals_[1] = g.secondTotal;
    cmd_Edit = g.cmd_Edit;
    cmd_New = g.cmd_New;
    cmd_Print = g.cmd_Print;
    cmd_Close = g.cmd_Close;
    stb_Message = g.stb_Message;

    connect(cmd_Edit, &QPushButton::clicked, this, &OpeningGridWindow::Edit);
    connect(cmd_New, &QPushButton::clicked, this, [this] { save(); });
    frame::connectPrintButton(this, cmd_Print, [this] { print(); });
    connect(cmd_Close, &QPushButton::clicked, this, &OpeningGridWindow::Close);
    connect(dbc_Session, &ui::DataCombo::choiceChanged, this, &OpeningGridWindow::sessionChanged);
}

ui::CellEditor* OpeningGridWindow::makeCellEditor(QList<ui::CellEditor::Column> columns,
                                                  QList<QWidget*> takers) {
    auto* editor = new ui::CellEditor(Grid, std::move(columns));
    editor->setObjectName(QStringLiteral("txt_GridEditor"));
    // Given as a function, not a value, because the mode and the row count change after this call;
    // with rows() at 1 there is no row to edit.
    editor->setEnabledWhen([this] { return mode_ == ModeEdit && Grid->rows() > 1; });
    editor->setOpenOnClick(true);
    editor->setStoresPlainText(true);
    editor->setEscapeLeavesGrid(true);
    editor->setKeepsTextFor(std::move(takers));
    // The model counts rows from 0 and cellStored() from 1: model row 0 is handed on as row 1.
    connect(editor, &ui::CellEditor::stored, this,
            [this](const QModelIndex& index) { cellStored(index.row() + 1); });
    connect(editor, &ui::CellEditor::leftGrid, this, [this] {
        // A hidden or disabled Update cannot take the focus, so the grid keeps it then.
        if (cmd_New->isEnabled() && cmd_New->isVisible())
            cmd_New->setFocus();
        else
            Grid->setFocus();
    });
    connect(editor, &ui::CellEditor::escaped, this, [this] {
        // The focus returns to the grid before Close() asks, so that a No leaves the user in the
        // grid with the edit still open.
        Grid->setFocus();
        Close();
    });
    return editor;
}

void OpeningGridWindow::installKeys() {
    ui::KeyboardRules::install(this);
    // Esc in the grid closes as Close does; while editing F1 searches and the other keys are the
    // window's grid keys.
    const auto editing = [this] { return mode_ == ModeEdit; };
    frame::applyKeys(
        this,
        {.keys = {
             {.control = Grid,
              .key = Qt::Key_Escape,
              .runs =
                  [this] {
                      if (cmd_Close->isEnabled())
                          Close();
                  }},
             {.control = Grid, .key = Qt::Key_F1, .runs = [this] { search(); }, .when = editing},
             {.control = Grid, .when = editing, .takes = [this](QKeyEvent* key) {
                  return gridKey(key);
              }}}});
}

void OpeningGridWindow::reportReading(const std::exception& e) const {
    formcycle::reportError(QStringLiteral("reading ") + setUp_.what, e);
}

// ---- activation ------------------------------------------------------------------------------

void OpeningGridWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ui::CenterOnFirstShow(this, activated_))
        firstActivation();
}

bool OpeningGridWindow::event(QEvent* e) {
    // Asked for each event, before the type is tested, so the helper sees more than the
    // activations. Without its answer, closing a message box would move the focus to Edit.
    const bool fromMessageBox = ui::returnsFromMessageBox(this, e);
    if (e->type() == QEvent::WindowActivate && !fromMessageBox && activated_ &&
        mode_ == ModeBrowse && cmd_Edit->isEnabled())
        cmd_Edit->setFocus();
    return QWidget::event(e);
}

void OpeningGridWindow::firstActivation() {
    try {
        if (!prepare()) {
            // The close is queued because this runs inside showEvent(): the window goes once
            // control is back in the event loop.
            QMetaObject::invokeMethod(
                this, [this] { ui::closeChildWindow(this); }, Qt::QueuedConnection);
            return;
        }
        // The combo is filled further down, so unless prepare() made a choice, chosenSession() is
        // 0 here and the rows of all sessions are read.
        navigateSession();
        dbc_Session->setEnabled(true);
        SetButtonsState(ModeBrowse);
        FillCombo();
        refresh();
        if (cmd_Edit->isEnabled())
            cmd_Edit->setFocus();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("loading ") + setUp_.what, e);
    }
}

void OpeningGridWindow::FillCombo() {
    frame::LookupField::bind(dbc_Session, {.entry = frame::Lookup::CurrentSessions})->fill();
}

// ---- the session -----------------------------------------------------------------------------

qint64 OpeningGridWindow::chosenSession() const {
    // 0 stands for no choice; navigateSession() then filters on no particular session.
    return dbc_Session->hasChoice() ? dbc_Session->boundId() : 0;
}

bool OpeningGridWindow::mayEdit() const {
    // An empty key settles the answer here, without looking up any rights.
    return setUp_.rightsKey.isEmpty() ||
           GetFormRights(setUp_.rightsKey, login::LoginManager::instance().UserCode())
               .contains(QLatin1String("EDIT"));
}

void OpeningGridWindow::sessionChanged() {
    // A choice during an edit is ignored, since refresh() would replace what was typed.
    if (mode_ != ModeBrowse || !dbc_Session->hasChoice())
        return;
    try {
        navigateSession();
        SetButtonsState(ModeBrowse);
        refresh();
        dbc_Session->setEnabled(true);
    } catch (const std::exception& e) {
        reportReading(e);
    }
}

void OpeningGridWindow::navigateSession() {
    const qint64 session = chosenSession();
    nav_.tableName = setUp_.tableName;
    nav_.keyColumn = setUp_.keyColumn;
    const QString filter =
        QStringLiteral(" WHERE ") + setUp_.tableName + QStringLiteral(".SessionID");
    // Session 7 gives "SessionID = ?" with 7 bound; 0 takes the rows of any session. The column
    // carries its table's name because the derived statement may join a table that has a SessionID
    // too.
    nav_.base =
        session > 0
            ? db::Statement(navigationStatement() + filter + QStringLiteral(" = ?"), {session})
            : db::Statement(navigationStatement() + filter + QStringLiteral(" IS NOT NULL"));
    NavigateRecords(nav_, Move::Newest);
}

// ---- keys ------------------------------------------------------------------------------------

bool OpeningGridWindow::gridKey(QKeyEvent*) {
    return false;
}

void OpeningGridWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (cmd_Close->isEnabled())
            Close();
        // Accepted even when Close is disabled, so that Esc does not travel on to the parent
        // widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- modes and buttons -----------------------------------------------------------------------

void OpeningGridWindow::SetButtonsState(int mode) {
    // The editor, the grid keys and closeEvent() test mode_ itself, so the switch takes effect for
    // them here, before any button changes.
    mode_ = mode;
    if (mode == ModeBrowse) {
        // A session of over a thousand openings has its count follow the move (none yet): it
        // has openings all the same.
        if (nav_.recordCount > 0 || nav_.countPending) {
            cmd_New->hide();
            // The edit path is open to a user with the right.
            cmd_Edit->setEnabled(mayEdit());
            cmd_Print->setEnabled(frame::windowMayPrint(objectName()));
        } else {
            cmd_New->setEnabled(false);
            cmd_Edit->setEnabled(false);
        }
        cmd_Close->setEnabled(true);
        cmd_Close->setText(QStringLiteral("&Close"));
    } else {
        cmd_Edit->setEnabled(false);
        cmd_Print->setEnabled(false);
        // Update follows the same right as Edit; showing the button is left to Edit().
        if (!setUp_.rightsKey.isEmpty())
            cmd_New->setEnabled(mayEdit());
        cmd_New->setText(QStringLiteral("&Update"));
        cmd_Close->setText(QStringLiteral("&Cancel"));
    }
}

void OpeningGridWindow::Edit() {
    // The right is tested first, so a user without it is asked nothing.
    if (!mayEdit() || !ConfirmOpeningEdit(!nav_.recordSet.isEmpty(), this))
        return;
    SetButtonsState(ModeEdit);
    // The session must not change under the edit; toBrowse() enables the combo again.
    dbc_Session->setEnabled(false);
    cmd_New->show();
    // New shares its cell with Edit and has to lie on top to be seen and clicked.
    cmd_New->raise();
    Grid->setFocus();
}

void OpeningGridWindow::toBrowse() {
    SetButtonsState(ModeBrowse);
    dbc_Session->setEnabled(true);
    // Reading the rows again replaces unsaved cells with the stored values.
    refresh();
}

void OpeningGridWindow::Close() {
    if (mode_ == ModeBrowse) {
        ui::closeChildWindow(this);
        return;
    }
    if (!ConfirmOpeningCancel(this))
        return;
    // A confirmed cancel leaves the window open in ModeBrowse; it takes a second Close to close
    // it.
    try {
        toBrowse();
        if (cmd_Close->isEnabled())
            cmd_Close->setFocus();
    } catch (const std::exception& e) {
        reportReading(e);
    }
}

void OpeningGridWindow::closeEvent(QCloseEvent* event) {
    // When the helper returns true the close has been refused, and the base handler must not run.
    if (!formcycle::refuseCloseWhileEntering(event, mode_ != ModeBrowse, this, QString()))
        QWidget::closeEvent(event);
}

} // namespace ledger
