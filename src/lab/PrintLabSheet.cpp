/*
 * Turns a booking and a chosen print style into a print job: a main query, a layout, its
 * parameters and a subreport with the booking's lines. The style is found by its position in the
 * variant's list and decides the layout, the form of the numbers and the parameters. For result
 * entry the main query gives a row for each test line; for the booking window it reads the booking
 * alone and leaves the lines to the subreport. SQL text and bound values grow side by side, so a
 * new placeholder needs its value added at the same point.
 */
#include "lab/PrintLabSheet.h"

#include "frame/ReportPieces.h"

#include "frame/Settings.h"
#include "lab/LabLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DateText.h"

#include <QLocale>

namespace {

using Style = PrintLabSheet::Style;
using Fields = PrintLabSheet::Fields;

// A style's position is its identity: the print style combo and the default style setting both
// refer to it by index. Inserting or moving an entry makes an existing setting select a different
// sheet.
QList<Style> resultEntryStyles() {
    const QVariant sign = gReportSign;
    return {{"Report A", "LabReportA", false, Fields::Heading, {sign}},
            {"Report B", "LabReportB", false, Fields::Heading, {sign}},
            {"Report C", "TestMainReportB", true, Fields::Cleared, {}},
            {"Report D", "TestMainReportB1", true, Fields::Cleared, {sign}},
            {"Report E", "TestMainReportB2", true, Fields::Cleared, {sign}},
            {"Report F", "LabReportC", false, Fields::Heading, {sign}},
            {"Report G", "LabReportD", false, Fields::Heading, {sign}},
            {"Report H", "LabReportE", false, Fields::Heading, {0, sign}},
            {"Report I", "LabReportE", false, Fields::Heading, {1, sign}}};
}

// The captions do not match result entry's: "Report C" here opens LabReportC, there
// TestMainReportB. Reports C and D share a layout and differ in their parameters, as do F and G,
// whose first extra value is 0 or 1.
QList<Style> bookingStyles() {
    const QVariant sign = gReportSign;
    return {{"Report A", "LabReportA", false, Fields::Heading, {sign}},
            {"Report B", "LabReportB", false, Fields::Heading, {sign}},
            {"Report C", "LabReportC", true, Fields::Cleared, {}},
            {"Report D", "LabReportC", true, Fields::Heading, {sign}},
            {"Report E", "LabReportD", false, Fields::Heading, {sign}},
            {"Report F", "LabReportE", false, Fields::Heading, {0, sign}},
            {"Report G", "LabReportE", false, Fields::Heading, {1, sign}}};
}

// The line columns of both record sources, 21 to 34 (the result entry window adds 35): the
// group heading and category title of the line's category, else of the test's own.
QString lineColumns(bool hidePrevious) {
    // The choice tests whether the line's category was found, not whether its text is filled. A
    // category with null Remarks therefore keeps a null heading and does not borrow the one of the
    // test's own category.
    QString s = QStringLiteral(
        "CASE WHEN lc.TestCategoryID IS NOT NULL THEN lc.Remarks ELSE tc.Remarks END AS "
        "GroupHeading, "
        "CASE WHEN lc.TestCategoryID IS NOT NULL THEN lc.TestCategoryTitle ELSE "
        "tc.TestCategoryTitle END "
        "AS CategoryTitle, d.CategoryRate, t.TestTitle, t.InUnits, d.TestRate, t.NormalValue, "
        "d.PatientValue, "
        "CASE WHEN t.Notes IS NULL OR t.Notes = '' THEN '.' ELSE t.Notes END AS DetailRemarks, ");
    // Hidden results are still selected, as empty texts under the same names, so the number and
    // order of the columns stay the same either way.
    s += hidePrevious ? QStringLiteral("'' AS PatientValue2, '' AS PatientValue3, ")
                      : QStringLiteral("COALESCE(d.PatientValue2, '') AS PatientValue2, "
                                       "COALESCE(d.PatientValue3, '') AS PatientValue3, ");
    // The one placeholder in these columns. A statement that uses them must bind the current
    // results' heading here, after the values of placeholders that stand earlier and before those
    // that follow.
    s += QStringLiteral("CAST(? AS VARCHAR(40)) AS Head1, ");
    s += hidePrevious
             ? QStringLiteral("'' AS Head2, '' AS Head3")
             : QStringLiteral("COALESCE(d.Head2, '') AS Head2, COALESCE(d.Head3, '') AS Head3");
    return s;
}

// A line's test, the test's own category and the line's category.
const QString kLineJoins = QStringLiteral(
    " LEFT OUTER JOIN gen_TestsInfo t ON t.TestID = d.TestID"
    " LEFT OUTER JOIN gen_TestCategoryInfo tc ON tc.TestCategoryID = t.TestCategoryID"
    " LEFT OUTER JOIN gen_TestCategoryInfo lc ON lc.TestCategoryID = d.TestCategoryID");

} // namespace

QList<Style> PrintLabSheet::styles(Variant variant) {
    return variant == Variant::ResultEntry ? resultEntryStyles() : bookingStyles();
}

QStringList PrintLabSheet::styleItems(Variant variant) {
    QStringList items;
    for (const Style& s : styles(variant))
        items << s.item;
    return items;
}

// Number 57 with the prefix "AB" and a report date in 2024 gives "57-AB-2024". An invalid date has
// the year 0 in Qt and ends in "0000".
QString PrintLabSheet::compositeNumber(qint64 number, const QString& prefix,
                                       const QDate& reportDate) {
    return QString::number(number) + QLatin1Char('-') + prefix + QLatin1Char('-') +
           QString::number(reportDate.year()).rightJustified(4, QLatin1Char('0'));
}

// Appends the values in the order their placeholders stand in the text: the suffix twice for a
// composite style, the address note, the workstation's line, the results' heading for result
// entry, and last the booking's key. Moving a column that holds a placeholder means moving its
// value too.
QString PrintLabSheet::mainStatement(QVariantList* params) const {
    const QList<Style> all = styles(variant_);
    // An index outside the list is pulled to the nearest end, so -1, a combo's index without a
    // selection, prints the first style. job bounds the index the same way, which keeps the layout
    // and the form of the numbers on one style.
    const Style& style = all.at(qBound(0, request_.style, int(all.size()) - 1));
    // The texts the statement carries are bound: the numbers' suffix, the room, the
    // workstation's line and the heading of the current results.
    const QString suffix = compositeNumber(0, gCompanyPrefix, request_.reportDate.date()).mid(1);
    QString sql = QStringLiteral("SELECT ");
    // The suffix is the composite of number 0 without its first character: "0-AB-2024" becomes
    // "-AB-2024". The database puts the stored number in front, so booking 57 reads "57-AB-2024",
    // and the patient's number is built alike.
    if (style.composite) {
        sql += QStringLiteral(
            "CAST(b.PatientTestVNo AS VARCHAR(20)) || CAST(? AS VARCHAR(40)) AS VNo, ");
        *params << suffix;
    } else {
        sql += QStringLiteral("b.PatientTestVNo AS VNo, ");
    }
    sql += QStringLiteral("b.PatientTestDate, b.PatientReportDate, b.PartyID, pa.PartyTitle, ");
    if (style.composite) {
        sql +=
            QStringLiteral("CAST(b.PatientID AS VARCHAR(20)) || CAST(? AS VARCHAR(40)) AS PTID, ");
        *params << suffix;
    } else {
        sql += QStringLiteral("b.PatientID AS PTID, ");
    }
    // The constant empty columns hold places that keep the line columns after them at their
    // positions. The header image is a subquery, so it adds a column and no rows.
    sql += QStringLiteral(
        "p.PatientName, p.Age, p.Gender, p.NICNo, '' AS PhoneNo, "
        "COALESCE(p.Address, '') || CAST(? AS VARCHAR(200)) AS Address, b.SampleDate, b.Remarks, "
        "COALESCE(b.HostName, '') || CAST(? AS VARCHAR(40)) AS HostName, "
        "(SELECT HeaderImage FROM CompanyInfo ORDER BY CompanyInfoID LIMIT 1) AS HeaderImage, "
        "'' AS TestNotes, '' AS DrName1, '' AS DrName2, '' AS ReportFooter");
    *params << frame::AddressNote(request_.room);
    // The entry time as the workstation's line shows it, read first: one booking, one time.
    const QVariant entered = db::current().scalar(
        QStringLiteral("SELECT EntryDateTime FROM data_PatientTestsInfo WHERE PatientTestID = ?"),
        {request_.patientTestID});
    // A missing entry time leaves an invalid date, and the line then ends in ", " after the host
    // name. With a time it reads like "PC1, 05-Mar-2024 14:30:00".
    const QDateTime enteredAt = entered.isNull() ? QDateTime() : db::toDateTime(entered);
    *params << (enteredAt.isValid()
                    ? QStringLiteral(", ") +
                          ui::formatDateTime(enteredAt, QStringLiteral("dd-MMM-yyyy hh:mm:ss"))
                    : QStringLiteral(", "));
    // This form starts from the lines with an inner join, so a booking without lines gives no rows
    // at all. The heading is bound here because its placeholder stands after the workstation's and
    // before the booking's key.
    if (variant_ == Variant::ResultEntry) {
        sql += QStringLiteral(", ") + lineColumns(request_.hidePrevious) +
               QStringLiteral(
                   ", COALESCE(d.TestCategoryID, 0) AS TestCategoryID"
                   " FROM data_PatientTestsDetail d"
                   " INNER JOIN data_PatientTestsInfo b ON b.PatientTestID = d.PatientTestID") +
               kLineJoins;
        *params << LabResultTimeText(request_.reportDate);
    } else {
        sql += QStringLiteral(" FROM data_PatientTestsInfo b");
    }
    // A booking whose patient or doctor is missing still prints, with those fields empty.
    sql += QStringLiteral(" LEFT OUTER JOIN gen_PartiesInfo pa ON pa.PartyID = b.PartyID"
                          " LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = b.PatientID"
                          " WHERE b.PatientTestID = ?");
    *params << request_.patientTestID;
    if (variant_ == Variant::ResultEntry)
        sql += QStringLiteral(" ORDER BY COALESCE(d.TestCategoryID, 0), CategoryTitle, d.TestID, "
                              "d.PatientTestDetailID");
    return sql;
}

// Holds two placeholders, the heading of the current results and then the booking's key; job binds
// them in that order.
QString PrintLabSheet::subreportStatement() const {
    QString sql = QStringLiteral("SELECT ") + lineColumns(request_.hidePrevious);
    if (variant_ == Variant::ResultEntry)
        sql += QStringLiteral(", COALESCE(d.TestCategoryID, 0) AS TestCategoryID");
    sql += QStringLiteral(" FROM data_PatientTestsDetail d") + kLineJoins +
           QStringLiteral(" WHERE d.PatientTestID = ?");
    // Single tests (no category of the line) first, then by category and test; the booking
    // window's lines by their test's own category. A missing key counts as 0, so that both engines
    // put those lines first.
    sql += variant_ == Variant::ResultEntry
               ? QStringLiteral(" ORDER BY COALESCE(d.TestCategoryID, 0), CategoryTitle, d.TestID, "
                                "d.PatientTestDetailID")
               : QStringLiteral(
                     " ORDER BY COALESCE(tc.TestCategoryID, 0), tc.Remarks, d.PatientTestDetailID");
    return sql;
}

report::PrintJob PrintLabSheet::job() const {
    const QList<Style> all = styles(variant_);
    const Style style = all.at(qBound(0, request_.style, int(all.size()) - 1));
    report::PrintJob job;
    job.sql = mainStatement(&job.params);
    const QString layout = style.layout;
    // The layout's name is captured by value because the style is local to this method. The
    // library opens the layout when the function is called, not while the job is being put
    // together.
    job.layout = [layout] { return report::ReportLibrary::instance().open(layout); };
    job.title = QStringLiteral("Patient Lab Test Report");
    if (style.fields == Fields::Heading)
        job.parameters = {request_.hideHeading ? QString() : gCompanyName, gReportValid,
                          request_.hideHeading ? QString() : gLetterHeadFooter};
    else
        job.parameters = {QString(), QString(), QString(), QString()};
    // Makes room for the style's own values after three leading ones. Result entry's Report D
    // starts with four empty texts, loses one and gains the sign, which makes four again; its
    // Report C has nothing to add and keeps its four. Heading styles start with three and lose
    // none, so Report H ends with five.
    while (job.parameters.size() > 3 && !style.after.isEmpty())
        job.parameters.removeLast();
    job.parameters += style.after;
    // Built after the parameters are complete, since the subreport is given the same list as the
    // main sheet.
    job.subreports = {{QStringLiteral("rpt_TestA.rpt"),
                       subreportStatement(),
                       {LabResultTimeText(request_.reportDate), request_.patientTestID},
                       job.parameters}};
    // A margin setting of 0 or less leaves the job's own margin in place.
    if (gLabReportTopMargin > 0)
        job.topMargin = gLabReportTopMargin;
    if (gLabReportBottomMargin > 0)
        job.bottomMargin = gLabReportBottomMargin;
    job.zoomPercent = 120;
    // A sheet still open keeps showing its own booking beside the next one's.
    job.newViewerEachTime = true;
    return job;
}
