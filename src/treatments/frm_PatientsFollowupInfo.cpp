/*
 * Runs the entry window for one follow-up session of a patient and builds its two prints. The
 * constructor declares the fields, which fills the member pointers, and only then lays them out in
 * rows. When the patient block reports a patient, patientShown reads his balance and, for a new
 * record, proposes the package figures and the next follow-up number. The day's token comes from
 * nextToken twice: as a preview in startNew and again in beforeWrite, under a lock, just before
 * the record is stored. printJob builds either the voucher copies or the list of follow-ups, both
 * over the joins of printJoins.
 */
#include "treatments/frm_PatientsFollowupInfo.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "receipts/ReceiptSlips.h"
#include "search/mod_Search.h"
#include "treatments/TreatmentOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

namespace treatments {

namespace {

// Used for the form options and for the token lock; the SQL strings below spell the table name out
// themselves, so a rename has to reach them too.
const QString kTable = QStringLiteral("data_PatientFollowupInfo");
// The tokens of a day draw from a series of their own within the table and the session.
const QString kTokenSeries = QStringLiteral("TOKEN");

// Starts from the options shared with the treatment window and then sets what is particular to
// follow-ups, so an assignment made here replaces a shared one.
DocumentForm::Options followupOptions() {
    auto o = PatientDocumentOptions(kTable, QStringLiteral("FollowupID"),
                                    QStringLiteral("mnuPatientFollowupInfo"));
    // A reference, not a copy: the assignments have to land in the options that are returned.
    DocumentForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("FollowupVNo");
    d.remarksPrefix = QStringLiteral("Patient Followup V.No. ");
    d.dateColumn = QStringLiteral("FollowupDate");
    return o;
}

// The next token of the day in the session: the day's highest + 1, 1 for the day's first.
qint64 nextToken(db::Connection& c, qint64 sessionId, const QDate& day) {
    // The day is a half-open range, so a FollowupDate that carries a time still counts: for 5
    // March it takes everything from 5 March 00:00 up to, but not including, 6 March 00:00. The
    // session condition gives each session its own tokens even on the same day.
    const QVariant highest = c.scalar(
        QStringLiteral("SELECT MAX(TokenNo) FROM data_PatientFollowupInfo WHERE SessionID = ? "
                       "AND FollowupDate >= ? AND FollowupDate < ?"),
        {sessionId, day, day.addDays(1)});
    // MAX over no rows is null, which gives token 1; a highest token of 7 gives 8. A gap left
    // lower in the day is not filled again.
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

// Wraps the box in a nameless temporary field so that a database value goes through the field
// table's own handling of amounts instead of being converted here.
void setAmount(ui::AmountBox* box, const QVariant& value) {
    frame::FieldTable::setValue(frame::Field(QString(), box, frame::FieldKind::Amount), value);
}

// The patient, his balance row and only his latest treatment voucher.
QString printJoins() {
    // Both prints rely on the aliases f, p, b and t set here. The inner joins drop a follow-up
    // whose patient has no register row or no balance row, while a missing treatment voucher
    // leaves the t columns null.
    return QStringLiteral(" FROM data_PatientFollowupInfo f "
                          "INNER JOIN gen_PatientsInfo p ON p.PatientID = f.PatientID "
                          "INNER JOIN vw_PatientCurrentBalance b ON b.PatientID = f.PatientID") +
           LatestTreatmentJoin();
}

} // namespace

// The order matters: a field's member pointer is null until declare has run, and the patient block
// must exist before its rows are asked for. The layout at the end uses both.
frm_PatientsFollowupInfo::frm_PatientsFollowupInfo(QWidget* parent)
    : DocumentForm(followupOptions(), parent) {
    setObjectName(QStringLiteral("frm_PatientsFollowupInfo"));
    setWindowTitle(QStringLiteral(" Patients Followup Information"));
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    using frame::FieldKind;
    using frame::Input;
    using frame::Lookup;
    const frame::Place placed{.elsewhere = true};
    // A new follow-up starts with the shift, doctor and operator of the one shown, as a follow-up
    // session on the first machine with no package figures yet.
    const auto amount = [&](const char* name, ui::AmountBox** into, const char* column,
                            const char* caption, const char* cleared) {
        // The three amounts differ only in names and in the cleared text: the balance passes an
        // empty one, the two package boxes pass 0.
        return frame::FieldSpec{.input = Input::Amount,
                                .name = name,
                                .into = into,
                                .length = 15,
                                .column = column,
                                .caption = caption,
                                .cell = placed,
                                .cleared = cleared,
                                .fixed = true};
    };
    // These fields fill no member pointer, so the layout reaches them by name. The treatment start
    // date is spelled out in full below because patientShown needs its pointer.
    const auto date = [&](Input input, const char* name, const char* column, const char* caption) {
        return frame::FieldSpec{
            .input = input, .name = name, .column = column, .caption = caption, .cell = placed};
    };
    declare({frame::KeptShiftField(&dbc_Shift, {}, placed)});
    // A registered patient, by number or by name; his details are shown, never changed here.
    patient_ = new patients::PatientBlock(this, *this, {.newEntryBox = false});
    // patientShown tests the id and the form mode itself, so the callback can be registered
    // without conditions.
    patient_->onShown([this](const patients::ShownPatient& shown) { patientShown(shown); });
    // The order of the machine list is part of the stored data: the follow-up report reads codes 0
    // to 3 as Machine 1, Machine 2, not done and discharged. Inserting or moving an entry would
    // change the meaning of existing records.
    declare({{.input = Input::Lookup,
              .name = "dbc_Accountof",
              .into = &dbc_Accountof,
              .column = "PartyID",
              .caption = "Followup Doctor Name :",
              .cell = placed,
              .kept = true,
              .lookup = {.entry = Lookup::Doctors}},
             amount("txt_Balance", &txt_Balance, "Balance", "Balance :", ""),
             {.input = Input::Number,
              .name = "txt_FollowupNo",
              .into = &txt_FollowupNo,
              .length = 10,
              .column = "FollowupNo",
              .caption = "Followup No :",
              .cell = placed},
             // Taken at New and again inside the save; never typed.
             {.input = Input::Number,
              .name = "txt_TokenNo",
              .into = &txt_TokenNo,
              .length = 10,
              .column = "TokenNo",
              .caption = "Token No :",
              .cell = placed,
              .role = frame::Role::Locked},
             {.input = Input::Check,
              .name = "Chk_Litho",
              .into = &Chk_Litho,
              .column = "Litho",
              .caption = "Follow Up Lithotripsy",
              .cell = placed},
             {.input = Input::Check,
              .name = "Chk_Contrast",
              .column = "Contrast",
              .caption = "With Contrast",
              .cell = placed},
             {.input = Input::List,
              .name = "Cbo_Machine",
              .into = &Cbo_Machine,
              .column = "Machine",
              .caption = "Machine",
              .cell = placed,
              .items = {"Machine 1", "Machine 2", "LITHO NOT DONE", "DISCHARGED"}},
             {.input = Input::Lookup,
              .name = "dbc_Operator",
              .into = &dbc_Operator,
              .column = "Operator",
              .caption = "Operator Name :",
              .cell = placed,
              .save = FieldKind::LookupOrZero,
              .kept = true,
              .lookup = {.entry = Lookup::Technicians}},
             date(Input::Time, "dtp_TimeIn", "TimeIn", "Time in"),
             date(Input::Time, "dtp_TimeOut", "TimeOut", "Time Out"),
             date(Input::Date, "dtp_NextDate", "NextDate", "Next Visit Date"),
             {.input = Input::Date,
              .name = "dtp_TrDate",
              .into = &dtp_TrDate,
              .column = "TrDate",
              .caption = "Treatment Start Date",
              .cell = placed},
             amount("txt_Pkg", &txt_Pkg, "Pkg", "Package New /  Total", "0"),
             amount("txt_PkgO", &txt_PkgO, "PkgO", "Package Old", "0"),
             {.input = Input::Memo,
              .name = "txt_Remarks",
              .into = &txt_Remarks,
              .length = 250,
              .column = "Remarks",
              .caption = "Remarks :",
              .cell = placed,
              .save = FieldKind::Text}});
    // Room for two lines of text plus 12 pixels; a font height of 16 gives 16 * 2 + 12 = 44.
    txt_Remarks->setFixedHeight(txt_Remarks->fontMetrics().height() * 2 + 12);
    // The remark left as proposed names the number stored.
    proposeRemarksIn(txt_Remarks);

    // Finds a declared field by name and puts its caption above it; the names used in the rows
    // must match the declared ones.
    const auto over = [this](const char* name) { return cell(name).above(); };
    QList<frame::Row> body =
        patient_->rows(patients::PatientBlock::Arrangement::Card,
                       {.number = QStringLiteral("MR #      :            Patient Name :")});
    body << frame::Row{over("dbc_Accountof").span(2), over("txt_Balance"), over("txt_FollowupNo")}
         << frame::Row{over("txt_TokenNo"), frame::Cell(field("Chk_Litho")),
                       frame::Cell(field("Chk_Contrast")), over("Cbo_Machine")}
         << frame::Row{over("dbc_Operator"), over("dtp_TimeIn"), over("dtp_TimeOut"),
                       over("dtp_NextDate")}
         << frame::Row{over("dtp_TrDate"), over("txt_Pkg"), over("txt_PkgO"),
                       over("txt_Remarks").saveOnEnter()};
    // A new record starts at the patient number; an edited one starts at the patient's name list.
    describe({.heading = QStringLiteral("Patients Followup Information"),
              .rows = PatientDocumentRows(dbc_Shift, body),
              .focus = {.afterNew = txt_PatientID, .afterEdit = dbc_Patient}});
    resize(780, 660);
}

void frm_PatientsFollowupInfo::clearRecord() {
    // A follow-up session by default, on the first machine.
    Chk_Litho->setChecked(true);
    // Index 0 is "Machine 1", the entry that the follow-up report reads as code 0.
    Cbo_Machine->setCurrentIndex(0);
}

// The number shown is only a preview, since another window may save a follow-up for the same day
// first. It depends on dtp_Date, which must already hold the new record's day.
void frm_PatientsFollowupInfo::startNew() {
    // The day's next token, for the day the picker shows; the save takes it again.
    txt_TokenNo->setText(QString::number(nextToken(db::current(), sessionId(), dtp_Date->date())));
}

// Fills in stages: nothing without a patient or while browsing, the balance in both entry modes,
// and the package figures and follow-up number only for a new record. An edited record therefore
// keeps its stored package figures and number even when its patient is chosen again.
void frm_PatientsFollowupInfo::patientShown(const patients::ShownPatient& shown) {
    // A record shown keeps its stored figures; only an entry reads them anew.
    if (shown.id <= 0 || FormMode() == ModeBrowse)
        return;
    db::Connection& c = db::current();
    const db::RecordSet balance =
        c.query(QStringLiteral("SELECT Ending FROM vw_PatientCurrentBalance WHERE PatientID = ?"),
                {shown.id});
    // A patient without a row in the balance view is shown as owing 0 rather than keeping the
    // balance of the patient shown before.
    if (balance.eof())
        txt_Balance->setText(QStringLiteral("0"));
    else
        setAmount(txt_Balance, balance.value(0));
    if (FormMode() != ModeNew)
        return;
    // The package figures of his latest follow-up, of any session.
    const db::RecordSet latest =
        c.query(QStringLiteral(
                    "SELECT TrDate, Pkg, PkgO FROM data_PatientFollowupInfo WHERE FollowupID = "
                    "(SELECT MAX(FollowupID) FROM data_PatientFollowupInfo WHERE PatientID = ?)"),
                {shown.id});
    // For a patient without follow-ups the inner MAX is null, which equals no key, so the query
    // returns no row. Both package boxes are then reset, or they would keep the figures of a
    // patient chosen earlier in the same entry.
    if (latest.eof()) {
        dtp_TrDate->setDate(QDate::currentDate());
        txt_Pkg->setText(QStringLiteral("0"));
        txt_PkgO->setText(QStringLiteral("0"));
    } else {
        // An earlier follow-up may have no treatment date stored; today stands in for it.
        dtp_TrDate->setDate(latest.value(0).isNull() ? QDate::currentDate()
                                                     : latest.date(QStringLiteral("TrDate")));
        setAmount(txt_Pkg, latest.value(1));
        setAmount(txt_PkgO, latest.value(2));
    }
    // Counts by patient within the session, unlike the token, which counts by day over all
    // patients. With follow-ups 1 and 2 in this session the proposal is 3; in a new session the
    // same patient starts at 1 again. The number can be typed over.
    const QVariant highest =
        c.scalar(QStringLiteral("SELECT MAX(FollowupNo) FROM data_PatientFollowupInfo WHERE "
                                "SessionID = ? AND PatientID = ?"),
                 {sessionId(), shown.id});
    txt_FollowupNo->setText(QString::number(highest.isNull() ? 1 : highest.toLongLong() + 1));
}

// Puts together the general document checks, those of the patient block and the window's own. Each
// of the window's own checks pairs a condition that must hold with its message and the field
// concerned.
QList<frame::Check> frm_PatientsFollowupInfo::saveChecks() {
    using frame::Check;
    QList<Check> checks{Check::Session, Check::Number, Check::DateLimit, Check::SessionStart};
    checks += patient_->checks();
    bool whole = false;
    // The conversion sets whole to false for an empty box or a text such as "2.5", and the later
    // test for a number above 0 also turns away 0 and negatives.
    const qint64 followupNo = txt_FollowupNo->text().trimmed().toLongLong(&whole);
    checks << Check{chosen(dbc_Accountof),
                    QStringLiteral("On Account of ( Doctor Name ) is missing..."), dbc_Accountof}
           << Check{whole && followupNo > 0, QStringLiteral("Invalid or Missing Followup No..."),
                    txt_FollowupNo};
    // A new follow-up's patient was chosen from the register; an edited one's is asked again.
    if (FormMode() == ModeEdit)
        checks << patient_->registeredCheck();
    return checks;
}

// The lock has to come before the highest token is read, or two saves at the same time could both
// read 7 and both store 8. Reading through the connection passed in keeps the query on the one
// that holds the lock.
void frm_PatientsFollowupInfo::beforeWrite(db::Connection& c, bool adding) {
    // The token is the next of the saved day, taken under the day's lock; an update keeps its
    // token unless its date moved to another day.
    LockDocumentNumbers(c, kTable, kTokenSeries, sessionId());
    const QDate day = dtp_Date->date();
    if (!adding) {
        const QVariant stored =
            c.scalar(QStringLiteral(
                         "SELECT FollowupDate FROM data_PatientFollowupInfo WHERE FollowupID = ?"),
                     {currentKey()});
        // Compared as whole days, so a change of time alone keeps the token. A record whose stored
        // date is null falls through and takes a new one.
        if (!stored.isNull() && db::toDate(stored) == day)
            return;
    }
    // The new token goes into the box because the record is written from its fields. A follow-up
    // moved from 10 May to 12 May, where the highest token is 6, gets 7; its own row still has the
    // old date in the table and is not counted.
    txt_TokenNo->setText(QString::number(nextToken(c, sessionId(), day)));
}

// The voucher reads the stored row by its key, so only the machine and operator texts come from
// the window.
std::optional<report::PrintJob> frm_PatientsFollowupInfo::printJob() {
    const db::Dialect dialect(db::current());
    report::PrintJob job;
    job.title = QStringLiteral("Patient Followup Voucher");
    job.zoomPercent = 100;
    // Index 0 and -1, a list with nothing chosen, both give the voucher; a later style gives the
    // list of follow-ups.
    if (Cbo_PrintStyle->currentIndex() <= 0) {
        // The three copies of the voucher; the machine and the operator as the window shows them.
        QStringList copies;
        // One SELECT per copy, identical but for CopyRemarks, as UNION ALL needs matching columns.
        // The machine and operator travel in the columns NICNo and PhoneNo. COALESCE keeps a null
        // number from turning the whole joined text null: token 7 and a follow-up numbered 3 give
        // "TOKEN NO # 7" and "Followup Litho Session # 3".
        for (const char* copy : {"Customer Copy", "Dept. Copy", "Record Copy"})
            copies
                << QStringLiteral(
                       "SELECT f.FollowupID, f.FollowupVNo, f.FollowupDate, f.NextDate, "
                       "f.PatientID, p.PatientName, "
                       "p.Age, %1, ? AS NICNo, ? AS PhoneNo, p.Address, 'TOKEN NO # ' || %2 AS "
                       "PartyTitle, "
                       "CASE WHEN f.Litho = 1 THEN 'Followup Litho Session # ' ELSE 'New Litho "
                       "Session # ' END || %3 "
                       "AS ReceiptTypeTitle, '%4' AS CopyRemarks, t.TotalPackage, b.TotalCredit, "
                       "b.Ending, f.LoginID, "
                       "f.EntryDateTime, NULL AS ModifyID, NULL AS ModifyDateTime, %5 AS Remarks, "
                       "'Litho Tech:' AS String1, 'Start Time:' AS String2, 'End Time:' AS "
                       "String3, "
                       "'Bal. Amount :-' AS String4, f.FollowupNo, f.Litho, f.Contrast")
                           .arg(PatientGenderText(),
                                dialect.toText(QStringLiteral("COALESCE(f.TokenNo, 0)")),
                                dialect.toText(QStringLiteral("COALESCE(f.FollowupNo, 0)")),
                                QLatin1String(copy),
                                db::Dialect::joinedText(
                                    {QStringLiteral("t.Diagnosis"), QStringLiteral("f.Remarks")},
                                    QStringLiteral(", "))) +
                       printJoins() + QStringLiteral(" WHERE f.FollowupID = ?");
        // A union promises no row order, so the copies are ranked by their text; the first two
        // literals must stay equal to those in the loop above.
        job.sql = QStringLiteral("SELECT * FROM (") + copies.join(QStringLiteral(" UNION ALL ")) +
                  QStringLiteral(") v ORDER BY CASE v.CopyRemarks WHEN 'Customer Copy' THEN 1 "
                                 "WHEN 'Dept. Copy' THEN 2 ELSE 3 END");
        // Each SELECT has three placeholders in the order machine, operator, key, so three copies
        // bind nine values. The count must follow the number of copies.
        for (int i = 0; i < 3; ++i)
            job.params << Cbo_Machine->currentText() << dbc_Operator->currentText() << currentKey();
        job.layout = [] {
            return report::ReportLibrary::instance().open(QStringLiteral("FollowupVoucher"));
        };
        job.parameters = {gCompanyName.toUpper(), gLetterHeadFooter};
        // The audit line needs the login and entry time of the printed record, known only once the
        // rows are read. The two empty values at the end of its call match the null ModifyID and
        // ModifyDateTime of the query.
        job.parametersFromRows = [](const db::RecordSet& rows) {
            return QVariantList{QVariant(), QVariant(),
                                receipts::SlipAuditText(rows.value(QStringLiteral("LoginID")),
                                                        rows.value(QStringLiteral("EntryDateTime")),
                                                        QVariant(), QVariant()),
                                1};
        };
        return job;
    }
    // The follow-ups of the patient chosen, or of every patient, newest first.
    job.sql =
        QStringLiteral("SELECT f.FollowupID, f.FollowupVNo, f.FollowupDate, f.PatientID, "
                       "p.PatientName, p.Age, ") +
        PatientGenderText() +
        QStringLiteral(
            ", p.NICNo, p.PhoneNo, p.Address, t.TreatmentDate, t.Diagnosis, t.TotalPackage, "
            "f.FollowupNo, f.Litho, f.Contrast, f.Remarks, f.Balance, b.TotalDebit, b.TotalCredit, "
            "b.Ending") +
        printJoins() + QStringLiteral(" WHERE f.FollowupID > 0");
    QString criteria;
    // The condition and its value are added together so that placeholders and parameters stay in
    // step. Without a patient the criteria line holds only the date.
    if (dbc_Patient->hasChoice()) {
        job.sql += QStringLiteral(" AND f.PatientID = ?");
        job.params << dbc_Patient->boundId();
        criteria = QStringLiteral("ID-Name : ") + QString::number(dbc_Patient->boundId()) +
                   QStringLiteral(" - ") + dbc_Patient->currentText() + QStringLiteral(", ");
    }
    // The key settles the order among follow-ups of the same day.
    job.sql += QStringLiteral(" ORDER BY f.FollowupDate DESC, f.FollowupID DESC");
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("FollowupByPatient"));
    };
    // The date is printed as a label only; it does not limit the rows, which cover every date.
    job.parameters = {gCompanyName,
                      criteria + QStringLiteral("Dated: ") + ui::formatDate(dtp_Date->date()),
                      gLetterHeadFooter};
    return job;
}

} // namespace treatments
