// The workstation options window driven offscreen: the options shown from the last settings
// load, written to the workstation's registry section and applied by the reload, the toolbar of
// the open main window shown and hidden at once, units that are no choice, and re-activation.
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "platform/registry/Registry.h"
#include "platform/ui/DataCombo.h"
#include "setup/frm_RegistryConfigration.h"
#include "shell/frm_Main.h"

#include <QCheckBox>
#include <QDir>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace {

// Drives the workstation options window and follows a choice along its whole way: from the widgets
// into the registry section, then by a reload of the settings into the globals, and from there
// into the toolbar of the open main window. The tests read the three places separately, so a value
// that is saved but not applied shows up. The window is opened either alone or as a child of a
// real main window. It may be deleted when it closes, which is why the tests hold it in a
// QPointer.
class WorkstationOptions : public testsupport::DatabaseTest {
protected:
    // The window shows what the last load left in the globals, so a load must come before any
    // window opens.
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(LoadApplicationSettings());
    }
    // The main window goes before the base class ends its database. In tests that never opened it
    // the pointer is null, and deleting null does nothing.
    void TearDown() override {
        delete main_;
        DatabaseTest::TearDown();
    }

    // Without a cash account the default QVariant is invalid and binds as NULL, so the unit has no
    // account of its own.
    qint64 addUnit(const QString& title, int discontinue,
                   const QVariant& cashAccount = QVariant()) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, Discontinue, "
                           "CashAccount) VALUES (?, ?, ?)"),
            {title, discontinue, cashAccount}, QStringLiteral("BusinessUnitID"));
    }
    // An option never saved reads as an empty string here; telling absent from empty needs
    // isValid() on the setting itself.
    static QString option(const char* key) {
        return registry::GetSetting(QLatin1String(key)).toString();
    }

    frm_RegistryConfigration* openAlone() {
        auto* f = new frm_RegistryConfigration();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // The main window, activated as after a login in a database with a session (without one,
    // the session window opens over it).
    void openMain() {
        testsupport::addSession(conn(), QStringLiteral("2024"), QDate(2024, 1, 1),
                                QDate(2024, 12, 31), true);
        main_ = new frm_Main;
        main_->show();
        main_->activateWindow();
        // An ASSERT in a helper returns from the helper only; the calling test goes on with its
        // next line.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
        QCoreApplication::processEvents();
    }
    // Gives null if the main window returns no window or one of another class, so the tests assert
    // the result.
    frm_RegistryConfigration* openInMain() {
        auto* f = qobject_cast<frm_RegistryConfigration*>(
            main_->ShowChildWindow(QStringLiteral("frm_RegistryConfigration")));
        QCoreApplication::processEvents();
        return f;
    }
    // Empties the recorded messages first, so what a test counts afterwards comes from this save.
    // The window is passed as a QPointer because the click may close and delete it.
    void save(QPointer<frm_RegistryConfigration> f) {
        messages().clear();
        QTest::mouseClick(f->cmd_Transfer, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    frm_Main* main_ = nullptr;
};

TEST_F(WorkstationOptions, ANewWorkstationShowsTheDefaultsAndSavingAppliesTheChoice) {
    // An active unit with a cash account of its own, to be told apart from the general account
    // after the switch.
    const qint64 wing = addUnit(QStringLiteral("Another Wing"), 0, 110005);
    QPointer<frm_RegistryConfigration> f = openAlone();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Registry Configurations"));
    EXPECT_FALSE(f->Chk_ShowMainToolBar->isChecked());
    EXPECT_FALSE(f->Chk_ShowDrPercentage->isChecked());
    EXPECT_EQ(f->dbc_BusinessUnit->currentText(), QStringLiteral("Main Hospital"));
    ASSERT_EQ(f->dbc_BusinessUnit->count(), 2);
    EXPECT_EQ(f->dbc_BusinessUnit->itemText(0), QStringLiteral("Another Wing")); // by title
    EXPECT_EQ(f->StatusBar1->currentMessage(),
              QStringLiteral("Registry Configurations Settigns..."));
    // The default unit brings no account of its own, so the general cash account applies.
    EXPECT_EQ(gMyCashAccount, gCashAccount);

    f->Chk_ShowDrPercentage->setChecked(true);
    f->dbc_BusinessUnit->setBoundText(QString::number(wing));
    save(f);
    // An option left off is written as 0 and not left out, so the workstation now has a value of
    // its own for it.
    EXPECT_EQ(option("ShowMyToolBar"), QStringLiteral("0"));
    EXPECT_EQ(option("ShowDrPercentage"), QStringLiteral("1"));
    EXPECT_EQ(option("MyDefaultBSUnitID"), QString::number(wing));
    // The reload gave the globals and the unit's own cash account at once.
    EXPECT_EQ(gShowDrPercentage, 1);
    EXPECT_EQ(gShowMyToolBar, 0);
    EXPECT_EQ(gMyBusinessUnitID, wing);
    // Follows the chosen unit: 110005 was given to 'Another Wing' above.
    EXPECT_EQ(gMyCashAccount, 110005.0);
    ASSERT_EQ(messages().texts(),
              QStringList{QStringLiteral("Registry Configurations Saved Successfully")});
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
    // Either outcome is accepted: the window was deleted on closing, or it is only hidden.
    EXPECT_TRUE(!f || !f->isVisible());

    // Opened again, the window shows what was saved.
    f = openAlone();
    EXPECT_TRUE(f->Chk_ShowDrPercentage->isChecked());
    EXPECT_EQ(f->dbc_BusinessUnit->currentText(), QStringLiteral("Another Wing"));
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_TRUE(!f || !f->isVisible());
    // Closing by the other button writes nothing, so the earlier choice remains.
    EXPECT_EQ(option("ShowDrPercentage"), QStringLiteral("1"));
}

TEST_F(WorkstationOptions, AUnitThatIsNoChoiceIsSavedAsUnitOne) {
    // Added active and discontinued afterwards, as happens to a unit a workstation has already
    // chosen.
    const qint64 wing = addUnit(QStringLiteral("Old Wing"), 0);
    registry::SaveSetting(QStringLiteral("MyDefaultBSUnitID"), QString::number(wing));
    conn().execute(
        QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 1 WHERE BusinessUnitID = ?"),
        {wing});
    ASSERT_TRUE(LoadApplicationSettings());
    // The load takes the saved key as it stands and does not ask whether the unit is still active.
    // The window is what finds no choice.
    ASSERT_EQ(gMyBusinessUnitID, wing);

    // The saved unit was discontinued since: no unit is chosen.
    QPointer<frm_RegistryConfigration> f = openAlone();
    EXPECT_FALSE(f->dbc_BusinessUnit->hasChoice());
    EXPECT_EQ(f->dbc_BusinessUnit->count(), 1);
    save(f);
    // With nothing chosen the save falls back to unit 1, not to an empty value.
    EXPECT_EQ(option("MyDefaultBSUnitID"), QStringLiteral("1"));
    EXPECT_EQ(gMyBusinessUnitID, 1);

    // No active unit at all: an empty list.
    conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 1"));
    registry::SaveSetting(QStringLiteral("MyDefaultBSUnitID"), QString::number(wing));
    ASSERT_TRUE(LoadApplicationSettings());
    f = openAlone();
    EXPECT_EQ(f->dbc_BusinessUnit->count(), 0);
    EXPECT_EQ(f->dbc_BusinessUnit->currentText(), QString());
    save(f);
    // The same fallback holds when the list offers nothing at all.
    EXPECT_EQ(option("MyDefaultBSUnitID"), QStringLiteral("1"));
    EXPECT_EQ(messages().lastText(), QStringLiteral("Registry Configurations Saved Successfully"));
}

TEST_F(WorkstationOptions, TheToolbarOfTheOpenMainWindowIsShownAndHiddenAtOnce) {
    openMain();
    // No option is saved yet, so the toolbar starts hidden and its appearance below can only come
    // from the save.
    ASSERT_FALSE(main_->Toolbar1->isVisible());
    QPointer<frm_RegistryConfigration> f = openInMain();
    ASSERT_TRUE(f);
    f->Chk_ShowMainToolBar->setChecked(true);
    save(f);
    EXPECT_TRUE(main_->Toolbar1->isVisible());
    EXPECT_EQ(option("ShowMyToolBar"), QStringLiteral("1"));
    EXPECT_EQ(gShowMyToolBar, 1);
    // The frame is gone from the area, or the form in it is.
    EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty() || !f);

    f = openInMain();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Chk_ShowMainToolBar->isChecked());
    // The way back, which needs the saved 0 to reach the toolbar as well as the 1 did.
    f->Chk_ShowMainToolBar->setChecked(false);
    save(f);
    EXPECT_FALSE(main_->Toolbar1->isVisible());
    EXPECT_EQ(option("ShowMyToolBar"), QStringLiteral("0"));
    EXPECT_EQ(gShowMyToolBar, 0);
}

TEST_F(WorkstationOptions, ActivatingTheWindowAgainDiscardsUnsavedChoices) {
    addUnit(QStringLiteral("Wing"), 0);
    openMain();
    QPointer<frm_RegistryConfigration> f = openInMain();
    ASSERT_TRUE(f);
    f->Chk_ShowMainToolBar->setChecked(true);
    f->Chk_ShowDrPercentage->setChecked(true);
    // Chosen by its place in the list, since the test has no need of the unit's key.
    f->dbc_BusinessUnit->setCurrentIndex(f->dbc_BusinessUnit->findText(QStringLiteral("Wing")));

    // Another child window comes to the front, then this one again.
    ASSERT_NE(main_->ShowChildWindow(QStringLiteral("frmCompanyInfo")), nullptr);
    QCoreApplication::processEvents();
    // The same object comes back, so the old values below are loaded by the activation and not by
    // a new window.
    ASSERT_EQ(main_->ShowChildWindow(QStringLiteral("frm_RegistryConfigration")), f.data());
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->Chk_ShowMainToolBar->isChecked());
    EXPECT_FALSE(f->Chk_ShowDrPercentage->isChecked());
    EXPECT_EQ(f->dbc_BusinessUnit->currentText(), QStringLiteral("Main Hospital"));
    // Asks whether a value exists at all: the discarded choice must not have been written, not
    // even as 0.
    EXPECT_FALSE(registry::GetSetting(QStringLiteral("ShowMyToolBar")).isValid());
}

TEST_F(WorkstationOptions, AFailedReloadIsReportedAndTheWindowStaysOpen) {
    QPointer<frm_RegistryConfigration> f = openAlone();
    f->Chk_ShowDrPercentage->setChecked(true);
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("DROP TABLE CompanyInfo"));
    // The dropped table makes the reload after the writing fail.
    save(f);
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_NE(messages().lastText(), QStringLiteral("Registry Configurations Saved Successfully"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    // The failed reload leaves the global at its earlier value.
    EXPECT_EQ(gShowDrPercentage, 0);
    f->close();
}

// The options file cannot be written (a folder stands in its place): the user hears so and the
// window stays open, without the success message.
TEST_F(WorkstationOptions, AnOptionsFileThatCannotBeWrittenIsReported) {
    // A folder with the file's own name makes opening the file for writing fail, whatever rights
    // the user running the tests has.
    ASSERT_TRUE(QDir(settingsDir_.path()).mkpath(QStringLiteral("Hospital/Hospital.conf")));
    QPointer<frm_RegistryConfigration> f = openAlone();
    f->Chk_ShowDrPercentage->setChecked(true);
    save(f);
    // One message only: the failure, with no success message after it.
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("An error occurred while saving the workstation options:\n"
                             "The options file of this workstation cannot be written."));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    f->close();
}

} // namespace
