// The doctor incentive report window driven offscreen: its opening state, the region, area,
// sector and doctor cascade, the code box, the criteria text and titles, and a style shown as its
// PDF text on both engines.
#include "ExpectedText.h"
#include "Keyboard.h"
#include "ReceiptReportWindowFixture.h"
#include "ReportDriving.h"
#include "WindowDriving.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "receipt_expenses/frm_rpt_DrIncentiveReport.h"
#include "shell/frm_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using receipt_expenses::IncentiveCriteria;
using receipt_expenses::IncentiveFiltersOf;

namespace {

class DoctorIncentiveWindowTest : public testsupport::ReceiptReportWindowFixture {
protected:
    void SetUp() override {
        ReceiptReportWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A second area of the region with a sector and a doctor of its own.
        const qint64 area = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID, Discontinue) VALUES "
                           "('Gulberg', ?, 0)"),
            {region_}, QStringLiteral("AreaID"));
        const qint64 sector = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_SectorInfo (SectorTitle, AreaID, ShowInReceipt, Discontinue) "
                "VALUES ('Surgeons', ?, 1, 0)"),
            {area}, QStringLiteral("SectorID"));
        sara_ = party(810003, "Dr. Sara", sector, area);
        conn().execute(
            QStringLiteral(
                "UPDATE gen_SectorInfo SET AreaID = (SELECT AreaID FROM gen_PartiesInfo WHERE "
                "PartyID = ?) WHERE SectorID = (SELECT SectorID FROM gen_PartiesInfo WHERE PartyID "
                "= ?)"),
            {hina_, hina_});
        open(receipt_expenses::DoctorIncentiveReport(), "mnuRptDrIncCalc");
    }
    QStringList listed(const char* name) {
        QStringList items;
        for (int i = 0; i < combo(name)->count(); ++i)
            if (!combo(name)->itemText(i).isEmpty())
                items << combo(name)->itemText(i);
        return items;
    }

    qint64 sara_ = 0;
};

TEST_F(DoctorIncentiveWindowTest, OpensOnTheDailyDateOnStyleA) {
    EXPECT_EQ(form_->windowTitle(), " Dr. Incentive Calculations Report");
    EXPECT_EQ(form_->findChild<QLabel*>("lbl_Caption")->text(),
              "Dr. Incentive Calculations Report");
    EXPECT_EQ(form_->fromDate(), kDay2);
    EXPECT_EQ(form_->toDate(), kDay2);
    EXPECT_EQ(form_->Cbo_Style->count(), 11);
    EXPECT_EQ(form_->Cbo_Style->currentText(), "Style A");
    EXPECT_EQ(form_->focusWidget(), combo("dbc_Party"));
    EXPECT_EQ(IncentiveCriteria(*form_), "User : Administrator,  Dated: 10-Mar-2026");
    form_->Cbo_Style->setFocus();
    testsupport::keyClicks(form_->Cbo_Style, "SK");
    EXPECT_EQ(form_->Cbo_Style->currentIndex(), 0);
}

TEST_F(DoctorIncentiveWindowTest, TheCascadeClearsDownTheChainAndNarrowsEachList) {
    choose("dbc_Party", "Dr. Omar");
    choose("dbc_Region", "North");
    EXPECT_FALSE(combo("dbc_Party")->hasChoice());
    EXPECT_TRUE(box("txt_PCode")->text().isEmpty());
    EXPECT_EQ(listed("dbc_Area"), (QStringList{"Gulberg", "Model Town"}));
    EXPECT_EQ(listed("dbc_Sector"), (QStringList{"Doctors", "Surgeons"}));
    EXPECT_EQ(listed("dbc_Party"), (QStringList{"Dr. Hina", "Dr. Sara"}));
    choose("dbc_Area", "Gulberg");
    EXPECT_EQ(listed("dbc_Sector"), QStringList{"Surgeons"});
    EXPECT_EQ(listed("dbc_Party"), QStringList{"Dr. Sara"});
    choose("dbc_Sector", "Surgeons");
    choose("dbc_Party", "Dr. Sara");
    // A new region choice clears area, sector and doctor.
    choose("dbc_Region", "North");
    combo("dbc_Region")->setBoundText(QString());
    for (const char* name : {"dbc_Area", "dbc_Sector", "dbc_Party"})
        EXPECT_FALSE(combo(name)->hasChoice()) << name;
    EXPECT_TRUE(box("txt_PCode")->text().isEmpty());
    // A typed code chooses the doctor, and Enter then goes to Show.
    box("txt_PCode")->setFocus();
    testsupport::typeInto(box("txt_PCode"), QStringLiteral("810001"));
    EXPECT_EQ(combo("dbc_Party")->currentText(), "Dr. Hina");
    testsupport::keyClick(box("txt_PCode"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form_->cmd_Show);
    EXPECT_EQ(IncentiveFiltersOf(*form_).party, hina_);
}

TEST_F(DoctorIncentiveWindowTest, TheCriteriaTitlesAndAStyleShown) {
    choose("dbc_Party", "Dr. Hina");
    choose("dbc_BusinessUnit", "Main Hospital");
    form_->dtp_From->setDate(kDay1);
    form_->dtp_To->setDate(kDay2);
    EXPECT_EQ(IncentiveCriteria(*form_), "User : Administrator, Doctor: Dr. Hina,  From: "
                                         "09-Mar-2026 To 10-Mar-2026, BS.Unit: Main Hospital");
    // Style K: the title names the type when one is chosen; no footer is passed.
    form_->Cbo_Style->setCurrentIndex(10);
    QTest::mouseClick(form_->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(form_->CRViewer->rendered().text().contains(
        QStringLiteral("Hospital Income Sources No. of Cases Calculations Report...")));
    choose("dbc_Receipt", "ECG / Treatment");
    QTest::mouseClick(form_->cmd_Show, Qt::LeftButton);
    const QString k = form_->CRViewer->rendered().text();
    EXPECT_TRUE(k.contains(
        QStringLiteral("Hospital Income Sources No. of Cases Calculations Report... ( ECG / "
                       "Treatment... )")))
        << k.toStdString();
    EXPECT_FALSE(k.contains(QStringLiteral("Main Road")));
    // Style A of the doctor over both days, as its PDF reads.
    combo("dbc_Receipt")->setBoundText(QString());
    combo("dbc_BusinessUnit")->setBoundText(QString());
    form_->Cbo_Style->setCurrentIndex(0);
    QTest::mouseClick(form_->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    testsupport::expectSameText(
        QStringLiteral("tests/receipt_expenses/expected/doctor_incentive_report.txt"),
        testsupport::shownPdfText(form_->CRViewer));
}

} // namespace
