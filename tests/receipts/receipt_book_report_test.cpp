// The record sources of the receipt-book vouchers report: one set of documents read through each
// of the ten styles, which filters each part takes, the periods, and the counting summary over
// two sessions.
#include "ReceiptBookReportFixture.h"

#include "receipts/ReceiptBookReportSql.h"

using receipts::ReceiptBookFilters;
using receipts::ReceiptBookReportPieces;
using receipts::ReceiptBookReportSQL;
using receipts::ReceiptBookStyle;

namespace {

const QStringList kBookTextColumns = {"ReceiptDate", "PartyTitle", "PatientName",
                                      "ReceiptTypeTitle"};

class ReceiptBookReportTest : public testsupport::ReceiptBookReportFixture {
protected:
    // The rows of a style as "a|b|c" texts of the columns named, in the statement's order (or,
    // with `sorted`, sorted, for the styles that name no order); a Null cell reads "-".
    QStringList rows(ReceiptBookFilters f, ReceiptBookStyle style, const QStringList& columns,
                     bool sorted = false) {
        f.style = int(style);
        const db::Statement s = ReceiptBookReportSQL(f);
        return testsupport::rowTexts(conn().query(s.sql, s.params), columns, kBookTextColumns,
                                     sorted);
    }
    ReceiptBookFilters all() const { return {}; }
};

const QStringList kBookListing = {"ReceiptVNo",       "PartyTitle", "PatientName",
                                  "ReceiptTypeTitle", "Amount",     "Concession",
                                  "TotalAmount",      "DrAmount",   "NetAmount"};
const QStringList kBookTotals = {"ReceiptTypeID", "ReceiptTypeTitle", "TotalAmount"};

TEST_F(ReceiptBookReportTest, EachStyleGivesItsRowsWithTheSignsOfItsKinds) {
    // Income as stored, expenses with amount and total negated and their remarks as the type;
    // a patient the register lacks empties the number-and-name column.
    EXPECT_EQ(rows(all(), ReceiptBookStyle::DetailA, kBookListing, true),
              (QStringList{"1|Dr. Hina|12 - Ayesha Khan|ECG / Treatment|500|0|500|250|250",
                           "1|Dr. Hina|13 - Bilal Shah|ECG / Treatment|500|0|500|250|250",
                           "2|Dr. Hina|12 - Ayesha Khan|Laboratory 2|150|50|100|50|50",
                           "2|Dr. Omar|-|Laboratory|300|0|300|150|150",
                           "3|Dr. Hina|12 - Ayesha Khan|Refund|-100|0|-100|50|50",
                           "4|Dr. Omar|12 - Ayesha Khan|ECG / Treatment|50|0|50|25|25"}));
    // One row per day, party, kind and amount, by day and amount; expenses counted negative.
    EXPECT_EQ(rows(all(), ReceiptBookStyle::DetailB,
                   {"ReceiptDate", "PartyTitle", "TotalAmount", "COUNT", "NetAmount"}),
              (QStringList{"2026-03-09|Dr. Omar|50|1|50", "2026-03-09|Dr. Hina|100|-1|-100",
                           "2026-03-09|Dr. Omar|300|1|300", "2026-03-09|Dr. Hina|500|1|500",
                           "2026-03-10|Dr. Hina|100|1|100", "2026-03-10|Dr. Hina|500|1|500"}));
    EXPECT_EQ(rows(all(), ReceiptBookStyle::Summary, kBookTotals),
              (QStringList{"3|ECG / Treatment|950", "8|Laboratory|300", "16|Laboratory 2|100"}));
    EXPECT_EQ(rows(all(), ReceiptBookStyle::SummaryJV, kBookTotals),
              (QStringList{"8|Laboratory|-80", "16|Laboratory 2|200"}));
    // Every kind of document whose patient is registered; income and the 'Dr' journal (which
    // counts as income, as in the journal styles above) positive, the rest negative.
    const QStringList detail = {"ReceiptTypeTitle", "ReceiptVNo", "PatientID", "PatientName",
                                "TotalAmount"};
    const QStringList typeDetail = {
        "ECG / Treatment|1|12|Ayesha Khan|500",  "ECG / Treatment|1|13|Bilal Shah|500",
        "ECG / Treatment|3|12|Ayesha Khan|-100", "ECG / Treatment|4|12|Ayesha Khan|50",
        "Laboratory 2|1|12|Ayesha Khan|200",     "Laboratory 2|2|12|Ayesha Khan|100",
        "Laboratory|2|13|Bilal Shah|-80"};
    EXPECT_EQ(rows(all(), ReceiptBookStyle::DetailC, detail, true), typeDetail);
    EXPECT_EQ(rows(all(), ReceiptBookStyle::DetailD, detail, true), typeDetail);
    const QStringList byTitle = rows(all(), ReceiptBookStyle::DetailC, {"ReceiptTypeTitle"});
    EXPECT_EQ(byTitle.first(), QStringLiteral("ECG / Treatment"));
    EXPECT_EQ(byTitle.last(), QStringLiteral("Laboratory 2"));
    // Journals: debits as they stand, credits negated.
    EXPECT_EQ(rows(all(), ReceiptBookStyle::JVDetail, kBookListing, true),
              (QStringList{"1|Dr. Hina|12 - Ayesha Khan|Laboratory 2|200|0|200|100|100",
                           "2|Dr. Omar|13 - Bilal Shah|Laboratory|-80|0|-80|-40|-40"}));
    // Laboratory totals: OPD receipts, panel journals unsigned (200 + 80), in-door lines above 0
    // of charge 16 (400 + 250).
    EXPECT_EQ(
        rows(all(), ReceiptBookStyle::LabSummary, kBookTotals),
        (QStringList{"3|IN-Door Lab Tests|650", "1|OPD Lab Tests|400", "2|Panel Lab Tests|280"}));
    EXPECT_EQ(rows(all(), ReceiptBookStyle::LabDetail, kBookListing, true),
              (QStringList{"1|Dr. Hina|12 - Ayesha Khan|Laboratory 2|200|0|200|100|100",
                           "1|Dr. Hina|13 - Bilal Shah|IN-DOOR LAB TESTS|400|0|400|0|400",
                           "2|Dr. Hina|12 - Ayesha Khan|Laboratory 2|150|50|100|50|50",
                           "2|Dr. Omar|-|Laboratory|300|0|300|150|150",
                           "2|Dr. Omar|12 - Ayesha Khan|IN-DOOR LAB TESTS|250|0|250|0|250",
                           "2|Dr. Omar|13 - Bilal Shah|Laboratory|80|0|80|40|40"}));
    ReceiptBookFilters outside;
    outside.style = 10;
    EXPECT_TRUE(ReceiptBookReportSQL(outside).sql.isEmpty());
    outside.style = -1;
    EXPECT_TRUE(ReceiptBookReportSQL(outside).sql.isEmpty());
}

TEST_F(ReceiptBookReportTest, CounterSummaryCountsNumbersPerTypeAndKindOverTwoSessions) {
    // Number 1 of consultations is used in both sessions, 4 once: one row of two numbers with
    // the sum of all three amounts; journals signed by their side.
    EXPECT_EQ(
        rows(all(), ReceiptBookStyle::CounterSummary,
             {"ReceiptTypeID", "ReceiptTypeTitle", "QTY", "Amount", "SortBy"}, true),
        (QStringList{"16|Laboratory 2 >>> DR|1|200|3", "16|Laboratory 2 >>> REC|1|150|0",
                     "3|ECG / Treatment >>> EXP|1|-100|1", "3|ECG / Treatment >>> REC|2|1050|0",
                     "8|Laboratory >>> CR|1|-80|4", "8|Laboratory >>> REC|1|300|0"}));
    // Within a title the kinds come by their sort key.
    EXPECT_EQ(rows(all(), ReceiptBookStyle::CounterSummary, {"SortBy"}).mid(0, 2),
              (QStringList{"1", "0"}));
    ReceiptBookFilters f;
    f.from = kDay2;
    EXPECT_EQ(
        rows(f, ReceiptBookStyle::CounterSummary, {"ReceiptTypeTitle", "QTY", "Amount"}, true),
        (QStringList{"ECG / Treatment >>> REC|1|500", "Laboratory 2 >>> REC|1|150",
                     "Laboratory >>> CR|1|-80"}));
}

TEST_F(ReceiptBookReportTest, EachPartTakesOnlyTheFiltersThatApplyToIt) {
    const auto count = [&](const ReceiptBookFilters& f, ReceiptBookStyle style) {
        return rows(f, style,
                    {style == ReceiptBookStyle::CounterSummary ? "Amount" : "TotalAmount"}, true);
    };
    // A region narrows the listings (and the lab detail) to its doctor and leaves the styles
    // without the parties' view as they are.
    ReceiptBookFilters region;
    region.region = region_;
    EXPECT_EQ(rows(region, ReceiptBookStyle::DetailA, {"PartyTitle"}, true),
              (QStringList{"Dr. Hina", "Dr. Hina", "Dr. Hina", "Dr. Hina"}));
    EXPECT_EQ(rows(region, ReceiptBookStyle::DetailB, {"PartyTitle"}).size(), 4);
    EXPECT_EQ(rows(region, ReceiptBookStyle::JVDetail, {"PartyTitle"}), QStringList{"Dr. Hina"});
    for (ReceiptBookStyle s : {ReceiptBookStyle::Summary, ReceiptBookStyle::SummaryJV,
                               ReceiptBookStyle::DetailC, ReceiptBookStyle::DetailD,
                               ReceiptBookStyle::CounterSummary, ReceiptBookStyle::LabSummary})
        EXPECT_EQ(count(region, s), count(all(), s)) << int(s);
    EXPECT_EQ(
        rows(region, ReceiptBookStyle::LabDetail, {"PartyTitle"}, true),
        (QStringList{"Dr. Hina", "Dr. Hina", "Dr. Hina", "Dr. Omar"})); // the in-door line stays

    // A receipt type narrows every style but the laboratory ones, which keep their own types.
    ReceiptBookFilters type;
    type.receiptType = kConsultation;
    EXPECT_EQ(rows(type, ReceiptBookStyle::Summary, kBookTotals),
              QStringList{"3|ECG / Treatment|950"});
    EXPECT_TRUE(rows(type, ReceiptBookStyle::SummaryJV, kBookTotals).isEmpty());
    EXPECT_EQ(count(type, ReceiptBookStyle::LabSummary),
              count(all(), ReceiptBookStyle::LabSummary));
    EXPECT_EQ(count(type, ReceiptBookStyle::LabDetail), count(all(), ReceiptBookStyle::LabDetail));

    // The patient kind narrows the receipt-book parts only.
    ReceiptBookFilters inDoor;
    inDoor.patientKind = 1;
    EXPECT_EQ(rows(inDoor, ReceiptBookStyle::LabSummary, kBookTotals),
              (QStringList{"3|IN-Door Lab Tests|650", "1|OPD Lab Tests|300"}));
    inDoor.patientKind = 0;
    EXPECT_EQ(rows(inDoor, ReceiptBookStyle::DetailA, {"ReceiptVNo"}).size(), 5);

    // A typed number of no patient empties the receipt-book parts; the in-door parts follow the
    // patient chosen in the list, here none.
    ReceiptBookFilters typed;
    typed.typedPatient = 777;
    EXPECT_EQ(rows(typed, ReceiptBookStyle::LabDetail, {"ReceiptTypeTitle"}),
              (QStringList{"IN-DOOR LAB TESTS", "IN-DOOR LAB TESTS"}));
    EXPECT_EQ(rows(typed, ReceiptBookStyle::LabSummary, kBookTotals),
              QStringList{"3|IN-Door Lab Tests|650"});
    ReceiptBookFilters chosen;
    chosen.patient = kBilal;
    EXPECT_EQ(
        rows(chosen, ReceiptBookStyle::LabSummary, kBookTotals),
        (QStringList{"3|IN-Door Lab Tests|400", "1|OPD Lab Tests|400", "2|Panel Lab Tests|280"}));
    ReceiptBookFilters unregistered;
    unregistered.typedPatient = kUnregistered;
    EXPECT_EQ(rows(unregistered, ReceiptBookStyle::DetailA, {"ReceiptVNo", "PatientName"}),
              QStringList{"2|-"});

    // Shift, party, business unit and panel filters reach the in-door parts as the Part says.
    ReceiptBookFilters night;
    night.shift = night_;
    EXPECT_EQ(
        rows(night, ReceiptBookStyle::LabSummary, kBookTotals),
        (QStringList{"3|IN-Door Lab Tests|250", "1|OPD Lab Tests|300", "2|Panel Lab Tests|80"}));
    ReceiptBookFilters hina;
    hina.party = hina_;
    EXPECT_EQ(
        rows(hina, ReceiptBookStyle::LabSummary, kBookTotals),
        (QStringList{"3|IN-Door Lab Tests|400", "1|OPD Lab Tests|100", "2|Panel Lab Tests|200"}));
    ReceiptBookFilters unit;
    unit.businessUnit = 2;
    EXPECT_EQ(rows(unit, ReceiptBookStyle::LabSummary, kBookTotals),
              QStringList{"3|IN-Door Lab Tests|650"});
    ReceiptBookFilters group;
    group.panelGroup = 424242;
    EXPECT_TRUE(rows(group, ReceiptBookStyle::DetailA, {"ReceiptVNo"}).isEmpty());
}

TEST_F(ReceiptBookReportTest, PeriodsAreWholeDays) {
    ReceiptBookFilters day1;
    day1.from = kDay1; // From alone: that day
    EXPECT_EQ(rows(day1, ReceiptBookStyle::DetailA, {"ReceiptVNo"}, true),
              (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(
        rows(day1, ReceiptBookStyle::LabSummary, kBookTotals),
        (QStringList{"3|IN-Door Lab Tests|-", "1|OPD Lab Tests|300", "2|Panel Lab Tests|200"}));
    // The To day runs to its end: the bill discharged at 23:59:30 is inside.
    ReceiptBookFilters both;
    both.from = kDay1;
    both.to = kDay2;
    EXPECT_EQ(rows(both, ReceiptBookStyle::LabSummary, kBookTotals),
              rows(all(), ReceiptBookStyle::LabSummary, kBookTotals));
    ReceiptBookFilters day2 = both;
    day2.from = kDay2;
    EXPECT_EQ(rows(day2, ReceiptBookStyle::LabSummary, kBookTotals).first(),
              QStringLiteral("3|IN-Door Lab Tests|650"));
    // To before From: nothing passes, and the lab summary keeps its one in-door row, empty.
    ReceiptBookFilters reversed;
    reversed.from = kDay2;
    reversed.to = kDay1;
    EXPECT_TRUE(rows(reversed, ReceiptBookStyle::DetailA, {"ReceiptVNo"}).isEmpty());
    EXPECT_EQ(rows(reversed, ReceiptBookStyle::LabSummary, kBookTotals),
              QStringList{"3|IN-Door Lab Tests|-"});
    // From empty: everything, whatever To holds.
    ReceiptBookFilters open;
    open.to = kDay1;
    EXPECT_EQ(rows(open, ReceiptBookStyle::DetailA, {"ReceiptVNo"}).size(), 6);
}

// The long listings read in two pieces, the first a few receipts found ahead, give the whole
// statement's rows in its order wherever the first piece ends: within a title two types share
// but for case (their rows interleaved by number), past a receipt the listing leaves out (a
// patient the register lacks, a doctor outside the region), and, with no more receipts than the
// piece holds or ending on a type without a title, none (the listing read whole).
TEST_F(ReceiptBookReportTest, TheLongListingsInTwoPiecesGiveTheWholeStatementsRows) {
    const qint64 upper = key("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, Discontinue) "
                             "VALUES ('LABORATORY', 0)",
                             "ReceiptTypeID");
    document(1, 5, kDay1, "REC", omar_, kBilal, upper, 70, 0, "", 0, morning_);
    document(2, 3, kDay2, "REC", hina_, kAyesha, kLab, 90, 0, "", 0, morning_);
    document(2, 4, kDay2, "REC", hina_, kAyesha, upper, 40, 0, "", 0, night_);
    document(2, 5, kDay2, "EXP", omar_, kBilal, kLab, 30, 0, "Refund", 0, night_);
    // A type without a title: first on one engine, last on the other.
    const qint64 untitled =
        key("INSERT INTO gen_ReceiptTypesInfo (Discontinue) VALUES (0)", "ReceiptTypeID");
    document(2, 6, kDay2, "REC", hina_, kBilal, untitled, 20, 0, "", 0, night_);
    document(2, 7, kDay2, "REC", hina_, kAyesha, untitled, 10, 0, "", 0, night_);
    const QStringList columns = {"ReceiptID", "ReceiptTypeTitle", "PatientName", "TotalAmount"};
    const auto texts = [&](const db::Statement& s) {
        return testsupport::rowTexts(conn().query(s.sql, s.params), columns, kBookTextColumns,
                                     false);
    };
    ReceiptBookFilters region;
    region.region = region_;
    ReceiptBookFilters day2;
    day2.from = kDay2;
    for (const ReceiptBookStyle style :
         {ReceiptBookStyle::DetailA, ReceiptBookStyle::DetailC, ReceiptBookStyle::DetailD}) {
        for (ReceiptBookFilters f : {all(), region, day2}) {
            f.style = int(style);
            const QStringList whole = texts(ReceiptBookReportSQL(f));
            ASSERT_GE(whole.size(), 3) << int(style);
            bool pieced = false;
            for (qsizetype first = 1; first <= 16; ++first) {
                const QVector<db::Statement> pieces = ReceiptBookReportPieces(conn(), f, first);
                if (pieces.isEmpty())
                    continue;
                pieced = true;
                ASSERT_EQ(pieces.size(), 2);
                const QStringList head = texts(pieces.first());
                EXPECT_LE(head.size(), first) << int(style) << " " << first;
                EXPECT_EQ(head + texts(pieces.last()), whole) << int(style) << " " << first;
            }
            EXPECT_TRUE(pieced) << int(style);
            EXPECT_TRUE(ReceiptBookReportPieces(conn(), f, 16).isEmpty()) << int(style);
        }
    }
    // The order within the shared title is the receipts' own.
    ReceiptBookFilters c;
    c.style = int(ReceiptBookStyle::DetailC);
    EXPECT_EQ(
        texts(ReceiptBookReportSQL(c)).filter(QStringLiteral("|laboratory|"), Qt::CaseInsensitive),
        (QStringList{"8|Laboratory|Bilal Shah|-80", "9|LABORATORY|Bilal Shah|70",
                     "10|Laboratory|Ayesha Khan|90", "11|LABORATORY|Ayesha Khan|40",
                     "12|Laboratory|Bilal Shah|-30"}));
    for (const ReceiptBookStyle style : {ReceiptBookStyle::DetailB, ReceiptBookStyle::Summary,
                                         ReceiptBookStyle::JVDetail, ReceiptBookStyle::LabDetail}) {
        c.style = int(style);
        EXPECT_TRUE(ReceiptBookReportPieces(conn(), c, 1).isEmpty()) << int(style);
    }
}

TEST_F(ReceiptBookReportTest, EveryValueIsBound) {
    ReceiptBookFilters f;
    f.patientKind = 0;
    f.from = kDay1;
    f.to = kDay2;
    f.region = f.xRayOperator = f.filmSize = f.letter = f.party = f.receiptType = f.shift =
        f.typedPatient = f.businessUnit = f.panelGroup = f.panelCompany = f.patient = 424242;
    for (int style = 0; style <= 9; ++style) {
        f.style = style;
        const db::Statement s = ReceiptBookReportSQL(f);
        EXPECT_FALSE(s.sql.contains(QStringLiteral("424242"))) << style;
        EXPECT_TRUE(s.params.contains(QVariant(qint64(424242)))) << style;
        EXPECT_EQ(s.sql.count(QLatin1Char('?')), s.params.size()) << style;
        EXPECT_NO_THROW(conn().query(s.sql, s.params)) << style;
    }
}

} // namespace
