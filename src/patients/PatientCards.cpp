#include "patients/PatientCards.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "patients/PatientChecks.h"
#include "patients/PatientRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

namespace patients {

namespace {

const QStringList kReligions{QStringLiteral("Islam"),      QStringLiteral("Christian"), QStringLiteral("Sikh"),
                             QStringLiteral("Non Muslim"), QStringLiteral("Parsi"),     QStringLiteral("Other")};
const QStringList kSexes{QStringLiteral("Male"), QStringLiteral("Female")};

DocumentForm::Options cardOptions(PatientCardForm::Kind kind) {
    const bool birth = kind == PatientCardForm::Kind::Birth;
    auto o = DocumentForm::Options::forDocument();
    o.tableName = birth ? QStringLiteral("data_PatientBirthInfo") : QStringLiteral("data_PatientDeathInfo");
    o.keyColumn = birth ? QStringLiteral("BirthID") : QStringLiteral("DeathID");
    // The menu keys are rights keys: adding, editing and printing a certificate need their right.
    o.menuKey = birth ? QStringLiteral("mnuHospitalBirth") : QStringLiteral("mnuHospitalDeath");
    o.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("DailyBalances"),
                       {QStringLiteral("gen_PartiesInfo"),
                        QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")}};
    o.audit = {QStringLiteral("LoginID"), {}, {}, QStringLiteral("ModifyID"), QStringLiteral("ModifyDateTime"),
               QStringLiteral("ModifyHostName")};
    o.document.numberColumn = birth ? QStringLiteral("BirthVNo") : QStringLiteral("DeathVNo");
    o.document.dateColumn = birth ? QStringLiteral("BirthDate") : QStringLiteral("DeathDate");
    o.document.remarksPrefix = birth ? QStringLiteral("Patient Birth Entry V.No. ") : QStringLiteral("Patient Death Entry V.No. ");
    o.print.autoPrintDefault = gAutoPrint;
    o.print.styleAfterClear = 0;
    o.document.dateLimit = DocumentForm::DateNoUpperLimit;
    o.document.dateWithTime = true;
    o.document.backDateLock = false;
    o.document.deletable = false;
    o.document.sessionFixed = true;
    o.reloadCombosAfterSave = true;
    return o;
}

} // namespace

QString CardNumber(const QDateTime& date, qint64 serial) {
    return QStringLiteral("KLV/%1/%2/0000%3").arg(date.date().year()).arg(date.date().month()).arg(serial);
}

PatientCardForm::PatientCardForm(Kind kind, QWidget* parent) : DocumentForm(cardOptions(kind), parent), kind_(kind) {
    const bool birth = kind == Kind::Birth;
    setObjectName(birth ? QStringLiteral("frm_PatientBirthInfo") : QStringLiteral("frm_PatientDeathInfo"));
    const QString heading = birth ? QStringLiteral("Birth Card Information") : QStringLiteral("Death Card Information");
    setWindowTitle(QLatin1Char(' ') + heading);
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    dbc_Shift = ui::make<ui::DataCombo>(this, "dbc_Shift");
    txt_PatientID = ui::makeLine(this, "txt_PatientID", 12);
    dbc_Patient = ui::make<ui::DataCombo>(this, "dbc_Patient");
    txt_Age = ui::makeLine(this, "txt_Age", 10);
    Cbo_Gender = ui::make<QComboBox>(this, "Cbo_Gender");
    txt_NICNo = ui::makeLine(this, "txt_NICNo", 30);
    txt_Phone = ui::makeLine(this, "txt_Phone", 30);
    txt_Address = ui::makeLine(this, "txt_Address", 150);
    // Shown from the patient register, never typed here.
    for (QWidget* w : std::initializer_list<QWidget*>{txt_Age, Cbo_Gender, txt_NICNo, txt_Phone, txt_Address})
        w->setEnabled(false);
    Cbo_Religion = ui::make<QComboBox>(this, "Cbo_Religion");
    dbc_Accountof = ui::make<ui::DataCombo>(this, "dbc_Accountof");
    txt_FName = ui::makeLine(this, "txt_FName", 30);
    txt_Remarks = ui::make<ui::MemoBox>(this, "txt_Remarks");
    txt_Remarks->setMaxLength(150);
    txt_Remarks->setFixedHeight(txt_FName->sizeHint().height() * 2);

    // The shift, the date, the number and the session on top; the patient, then the card's own
    // fields, each caption over its box, two to a row. The print controls and the session come
    // last in the tab order, after the buttons.
    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> card;
    if (birth) {
        txt_MName = ui::makeLine(this, "txt_MName", 30);
        dbc_Package = ui::make<ui::DataCombo>(this, "dbc_Package");
        Cbo_Sex = ui::make<QComboBox>(this, "Cbo_Sex");
        txt_Weight = ui::makeLine(this, "txt_Weight", 8);
        ui::NumericKeyFilter(txt_Weight);
        txt_BirthMark = ui::makeLine(this, "txt_BirthMark", 150);
        dbc_PanelCompany = ui::make<ui::DataCombo>(this, "dbc_PanelCompany");
        card = {{Cell("Father Name", txt_FName).above().span(2), Cell("Mother Name", txt_MName).above().span(2)},
                {Cell("Religion", Cbo_Religion).above().span(2),
                 Cell("Operative Procedure", dbc_Package).above().span(2)},
                {Cell("Sex", Cbo_Sex).above().span(2), Cell("Weight", txt_Weight).above().span(2)},
                {Cell("Birth Mark Diagnosis", txt_BirthMark).above().span(4)},
                {Cell("Doctor Name", dbc_Accountof).above().span(2),
                 Cell("Panel Company", dbc_PanelCompany).above().span(2)}};
    } else {
        txt_DeathCause = ui::makeLine(this, "txt_DeathCause", 100);
        txt_PName = ui::makeLine(this, "txt_PName", 30);
        txt_Relation = ui::makeLine(this, "txt_Relation", 50);
        card = {{Cell("Religion", Cbo_Religion).above().span(2), Cell("Cause of Death", txt_DeathCause).above().span(2)},
                {Cell("Doctor Name", dbc_Accountof).above().span(4)},
                {Cell("Body Handed Over To Person Name", txt_PName).above().span(2),
                 Cell("Father Name", txt_FName).above(), Cell("Relation", txt_Relation).above()}};
    }
    card << frame::Row{Cell("Remarks", txt_Remarks).above().span(4).saveOnEnter()};
    const QList<frame::Row> patient{
        {Cell::text(QStringLiteral("MR #             Patient Name")).span(4)},
        {{txt_PatientID}, Cell(dbc_Patient).span(3)},
        {Cell("Age", txt_Age).above(), Cell("Gender", Cbo_Gender).above(), Cell("N.I.C. No. :", txt_NICNo).above(),
         Cell("Phone No. :", txt_Phone).above()},
        {Cell::text(QStringLiteral("Address :")).span(4)},
        {Cell(txt_Address).span(4)}};
    describe({.heading = heading,
              .rows = {{{"Shift", dbc_Shift}, {"Entry Date And Time", Slot::Date}},
                       {{"&Entry No #", Slot::Number}, {"Session", Slot::Session}},
                       {Cell::group(patient + card).span(4)}},
              .tabAfter = {{cmd_Close, {Cbo_PrintStyle, chk_AutoPrint, dbc_Session}}}});

    // Every text is stored as typed; the lists store the text they show.
    using frame::FieldKind;
    QList<frame::Field> fields{{QStringLiteral("ShiftID"), dbc_Shift, FieldKind::LookupOrZero},
                               {QStringLiteral("PartyID"), dbc_Accountof, FieldKind::Lookup}};
    if (birth)
        fields += QList<frame::Field>{{QStringLiteral("PanelCompanyID"), dbc_PanelCompany, FieldKind::LookupOrZero},
                                      {QStringLiteral("PackageID"), dbc_Package, FieldKind::Lookup},
                                      {QStringLiteral("FName"), txt_FName, FieldKind::Text},
                                      {QStringLiteral("MName"), txt_MName, FieldKind::Text},
                                      {QStringLiteral("Religion"), Cbo_Religion, FieldKind::Text},
                                      {QStringLiteral("Sex"), Cbo_Sex, FieldKind::Text},
                                      {QStringLiteral("Weight"), txt_Weight, FieldKind::Number},
                                      {QStringLiteral("BirthMark"), txt_BirthMark, FieldKind::Text}};
    else
        fields += QList<frame::Field>{{QStringLiteral("Religion"), Cbo_Religion, FieldKind::Text},
                                      {QStringLiteral("DeathCause"), txt_DeathCause, FieldKind::Text},
                                      {QStringLiteral("PName"), txt_PName, FieldKind::Text},
                                      {QStringLiteral("FName"), txt_FName, FieldKind::Text},
                                      {QStringLiteral("Relation"), txt_Relation, FieldKind::Text}};
    fields << frame::Field{QStringLiteral("Remarks"), txt_Remarks, FieldKind::Text};
    setFields(fields);
    // New carries the shift, panel company and operative procedure over from the card shown.
    if (birth)
        setKeptOnClear({dbc_Shift, dbc_PanelCompany, dbc_Package});
    else
        setKeptOnClear({dbc_Shift});

    // The patient: typed by number or chosen by name.
    connect(txt_PatientID, &QLineEdit::textEdited, this, [this] {
        dbc_Patient->setBoundText(QString::number(patientNumber()));
        LookUpPatient(patientNumber());
    });
    connect(dbc_Patient, &ui::DataCombo::choiceChanged, this, [this] {
        if (dbc_Patient->hasFocus() && !lookingUp_)
            LookUpPatient(dbc_Patient->boundId());
    });
    search::ConnectSearchList(dbc_Patient, [] { search::ShowPatientSearch(0); }, true,
                              [this] { LookUpPatient(dbc_Patient->boundId()); });
    search::ConnectSearchList(dbc_Accountof, [] { search::ShowPartySearchByTitle({0}, {}, std::nullopt); });
    if (birth) {
        search::ConnectSearchList(dbc_Package, [] { search::ShowPackageSearch(); });
        search::ConnectSearchList(dbc_PanelCompany, [] { search::ShowPanelCompanySearch(); });
    }
    resize(760, birth ? 640 : 600);
}

qint64 PatientCardForm::patientNumber() const { return LeadingNumber(txt_PatientID->text()); }

void PatientCardForm::fillCombos() {
    db::Connection& c = db::current();
    const auto fixedList = [](QComboBox* list, const QStringList& items) {
        list->clear();
        list->addItems(items);
        list->setCurrentIndex(0);
    };
    fixedList(Cbo_Gender, kSexes);
    fixedList(Cbo_Religion, kReligions);
    if (Cbo_Sex)
        fixedList(Cbo_Sex, kSexes);
    const auto fill = [&c](ui::DataCombo* combo, const QString& sql, const QVariantList& params, const char* shown,
                           const char* bound, bool firstRow) {
        combo->fill(c, sql, params, QLatin1String(shown), QLatin1String(bound));
        if (firstRow && combo->count() > 0)
            combo->setCurrentIndex(0);
    };
    fill(dbc_Shift, QStringLiteral("SELECT ShiftID, ShiftTitle From gen_ShiftInfo WHERE (Discontinue=0) ORDER BY ShiftID"),
         {}, "ShiftTitle", "ShiftID", true);
    // Every patient of both types; never the stored no-patient row.
    fill(dbc_Patient,
         QStringLiteral("SELECT DISTINCT PatientName, PatientID From gen_PatientsInfo WHERE PatientID <> ? "
                        "Order By PatientName"),
         {kNoPatientID}, "PatientName", "PatientID", false);
    fill(dbc_Accountof,
         QStringLiteral("SELECT PartyID, PartyTitle From gen_PartiesInfo WHERE (Discontinue=0) Order by PartyTitle"), {},
         "PartyTitle", "PartyID", false);
    if (kind_ == Kind::Birth) {
        fill(dbc_PanelCompany,
             QStringLiteral("SELECT  PanelCompanyID, PanelCompanyName FROM  PanelCompany WHERE (Discontinue = 0) "
                            "ORDER BY PanelCompanyName "),
             {}, "PanelCompanyName", "PanelCompanyID", true);
        fill(dbc_Package,
             QStringLiteral("SELECT  PackageID, PackageName FROM  Packages WHERE Discontinue = 0 ORDER BY PackageName "),
             {}, "PackageName", "PackageID", true);
    }
}

void PatientCardForm::LookUpPatient(qint64 patientId) {
    if (patientId <= 0)
        return;
    lookingUp_ = true;
    const db::RecordSet p = db::current().query(
        QStringLiteral("SELECT PatientID, PatientName, Age, Gender, NICNo, PhoneNo, Address FROM gen_PatientsInfo "
                       "WHERE PatientID = ?"),
        {patientId});
    if (!p.isEmpty()) {
        txt_PatientID->setText(QString::number(p.integer(QStringLiteral("PatientID"))));
        dbc_Patient->setBoundText(txt_PatientID->text());
        if (!dbc_Patient->hasChoice())
            dbc_Patient->setEditText(p.text(QStringLiteral("PatientName")));
        txt_Age->setText(p.text(QStringLiteral("Age")));
        Cbo_Gender->setCurrentIndex(p.integer(QStringLiteral("Gender")) == 1 ? 1 : 0);
        txt_NICNo->setText(p.text(QStringLiteral("NICNo")));
        txt_Phone->setText(p.text(QStringLiteral("PhoneNo")));
        txt_Address->setText(p.text(QStringLiteral("Address")));
    } else {
        txt_Age->setText(QStringLiteral("1"));
        Cbo_Gender->setCurrentIndex(0);
        txt_NICNo->clear();
        txt_Phone->clear();
        txt_Address->clear();
    }
    lookingUp_ = false;
}

void PatientCardForm::showRecord(const db::RecordSet& record) {
    txt_PatientID->setText(QString::number(record.integer(QStringLiteral("PatientID"))));
    if (Cbo_Sex && Cbo_Sex->currentIndex() < 0)
        Cbo_Sex->setCurrentIndex(0);
    LookUpPatient(patientNumber());
}

void PatientCardForm::clearRecord() {
    txt_PatientID->clear();
    dbc_Patient->clearChoice();
    for (QLineEdit* box : {txt_Age, txt_NICNo, txt_Phone, txt_Address})
        box->clear();
    for (QComboBox* list : {Cbo_Gender, Cbo_Religion, Cbo_Sex})
        if (list)
            list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    if (kind_ == Kind::Birth) {
        txt_Weight->setText(QStringLiteral("2.5"));
        txt_BirthMark->setText(QStringLiteral("NiL"));
    } else {
        txt_DeathCause->setText(QStringLiteral("Cardiac Arrest"));
        txt_Relation->setText(QStringLiteral("Brother"));
    }
}

void PatientCardForm::enableFields(bool enabled) {
    txt_PatientID->setEnabled(enabled);
    dbc_Patient->setEnabled(enabled);
}

QList<frame::Check> PatientCardForm::saveChecks() {
    // The calendar day counts; a later date, even one after today, is accepted.
    using frame::Check;
    QList<Check> checks{Check::Session, Check::RequiredFields, Check::Number, Check::SessionStart};
    checks += PatientBlockChecks({txt_PatientID, dbc_Patient, txt_Age, txt_Phone, txt_Address}, patientNumber() > 0);
    // A card names a registered patient, whether it is saved or updated.
    checks << Check{dbc_Accountof->hasChoice(), QStringLiteral("On Account of ( Doctor Name ) is missing..."),
                    dbc_Accountof}
           << Check{[this] { return PatientExists(db::current(), patientNumber()); }, QStringLiteral("Invalid Patient ID..."),
                    txt_PatientID, QStringLiteral("Repetation Discouraged")};
    return checks;
}

void PatientCardForm::startNew() {
    proposedRemarks_ = defaultRemarks();
    txt_Remarks->setPlainText(proposedRemarks_);
}

qint64 PatientCardForm::insertRecord(db::Connection& c) {
    // The remark the user left as proposed names the serial stored, not the one proposed.
    if (txt_Remarks->toPlainText() == proposedRemarks_) {
        proposedRemarks_ = defaultRemarks();
        txt_Remarks->setPlainText(proposedRemarks_);
    }
    const Options::Document& d = document();
    const QList<frame::ColumnValue> extra{
        {d.numberColumn, number()}, {d.sessionColumn, sessionId()}, {QStringLiteral("PatientID"), patientNumber()}};
    const db::Statement s = fieldTable().insertStatement(options().tableName, options().audit, c, extra);
    return c.insertReturningId(s.sql, s.params, options().keyColumn);
}

void PatientCardForm::updateRecord(db::Connection& c, qint64 key) {
    // The serial and the session stay those the card was saved with.
    const db::Statement s = fieldTable().updateStatement(options().tableName, options().keyColumn, key, options().audit,
                                                         c, {{QStringLiteral("PatientID"), patientNumber()}});
    c.execute(s.sql, s.params);
}

std::optional<report::PrintJob> PatientCardForm::printJob() {
    const bool birth = kind_ == Kind::Birth;
    const Options::Document& d = document();
    db::Connection& c = db::current();
    const db::RecordSet stored = c.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                             .arg(d.dateColumn, d.numberColumn, options().tableName, options().keyColumn),
                                         {currentKey()});
    if (stored.isEmpty())
        return std::nullopt;
    const QString number =
        CardNumber(db::toDateTime(stored.value(d.dateColumn)), stored.integer(d.numberColumn));

    report::PrintJob job;
    const QString patient = QStringLiteral(
        "k.PatientID, p.PatientName, p.Age, CASE WHEN p.Gender = 1 THEN 'Female' ELSE 'Male' END AS Gender, p.NICNo, "
        "p.PhoneNo, p.Address, d.PartyTitle");
    if (birth)
        job.sql = QStringLiteral("SELECT k.BirthID, CAST(? AS VARCHAR(40)) AS BirthVNo, k.BirthDate, ") + patient +
                  QStringLiteral(", g.PackageName, k.FName, k.MName, k.Religion, k.Sex, k.Weight, k.BirthMark, "
                                 "k.Remarks FROM data_PatientBirthInfo k "
                                 "LEFT OUTER JOIN Packages g ON g.PackageID = k.PackageID "
                                 "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = k.PartyID "
                                 "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = k.PatientID "
                                 "WHERE k.BirthID = ?");
    else
        job.sql = QStringLiteral("SELECT k.DeathID, CAST(? AS VARCHAR(40)) AS DeathVNo, k.DeathDate, ") + patient +
                  QStringLiteral(", k.Religion, k.DeathCause, k.PName, k.FName, k.Relation, k.Remarks "
                                 "FROM data_PatientDeathInfo k "
                                 "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = k.PartyID "
                                 "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = k.PatientID "
                                 "WHERE k.DeathID = ?");
    job.params = {number, currentKey()};
    job.layout = [birth] {
        return report::ReportLibrary::instance().open(birth ? QStringLiteral("BirthCard") : QStringLiteral("DeathCard"));
    };
    job.title = birth ? QStringLiteral("BIRTH CARD INFORMATION") : QStringLiteral("DEATH CARD INFORMATION");
    job.parameters = {gCompanyName, QStringLiteral("As On Date : ") + ui::formatDate(dtp_Date->date()),
                      gLetterHeadFooter};
    job.zoomPercent = 120;
    job.refuseEmpty = false;
    return job;
}

} // namespace patients
