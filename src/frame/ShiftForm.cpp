#include "frame/ShiftForm.h"

#include "frame/FormCycle.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/CodeComboPair.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

ShiftForm::ShiftForm(Design design, QWidget* parent) : QWidget(parent), design_(std::move(design)) {
    const Design& d = design_;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(d.windowName));
    setWindowTitle(d.caption);

    auto* layout = new QVBoxLayout(this);
    lbl_Caption = frame::makeCaptionLabel(this, d.heading);
    layout->addWidget(lbl_Caption);
    auto* form = new QFormLayout();
    // Made in the tab order.
    auto* parentLabel = ui::make<QLabel>(this, d.parent.label, d.parent.caption);
    dbc_Parent = ui::make<ui::DataCombo>(this, d.parent.name);
    frame::LookupField::bind(dbc_Parent, d.parent.rows);
    auto* childLabel = ui::make<QLabel>(this, d.child.label, d.child.caption);
    dbc_Child = ui::make<ui::DataCombo>(this, d.child.name);
    frame::LookupField& child = frame::LookupField::bind(dbc_Child, d.child.rows)->follows(dbc_Parent, d.childFollows);
    if (d.childClearedByParent)
        child.clearsOnParentChange();
    auto* codeLabel = ui::make<QLabel>(this, d.codeLabel, d.record.caption);
    txt_PCode = ui::makeLine(this, "txt_PCode", 10);
    txt_PCode->setMaximumWidth(100);
    dbc_Record = ui::make<ui::DataCombo>(this, d.record.name);
    frame::LookupField::bind(dbc_Record, d.record.rows);
    form->addRow(parentLabel, dbc_Parent);
    form->addRow(childLabel, dbc_Child);
    auto* recordRow = new QHBoxLayout();
    recordRow->addWidget(txt_PCode);
    recordRow->addWidget(dbc_Record, 1);
    form->addRow(codeLabel, recordRow);
    layout->addLayout(form);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    // Alt+T is the menu bar's: the button takes Alt+R.
    cmd_Transfer = formcycle::makeButton(this, "cmd_Transfer", QStringLiteral("T&ransfer Data"));
    cmd_Close = formcycle::makeButton(this, "cmd_Close", QStringLiteral("&Close"));
    buttons->addWidget(cmd_Transfer);
    buttons->addWidget(cmd_Close);
    layout->addLayout(buttons);
    StatusBar1 = ui::make<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    const auto guard = [this](const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            formcycle::reportError(design_.action, e);
        }
    };
    // The code box and the record's combo feed each other; only a record listed is chosen by code.
    ui::CodePairRules rules;
    rules.codeOfChoice = [this](const ui::DataCombo* combo) { return design_.codeOfKey(combo->boundId()); };
    rules.keyOfCode = [this](const QString& code) {
        const qint64 id = design_.keyOfCode(code);
        return id > 0 ? QString::number(id) : QString();
    };
    rules.rewritesTypedCode = d.rewritesTypedCode;
    rules.enterTarget = cmd_Transfer;
    rules.guard = guard;
    ui::CodeComboPair::pair(txt_PCode, dbc_Record, rules);
    if (d.searchList)
        d.searchList(dbc_Record);
    connect(cmd_Transfer, &QPushButton::clicked, this, &ShiftForm::Transfer);
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });

    // The shift rewrites records: it follows the menu item's right to edit.
    mayShift_ = GetFormRights(d.menuKey, login::LoginManager::instance().UserCode()).contains(QLatin1String("EDIT"));
    cmd_Transfer->setEnabled(mayShift_);
    frame::setDesktopBackground(this, d.background);
    frame::runOnEveryActivation(this, [this] { activated(); });
    resize(d.size);
}

bool ShiftForm::prerequisitesMet() {
    for (const DataForm::Prerequisite& p : std::as_const(design_.prerequisites)) {
        const QString sql = QStringLiteral("Select Count(*) As RecCount From %1").arg(p.table);
        if (db::current().scalar(sql, {}, 0).toLongLong() == 0) {
            ui::msgInformation(p.message);
            return false;
        }
    }
    return true;
}

void ShiftForm::activated() {
    if (closing_ || !cmd_Close->isEnabled())
        return;
    try {
        if (!prerequisitesMet()) {
            closing_ = true;
            QMetaObject::invokeMethod(this, [this] { ui::closeChildWindow(this); }, Qt::QueuedConnection);
            return;
        }
        // The lists are read again; a choice still listed (one the search list made before this
        // activation) is kept.
        frame::LookupField::refillAll(this);
        if (!dbc_Record->hasChoice())
            txt_PCode->clear();
    } catch (const std::exception& e) {
        formcycle::reportError(design_.action, e);
    }
    StatusBar1->showMessage(design_.status);
    QCoreApplication::processEvents();
    if (dbc_Record->isEnabled())
        dbc_Record->setFocus();
}

void ShiftForm::setBusy(bool busy) {
    cmd_Transfer->setEnabled(!busy && mayShift_);
    cmd_Close->setEnabled(!busy);
    if (QWidget* main = ui::mainWindow())
        main->setEnabled(!busy);
}

bool ShiftForm::childBelongs() {
    if (design_.childTable.isEmpty())
        return true;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                            .arg(design_.childTable, design_.childKey, design_.childFollows);
    return db::current().scalar(sql, {dbc_Child->boundId(), dbc_Parent->boundId()}, 0).toInt() > 0;
}

void ShiftForm::Transfer() {
    if (!mayShift_)
        return;
    const Design& d = design_;
    const struct {
        ui::DataCombo* combo;
        const QString& refusal;
    } required[] = {{dbc_Parent, d.parent.refusal}, {dbc_Child, d.child.refusal}, {dbc_Record, d.record.refusal}};
    for (const auto& r : required) {
        bool chosen = r.combo->hasChoice();
        if (chosen && r.combo == dbc_Child) {
            try {
                chosen = childBelongs();
            } catch (const std::exception& e) {
                formcycle::reportError(d.action, e);
                return;
            }
        }
        if (!chosen) {
            ui::msgCritical(r.refusal, QString(), this);
            r.combo->setFocus();
            return;
        }
    }
    if (!ui::msgQuestion(d.question, QString(), this, ui::MessageIcon::Question))
        return;
    // Committed before the user hears of it: no transaction waits on a message.
    setBusy(true);
    try {
        db::Connection& c = db::current();
        db::Transaction tx(c);
        d.shift(c, dbc_Record->boundId(), dbc_Parent->boundId(), dbc_Child->boundId());
        tx.commit();
    } catch (const std::exception& e) {
        setBusy(false);
        formcycle::reportError(d.action, e);
        return;
    }
    setBusy(false);
    const QString crlf = QStringLiteral("\r\n");
    const QString code = QString::number(ui::leadingNumber(txt_PCode->text()), 'g', 15);
    ui::msgInformation(d.shiftedOpening + crlf + QStringLiteral(" ") + crlf + d.shiftedOf + QStringLiteral(" [ ") +
                           code + QStringLiteral("  -  ") + dbc_Record->currentText().trimmed() +
                           QStringLiteral(" ] ") + QStringLiteral("  ") + crlf + QStringLiteral("  ") + crlf +
                           QStringLiteral(" Have Been Successfully Shifted..."),
                       QStringLiteral("Shifting Data Confirmation"), this);
    closing_ = true;
    ui::closeChildWindow(this);
}
