/*
 * Keeps attendance vouchers, each for one employee with dated lines of a leave type, and prints an
 * attendance report over them. The options and the constructor describe the table, fields, lines
 * and layout to DocumentForm; the overrides add what is particular here: one number series over
 * the whole table, an entry date that moves on by a day, and one line per day within a voucher.
 * The report is independent of the voucher shown: printJob() builds its rows and its criteria text
 * from the filter fields, of which the department is also a field of the voucher.
 */
#include "staff/frm_AttendanceInfo.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kSavingValidation = QStringLiteral("Saving Validation");

// Runs before the base class is constructed, since its result is the base's argument, so it can't
// use any widget or member of the form.
DataForm::Options attendanceOptions() {
    auto o = DataForm::Options::forDocument();
    o.tableName = QStringLiteral("data_AttendanceInfo");
    o.keyColumn = QStringLiteral("AttendanceID");
    // No rights: everyone who opens the window may add, edit, delete and print.
    o.prerequisites = {
        {QStringLiteral("gen_StaffGroups"),
         QStringLiteral(
             "No Staff Group is Maked. Please First Make atleast Onee New Staff Group.")}};
    o.disablesMainWindow = false;
    // No search window lists attendance vouchers.
    o.searchEnabled = false;
    // printJob() opens a single layout, so there are no styles to choose from.
    o.print.styles.clear();
    o.print.autoPrint = false;
    DataForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("AttendanceRefNo");
    d.remarksPrefix = QStringLiteral("Attendance.V.No. ");
    // Attendance is kept by days, in no session: a session start closes none of it.
    d.sessionColumn.clear();
    // Days of the workstation's clock, never compared with a session or the working date.
    d.clearsToToday = true;
    d.backDateLock = false;
    d.lineTable = QStringLiteral("data_AttendanceDetail");
    // Lines come back by their own key, not by date; the report sorts by date for itself.
    d.lineOrder = QStringLiteral("d.data_AttendanceDetailID");
    using frame::LineKind;
    // AttendanceID is display only: completeLine() fills it and it isn't stored from here.
    // LeaveTypeID is what ties a line to its type, while LeaveType shows the text looked up by
    // that key.
    d.lines = {
        {.name = QStringLiteral("AttendanceID"),
         .caption = QStringLiteral("ID"),
         .align = 4,
         .kind = LineKind::Key,
         .stored = false},
        {.name = QStringLiteral("AttendanceDate"),
         .caption = QStringLiteral("Attendance Date"),
         .width = 1650,
         .align = 4,
         .kind = LineKind::Date},
        {.name = QStringLiteral("LeaveTypeID"),
         .caption = QStringLiteral("LID"),
         .kind = LineKind::Key},
        // A line whose type has gone keeps its key, so an update writes it back as it was.
        {.name = QStringLiteral("LeaveType"),
         .caption = QStringLiteral("Leave Type"),
         .width = 2370,
         .shows = {.entry = frame::Lookup::LeaveTypes, .key = QStringLiteral("LeaveTypeID")}},
        {.name = QStringLiteral("Remarks"),
         .caption = QStringLiteral("Remarks"),
         .width = 4725,
         .maxLength = 200,
         .trimmed = true}};
    // More than 16 rows (the caption row counted): the last 15 lines in view. While browsing the
    // grid takes the entry row's place.
    auto& g = d.lineGrid;
    g.rules = true;
    g.browse = g.entry = g.added = {.from = 17, .back = 15};
    // The grid gains 4095 - 3525 = 570 in height while browsing, the room given up by the entry
    // row.
    g.browseHeight = 4095;
    g.entryHeight = 3525;
    g.captionPercent = 130;
    g.captionWraps = true;
    g.takenBackOnClick = true;
    return o;
}

} // namespace

// The order matters: declare() fills the field pointers through .into, and setLineEntries(),
// describe() and its tab and focus settings then use those pointers. Moved above declare(), they
// would be handed pointers that are not set yet.
frm_AttendanceInfo::frm_AttendanceInfo(QWidget* parent)
    : DocumentForm(attendanceOptions(), parent) {
    setObjectName(QStringLiteral("frm_AttendanceInfo"));
    setWindowTitle(QStringLiteral(" Employees Attendance Information"));
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    // Eight characters end a typed number at 99999999, well within qint64.
    txt_VNo->setMaxLength(8);

    using frame::Input;
    // Fields get no position here; describe() places them by name through cell().
    const frame::Place placed{.elsewhere = true};
    // F1 in either employee list: the employees in use of this workstation's business unit and,
    // when one is chosen, of the staff group.
    const frame::LookupSource employees{.entry = frame::Lookup::EmployeesByCode,
                                        .listFollows = {.control = QStringLiteral("dbc_Department"),
                                                        .column = QStringLiteral("StaffGroupID")}};
    // A field with .column belongs to the voucher's header: the department and dbc_Employee.
    // dbc_Employee1, dtp_From and dtp_To have none because they only filter the report. dbc_Leave
    // and txt_RemarksDetail belong to the line being entered, the first bound through
    // setLineEntries() and the second through .line. Both employee lists narrow to the department,
    // but only dbc_Employee also follows it as its parent.
    declare({{.input = Input::Lookup,
              .name = "dbc_Department",
              .into = &dbc_Department,
              .column = "StaffGroupID",
              .caption = "Department :",
              .cell = placed,
              .lookup = {.entry = frame::Lookup::StaffGroups},
              .start = frame::LookupField::Start::Nothing},
             {.input = Input::Lookup,
              .name = "dbc_Employee1",
              .into = &dbc_Employee1,
              .caption = "Name :",
              .cell = placed,
              .lookup = employees,
              .start = frame::LookupField::Start::Nothing},
             {.input = Input::Lookup,
              .name = "dbc_Employee",
              .into = &dbc_Employee,
              .column = "EmployeeID",
              .caption = "Employee :",
              .cell = placed,
              .lookup = employees,
              .start = frame::LookupField::Start::Nothing,
              .follows = {.parent = "dbc_Department", .column = "StaffGroupID"}},
             {.input = Input::Date,
              .name = "dtp_From",
              .into = &dtp_From,
              .caption = "From :",
              .cell = placed},
             {.input = Input::Date,
              .name = "dtp_To",
              .into = &dtp_To,
              .caption = "To :",
              .cell = placed},
             {.input = Input::Lookup,
              .name = "dbc_Leave",
              .into = &dbc_Leave,
              .caption = "Attendance Type",
              .cell = placed,
              .lookup = {.entry = frame::Lookup::LeaveTypes},
              .start = frame::LookupField::Start::Nothing},
             {.name = "txt_RemarksDetail",
              .into = &txt_RemarksDetail,
              .length = 200,
              .caption = "Remarks",
              .cell = placed,
              .line = {.column = "Remarks", .kept = true, .marksBusy = false}}});
    // The entry date stays for the next line, one day on; nothing in the row keeps a line from
    // being taken back.
    setLineEntries(
        {{.column = QStringLiteral("AttendanceDate"),
          .field = dtp_Date,
          .kept = true,
          .marksBusy = false},
         {.column = QStringLiteral("LeaveTypeID"), .field = dbc_Leave, .marksBusy = false},
         {.column = QStringLiteral("LeaveType"), .field = dbc_Leave, .marksBusy = false}});
    proposeRemarksInLines(QStringLiteral("Remarks"));

    using frame::Cell;
    using frame::Slot;
    // Three columns, with the entry row and the grid across all of them. The session is hidden
    // because vouchers belong to none. A new voucher starts at the department, while an edit
    // starts at the date, since further days are what is usually added.
    describe({.heading = QStringLiteral("Employees Attendance Information"),
              .rows = {{cell("dbc_Department"), {"V.No :", Slot::Number}, cell("dbc_Employee1")},
                       {cell("dbc_Employee"), cell("dtp_From"), cell("dtp_To")},
                       {Cell(Slot::LineEntry).span(3)},
                       {Cell(Slot::Lines).span(3)}},
              .lineEntry = {{"Attendance Date", Slot::Date},
                            cell("dbc_Leave"),
                            cell("txt_RemarksDetail")},
              .hidden = {Slot::Session},
              .tabAfter = {{dbc_Employee1, {dtp_To, dtp_From}}},
              .focus = {.afterNew = dbc_Department, .afterEdit = dtp_Date}});
    // Clearing the entry also steps the date, so a day can be skipped without adding a line for
    // it.
    connect(cmd_ClearEntry, &QPushButton::clicked, this, &frm_AttendanceInfo::nextDay);
    resize(1000, 560);
}

// ---- the vouchers: the whole table, numbered over it
// ----------------------------------------------

db::Statement frm_AttendanceInfo::baseStatement() const {
    return db::Statement(QStringLiteral(
        "SELECT AttendanceID, AttendanceRefNo, StaffGroupID, EmployeeID FROM data_AttendanceInfo"));
}

// The session is ignored: one series covers all vouchers. A highest number of 41 gives 42, and an
// empty table gives 1. Deleting the voucher with the highest number frees that number for the next
// one.
qint64 frm_AttendanceInfo::nextNumber(db::Connection& c, qint64 sessionId) {
    Q_UNUSED(sessionId);
    const QVariant max =
        c.scalar(QStringLiteral("SELECT MAX(AttendanceRefNo) FROM data_AttendanceInfo"));
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

// Gives the voucher's key, or 0 when no voucher has the number. Should several share it, the order
// by key picks the lowest one, so the same voucher is found each time.
qint64 frm_AttendanceInfo::findNumber(db::Connection& c, qint64 sessionId, qint64 number) {
    Q_UNUSED(sessionId);
    return c
        .scalar(
            QStringLiteral("SELECT AttendanceID FROM data_AttendanceInfo WHERE AttendanceRefNo = ? "
                           "ORDER BY AttendanceID"),
            {number}, 0)
        .toLongLong();
}

// The number is not among the declared fields, so it is passed as an extra column beside them. The
// new row's key is returned to the caller.
qint64 frm_AttendanceInfo::insertRecord(db::Connection& c) {
    const db::Statement s = fieldTable().insertStatement(options().tableName, options().audit, c,
                                                         {{document().numberColumn, number()}});
    return c.insertReturningId(s.sql, s.params, options().keyColumn);
}

// ---- fields -------------------------------------------------------------------------------------

void frm_AttendanceInfo::clearRecord() {
    // The report's range: the last 30 days of the workstation's clock. Its employee stays.
    const QDate today = QDate::currentDate();
    // On 31 March this gives 1 March to 31 March.
    dtp_From->setDate(today.addDays(-30));
    dtp_To->setDate(today);
    // A voucher shown opens on its first line unless its own lines scroll it.
    Grid->setFirstVisibleRow(1);
}

// The report filters take the opposite of the state passed in: open while browsing, closed during
// entry. dbc_Department is left out although the report reads it too, because it is a stored field
// of the voucher.
void frm_AttendanceInfo::enableFields(bool enabled) {
    // The report's filters serve the vouchers browsed.
    for (QWidget* w : {static_cast<QWidget*>(dbc_Employee1), static_cast<QWidget*>(dtp_From),
                       static_cast<QWidget*>(dtp_To)})
        w->setEnabled(!enabled);
}

// Opened on 10 May, the entry row proposes 11 May. If the voucher already has that day,
// lineChecks() refuses it and another date must be picked.
void frm_AttendanceInfo::startEdit() {
    // The voucher's days go on from tomorrow, whatever its last line.
    dtp_Date->setDate(QDate::currentDate().addDays(1));
}

// Both choices are required. The report joins from the voucher to its employee, so a voucher
// without one would never show there.
QList<frame::Check> frm_AttendanceInfo::saveChecks() {
    using frame::Check;
    return {Check{chosen(dbc_Department), QStringLiteral("Please Select The Department"),
                  dbc_Department, kSavingValidation},
            Check{chosen(dbc_Employee), QStringLiteral("Please Select The Employee Name"),
                  dbc_Employee, kSavingValidation},
            Check::Number, Check::Lines};
}

// ---- lines --------------------------------------------------------------------------------------

QList<frame::Check> frm_AttendanceInfo::lineChecks() {
    using frame::Check;
    // The leave type is tested as the list is built, whereas the date test is a function that
    // looks through the lines when it is called. With 1 and 2 May in the grid, an entry for 2 May
    // matches at i = 1 and is refused. Only this voucher's own lines are compared.
    return {Check{dbc_Leave->hasChoice(), QStringLiteral("Attendance Type is Missing"), dbc_Leave}
                .critical(),
            Check{[this] {
                      const QDate day = dtp_Date->date();
                      for (int i = 0; i < lines()->count(); ++i)
                          if (db::toDate(lines()->value(i, QStringLiteral("AttendanceDate"))) ==
                              day)
                              return false;
                      return true;
                  },
                  QStringLiteral("This Date Attendance Already has Been Entered..."), dtp_Date}};
}

// The form's mode tells the two kinds of line apart. The 0 given outside browsing does not reach
// the table, as the column is not stored.
void frm_AttendanceInfo::completeLine(frame::Line& line) {
    // A line read shows its voucher, a line typed none; every day is held as a date.
    line.set(QStringLiteral("AttendanceID"), FormMode() == ModeBrowse ? currentKey() : 0);
    line.set(QStringLiteral("AttendanceDate"),
             db::toDate(line.value(QStringLiteral("AttendanceDate"))));
}

// Accepts without a test of its own, since the rules for a line are in lineChecks(). The date is
// marked as kept in the entry row, so stepping it here leaves the next day ready: after a line for
// 30 April it shows 1 May.
bool frm_AttendanceInfo::acceptLine(frame::Line& line) {
    Q_UNUSED(line);
    nextDay();
    return true;
}

void frm_AttendanceInfo::nextDay() {
    dtp_Date->setDate(dtp_Date->date().addDays(1));
}

// Asks first, because taking a line back moves it out of the grid and into the entry row. On a no
// the line stays as it is.
void frm_AttendanceInfo::lineChosen(int line) {
    if (ui::msgQuestion(QStringLiteral("Are u Want to put this Entry above again..."), QString(),
                        this, ui::MessageIcon::Information, ui::MessageAnswer::Yes))
        takeLineBack(line);
}

// ---- the attendance report
// ------------------------------------------------------------------------

QString frm_AttendanceInfo::AttendanceCriteria() const {
    // Describes in words the same filters that AttendanceReportStatement() applies, for the
    // report's heading. A filter added to one needs adding to the other, or the heading would
    // misstate the rows.
    QString text;
    if (dbc_Department->hasChoice())
        text = QStringLiteral("Dept: ") + dbc_Department->currentText();
    if (dbc_Employee1->hasChoice())
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("Employee: ") +
                dbc_Employee1->currentText();
    // The separator is added only after a department or employee, so a text with dates alone
    // doesn't begin with a comma.
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    const QDate from = dtp_From->date();
    const QDate to = dtp_To->date();
    // A single day reads as one date: department Accounts with From and To on the same day gives
    // "Dept: Accounts, Dated: " and that day.
    if (from != to)
        text += QStringLiteral(" From: ") + ui::formatDate(from) + QStringLiteral(" To ") +
                ui::formatDate(to);
    else
        text += QStringLiteral("Dated: ") + ui::formatDate(from);
    return text;
}

// Parameters bind by position: the two titles in the select list come first, then the department,
// the employee and the days, in the order their conditions are appended. WHERE 0 = 0 lets every
// condition start with AND, whichever are present. The joins are inner, so a line whose leave
// type, employee or staff group no longer exists is left out of the report.
db::Statement frm_AttendanceInfo::AttendanceReportStatement() const {
    // The staff group printed and filtered is the employee's present one.
    db::Statement s(
        QStringLiteral(
            "SELECT i.AttendanceID, d.AttendanceDate, CAST(? AS VARCHAR(200)) AS SessionTitle, "
            "CAST(? AS VARCHAR(200)) AS BUTITLE, g.StaffGroupTitle, d.Remarks, i.EmployeeID, "
            "i.AttendanceRefNo, "
            "e.EmployeeName, l.LeaveType, d.Remarks AS DetailRemarks, e.EmployeeCode "
            "FROM data_AttendanceDetail d "
            "INNER JOIN data_AttendanceInfo i ON i.AttendanceID = d.AttendanceID "
            "INNER JOIN Employees e ON e.EmployeeID = i.EmployeeID "
            "INNER JOIN gen_LeaveTypesInfo l ON l.LeaveTypeID = d.LeaveTypeID "
            "INNER JOIN gen_StaffGroups g ON g.StaffGroupID = e.StaffGroupID WHERE 0 = 0"),
        {gSessionTitle, gCompanyName});
    if (dbc_Department->hasChoice())
        s.add(QStringLiteral(" AND e.StaffGroupID = ?"), {dbc_Department->boundId()});
    if (dbc_Employee1->hasChoice())
        s.add(QStringLiteral(" AND i.EmployeeID = ?"), {dbc_Employee1->boundId()});
    // Whole days, both included; a To before From admits none.
    const QDate from = dtp_From->date();
    const QDate to = dtp_To->date();
    if (to < from)
        s.add(QStringLiteral(" AND 1 = 0"));
    else
        s.addWholeDays(QStringLiteral("d.AttendanceDate"), from, to);
    // Has to be appended last, as everything before it still extends the WHERE clause.
    s.add(QStringLiteral(" ORDER BY e.EmployeeName, d.AttendanceDate"));
    return s;
}

// Takes the filters as they stand at the call, so changing them afterwards does not alter a job
// already handed over. A job is returned in every case; a range that admits no day gives one whose
// query finds no rows.
std::optional<report::PrintJob> frm_AttendanceInfo::printJob() {
    const db::Statement s = AttendanceReportStatement();
    report::PrintJob job;
    job.sql = s.sql;
    job.params = s.params;
    // The layout is opened only when this function is called. It captures nothing, so it doesn't
    // depend on the form still being there.
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("AttendanceSheet"));
    };
    job.title = QStringLiteral("Employees Attendance Report");
    // The values carry no names, so their order is what tells them apart: company, criteria,
    // letterhead footer.
    job.parameters = {gCompanyName, AttendanceCriteria(), gLetterHeadFooter};
    job.newViewerEachTime = true;
    return job;
}
