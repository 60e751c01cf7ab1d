/*
 * Starts the first accounting session in a frameless window that keeps the main window disabled
 * until it succeeds. Form_Load proposes the dates and lists the existing titles, and CmdOk_Click
 * checks the entries, asks for confirmation and runs myNewWorkingSession in one transaction. That
 * method writes the session, its first working date and the balances, then reloads the settings,
 * so gCurrentSessionID can change before the commit. A failure therefore has to reload the
 * settings once more after the rollback. Cancel ends the program.
 */
#include "ledger/FrmSessionClosing.h"

#include "frame/FormCycle.h"
#include "frame/ProgramEnd.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/Sessions.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using formcycle::conn;

// Qt::Window keeps this a top-level window even when it has a parent, and the frameless flag
// removes the title bar and its close button, which leaves Ok and Cancel as the visible ways out.
FrmSessionClosing::FrmSessionClosing(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmSessionClosing"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString caption = QString(24, QLatin1Char(' ')) + QStringLiteral("-  Session Closing  -");
    setWindowTitle(caption);

    // Without a title bar the window draws its own frame and caption.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = ui::make<QFrame>(this, "fra_Window");
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);

    lbl_Caption = frame::makeCaptionLabel(frame, caption.trimmed());
    lbl_Caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbl_Caption);

    auto* grid = new QGridLayout();
    dbc_Session = ui::make<QComboBox>(frame, "dbc_Session");
    dbc_Session->setEditable(true);
    // Without NoInsert, pressing Enter in the edit field would add the typed title to the list as
    // if the session existed.
    dbc_Session->setInsertPolicy(QComboBox::NoInsert);
    dtp_DateFrom = ui::make<ui::DateBox>(frame, "dtp_DateFrom");
    dtp_DateTo = ui::make<ui::DateBox>(frame, "dtp_DateTo");
    dtp_StartDate = ui::make<ui::DateBox>(frame, "dtp_StartDate");
    const std::pair<const char*, QWidget*> rows[] = {{"Session :", dbc_Session},
                                                     {"Date &From :", dtp_DateFrom},
                                                     {"Date &To :", dtp_DateTo},
                                                     {"&Start W.Date :", dtp_StartDate}};
    int r = 0;
    for (const auto& [text, control] : rows) {
        auto* label = new QLabel(QString::fromLatin1(text), frame);
        label->setBuddy(control);
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    CmdOk = formcycle::makeButton(frame, "CmdOk", QStringLiteral("&Ok"));
    // Enter on a focused Ok presses it.
    CmdOk->setAutoDefault(true);
    CmdCancel = formcycle::makeButton(frame, "CmdCancel", QStringLiteral("&Cancel"));
    buttons->addWidget(CmdOk);
    buttons->addWidget(CmdCancel);
    layout->addLayout(buttons);
    connect(CmdOk, &QPushButton::clicked, this, &FrmSessionClosing::CmdOk_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmSessionClosing::CmdCancel_Click);

    ui::KeyboardRules::install(this);
    resize(420, 220);
}

void FrmSessionClosing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (loaded_)
        return;
    // Set before Form_Load runs, so that a further show event during loading cannot start it a
    // second time.
    loaded_ = true;
    Form_Load();
}

bool FrmSessionClosing::event(QEvent* e) {
    // Asked before the event is handled. When the activation comes from closing a message box the
    // focus is left alone, so the focus a refusal has set, for example on dtp_StartDate, is not
    // pulled back to the title.
    const bool fromMessageBox = ui::returnsFromMessageBox(this, e);
    if (e->type() == QEvent::WindowActivate && !fromMessageBox && loaded_ &&
        dbc_Session->isEnabled())
        dbc_Session->setFocus();
    return QWidget::event(e);
}

// The dates are only proposals the user can change: opened on 1 March 2025, the window offers 1
// March 2025 to 1 March 2026, with work starting on 1 March 2025.
void FrmSessionClosing::Form_Load() {
    ui::CenterForm(this, nullptr);
    const QDate today = QDate::currentDate();
    dtp_DateFrom->setDate(today);
    dtp_DateTo->setDate(today.addDays(365));
    dtp_StartDate->setDate(today);
    dtp_DateFrom->setEnabled(true);
    dtp_DateTo->setEnabled(true);
    dbc_Session->clear();
    // A failed read is reported and the window stays usable with a short or empty list, because
    // the check for a repeated title asks the database and not this list.
    try {
        db::RecordSet rows =
            conn().query(QStringLiteral("SELECT SessionID, SessionTitle, CurrentSession FROM  "
                                        "SessionInfo ORDER BY SessionID DESC "));
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            dbc_Session->addItem(rows.text(QStringLiteral("SessionTitle")),
                                 rows.value(QStringLiteral("SessionID")));
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the sessions"), e);
    }
    // A combo box selects the first item added to it, which would put an existing title into the
    // edit field. Both the selection and the text are cleared so that the user types a new one.
    dbc_Session->setCurrentIndex(-1);
    dbc_Session->setEditText(QString());
    // Nothing else can be used until a session exists. Only the success path of CmdOk_Click
    // enables the main window again.
    if (QWidget* main = ui::mainWindow())
        main->setEnabled(false);
    dbc_Session->setFocus();
}

bool FrmSessionClosing::CurrentSessionExist() {
    return conn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM SessionInfo WHERE SessionFrom = ?"),
                       {dtp_DateTo->date()}, 0)
               .toInt() > 0;
}

bool FrmSessionClosing::GreaterSessionDateExist() {
    return conn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM SessionInfo WHERE SessionFrom > ?"),
                       {dtp_DateTo->date()}, 0)
               .toInt() > 0;
}

// Needs the caller's transaction, and the order is fixed: the working date and the opening rows
// need the new session's number, which exists only after the insert.
void FrmSessionClosing::myNewWorkingSession(db::Connection& c) {
    // Kept before anything is written, because the reload at the end can replace
    // gCurrentSessionID, and the ending balances belong to the session before it.
    const qint64 previousId = gCurrentSessionID;
    // There is no session to close here: refused when another workstation has started the first
    // session since this window opened.
    const qint64 newId = ledger::InsertCurrentSession(c, 0, dbc_Session->currentText().trimmed(),
                                                      dtp_DateFrom->date(), dtp_DateTo->date());
    ledger::OpenWorkingDate(c, dtp_StartDate->date(), newId);
    // The balance look-ups count an account's lines only when it has its opening row.
    ledger::sp_InsertIntoSessionBalances(c, newId);
    ledger::sp_InsertSessionEndingBalances(c, previousId);
    ledger::sp_InsertStockEndingBalances(c, previousId);
    // Runs last so that the settings pick up the new session and working date, which are visible
    // on this connection before the commit.
    ledger::ReloadSettingsOrThrow();
}

// Tests the cheap conditions and the database look-ups before asking the question. A refusal
// places the focus where the user has to act and leaves the entries as they are.
void FrmSessionClosing::CmdOk_Click() {
    const QString title = dbc_Session->currentText().trimmed();
    const QDate from = dtp_DateFrom->date();
    const QDate to = dtp_DateTo->date();
    const QDate start = dtp_StartDate->date();
    try {
        if (title.isEmpty()) {
            ui::msgInformation(QStringLiteral("Please Enter a Valid Session Title....."));
            dbc_Session->setFocus();
            return;
        }
        // The title is trimmed before the comparison, as it is before the insert, so added spaces
        // do not make a repeated title look new.
        if (conn()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM SessionInfo WHERE SessionTitle = ?"),
                        {title}, 0)
                .toInt() > 0) {
            ui::msgInformation(QStringLiteral(
                "This Session Title Already Exists.....Please Enter a Different Session Title"));
            dbc_Session->setFocus();
            return;
        }
        // A false result ends the click with no message from here. The date box is handed over
        // along with the dates.
        if (!ledger::CheckSessionDates(from, to, dtp_DateFrom))
            return;
        // Both ends of the session are allowed: for 1 July to 30 June a start on either of these
        // days passes, while 30 June before the session's first day is refused.
        if (start < from) {
            ui::msgInformation(
                QStringLiteral("Start Working Date can not less then Session Start Date..."));
            dtp_StartDate->setFocus();
            return;
        }
        if (start > to) {
            ui::msgInformation(
                QStringLiteral("Start Working Date can not greater then Session End Date..."));
            dtp_StartDate->setFocus();
            return;
        }
        if (CurrentSessionExist()) {
            ui::msgCritical(QStringLiteral("Sorry, same working Date Session already exist ..."));
            CmdCancel->setFocus();
            return;
        }
        if (GreaterSessionDateExist()) {
            ui::msgCritical(QStringLiteral("Sorry, back date Session Closing not allowed ..."));
            CmdCancel->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("checking the session"), e);
        // Makes sure the main window is disabled after the report, because this window is still
        // open and no session has been started.
        if (QWidget* main = ui::mainWindow())
            main->setEnabled(false);
        return;
    }
    if (!ui::msgQuestion(QStringLiteral("Are You Sure to close the Current Session."),
                         QStringLiteral("Session Closing Confirmation"), this,
                         ui::MessageIcon::Information))
        return;
    // Remembered outside the try block: by the time the handler runs, the global may already name
    // the new session, and StartCameTooLate needs the one that was current before the attempt.
    const qint64 previousId = gCurrentSessionID;
    try {
        CmdOk->setEnabled(false);
        CmdCancel->setEnabled(false);
        // Declared inside the try block, so an exception destroys it, and thereby rolls back,
        // before the handler begins. Only then does LoadApplicationSettings read the settings as
        // they were.
        db::Transaction tx(conn(), db::Transaction::Save);
        myNewWorkingSession(conn());
        tx.commit();
    } catch (const std::exception& e) {
        // Rolled back: the settings loaded inside the transaction named a session that is not
        // there. The window stays, and with it the disabled main window.
        LoadApplicationSettings();
        CmdOk->setEnabled(true);
        CmdCancel->setEnabled(true);
        // The specific causes are tested first: a session started elsewhere in the meantime, then
        // a wait for other saves that ran out. Whatever remains is reported as a general error.
        if (ledger::StartCameTooLate(e, previousId))
            ui::msgCritical(ledger::SessionStartConflict::text());
        else if (ledger::StartWaitedForSaves(e))
            ui::msgInformation(ledger::startWaitText(conn().lockWait()));
        else
            formcycle::reportError(QStringLiteral("starting the session"), e);
        if (QWidget* main = ui::mainWindow())
            main->setEnabled(false);
        return;
    }
    ui::msgInformation(
        QStringLiteral("Congratulations, you have successfully close the Current Session"),
        QStringLiteral("Confirmed Message"));
    // The main window is enabled before this one closes, so it can take the focus and the user can
    // start working.
    if (QWidget* main = ui::mainWindow())
        main->setEnabled(true);
    close();
}

void FrmSessionClosing::CmdCancel_Click() {
    // Without a session the program cannot be used: it ends at once, without the exit's backup.
    frame::EndProgram();
    close();
}
