#pragma once

#include <QDateTime>
#include <QString>

// The laboratory's look-ups: the rates of a test category and a test, a test's default result,
// and the previous results of a booking's tests. They read through the one connection and let a
// database error reach the caller.

// The category's rate; 0 when there is no such category or it has no rate.
double GetTestCategoryRate(qint64 testCategoryID);
// The test's rate; 0 when there is no such test or it has no rate.
double GetTestRate(qint64 testID);
// The result a booking proposes for the test; empty when there is none.
QString GetTestDefaultValue(qint64 testID);

// A report time as the lab sheet heads its results: "dd-MMM-yyyy hh:mm AP", the date alone at
// midnight; empty for no time. The previous results' headings are stored in this one form.
QString LabResultTimeText(const QDateTime& t);

// Writes each line's two previous results of the same test (of earlier-sampled bookings of the
// patient, the most recently entered first) into the new booking's history columns. Runs inside
// the caller's save transaction.
void UpdatePreviousTestResults(qint64 patientTestID, qint64 patientID, const QDateTime& sampleDate);
