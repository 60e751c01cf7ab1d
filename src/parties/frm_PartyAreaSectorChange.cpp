#include "parties/frm_PartyAreaSectorChange.h"

#include "frame/DataForm.h"
#include "frame/FormCycle.h"
#include "frame/SharedLookups.h"
#include "frame/LookupCatalogue.h"
#include "frame/WindowDress.h"
#include "parties/PartyRecords.h"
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
#include "search/mod_Search.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kShiftMenuKey = QStringLiteral("mnuPartyAreaSectorChange");
const QString kShiftStatus = QStringLiteral("Party Data Shifting...");

// Chooses the row bound to `id` again after a refill, when it is still listed.
} // namespace

frm_PartyAreaSectorChange::frm_PartyAreaSectorChange(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frm_PartyAreaSectorChange"));
    setWindowTitle(QStringLiteral(" Party Area Sector Shifting"));

    auto* layout = new QVBoxLayout(this);
    lbl_Caption = frame::makeCaptionLabel(this, QStringLiteral("Party Area Sector Shifting"));
    layout->addWidget(lbl_Caption);
    auto* form = new QFormLayout();
    // Made in the tab order.
    Label1 = ui::make<QLabel>(this, "Label1", QStringLiteral("Area :"));
    dbc_Area = ui::make<ui::DataCombo>(this, "dbc_Area");
    // Discontinued areas and sectors are offered too: a party may still stand in one. A sector
    // chosen always belongs to the area chosen.
    frame::LookupField::bind(dbc_Area, {.statement = QStringLiteral("SELECT AreaID, AreaTitle FROM gen_AreaInfo WHERE 0 = 0"),
                                        .key = QStringLiteral("AreaID"),
                                        .text = QStringLiteral("AreaTitle"),
                                        .order = QStringLiteral(" ORDER BY AreaTitle")});
    Label6 = ui::make<QLabel>(this, "Label6", QStringLiteral("Sector :"));
    dbc_Sector = ui::make<ui::DataCombo>(this, "dbc_Sector");
    frame::LookupField::bind(dbc_Sector,
                             {.statement = QStringLiteral("SELECT SectorID, SectorTitle FROM gen_SectorInfo WHERE 0 = 0"),
                              .key = QStringLiteral("SectorID"),
                              .text = QStringLiteral("SectorTitle"),
                              .order = QStringLiteral(" ORDER BY SectorTitle")})
        ->follows(dbc_Area, QStringLiteral("AreaID"));
    Label2 = ui::make<QLabel>(this, "Label2", QStringLiteral("Party :"));
    txt_PCode = ui::makeLine(this, "txt_PCode", 10);
    txt_PCode->setMaximumWidth(100);
    dbc_Party = ui::make<ui::DataCombo>(this, "dbc_Party");
    frame::LookupField::bind(dbc_Party, {.entry = frame::Lookup::Parties});
    form->addRow(Label1, dbc_Area);
    form->addRow(Label6, dbc_Sector);
    auto* partyRow = new QHBoxLayout();
    partyRow->addWidget(txt_PCode);
    partyRow->addWidget(dbc_Party, 1);
    form->addRow(Label2, partyRow);
    layout->addLayout(form);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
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
            formcycle::reportError(QStringLiteral("reading the parties"), e);
        }
    };
    // The code box and the party combo feed each other; only a party in use is chosen by code.
    ui::CodePairRules rules;
    rules.codeOfChoice = [](const ui::DataCombo* combo) { return GetPartyCodeByID(combo->boundId()); };
    rules.keyOfCode = [](const QString& code) {
        const qint64 id = GetPartyIDByCode(code);
        return id > 0 ? QString::number(id) : QString();
    };
    rules.enterTarget = cmd_Transfer;
    rules.guard = guard;
    ui::CodeComboPair::pair(txt_PCode, dbc_Party, rules);
    search::ConnectSearchList(dbc_Party, [] { search::ShowPartySearchByTitle({0, 1, 2}, {}, std::nullopt); });
    connect(cmd_Transfer, &QPushButton::clicked, this, &frm_PartyAreaSectorChange::Transfer);
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });

    // The shift rewrites parties: it follows the menu item's right to edit.
    mayShift_ = GetFormRights(kShiftMenuKey, login::LoginManager::instance().UserCode()).contains(QLatin1String("EDIT"));
    cmd_Transfer->setEnabled(mayShift_);
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium"));
    frame::runOnEveryActivation(this, [this] { activated(); });
    resize(520, 250);
}

bool frm_PartyAreaSectorChange::prerequisitesMet() {
    const QList<DataForm::Prerequisite> required{
        {QStringLiteral("SessionInfo")},
        {QStringLiteral("DailyBalances")},
        {QStringLiteral("gen_PartiesInfo"), QStringLiteral("No Party is  Defined. Please First Make At least One Party.")}};
    for (const DataForm::Prerequisite& p : required) {
        const QString sql = QStringLiteral("Select Count(*) As RecCount From %1").arg(p.table);
        if (db::current().scalar(sql, {}, 0).toLongLong() == 0) {
            ui::msgInformation(p.message);
            return false;
        }
    }
    return true;
}

void frm_PartyAreaSectorChange::activated() {
    if (closing_ || !cmd_Close->isEnabled())
        return;
    try {
        if (!prerequisitesMet()) {
            closing_ = true;
            QMetaObject::invokeMethod(this, [this] { ui::closeChildWindow(this); }, Qt::QueuedConnection);
            return;
        }
        // The lists are read again; a choice still listed (one the party search list made
        // before this activation) is kept.
        frame::LookupField::refillAll(this);
        if (!dbc_Party->hasChoice())
            txt_PCode->clear();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the areas, sectors and parties"), e);
    }
    StatusBar1->showMessage(kShiftStatus);
    QCoreApplication::processEvents();
    if (dbc_Party->isEnabled())
        dbc_Party->setFocus();
}

void frm_PartyAreaSectorChange::setBusy(bool busy) {
    cmd_Transfer->setEnabled(!busy && mayShift_);
    cmd_Close->setEnabled(!busy);
    if (QWidget* main = ui::mainWindow())
        main->setEnabled(!busy);
}

void frm_PartyAreaSectorChange::Transfer() {
    if (!mayShift_)
        return;
    const struct {
        ui::DataCombo* combo;
        const char* refusal;
    } required[] = {{dbc_Area, "Pleases Select a Valid Area Title..."},
                    {dbc_Sector, "Pleases Select a Valid Sector Title..."},
                    {dbc_Party, "Pleases Select A Valid Party To Shifts Its Area And Sector."}};
    for (const auto& r : required) {
        if (!r.combo->hasChoice()) {
            ui::msgCritical(QString::fromLatin1(r.refusal), QString(), this);
            r.combo->setFocus();
            return;
        }
    }
    if (!ui::msgQuestion(QStringLiteral("Are You Sure..... You Want to Change The All Transaction Of Given Party in "
                                        "Selected Area And Sector..."),
                         QString(), this, ui::MessageIcon::Question))
        return;
    // Committed before the user hears of it: no transaction waits on a message.
    setBusy(true);
    try {
        db::Connection& c = db::current();
        db::Transaction tx(c);
        parties::ShiftParty(c, dbc_Party->boundId(), dbc_Area->boundId(), dbc_Sector->boundId());
        tx.commit();
    } catch (const std::exception& e) {
        setBusy(false);
        formcycle::reportError(QStringLiteral("shifting the party"), e);
        return;
    }
    setBusy(false);
    const QString crlf = QStringLiteral("\r\n");
    const QString code = QString::number(ui::leadingNumber(txt_PCode->text()), 'g', 15);
    ui::msgInformation(QStringLiteral(" All The Party Transactions In Given Criteria.....") + crlf + QStringLiteral(" ") +
                           crlf + QStringLiteral(" Of  Party  ") + QStringLiteral(" [ ") + code +
                           QStringLiteral("  -  ") + dbc_Party->currentText().trimmed() + QStringLiteral(" ] ") +
                           QStringLiteral("  ") + crlf + QStringLiteral("  ") + crlf +
                           QStringLiteral(" Have Been Successfully Shifted..."),
                       QStringLiteral("Shifting Data Confirmation"), this);
    closing_ = true;
    ui::closeChildWindow(this);
}
