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

using receipt_expenses::DoctorIncentivePieces;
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

    // Every cell of every row, row after row, as texts.
    static QStringList cells(db::RecordSet rs) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << (rs.value(i).isNull() ? QStringLiteral("-") : rs.value(i).toString());
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    void show() { QTest::mouseClick(form_->cmd_Show, Qt::LeftButton); }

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

// The pieces the window reads on PostgreSQL give the whole statement's rows in its order: the
// first doctor's receipts with those of another doctor of the same title in any case, which
// interleave by date, then every other one's, the receipts without a doctor, of a doctor or a
// type that is not there last; the dated listings a day at a time. SQLite reads every style
// whole.
// Two doctors of one title ("Dr. Hina") are two doctors in every style that groups by doctor:
// each his own header and total, the other's receipts never in them.
TEST_F(DoctorIncentiveWindowTest, TwoDoctorsOfOneTitlePrintApart) {
    const qint64 other = party(810009, "Dr. Hina", 0, QVariant());
    document(2, 7, kDay2, "REC", other, kBilal, kLab, 350, 0, "", 0, morning_);
    form_->dtp_From->setDate(kDay2);
    form_->dtp_To->setDate(kDay2);
    for (const int style : {0, 7, 8, 9}) { // A, H, I, J
        form_->Cbo_Style->setCurrentIndex(style);
        show();
        const QString text = testsupport::shownPdfText(form_->CRViewer);
        QStringList headers;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.trimmed() == QLatin1String("Dr. Hina"))
                headers << line;
        EXPECT_EQ(headers.size(), 2) << style << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("350.00"))) << style;
    }
}

TEST_F(DoctorIncentiveWindowTest, ThePiecesGiveTheWholeStatementsRowsInItsOrder) {
    const qint64 caps = party(810004, "DR. HINA", 0, QVariant());
    document(1, 5, kDay1, "REC", caps, kBilal, kLab, 70, 0, "", 0, morning_);
    document(1, 6, kDay1, "REC", sara_, kBilal, kLab2, 90, 0, "", 0, morning_);
    document(2, 3, kDay2, "REC", 0, kBilal, kLab, 40, 0, "", 0, night_);
    document(2, 4, kDay2, "REC", 999999, kAyesha, 9999, 30, 0, "", 0, night_);
    conn().execute(QStringLiteral("UPDATE data_ReceiptsInfo SET PartyID = NULL WHERE PartyID = 0"));
    form_->dtp_From->setDate(kDay1);
    form_->dtp_To->setDate(kDay2);
    for (int style = 0; style < 11; ++style) {
        form_->Cbo_Style->setCurrentIndex(style);
        const QVector<db::Statement> pieces = DoctorIncentivePieces(*form_, 1, 1);
        const bool inPieces = style != 3 && style != 6 && style != 7 && style != 10;
        if (conn().engine() != db::Engine::PostgreSQL) {
            EXPECT_TRUE(pieces.isEmpty()) << style;
            continue;
        }
        ASSERT_EQ(!pieces.isEmpty(), inPieces) << style;
        QStringList read;
        for (const db::Statement& piece : pieces)
            read << cells(conn().query(piece));
        if (inPieces) {
            EXPECT_EQ(read, cells(conn().query(form_->BuildStatement()))) << style;
        }
    }
    // The first piece holds both doctors of the first title.
    form_->Cbo_Style->setCurrentIndex(0);
    if (conn().engine() == db::Engine::PostgreSQL) {
        EXPECT_EQ(conn().query(DoctorIncentivePieces(*form_, 1, 1).first()).recordCount(), 4);
    }
    // A doctor chosen, or one day: read whole.
    choose("dbc_Party", "Dr. Omar");
    EXPECT_TRUE(DoctorIncentivePieces(*form_, 1, 1).isEmpty());
    combo("dbc_Party")->setBoundText(QString());
    form_->Cbo_Style->setCurrentIndex(1);
    form_->dtp_From->setDate(kDay2);
    EXPECT_TRUE(DoctorIncentivePieces(*form_, 1, 1).isEmpty());
}

// Showing a style asks the program's connection for the first doctors or types by title with the
// user's name the criteria print, in one round trip, and the doctors or types of the last one's
// title; the other styles for the user's name alone; and every style, beside its first rows,
// for the user's rights on the window (print). The round trips of a second show are pinned (the
// statements prepared by the first); the pieces are read on the readers' own connections.
TEST_F(DoctorIncentiveWindowTest, EachStyleIsShownInItsRoundTripsOnPostgreSQL) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "round trips to a server: PostgreSQL only";
    // More doctors than the first piece holds, each with a receipt.
    for (int i = 0; i < 40; ++i)
        document(2, 10 + i, kDay2, "REC",
                 party(820000 + i, qPrintable(QStringLiteral("Dr. %1").arg(i, 2, 10, QChar('0'))),
                       0, QVariant()),
                 kAyesha, i % 2 ? kLab : kLab2, 100 + i, 0, "", 0, morning_);
    form_->dtp_From->setDate(kDay1);
    form_->dtp_To->setDate(kDay2);
    const int trips[11] = {3, 2, 3, 2, 3, 2, 2, 2, 3, 3, 2};
    for (int style = 0; style < 11; ++style) {
        form_->Cbo_Style->setCurrentIndex(style);
        show();
        const qint64 before = conn().roundTrips();
        show();
        EXPECT_TRUE(messages().texts().isEmpty())
            << messages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_GT(form_->CRViewer->rendered().pagesReady(), 0) << style;
        EXPECT_EQ(conn().roundTrips() - before, trips[style]) << "style " << style;
    }
}

} // namespace
