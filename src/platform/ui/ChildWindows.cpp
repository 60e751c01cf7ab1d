#include "platform/ui/ChildWindows.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {
ChildWindowHost& host() {
    static ChildWindowHost h;
    return h;
}
QPointer<QWidget>& mainWindowRef() {
    static QPointer<QWidget> w;
    return w;
}
} // namespace

void setChildWindowHost(ChildWindowHost h) { host() = std::move(h); }

void showChildWindow(QWidget* form) {
    if (!form)
        return;
    if (host()) {
        host()(form);
        return;
    }
    form->show();
    form->raise();
    form->activateWindow();
}

void closeChildWindow(QWidget* form) {
    if (!form)
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        frame->close();
        return;
    }
    form->close();
}

QSize childWindowArea() {
    if (QWidget* main = mainWindow())
        if (auto* area = main->findChild<QMdiArea*>())
            return area->viewport()->size();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return {};
}

void setMainWindow(QWidget* w) { mainWindowRef() = w; }

QWidget* mainWindow() { return mainWindowRef().data(); }

} // namespace ui
