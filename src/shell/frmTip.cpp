/*
 * Shows one random line of a text file and another at each press of the next button. The
 * constructor builds the controls, then calls LoadTips, which fills the list and goes on to
 * chooseTip; that draws a number and leaves DisplayCurrentTip to put the line into the label. The
 * button enters the same path at chooseTip. When loading fails, the label tells how to create the
 * file instead.
 */
#include "shell/frmTip.h"

#include "platform/registry/Registry.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "shell/AppFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextStream>

namespace {
const char* const kTipsFile = "TIPOFDAY.TXT";
}

frmTip::frmTip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));

    auto* box = ui::make<QFrame>(this, "picTip");
    box->setFrameShape(QFrame::StyledPanel);
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Qt::white);
    box->setPalette(pal);
    auto* know = new QLabel(QStringLiteral("Did you know..."), box);
    QFont bold = know->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    know->setFont(bold);
    lblTipText = ui::make<QLabel>(box, "lblTipText");
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(know);
    inner->addWidget(lblTipText, 1);

    chkLoadTipsAtStartup =
        ui::make<QCheckBox>(this, "chkLoadTipsAtStartup", QStringLiteral("&Show Tips at Startup"));
    cmdNextTip = ui::make<QPushButton>(this, "cmdNextTip", QStringLiteral("&Next Tip"));
    cmdOK = ui::make<QPushButton>(this, "cmdOK", QStringLiteral("OK"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(box, 0, 0, 3, 1);
    grid->addWidget(cmdOK, 0, 1);
    grid->addWidget(cmdNextTip, 1, 1);
    grid->setRowStretch(2, 1);
    grid->addWidget(chkLoadTipsAtStartup, 3, 0, 1, 2);
    setMinimumSize(460, 230);

    connect(cmdOK, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::chooseTip);
    // Bound to clicked and not to toggled: only the user's click is stored, while setChecked in
    // the load step below writes nothing.
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, [this](bool ticked) {
        registry::SaveSetting(QStringLiteral("Show Tips at Startup"),
                              ticked ? QStringLiteral("1") : QStringLiteral("0"));
    });

    // Load.
    chkLoadTipsAtStartup->setChecked(true);
    const QString file = QLatin1String(kTipsFile);
    if (!LoadTips(QDir(ApplicationPath()).filePath(file))) {
        lblTipText->setText(
            QStringLiteral("That the ") + file + QStringLiteral(" file was not found? ") +
            QStringLiteral("\r\n\r\n") + QStringLiteral("Create a text file named ") + file +
            QStringLiteral(" using NotePad with 1 tip per line. ") +
            QStringLiteral("Then place it in the same directory as the application. "));
    }
}

// Lines are added to those already held, blank ones included. A file that exists but cannot be
// opened also gives false; an empty one gives true and leaves the label as it was.
bool frmTip::LoadTips(const QString& fileName) {
    if (fileName.isEmpty())
        return false;
    QFile f(fileName);
    if (!f.exists() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    while (!in.atEnd())
        tips_ << in.readLine();
    f.close();
    chooseTip();
    return true;
}

void frmTip::chooseTip() {
    const double r = QRandomGenerator::global()->generateDouble();
    // The draw is at least 0 and below 1, so the number runs from 1 to the count: with 5 tips, 0.5
    // gives 3 and 0.99 gives 5. The same tip may come twice running. An empty list gives 1, which
    // DisplayCurrentTip turns away.
    currentTip_ = static_cast<int>(tips_.size() * r) + 1;
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip() {
    // The number counts from 1 and the list from 0. It is 0 until the first draw, hence the lower
    // bound.
    if (!tips_.isEmpty() && currentTip_ >= 1 && currentTip_ <= tips_.size())
        lblTipText->setText(tips_.at(currentTip_ - 1));
}

void frmTip::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ui::CenterForm(this, ui::mainWindow());
}
