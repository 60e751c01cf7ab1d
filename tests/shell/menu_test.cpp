// The menu table and the keyed menu bar built from it.
#include "QtPrinters.h"

#include "platform/menu/KeyedMenuBar.h"
#include "platform/menu/MenuItems.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Kind = menu::MenuItem::Kind;

TEST(MainMenu, HasTheDeliveredTreeWithEveryShortcutOnOneItem) {
    int counts[4] = {0, 0, 0, 0};
    QSet<QString> keys;
    QHash<QString, QString> shortcutOwner;
    QStringList tops;
    for (const menu::MenuItem& it : menu::mainMenuItems()) {
        counts[static_cast<int>(it.kind)]++;
        if (it.kind == Kind::Top)
            tops << it.key;
        if (!it.key.isEmpty()) {
            EXPECT_FALSE(keys.contains(it.key)) << it.key.toStdString();
            keys.insert(it.key);
        }
        if (!it.shortcut.isEmpty()) {
            EXPECT_FALSE(shortcutOwner.contains(it.shortcut))
                << it.shortcut.toStdString() << " on " << it.key.toStdString() << " and "
                << shortcutOwner.value(it.shortcut).toStdString();
            shortcutOwner.insert(it.shortcut, it.key);
            EXPECT_EQ(it.kind, Kind::Item) << it.key.toStdString();
        }
    }
    EXPECT_EQ(counts[static_cast<int>(Kind::Top)], 10);
    EXPECT_EQ(counts[static_cast<int>(Kind::Submenu)], 9);
    // The delivered tree with the two stock vouchers and the separator above them.
    EXPECT_EQ(counts[static_cast<int>(Kind::Item)], 130);
    EXPECT_EQ(counts[static_cast<int>(Kind::Separator)], 79);
    EXPECT_EQ(tops, (QStringList{"mnu_General", "mnuHospitalVouchers", "mnuInvSystem",
                                 "mnuAccounts", "mnuPayRollVouchers", "mnuUtiltities",
                                 "mnuMiscReport", "mnuAccountsRpts", "mnuRptsHospital", "mnuwin"}));
    EXPECT_EQ(shortcutOwner.value("Ctrl+E"), "mnuAccCOA");
    EXPECT_EQ(shortcutOwner.value("Ctrl+Shift+A"), "mnuPatientAdmitInfo");
    EXPECT_EQ(shortcutOwner.value("Ctrl+Shift+C"), "mnuRptAcc_CashBook");
    EXPECT_EQ(shortcutOwner.value("Alt+Ctrl+T"), "mnuPatientTestsDetail");
    EXPECT_FALSE(shortcutOwner.contains("Alt+T")) << "the invoices' Product Title";
}

TEST(MainMenu, ItemsKnowTheirMenuLevelAndPlace) {
    const auto& items = menu::mainMenuItems();
    const auto find = [&](const QString& key) {
        return *std::find_if(items.begin(), items.end(),
                             [&](const menu::MenuItem& i) { return i.key == key; });
    };
    EXPECT_EQ(find("mnuAccCOA").parent, "mnu_General");
    EXPECT_EQ(find("mnuAccCOA").order, 1);
    EXPECT_EQ(find("mnuAccCOA").level, 2);
    EXPECT_EQ(find("mnuModifyBackDateVouchers").parent, "mnuSystemTransferoptions");
    EXPECT_EQ(find("mnuModifyBackDateVouchers").level, 3);
    // The items under the header without a key sit at level 3 below it.
    EXPECT_EQ(find("mnuGenralGroupsInfo").level, 3);
    EXPECT_EQ(find("mnuGenralGroupsInfo").order, 1);
    EXPECT_EQ(find("mnuInvStockOpening").level, 2);
    EXPECT_EQ(find("mnuInvStockOpening").parent, "mnu_General");
    EXPECT_EQ(find("mnuShowToolBar").caption, "Registry Configurations");
    EXPECT_EQ(find("mnuSystemTransferoptions").caption, "System Transfer Options     ");
    // The stock vouchers close the Inventory menu.
    EXPECT_EQ(find("mnuStockInVoucher").parent, "mnuInvSystem");
    EXPECT_EQ(find("mnuStockInVoucher").caption, "Stock In Voucher");
    EXPECT_EQ(find("mnuStockOutVoucher").order, find("mnuStockInVoucher").order + 1);
    EXPECT_EQ(find("mnuStockInVoucher").order, find("mnuSalePending").order + 2);
}

TEST(KeyedMenuBar, BuildsTheTreeReportsTheChosenKeyAndRemovesByKey) {
    menu::KeyedMenuBar bar;
    bar.build(menu::mainMenuItems());
    ASSERT_EQ(bar.actions().size(), 10);
    EXPECT_EQ(bar.actions().first()->text(), "General");
    EXPECT_EQ(bar.actions().last()->text(), "Window");

    QAction* cpv = bar.item("mnuAccCPV");
    ASSERT_NE(cpv, nullptr);
    EXPECT_EQ(cpv->text(), "Cash Payment Voucher");
    EXPECT_EQ(cpv->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(bar.item("mnuBankJV")->shortcut(), QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_J));
    QSignalSpy chosen(&bar, &menu::KeyedMenuBar::itemChosen);
    cpv->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toString(), "mnuAccCPV");

    EXPECT_TRUE(bar.item("mnuGeneralline0")->isSeparator());
    const QStringList general = bar.itemKeys("mnu_General");
    EXPECT_EQ(general.mid(0, 4),
              (QStringList{"mnuAccCOA", "mnuAccOpening", "mnuGeneralline0", "mnuGeneralRegion"}));
    EXPECT_EQ(general.at(10), QString()); // the header without a key
    EXPECT_EQ(bar.menu("mnu_General")->actions().at(10)->text(), "Products Information");
    EXPECT_EQ(general.size(), 23);

    EXPECT_TRUE(bar.removeItem("mnuBackDateVouchersLine"));
    EXPECT_TRUE(bar.removeItem("mnuModifyBackDateVouchers"));
    EXPECT_FALSE(bar.removeItem("mnuModifyBackDateVouchers"));
    EXPECT_EQ(bar.itemKeys("mnuSystemTransferoptions").first(), "mnuTransDateChange");
    EXPECT_EQ(bar.item("mnuModifyBackDateVouchers"), nullptr);

    // A header goes with everything under it.
    EXPECT_TRUE(bar.removeItem("mnuToolsBackUp"));
    EXPECT_EQ(bar.item("mnuUtilBackupDatabase"), nullptr);
    EXPECT_FALSE(bar.itemKeys("mnuUtiltities").contains("mnuToolsBackUp"));
}

TEST(KeyedMenuBar, AMenuWithNothingToChooseIsDisabledItself) {
    QWidget window;
    auto& bar = *new menu::KeyedMenuBar(&window);
    bar.build(menu::mainMenuItems());
    // Only these commands can be chosen.
    const QStringList available{"mnuAccCOA", "mnuUtilRestoreDatabase", "mnuSecurityChangePassword"};
    for (const menu::MenuItem& it : menu::mainMenuItems())
        if (it.kind == Kind::Item)
            bar.item(it.key)->setEnabled(available.contains(it.key));
    bar.updateMenuStates();
    struct Case {
        const char* menu;
        bool enabled;
    };
    const Case cases[] = {
        {"mnu_General", true},
        {"mnuPayRollVouchers", false}, // a menu of commands only
        {"mnuUtiltities", true},
        {"mnuToolsBackUp", true},            // a header with one command left
        {"mnuSystemTransferoptions", false}, // a header with none
        {"mnuAccountsRpts", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar.item(QLatin1String(c.menu))->isEnabled(), c.enabled) << c.menu;
    // The window the bar sits in is disabled while a save runs and enabled after it: the
    // menus keep their states, and those offering nothing stay disabled.
    window.setEnabled(false);
    window.setEnabled(true);
    for (const Case& c : cases) {
        EXPECT_EQ(bar.item(QLatin1String(c.menu))->isEnabled(), c.enabled)
            << c.menu << " after a save";
        EXPECT_EQ(bar.menu(QLatin1String(c.menu))->isEnabled(), c.enabled)
            << c.menu << " after a save";
    }

    // A command that becomes available enables its menus again; a header whose last command
    // goes is disabled, and so is its menu when it offered nothing else.
    bar.item("mnuStaffGroupInfo")->setEnabled(true);
    bar.removeItem("mnuUtilRestoreDatabase");
    bar.item("mnuSecurityChangePassword")->setEnabled(false);
    bar.updateMenuStates();
    EXPECT_TRUE(bar.item("mnuPayRollVouchers")->isEnabled());
    EXPECT_FALSE(bar.item("mnuToolsBackUp")->isEnabled());
    EXPECT_FALSE(bar.item("mnuUtiltities")->isEnabled());
}

} // namespace
