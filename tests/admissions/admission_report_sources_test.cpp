// The record sources of the admission report, each run over one small hospital: which rows
// each style and filter keeps, and the days, totals, receipts and balances the statement
// computes; and the day count of the admissions view itself.
#include "AdmissionReportFixture.h"

#include "admissions/AdmissionReportSources.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"

#include <QList>
#include <QPair>

#include <gtest/gtest.h>

namespace {

using admissions::AdmissionReportFilter;
using Values = QList<QPair<const char*, QVariant>>;

// One expected row: its patient and some of its columns (text, number or Null).
struct Row {
    qint64 patient;
    // Left empty, the row checks only that the patient appears at this position; no column is
    // compared.
    Values values = {};
};

// One run of check(). The rows are listed in the order the source must return them, and a patient
// with two stays is listed twice.
struct Case {
    const char* what;
    AdmissionReportFilter filter;
    QList<Row> rows;
    // Columns the result must not have at all, which is different from being Null. Style 3 has
    // RoomNo without a doctor filter and RoomTitle with one, so each case names the other column
    // here.
    QStringList absentColumns = {};
};

class AdmissionReportSources : public admissiontest::AdmissionReportData {
protected:
    // Starts from a filter with the last 30 days, both ends given, and no other restriction.
    // Status 0 is admitted and 1 is discharged. Tests change single fields of the returned copy,
    // so a difference in the rows comes from that field.
    AdmissionReportFilter period(int style, int status = 0) const {
        AdmissionReportFilter f;
        f.style = style;
        f.status = status;
        f.from = today().addDays(-30);
        f.to = today();
        return f;
    }

    // Runs the source twice over one record set: first to compare the patients, then to compare
    // the listed columns. Columns that a case does not list are not looked at.
    void check(const Case& c) {
        SCOPED_TRACE(c.what);
        const db::Statement s = admissions::BuildAdmissionReportSource(c.filter);
        db::RecordSet rs = conn().query(s.sql, s.params);
        // A list and not a set, so the order of the rows and repeated patients are part of the
        // comparison.
        QList<qint64> patients;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            patients << rs.integer(QStringLiteral("PatientID"));
        QList<qint64> expected;
        for (const Row& r : c.rows)
            expected << r.patient;
        EXPECT_EQ(patients, expected);
        // Checked before the early return below, so a wrong column is reported even when the rows
        // differ too.
        for (const QString& column : c.absentColumns)
            EXPECT_FALSE(rs.hasField(column)) << column.toStdString();
        // The next loop pairs row i of the result with c.rows[i]. With more rows than expected
        // that index would run past the list, and with other patients each value would fail again;
        // the failure is already recorded above.
        if (patients != expected)
            return;
        int i = 0;
        // The first pass left the record set at its end, so it has to go back to the first row.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i) {
            // The type of the expected value chooses the comparison: an empty QVariant wants Null,
            // a QString wants equal text, and the rest is compared as a number.
            for (const auto& [column, value] : c.rows[i].values) {
                const QString name = QString::fromLatin1(column);
                // A fatal failure leaves only check(), so the caller's loop still goes on to the
                // next case.
                ASSERT_TRUE(rs.hasField(name)) << column;
                // Null has to be asked first. An empty QVariant converts to 0, so in the number
                // branch an expected Null would be compared as 0.
                if (value.isNull())
                    EXPECT_TRUE(rs.isNull(name)) << "row " << i << " " << column;
                else if (value.typeId() == QMetaType::QString)
                    EXPECT_EQ(rs.text(name), value.toString()) << "row " << i << " " << column;
                else
                    EXPECT_DOUBLE_EQ(rs.number(name), value.toDouble())
                        << "row " << i << " " << column;
            }
        }
    }
};

// The balance is the charges less the receipts: 4326 - 1090 = 3236 for patient 2, and 500 - 1400 =
// -900 for patient 4, who has paid more than the present stay costs. Patient 2's room and visit
// totals are days times the daily rates that style 1 lists: 3 x 1000 = 3000 and 3 x 200 = 600.
TEST_F(AdmissionReportSources, TheBillCalculatorCountsDaysChargesAndReceiptsOfThePeriod) {
    AdmissionReportFilter withDoctor = period(3);
    withDoctor.doctor = drAmin;
    AdmissionReportFilter discharged = period(3, 1);
    AdmissionReportFilter noPeriod = period(3);
    // Two null dates lift the period from the receipts as well as from the stays. Patient 3 then
    // shows a receipt of 10 that the 30 days leave out, and the balance drops from 1400 to 1390.
    noPeriod.from = noPeriod.to = QDate();
    AdmissionReportFilter oneDay = period(3);
    oneDay.from = today().addDays(-1);
    // With a null to date the period is yesterday alone. Patient 4's stay is kept, but the 1400
    // received on other days is not, so the balance is the full 500.
    oneDay.to = QDate();
    AdmissionReportFilter lastDay = period(3);
    // The to date is already today, so this is a period of one day at its upper end. It fails if
    // the end is taken as midnight at the start of today.
    lastDay.from = today();

    const QList<Case> cases = {
        {"style 3 without a doctor: room with doctor as RoomNo; excluded receipts and refunds left "
         "out",
         period(3),
         {{2,
           {{"TotalDays", 3},
            {"RoomNo", "Room 101 Dr Amin"},
            {"PartyTitle", "Alpha Insurance"},
            {"TotalRoomCharges", 3000},
            {"TotalVisitCharges", 600},
            {"TotalCharges", 4326},
            {"TotalRecovery", 1090},
            {"Balance", 3236},
            {"REC", 50},
            {"LIGA", 3},
            {"AcH", 20},
            {"OTA", 10},
            {"SC", 6},
            {"OCV", 15},
            {"HService4", 4}}},
          // a receipt on the to day counts; receipts are the patient's, whichever stay
          {4,
           {{"TotalDays", 1}, {"TotalCharges", 500}, {"TotalRecovery", 1400}, {"Balance", -900}}},
          // admitted today: 0 days shown as 1; no receipts: the balance is the whole charge
          {3,
           {{"TotalDays", 1},
            {"RoomNo", "Room 102 Dr Bashir"},
            {"PartyTitle", QVariant()},
            {"TotalRoomCharges", 800},
            {"TotalVisitCharges", 100},
            {"TotalCharges", 1400},
            {"TotalRecovery", 0},
            {"Balance", 1400}}}},
         {"RoomTitle"}},
        {"style 3 with a doctor: the room title, the panel alone",
         withDoctor,
         {{2, {{"RoomTitle", "Room 101"}, {"PartyTitle", "Alpha Insurance"}}}},
         {"RoomNo"}},
        {"style 2: the panel with the doctor, a patient without panel still shows the doctor",
         period(2),
         {{2, {{"RoomTitle", "Room 101"}, {"PartyTitle", "Alpha Insurance Dr Amin"}}},
          {4, {}},
          {3, {{"PartyTitle", "Dr Bashir"}}}},
         {"RoomNo"}},
        {"discharged: the stays closed in the period",
         discharged,
         {{4,
           {{"TotalDays", 8},
            {"TotalRoomCharges", 4000},
            {"TotalCharges", 4500},
            {"TotalRecovery", 1400},
            {"Balance", 3100}}}}},
        {"no from date: no period, receipts of any date",
         noPeriod,
         {{2, {{"TotalRecovery", 1090}}},
          {4, {}},
          {3, {{"TotalRecovery", 10}, {"Balance", 1390}}}}},
        {"a from date alone is that whole day",
         oneDay,
         {{4, {{"TotalRecovery", 0}, {"Balance", 500}}}}},
        {"an admission late on the last day is in the period", lastDay, {{3, {}}}},
    };
    for (const Case& c : cases)
        check(c);
}

// Sets one optional filter at a time and expects the same patients from three different sources,
// so a filter missing from one of them shows up as extra rows.
TEST_F(AdmissionReportSources, EachFilterNarrowsTheRows) {
    struct FilterCase {
        const char* what;
        // A pointer to member lets the table name the field to set. It fits because these filters
        // share the type std::optional<qint64>.
        std::optional<qint64> AdmissionReportFilter::*field;
        qint64 value;
        QList<qint64> patients;
    };
    const QList<FilterCase> cases = {
        {"doctor", &AdmissionReportFilter::doctor, drAmin, {2}},
        {"admitted by", &AdmissionReportFilter::admitBy, drBashir, {2}},
        {"shift", &AdmissionReportFilter::shift, dayShift, {4, 3}},
        {"room group", &AdmissionReportFilter::roomGroup, kPrivateRoom, {4, 3}},
        {"room", &AdmissionReportFilter::room, room101, {2}},
        {"panel group", &AdmissionReportFilter::panelGroup, kIndoorPanel, {2}},
        {"panel company", &AdmissionReportFilter::panelCompany, alpha, {2}},
    };
    // The same filter narrows every style's source: the bill calculator, the admission and
    // discharge lists and the pharmacy balances.
    for (const int style : {3, 1, 9}) {
        for (const FilterCase& fc : cases) {
            // A fresh filter for each case, so that no earlier restriction remains set.
            AdmissionReportFilter f = period(style);
            f.*(fc.field) = fc.value;
            // The expected rows carry no values: only the patients and their order matter here.
            Case c{fc.what, f, {}};
            for (const qint64 p : fc.patients)
                c.rows << Row{p};
            // The insert puts the new row before the one found and i moves on to that one, so the
            // loop's own step passes it. Without the i++ the same patient would be found again
            // without end. {4, 3} becomes {4, 4, 3}.
            if (style == 1) // the admission list also holds Chand's first, discharged stay
                for (int i = 0; i < c.rows.size(); ++i)
                    if (c.rows[i].patient == 4)
                        c.rows.insert(i++, Row{4});
            check(c);
        }
    }
    // The one discharged stay has no panel, as the Null PartyTitle of style 7 shows, so filtering
    // by a company leaves nothing.
    AdmissionReportFilter discharge = period(7, 1);
    discharge.panelCompany = alpha;
    check({"discharge list with a panel company", discharge, {}});
}

// Status 0 lists patient 4 twice, because the closed stay was also an admission of the period;
// status 1 lists the closed stay once. The style 7 balance is not recomputed from the columns:
// 5000 - 3000 would be 2000, while the stored 1800 already has the discount of 200 off.
TEST_F(AdmissionReportSources, TheAdmissionAndDischargeListsByStatus) {
    AdmissionReportFilter onDischargeDay = period(6, 1);
    // Both ends lie on the day of the discharge, which happened late, so the row appears only if
    // the last day counts to its end.
    onDischargeDay.from = onDischargeDay.to = today().addDays(-2);
    AdmissionReportFilter afterDischarge = period(6, 1);
    // Starts one day after the discharge, the nearest period that must miss it.
    afterDischarge.from = today().addDays(-1);
    const QList<Case> cases = {
        {"style 0 discharged: age and sex in AdmitVNo, joined texts leave out an empty part with "
         "its separator",
         period(0, 1),
         {{4,
           {{"AdmitVNo", "45/F"},
            {"Address", "0321-4"},
            {"PartyName", "Dr Bashir"},
            {"RoomTitle", "Room 102"}}}}},
        {"style 0 admitted: every admission of the period, discharged or not",
         period(0),
         {{4, {}},
          {2,
           {{"AdmitVNo", "30/M"},
            {"Address", "Mall Road, 0300-1"},
            {"PartyName", "Alpha Insurance Dr Amin"},
            {"NICNo", "35202-1"}}},
          {4, {}},
          {3, {{"AdmitVNo", "6 months/M"}, {"Address", "Canal View"}}}}},
        {"style 1: the rates",
         period(1),
         {{4, {}},
          {2,
           {{"AdmitVNo", 1},
            {"PartyTitle", "Dr Amin"},
            {"Remarks", "Appendix"},
            {"SurgeonFee", 2000},
            {"RoomCharges", 1000},
            {"Visits", 200},
            {"Recovery", 50},
            {"Balance", 0}}},
          {4, {}},
          {3, {}}}},
        {"style 7 discharged: the bill with the fees folded and its balance as stored (the "
         "discount "
         "taken off once, by the bill)",
         period(7, 1),
         {{4,
           {{"RoomNo", "Room 102 Dr Bashir"},
            {"PartyTitle", QVariant()},
            {"SurgeonFee", 1300},
            {"AssistantSurgeonFee", 0},
            {"Others", 99},
            {"Pharmacy", 600},
            {"TotalCharges", 5000},
            {"TotalReceipts", 3000},
            {"Balance", 1800}}}},
         {"RoomTitle"}},
        {"style 4 discharged: by admission day, layout A",
         period(4, 1),
         {{4, {{"RoomTitle", "Room 102"}, {"PartyTitle", "Dr Bashir"}}}},
         {"RoomNo"}},
        {"style 4 admitted: no bill without a discharge date", period(4), {}},
        {"style 6 on the discharge day, discharged late that day", onDischargeDay, {{4, {}}}},
        {"style 6 after the discharge day", afterDischarge, {}},
    };
    for (const Case& c : cases)
        check(c);
}

// Styles 8 and 9 are built differently from the lists: style 8 joins two sets of rows, and style 9
// counts only pharmacy money.
TEST_F(AdmissionReportSources, TheActivityOfADayAndThePharmacyBalances) {
    AdmissionReportFilter dischargeDay = period(8);
    // Style 8 reports on the to date. The from date stays 30 days back, yet only that day's bill
    // appears.
    dischargeDay.to = today().addDays(-2);
    AdmissionReportFilter dischargeDayDischarged = dischargeDay;
    dischargeDayDischarged.status = 1;
    // Shared by two cases, since the status must not alter this row. The room charges cover 3 days
    // at 1000 although the report day is two days ago, so the days run up to today. The balance is
    // 7450 - 800 = 6650; the 1000 of TodayReceipts is a separate figure that does not enter it.
    const Values alisActivity = {{"DischargeDate", QVariant()},
                                 {"Visits", 600},
                                 {"RoomCharges", 3000},
                                 {"AdmissionFee", 500},
                                 {"Recovery", 50},
                                 {"ECG", 300},
                                 {"Sugar", 0},
                                 {"TotalCharges", 7450},
                                 {"TotalReceipts", 800},
                                 {"Balance", 6650},
                                 {"TodayReceipts", 1000},
                                 {"RoomNo", "Room 101 Dr Amin"}};
    // The pharmacy balance has the opposite sign to the bill calculator's: receipts less bill, 350
    // - 900 = -550, so a debt is negative.
    const QList<Case> cases = {
        {"the bills of the day, then the patients still admitted; excluded receipts count today",
         dischargeDay,
         {{4,
           {{"SurgeonFee", 1300},
            {"Visits", 400},
            {"RoomCharges", 4000},
            {"Balance", 1800},
            {"TodayReceipts", 1000}}},
          {2, alisActivity}}},
        {"the status chosen does not change the admitted part",
         dischargeDayDischarged,
         {{4, {}}, {2, alisActivity}}},
        {"pharmacy: unsettled sales, pharmacy receipts and returns",
         period(9),
         {{2,
           {{"TotalDays", 3},
            {"RoomNo", "Room 101 Dr Amin"},
            {"TotalMedicineBill", 900},
            {"TotalReceipts", 350},
            {"Balance", -550}}},
          {4, {{"TotalMedicineBill", 0}, {"TotalReceipts", 0}, {"Balance", 0}}},
          {3, {{"TotalDays", 1}, {"Balance", 0}}}}},
    };
    for (const Case& c : cases)
        check(c);

    // Emptied only after the table has run, because its cases count the pharmacy receipts. Of the
    // 350 above, 250 were such receipts and 100 returns, which leaves 100 - 900 = -800.
    gPharmacyReceiptIDs = {};
    check({"no pharmacy receipt type: the returns alone",
           period(9),
           {{2, {{"TotalReceipts", 100}, {"Balance", -800}}}, {4, {}}, {3, {}}}});
}

// The view counts whole days up to today or the discharge, and charges a stay within one day
// as one day; the receipts view splits money received from money paid out.
TEST_F(AdmissionReportSources, TheViewsCountDaysAndSplitReceipts) {
    // The report builds on these day counts. The order by AdmitID lets the rows be compared by
    // position.
    const db::RecordSet stays = conn().query(QStringLiteral(
        "SELECT PatientID, Type, TotalDays, TotalRoomCharges, TotalVisitCharges, TotalCharges "
        "FROM vw_PatientsCurrentStatus ORDER BY AdmitID"));
    struct Stay {
        qint64 patient;
        const char* type;
        int days;
        double roomCharges, visitCharges, totalCharges;
    };
    // Patient 3, admitted today, has 0 days in the view but is charged 800 for one day; the bill
    // calculator shows that same stay as 1 day.
    const QList<Stay> expected = {{2, "ADMIT", 3, 3000, 600, 0},
                                  {3, "ADMIT", 0, 800, 100, 0},
                                  {4, "ADMIT", 8, 4000, 0, 0},
                                  {4, "DISCHARGE", 8, 32000, 3200, 5000},
                                  {4, "ADMIT", 1, 500, 0, 0}};
    // Moving through the rows changes the record set, so the loop works on a copy that is not
    // const.
    db::RecordSet rs = stays;
    // Fatal, because the loop indexes expected by row number and extra rows would read past its
    // end.
    ASSERT_EQ(rs.recordCount(), expected.size());
    int i = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rs.integer(QStringLiteral("PatientID")), expected[i].patient);
        EXPECT_EQ(rs.text(QStringLiteral("Type")), QString::fromLatin1(expected[i].type));
        EXPECT_EQ(rs.integer(QStringLiteral("TotalDays")), expected[i].days);
        EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("TotalRoomCharges")), expected[i].roomCharges);
        EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("TotalVisitCharges")), expected[i].visitCharges);
        EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("TotalCharges")), expected[i].totalCharges);
    }

    // Sums without a GROUP BY give a single row, so the values are read without a loop. Income
    // less the excluded part is 1790 - 700 = 1090, the TotalRecovery that the bill calculator
    // shows for this patient; the 99 paid out is not taken off there.
    const db::RecordSet money = conn().query(QStringLiteral(
        "SELECT SUM(IncomeReceipt) AS Income, SUM(ExpReceipt) AS Paid, "
        "SUM(CASE WHEN ExcludeRecovery <> 0 THEN IncomeReceipt ELSE 0 END) AS Excluded "
        "FROM vw_PatientsIncome WHERE PatientID = 2"));
    EXPECT_DOUBLE_EQ(money.number(QStringLiteral("Income")), 1790);
    EXPECT_DOUBLE_EQ(money.number(QStringLiteral("Paid")), 99);
    EXPECT_DOUBLE_EQ(money.number(QStringLiteral("Excluded")), 700);
}

} // namespace
