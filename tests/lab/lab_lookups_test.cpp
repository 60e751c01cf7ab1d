// The laboratory's look-ups: rates, default results and previous results.
#include "TestDatabase.h"

#include "lab/LabLookups.h"
#include "platform/db/RecordSet.h"

namespace {

// The tests share one path: rows are written straight into the tables through exec(), the look-up
// functions are called without a connection argument, and the outcome is read back from a return
// value or from the line columns. This only works because those functions reach the same database
// as conn().
class LabLookups : public testsupport::DatabaseTest {
protected:
    // The values are bound to the ? marks in the order given, so a text with a quote in it needs
    // no escaping here.
    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }
};

TEST_F(LabLookups, RatesAndDefaultValuesAnswerTheirValueOrTheNothingFoundDefault) {
    exec(QStringLiteral(
        "INSERT INTO gen_TestCategoryInfo (TestCategoryID, TestCategoryTitle, TestRate) "
        "VALUES (2, 'Haematology', 450)"));
    exec(QStringLiteral("INSERT INTO gen_TestsInfo (TestID, TestTitle, TestRate, DefaultValueT) "
                        "VALUES (3, 'CBC', NULL, 'Normal')"));
    exec(QStringLiteral(
        "INSERT INTO gen_TestsInfo (TestID, TestTitle, TestRate) VALUES (5, 'ESR', 120.5)"));
    // Category 9 has no row and test 3 has a row whose rate is NULL; both answer 0. A caller
    // therefore cannot tell an unknown item from one without a rate.
    EXPECT_DOUBLE_EQ(GetTestCategoryRate(2), 450);
    EXPECT_DOUBLE_EQ(GetTestCategoryRate(9), 0);
    EXPECT_DOUBLE_EQ(GetTestRate(3), 0);
    EXPECT_DOUBLE_EQ(GetTestRate(5), 120.5);
    EXPECT_EQ(GetTestDefaultValue(3), QStringLiteral("Normal"));
    EXPECT_EQ(GetTestDefaultValue(4), QString());
}

// "Latest" goes by booking number, not by sample date. Bookings 10, 12 and 15 were sampled before
// 1 June 10:00, so the two highest numbers win: 15 fills the second pair of columns and 12 the
// third. Booking 10 is left out although its May sample is the most recent.
TEST_F(LabLookups, PreviousTestResultsComeFromTheTwoLatestEarlierBookings) {
    const QDateTime newSample(QDate(2025, 6, 1), QTime(10, 0));
    const auto booking = [&](int id, const QDateTime& sample, const QString& value) {
        exec(QStringLiteral(
                 "INSERT INTO data_PatientTestsInfo (PatientTestID, PatientID, SampleDate, "
                 "PatientReportDate) VALUES (?, 8, ?, ?)"),
             {id, sample, QDateTime(sample.date(), QTime(0, 0))});
        exec(QStringLiteral(
                 "INSERT INTO data_PatientTestsDetail (PatientTestID, TestID, PatientValue) "
                 "VALUES (?, 3, ?)"),
             {id, value});
    };
    booking(10, QDateTime(QDate(2025, 5, 1), QTime(9, 0)), QStringLiteral("ten"));
    // The apostrophe shows that a result copied from one booking to another arrives unchanged.
    booking(15, QDateTime(QDate(2025, 3, 1), QTime(9, 0)), QStringLiteral("fifteen's"));
    booking(12, QDateTime(QDate(2025, 4, 1), QTime(9, 0)), QStringLiteral("twelve"));
    // The comparison with the new sample time is strict. Booking 14 has a higher number than 12,
    // so it would take a column if equal times counted.
    booking(14, newSample, QStringLiteral("same time: not earlier"));
    booking(20, newSample, QString());
    exec(QStringLiteral(
        "INSERT INTO data_PatientTestsDetail (PatientTestID, TestCategoryID) VALUES (20, 1)"));

    UpdatePreviousTestResults(20, 8, newSample);
    auto rs = conn().query(
        QStringLiteral("SELECT Head2, PatientValue2, Head3, PatientValue3 FROM "
                       "data_PatientTestsDetail WHERE PatientTestID = 20 AND TestID = 3"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("PatientValue2"), QStringLiteral("fifteen's"));
    EXPECT_EQ(rs.text("PatientValue3"), QStringLiteral("twelve"));
    EXPECT_EQ(rs.text("Head2"),
              QStringLiteral("01-Mar-2025")); // reported at midnight: the date alone
    EXPECT_EQ(rs.text("Head3"), QStringLiteral("01-Apr-2025"));
    // The category-only line saved beside them keeps its columns empty.
    EXPECT_TRUE(conn()
                    .scalar(QStringLiteral(
                        "SELECT Head2 FROM data_PatientTestsDetail WHERE PatientTestID = 20 "
                        "AND TestID IS NULL"))
                    .isNull());
}

// An empty result still counts as an earlier one: the heading shows when it was reported and the
// value under it stays empty. The report time 14:05:40 is written as 02:05 PM, with the seconds
// dropped.
TEST_F(LabLookups, AnEmptyEarlierResultGivesAnEmptyValueUnderItsReportTime) {
    exec(QStringLiteral("INSERT INTO data_PatientTestsInfo (PatientTestID, PatientID, SampleDate, "
                        "PatientReportDate) "
                        "VALUES (1, 8, ?, ?), (2, 8, ?, ?)"),
         {QDateTime(QDate(2025, 5, 1), QTime(9, 0)), QDateTime(QDate(2025, 5, 1), QTime(14, 5, 40)),
          QDateTime(QDate(2025, 6, 1), QTime(9, 0)), QDateTime(QDate(2025, 6, 1), QTime(10, 0))});
    exec(QStringLiteral("INSERT INTO data_PatientTestsDetail (PatientTestID, TestID, PatientValue) "
                        "VALUES (1, 3, ''), (2, 3, '11.5')"));
    UpdatePreviousTestResults(2, 8, QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
    const auto rs =
        conn().query(QStringLiteral("SELECT Head2, PatientValue2, Head3, PatientValue3 FROM "
                                    "data_PatientTestsDetail WHERE PatientTestID = 2"));
    EXPECT_EQ(rs.text("Head2"), QStringLiteral("01-May-2025 02:05 PM"));
    EXPECT_EQ(rs.text("PatientValue2"), QString());
    EXPECT_EQ(rs.text("Head3"), QString());
    EXPECT_EQ(rs.text("PatientValue3"), QString());
    // The earliest booking has nothing before it.
    UpdatePreviousTestResults(1, 8, QDateTime(QDate(2025, 5, 1), QTime(9, 0)));
    // The column must still be NULL, not an empty text, when no earlier booking exists.
    EXPECT_TRUE(conn()
                    .scalar(QStringLiteral(
                        "SELECT Head2 FROM data_PatientTestsDetail WHERE PatientTestID = 1"))
                    .isNull());
    // An invalid time gives an empty text, so a booking without a report time gets no odd heading.
    EXPECT_EQ(LabResultTimeText(QDateTime()), QString());
}

} // namespace
