#include "patients/PatientCards.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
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
    o.prerequisites = DataForm::PatientDocumentPrerequisites();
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
    o.document.titledChecks = false;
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
    using frame::Lookup;
    dbc_Shift = ui::make<ui::DataCombo>(this, "dbc_Shift");
    lookUp(dbc_Shift, {.entry = Lookup::Shifts});
    // A registered patient, by number or by name, shown from the patient register.
    patient_ = new PatientBlock(this, *this, {.newEntryBox = false});
    Cbo_Religion = ui::make<QComboBox>(this, "Cbo_Religion");
    dbc_Accountof = ui::make<ui::DataCombo>(this, "dbc_Accountof");
    lookUp(dbc_Accountof, {.entry = Lookup::Parties});
    txt_FName = ui::makeLine(this, "txt_FName", 30);
    txt_Remarks = ui::make<ui::MemoBox>(this, "txt_Remarks");
    txt_Remarks->setMaxLength(150);
    txt_Remarks->setFixedHeight(txt_FName->sizeHint().height() * 2);
    // The remark the user leaves as proposed names the serial stored.
    proposeRemarksIn(txt_Remarks);

    // The shift, the date, the number and the session on top; the patient, then the card's own
    // fields, each caption over its box, two to a row. The print controls and the session come
    // last in the tab order, after the buttons.
    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> card;
    if (birth) {
        txt_MName = ui::makeLine(this, "txt_MName", 30);
        dbc_Package = ui::make<ui::DataCombo>(this, "dbc_Package");
        lookUp(dbc_Package, {.entry = Lookup::Packages});
        Cbo_Sex = ui::make<QComboBox>(this, "Cbo_Sex");
        txt_Weight = ui::makeLine(this, "txt_Weight", 8);
        ui::NumericKeyFilter(txt_Weight);
        txt_BirthMark = ui::makeLine(this, "txt_BirthMark", 150);
        dbc_PanelCompany = ui::make<ui::DataCombo>(this, "dbc_PanelCompany");
        lookUp(dbc_PanelCompany, {.entry = Lookup::PanelCompanies});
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
    const QList<frame::Row> patient = patient_->rows(
        PatientBlock::Arrangement::Card,
        {.number = QStringLiteral("MR #             Patient Name"), .gender = QStringLiteral("Gender"),
         .age = QStringLiteral("Age")});
    describe({.heading = heading,
              .rows = {{{"Shift", dbc_Shift}, {"Entry Date And Time", Slot::Date}},
                       {{"&Entry No #", Slot::Number}, {"Session", Slot::Session}},
                       {Cell::group(patient + card).span(4)}},
              .tabAfter = {{cmd_Close, {Cbo_PrintStyle, chk_AutoPrint, dbc_Session}}}});

    // Every text is stored as typed; the lists store the text they show.
    using frame::FieldKind;
    QList<frame::Field> fields{{QStringLiteral("ShiftID"), dbc_Shift, FieldKind::LookupOrZero},
                               patient_->numberField(),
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

    search::ConnectSearchList(dbc_Accountof, [] { search::ShowPartySearchByTitle({0}, {}, std::nullopt); });
    if (birth) {
        search::ConnectSearchList(dbc_Package, [] { search::ShowPackageSearch(); });
        search::ConnectSearchList(dbc_PanelCompany, [] { search::ShowPanelCompanySearch(); });
    }
    resize(760, birth ? 640 : 600);
}

void PatientCardForm::fillCombos() {
    // Filled once, on their first entries: coming back to the window keeps what was chosen.
    const auto fixedList = [](QComboBox* list, const QStringList& items) {
        if (list->count() > 0)
            return;
        list->addItems(items);
        list->setCurrentIndex(0);
    };
    fixedList(Cbo_Religion, kReligions);
    if (Cbo_Sex)
        fixedList(Cbo_Sex, kSexes);
}

void PatientCardForm::showRecord(const db::RecordSet& record) {
    Q_UNUSED(record);
    if (Cbo_Sex && Cbo_Sex->currentIndex() < 0)
        Cbo_Sex->setCurrentIndex(0);
}

void PatientCardForm::clearRecord() {
    for (QComboBox* list : {Cbo_Religion, Cbo_Sex})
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

QList<frame::Check> PatientCardForm::saveChecks() {
    // The calendar day counts; a later date, even one after today, is accepted.
    using frame::Check;
    QList<Check> checks{Check::Session, Check::RequiredFields, Check::Number, Check::SessionStart};
    checks += patient_->checks();
    // A card names a registered patient, whether it is saved or updated.
    checks << Check{dbc_Accountof->hasChoice(), QStringLiteral("On Account of ( Doctor Name ) is missing..."),
                    dbc_Accountof}
           << patient_->registeredCheck();
    return checks;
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
