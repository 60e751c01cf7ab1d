#pragma once

#include <QString>
#include <QWidget>

namespace ui {

// A new control of `parent` named `name`: its objectName, which is also the member a window
// keeps it in, so tests and windows find it by the same name.
template <typename Control, typename... Args>
Control* make(QWidget* parent, const char* name, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace ui
