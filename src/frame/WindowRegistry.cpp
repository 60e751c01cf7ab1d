/*
 * Keeps one table of window factories for the whole program: registering fills it, and creating
 * looks a name up, runs its factory and hands over the new widget.
 */
#include "frame/WindowRegistry.h"

#include <QHash>
#include <QWidget>

namespace frame {

namespace {
QHash<QString, WindowFactory>& factories() {
    static QHash<QString, WindowFactory> f;
    return f;
}
} // namespace

void RegisterWindow(const QString& windowName, WindowFactory factory) {
    factories().insert(windowName, std::move(factory));
}

void UnregisterWindow(const QString& windowName) {
    factories().remove(windowName);
}

bool IsWindowRegistered(const QString& windowName) {
    return factories().contains(windowName);
}

QStringList RegisteredWindows() {
    return factories().keys();
}

QWidget* CreateRegisteredWindow(const QString& windowName) {
    const auto it = factories().constFind(windowName);
    // An empty std::function throws when called, so a name holding one gives nullptr too.
    if (it == factories().constEnd() || !*it)
        return nullptr;
    QWidget* w = (*it)();
    // A name the window set itself is kept.
    if (w && w->objectName().isEmpty())
        w->setObjectName(windowName);
    return w;
}

} // namespace frame
