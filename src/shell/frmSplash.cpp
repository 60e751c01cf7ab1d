/*
 * Builds the whole splash window in its constructor: colours, labels, fonts and grid come first,
 * with stand-by texts in the labels, and the final texts replace them at the end. The pending
 * events of the program then run once before the constructor returns. VersionLabelText lies
 * outside the class because the about window shows the same line.
 */
#include "shell/frmSplash.h"

#include "platform/ui/MessageBox.h"
#include "shell/AppFiles.h"
#include "shell/Pictures.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

QString VersionLabelText() {
    return QStringLiteral("Version ") + AppVersion();
}

namespace {
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}
} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(560, 300);
    setAutoFillBackground(true);
    // The labels made below inherit this palette as children of the window, so their text is white
    // without a colour of their own.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x0d, 0x3b, 0x57));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    lbl_ProductName = makeLabel(this, "lbl_ProductName", QStringLiteral("* This Product Name *"));
    lblVersion = makeLabel(this, "lblVersion", QStringLiteral("Version"));
    lbl_COMPANY = makeLabel(this, "lbl_COMPANY", QStringLiteral("COMPANY NAME"));
    lbl_COMPANYFooter = makeLabel(this, "lbl_COMPANYFooter", QStringLiteral("COMPANY ADDRESS"));
    imgLogo = makeLabel(this, "imgLogo", QString());
    imgLogo->setPixmap(ProductPicture(128));

    QFont big = lbl_ProductName->font();
    big.setPointSize(big.pointSize() * 2 + 4);
    big.setBold(true);
    lbl_ProductName->setFont(big);
    QFont small = lbl_COMPANYFooter->font();
    // One point smaller than the inherited font but not below 7: 9 becomes 8, while 7 stays 7.
    small.setPointSize(qMax(7, small.pointSize() - 1));
    lbl_COMPANYFooter->setFont(small);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(28, 28, 28, 24);
    grid->setHorizontalSpacing(24);
    // The logo spans rows 0 to 2. Row 2 holds nothing else and takes the spare height, which keeps
    // name and version together at the top and pushes the line and the credits to the bottom.
    grid->addWidget(imgLogo, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lbl_ProductName, 0, 1, Qt::AlignBottom);
    grid->addWidget(lblVersion, 1, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(255,255,255,90);"));
    grid->addWidget(line, 3, 0, 1, 2);
    grid->addWidget(lbl_COMPANY, 4, 0, 1, 2);
    grid->addWidget(lbl_COMPANYFooter, 5, 0, 1, 2);

    // Load: the texts, then one pass of the event loop so that they paint.
    lbl_ProductName->setText(ui::productName());
    lblVersion->setText(VersionLabelText());
    lbl_COMPANY->setText(QStringLiteral("Hospital management and accounting"));
    lbl_COMPANYFooter->setText(QStringLiteral(
        "Patients, receipts, admissions, laboratory, pharmacy and ledger in one system"));
    QCoreApplication::processEvents();
}
