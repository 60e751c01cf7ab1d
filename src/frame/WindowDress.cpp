#include "frame/WindowDress.h"

#include "frame/MainWindowPort.h"
#include "platform/ui/Make.h"

#include <QLabel>

namespace frame {

namespace {
MainWindowPort* gPort = nullptr;
}

MainWindowPort* mainWindowPort() { return gPort; }
void setMainWindowPort(MainWindowPort* port) { gPort = port; }

QLabel* makeCaptionLabel(QWidget* window, const QString& text) {
    auto* label = ui::make<QLabel>(window, "lbl_Caption", text);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    label->setFont(f);
    return label;
}

void setDesktopBackground(QWidget* window, const QString& imageKey) {
    const QPixmap picture = gPort ? gPort->desktopPicture(imageKey) : QPixmap();
    if (picture.isNull())
        return;
    QPalette p = window->palette();
    p.setBrush(QPalette::Window, QBrush(picture));
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

void setStatusPanel(const QString& text) {
    if (gPort)
        gPort->setPanelText(2, text);
}

} // namespace frame
