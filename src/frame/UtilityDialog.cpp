/*
 * Builds the window the utility dialogs share and drives its two cycles. An activation goes
 * through activated: the gates, the derived dialog's defaults, then the status text and the focus.
 * A click on the run button goes through Transfer: checks, question, busy state, apply inside a
 * transaction, then the message. closing_ stops both cycles once the window is on its way out, and
 * a disabled cmd_Close tells activated that a run is under way.
 */
#include "frame/UtilityDialog.h"

#include "frame/DataForm.h"
#include "frame/FormCycle.h"
#include "frame/LookupCatalogue.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Make.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

UtilityDialog::Gate::Gate(const char* table) : Gate(QString::fromLatin1(table)) {}

UtilityDialog::Gate::Gate(const QString& table)
    : table(table), message(DataForm::Prerequisite(table).message) {}

// The table stays empty here: gatesPass asks `holds` whenever it is set and does not build the
// count.
UtilityDialog::Gate UtilityDialog::Gate::when(std::function<bool()> holds, const QString& message) {
    Gate g(QString(), message);
    g.holds = std::move(holds);
    return g;
}

UtilityDialog::UtilityDialog(Design design, QWidget* parent)
    : QWidget(parent), design_(std::move(design)) {
    const Design& d = design_;
    // Closing deletes the dialog, so no code may use its members after the close has taken effect.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(d.windowName));
    setWindowTitle(d.caption);

    auto* layout = new QVBoxLayout(this);
    lbl_Caption = frame::makeCaptionLabel(this, d.heading);
    layout->addWidget(lbl_Caption);
    rows_ = new QFormLayout();
    layout->addLayout(rows_);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cmd_Transfer = formcycle::makeButton(this, "cmd_Transfer", d.runCaption);
    cmd_Close = formcycle::makeButton(this, "cmd_Close", QStringLiteral("&Close"));
    buttons->addWidget(cmd_Transfer);
    buttons->addWidget(cmd_Close);
    layout->addLayout(buttons);
    StatusBar1 = ui::make<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    connect(cmd_Transfer, &QPushButton::clicked, this, &UtilityDialog::Transfer);
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    // The run rewrites records: it follows the menu item's right to edit.
    mayRun_ =
        d.menuKey.isEmpty() || GetFormRights(d.menuKey, login::LoginManager::instance().UserCode())
                                   .contains(QLatin1String("EDIT"));
    // The right is kept in mayRun_ because setBusy(false) has to restore this state, not simply
    // enable the button.
    cmd_Transfer->setEnabled(mayRun_);
    frame::setDesktopBackground(this, d.background);
    // This only installs the callback. The virtual defaults is first reached at the first show, so
    // a derived constructor must not show the window before its controls exist.
    frame::runOnEveryActivation(this, [this] { activated(); });
    if (d.size.isValid())
        resize(d.size);
}

void UtilityDialog::addRow(const QString& caption, QWidget* field, const char* labelName) {
    auto* label = ui::make<QLabel>(this, labelName, caption);
    // As the label's buddy, the field gets the focus from a shortcut marked with & in the caption.
    label->setBuddy(field);
    rows_->addRow(label, field);
}

void UtilityDialog::addRow(const QString& caption, QLayout* fields, const char* labelName) {
    rows_->addRow(ui::make<QLabel>(this, labelName, caption), fields);
}

void UtilityDialog::addRow(QWidget* control) {
    rows_->addRow(control);
}

ui::DataCombo* UtilityDialog::addSessionRow(frame::Lookup sessions) {
    auto* combo = ui::make<ui::DataCombo>(this, "dbc_Session");
    frame::LookupField::bind(combo, {.entry = sessions});
    addRow(QStringLiteral("Session :"), combo, "lbl_Session");
    return combo;
}

void UtilityDialog::setInputOrder(const QList<QWidget*>& inputs) {
    QList<QWidget*> chain = inputs;
    chain << cmd_Transfer << cmd_Close;
    // Neighbours are linked pair by pair: inputs A and B give A to B, B to cmd_Transfer and
    // cmd_Transfer to cmd_Close.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
}

// As in QFormLayout, a row number out of range puts the control at the end.
void UtilityDialog::insertRow(int row, QWidget* control) {
    rows_->insertRow(row, control);
}

// Stops at the first gate that fails, so the user reads one message and later gates are not
// evaluated. An empty list passes.
bool UtilityDialog::gatesPass() {
    for (const Gate& g : std::as_const(design_.prerequisites)) {
        const bool open =
            g.holds
                ? g.holds()
                : db::current()
                          .scalar(
                              QStringLiteral("Select Count(*) As RecCount From %1").arg(g.table),
                              {}, 0)
                          .toLongLong() > 0;
        if (!open) {
            ui::msgInformation(g.message);
            return false;
        }
    }
    return true;
}

// The close waits for the event loop because activated is called from an event or signal of the
// window being closed, which must return first. The flag goes up at once, so activations that
// arrive in between do nothing.
void UtilityDialog::closeLater() {
    closing_ = true;
    QMetaObject::invokeMethod(
        this, [this] { ui::closeChildWindow(this); }, Qt::QueuedConnection);
}

void UtilityDialog::activated() {
    // A run under way, or a window on its way out, is not set back.
    if (closing_ || !cmd_Close->isEnabled())
        return;
    try {
        if (!gatesPass()) {
            closeLater();
            return;
        }
    } catch (const std::exception& e) {
        // A gate that cannot be evaluated counts as failed: the error is told and the window
        // closes.
        formcycle::reportError(design_.action, e);
        closeLater();
        return;
    }
    try {
        defaults();
    } catch (const std::exception& e) {
        // Unlike a failed gate, failed defaults leave the window open, and the status text and
        // focus are still set.
        formcycle::reportError(design_.action, e);
    }
    StatusBar1->showMessage(design_.status);
    // Pending events run before the focus is set, so that none of them can move it away
    // afterwards.
    QCoreApplication::processEvents();
    if (activationFocus_ && activationFocus_->isEnabled())
        activationFocus_->setFocus();
}

// Each call with true needs one with false before a message or a return, or the main window stays
// disabled. The run button comes back only for a user who may run.
void UtilityDialog::setBusy(bool busy) {
    cmd_Transfer->setEnabled(!busy && mayRun_);
    cmd_Close->setEnabled(!busy);
    if (QWidget* main = ui::mainWindow())
        main->setEnabled(!busy);
}

void UtilityDialog::Transfer() {
    // Transfer is public, so it cannot rely on the button being disabled.
    if (!mayRun_ || closing_)
        return;
    try {
        // The list is built anew for each run, and a check is evaluated only when those before it
        // have passed, so a later one may rely on an earlier one.
        for (const Check& c : checks()) {
            if (!c.refuses())
                continue;
            if (c.icon == ui::MessageIcon::Critical)
                ui::msgCritical(c.message, QString(), this);
            else
                ui::msgInformation(c.message, QString(), this);
            if (c.focus && c.focus->isEnabled())
                c.focus->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        formcycle::reportError(design_.action, e);
        return;
    }
    if (!ui::msgQuestion(question(), QString(), this, ui::MessageIcon::Question,
                         design_.questionDefaultsNo ? ui::MessageAnswer::No
                                                    : ui::MessageAnswer::Yes))
        return;
    // Committed before the user hears of it: no transaction waits on a message.
    setBusy(true);
    qint64 matched = 0;
    try {
        db::Connection& c = db::current();
        // The transaction lives only inside this block. When apply throws, it is gone before the
        // handler reports the error, so that message holds no locks either.
        db::Transaction tx(c, db::Transaction::Save);
        matched = apply(c);
        // If apply returns 0, a noMatch text means rollback; with an empty noMatch the same 0 is
        // committed and result() is shown.
        if (matched == 0 && !design_.noMatch.isEmpty())
            tx.rollback();
        else
            tx.commit();
    } catch (const std::exception& e) {
        setBusy(false);
        formcycle::reportError(design_.action, e);
        return;
    }
    setBusy(false);
    if (matched == 0 && !design_.noMatch.isEmpty()) {
        ui::msgInformation(design_.noMatch, QString(), this);
        return;
    }
    ui::msgInformation(result(), resultTitle(), this);
    if (design_.closesAfterRun) {
        // Set before the close, so that an activation arriving during it does not run the gates
        // and defaults again.
        closing_ = true;
        ui::closeChildWindow(this);
    } else {
        afterRun();
    }
}
