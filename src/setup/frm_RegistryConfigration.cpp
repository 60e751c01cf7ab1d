/*
 * Shows and saves three options of this workstation: the main toolbar, the doctor's percentage and
 * the default business unit. The constructor only builds the controls; each activation fills the
 * unit list and sets the controls from the settings globals, not from the registry. Transfer()
 * goes the other way: it writes the registry, then calls LoadApplicationSettings() so that the
 * globals follow, and closes the window only when both succeed.
 */
#include "setup/frm_RegistryConfigration.h"

#include "frame/FormCycle.h"
#include "frame/LookupCatalogue.h"
#include "frame/MainWindowPort.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

using formcycle::makeButton;

const QString kStatusText = QStringLiteral("Registry Configurations Settigns...");

// The switches are stored as the texts 1 and 0; ShowRegistryOptions() tests the loaded globals
// against 0.
QString flagText(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

frm_RegistryConfigration::frm_RegistryConfigration(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_RegistryConfigration"));
    // Closing destroys the window, so a pointer to it must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Registry Configurations"));

    lbl_Caption = frame::makeCaptionLabel(this, QStringLiteral("Registry Configurations"));

    auto* options = ui::make<QFrame>(this, "fra_Options");
    options->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout(options);
    Chk_ShowMainToolBar =
        ui::make<QCheckBox>(options, "Chk_ShowMainToolBar", QStringLiteral("Show Main Tool Bar"));
    Chk_ShowDrPercentage = ui::make<QCheckBox>(options, "Chk_ShowDrPercentage",
                                               QStringLiteral("Show Dr Percentage Calculations"));
    dbc_BusinessUnit = ui::make<ui::DataCombo>(options, "dbc_BusinessUnit");
    dbc_BusinessUnit->setMinimumWidth(240);
    form->addRow(Chk_ShowMainToolBar);
    form->addRow(Chk_ShowDrPercentage);
    form->addRow(QStringLiteral("Business Unit"), dbc_BusinessUnit);

    cmd_Transfer = makeButton(this, "cmd_Transfer", QStringLiteral("&Update Data"));
    cmd_Close = makeButton(this, "cmd_Close", QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cmd_Transfer);
    buttons->addWidget(cmd_Close);

    StatusBar1 = ui::make<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Caption);
    layout->addWidget(options);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);

    connect(cmd_Transfer, &QPushButton::clicked, this, &frm_RegistryConfigration::Transfer);
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium"));
    // The unit list is first read on activation, so building the window needs no query.
    frame::runOnEveryActivation(this, [this] { activated(); });
    resize(440, 260);
}

void frm_RegistryConfigration::activated() {
    ShowRegistryOptions();
    QCoreApplication::processEvents();
}

void frm_RegistryConfigration::FillBusinessUnitList() {
    // Runs again on every activation, so units added or renamed meanwhile show up. It must come
    // before setBoundText(), which picks the workstation's unit from the rows filled here.
    frame::LookupField::bind(dbc_BusinessUnit, {.entry = frame::Lookup::BusinessUnitsByTitle})
        ->startWith(frame::LookupField::Start::FirstRow)
        .fill();
}

void frm_RegistryConfigration::ShowRegistryOptions() {
    // A failed read of the units is reported but does not stop the rest: the two switches are
    // still set from the globals.
    try {
        FillBusinessUnitList();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the business units"), e);
    }
    Chk_ShowMainToolBar->setChecked(gShowMyToolBar != 0);
    Chk_ShowDrPercentage->setChecked(gShowDrPercentage != 0);
    // A unit that is discontinued or gone is no choice: the box is left empty.
    dbc_BusinessUnit->setBoundText(QString::number(gMyBusinessUnitID));
    StatusBar1->showMessage(kStatusText);
}

void frm_RegistryConfigration::Transfer() {
    // There may be no main window port, and then only the stored option changes. The toolbar is
    // switched before the writes, so it follows the box whatever their outcome.
    if (frame::MainWindowPort* main = frame::mainWindowPort())
        main->setToolbarShown(Chk_ShowMainToolBar->isChecked());
    // The && chain stops at the first write that fails, and the earlier ones stay written: if
    // ShowDrPercentage fails, ShowMyToolBar is already stored and MyDefaultBSUnitID is not tried.
    // An empty unit box is stored as 1, the same number frm_BusinessUnitInfo::refuseDelete() falls
    // back to.
    const bool written =
        registry::SaveSetting(QStringLiteral("ShowMyToolBar"), flagText(Chk_ShowMainToolBar)) &&
        registry::SaveSetting(QStringLiteral("ShowDrPercentage"), flagText(Chk_ShowDrPercentage)) &&
        registry::SaveSetting(QStringLiteral("MyDefaultBSUnitID"),
                              dbc_BusinessUnit->hasChoice() ? dbc_BusinessUnit->BoundText()
                                                            : QStringLiteral("1"));
    // The reload is skipped here, so the globals keep their earlier values and the window stays
    // open.
    if (!written) {
        formcycle::reportError(
            QStringLiteral("saving the workstation options"),
            std::runtime_error("The options file of this workstation cannot be written."));
        return;
    }
    // The loader reports its own failure; the window then stays open.
    if (!LoadApplicationSettings())
        return;
    QCoreApplication::processEvents();
    ui::msgInformation(QStringLiteral("Registry Configurations Saved Successfully"), QString(),
                       this);
    // Must stay the last step: with WA_DeleteOnClose the window may not outlive its closing, so no
    // member can be used afterwards.
    ui::closeChildWindow(this);
}
