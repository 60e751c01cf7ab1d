// The General menu's geography and shift items open their windows in the main window.
#include "GeographyFixture.h"
#include "WorkingDay.h"

#include "platform/ui/ChildWindows.h"
#include "shell/Dispatcher.h"
#include "shell/frm_Main.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

using GeographyMenu = geographytest::GeographyTest;

TEST_F(GeographyMenu, TheMenuItemsOpenTheirWindows) {
    // A database with a session, as the menu is used (without one the session window opens).
    testsupport::addSession(conn(), QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31),
                            true);
    auto* main = new frm_Main;
    main->Form_Load();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    const struct {
        const char* key;
        const char* window;
    } items[] = {{"mnuGeneralRegion", "frm_RegionInfo"},
                 {"mnuGeneralArea", "frm_AreaInfo"},
                 {"mnuGeneralSectors", "frm_SectorInfo"},
                 {"mnuGeneralShift", "frm_ShiftInfo"}};
    for (const auto& item : items) {
        EXPECT_TRUE(shell::Dispatcher::IsAvailable(QLatin1String(item.key))) << item.key;
        main->dispatcher().MenuItemChosen(QLatin1String(item.key));
        QCoreApplication::processEvents();
        QMdiSubWindow* active = main->mdiArea()->activeSubWindow();
        ASSERT_NE(active, nullptr) << item.key;
        EXPECT_EQ(ui::childForm(active)->objectName(), QLatin1String(item.window));
        // Loaded on the delivered geography, the window follows the item's rights.
        const auto* form = qobject_cast<DataForm*>(ui::childForm(active));
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->loaded()) << item.window;
        EXPECT_EQ(form->rightsText(), QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT"));
    }
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 4);
    EXPECT_TRUE(messages().texts().isEmpty());
    main->CloseChildWindows();
    delete main;
}

} // namespace
