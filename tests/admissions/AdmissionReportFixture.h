#pragma once

#include "TestDatabase.h"

#include <QDate>
#include <QDateTime>

namespace admissiontest {

// A small hospital around today (the view counts the days of a stay up to today):
//   patient 2 "Ali Raza": admitted 3 days ago to Room 101 (general ward) on Dr Amin's account,
//     admitted by Dr Bashir, panel "Alpha Insurance" (indoor panel), shift "Night", with every
//     fee set; receipts of the ECG (3), admission fee (6), sugar (14), pharmacy and an
//     excluded type, an expense receipt; medicine sold on account and for cash, a return;
//   patient 3 "Bilal Khan": admitted today late in the evening to Room 102 (private room), on
//     Dr Bashir's account, without a panel company; one receipt long before the period;
//   patient 4 "Chand Bibi": admitted 10 days ago and discharged 2 days ago (the admission and
//     its discharge bill), readmitted yesterday to Room 103; receipts on the discharge day and
//     today.
// A walk-in customer's sale names no patient.
class AdmissionReportData : public testsupport::DatabaseTest {
protected:
    void SetUp() override;

    QDate today() const { return today_; }
    QDateTime at(int daysAgo, int hour, int minute = 0, int second = 0) const;

    QDate today_;
    qint64 drAmin = 0, drBashir = 0;
    qint64 drAminCode = 0;
    qint64 room101 = 0, room102 = 0, room103 = 0;
    qint64 alpha = 0;
    qint64 nightShift = 0, dayShift = 0;
    static constexpr qint64 kGeneralWard = 3, kPrivateRoom = 4, kIndoorPanel = 2;
    static constexpr qint64 kExcludedType = 50, kPharmacyType = 60;
};

} // namespace admissiontest
