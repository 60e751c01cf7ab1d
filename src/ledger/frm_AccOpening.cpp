/*
 * Lets the user pick one account, see its opening balance in the current session and overwrite it
 * with one signed amount. The number box and the title list drive each other: a typed number is
 * looked up and sets the choice in the list, and a changed choice runs accountChosen, which reads
 * the stored balance and fills the other fields. Whether the number box has the focus tells which
 * of the two is the source, so text written by code is not looked up again. Update splits the
 * amount into debit and credit, writes them in one transaction and empties the fields for the next
 * account.
 */
#include "ledger/frm_AccOpening.h"

#include "frame/FormCycle.h"
#include "frame/FormLayout.h"
#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/Lookups.h"
#include "ledger/OpeningBalances.h"
#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

using formcycle::conn;
using formcycle::makeButton;

} // namespace

frm_AccOpening::frm_AccOpening(QWidget* parent) : GridToolWindow(parent) {
    lbl_Caption = ledger::SetUpOpeningWindow(this, QStringLiteral("frm_AccOpening"),
                                             QStringLiteral(" Accounts Opening Balances Posting"),
                                             QStringLiteral("formGraphicsLarge"),
                                             QStringLiteral("Accounts Opening Balances Posting"));
    txt_AccountNo = ui::make<QLineEdit>(this, "txt_AccountNo");
    txt_AccountNo->setMaxLength(20);
    txt_AccountNo->setFixedWidth(ui::twipsToPixels(1800));
    dbc_AccountTitle = ui::make<ui::DataCombo>(this, "dbc_AccountTitle");
    dbc_AccountTitle->setMinimumWidth(ui::twipsToPixels(5000));
    txt_Balance = ui::makeAmount(this, "txt_Balance", 9, -1);
    txt_Balance->setFixedWidth(ui::twipsToPixels(1800));
    txt_Balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_CurrentBalance =
        ui::make<QLabel>(this, "lbl_CurrentBalance", QStringLiteral("Current Balance."));
    lbl_CurrentBalance->setMinimumWidth(ui::twipsToPixels(2000));

    // Signed: debit positive, credit negative.
    ui::SignedKeyFilter(txt_Balance);
    Cmd_Update = makeButton(this, "Cmd_Update", QStringLiteral("&Opening Balance Update"));
    cmd_Close = makeButton(this, "cmd_Close", QStringLiteral("&Close"));
    Cmd_Print = makeButton(this, "Cmd_Print", QStringLiteral("&Print"));

    // accountChosen reads the database and may throw; the exception is caught here because one
    // must not leave a slot that Qt calls.
    connect(dbc_AccountTitle, &ui::DataCombo::choiceChanged, this, [this] {
        try {
            accountChosen();
        } catch (const std::exception& e) {
            formcycle::reportError(QStringLiteral("reading the opening balance"), e);
        }
    });
    // textChanged also fires for text set by code, unlike textEdited, so both handlers have to
    // tell typed text from their own: accountNoChanged by the focus, balanceChanged by its flag.
    connect(txt_AccountNo, &QLineEdit::textChanged, this, &frm_AccOpening::accountNoChanged);
    connect(txt_Balance, &QLineEdit::textChanged, this, &frm_AccOpening::balanceChanged);
    connect(Cmd_Update, &QPushButton::clicked, this, &frm_AccOpening::UpdateOpeningBalance);
    frame::connectPrintButton(this, Cmd_Print, [this] { PrintOpeningBalanceList(); });
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    // The account search lists: Detail accounts of any type and parent, read-only accounts
    // included.
    search::ConnectSearchList(txt_AccountNo, {.entry = frame::Lookup::DetailAccounts});
    search::ConnectSearchList(dbc_AccountTitle, {.entry = frame::Lookup::DetailAccounts});

    ui::KeyboardRules::install(this);
    // After the keyboard rules, so that Enter in the number is seen first: on to the balance
    // once the number names an account, else to the title.
    describe({.rows = {{{"Account No", txt_AccountNo}},
                       {{"Account Title", dbc_AccountTitle}},
                       {{"Opening Balance", txt_Balance}, {lbl_CurrentBalance}}},
              .buttons = {Cmd_Update, cmd_Close, Cmd_Print},
              .keys = {.enter = {{.field = txt_AccountNo, .to = [this]() -> QWidget* {
                                      return dbc_AccountTitle->hasChoice()
                                                 ? static_cast<QWidget*>(txt_Balance)
                                                 : dbc_AccountTitle;
                                  }}}}});

    resize(ui::twipsToPixels(9000), ui::twipsToPixels(3600));
}

// QWidget deletes the child widgets only after this class's own members, such as balanceText_, are
// gone. The widgets whose signals lead back into those members are therefore handed over here,
// while the members still exist.
frm_AccOpening::~frm_AccOpening() {
    ledger::DetachFromWindow(this, {txt_AccountNo, txt_Balance, dbc_AccountTitle});
}

void frm_AccOpening::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event comes each time the window is shown again; centring and loading belong to the
    // first one.
    if (activated_)
        return;
    ui::CenterForm(this, ui::mainWindow());
    firstActivation();
}

bool frm_AccOpening::event(QEvent* e) {
    // Coming back from a message box also activates the window. Taking the focus to the number
    // then would undo the focus a handler has just set, such as the one on the balance after a
    // refused amount.
    const bool fromMessageBox = ui::returnsFromMessageBox(this, e);
    if (e->type() == QEvent::WindowActivate && !fromMessageBox && activated_ &&
        txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
    return QWidget::event(e);
}

// Sets activated_ on each way out, after a failed load too, so the load is not tried again at the
// next show.
void frm_AccOpening::firstActivation() {
    try {
        if (!ledger::CheckOpeningPrerequisites()) {
            activated_ = true;
            // Still inside showEvent, so the close is queued and runs once control is back in the
            // event loop. With this window as the context object, the call is dropped if the
            // window is destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { ui::closeChildWindow(this); }, Qt::QueuedConnection);
            return;
        }
        PopulateAccounts();
        StatusBar1->showMessage(
            QStringLiteral("Accounts Purchase Sales Rates Updation Information..."));
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("loading the accounts"), e);
    }
    activated_ = true;
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

void frm_AccOpening::PopulateAccounts() {
    // Every Detail account but the cash account, whose opening is the session's own.
    frame::LookupField::bind(
        dbc_AccountTitle,
        {.entry = frame::Lookup::DetailAccounts,
         .where = {{QStringLiteral("AccountNo"), static_cast<qint64>(gCashAccount), true}}})
        ->fill();
}

void frm_AccOpening::accountChosen() {
    // Reset before anything is read, so that storedBalance() does not give the previous account's
    // figure when there is no choice or the read throws.
    stored_ = 0;
    if (!dbc_AccountTitle->hasChoice()) {
        lbl_CurrentBalance->clear();
        // While the number is being typed it stays as typed.
        if (!txt_AccountNo->hasFocus())
            txt_AccountNo->clear();
        txt_Balance->clear();
        return;
    }
    const qint64 account = dbc_AccountTitle->boundId();
    const QString number = ledger::GetAccountNoText(conn(), account);
    // Set only when it differs: setText moves the cursor to the end, which would disturb a user
    // still typing in the box.
    if (txt_AccountNo->text() != number)
        txt_AccountNo->setText(number);
    // COALESCE covers a row whose opening is null, the 0.0 default an account with no row in this
    // session. Both show as 0, and UpdateOpeningBalance adds the missing row.
    stored_ =
        conn()
            .scalar(QStringLiteral("SELECT COALESCE(OpeningBal, 0) AS Balance FROM SessionBalances "
                                   "WHERE SessionID = ? AND AccountNo = ?"),
                    {gCurrentSessionID, account}, 0.0)
            .toDouble();
    // The label keeps the stored figure in view while the box beside it is typed over.
    lbl_CurrentBalance->setText(ledger::PlainAmount(stored_));
    txt_Balance->setText(ledger::PlainAmount(stored_));
}

void frm_AccOpening::accountNoChanged(const QString& text) {
    // Without the focus the text comes from accountChosen or ClearEntry, and the account is
    // already settled.
    if (!txt_AccountNo->hasFocus())
        return;
    if (text.isEmpty()) {
        ClearEntry();
        return;
    }
    try {
        // Runs at each keystroke; 0 means that no account has this number. A half-typed number
        // thus clears the choice, and accountChosen leaves the digits alone because the box has
        // the focus; the keystroke that completes a known number sets the title and brings the
        // balance.
        const int account = ledger::AccountExists(conn(), text.trimmed());
        if (account == 0)
            dbc_AccountTitle->clearChoice();
        else
            dbc_AccountTitle->setBoundText(QString::number(account));
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("finding the account"), e);
    }
}

void frm_AccOpening::balanceChanged(const QString& text) {
    if (fixingBalance_)
        return;
    // Pasted text that is no signed amount is refused.
    if (!ledger::IsAmountText(text, true)) {
        // setText emits textChanged at once, and the flag keeps that nested call from judging the
        // restored text. With 250 in the box, a paste that makes it 250abc puts 250 back.
        fixingBalance_ = true;
        txt_Balance->setText(balanceText_);
        fixingBalance_ = false;
        return;
    }
    balanceText_ = text;
}

// Empties the boxes and the label itself rather than leaving it to accountChosen, which runs only
// when the choice changes.
void frm_AccOpening::ClearEntry() {
    txt_AccountNo->clear();
    dbc_AccountTitle->clearChoice();
    txt_Balance->clear();
    txt_AccountNo->setFocus();
    lbl_CurrentBalance->clear();
}

void frm_AccOpening::UpdateOpeningBalance() {
    if (!dbc_AccountTitle->hasChoice()) {
        ui::msgInformation(QStringLiteral("Sorry, No Data Found to update..."), QString(), this);
        if (txt_AccountNo->isEnabled())
            txt_AccountNo->setFocus();
        return;
    }
    const qint64 account = dbc_AccountTitle->boundId();
    // An amount of 0.00004 is refused below, since four decimals would leave 0 of it.
    const double balance = txt_Balance->value();
    // What is typed is stored, or refused: an amount the four decimals kept make 0 is refused.
    if (db::roundsAway(balance, 4)) {
        ui::msgInformation(db::RoundsAwayText(QStringLiteral("Opening Balance"), balance, 4),
                           QString(), this);
        txt_Balance->setFocus();
        return;
    }
    // A balance of -250.5 gives debit 0 and credit 250.5, and 250.5 gives debit 250.5 and credit
    // 0; OpeningBal keeps the sign.
    const double debit = balance < 0 ? 0.0 : balance;
    const double credit = balance < 0 ? -balance : 0.0;
    try {
        // The update and the insert that may follow it stand or fall together: an exception leaves
        // the block before the commit.
        db::Transaction tx(conn(), db::Transaction::Save);
        const int written = conn().execute(
            QStringLiteral(
                "UPDATE SessionBalances SET SessionID = ?, AccountNo = ?, OpeningBal = ?, "
                "DrAmount = ?, CrAmount = ? WHERE SessionID = ? AND AccountNo = ?"),
            {gCurrentSessionID, account, balance, debit, credit, gCurrentSessionID, account});
        if (written == 0) {
            // An account without its opening row in the session gets one.
            conn().execute(
                QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, "
                               "DrAmount, CrAmount) VALUES (?, ?, ?, ?, ?)"),
                {gCurrentSessionID, account, balance, debit, credit});
        }
        tx.commit();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("updating the opening balance"), e);
        // Leaves the fields as typed, so the user can try again without entering the balance anew.
        return;
    }
    ui::msgInformation(
        QStringLiteral("This Selected Account Opening Balances has been successfully updated...."),
        QString(), this);
    ClearEntry();
}

// The false stands where frm_AccountsOpening passes the state of its order box, which this window
// does not have.
void frm_AccOpening::PrintOpeningBalanceList() {
    report::PrintJob job = ledger::OpeningBalancesPrintJob(
        gCurrentSessionID, false, gSessionTitle.trimmed(),
        QStringLiteral("Dated:") + ledger::ShortDate(gDailyDate), this);
    job.zoomPercent = 120;
    frame::runWindowPrint(job, this, Cmd_Print);
}
