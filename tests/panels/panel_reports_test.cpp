// The two panel bill reports: their defaults, the bills each filter keeps, the period in whole
// days, the OPD report's text with its address block, the indoor criteria, and both layouts.
#include "ExpectedText.h"
#include "PanelFixture.h"
#include "ReportDriving.h"

#include "panels/PanelReports.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

namespace {

// Adds five bills to the shared data: three OPD, one indoor and one swap. Their dates, companies
// and extra columns differ so that each filter under test keeps a different set. Four ids are kept
// for comparison; the fifth bill is there to be left out.
class PanelReports : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // Asked again here, because the return inside PanelFixture::SetUp leaves that function
        // alone.
        if (HasFatalFailure())
            return;
        // Moves Acme from group 3 to group 1, the group the filter test picks, while Zenith stays
        // in 2.
        owner().execute(QStringLiteral("UPDATE PanelCompany SET GID = 1 WHERE PanelCompanyID = ?"),
                        {kCompany});
        // OPD bills of the last 30 days, one older, one of a cheque date only; indoor and swap
        // bills.
        opdA = addBill(
            0, 1, kSession, QDate(2026, 2, 20),
            QStringLiteral("Station, Retired, Letter, Consultation, Labs, Claimed, CHQDate, OGNo"),
            {QStringLiteral("Lahore"), 0, kLetter, 500, 250, 750, QDate(2026, 3, 1),
             QStringLiteral("OG-1")});
        // Stored with Retired 1, against 0 on the first bill. It has no cheque date, letter or OG
        // number, so filters on those leave it out.
        opdB =
            addBill(0, 2, kSession, QDate(2026, 3, 2), QStringLiteral("Station, Retired, Claimed"),
                    {QStringLiteral("Multan"), 1, 300});
        // 5 January lies before the default From of 31 January, so the default period drops it.
        // Its one-letter station also checks that such a station stays out of the station list.
        // The id isn't kept, as no test expects this row.
        addBill(0, 3, kSession, QDate(2026, 1, 5), QStringLiteral("Station"),
                {QStringLiteral("X")}); // too old
        // The total of 5000 and the net of 4000 differ on purpose: the indoor test can then tell
        // which of them the report's total carries.
        indoor = addBill(1, 1, kSession, QDate(2026, 2, 25),
                         QStringLiteral("RoomID, RoomType, PackageID, TotalBill, NetBill, Advance"),
                         {kRoom, QStringLiteral("A/C"), kPackage, 5000, 4000, 1000});
        // Types are stored as numbers: 0 for OPD, 1 for indoor and 2 for a swap bill.
        swap = addBill(2, 2);
        // addBill puts each bill under Acme, so the two meant for Zenith are moved afterwards.
        // That leaves opdA and indoor with Acme, opdB and swap with Zenith.
        owner().execute(
            QStringLiteral("UPDATE data_Panelinfo SET PanelCompanyID = ? WHERE PanelID IN (?, ?)"),
            {kOtherCompany, opdB, swap});
        // A row the discharge bill raised, late on the last day.
        owner().execute(QStringLiteral("UPDATE data_Panelinfo SET PanelDate = ? WHERE PanelID = ?"),
                        {QDateTime(QDate(2026, 3, 2), QTime(23, 59, 30)), swap});
    }
    // The windows a case opened are deleted with it (a case may delete one itself first).
    ~PanelReports() override {
        // A QPointer turns null when its window is deleted elsewhere, and deleting null does
        // nothing, so a window a test has already deleted isn't deleted twice. This body runs
        // before the base fixture's destructor.
        for (const QPointer<frame::ReportWindow>& w : std::as_const(opened_))
            delete w.data();
    }
    // This name hides the template open of PanelFixture, so inside this class open(true) gives the
    // OPD report and open(false) the indoor one.
    frame::ReportWindow* open(bool opd) {
        frame::ReportWindow* w =
            testsupport::openReport(opd ? panels::PanelOpdReport() : panels::PanelIndoorReport());
        opened_ << w;
        return w;
    }
    QList<QPointer<frame::ReportWindow>> opened_;
    QList<qint64> rows(const frame::ReportWindow* f) {
        // Runs the statement for the filters as they stand now, without pressing Show. Rows keep
        // the statement's own order, so comparing the lists checks the sorting as well as the
        // choice of bills.
        const auto s = f->BuildStatement();
        QList<qint64> out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext())
            out << rs.integer(QStringLiteral("PanelID"));
        return out;
    }
    static report::ReportObject shown(frame::ReportWindow* f) {
        // Show is pressed on each call, so filters changed since the last one are taken up. A
        // report fetched earlier must not be used to judge them.
        QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
        return f->CRViewer->ReportSource();
    }
    static QString field(const report::ReportObject& r, int n) {
        // The tests read parameter 1 as the company name, 2 as the criteria text and 3 as the
        // letterhead footer. A null value also reads as an empty string, so the two can't be told
        // apart here.
        return r.ParameterFields().Item(n).value().toString();
    }
    template <typename T> static T* control(frame::ReportWindow* f, const char* name) {
        return testsupport::named<T>(f, name);
    }
    // findText returns -1 for a text that isn't in the list, and setCurrentIndex(-1) then clears
    // the box. A misspelt choice therefore shows up later, as wrong rows or text, and not here.
    static void choose(QComboBox* c, const QString& text) { c->setCurrentIndex(c->findText(text)); }

    qint64 opdA = 0, opdB = 0, indoor = 0, swap = 0;
};

// The address block that opens the OPD criteria text. The station takes the place of %1; without
// one, that line stays but is empty.
const QString kBlock = QStringLiteral(
    "\r\nTo,\r\nRegional Coordinator\r\nKELMA Regional\r\nOffice Kavrel\r\n \r\nTo,\r\n"
    "Medical Officer / Field Manager / Party Chief\r\n%1\r\nKELMA\r\n");

// The caption of a filter: the label whose buddy it is.
QString captionOf(const QWidget* window, const QWidget* control) {
    // Gives an empty string when no label has the control as its buddy, so a lost caption fails
    // the comparison in the test.
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == control)
            return label->text();
    return {};
}

TEST_F(PanelReports, TheOpdDefaults) {
    auto* f = open(true);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Panel OPD Bills Report"));
    EXPECT_EQ(f->Cbo_Style->currentText(), QStringLiteral("Detail"));
    EXPECT_EQ(captionOf(f, f->Cbo_Style), QStringLiteral("Style :"));
    EXPECT_EQ(control<QComboBox>(f, "Cbo_OPD")->currentText(), QStringLiteral("OPD"));
    EXPECT_EQ(control<QComboBox>(f, "Cbo_Retired")->currentText(), QStringLiteral("ALL"));
    EXPECT_TRUE(control<QCheckBox>(f, "Chk_HideCompany")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(f, "Chk_HideHF")->isChecked());
    // 30 days before the working day: two days back from 2 March is 28 February, and 28 more is 31
    // January.
    EXPECT_EQ(f->fromDate(), QDate(2026, 1, 31));
    EXPECT_EQ(f->toDate(), QDate(2026, 3, 2));
    // The stations longer than one character.
    auto* station = control<ui::DataCombo>(f, "dbc_Station");
    QStringList stations;
    for (int i = 0; i < station->count(); ++i)
        stations << station->itemText(i);
    EXPECT_EQ(stations, (QStringList{"Lahore", "Multan"}));

    const report::ReportObject r = shown(f);
    // Show must not have raised a message; if it did, the texts are printed with the failure.
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    // The January bill falls outside the period, and the indoor and swap bills fall to the OPD
    // type chosen by default.
    EXPECT_EQ(rows(f), (QList<qint64>{opdA, opdB}));
    EXPECT_EQ(r.layoutName(), QStringLiteral("rpt_PanelOpdDetail"));
    EXPECT_EQ(r.ReportTitle(), QStringLiteral("Panel OPD Bill Information Report (Detail)"));
    // With Chk_HideCompany ticked, both the company name and the footer come out empty. The second
    // half of the test unticks it and expects the two global texts.
    EXPECT_EQ(field(r, 1), QString());
    EXPECT_EQ(field(r, 3), QString());
    EXPECT_EQ(r.ParameterFields().Item(4).value().toInt(), 1);
    // The comma before From follows the block even though no other criterion stands between them.
    // With the block hidden, the text starts at From itself.
    EXPECT_EQ(field(r, 2),
              kBlock.arg(QString()) + QStringLiteral(", From: 31-Jan-2026 To 02-Mar-2026"));
    EXPECT_EQ(r.BottomMargin(), 500);

    control<QCheckBox>(f, "Chk_HideCompany")->setChecked(false);
    choose(f->Cbo_Style, QStringLiteral("Summary"));
    const report::ReportObject s = shown(f);
    EXPECT_EQ(s.layoutName(), QStringLiteral("rpt_PanelOpdSummary"));
    EXPECT_EQ(s.ReportTitle(), QStringLiteral("Panel OPD Bill Information Report (Summary)"));
    EXPECT_EQ(field(s, 1), QStringLiteral("City Hospital"));
    EXPECT_EQ(field(s, 3), QStringLiteral("Main Road, Kavrel"));
}

// The OPD report's text as the filters make it.
TEST_F(PanelReports, TheOpdReportText) {
    auto* f = open(true);
    auto* station = control<ui::DataCombo>(f, "dbc_Station");
    auto* hideHF = control<QCheckBox>(f, "Chk_HideHF");
    // The cases run in order on one window and build on each other: each `set` changes just what
    // differs from the state the case before it left. Moving or removing one changes what the
    // later ones see.
    const struct {
        const char* what;
        std::function<void()> set;
        QString text;
        int headerShown;
    } cases[] = {
        {"no block", [&] { hideHF->setChecked(true); }, "From: 31-Jan-2026 To 02-Mar-2026", 0},
        {"a station",
         [&] {
             // Brings back the block that the first case hid; the typed station case relies on it
             // still being there.
             hideHF->setChecked(false);
             station->setBoundText(QStringLiteral("Lahore"));
         },
         kBlock.arg("Lahore") + "Area : Lahore, Station: Lahore, From: 31-Jan-2026 To 02-Mar-2026",
         1},
        {"typed station",
         [&] {
             // The chosen station is cleared before the text is typed, so that no choice is left
             // behind it. A typed station then appears in the address block but not among the
             // criteria, where a chosen one gives both Area and Station.
             station->setBoundText(QString());
             station->setEditText(QStringLiteral("Quetta"));
         },
         kBlock.arg("Quetta") + ", From: 31-Jan-2026 To 02-Mar-2026", 1},
        {"one day, staff, letter",
         [&] {
             station->setEditText(QString());
             hideHF->setChecked(true);
             // From and To on the same day turn the period into a single "Dated:" entry.
             f->dtp_From->setDate(QDate(2026, 3, 2));
             f->dtp_To->setDate(QDate(2026, 3, 2));
             choose(control<QComboBox>(f, "Cbo_Retired"), QStringLiteral("Serving"));
             control<ui::DataCombo>(f, "dbc_Letter")->setBoundText(QString::number(kLetter));
         },
         "Staff: Serving, Dated: 02-Mar-2026, Info: Letter Received", 0},
    };
    for (const auto& c : cases) {
        // Names the case in a failure, since the expectations in the loop share the same lines.
        SCOPED_TRACE(c.what);
        c.set();
        const report::ReportObject r = shown(f);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(field(r, 2).toStdString(), c.text.toStdString());
        EXPECT_EQ(r.ParameterFields().Item(4).value().toInt(), c.headerShown);
    }
    // The typed station filters nothing; the chosen one its bills.
    station->setEditText(QStringLiteral("Quetta"));
    // From goes first because changing it also moves To; a To set before it would be overwritten.
    f->dtp_From->setDate(QDate(2026, 2, 1));
    f->dtp_To->setDate(QDate(2026, 3, 2));
    // Lifts the staff and letter filters the last case left on. With them no bill would remain:
    // "Serving" keeps opdB, and that one has no letter.
    choose(control<QComboBox>(f, "Cbo_Retired"), QStringLiteral("ALL"));
    control<ui::DataCombo>(f, "dbc_Letter")->setBoundText(QString());
    EXPECT_EQ(rows(f), (QList<qint64>{opdA, opdB}));
    station->setBoundText(QStringLiteral("Multan"));
    EXPECT_EQ(rows(f), QList<qint64>{opdB});
}

// What each filter keeps: the cheque date, the types, the statuses, a room, the groups.
TEST_F(PanelReports, TheFiltersNarrowTheBills) {
    auto* f = open(true);
    // From after To takes To with it; otherwise To goes back to the working day.
    f->dtp_To->setDate(QDate(2026, 2, 1));
    // 10 February is after the To of 1 February, so To moves up to the 10th. Going back to 31
    // January then puts To on 2 March, which restores the default period for the checks that
    // follow.
    f->dtp_From->setDate(QDate(2026, 2, 10));
    EXPECT_EQ(f->toDate(), QDate(2026, 2, 10));
    f->dtp_From->setDate(QDate(2026, 1, 31));
    EXPECT_EQ(f->toDate(), QDate(2026, 3, 2));

    auto* opd = control<QComboBox>(f, "Cbo_OPD");
    choose(opd, QStringLiteral("ALL"));
    // The order is by date: 20 February, 25 February, then the two of 2 March, with the swap bill
    // last because of its time. A period ending at midnight at the start of 2 March would lose
    // that one.
    EXPECT_EQ(rows(f),
              (QList<qint64>{opdA, indoor, opdB, swap})); // the raised row at 23:59:30 inside
    choose(opd, QStringLiteral("Swap Bill"));
    EXPECT_EQ(rows(f), QList<qint64>{swap});
    choose(opd, QStringLiteral("OPD"));
    control<QCheckBox>(f, "ChK_CHQ")->setChecked(true); // only the bill with a cheque date
    EXPECT_EQ(rows(f), QList<qint64>{opdA});
    control<QCheckBox>(f, "ChK_CHQ")->setChecked(false);
    choose(control<QComboBox>(f, "Cbo_Retired"), QStringLiteral("Serving"));
    // "Serving" matches the bill stored with Retired 1, which is opdB, and not opdA with 0.
    EXPECT_EQ(rows(f), QList<qint64>{opdB});
    choose(control<QComboBox>(f, "Cbo_Retired"), QStringLiteral("ALL"));
    // A room never matches an OPD bill.
    control<ui::DataCombo>(f, "dbc_Room")->setBoundText(QString::number(kRoom));
    EXPECT_EQ(rows(f), QList<qint64>{});
    control<ui::DataCombo>(f, "dbc_Room")->setBoundText(QString());
    // The panel group narrows the company list; a company outside it gives no row.
    auto* group = control<ui::DataCombo>(f, "dbc_GPanel");
    auto* company = control<ui::DataCombo>(f, "dbc_PanelCompany");
    // Group 1 holds Acme alone, so the company list shrinks to one entry. Of the two OPD bills in
    // the period just opdA belongs to it.
    group->setBoundText(QStringLiteral("1"));
    EXPECT_EQ(company->count(), 1);
    EXPECT_EQ(rows(f), QList<qint64>{opdA});
    company->setBoundText(QString::number(kOtherCompany));
    EXPECT_FALSE(company->hasChoice());
    // Zenith is no longer in the narrowed list and can't be chosen from it, so it is added by
    // hand. Both conditions then apply together, group 1 and company 6, and no bill meets both.
    company->addItem(QStringLiteral("Zenith Mills"), kOtherCompany);
    company->setBoundText(QString::number(kOtherCompany));
    EXPECT_EQ(rows(f), QList<qint64>{});
}

TEST_F(PanelReports, TheIndoorReport) {
    // States the GID2 values the two team styles depend on. They equal those PanelFixture inserts,
    // so this test holds even if the shared data changes.
    owner().execute(QStringLiteral("UPDATE PanelCompany SET GID2 = 1 WHERE PanelCompanyID = ?"),
                    {kCompany});
    owner().execute(QStringLiteral("UPDATE PanelCompany SET GID2 = 2 WHERE PanelCompanyID = ?"),
                    {kOtherCompany});
    auto* f = open(false);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Panel InDoor Bills Report"));
    EXPECT_EQ(f->Cbo_Style->currentText(), QStringLiteral("Main Sheet"));
    EXPECT_EQ(captionOf(f, f->Cbo_Style), QStringLiteral("Style :"));
    EXPECT_EQ(control<QComboBox>(f, "Cbo_OPD")->currentText(), QStringLiteral("ALL"));
    EXPECT_EQ(control<QComboBox>(f, "Cbo_RoomType")->currentText(), QStringLiteral("ALL"));
    const report::ReportObject r = shown(f);
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    // The type starts at ALL here, unlike in the OPD report, so OPD and swap bills are listed
    // beside the indoor one.
    EXPECT_EQ(rows(f), (QList<qint64>{opdA, indoor, opdB, swap}));
    EXPECT_EQ(r.layoutName(), QStringLiteral("rpt_PanelBillSheet"));
    EXPECT_EQ(r.ReportTitle(), QStringLiteral("Panel Bill Information Report (Main Sheet)"));
    EXPECT_EQ(field(r, 1), QStringLiteral("City Hospital"));
    // No address block comes before the criteria in this report, and the text begins with a space.
    EXPECT_EQ(field(r, 2), QStringLiteral(" From: 31-Jan-2026 To 02-Mar-2026"));
    EXPECT_EQ(field(r, 3), QStringLiteral("Main Road, Kavrel"));

    // The type names and the total carrying the net bill.
    const auto s = f->BuildStatement();
    db::RecordSet rs = conn().query(s.sql, s.params);
    QStringList types;
    for (; !rs.eof(); rs.moveNext()) {
        types << rs.text(QStringLiteral("Type"));
        // The indoor bill puts this to the test: it was stored with 5000 and 4000, so the two
        // columns agree only if the statement brings one amount under both names.
        EXPECT_EQ(rs.number(QStringLiteral("TotalBill")), rs.number(QStringLiteral("NetBill")));
    }
    EXPECT_EQ(types, (QStringList{"OPD", "In Door", "OPD", "Bill Swap"}));

    // The team styles also choose the bills: KLV Team keeps those of the company with GID2 1,
    // Panel Team those with GID2 2. Main Sheet keeps both.
    choose(f->Cbo_Style, QStringLiteral("KLV Team"));
    EXPECT_EQ(rows(f), (QList<qint64>{opdA, indoor}));
    choose(f->Cbo_Style, QStringLiteral("Panel Team"));
    EXPECT_EQ(rows(f), (QList<qint64>{opdB, swap}));
    EXPECT_EQ(shown(f).ReportTitle(), QStringLiteral("Panel Bill Information Report (Panel Team)"));
    // Back to the style without a team, so that the room type is the one filter that narrows the
    // list.
    choose(f->Cbo_Style, QStringLiteral("Main Sheet"));
    choose(control<QComboBox>(f, "Cbo_RoomType"), QStringLiteral("A/C"));
    EXPECT_EQ(rows(f), QList<qint64>{indoor});
    choose(control<QComboBox>(f, "Cbo_RoomType"), QStringLiteral("ALL"));

    // Criteria: one day, the look-ups chosen in their order.
    f->dtp_From->setDate(QDate(2026, 3, 2));
    f->dtp_To->setDate(QDate(2026, 3, 2));
    control<ui::DataCombo>(f, "dbc_Package")->setBoundText(QString::number(kPackage));
    control<ui::DataCombo>(f, "dbc_Shift")->setBoundText(QStringLiteral("1"));
    // The look-ups are named by their titles, the package before the shift, after the single day.
    EXPECT_EQ(field(shown(f), 2),
              QStringLiteral(" Dated: 02-Mar-2026, Package: C-Section, Shift : Morning"));
    // No bill is left: the one with this package is dated 25 February, and the two of 2 March have
    // none. The criteria text is made all the same.
    EXPECT_EQ(rows(f), QList<qint64>{});
}

// Both layouts printed with rows, on both engines.
TEST_F(PanelReports, TheLayoutsPrintTheirRows) {
    auto* f = open(true);
    // Without this the company name and the footer would be empty and could not be found in the
    // printed text.
    control<QCheckBox>(f, "Chk_HideCompany")->setChecked(false);
    // The result isn't needed, but Show must be pressed so that the viewer holds a report to read.
    shown(f);
    QString text = testsupport::shownPdfText(f->CRViewer);
    // A mix of heading, address block and row values: "OG-1" and "750.00" come from opdA, so
    // finding them shows that its row was printed.
    for (const char* e :
         {"City Hospital", "Panel OPD Bill Information Report (Detail)", "Regional Coordinator",
          "Ayesha Khan", "OG-1", "Lahore", "750.00", "Main Road, Kavrel"})
        EXPECT_TRUE(text.contains(QLatin1String(e))) << e << "\n" << text.toStdString();
    auto* g = open(false);
    shown(g);
    text = testsupport::shownPdfText(g->CRViewer);
    // "Bill Swap" and "C-Section" come from different bills, and "4,000.00" is the indoor bill's
    // net amount, so rows of both kinds must have been printed.
    for (const char* e :
         {"Panel Bill Information Report (Main Sheet)", "Bill Swap", "C-Section", "4,000.00"})
        EXPECT_TRUE(text.contains(QLatin1String(e))) << e << "\n" << text.toStdString();
    // Deleted here while both are still listed in opened_; their pointers there turn null and the
    // destructor passes over them.
    delete f;
    delete g;
}

} // namespace
