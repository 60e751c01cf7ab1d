#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace registry {

// Per-workstation options: QSettings under the program's name, group "Options".
// `GetSetting` gives `defaultValue` when the key was never saved.
QVariant GetSetting(const QString& key, const QVariant& defaultValue = QVariant());
// False when the options file could not be written (the value is then not kept).
bool SaveSetting(const QString& key, const QVariant& value);
void DeleteSetting(const QString& key);

// Where a window stood when it last closed on this workstation (QWidget::saveGeometry), kept
// beside the options in group "Windows"; empty when it never closed here.
QByteArray GetWindowPlacement(const QString& window);
bool SaveWindowPlacement(const QString& window, const QByteArray& placement);

// The program name the options are kept under ("Hospital").
QString applicationKey();

} // namespace registry
