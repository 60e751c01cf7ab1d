/*
 * Answers small questions about tests with single-value queries, and copies a patient's earlier
 * results into a booking's lines. The copying reads the lines back from the table, so they must be
 * stored before it runs. It stores the headings as finished text made by LabResultTimeText, the
 * function that also formats the current results' heading on the printed sheet, so a change of
 * format leaves headings already stored as they were.
 */
#include "lab/LabLookups.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DateText.h"

#include <QLocale>

QString LabResultTimeText(const QDateTime& t) {
    if (!t.isValid())
        return {};
    // A time of exactly midnight counts as a date without a time, so the text cannot tell the two
    // apart.
    if (t.time() == QTime(0, 0))
        return ui::formatDate(t.date());
    return ui::formatDateTime(t, QStringLiteral("dd-MMM-yyyy hh:mm AP"));
}

double GetTestCategoryRate(qint64 testCategoryID) {
    return db::current()
        .scalar(
            QStringLiteral("SELECT TestRate FROM gen_TestCategoryInfo WHERE TestCategoryID = ?"),
            {testCategoryID}, 0.0)
        .toDouble();
}

double GetTestRate(qint64 testID) {
    return db::current()
        .scalar(QStringLiteral("SELECT TestRate FROM gen_TestsInfo WHERE TestID = ?"), {testID},
                0.0)
        .toDouble();
}

QString GetTestDefaultValue(qint64 testID) {
    return db::current()
        .scalar(QStringLiteral("SELECT DefaultValueT FROM gen_TestsInfo WHERE TestID = ?"),
                {testID})
        .toString();
}

void UpdatePreviousTestResults(qint64 patientTestID, qint64 patientID,
                               const QDateTime& sampleDate) {
    db::Connection& c = db::current();
    db::RecordSet lines = c.query(
        QStringLiteral(
            "SELECT PatientTestID, PatientTestDetailID, TestID FROM data_PatientTestsDetail "
            "WHERE PatientTestID = ?"),
        {patientTestID});
    const auto asText = [](const QVariant& v) -> QString {
        return v.isNull() ? QString() : LabResultTimeText(db::toDateTime(v));
    };
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        if (lines.isNull(QStringLiteral("TestID")))
            continue; // a category-only line has no test to look back on
        // Earlier is judged by the sample date, but the order goes by booking id. If bookings 5, 8
        // and 9 qualify, each with one line of the test, 9 comes first, 8 second, and 5 is cut off
        // by the limit.
        db::RecordSet earlier =
            c.query(QStringLiteral(
                        "SELECT i.PatientReportDate, d.PatientValue FROM data_PatientTestsDetail d "
                        "INNER JOIN data_PatientTestsInfo i ON i.PatientTestID = d.PatientTestID "
                        "WHERE i.PatientTestID <> ? AND i.PatientID = ? AND i.SampleDate < ? "
                        "AND d.TestID = ? ORDER BY i.PatientTestID DESC LIMIT 2"),
                    {patientTestID, patientID, sampleDate, lines.value(QStringLiteral("TestID"))});
        // Without an earlier result the line is not updated and keeps its history columns as they
        // are.
        if (earlier.isEmpty())
            continue;
        QString head2 = asText(earlier.value(QStringLiteral("PatientReportDate")));
        QString value2 = earlier.text(QStringLiteral("PatientValue"));
        QString head3;
        QString value3;
        // With a single earlier result the second pair stays empty but is still written, replacing
        // whatever the line held there.
        earlier.moveNext();
        if (!earlier.eof()) {
            head3 = asText(earlier.value(QStringLiteral("PatientReportDate")));
            value3 = earlier.text(QStringLiteral("PatientValue"));
        }
        c.execute(
            QStringLiteral("UPDATE data_PatientTestsDetail SET Head2 = ?, PatientValue2 = ?, "
                           "Head3 = ?, PatientValue3 = ? WHERE PatientTestDetailID = ?"),
            {head2, value2, head3, value3, lines.value(QStringLiteral("PatientTestDetailID"))});
    }
}
