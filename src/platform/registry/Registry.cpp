#include "platform/registry/Registry.h"

#include <QSettings>

namespace registry {

namespace {
constexpr auto kGroup = "Options";

} // namespace

QString applicationKey() { return QStringLiteral("Hospital"); }

QVariant GetSetting(const QString& key, const QVariant& defaultValue) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, applicationKey(), applicationKey());
    s.beginGroup(QLatin1String(kGroup));
    return s.value(key, defaultValue);
}

bool SaveSetting(const QString& key, const QVariant& value) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, applicationKey(), applicationKey());
    s.beginGroup(QLatin1String(kGroup));
    s.setValue(key, value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

void DeleteSetting(const QString& key) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, applicationKey(), applicationKey());
    s.beginGroup(QLatin1String(kGroup));
    s.remove(key);
    s.endGroup();
    s.sync();
}

} // namespace registry
