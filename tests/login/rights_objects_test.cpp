// The rights objects builder: numbering of the menu tree, the stored rows, the remapping of the
// users' letters, and its window.
#include "LoginTestSupport.h"

#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/AccountRights.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsGrid.h"
#include "platform/login/RightsObjects.h"
#include "platform/login/UserAccounts.h"

#include <QPushButton>

namespace {

using logintest::item;
using logintest::LoginTest;

QStringList numberedKeys(const QVector<menu::MenuItem>& items) {
    QStringList out;
    for (const login::NumberedMenuItem& n : login::numberMenuItems(items))
        out << QStringLiteral("%1=%2").arg(n.ObjectId).arg(n.key);
    return out;
}

TEST(NumberMenuItems, DepthFirstEachItemBeforeItsChildrenInSiblingOrder) {
    // A2 is listed before A1 but ordered after it; A1a belongs to A1, the nearest level 2 above.
    // "Lost" (level 3 with no level 2 above it under B) hangs nowhere.
    const QVector<menu::MenuItem> items = {
        item("B", "B", 1, 2),   item("Lost", "Lost", 3, 1), item("A", "A", 1, 1),
        item("A2", "A2", 2, 2), item("A1", "A1", 2, 1),     item("A1a", "A1a", 3, 1),
    };
    EXPECT_EQ(numberedKeys(items), (QStringList{"1=A", "2=A1", "3=A1a", "4=A2", "5=B"}));
    EXPECT_TRUE(login::numberMenuItems({}).isEmpty());
}

TEST(NumberMenuItems, AKeylessHeaderKeepsItsItemsAndALevelFiveItemNoChildren) {
    const QVector<menu::MenuItem> items = {
        item("L1", "1", 1), item("", "Header", 2), item("L3", "3", 3),      item("L4", "4", 4),
        item("L5", "5", 5), item("L6", "6", 6),    item("Next", "n", 1, 1),
    };
    EXPECT_EQ(numberedKeys(items), (QStringList{"1=L1", "2=", "3=L3", "4=L4", "5=L5", "6=Next"}));
}

class RightsObjectsBuilder : public LoginTest {
protected:
    struct Row {
        int id;
        QString menuName, objectName, objectType, objectLetters;
    };
    QVector<Row> rows(const QString& table) {
        QVector<Row> out;
        db::RecordSet rs =
            conn().query(QStringLiteral("SELECT * FROM %1 ORDER BY ObjectId").arg(table));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.push_back({int(rs.integer("ObjectId")), rs.text("MenuName"), rs.text("ObjectName"),
                           rs.text("ObjectType"), rs.text("ObjectLetters")});
        return out;
    }
    // The rights objects rebuilt as the schema's owner, the only one who writes them directly.
    void rebuild(const QVector<menu::MenuItem>& items) {
        db::Transaction t(owner());
        login::rebuildRightsObjects(owner(), items);
        t.commit();
    }
    // The small menu's objects, and the user logged in holding `letters` on them.
    void logInWith(const QString& letters) {
        buildSmallMenuObjects();
        giveLetters(kEditor, letters);
        actAs(kEditor);
    }
    static constexpr qint64 kEditor = 9;
};

TEST_F(RightsObjectsBuilder, StoresEachItemScrambledAtItsWidths) {
    const QString longCaption = QStringLiteral("A Caption Of Forty Five Characters Or So...!!");
    const QVector<menu::MenuItem> items = {item("mnuTop", "&Top"), item("", "", 2, 1),
                                           item("mnuLong", longCaption, 2, 2)};
    rebuild(items);
    const auto stored = rows("sec_RightsObjects");
    ASSERT_EQ(stored.size(), 3);
    for (const Row& r : stored) {
        EXPECT_EQ(r.menuName.size(), 40);
        EXPECT_EQ(r.objectName.size(), 40);
        EXPECT_EQ(r.objectType.size(), 15);
        EXPECT_EQ(r.objectLetters.size(), 20);
        EXPECT_EQ(UnscrambleText(r.objectType), "Form");
        EXPECT_EQ(UnscrambleText(r.objectLetters), "NA");
    }
    EXPECT_EQ(UnscrambleText(stored[0].menuName), "mnuTop");
    EXPECT_EQ(UnscrambleText(stored[0].objectName), "&Top");
    // The item without key and caption: the marker followed by 39 filler characters.
    EXPECT_EQ(stored[1].menuName.at(0), QChar(login::kScrambleMarker));
    EXPECT_EQ(UnscrambleText(stored[1].objectName), "");
    // A caption of 40 characters or more: its first 40, no marker.
    EXPECT_EQ(stored[2].objectName.indexOf(QChar(login::kScrambleMarker)), -1);
    EXPECT_EQ(UnscrambleText(stored[2].objectName), longCaption.left(40));

    // A second press gives the same numbering and values; only the filler differs.
    rebuild(items);
    const auto again = rows("sec_RightsObjects");
    ASSERT_EQ(again.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(again[i].id, stored[i].id);
        EXPECT_EQ(UnscrambleText(again[i].menuName), UnscrambleText(stored[i].menuName));
        EXPECT_EQ(UnscrambleText(again[i].objectName), UnscrambleText(stored[i].objectName));
    }
}

// A menu larger than one statement's batch of rows: every item stored once, under its number.
TEST_F(RightsObjectsBuilder, AMenuOfSeveralHundredItemsIsStoredWhole) {
    QVector<menu::MenuItem> items;
    for (int i = 1; i <= 250; ++i)
        items.push_back(
            item(QStringLiteral("mnu%1").arg(i), QStringLiteral("Item %1").arg(i), 1, i));
    rebuild(items);
    const auto stored = rows("sec_RightsObjects");
    ASSERT_EQ(stored.size(), 250);
    for (int i = 0; i < 250; ++i) {
        EXPECT_EQ(stored[i].id, i + 1);
        EXPECT_EQ(UnscrambleText(stored[i].menuName), QStringLiteral("mnu%1").arg(i + 1));
    }
}

TEST_F(RightsObjectsBuilder, AChangedTreeKeepsEveryUsersAndGroupsLetterOnItsKey) {
    const QVector<menu::MenuItem> before = {item("mnuA", "A", 1, 1), item("mnuA1", "A1", 2, 1),
                                            item("mnuA2", "A2", 2, 2), item("mnuB", "B", 1, 2)};
    rebuild(before);
    giveLetters(2, "QBCD"); // A=Q A1=B A2=C B=D
    giveLetters(3, "AB");   // letters end before A2
    giveLetters(1, "QQQQ"); // the administrator
    // The rights are the schema's owner's to write directly.
    owner().execute("INSERT INTO sec_RightsGroups (GroupName, RightsString) VALUES (?, ?)",
                    {"Counter", login::scrambleLetters("NEFG")});
    ASSERT_EQ(GetFormRights("mnuA2", 2), "ALLOWED, EDIT");

    // A new item in front, A1 gone, B before A.
    const QVector<menu::MenuItem> after = {item("mnuNew", "New", 1, 1), item("mnuB", "B", 1, 2),
                                           item("mnuA", "A", 1, 3), item("mnuA2", "A2", 2, 1)};
    rebuild(after);
    EXPECT_EQ(login::readRightsLetters(conn(), 2), "NDQC");
    EXPECT_EQ(login::readRightsLetters(conn(), 3), "NNAN");
    EXPECT_EQ(login::readRightsLetters(conn(), 1), "QQQQ") << "the administrator holds new items";
    EXPECT_EQ(UnscrambleText(conn().scalar("SELECT RightsString FROM sec_RightsGroups").toString()),
              "NGNF");
    EXPECT_EQ(GetFormRights("mnuA2", 2), "ALLOWED, EDIT");
    EXPECT_EQ(GetFormRights("mnuB", 2), "ALLOWED, DELETE");
    EXPECT_EQ(GetFormRights("mnuNew", 2), "NOTHING");
    EXPECT_EQ(GetFormRights("mnuA1", 2), "NOTHING");
}

TEST_F(RightsObjectsBuilder, TheWindowsButtonsFillBothTablesAndReportSuccess) {
    logInWith(QString(12, QLatin1Char('Q')));
    // The rights are the schema's owner's to write directly.
    owner().execute("UPDATE sec_RightsObjects SET ObjectName = 'stale'");
    frmCreateRightsObjects window(logintest::smallMenu());
    EXPECT_EQ(window.windowTitle(), "Creating Rights Objects ");
    EXPECT_EQ(window.cmdStart->text(), "Start");
    EXPECT_EQ(window.Command1->text(), "Rights Objects Table");

    logintest::click(window, "cmdStart");
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(), "All Rights Objects Created Successfully");
    EXPECT_EQ(messages().messages().last().title, "Rights Objects Created");
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
    const auto scrambled = rows("sec_RightsObjects");
    ASSERT_EQ(scrambled.size(), 12);
    EXPECT_EQ(UnscrambleText(scrambled[6].menuName), "mnuAccCPV");
    EXPECT_EQ(UnscrambleText(scrambled[6].objectName), "Cash &Payment Voucher");
    EXPECT_TRUE(rows("RightsObjects").isEmpty());

    logintest::click(window, "Command1");
    EXPECT_EQ(messages().lastText(), "All Rights Objects Created Successfully");
    const auto plain = rows("RightsObjects");
    ASSERT_EQ(plain.size(), 12);
    EXPECT_EQ(plain[6].id, 7);
    EXPECT_EQ(plain[6].menuName, "mnuAccCPV");
    EXPECT_EQ(plain[6].objectName, "Cash &Payment Voucher");
    EXPECT_EQ(plain[6].objectType, "Form");
    EXPECT_EQ(plain[6].objectLetters, "NA");
}

TEST_F(RightsObjectsBuilder, AnEmptyMenuEmptiesTheTableAndStillReportsSuccess) {
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "the server refuses a list that would take every right away";
    logInWith(QString(12, QLatin1Char('Q')));
    frmCreateRightsObjects window(QVector<menu::MenuItem>{});
    logintest::click(window, "cmdStart");
    EXPECT_TRUE(rows("sec_RightsObjects").isEmpty());
    EXPECT_EQ(messages().lastText(), "All Rights Objects Created Successfully");
}

TEST_F(RightsObjectsBuilder, AFailingRebuildLeavesTheOldObjectsAndLettersInPlace) {
    logInWith(QString(12, QLatin1Char('Q')));
    giveLetters(2, "NNNNNNB");
    // The rights groups cannot take their moved letters (a view in place of the table), which
    // fails after the objects were replaced: nothing of the rebuild may stay.
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute("DROP TABLE sec_RightsGroups");
    owner().execute("CREATE VIEW sec_RightsGroups AS SELECT 1 AS GroupID, 'x' AS GroupName, 'x' AS "
                    "RightsString");
    QVector<menu::MenuItem> grown = logintest::smallMenu();
    grown << item("mnuOnly", "Only");
    frmCreateRightsObjects window(grown);
    logintest::click(window, "cmdStart");
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(rows("sec_RightsObjects").size(), 12);
    EXPECT_EQ(GetFormRights("mnuAccCPV", 2), "ALLOWED, ADD NEW");
}

// The rebuild moves every user's and group's letters: without EDIT on Users Management it is
// refused and nothing changes, also for a user who may add new users there.
TEST_F(RightsObjectsBuilder, WithoutEditOnUsersManagementTheRebuildIsRefused) {
    // Users Management is the eleventh item of the small menu: "B" is ALLOWED, ADD NEW.
    logInWith("NNNNNNNNNNBN");
    const auto before = rows("sec_RightsObjects");
    frmCreateRightsObjects window(QVector<menu::MenuItem>{item("mnuOnly", "Only")});
    for (const char* button : {"cmdStart", "Command1"}) {
        logintest::click(window, button);
        EXPECT_EQ(messages().lastText(), "You Have No Rights To Rebuild The Rights Objects.");
        EXPECT_EQ(messages().messages().last().title, "Users Management");
    }
    EXPECT_EQ(rows("sec_RightsObjects").size(), before.size());
    EXPECT_TRUE(rows("RightsObjects").isEmpty());
    EXPECT_EQ(login::readRightsLetters(conn(), kEditor), "NNNNNNNNNNBN");
}

// PostgreSQL: the workstation hands the server the list of menu items, which the server takes on
// no trust. A list not numbered as the program numbers its menu, one without the security
// windows and one that leaves out a key the rights objects hold are refused, naming why, and every
// letter stays where it was; the same keys in another order move each letter with its key. The
// first use takes no such list either.
TEST_F(RightsObjectsBuilder, TheServerRebuildsOnlyFromAListTheProgramsRulesAllow) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "the server's own check of the list it is handed";
    logInWith(QString(12, QLatin1Char('Q')));
    giveLetters(2, "NNNNNNBNCNNN"); // Cash Payment Voucher B, Chart of Accounts C
    const auto rightsOf2 = [&] {
        QStringList out;
        for (const menu::MenuItem& m : logintest::smallMenu())
            out << m.key + QLatin1Char('=') + GetFormRights(m.key, 2);
        return out;
    };
    const QStringList before = rightsOf2();
    QVector<menu::MenuItem> withoutChart = logintest::smallMenu();
    withoutChart.removeIf([](const menu::MenuItem& m) { return m.key == "mnuAccCOA"; });
    struct Case {
        QVector<menu::MenuItem> menu;
        const char* says;
    };
    const Case cases[] = {
        {{}, "The Menu List Holds No Items."},
        {{item("mnuOnly", "Only")}, "The Menu List Lacks Users Management Or Group Management."},
        {withoutChart, "The Menu List Leaves Out mnuAccCOA, Whose Rights Would Be Lost."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        frmCreateRightsObjects window(c.menu);
        logintest::click(window, "cmdStart");
        EXPECT_EQ(messages().lastText(), QString::fromUtf8(c.says));
        EXPECT_EQ(messages().messages().last().title, "Users Management");
        EXPECT_EQ(rows("sec_RightsObjects").size(), 12);
        EXPECT_EQ(login::readRightsLetters(conn(), 2), "NNNNNNBNCNNN");
    }
    // Numbered otherwise than 1, 2, 3 ...: the server reads the numbers as given.
    try {
        db::Transaction t(conn());
        login::callOwnerFunction(conn(),
                                 "SELECT sec_RebuildRightsObjects(?, CAST(? AS JSONB), true)",
                                 {kEditor, QString(login::rightsObjectsText(logintest::smallMenu()))
                                               .replace("\"id\":12,", "\"id\":13,")});
        ADD_FAILURE() << "a list numbered with a gap was taken";
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(e.message(), "The Menu List Is Not Numbered 1, 2, 3 ... In Turn.");
    }

    QVector<menu::MenuItem> reordered = logintest::smallMenu();
    for (menu::MenuItem& m : reordered)
        if (m.level == 1)
            m.order = 4 - m.order; // Security, Accounts, General
    frmCreateRightsObjects window(reordered);
    logintest::click(window, "cmdStart");
    EXPECT_EQ(messages().lastText(), "All Rights Objects Created Successfully");
    EXPECT_EQ(UnscrambleText(rows("sec_RightsObjects").first().menuName), "mnuSecurity");
    EXPECT_EQ(rightsOf2(), before);

    // The rights are the schema's owner's to write directly.
    owner().execute("DELETE FROM sec_RightsObjects");
    const QVector<menu::MenuItem> one{item("mnuOnly", "Only")};
    try {
        db::Transaction t(conn());
        login::prepareFirstUse(conn(), 1, &one);
        ADD_FAILURE() << "a first use from one item was taken";
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(e.message(), "The Menu List Lacks Users Management Or Group Management.");
    }
    EXPECT_TRUE(rows("sec_RightsObjects").isEmpty());
}

// PostgreSQL: the account functions keep what the windows keep. The administrator is never
// discontinued, an employee is discontinued only with EDIT on Employees Information, and the
// last user with every right on the security windows keeps them.
TEST_F(RightsObjectsBuilder, TheServerKeepsTheAdministratorAndTheLastHolderOfEveryRight) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "the server's own checks (on SQLite the windows check)";
    // The editor, an employee as whoever logs on is, holds every right but Group Management's,
    // so that the administrator is the last holder of every right.
    logInWith(QStringLiteral("QQQQQQQQQQQN"));
    giveLetters(1, QString(12, QLatin1Char('Q')));
    const qint64 nurse = owner().insertReturningId(
        "INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (3, 'Nurse')", {}, "EmployeeID");
    const qint64 administrator =
        conn().scalar("SELECT EmployeeID FROM Employees WHERE EmployeeCode = 1").toLongLong();
    const auto refusal = [&](const std::function<void()>& call) -> QString {
        try {
            db::Transaction t(conn());
            call();
            t.commit();
        } catch (const db::SaveRefused& e) {
            return e.title() + ": " + e.message();
        }
        return {};
    };
    EXPECT_EQ(refusal([&] { login::storeDiscontinued(conn(), 1, administrator, true); }),
              "Edit Validation: Can Not Edit the Administrator Account.");
    // The small menu has no Employees Information: nobody holds EDIT on it.
    EXPECT_EQ(refusal([&] { login::storeDiscontinued(conn(), kEditor, nurse, true); }),
              "Employees Information: You Have No Rights To Change An Employee.");
    // The administrator himself, logged on, takes his own rights away.
    actAs(1);
    EXPECT_EQ(refusal([&] { login::storeRights(conn(), 1, 1, QString(12, QLatin1Char('N'))); }),
              "Users Management: " + login::fullRightsRefusal());
    EXPECT_EQ(conn().scalar("SELECT SUM(Discontinue) FROM Employees").toInt(), 0);
    EXPECT_EQ(GetFormRights("mnuSecurityLoginInfo", 1), "ALLOWED, ADD NEW, EDIT, DELETE, PRINT");
}

// The stock vouchers are items of the inventory menu: the rights grid lists them there and
// grants them as any item.
TEST_F(RightsObjectsBuilder, TheStockVouchersAreGrantedAsItemsOfTheInventoryMenu) {
    const QStringList keyed{QStringLiteral("mnuStockInVoucher"),
                            QStringLiteral("mnuStockOutVoucher")};
    rebuild(menu::mainMenuItems());
    login::RightsGrid grid;
    grid.loadObjects(conn());
    const int in = grid.rowOfKey(keyed[0]);
    const int out = grid.rowOfKey(keyed[1]);
    ASSERT_GE(in, 0);
    EXPECT_EQ(in, grid.rowOfKey(QStringLiteral("mnuSalePending")) + 2)
        << "after the separator below it";
    EXPECT_EQ(out, in + 1);
    EXPECT_EQ(grid.rowOfKey(QStringLiteral("mnuAccounts")), out + 1);
    EXPECT_EQ(grid.item(in, login::RightsGrid::ColCaption)->text(),
              QStringLiteral("Stock In Voucher"));
    EXPECT_EQ(grid.item(out, login::RightsGrid::ColCaption)->text(),
              QStringLiteral("Stock Out Voucher"));
    grid.setLetterAt(out, QChar(u'Q'));
    {
        db::Transaction t(conn());
        login::writeRightsLetters(owner(), 7, grid.letters());
        t.commit();
    }
    EXPECT_EQ(login::formRights(conn(), keyed[1], 7),
              QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT"));
    EXPECT_EQ(login::formRights(conn(), keyed[0], 7), login::rightsNothing());
}

} // namespace
