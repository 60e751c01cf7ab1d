// The lab bookings' number series and proposed times, shared by the booking and the result entry
// windows: one series per session, the table's highest with no session, one booking per number.
#include "TestDatabase.h"

#include "lab/LabBookings.h"
#include "platform/db/Connection.h"

namespace {

class LabBookingNumbers : public testsupport::DatabaseTest {
protected:
    void booking(qint64 session, qint64 number) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientTestsInfo (SessionID, PatientTestVNo, PatientID) "
                "VALUES (?, ?, 1)"),
            {session, number});
    }
};

TEST_F(LabBookingNumbers, EachSessionNumbersOnFromItsHighestBooking) {
    EXPECT_EQ(GetNextBookingNo(conn(), 0), 1); // an empty table
    EXPECT_EQ(GetNextBookingNo(conn(), 2), 1);
    booking(2, 7);
    booking(2, 3);
    booking(3, 12);
    EXPECT_EQ(GetNextBookingNo(conn(), 2), 8);
    EXPECT_EQ(GetNextBookingNo(conn(), 3), 13);
    EXPECT_EQ(GetNextBookingNo(conn(), 4), 1);  // a session without bookings starts again
    EXPECT_EQ(GetNextBookingNo(conn(), 0), 13); // no session: the whole table
    // A number is the session's once: a second booking 7 is refused by the database.
    EXPECT_THROW(booking(2, 7), db::DbError);
    booking(4, 7);
}

TEST_F(LabBookingNumbers, TheProposedTimesFollowNowToTheSecond) {
    const QDateTime now(QDate(2026, 3, 2), QTime(23, 58, 10, 900));
    // 0.0035 day is 302.4 seconds, 0.0453 day 3913.92 seconds.
    EXPECT_EQ(ProposedSampleDate(now), QDateTime(QDate(2026, 3, 3), QTime(0, 3, 13)));
    EXPECT_EQ(ProposedReportDate(now), QDateTime(QDate(2026, 3, 3), QTime(1, 3, 24)));
    EXPECT_EQ(ProposedSampleDate(now).time().msec(), 0);
}

} // namespace
