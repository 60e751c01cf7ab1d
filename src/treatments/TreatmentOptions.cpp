/*
 * Supplies what patient documents and reports share: form options, heading rows and pieces of SQL.
 * The SQL pieces do not stand alone: they rely on the caller's aliases, f for a row with a
 * PatientID and p for one with a Gender, and TreatmentPayments returns a bracketed subquery to be
 * placed in a larger statement.
 */
#include "treatments/TreatmentOptions.h"

#include "frame/Settings.h"
#include "platform/ui/DataCombo.h"

namespace treatments {

DocumentForm::Options PatientDocumentOptions(const QString& table, const QString& keyColumn,
                                             const QString& menuKey) {
    auto o = DocumentForm::Options::forDocument();
    o.tableName = table;
    o.keyColumn = keyColumn;
    o.menuKey = menuKey;
    o.prerequisites = DataForm::PatientDocumentPrerequisites();
    // Who entered the record and where; the time is the database's default. No modify audit.
    o.audit = {QStringLiteral("LoginID"), {}, QStringLiteral("HostName"), {}, {}, {}};
    // No search window lists these records.
    o.searchEnabled = false;
    o.updateNeedsAddNew = true;
    o.reloadCombosAfterSave = true;
    o.print.autoPrintDefault = gAutoPrint;
    o.print.styleAfterClear = 0;
    DocumentForm::Options::Document& d = o.document;
    d.readOnlyColumn = QStringLiteral("ReadOnly");
    d.dateLimit = DocumentForm::DateUpToDailyDate;
    d.sessionFixed = true;
    d.titledChecks = false;
    return o;
}

QList<frame::Row> PatientDocumentRows(ui::DataCombo* shift, const QList<frame::Row>& body) {
    using frame::Cell;
    using frame::Slot;
    return {frame::Row{Cell("Session :", Slot::Session), Cell("Ent&ry No : #", Slot::Number)},
            frame::Row{Cell("Entry Date :", Slot::Date), Cell("Shift :", shift)},
            frame::Row{Cell::group(body).span(4)}};
}

// MAX picks one treatment, so with 4 and 9 on record 9 is joined. Patients without treatments keep
// their row, with nulls in t.
QString LatestTreatmentJoin() {
    return QStringLiteral(" LEFT OUTER JOIN data_PatientTreatmentInfo t ON t.TreatmentID = "
                          "(SELECT MAX(l.TreatmentID) FROM data_PatientTreatmentInfo l WHERE "
                          "l.PatientID = f.PatientID)");
}

QString PatientGenderText() {
    // Any value other than 1, null included, reads as Male.
    return QStringLiteral("CASE WHEN p.Gender = 1 THEN 'Female' ELSE 'Male' END AS Gender");
}

// A REC of 500 and a Cr of 200 give Received 500 and Charged 200; voucher credits count as
// received, debits as charged. Patients without entries in the period have no row. Values are
// bound in the order of their marks, so conditions must be added in sequence.
db::Statement TreatmentPayments(const QDate& from, const QDate& to, std::optional<qint64> patient) {
    db::Statement s(
        QStringLiteral("(SELECT x.PatientID, SUM(x.Received) AS Received, SUM(x.Charged) AS "
                       "Charged FROM (SELECT r.PatientID,"
                       " CASE WHEN r.Type IN ('REC', 'Dr') THEN COALESCE(r.TotalAmount, 0) ELSE 0 "
                       "END AS Received,"
                       " CASE WHEN r.Type = 'Cr' THEN COALESCE(r.TotalAmount, 0) ELSE 0 END AS "
                       "Charged"
                       " FROM data_ReceiptsInfo r WHERE r.Type IN ('REC', 'Dr', 'Cr')"
                       " AND COALESCE(r.Paid, 0) = 0 AND r.ReceiptTypeID = ?"),
        {kTreatmentReceiptType});
    s.addWholeDays(QStringLiteral("r.ReceiptDate"), from, to);
    if (patient)
        s.add(QStringLiteral(" AND r.PatientID = ?"), {*patient});
    // UNION ALL keeps equal rows, such as two payments of the same amount, which UNION would merge
    // into one.
    s.add(QStringLiteral(" UNION ALL SELECT l.PatientID, l.Credit, l.Debit FROM "
                         "vw_PatientVoucherLines l WHERE l.PatientID <> 1"));
    s.addWholeDays(QStringLiteral("l.VoucherDate"), from, to);
    if (patient)
        s.add(QStringLiteral(" AND l.PatientID = ?"), {*patient});
    s.add(QStringLiteral(") x GROUP BY x.PatientID)"));
    return s;
}

} // namespace treatments
