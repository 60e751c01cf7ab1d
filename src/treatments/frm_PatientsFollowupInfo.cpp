#include "treatments/frm_PatientsFollowupInfo.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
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

const QString kTable = QStringLiteral("data_PatientFollowupInfo");
// The tokens of a day draw from a series of their own within the table and the session.
const QString kTokenSeries = QStringLiteral("TOKEN");

DocumentForm::Options followupOptions() {
    auto o = PatientDocumentOptions(kTable, QStringLiteral("FollowupID"), QStringLiteral("mnuPatientFollowupInfo"));
    DocumentForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("FollowupVNo");
    d.remarksPrefix = QStringLiteral("Patient Followup V.No. ");
    d.dateColumn = QStringLiteral("FollowupDate");
    return o;
}

// The next token of the day in the session: the day's highest + 1, 1 for the day's first.
qint64 nextToken(db::Connection& c, qint64 sessionId, const QDate& day) {
    const QVariant highest =
        c.scalar(QStringLiteral("SELECT MAX(TokenNo) FROM data_PatientFollowupInfo WHERE SessionID = ? "
                                "AND FollowupDate >= ? AND FollowupDate < ?"),
                 {sessionId, day, day.addDays(1)});
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

QDateTimeEdit* makeTimeBox(QWidget* parent, const char* name) {
    // Only the hour and the minute are shown and changed; the date part stays the one given.
    auto* box = ui::make<QDateTimeEdit>(parent, name);
    box->setDisplayFormat(QStringLiteral("hh:mm"));
    return box;
}

void setAmount(QLineEdit* box, const QVariant& value) {
    frame::FieldTable::setValue(frame::Field(QString(), box, frame::FieldKind::Amount), value);
}

// The patient, his balance row and only his latest treatment voucher.
QString printJoins() {
    return QStringLiteral(" FROM data_PatientFollowupInfo f "
                          "INNER JOIN gen_PatientsInfo p ON p.PatientID = f.PatientID "
                          "INNER JOIN vw_PatientCurrentBalance b ON b.PatientID = f.PatientID") +
           LatestTreatmentJoin();
}

} // namespace

frm_PatientsFollowupInfo::frm_PatientsFollowupInfo(QWidget* parent) : DocumentForm(followupOptions(), parent) {
    setObjectName(QStringLiteral("frm_PatientsFollowupInfo"));
    setWindowTitle(QStringLiteral(" Patients Followup Information"));
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    using frame::Lookup;
    dbc_Shift = ui::make<ui::DataCombo>(this, "dbc_Shift");
    lookUp(dbc_Shift, {.entry = Lookup::Shifts});
    // A registered patient, by number or by name; his details are shown, never changed here.
    patient_ = new patients::PatientBlock(this, *this, {.newEntryBox = false});
    patient_->onShown([this](const patients::ShownPatient& shown) { patientShown(shown); });
    dbc_Accountof = ui::make<ui::DataCombo>(this, "dbc_Accountof");
    lookUp(dbc_Accountof, {.entry = Lookup::Parties});
    search::ConnectSearchList(dbc_Accountof, [] { search::ShowPartySearchByTitle({0}, {}, std::nullopt); });
    txt_Balance = ui::makeLine(this, "txt_Balance", 15);
    ui::NumericKeyFilter(txt_Balance);
    txt_FollowupNo = ui::makeLine(this, "txt_FollowupNo", 10);
    txt_TokenNo = ui::makeLine(this, "txt_TokenNo", 10);
    Chk_Litho = ui::make<QCheckBox>(this, "Chk_Litho", QStringLiteral("Follow Up Lithotripsy"));
    Chk_Contrast = ui::make<QCheckBox>(this, "Chk_Contrast", QStringLiteral("With Contrast"));
    Cbo_Machine = ui::make<QComboBox>(this, "Cbo_Machine");
    dbc_Operator = ui::make<ui::DataCombo>(this, "dbc_Operator");
    lookUp(dbc_Operator, {.entry = Lookup::Technicians});
    dtp_TimeIn = makeTimeBox(this, "dtp_TimeIn");
    dtp_TimeOut = makeTimeBox(this, "dtp_TimeOut");
    dtp_NextDate = ui::make<ui::DateBox>(this, "dtp_NextDate");
    dtp_TrDate = ui::make<ui::DateBox>(this, "dtp_TrDate");
    txt_Pkg = ui::makeLine(this, "txt_Pkg", 15);
    ui::NumericKeyFilter(txt_Pkg);
    txt_PkgO = ui::makeLine(this, "txt_PkgO", 15);
    ui::NumericKeyFilter(txt_PkgO);
    txt_Remarks = ui::make<ui::MemoBox>(this, "txt_Remarks");
    txt_Remarks->setMaxLength(250);
    txt_Remarks->setFixedHeight(txt_Remarks->fontMetrics().height() * 2 + 12);
    // The remark left as proposed names the number stored.
    proposeRemarksIn(txt_Remarks);

    using frame::Cell;
    QList<frame::Row> body =
        patient_->rows(patients::PatientBlock::Arrangement::Card,
                       {.number = QStringLiteral("MR #      :            Patient Name :")});
    body << frame::Row{Cell("Followup Doctor Name :", dbc_Accountof).above().span(2),
                       Cell("Balance :", txt_Balance).above(), Cell("Followup No :", txt_FollowupNo).above()}
         << frame::Row{Cell("Token No :", txt_TokenNo).above(), Cell(Chk_Litho), Cell(Chk_Contrast),
                       Cell("Machine", Cbo_Machine).above()}
         << frame::Row{Cell("Operator Name :", dbc_Operator).above(), Cell("Time in", dtp_TimeIn).above(),
                       Cell("Time Out", dtp_TimeOut).above(), Cell("Next Visit Date", dtp_NextDate).above()}
         << frame::Row{Cell("Treatment Start Date", dtp_TrDate).above(), Cell("Package New /  Total", txt_Pkg).above(),
                       Cell("Package Old", txt_PkgO).above(), Cell("Remarks :", txt_Remarks).above().saveOnEnter()};
    describe({.heading = QStringLiteral("Patients Followup Information"),
              .rows = PatientDocumentRows(dbc_Shift, body),
              .focus = {.afterNew = txt_PatientID, .afterEdit = dbc_Patient}});

    using frame::FieldKind;
    setFields({{QStringLiteral("ShiftID"), dbc_Shift, FieldKind::LookupOrZero},
               patient_->numberField(),
               {QStringLiteral("PartyID"), dbc_Accountof, FieldKind::Lookup},
               {QStringLiteral("Balance"), txt_Balance, FieldKind::Amount},
               {QStringLiteral("FollowupNo"), txt_FollowupNo, FieldKind::Number},
               // Taken at New and again inside the save; never typed.
               frame::Field::locked(QStringLiteral("TokenNo"), txt_TokenNo, FieldKind::Number),
               {QStringLiteral("Litho"), Chk_Litho, FieldKind::Flag},
               {QStringLiteral("Contrast"), Chk_Contrast, FieldKind::Flag},
               {QStringLiteral("Machine"), Cbo_Machine, FieldKind::ListIndex},
               {QStringLiteral("Operator"), dbc_Operator, FieldKind::LookupOrZero},
               {QStringLiteral("TimeIn"), dtp_TimeIn, FieldKind::DateTime},
               {QStringLiteral("TimeOut"), dtp_TimeOut, FieldKind::DateTime},
               {QStringLiteral("NextDate"), dtp_NextDate, FieldKind::Date},
               {QStringLiteral("TrDate"), dtp_TrDate, FieldKind::Date},
               {QStringLiteral("Pkg"), txt_Pkg, FieldKind::Amount},
               {QStringLiteral("PkgO"), txt_PkgO, FieldKind::Amount},
               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::Text}});
    // A new follow-up starts with the shift, doctor and operator of the one shown.
    setKeptOnClear({dbc_Shift, dbc_Accountof, dbc_Operator});
    resize(780, 660);
}

void frm_PatientsFollowupInfo::fillCombos() {
    // Filled once, on the first machine: coming back to the window keeps the one chosen.
    if (Cbo_Machine->count() > 0)
        return;
    Cbo_Machine->addItems({QStringLiteral("Machine 1"), QStringLiteral("Machine 2"), QStringLiteral("LITHO NOT DONE"),
                           QStringLiteral("DISCHARGED")});
    Cbo_Machine->setCurrentIndex(0);
}

void frm_PatientsFollowupInfo::clearRecord() {
    // A follow-up session by default, on the first machine, with no package figures yet.
    Chk_Litho->setChecked(true);
    Chk_Contrast->setChecked(false);
    txt_Pkg->setText(QStringLiteral("0"));
    txt_PkgO->setText(QStringLiteral("0"));
}

void frm_PatientsFollowupInfo::startNew() {
    // The day's next token, for the day the picker shows; the save takes it again.
    txt_TokenNo->setText(QString::number(nextToken(db::current(), sessionId(), dtp_Date->date())));
}

void frm_PatientsFollowupInfo::patientShown(const patients::ShownPatient& shown) {
    // A record shown keeps its stored figures; only an entry reads them anew.
    if (shown.id <= 0 || FormMode() == ModeBrowse)
        return;
    db::Connection& c = db::current();
    const db::RecordSet balance =
        c.query(QStringLiteral("SELECT Ending FROM vw_PatientCurrentBalance WHERE PatientID = ?"), {shown.id});
    if (balance.eof())
        txt_Balance->setText(QStringLiteral("0"));
    else
        setAmount(txt_Balance, balance.value(0));
    if (FormMode() != ModeNew)
        return;
    // The package figures of his latest follow-up, of any session.
    const db::RecordSet latest = c.query(
        QStringLiteral("SELECT TrDate, Pkg, PkgO FROM data_PatientFollowupInfo WHERE FollowupID = "
                       "(SELECT MAX(FollowupID) FROM data_PatientFollowupInfo WHERE PatientID = ?)"),
        {shown.id});
    if (latest.eof()) {
        dtp_TrDate->setDate(QDate::currentDate());
        txt_Pkg->setText(QStringLiteral("0"));
        txt_PkgO->setText(QStringLiteral("0"));
    } else {
        dtp_TrDate->setDate(latest.value(0).isNull() ? QDate::currentDate() : latest.date(QStringLiteral("TrDate")));
        setAmount(txt_Pkg, latest.value(1));
        setAmount(txt_PkgO, latest.value(2));
    }
    const QVariant highest = c.scalar(
        QStringLiteral("SELECT MAX(FollowupNo) FROM data_PatientFollowupInfo WHERE SessionID = ? AND PatientID = ?"),
        {sessionId(), shown.id});
    txt_FollowupNo->setText(QString::number(highest.isNull() ? 1 : highest.toLongLong() + 1));
}

QList<frame::Check> frm_PatientsFollowupInfo::saveChecks() {
    using frame::Check;
    QList<Check> checks{Check::Session, Check::Number, Check::DateLimit, Check::SessionStart};
    checks += patient_->checks();
    bool whole = false;
    const qint64 followupNo = txt_FollowupNo->text().trimmed().toLongLong(&whole);
    checks << Check{dbc_Accountof->hasChoice(), QStringLiteral("On Account of ( Doctor Name ) is missing..."),
                    dbc_Accountof}
           << Check{whole && followupNo > 0, QStringLiteral("Invalid or Missing Followup No..."), txt_FollowupNo};
    // A new follow-up's patient was chosen from the register; an edited one's is asked again.
    if (FormMode() == ModeEdit)
        checks << patient_->registeredCheck();
    return checks;
}

void frm_PatientsFollowupInfo::beforeWrite(db::Connection& c, bool adding) {
    // The token is the next of the saved day, taken under the day's lock; an update keeps its
    // token unless its date moved to another day.
    LockDocumentNumbers(c, kTable, kTokenSeries, sessionId());
    const QDate day = dtp_Date->date();
    if (!adding) {
        const QVariant stored =
            c.scalar(QStringLiteral("SELECT FollowupDate FROM data_PatientFollowupInfo WHERE FollowupID = ?"),
                     {currentKey()});
        if (!stored.isNull() && db::toDate(stored) == day)
            return;
    }
    txt_TokenNo->setText(QString::number(nextToken(c, sessionId(), day)));
}

std::optional<report::PrintJob> frm_PatientsFollowupInfo::printJob() {
    const db::Dialect dialect(db::current());
    report::PrintJob job;
    job.title = QStringLiteral("Patient Followup Voucher");
    job.zoomPercent = 100;
    if (Cbo_PrintStyle->currentIndex() <= 0) {
        // The three copies of the voucher; the machine and the operator as the window shows them.
        QStringList copies;
        for (const char* copy : {"Customer Copy", "Dept. Copy", "Record Copy"})
            copies << QStringLiteral(
                          "SELECT f.FollowupID, f.FollowupVNo, f.FollowupDate, f.NextDate, f.PatientID, p.PatientName, "
                          "p.Age, %1, ? AS NICNo, ? AS PhoneNo, p.Address, 'TOKEN NO # ' || %2 AS PartyTitle, "
                          "CASE WHEN f.Litho = 1 THEN 'Followup Litho Session # ' ELSE 'New Litho Session # ' END || %3 "
                          "AS ReceiptTypeTitle, '%4' AS CopyRemarks, t.TotalPackage, b.TotalCredit, b.Ending, f.LoginID, "
                          "f.EntryDateTime, NULL AS ModifyID, NULL AS ModifyDateTime, %5 AS Remarks, "
                          "'Litho Tech:' AS String1, 'Start Time:' AS String2, 'End Time:' AS String3, "
                          "'Bal. Amount :-' AS String4, f.FollowupNo, f.Litho, f.Contrast")
                          .arg(PatientGenderText(), dialect.toText(QStringLiteral("COALESCE(f.TokenNo, 0)")),
                               dialect.toText(QStringLiteral("COALESCE(f.FollowupNo, 0)")), QLatin1String(copy),
                               db::Dialect::joinedText({QStringLiteral("t.Diagnosis"), QStringLiteral("f.Remarks")},
                                                       QStringLiteral(", "))) +
                      printJoins() + QStringLiteral(" WHERE f.FollowupID = ?");
        job.sql = QStringLiteral("SELECT * FROM (") + copies.join(QStringLiteral(" UNION ALL ")) +
                  QStringLiteral(") v ORDER BY CASE v.CopyRemarks WHEN 'Customer Copy' THEN 1 "
                                 "WHEN 'Dept. Copy' THEN 2 ELSE 3 END");
        for (int i = 0; i < 3; ++i)
            job.params << Cbo_Machine->currentText() << dbc_Operator->currentText() << currentKey();
        job.layout = [] { return report::ReportLibrary::instance().open(QStringLiteral("FollowupVoucher")); };
        job.parameters = {gCompanyName.toUpper(), gLetterHeadFooter};
        job.parametersFromRows = [](const db::RecordSet& rows) {
            return QVariantList{QVariant(), QVariant(),
                                receipts::SlipAuditText(rows.value(QStringLiteral("LoginID")),
                                                        rows.value(QStringLiteral("EntryDateTime")), QVariant(),
                                                        QVariant()),
                                1};
        };
        return job;
    }
    // The follow-ups of the patient chosen, or of every patient, newest first.
    job.sql = QStringLiteral("SELECT f.FollowupID, f.FollowupVNo, f.FollowupDate, f.PatientID, p.PatientName, p.Age, ") +
              PatientGenderText() +
              QStringLiteral(", p.NICNo, p.PhoneNo, p.Address, t.TreatmentDate, t.Diagnosis, t.TotalPackage, "
                             "f.FollowupNo, f.Litho, f.Contrast, f.Remarks, f.Balance, b.TotalDebit, b.TotalCredit, "
                             "b.Ending") +
              printJoins() + QStringLiteral(" WHERE f.FollowupID > 0");
    QString criteria;
    if (dbc_Patient->hasChoice()) {
        job.sql += QStringLiteral(" AND f.PatientID = ?");
        job.params << dbc_Patient->boundId();
        criteria = QStringLiteral("ID-Name : ") + QString::number(dbc_Patient->boundId()) + QStringLiteral(" - ") +
                   dbc_Patient->currentText() + QStringLiteral(", ");
    }
    job.sql += QStringLiteral(" ORDER BY f.FollowupDate DESC, f.FollowupID DESC");
    job.layout = [] { return report::ReportLibrary::instance().open(QStringLiteral("FollowupByPatient")); };
    job.parameters = {gCompanyName, criteria + QStringLiteral("Dated: ") + ui::formatDate(dtp_Date->date()),
                      gLetterHeadFooter};
    return job;
}

} // namespace treatments
