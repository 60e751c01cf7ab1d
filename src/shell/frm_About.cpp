/*
 * Builds the about window once from values read at that moment: product name, version text and the
 * two settings globals. The labels keep their own text, so settings loaded later appear only in a
 * window created afterwards. The main window registers a factory that creates it without a parent
 * and then hosts it in its area.
 */
#include "shell/frm_About.h"

#include "frame/Settings.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "shell/Pictures.h"
#include "shell/frmSplash.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frm_About::frm_About(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_About"));
    setWindowTitle(QStringLiteral("About ") + ui::productName());

    imgLogo = ui::make<QLabel>(this, "imgLogo");
    imgLogo->setPixmap(ProductPicture(96));
    auto* product = new QLabel(ui::productName(), this);
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    product->setFont(big);
    lblVersion = ui::make<QLabel>(this, "lblVersion", VersionLabelText());
    lblLicensedTo =
        ui::make<QLabel>(this, "lblLicensedTo", QStringLiteral("This product is licensed to:"));
    lbl_COMPANY = ui::make<QLabel>(this, "lbl_COMPANY", gCompanyName);
    QFont bold = lbl_COMPANY->font();
    bold.setBold(true);
    lbl_COMPANY->setFont(bold);
    lbl_COMPANYFooter = ui::make<QLabel>(this, "lbl_COMPANYFooter", gLetterHeadFooter);
    lbl_COMPANYFooter->setWordWrap(true);
    cmdOK = ui::make<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    // The main window puts the form into a frame, so OK goes through the child-window helper and
    // not through close() on the form alone.
    connect(cmdOK, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 20, 16);
    grid->setHorizontalSpacing(18);
    grid->addWidget(imgLogo, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(product, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    // Row 2 holds only the tail of the logo; its 12 pixels part the version from the licence
    // lines.
    grid->setRowMinimumHeight(2, 12);
    grid->addWidget(lblLicensedTo, 3, 1);
    grid->addWidget(lbl_COMPANY, 4, 1);
    grid->addWidget(lbl_COMPANYFooter, 5, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    grid->addWidget(cmdOK, 7, 1, Qt::AlignRight);
    setMinimumSize(420, 240);
}

// Centring is done at each show event, so a window hidden and shown again is placed anew.
void frm_About::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ui::CenterForm(this, ui::mainWindow());
}
