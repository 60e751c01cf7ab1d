/*
 * Carries a lab booking from its header fields to the stored record and the printed sheet, for the
 * two windows that derive from it. A window starts from bookingOptions and passes the options to
 * the constructor, which declares the header's widgets and leaves their placing to the window. The
 * overrides then supply the number, the insert, the search and the print job. The variant ties the
 * parts together: it decides both the styles offered and how a chosen style is read when printing.
 */
#include "lab/LabBookingForm.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "lab/LabBookings.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "search/frm_SearchWindowPatients.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

DocumentForm::Options LabBookingForm::bookingOptions(const QString& menuKey,
                                                     PrintLabSheet::Variant variant) {
    auto o = DocumentForm::Options::forDocument();
    o.tableName = kLabBookingTable;
    o.keyColumn = QStringLiteral("PatientTestID");
    o.menuKey = menuKey;
    o.loadingText = QStringLiteral("Please wait while loading previous Information...");
    o.prerequisites = {
        QStringLiteral("SessionInfo"),
        {QStringLiteral("gen_PartiesInfo"),
         QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")}};
    // Who booked and where; the insert's time is the column's default. Every update sets the
    // report time to the server's.
    o.audit = {QStringLiteral("LoginID"),           {}, QStringLiteral("HostName"), {},
               QStringLiteral("PatientReportDate"), {}};
    o.updateNeedsAddNew = true;
    o.reloadCombosAfterSave = true;
    o.print.styles = PrintLabSheet::styleItems(variant);
    // The setting's style; the booking window takes a setting past its list's end as its last
    // style, result entry as its first.
    const qint64 last = o.print.styles.size() - 1;
    // Counts on the style list filled in just above. The booking window has seven styles, so last
    // is 6 and a setting of 9 gives 6; result entry has nine, so last is 8 and the same 9 gives 0.
    // A negative setting gives 0 in both. The range is tested before the cast to int, so a large
    // setting cannot wrap round to a valid index.
    o.print.styleStart =
        gDefaultLabPrintStyle >= 0 && gDefaultLabPrintStyle <= last ? int(gDefaultLabPrintStyle)
        : variant == PrintLabSheet::Variant::Booking && gDefaultLabPrintStyle > last ? int(last)
                                                                                     : 0;
    o.print.styleAfterClear = o.print.styleStart;
    o.print.autoPrint = true;
    o.print.autoPrintDefault = gAutoPrint;
    o.print.openWhileEntering = true;
    // A reference, not a copy, so the settings below land in the options that are returned.
    DocumentForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("PatientTestVNo");
    d.remarksPrefix = QStringLiteral("Patient Lab Test V.No. ");
    d.dateColumn = QStringLiteral("PatientTestDate");
    d.dateWithTime = true;
    d.dateFixed = true;
    d.dateLimit = DocumentForm::DateUpToDailyDate;
    d.sessionFixed = true;
    d.titledChecks = false;
    return o;
}

// The variant must be the one bookingOptions was given. The print style combo lists that variant's
// styles, and printJob sends back just the index together with variant_. Index 2, for example, is
// the layout TestMainReportB in result entry but LabReportC in the booking window.
LabBookingForm::LabBookingForm(const Options& options, PrintLabSheet::Variant variant,
                               const QString& hideCaption, QWidget* parent)
    : DocumentForm(options, parent), variant_(variant), search_(this) {
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    txt_VNo->setAlignment(Qt::AlignCenter);
    txt_VNo->setMaxLength(10);
    using frame::FieldKind;
    using frame::Input;
    // Each window places them in its own rows. The report time is written by the save itself.
    const frame::Place placed{.elsewhere = true};
    // Each entry's "into" names the member that receives the widget, so the members declared here
    // are still null before this call. That is why the alignment and the remarks proposal for them
    // come after it.
    declare(
        {frame::KeptShiftField(&dbc_Shift, QStringLiteral("Shift :"), placed),
         {.input = Input::DateTime,
          .name = "dtp_SampleDate",
          .into = &dtp_SampleDate,
          .column = "SampleDate",
          .caption = "Sample Date :",
          .cell = placed},
         {.input = Input::DateTime,
          .name = "dtp_ReportDate",
          .into = &dtp_ReportDate,
          .caption = "Report On Date :",
          .cell = placed},
         {.input = Input::Lookup,
          .name = "dbc_Accountof",
          .into = &dbc_Accountof,
          .column = "PartyID",
          .caption = "On Account &of : ( Doctor Name : )",
          .cell = placed,
          .kept = true,
          .lookup = {.entry = frame::Lookup::Parties, .listed = false}},
         // Shown as stored ("500.00"): a total the window computes or the source document brings.
         {.input = Input::Number,
          .name = "txt_TotalAmount",
          .into = &txt_TotalAmount,
          .length = 10,
          .column = "Amount",
          .caption = "Total Amount",
          .cell = placed,
          .save = FieldKind::Amount},
         // As wide as the column that stores it.
         {.name = "txt_Remarks",
          .into = &txt_Remarks,
          .length = 150,
          .column = "Remarks",
          .caption = "Remarks :",
          .cell = placed,
          .save = FieldKind::Text},
         {.input = Input::Check,
          .name = "Chk_Hide",
          .into = &Chk_Hide,
          .caption = hideCaption,
          .cell = placed},
         {.input = Input::Check,
          .name = "Chk_HidePrvs",
          .into = &Chk_HidePrvs,
          .caption = "Hide Prvs Results",
          .cell = placed}});
    txt_TotalAmount->setAlignment(Qt::AlignCenter);
    proposeRemarksIn(txt_Remarks);
}

// The clock is read once, so both times count from the same moment: at 10:00:00 the sample is
// proposed for 10:05:02 and the report for 11:05:13.
void LabBookingForm::proposeTimes() {
    const QDateTime now = ui::DateTimeBox::now();
    dtp_SampleDate->setDateTime(ProposedSampleDate(now));
    dtp_ReportDate->setDateTime(ProposedReportDate(now));
}

void LabBookingForm::showReportDate(const db::RecordSet& record) {
    dtp_ReportDate->setDateTime(
        record.isNull(QStringLiteral("PatientReportDate"))
            ? ui::DateTimeBox::now()
            : db::toDateTime(record.value(QStringLiteral("PatientReportDate"))));
}

qint64 LabBookingForm::nextNumber(db::Connection& c, qint64 sessionId) {
    return GetNextBookingNo(c, sessionId);
}

qint64 LabBookingForm::insertRecord(db::Connection& c) {
    // These values have no column in the declared fields, so they are added by hand. The report
    // picker in particular is declared without one, and its time would be missing from the new
    // record otherwise.
    QList<frame::ColumnValue> extra{
        {document().numberColumn, number()},
        {document().sessionColumn, sessionId()},
        {QStringLiteral("PatientReportDate"), dtp_ReportDate->dateTime()}};
    // Just the insert's user and host are taken from the audit columns. PatientReportDate, which
    // the audit options also name, is left blank here because the extra values already carry it,
    // and an insert may name a column once.
    const db::Statement s = fieldTable().insertStatement(
        options().tableName,
        {options().audit.insertUser, {}, options().audit.insertHost, {}, {}, {}}, c, extra);
    return c.insertReturningId(s.sql, s.params, options().keyColumn);
}

// The answer does not come back from this call; takeSearchAnswer later asks the same search_
// member for it.
void LabBookingForm::openSearch() {
    search_.open<search::frm_SearchWindowPatients>(5);
}

std::optional<qint64> LabBookingForm::takeSearchAnswer() {
    // The search gives a 32-bit id, widened here to the form's 64-bit key. No selection becomes an
    // empty optional, not the key 0.
    if (const std::optional<qint32> id = search_.takeSelectedId())
        return *id;
    return std::nullopt;
}

// The sheet reads the booking from the database by its key, but the style, the heading time, the
// room and the two hide choices come from the window as it stands now. The report picker's time
// also supplies the year in composite numbers. The room label may be null, and the sheet then gets
// an empty room.
std::optional<report::PrintJob> LabBookingForm::printJob() {
    return PrintLabSheet(variant_, {.patientTestID = currentKey(),
                                    .style = Cbo_PrintStyle->currentIndex(),
                                    .reportDate = dtp_ReportDate->dateTime(),
                                    .room = lbl_RoomNo ? lbl_RoomNo->text() : QString(),
                                    .hideHeading = Chk_Hide->isChecked(),
                                    .hidePrevious = Chk_HidePrvs->isChecked()})
        .job();
}
