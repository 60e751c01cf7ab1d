// The admission report window driven offscreen: its first activation, the status choosing the
// style, the cascading lists, the doctor's code box, the criteria text, and every style shown
// and printed to PDF under its title.
#include "AdmissionReportFixture.h"
#include "ExpectedText.h"
#include "Keyboard.h"
#include "PdfText.h"
#include "ReportDriving.h"
#include "WindowDriving.h"

#include "admissions/frm_rpt_PatientAdmitRoomReport.h"
#include "frame/Settings.h"
#include "platform/report/ReportObject.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "shell/frm_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the real report window over the fixture's hospital for each test. The window and its
// controls are driven directly, and results are read back from the controls, the viewer or an
// exported PDF.
class AdmissionReportWindow : public admissiontest::AdmissionReportData {
protected:
    void SetUp() override {
        AdmissionReportData::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before a window is opened on incomplete data.
        if (HasFatalFailure())
            return;
        // The globals are set before any window exists, so nothing is read at opening that another
        // test left behind. Tests may therefore change gDefaultAdmissionForm without putting it
        // back.
        gDailyDate = today();
        gCompanyName = QStringLiteral("City Care Hospital");
        gLetterHeadFooter = QStringLiteral("Main Boulevard");
        gDefaultAdmissionForm = 0;
        main_ = new frm_Main;
        w_ = testsupport::openReport(admissions::AdmissionReport());
        // The controls are looked up by type and object name, so renaming one in the window means
        // changing its name here too.
        status_ = testsupport::named<QComboBox>(w_, "Cbo_Status");
        partyCode_ = testsupport::named<QLineEdit>(w_, "txt_PCode");
        party_ = testsupport::named<ui::DataCombo>(w_, "dbc_Party");
        admitBy_ = testsupport::named<ui::DataCombo>(w_, "dbc_AdmitBy");
        sector_ = testsupport::named<ui::DataCombo>(w_, "dbc_Sector");
        shiftList_ = testsupport::named<ui::DataCombo>(w_, "dbc_Shift");
        company_ = testsupport::named<ui::DataCombo>(w_, "dbc_PanelCompany");
        panelGroup_ = testsupport::named<ui::DataCombo>(w_, "dbc_GPanel");
        roomGroup_ = testsupport::named<ui::DataCombo>(w_, "dbc_GRoom");
        room_ = testsupport::named<ui::DataCombo>(w_, "dbc_Room");
        w_->resize(1100, 700);
    }
    // Runs after a failed SetUp as well; the pointers are then still null and the deletes do
    // nothing. The report window goes before the main window, the reverse of their creation, and
    // both go before the fixture's data.
    void TearDown() override {
        delete w_;
        delete main_;
        AdmissionReportData::TearDown();
    }
    // Uses the application's own date format, so expected texts follow it if it changes.
    static QString day(const QDate& d) { return ui::formatDate(d); }
    // Sets the choice by code, which is enough to set off the cascades between the lists. The
    // assertion leaves only this helper: when the text is missing, the test goes on with the
    // earlier choice, and the text is in the message.
    static void choose(ui::DataCombo* combo, const QString& text) {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }
    static QStringList items(const QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // The user picks a status with the keyboard.
    void pickStatus(Qt::Key key) {
        // The status box reacts to the user differently than to code, so a real key press is
        // needed. The window is made active first so that the box can take the focus.
        QApplication::setActiveWindow(w_);
        status_->setFocus();
        testsupport::keyClick(status_, key);
    }

    // This and the report window are the two objects the fixture deletes; the pointers to controls
    // below belong to the report window and die with it.
    frm_Main* main_ = nullptr;
    frame::ReportWindow* w_ = nullptr;
    QComboBox* status_ = nullptr;
    QLineEdit* partyCode_ = nullptr;
    ui::DataCombo* party_ = nullptr;
    ui::DataCombo* admitBy_ = nullptr;
    ui::DataCombo* sector_ = nullptr;
    ui::DataCombo* shiftList_ = nullptr;
    ui::DataCombo* company_ = nullptr;
    ui::DataCombo* panelGroup_ = nullptr;
    ui::DataCombo* roomGroup_ = nullptr;
    ui::DataCombo* room_ = nullptr;
};

// Nothing is touched before these checks, so they describe the window as a user first sees it. The
// style's position in the list is also its style number: index 3 is the bill calculator.
TEST_F(AdmissionReportWindow, FirstActivationFillsTheListsAndSetsTheDefaults) {
    EXPECT_EQ(w_->windowTitle(), " Patients Admit Date And Time And Room Report");
    EXPECT_EQ(w_->findChild<QLabel*>("lbl_Caption")->text(), "Patients Admit Room Report");
    EXPECT_EQ(w_->Cbo_Style->count(), 10);
    EXPECT_EQ(w_->Cbo_Style->currentText(), "Admit Report Current B (BILL CALCULATOR)");
    // The space at the end belongs to the item's text, and the comparison is exact.
    EXPECT_EQ(w_->Cbo_Style->itemText(2), "Admit Report Current A ");
    EXPECT_EQ(status_->currentText(), "Admitted");
    EXPECT_EQ(w_->fromDate(), today().addDays(-30));
    EXPECT_EQ(w_->toDate(), today());
    EXPECT_EQ(items(party_),
              (QStringList{"Dr Amin", "Dr Bashir"})); // only parties shown on receipts
    EXPECT_EQ(items(admitBy_), items(party_));
    EXPECT_FALSE(party_->hasChoice());
    EXPECT_TRUE(partyCode_->text().isEmpty());
    EXPECT_EQ(items(shiftList_), (QStringList{"Day", "Night"}));
    EXPECT_EQ(items(panelGroup_), (QStringList{"Private (Hospital Rate)", "Indoor Panel"}));
    EXPECT_EQ(items(roomGroup_), (QStringList{"General Ward", "Private Room", "Intensive Care"}));
    EXPECT_EQ(items(room_), (QStringList{"Room 101", "Room 102", "Room 103"}));
    // Only tested for containing the company, because without a panel group the list is not
    // narrowed; the exact list is checked once a group is chosen.
    EXPECT_TRUE(items(company_).contains("Alpha Insurance"));
    EXPECT_EQ(items(sector_), (QStringList{"Customers", "Suppliers", "Doctors"}));
}

// The style and the from date are first moved away from their defaults, since otherwise a status
// change that did nothing would pass.
TEST_F(AdmissionReportWindow, TheUsersStatusChoosesTheStyleAndStartsThePeriodAgain) {
    w_->dtp_From->setDate(today().addDays(-5));
    w_->Cbo_Style->setCurrentIndex(0);
    pickStatus(Qt::Key_Down);
    EXPECT_EQ(status_->currentText(), "Discharged");
    EXPECT_EQ(w_->Cbo_Style->currentText(), "Discharge Report - Disch.Date Wise B");
    EXPECT_EQ(w_->fromDate(), today().addDays(-30));
    EXPECT_EQ(w_->toDate(), today());

    // Moved again, because the first status change has already put the from date back to 30 days
    // ago.
    w_->dtp_From->setDate(today().addDays(-5));
    pickStatus(Qt::Key_Up);
    EXPECT_EQ(w_->Cbo_Style->currentIndex(), 3);
    EXPECT_EQ(w_->fromDate(), today().addDays(-30));

    // A status set by code leaves the style alone.
    w_->Cbo_Style->setCurrentIndex(1);
    // The tests below rely on this: they set the status by code and then pick a style of their
    // own.
    status_->setCurrentIndex(1);
    EXPECT_EQ(w_->Cbo_Style->currentIndex(), 1);
}

// The steps build on one another: each choice is made in the window as the previous step left it.
TEST_F(AdmissionReportWindow, TheListsCascadeAndTheCodeBoxShowsThePartyCode) {
    choose(party_, "Dr Amin");
    EXPECT_EQ(partyCode_->text(), QString::number(drAminCode));

    // A sector narrows the doctors and clears the doctor chosen.
    choose(sector_, "Customers");
    // The sector has no doctors shown on receipts, so the list becomes empty, and the code box
    // must not keep the code of a doctor who is no longer listed.
    EXPECT_TRUE(items(party_).isEmpty());
    EXPECT_TRUE(partyCode_->text().isEmpty());
    choose(sector_, "Doctors");
    EXPECT_EQ(items(admitBy_), (QStringList{"Dr Amin", "Dr Bashir"}));

    // A panel group lists its companies, a room group its rooms.
    choose(panelGroup_, "Indoor Panel");
    EXPECT_EQ(items(company_), (QStringList{"Alpha Insurance"}));
    choose(roomGroup_, "Private Room");
    EXPECT_EQ(items(room_), (QStringList{"Room 102", "Room 103"}));
    // The rooms stay at the two of the last group and do not return to all three.
    roomGroup_->clearChoice(); // clearing the group refills nothing
    EXPECT_EQ(items(room_), (QStringList{"Room 102", "Room 103"}));

    // Typed codes choose the doctor; a code no party has chooses none.
    QApplication::setActiveWindow(w_);
    // The code box is typed into as a user would do it, so it needs the active window and the
    // focus.
    partyCode_->setFocus();
    testsupport::typeInto(partyCode_, QString::number(drAminCode));
    EXPECT_EQ(party_->currentText(), "Dr Amin");
    // Typed while Dr Amin is still chosen, so it shows that an unknown code removes the earlier
    // choice and with it the doctor in the criteria text.
    testsupport::typeInto(partyCode_, QStringLiteral("999"));
    EXPECT_FALSE(party_->hasChoice());
    EXPECT_FALSE(w_->CriteriaText().contains("Dr: "));
}

// Each filter part ends in a comma and a space, and the period part begins with a space. That
// gives two spaces before the period, and one leading space when no filter is chosen.
TEST_F(AdmissionReportWindow, TheCriteriaTextNamesTheFiltersAndThePeriod) {
    const QString from = day(today().addDays(-30)), to = day(today());
    EXPECT_EQ(w_->CriteriaText(), " From: " + from + " To " + to);
    choose(party_, "Dr Amin");
    EXPECT_EQ(w_->CriteriaText(), "Dr: Dr Amin,  From: " + from + " To " + to);
    choose(admitBy_, "Dr Bashir");
    choose(company_, "Alpha Insurance");
    choose(shiftList_, "Night");
    choose(roomGroup_, "General Ward"); // rooms and groups are not named
    // With both dates equal the text changes from a range to a single date.
    w_->dtp_From->setDate(today());
    EXPECT_EQ(w_->CriteriaText(),
              "Dr: Dr Amin, Admit By: Dr Bashir, Panel: Alpha Insurance, Shift : Night,  Date: " +
                  to);
}

// Goes the whole way from the button to the PDF for each style, so a source that lacks a column
// its layout needs has a chance to show here and not only in the source tests.
TEST_F(AdmissionReportWindow, EveryStyleShowsItsReportUnderItsTitle) {
    QTemporaryDir dir;
    const QString to = day(today());
    struct StyleCase {
        int style;
        int status;
        QString title;
        // A text from the data, since the title alone would also be found on a report without
        // rows.
        QString shows; // a text of the rows
    };
    // Styles 4 to 7 are run with the discharged status. The title follows the status as well:
    // style 4 with the admitted status prints the admission title.
    const QList<StyleCase> cases = {
        {0, 0, "Patients Admission List Report", "30/M"},
        {1, 0, "Patients Admission List Report", "Appendix"},
        {2, 0, "Patients Admission List Report", "Alpha Insurance Dr"},
        {3, 0, "Patients Admission List Report ### Hospital Bill Calculator", "Room 101 Dr Amin"},
        {4, 1, "Patients Discharge List Report", "Chand Bibi"},
        {5, 1, "Patients Discharge List Report", "Room 102 Dr Bashir"},
        {6, 1, "Patients Discharge List Report", "Chand Bibi"},
        {7, 1, "Patients Discharge List Report", "Room 102 Dr Bashir"},
        {8, 0, "Indoor Patients Activity Report (" + to + ")", "Bilal Khan"},
        {9, 0, "Indoor Patients Pharmacy Balances Activity Report (" + to + ")", "Ali Raza"},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        // The status goes first and the style second, so the style of the case is the one in force
        // when the button is clicked.
        status_->setCurrentIndex(c.status);
        w_->Cbo_Style->setCurrentIndex(c.style);
        QTest::mouseClick(w_->cmd_Show, Qt::LeftButton);
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        // The button must be usable again once the report is shown; the next round clicks it.
        EXPECT_TRUE(w_->cmd_Show->isEnabled());
        const QString pdf = dir.filePath(QStringLiteral("style%1.pdf").arg(c.style));
        // Fatal, because the lines below read the exported PDF.
        ASSERT_TRUE(w_->CRViewer->ReportSource().exportToPdf(pdf));
        // Line breaks and runs of spaces in the PDF depend on the layout. Both sides are reduced
        // to single spaces so that a wrapped title still matches.
        const QString text = testsupport::pdfText(pdf).simplified();
        EXPECT_TRUE(text.contains(c.title.simplified())) << text.left(400).toStdString();
        EXPECT_TRUE(text.contains("City Care Hospital"));
        EXPECT_TRUE(text.contains(c.shows)) << text.left(600).toStdString();
    }
    EXPECT_EQ(main_->panelText(2), "Ready...");
}

TEST_F(AdmissionReportWindow, TheBillCalculatorFollowsTheAdmissionWindowAndEmptyResultsShowEmpty) {
    // Window B's layout shows its fee columns; any other setting prints window A's layout.
    for (const int form : {1, 0, 2}) {
        // Set while the window is open, so the setting has to be read at each showing and not once
        // at opening.
        gDefaultAdmissionForm = form;
        QTest::mouseClick(w_->cmd_Show, Qt::LeftButton);
        const QString text = w_->CRViewer->rendered().text();
        // Both directions in one check: the fee heading must be there for 1 and must be missing
        // for 0 and 2.
        EXPECT_EQ(text.contains("Liga."), form == 1) << form;
        EXPECT_TRUE(text.contains("Room 101 Dr Amin")) << form;
    }
    // A doctor chosen: the room shows as its title.
    choose(party_, "Dr Amin");
    QTest::mouseClick(w_->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(w_->CRViewer->rendered().text().contains("Room 101"));
    // Needed beside the line above, because "Room 101" is also found inside "Room 101 Dr Amin".
    EXPECT_FALSE(w_->CRViewer->rendered().text().contains("Room 101 Dr Amin"));

    // No discharge bill is still open: an empty report, without a message.
    party_->clearChoice();
    // The status is still admitted, which together with a discharge style can match no bill.
    w_->Cbo_Style->setCurrentIndex(4);
    QTest::mouseClick(w_->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().messages().isEmpty());
    // An empty result still gives one page, with its title.
    EXPECT_EQ(w_->CRViewer->pageCount(), 1);
    EXPECT_FALSE(w_->CRViewer->rendered().text().contains("Chand Bibi"));
    EXPECT_TRUE(w_->CRViewer->rendered().text().contains("Patients Admission List Report"));
}

// Every style's printout, and those of the bill calculator of window B and of a doctor chosen,
// read as they always have (dates written as days from today, the fixture's days moving with it).
TEST_F(AdmissionReportWindow, ThePrintoutsReadAsTheyAlwaysHave) {
    // Replaces each printed date by its distance from today, so the expected text stays the same
    // from day to day: yesterday becomes <day -1> and today <day 0>.
    const auto relativeDates = [this](QString text) {
        static const QRegularExpression date(
            QStringLiteral("\\b\\d\\d-[A-Z][a-z][a-z]-\\d\\d\\d\\d\\b"));
        QRegularExpressionMatch m;
        qsizetype from = 0;
        while ((m = date.match(text, from)).hasMatch()) {
            const QDate d = QDate::fromString(m.captured(), QStringLiteral("dd-MMM-yyyy"));
            // Text that has the shape of a date but is none is kept as printed.
            const QString day =
                d.isValid() ? QStringLiteral("<day %1>").arg(today().daysTo(d)) : m.captured();
            text.replace(m.capturedStart(), m.capturedLength(), day);
            // The search goes on after the inserted text, whose length differs from the date's. It
            // moves forward for an unchanged match too, so the loop ends.
            from = m.capturedStart() + day.size();
        }
        return text;
    };
    struct Case {
        int style, status, admissionForm;
        bool doctor;
    };
    // Ten styles, each with the status it belongs to, then three variants: style 3 with form 1,
    // and styles 5 and 0 for a chosen doctor. The order matters, as the expected text holds the
    // printouts in this sequence.
    QList<Case> cases;
    for (int style = 0; style < 10; ++style)
        cases << Case{style, style >= 4 && style <= 7 ? 1 : 0, 0, false};
    cases << Case{3, 0, 1, false} << Case{5, 1, 0, true} << Case{0, 1, 0, true};
    QString text;
    for (const Case& c : cases) {
        gDefaultAdmissionForm = c.admissionForm;
        status_->setCurrentIndex(c.status);
        w_->Cbo_Style->setCurrentIndex(c.style);
        // The window keeps its choices between rounds, so the doctor has to be cleared for the
        // cases without one.
        if (c.doctor)
            choose(party_, "Dr Bashir");
        else
            party_->clearChoice();
        QTest::mouseClick(w_->cmd_Show, Qt::LeftButton);
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        // The heading names the case, so a difference in the long text can be traced to its
        // printout.
        text += QStringLiteral("== style %1, status %2, window %3%4\n")
                    .arg(c.style)
                    .arg(c.status)
                    .arg(c.admissionForm)
                    .arg(c.doctor ? QStringLiteral(", a doctor") : QString()) +
                relativeDates(testsupport::shownPdfText(w_->CRViewer)) + QLatin1Char('\n');
    }
    // Compared once at the end, so a single run gives the complete text of the thirteen printouts
    // even when an early one differs.
    testsupport::expectSameText(QStringLiteral("tests/admissions/expected/admission_report.txt"),
                                text);
}

} // namespace
