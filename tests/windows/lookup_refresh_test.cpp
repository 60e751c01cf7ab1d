// In the real main window: a room saved in the rooms window, and a shift, a doctor and a panel
// company another workstation stores meanwhile, are offered by the admission window and by the
// admission report as soon as the user comes back to them, without opening them again.
#include "OtherWorkstation.h"
#include "ProgramFixture.h"
#include "WindowDriving.h"

#include "admissions/frm_PatientsAdmitInfo.h"
#include "admissions/frm_RoomInfo.h"
#include "frame/ReportRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

class LookupRefresh : public testsupport::ProgramTest {
protected:
    QWidget* show(const char* name) {
        QWidget* w = main_->ShowChildWindow(QLatin1String(name));
        settle();
        EXPECT_TRUE(w && w->isVisible())
            << messages().texts().join(QStringLiteral(" | ")).toStdString();
        return w;
    }
    static bool lists(QWidget* window, const char* combo, const QString& text) {
        const auto* c = window->findChild<ui::DataCombo*>(QLatin1String(combo));
        return c && c->findText(text) >= 0;
    }
};

TEST_F(LookupRefresh, RowsAddedElsewhereAreOfferedOnTheNextActivation) {
    auto* admission = qobject_cast<frm_PatientsAdmitInfo*>(show("frm_PatientsAdmitInfo"));
    QWidget* report = show("frm_rpt_PatientAdmitRoomReport");
    auto* rooms = qobject_cast<frm_RoomInfo*>(show("frm_RoomInfo"));
    ASSERT_TRUE(admission && report && rooms);

    // A room saved in the rooms window.
    QTest::mouseClick(rooms->cmd_New, Qt::LeftButton);
    testsupport::typeInto(testsupport::field<QLineEdit>(rooms, "txt_Name"),
                          QStringLiteral("Ward Nine"));
    QTest::mouseClick(rooms->cmd_New, Qt::LeftButton);
    ASSERT_EQ(rooms->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // A shift, a doctor and a panel company stored at another workstation.
    testsupport::OtherWorkstation other(conn().settings(), [](db::Connection& c) {
        db::Transaction t(c);
        c.execute(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftTitle) VALUES ('Night Shift')"));
        c.execute(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID) "
                                 "VALUES ('Dr. Late Arrival', 3, 2)"));
        c.execute(
            QStringLiteral("INSERT INTO PanelCompany (PanelCompanyCode, PanelCompanyName, GID) "
                           "VALUES (91, 'New Insurer', 2)"));
        t.commit();
    });
    ASSERT_EQ(other.join(), QString());
    const struct {
        const char* combo;
        const char* text;
    } added[] = {{"dbc_Room", "Ward Nine"},
                 {"dbc_Shift", "Night Shift"},
                 {"dbc_Accountof", "Dr. Late Arrival"},
                 {"dbc_AdmitBy", "Dr. Late Arrival"},
                 {"dbc_PanelCompany", "New Insurer"}};
    for (const auto& a : added)
        EXPECT_FALSE(lists(admission, a.combo, QLatin1String(a.text))) << a.combo;

    // Back in the admission window: the new rows are offered.
    show("frm_PatientsAdmitInfo");
    ASSERT_EQ(ui::childForm(main_->mdiArea()->activeSubWindow()), admission);
    for (const auto& a : added)
        EXPECT_TRUE(lists(admission, a.combo, QLatin1String(a.text))) << a.combo;
    // Chosen in an entry, they stay chosen when the user comes back again.
    QTest::mouseClick(admission->cmd_New, Qt::LeftButton);
    admission->dbc_Shift->setCurrentIndex(
        admission->dbc_Shift->findText(QStringLiteral("Night Shift")));
    admission->dbc_Room->setCurrentIndex(
        admission->dbc_Room->findText(QStringLiteral("Ward Nine")));
    show("frm_RoomInfo");
    show("frm_PatientsAdmitInfo");
    EXPECT_EQ(admission->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(admission->dbc_Shift->currentText(), QStringLiteral("Night Shift"));
    EXPECT_EQ(admission->dbc_Room->currentText(), QStringLiteral("Ward Nine"));
    messages().answerYes();
    QTest::mouseClick(admission->cmd_Close, Qt::LeftButton);

    // The report window's filters too.
    EXPECT_FALSE(lists(report, "dbc_Room", QStringLiteral("Ward Nine")));
    show("frm_rpt_PatientAdmitRoomReport");
    const struct {
        const char* combo;
        const char* text;
    } filters[] = {{"dbc_Room", "Ward Nine"},
                   {"dbc_Shift", "Night Shift"},
                   {"dbc_Party", "Dr. Late Arrival"},
                   {"dbc_PanelCompany", "New Insurer"}};
    for (const auto& f : filters)
        EXPECT_TRUE(lists(report, f.combo, QLatin1String(f.text))) << f.combo;
}

} // namespace
