// Per-workstation options live under the program's name, group "Options", in a place the
// fixture moves to a temporary folder.
#include "TestDatabase.h"

#include "platform/registry/Registry.h"

#include <QSettings>

namespace {

// Options are written and read through the registry functions, then looked up in the settings
// store directly, and one is deleted to see the caller's default return.
class RegistryTest : public testsupport::DatabaseTest {};

TEST_F(RegistryTest, SavedOptionsReadBackAndMissingOnesGiveTheDefault) {
    EXPECT_EQ(registry::GetSetting(QStringLiteral("ShowMyToolBar"), 0).toInt(), 0);
    registry::SaveSetting(QStringLiteral("ShowMyToolBar"), 1);
    registry::SaveSetting(QStringLiteral("MyDefaultBSUnitID"), 3);
    EXPECT_EQ(registry::GetSetting(QStringLiteral("ShowMyToolBar"), 0).toInt(), 1);
    EXPECT_EQ(registry::GetSetting(QStringLiteral("MyDefaultBSUnitID")).toInt(), 3);

    // Read past the registry functions: a wrong group or key name shared by saving and reading
    // would go unnoticed above.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Hospital"),
                  QStringLiteral("Hospital"));
    EXPECT_EQ(raw.value(QStringLiteral("Options/ShowMyToolBar")).toInt(), 1);
    EXPECT_TRUE(raw.fileName().startsWith(settingsDir_.path())) << raw.fileName().toStdString();

    registry::DeleteSetting(QStringLiteral("ShowMyToolBar"));
    // 7 is neither the 1 saved nor the 0 an empty value converts to, so only the default passes.
    EXPECT_EQ(registry::GetSetting(QStringLiteral("ShowMyToolBar"), 7).toInt(), 7);
}

} // namespace
