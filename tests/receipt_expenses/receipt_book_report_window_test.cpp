// The receipt-book vouchers report window driven offscreen: its opening state, the filters it
// reads (the typed patient number apart from the chosen patient), the region narrowing the
// doctors, the criteria text, the style list, and styles shown as their PDF text on both engines.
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
#include "receipt_expenses/frm_rpt_ReeceiptBookVouchersReport.h"
#include "shell/frm_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using receipt_expenses::ReceiptBookFiltersOf;
using receipts::ReceiptBookStyle;

namespace {

// Each test opens the report window over stored documents, sets its combos, boxes and dates, and
// then reads the window back at one of three points: the filters handed to the report, the
// criteria text, or the PDF text in the viewer after Show is pressed. SetUp adds the rows this
// window needs beyond the inherited ones, an X-ray operator and a panel company, and opens the
// window last, when the rows its lists offer are already stored. The tests share the window
// through form_, and choices stay set within a test, so the order of steps matters.
class ReceiptBookReportWindowTest : public testsupport::ReceiptReportWindowFixture {
protected:
    void SetUp() override {
        ReceiptReportWindowFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // inserts would run after a failed start.
        if (HasFatalFailure())
            return;
        // The key is given rather than generated, so the criteria test can expect 50 as the X-ray
        // operator after choosing Kamran by name.
        conn().execute(QStringLiteral(
            "INSERT INTO Employees (EmployeeID, EmployeeCode, EmployeeName, Salesman, Discontinue) "
            "VALUES (50, 50, 'Kamran', 1, 0)"));
        // GID 2 puts the company in the panel group that the criteria test chooses as Indoor Panel
        // and reads back as 2.
        panel_ = conn().insertReturningId(
            QStringLiteral("INSERT INTO PanelCompany (PanelCompanyName, GID, Discontinue) VALUES "
                           "('Allied Insurance', 2, 0)"),
            {}, QStringLiteral("PanelCompanyID"));
        open(receipt_expenses::ReceiptBookVouchersReport(), "mnuRptReceiptBookVouchers");
    }
    // Replaces whatever number the box holds by real key presses, with the focus there first. An
    // empty text just leaves the box cleared.
    void typePatient(const QString& text) {
        box("txt_PatientID")->setFocus();
        box("txt_PatientID")->clear();
        testsupport::typeInto(box("txt_PatientID"), text);
    }
    // The enum value is used directly as the list index, so the enumerators must keep the order of
    // the list's entries. The viewer and the messages are left for the caller to check.
    void show(ReceiptBookStyle style) {
        form_->Cbo_Style->setCurrentIndex(int(style));
        QTest::mouseClick(form_->cmd_Show, Qt::LeftButton);
    }

    qint64 panel_ = 0;
};

TEST_F(ReceiptBookReportWindowTest, OpensOnTheDailyDateWithEveryDocumentKind) {
    // The window title starts with a blank and the caption label does not, so the two are compared
    // separately.
    EXPECT_EQ(form_->windowTitle(), " Receipt Book Vouchers Report");
    EXPECT_EQ(form_->findChild<QLabel*>("lbl_Caption")->text(), "Receipt Book Vouchers Report");
    // Both ends of the period are the same day here, which is why the criteria text below says
    // "Dated:" with one date instead of "From" and "To".
    EXPECT_EQ(form_->fromDate(), kDay2);
    EXPECT_EQ(form_->toDate(), kDay2);
    QStringList styles;
    for (int i = 0; i < form_->Cbo_Style->count(); ++i)
        styles << form_->Cbo_Style->itemText(i);
    EXPECT_EQ(styles, (QStringList{"Receipt Detail A", "Receipt Detail B", "Summary Report",
                                   "Summary Report JV", "Receipt Detail C", "Receipt Detail D",
                                   "JV Detail Report", "Counter Report SUM", "LAB Report SUM",
                                   "LAB Report Detail"}));
    EXPECT_EQ(form_->Cbo_Style->currentIndex(), 0);
    auto* kind = testsupport::named<QComboBox>(form_, "Cbo_OPD");
    EXPECT_EQ(kind->currentText(), "ALL");
    // ALL is passed on as kind 2, not as an absent filter.
    EXPECT_EQ(ReceiptBookFiltersOf(*form_).patientKind, 2);
    for (const char* name :
         {"dbc_Region", "dbc_Party", "dbc_Receipt", "dbc_Shift", "dbc_Patient", "dbc_BusinessUnit",
          "dbc_GPanel", "dbc_PanelCompany", "dbc_XOpr", "dbc_XSize", "dbc_Letter"})
        EXPECT_FALSE(combo(name)->hasChoice()) << name;
    EXPECT_EQ(form_->focusWidget(), combo("dbc_Party"));
    EXPECT_EQ(form_->CriteriaText(), "User: Administrator,  Dated: 10-Mar-2026");
    // Typing in the style list changes nothing.
    form_->Cbo_Style->setFocus();
    // A plain combo box would search its entries by the typed letters, and L alone would move it
    // from index 0 to "LAB Report SUM" at index 8. The index must stay 0.
    testsupport::keyClicks(form_->Cbo_Style, "LS");
    EXPECT_EQ(form_->Cbo_Style->currentIndex(), 0);
}

// The combos are set in another order than the text names them, so the expected order is the
// window's own and not that of the choices.
TEST_F(ReceiptBookReportWindowTest, TheCriteriaNameTheChosenFiltersInTheirOrder) {
    // The region goes before the doctor, since choosing a region clears a doctor already chosen.
    choose("dbc_Region", "North");
    choose("dbc_BusinessUnit", "Main Hospital");
    choose("dbc_GPanel", "Indoor Panel"); // before its company: a group's choice clears the company
    choose("dbc_PanelCompany", "Allied Insurance");
    choose("dbc_Patient", "Ayesha Khan");
    choose("dbc_Shift", "Morning");
    choose("dbc_Receipt", "Laboratory");
    choose("dbc_Party", "Dr. Hina");
    choose("dbc_Letter", "Letter Pending");
    choose("dbc_XSize", "8 x 10");
    choose("dbc_XOpr", "Kamran");
    // Two different days switch the criteria from the single "Dated:" form to "From 09-Mar-2026 To
    // 10-Mar-2026".
    form_->dtp_From->setDate(kDay1);
    form_->dtp_To->setDate(kDay2);
    // The region and the panel group are chosen but are not named in this text. Only the filters
    // read below show that they were taken.
    EXPECT_EQ(form_->CriteriaText().toStdString(),
              "User: Administrator, X-Opr: Kamran, X-Size: 8 x 10, Letter: Letter Pending, Doctor: "
              "Dr. Hina, "
              "R.Type: Laboratory, Shift: Morning, [ ID-Name: 12 - Ayesha Khan ], BS.Unit: Main "
              "Hospital, "
              "Panel: Allied Insurance,  From 09-Mar-2026 To 10-Mar-2026");
    const receipts::ReceiptBookFilters f = ReceiptBookFiltersOf(*form_);
    // The filters carry the stored keys where the criteria carry titles: "Dr. Hina" becomes her
    // party key, and "8 x 10" becomes 6.
    EXPECT_EQ(f.region, region_);
    EXPECT_EQ(f.party, hina_);
    EXPECT_EQ(f.xRayOperator, 50);
    EXPECT_EQ(f.filmSize, 6);
    EXPECT_EQ(f.letter, 11);
    EXPECT_EQ(f.panelGroup, 2);
    EXPECT_EQ(f.panelCompany, panel_);
    EXPECT_EQ(f.businessUnit, 1);
    EXPECT_EQ(f.patient, kAyesha);
    // Choosing Ayesha from the list also sets the typed number to 12, so both patient filters
    // agree. A number typed by hand sets only the typed one, as the test of patient 777 shows.
    EXPECT_EQ(f.typedPatient, kAyesha);
    EXPECT_EQ(f.from, kDay1);
    EXPECT_EQ(f.to, kDay2);
}

// Dr. Hina belongs to an area of the North region, while Dr. Omar is stored without an area and so
// falls outside every region.
TEST_F(ReceiptBookReportWindowTest, ARegionNarrowsTheDoctorsAndClearsTheChosenOne) {
    ui::DataCombo* party = combo("dbc_Party");
    EXPECT_GE(party->findText("Dr. Omar"), 0);
    choose("dbc_Party", "Dr. Omar");
    // The code box follows the doctor's choice, so it has to be emptied along with it when the
    // region changes.
    EXPECT_EQ(box("txt_PCode")->text(), "810002");
    choose("dbc_Region", "North");
    EXPECT_FALSE(party->hasChoice());
    EXPECT_TRUE(box("txt_PCode")->text().isEmpty());
    EXPECT_EQ(party->findText("Dr. Omar"), -1);
    EXPECT_GE(party->findText("Dr. Hina"), 0);
    combo("dbc_Region")->setFocus();
    // Emptying the region must bring the whole list of doctors back, Dr. Omar included.
    combo("dbc_Region")->setBoundText(QString());
    EXPECT_GE(party->findText("Dr. Omar"), 0);
}

TEST_F(ReceiptBookReportWindowTest, TheTypedPatientNumberNarrowsTheReceiptsAndNotTheDischarges) {
    typePatient(QStringLiteral("777"));
    EXPECT_FALSE(combo("dbc_Patient")->hasChoice());
    EXPECT_EQ(ReceiptBookFiltersOf(*form_).typedPatient, 777);
    EXPECT_FALSE(ReceiptBookFiltersOf(*form_).patient);
    // Text that is not a number is read as patient 0 and is not rejected.
    typePatient(QStringLiteral("abc"));
    EXPECT_EQ(ReceiptBookFiltersOf(*form_).typedPatient, 0);
    typePatient(QString());
    EXPECT_FALSE(ReceiptBookFiltersOf(*form_).typedPatient);

    // The box was emptied just above, so the number is typed again before the report is shown.
    typePatient(QStringLiteral("777"));
    show(ReceiptBookStyle::LabDetail);
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    const QString text = testsupport::shownPdfText(form_->CRViewer);
    // No patient 777 has documents here, yet the text appears twice because the day's discharge
    // bills are still listed. The receipt of type "Laboratory 2" from the same day is gone, which
    // shows that the number was applied to the receipts.
    EXPECT_EQ(text.count(QStringLiteral("IN-DOOR LAB TESTS")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Laboratory 2")));
    EXPECT_EQ(main_->panelText(2), "Ready...");
}

TEST_F(ReceiptBookReportWindowTest, StylesShowTheirLayoutsWithTheirTitles) {
    QString text;
    // The whole period: the type totals, the laboratory totals and the party counts; then the
    // daily date alone: the listing and the journals, and one doctor's documents by type (the
    // order within a type is each engine's).
    form_->dtp_From->setEmpty();
    for (ReceiptBookStyle s :
         {ReceiptBookStyle::Summary, ReceiptBookStyle::LabSummary, ReceiptBookStyle::DetailB}) {
        show(s);
        // The heading with the style's number separates the pieces of the one long text, so a
        // difference from the expected file can be traced to its style.
        text += QStringLiteral("== style %1\n").arg(int(s)) +
                testsupport::shownPdfText(form_->CRViewer) + QLatin1Char('\n');
    }
    form_->dtp_From->setDate(kDay2);
    for (ReceiptBookStyle s : {ReceiptBookStyle::DetailA, ReceiptBookStyle::JVDetail,
                               ReceiptBookStyle::DetailC, ReceiptBookStyle::DetailD}) {
        // The doctor stays chosen for the rest of the loop, so DetailC and DetailD show Dr. Omar
        // alone. DetailA and JVDetail must come before them to cover every doctor.
        if (s == ReceiptBookStyle::DetailC)
            choose("dbc_Party", "Dr. Omar");
        show(s);
        text += QStringLiteral("== style %1\n").arg(int(s)) +
                testsupport::shownPdfText(form_->CRViewer) + QLatin1Char('\n');
    }
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    testsupport::expectSameText(
        QStringLiteral("tests/receipt_expenses/expected/receipt_book_report.txt"), text);
}

// The listings of many rows find their first piece's receipts before their rows are read: one
// round trip of the program's connection more than a style read whole (two: what the show's
// criteria and parameters read); the rows are read on the readers' own connections. Pinned on a
// second show, the statements prepared by the first.
TEST_F(ReceiptBookReportWindowTest, TheListingsFindTheirFirstPieceInOneRoundTripOnPostgreSQL) {
    // The count is of round trips to a server, so the case is skipped on the other engine.
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "round trips to a server: PostgreSQL only";
    form_->dtp_From->setDate(kDay1);
    // The first show lets the statements be prepared, and the count starts only after it. The
    // difference therefore holds just what a repeated show costs on this connection.
    const auto tripsOf = [&](ReceiptBookStyle style) {
        show(style);
        const qint64 before = conn().roundTrips();
        show(style);
        EXPECT_TRUE(messages().texts().isEmpty())
            << messages().texts().join(QLatin1Char('|')).toStdString();
        // At least one page must be ready before the trips are counted, or a show that rendered
        // nothing would pass as a cheap one.
        EXPECT_GT(form_->CRViewer->rendered().pagesReady(), 0) << int(style);
        return conn().roundTrips() - before;
    };
    const qint64 whole = tripsOf(ReceiptBookStyle::JVDetail);
    EXPECT_EQ(whole, 2);
    // With the whole style at 2 trips, each of these listings must take exactly 3. Fewer would
    // fail the test as well as more.
    for (ReceiptBookStyle s :
         {ReceiptBookStyle::DetailA, ReceiptBookStyle::DetailC, ReceiptBookStyle::DetailD})
        EXPECT_EQ(tripsOf(s), whole + 1) << int(s);
}

} // namespace
