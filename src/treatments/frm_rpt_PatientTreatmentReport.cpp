/*
 * Builds the SQL statement and the description of a report that sets each patient's treatment
 * packages against what he paid and was charged. TreatmentBalancesReport() only fills a ReportSpec
 * and hands over balancesStatement, which later reads the user's choices from the report window.
 * The two meet through the check box names, so a name changed in the filter list must also be
 * changed where the statement asks for it. The statement grows in text order, its date values
 * added along with the pieces that use them.
 */
#include "treatments/frm_rpt_PatientTreatmentReport.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "treatments/TreatmentOptions.h"

namespace treatments {

namespace {

// The package totals of the period per patient, every treatment voucher of a listed patient (of
// any date) as one row, and what the patient paid and was charged besides in the period, as his
// balance counts it (TreatmentPayments); the same whole days bound to every sum.
db::Statement balancesStatement(const frame::ReportWindow& w) {
    const db::Dialect dialect(db::current());
    const QDate from = w.fromDate();
    const QDate to = w.toDate();
    const QString name = w.isChecked(QStringLiteral("Chk_DateWise"))
                             ? QStringLiteral("tp.PatientName || ', ' || ") +
                                   dialect.dayMonthYear(QStringLiteral("v.TreatmentDate"))
                             : QStringLiteral("tp.PatientName");
    // The packages are summed in tp before the vouchers are joined, so a patient's voucher count
    // can't multiply his total. Packages of 500 and 300 in the period give 800 on each of his
    // lines; summed after the join they would count once more per voucher.
    db::Statement s(
        QStringLiteral("SELECT tp.PatientID, ") + name +
        QStringLiteral(
            " AS PatientName, tp.TotalPackage, COALESCE(tr.Received, 0) AS TotalReceipt, "
            "COALESCE(tr.Charged, 0) AS TotalCharges "
            "FROM (SELECT t.PatientID, p.PatientName, SUM(COALESCE(t.TotalPackage, 0)) AS "
            "TotalPackage "
            "FROM data_PatientTreatmentInfo t INNER JOIN gen_PatientsInfo p ON p.PatientID = "
            "t.PatientID "
            "WHERE 0 = 0"));
    s.addWholeDays(QStringLiteral("t.TreatmentDate"), from, to);
    // A patient without payments in the period must stay in the list, so that join is an outer one
    // and its missing sums become 0 in the select list.
    s.add(
        QStringLiteral(" GROUP BY t.PatientID, p.PatientName) tp "
                       "LEFT OUTER JOIN data_PatientTreatmentInfo v ON v.PatientID = tp.PatientID "
                       "LEFT OUTER JOIN "));
    s.add(TreatmentPayments(from, to));
    s.add(QStringLiteral(" tr ON tr.PatientID = tp.PatientID WHERE 0 = 0"));
    // Both tests must hold: the period's own figures and the patient's current balance must each
    // differ from 0 after rounding to 4 decimals. Packages of 1000, charges of 50 and receipts of
    // 1050 give 0, so he is left out whatever his balance is. An overpaid patient is kept, as a
    // negative figure also differs from 0. One without a row in the view gets NULL there and drops
    // out.
    if (!w.isChecked(QStringLiteral("Chk_ShowAll")))
        s.add(QStringLiteral(
            " AND ROUND(tp.TotalPackage + COALESCE(tr.Charged, 0) - COALESCE(tr.Received, 0), 4)"
            " <> 0"
            " AND (SELECT ROUND(SUM(b.Opening) + SUM(b.TotalDebit) - SUM(b.TotalCredit), 4)"
            " FROM vw_PatientCurrentBalance b WHERE b.PatientID = tp.PatientID) <> 0"));
    // Both orders start with the voucher date, so the lines of one patient need not stand
    // together; the tick only decides whether name or ID orders the vouchers of one date.
    s.add(w.isChecked(QStringLiteral("Chk_OrderBy"))
              ? QStringLiteral(" ORDER BY v.TreatmentDate, tp.PatientName")
              : QStringLiteral(" ORDER BY v.TreatmentDate, tp.PatientID"));
    return s;
}

} // namespace

frame::ReportSpec TreatmentBalancesReport() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    const QString title = QStringLiteral("Patients Treatment Package Current Balance Report");
    // balancesStatement reads the two dates and the three check boxes, so the session and unit
    // choices add no condition of their own to the SQL.
    return {
        .name = "frm_rpt_PatientTreatmentReport",
        .caption = QLatin1Char(' ') + title,
        .heading = title,
        .title = title,
        .layout = "TreatmentBalances",
        .statement = balancesStatement,
        .datesMayBeEmpty = true,
        .fromFirstWorkingDate = true,
        .fromCaption = "From :",
        .toCaption = "To :",
        .singleDateLabel = "Dated: ",
        .filters =
            {
                {.kind = F::Session, .caption = "Session :"},
                // Named in the criteria only: no treatment voucher or receipt is kept by unit here.
                {.kind = F::BusinessUnit, .caption = "B-Unit :"},
                {.kind = F::Dates},
                {.kind = F::Check,
                 .name = "Chk_DateWise",
                 .text = "Show With Date",
                 .ticked = true},
                {.kind = F::Check, .name = "Chk_ShowAll", .text = "Show All Patients"},
                {.kind = F::Check, .name = "Chk_OrderBy", .text = "ORDER BY TITLE"},
            },
        .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                     {.filter = "dbc_BusinessUnit", .label = "Business Unit : "}},
        .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter}};
}

} // namespace treatments
