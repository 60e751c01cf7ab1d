// The record sources of the doctor incentive report: receipt lines with and without the panel,
// daily fee counts, type totals and detail, and the monthly case counts of receipts, treatments
// and admissions, with the filters each takes.
#include "ReceiptBookReportFixture.h"

#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"
#include "receipts/DoctorIncentiveSql.h"

using receipts::DoctorIncentiveSQL;
using receipts::IncentiveFilters;
using receipts::IncentiveStyle;

namespace {

// All five receipts carry this one day, and the admissions lie on it or the day after. It falls in
// March, which is why month number 3 recurs in the expected case counts.
const QDate kFeeDay(2026, 3, 10);
constexpr qint64 kIncentiveLabType = 8;  // 'Laboratory' of the delivered types
constexpr qint64 kIncentiveAdmitFee = 6; // 'Admission Fee'

// SetUp fills one small set of rows for the three tests, and the expected texts are worked out
// from it by hand. A receipt, treatment or admission added there changes totals and counts in
// several tests at once.
class DoctorIncentiveTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before the connection is used.
        if (HasFatalFailure())
            return;
        // Number 12 is repeated as a literal in the treatment, admission and receipt inserts, and
        // shows up in the lines as "12 - Ayesha Khan".
        conn().execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) "
                                      "VALUES (12, 'Ayesha Khan', 0)"));
        // Region, area and sector form a chain: the area keeps the region's id and the sector the
        // area's, so they must be inserted in this order.
        region_ = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('North')"), {},
            QStringLiteral("RegionID"));
        area_ = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_AreaInfo (AreaTitle, RegionID) VALUES ('Model Town', ?)"),
            {region_}, QStringLiteral("AreaID"));
        sector_ = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_SectorInfo (SectorTitle, AreaID, ShowInReceipt) VALUES "
                           "('Doctors', ?, 1)"),
            {area_}, QStringLiteral("SectorID"));
        // Dr. Hina has an area and a sector, Dr. Omar has Null for both. Any filter by place can
        // therefore keep her receipts and must drop his.
        hina_ = party("Dr. Hina", area_, sector_);
        omar_ = party("Dr. Omar", QVariant(), QVariant());
        panel_ = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO PanelCompany (PanelCompanyName, GID) VALUES ('Allied Insurance', 1)"),
            {}, QStringLiteral("PanelCompanyID"));
        // Three fees of one doctor on one day, one without a fee, another doctor's panel receipt.
        for (double fee : {500.0, 300.0, 500.0})
            receipt(hina_, kIncentiveLabType, fee, 0);
        // A Null fee is not a fee of 0: the row tests how each style treats a missing amount, as a
        // dash, as 0 or as a group that counts none.
        receipt(hina_, kIncentiveLabType, QVariant(), 0);
        receipt(omar_, kIncentiveAdmitFee, 200, panel_);
        // Treatments of March in two years and of January; admissions around the day.
        for (const QDate& d : {QDate(2025, 3, 5), QDate(2026, 3, 5), QDate(2026, 1, 20)})
            conn().execute(QStringLiteral("INSERT INTO data_PatientTreatmentInfo (TreatmentDate, "
                                          "PatientID, PartyID, Type) "
                                          "VALUES (?, 12, ?, 'TREATMENT')"),
                           {d, hina_});
        // With the range ending on the fee day, 18:00 tells a comparison by day from one against
        // midnight, 9:00 the next day tests the upper end, and the discharge tests the Type
        // filter.
        for (const auto& [when, type] :
             {std::pair{QDateTime(kFeeDay, QTime(18, 0)), "ADMIT"},
              std::pair{QDateTime(kFeeDay.addDays(1), QTime(9, 0)), "ADMIT"},
              std::pair{QDateTime(kFeeDay, QTime(10, 0)), "DISCHARGE"}})
            conn().execute(QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, "
                                          "DischargeDate, PatientID, "
                                          "PartyID, Type) VALUES (?, ?, ?, 12, ?, ?)"),
                           {++number_, when, when.addDays(2), hina_, QString::fromLatin1(type)});
    }
    qint64 party(const char* title, const QVariant& area, const QVariant& sector) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AreaID, SectorID, "
                           "Discontinue) VALUES (?, ?, ?, ?, 0)"),
            {++code_, QString::fromLatin1(title), area, sector}, QStringLiteral("PartyID"));
    }
    void receipt(qint64 doctor, qint64 type, const QVariant& fee, qint64 panel) {
        conn().execute(QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, "
                                      "SessionID, PatientID, PartyID, "
                                      "ReceiptTypeID, PanelCompanyID, Amount, TotalAmount, "
                                      "DrPercent, DrAmount, NetAmount, Type) "
                                      "VALUES (?, ?, 1, 12, ?, ?, ?, ?, ?, 40, ?, ?, 'REC')"),
                       {kFeeDay, ++number_, doctor, type, panel, fee, fee,
                        fee.isNull() ? QVariant() : QVariant(fee.toDouble() * 0.4),
                        fee.isNull() ? QVariant() : QVariant(fee.toDouble() * 0.6)});
    }
    // The filters come in by value, so setting the style here leaves the caller's copy as it was
    // and one filter set can be run through several styles.
    db::RecordSet run(IncentiveFilters f, IncentiveStyle style) {
        f.style = int(style);
        const db::Statement s = DoctorIncentiveSQL(f, db::Dialect(conn()));
        return conn().query(s.sql, s.params);
    }
    // The rows as "a|b" texts of the columns named; a Null cell reads "-".
    QStringList rows(const IncentiveFilters& f, IncentiveStyle style, const QStringList& columns,
                     bool sorted = false) {
        return testsupport::rowTexts(
            run(f, style), columns,
            {"PartyTitle", "PatientName", "ReceiptTypeTitle", "PanelCompanyName", "mymonthName"},
            sorted);
    }
    // From and To are the same day, and the tests still expect that day's receipts, so both ends
    // of the range count as inside.
    IncentiveFilters day() const {
        IncentiveFilters f;
        f.from = f.to = kFeeDay;
        return f;
    }

    qint64 region_ = 0, area_ = 0, sector_ = 0, hina_ = 0, omar_ = 0, panel_ = 0;
    // Both counters are raised before use: the first party code is 701, the five receipts take
    // numbers 1 to 5 and the admissions go on with 6 to 8.
    int code_ = 700, number_ = 0;
};

TEST_F(DoctorIncentiveTest, DailyFeeCountsGroupEachFeeAndLeaveOutAMissingOne) {
    for (IncentiveStyle style : {IncentiveStyle::G, IncentiveStyle::H}) {
        IncentiveFilters f = day();
        // Without the doctor Omar's fee of 200 would add a third group.
        f.party = hina_;
        // NetAmount in these styles is the sum of the group's fees, not the stored net share: the
        // two fees of 500 give 1000, where the stored shares would give 600.
        QStringList fees = rows(f, style, {"TotalAmount", "COUNT", "NetAmount"});
        // The receipt without a fee makes a group that counts none; its place among the fees
        // is each engine's place for an empty value.
        EXPECT_TRUE(fees.removeOne(QStringLiteral("-|0|-")))
            << fees.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(fees, (QStringList{"300|1|300", "500|2|1000"})) << int(style);
    }
    // A missing fee counts 0 in the type totals and the type detail.
    EXPECT_EQ(rows(day(), IncentiveStyle::D, {"ReceiptTypeTitle", "TotalAmount"}),
              (QStringList{"Admission Fee|200", "Laboratory|1300"}));
    // The detail keeps one row for each receipt, so 500 appears twice and the missing fee shows as
    // 0. In the totals the same rows make 500 + 300 + 500 + 0 = 1300.
    EXPECT_EQ(rows(day(), IncentiveStyle::E, {"ReceiptTypeTitle", "TotalAmount"}, true),
              (QStringList{"Admission Fee|200", "Laboratory|0", "Laboratory|300", "Laboratory|500",
                           "Laboratory|500"}));
}

TEST_F(DoctorIncentiveTest, ThePlaceOfTheDoctorNarrowsAllButTheTypeTotalsAndDetail) {
    const QStringList lines = {"PartyTitle",  "PatientName", "ReceiptTypeTitle",
                               "TotalAmount", "DrAmount",    "NetAmount"};
    EXPECT_EQ(rows(day(), IncentiveStyle::A, lines, true),
              (QStringList{"Dr. Hina|12 - Ayesha Khan|Laboratory|-|-|-",
                           "Dr. Hina|12 - Ayesha Khan|Laboratory|300|120|180",
                           "Dr. Hina|12 - Ayesha Khan|Laboratory|500|200|300",
                           "Dr. Hina|12 - Ayesha Khan|Laboratory|500|200|300",
                           "Dr. Omar|12 - Ayesha Khan|Admission Fee|200|80|120"}));
    // Pointers to members let one body try the three filters. Each pass starts from a fresh day(),
    // so only one place is set at a time and each has to narrow the rows by itself.
    for (auto set :
         {&IncentiveFilters::region, &IncentiveFilters::area, &IncentiveFilters::sector}) {
        IncentiveFilters f = day();
        f.*set = set == &IncentiveFilters::region ? region_
                 : set == &IncentiveFilters::area ? area_
                                                  : sector_;
        // The names are sorted and "Dr. Omar" comes after "Dr. Hina", so her name in the last row
        // proves that none of his is left. last() needs at least one row, which her receipts
        // supply.
        for (IncentiveStyle s :
             {IncentiveStyle::A, IncentiveStyle::F, IncentiveStyle::G, IncentiveStyle::J})
            EXPECT_EQ(rows(f, s, {"PartyTitle"}, true).last(), QStringLiteral("Dr. Hina"))
                << int(s);
        // The totals and the detail must equal those of the unfiltered day, Omar's 200 included,
        // although a place is set.
        EXPECT_EQ(rows(f, IncentiveStyle::D, {"TotalAmount"}),
                  rows(day(), IncentiveStyle::D, {"TotalAmount"}));
        EXPECT_EQ(rows(f, IncentiveStyle::E, {"TotalAmount"}, true),
                  rows(day(), IncentiveStyle::E, {"TotalAmount"}, true));
    }
    // Style F is style A with the panel company beside the doctor.
    db::RecordSet a = run(day(), IncentiveStyle::A);
    db::RecordSet f = run(day(), IncentiveStyle::F);
    EXPECT_FALSE(a.hasField(QStringLiteral("PanelCompanyName")));
    // This one is an ASSERT because the next line reads field 5 by its position.
    ASSERT_EQ(f.fieldCount(), a.fieldCount() + 1);
    // The name is compared in lower case because PostgreSQL folds unquoted column names to lower
    // case.
    EXPECT_EQ(f.fieldName(5).toLower(), QStringLiteral("panelcompanyname"));
    EXPECT_TRUE(rows(day(), IncentiveStyle::F, {"PanelCompanyName"})
                    .contains(QStringLiteral("Allied Insurance")));
    // The same rows in both styles show that taking in the panel company loses none of the
    // receipts that have no panel.
    EXPECT_EQ(rows(day(), IncentiveStyle::F, lines, true),
              rows(day(), IncentiveStyle::A, lines, true));
    // Other filters, and a style outside the list.
    IncentiveFilters typed = day();
    // A typed patient of 0 acts as a filter and does not mean "all patients": the day's receipts
    // belong to patient 12, so nothing is found.
    typed.typedPatient = 0;
    EXPECT_TRUE(rows(typed, IncentiveStyle::A, {"ReceiptID"}).isEmpty());
    IncentiveFilters outside;
    outside.style = 11;
    EXPECT_TRUE(DoctorIncentiveSQL(outside, db::Dialect(conn())).sql.isEmpty());
}

TEST_F(DoctorIncentiveTest, CaseCountsComePerMonthOfTheYearWithEnglishNames) {
    const QStringList cols = {"ReceiptTypeID", "ReceiptTypeTitle", "mymonthNo", "mymonthName",
                              "MyCount"};
    // The range spans two years on purpose: the treatments of March 2025 and March 2026 fall into
    // one row with a count of 2, as rows are grouped by month of the year and not by year and
    // month.
    IncentiveFilters f;
    f.from = QDate(2025, 1, 1);
    f.to = QDate(2026, 12, 31);
    f.receiptType = receipts::kTreatmentCasesType;
    f.businessUnit = 5; // not looked at by the treatments nor the admissions
    EXPECT_EQ(rows(f, IncentiveStyle::K, cols),
              (QStringList{"3|Lithotripsy|1|January|1", "3|Lithotripsy|3|March|2"}));
    // An admission at 18:00 on the To day is counted; the one the day after, and a discharge, not.
    f.from = kFeeDay.addDays(-3);
    f.to = kFeeDay;
    f.receiptType = receipts::kAdmissionCasesType;
    EXPECT_EQ(rows(f, IncentiveStyle::K, cols), QStringList{"9|Operative|3|March|1"});
    // Any other type counts the receipts per type; the doctor's place narrows them.
    IncentiveFilters receipts = day();
    // Laboratory counts 4, the receipt without a fee included: this style counts receipts, while
    // the daily fee counts leave a missing fee uncounted.
    EXPECT_EQ(rows(receipts, IncentiveStyle::K, cols, true),
              (QStringList{"6|Admission Fee|3|March|1", "8|Laboratory|3|March|4"}));
    receipts.region = region_;
    EXPECT_EQ(rows(receipts, IncentiveStyle::K, cols), QStringList{"8|Laboratory|3|March|4"});
    // Every month's name, as English on both engines.
    const db::Dialect d(conn());
    // The expression consists of a bare parameter, which has no type of its own on a server that
    // checks types. The cast gives it one, while SQLite takes the placeholder as it is.
    const QString date = conn().engine() == db::Engine::SQLite ? QStringLiteral("?")
                                                               : QStringLiteral("CAST(? AS DATE)");
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << conn()
                     .scalar(QStringLiteral("SELECT ") + d.monthName(date), {QDate(2026, m, 15)})
                     .toString();
    EXPECT_EQ(names, (QStringList{"January", "February", "March", "April", "May", "June", "July",
                                  "August", "September", "October", "November", "December"}));
}

} // namespace
