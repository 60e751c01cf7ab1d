/*
 * Moves the working date one day forward or takes the latest one back, through two small windows
 * built on a shared base. The base lays out the controls and calls the derived Form_Load on the
 * first show, which fills the dates from gDailyDate or from DailyBalances. A click on Ok then asks
 * for confirmation, opens a transaction, runs the statements and commits before the success
 * message. The statements stand in methods of their own, without transaction or messages, so that
 * other callers can run them inside their own transaction.
 */
#include "ledger/FrmDailyClosing.h"

#include "frame/FormCycle.h"
#include "frame/SessionHold.h"
#include "frame/Settings.h"
#include "ledger/Sessions.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using formcycle::conn;

namespace {

const QString kConfirmTitle = QStringLiteral("Date Closing Confirmation");

} // namespace

// Wires Cancel here because it does the same in both windows. Ok is left to the derived
// constructors, since its action differs.
WorkingDateWindow::WorkingDateWindow(const QString& caption, const QString& fromLabel,
                                     const QString& toLabel, QWidget* parent)
    : QWidget(parent) {
    // Qt deletes the window once its close is accepted, so no member may be touched after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    DTPDateFrom = ui::make<ui::DateBox>(this, "DTPDateFrom");
    DTPDateTo = ui::make<ui::DateBox>(this, "DTPDateTo");
    const QString labels[2] = {fromLabel, toLabel};
    ui::DateBox* boxes[2] = {DTPDateFrom, DTPDateTo};
    for (int i = 0; i < 2; ++i) {
        lblDateFrom[i] = new QLabel(labels[i], this);
        lblDateFrom[i]->setObjectName(QStringLiteral("lblDateFrom_%1").arg(i));
        // The buddy makes the letter marked with & in the label move the focus to its date box.
        lblDateFrom[i]->setBuddy(boxes[i]);
        grid->addWidget(lblDateFrom[i], i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    CmdOk = formcycle::makeButton(this, "CmdOk", QStringLiteral("&Ok"));
    CmdCancel = formcycle::makeButton(this, "CmdCancel", QStringLiteral("&Cancel"));
    buttons->addWidget(CmdOk);
    buttons->addWidget(CmdCancel);
    layout->addLayout(buttons);
    connect(CmdCancel, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    ui::KeyboardRules::install(this);
}

void WorkingDateWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Form_Load is pure virtual and could not be reached from the base constructor, so it waits
    // for the first show. A window can be shown more than once, and loaded_ keeps later shows from
    // resetting the dates.
    if (ui::CenterOnFirstShow(this, loaded_))
        Form_Load();
}

bool WorkingDateWindow::CurrentDateExist() {
    return conn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM DailyBalances WHERE DailyDate = ?"),
                       {DTPDateTo->date()}, 0)
               .toInt() > 0;
}

// The main window is disabled too, so that no other work can be started from it while the
// transaction is open. Each true needs a matching false on the error path as well, or the whole
// program stays locked.
void WorkingDateWindow::setBusy(bool busy) {
    CmdOk->setEnabled(!busy);
    CmdCancel->setEnabled(!busy);
    if (QWidget* main = ui::mainWindow())
        main->setEnabled(!busy);
}

// ---------------------------------------------------------------------------------------------

FrmDailyClosing::FrmDailyClosing(QWidget* parent)
    : WorkingDateWindow(QString(21, QLatin1Char(' ')) + QStringLiteral("-  Daily Date Closing  -"),
                        QStringLiteral("Date &From :"), QStringLiteral("Date &To :"), parent) {
    setObjectName(QStringLiteral("FrmDailyClosing"));
    connect(CmdOk, &QPushButton::clicked, this, &FrmDailyClosing::CmdOk_Click);
    resize(380, 140);
}

// With a gDailyDate of 30 June the date to open is 1 July. Its box is disabled, so a closing
// advances exactly one day, and the checks and statements read only that box.
void FrmDailyClosing::Form_Load() {
    DTPDateFrom->setDate(gDailyDate);
    DTPDateTo->setDate(gDailyDate.addDays(1));
    DTPDateTo->setEnabled(false);
}

bool FrmDailyClosing::GreaterDateExist() {
    return conn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM DailyBalances WHERE DailyDate > ?"),
                       {DTPDateTo->date()}, 0)
               .toInt() > 0;
}

// Must run inside a transaction: the new date, the locking of the documents and the settings
// belong together. The session is held first, so that the gCurrentSessionID written into the new
// row is still the current one.
void FrmDailyClosing::myNewWorkingDate(db::Connection& c) {
    // The working dates are the current session's, which a session start replaces.
    frame::HoldCurrentSession(c, gCurrentSessionID, frame::SessionWrite::NewRecord);
    c.execute(QStringLiteral(
                  "INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 1, ?)"),
              {DTPDateTo->date(), gCurrentSessionID});
    // Not limited to a date or session: whatever is still open in data_SalesInfo becomes
    // read-only.
    c.execute(QStringLiteral("Update data_SalesInfo SET Readonly=1 Where Readonly=0 "));
    // Comes last so that the settings are read after the new row exists, and before the caller's
    // commit so that an exception here undoes the closing as well.
    ledger::ReloadSettingsOrThrow();
}

// Opens no transaction and asks nothing, so the caller has to provide both the transaction and the
// checks of CmdOk_Click.
void FrmDailyClosing::DoDailyClosing() {
    myNewWorkingDate(conn());
}

// Runs the checks first, then the question, then the transaction. The transaction starts only
// after the answer, so no locks are held while the user is thinking.
void FrmDailyClosing::CmdOk_Click() {
    try {
        if (CurrentDateExist()) {
            ui::msgCritical(QStringLiteral("Sorry, Same Working Date already exist..."));
            CmdCancel->setFocus();
            return;
        }
        if (GreaterDateExist()) {
            ui::msgCritical(QStringLiteral("Sorry, Back Date Closing not allowed ..."));
            CmdCancel->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("checking the working dates"), e);
        return;
    }
    if (!ui::msgQuestion(QStringLiteral("Are You Sure to close the Current Working Date."),
                         kConfirmTitle, this, ui::MessageIcon::Information))
        return;
    try {
        db::Transaction tx(conn(), db::Transaction::Save);
        setBusy(true);
        myNewWorkingDate(conn());
        tx.commit();
        setBusy(false);
    } catch (const std::exception& e) {
        // The windows are enabled again before any message appears. The transaction object was
        // destroyed on leaving the try block, so the look-up below sees the state after the
        // rollback.
        setBusy(false);
        // Another workstation may have opened the day in the meantime: the database refuses the
        // repeated date, and the user hears why.
        bool opened = false;
        // This look-up has its own try block because the connection itself may be what failed. In
        // that case opened stays false and the first error is the one reported.
        try {
            opened = CurrentDateExist();
        } catch (const std::exception&) {
        }
        if (opened)
            ui::msgCritical(QStringLiteral("Sorry, Same Working Date already exist..."));
        else
            formcycle::reportError(QStringLiteral("closing the working date"), e);
        return;
    }
    ui::msgInformation(
        QStringLiteral("Congratulations... You have Successfully Close the Current Working Date."));
    ui::closeChildWindow(this);
}

// ---------------------------------------------------------------------------------------------

FrmDailyClosingRevert::FrmDailyClosingRevert(QWidget* parent)
    : WorkingDateWindow(QString(19, QLatin1Char(' ')) +
                            QStringLiteral("-  Revert Daily Closing  -"),
                        QStringLiteral("Date &From:"), QStringLiteral("Date &To:"), parent) {
    setObjectName(QStringLiteral("FrmDailyClosingRevert"));
    connect(CmdOk, &QPushButton::clicked, this, &FrmDailyClosingRevert::CmdOk_Click);
    resize(380, 140);
}

// With working dates 28 June, 29 June and 1 July, the date taken back is 1 July and the date
// returned to is 29 June, not 30 June, because the previous date is looked up and not calculated.
void FrmDailyClosingRevert::Form_Load() {
    // The date taken back is the one the last closing opened (the latest working date), the date
    // returned to the working date before it. Neither is typed: the revert takes back nothing
    // else.
    QDate last = gDailyDate;
    QDate before;
    try {
        const QVariant latest =
            conn().scalar(QStringLiteral("SELECT MAX(DailyDate) FROM DailyBalances"));
        // With an empty table, or when the query fails, gDailyDate stays as the date shown.
        if (!latest.isNull())
            last = db::toDate(latest);
        const QVariant previous = conn().scalar(
            QStringLiteral("SELECT MAX(DailyDate) FROM DailyBalances WHERE DailyDate < ?"), {last});
        if (!previous.isNull())
            before = db::toDate(previous);
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the working dates"), e);
    }
    DTPDateFrom->setDate(last);
    // The day before is only a fallback for display when no earlier working date was found.
    DTPDateTo->setDate(before.isValid() ? before : last.addDays(-1));
    DTPDateFrom->setEnabled(false);
    DTPDateTo->setEnabled(false);
}

// The base class goes first: on a Show event it runs showEvent and with it Form_Load, so the dates
// are filled in before Form_Activate checks the tables.
bool FrmDailyClosingRevert::event(QEvent* e) {
    const bool handled = WorkingDateWindow::event(e);
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Form_Activate();
    return handled;
}

// Runs on every activation, so the window also closes when the tables have become empty since it
// was opened.
void FrmDailyClosingRevert::Form_Activate() {
    if (closing_)
        return;
    try {
        const auto none = [](const char* table) {
            return conn()
                       .scalar(QStringLiteral("Select Count(*) As RecCount From %1")
                                   .arg(QLatin1String(table)),
                               {}, 0)
                       .toInt() == 0;
        };
        QString refusal;
        // Sessions are tested before dates, so with both tables empty the user is told about the
        // missing session.
        if (none("SessionInfo"))
            refusal = QStringLiteral(
                "No Accounting Session is Strarted. Please First Strart A New Session.");
        else if (none("DailyBalances"))
            refusal =
                QStringLiteral("No Accounting Date is Strarted. Please First Strart A New Date.");
        if (refusal.isEmpty())
            return;
        ui::msgInformation(refusal);
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the working dates"), e);
    }
    // Reached after a refusal and after a failed query alike: in both cases the window closes. The
    // flag stops later activations from repeating the message or queuing a second close.
    closing_ = true;
    // The close is queued because this code still runs inside the window's own event handler, and
    // closing may delete the window.
    QMetaObject::invokeMethod(
        this, [this] { ui::closeChildWindow(this); }, Qt::QueuedConnection);
}

// Both statements need the same transaction, so that the latest date cannot disappear without the
// earlier one being marked current. The dates come from the disabled boxes, as Form_Load found
// them.
void FrmDailyClosingRevert::myNewWorkingDateRevert(db::Connection& c) {
    frame::HoldCurrentSession(c, gCurrentSessionID, frame::SessionWrite::NewRecord);
    c.execute(QStringLiteral("DELETE FROM DailyBalances WHERE DailyDate = ?"),
              {DTPDateFrom->date()});
    c.execute(QStringLiteral("UPDATE DailyBalances SET CurrentDate = 1 WHERE DailyDate = ?"),
              {DTPDateTo->date()});
}

void FrmDailyClosingRevert::DoDailyClosing() {
    myNewWorkingDateRevert(conn());
}

void FrmDailyClosingRevert::CmdOk_Click() {
    if (!ui::msgQuestion(QStringLiteral("Are You Sure to Revert the Current Working Date."),
                         kConfirmTitle, this, ui::MessageIcon::Critical))
        return;
    try {
        db::Transaction tx(conn(), db::Transaction::Save);
        setBusy(true);
        myNewWorkingDateRevert(conn());
        tx.commit();
        setBusy(false);
    } catch (const std::exception& e) {
        // After a failure the window stays open with the same dates, so Ok can be pressed again.
        setBusy(false);
        formcycle::reportError(QStringLiteral("reverting the working date"), e);
        return;
    }
    ui::msgInformation(QStringLiteral(
        "Congratulations... You have Successfully Revert the Current Working Date."));
    ui::closeChildWindow(this);
}
