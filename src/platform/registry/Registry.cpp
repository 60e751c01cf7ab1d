/*
 * Keeps the workstation's options and window placements in the user's QSettings store, opened
 * afresh for each call, with options and placements in two separate groups so that their names
 * cannot collide.
 */
#include "platform/registry/Registry.h"

#include <QSettings>

namespace registry {

namespace {
constexpr auto kGroup = "Options";
constexpr auto kWindowsGroup = "Windows";

QVariant readValue(const char* group, const QString& key, const QVariant& defaultValue) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, applicationKey(), applicationKey());
    s.beginGroup(QLatin1String(group));
    return s.value(key, defaultValue);
}

bool writeValue(const char* group, const QString& key, const QVariant& value) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, applicationKey(), applicationKey());
    s.beginGroup(QLatin1String(group));
    s.setValue(key, value);
    s.endGroup();
    // setValue may only hold the change in memory; sync writes it out, so status is asked
    // afterwards to learn whether the write failed.
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

QString applicationKey() {
    return QStringLiteral("Hospital");
}

QVariant GetSetting(const QString& key, const QVariant& defaultValue) {
    return readValue(kGroup, key, defaultValue);
}

bool SaveSetting(const QString& key, const QVariant& value) {
    return writeValue(kGroup, key, value);
}

void DeleteSetting(const QString& key) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, applicationKey(), applicationKey());
    s.beginGroup(QLatin1String(kGroup));
    // A later GetSetting gives the caller's default again. An empty key would remove the whole
    // group, as QSettings::remove defines it.
    s.remove(key);
    s.endGroup();
    s.sync();
}

QByteArray GetWindowPlacement(const QString& window) {
    return readValue(kWindowsGroup, window, QVariant()).toByteArray();
}

bool SaveWindowPlacement(const QString& window, const QByteArray& placement) {
    return writeValue(kWindowsGroup, window, placement);
}

} // namespace registry
