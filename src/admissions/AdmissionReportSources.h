#pragma once

#include "platform/db/Statement.h"

#include <QDate>

#include <optional>

namespace admissions {

// The filters of the admission report window, passed to every record-source builder. Only the
// status, the style and the dates are always given; a filter left empty adds no condition.
struct AdmissionReportFilter {
    int status = 0;                // 0 "Admitted", 1 "Discharged"
    int style = 3;                 // the report style, 0 to 9
    QDate from;                    // null: no period
    QDate to;                      // null: the from day alone
    std::optional<qint64> doctor;  // PartyID of the doctor on whose account
    std::optional<qint64> admitBy; // PartyID of the admitting doctor
    std::optional<qint64> shift;
    std::optional<qint64> roomGroup; // GID of a room group
    std::optional<qint64> room;
    std::optional<qint64> panelGroup; // GID of a panel group
    std::optional<qint64> panelCompany;
};

// Each builder returns one SELECT over the filter with every value bound; the database
// computes every sum, total and balance. Periods are whole days, from the start of the from day
// to the start of the day after the to day.

// The statement of the filter's style: 0, 1 admission lists; 2, 3 bill calculator; 4 to 7
// discharge lists; 8 hospital activity; 9 pharmacy balances.
db::Statement BuildAdmissionReportSource(const AdmissionReportFilter& filter);
// Styles 0 (remarks: age and sex, address, panel and doctor) and 1 (rates).
db::Statement BuildAdmissionListSource(const AdmissionReportFilter& filter);
// Styles 4 to 7: the discharge bills, by admission day (4, 5) or discharge day (6, 7).
db::Statement BuildDischargeListSource(const AdmissionReportFilter& filter);
// Styles 2 and 3: the running bill of every admission with the patient's receipts.
db::Statement BuildBillCalculatorSource(const AdmissionReportFilter& filter);
// Style 8: the discharge bills of the day, then the patients still admitted.
db::Statement BuildHospitalActivitySource(const AdmissionReportFilter& filter);
// Style 9: per admitted patient the pharmacy receipts, the unsettled medicine sales and the
// medicine returns.
db::Statement BuildPharmacyBalancesSource(const AdmissionReportFilter& filter);

} // namespace admissions
