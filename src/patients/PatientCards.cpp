/*
 * Runs the birth card and the death card windows as one form that differs by kind: table, columns,
 * fields and layout are chosen from it. The constructor declares the controls, joins a
 * PatientBlock for the patient and then places the cells, so declaration has to come before
 * layout. The inherited document code handles the record; the overrides here add the list
 * defaults, the save checks and the print job. Printing reads the stored row again, so the card
 * shows what was saved and not what is in the boxes.
 */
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

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

namespace patients {

namespace {

// Cards store these texts, not positions, so a renamed entry would no longer match cards saved
// before. The first entry is the one a cleared card shows.
const QStringList kReligions{QStringLiteral("Islam"), QStringLiteral("Christian"),
                             QStringLiteral("Sikh"),  QStringLiteral("Non Muslim"),
                             QStringLiteral("Parsi"), QStringLiteral("Other")};
const QStringList kSexes{QStringLiteral("Male"), QStringLiteral("Female")};

// Called while the base class is being constructed, before kind_ is set, so the kind comes in as a
// parameter.
DocumentForm::Options cardOptions(PatientCardForm::Kind kind) {
    const bool birth = kind == PatientCardForm::Kind::Birth;
    auto o = DocumentForm::Options::forDocument();
    o.tableName =
        birth ? QStringLiteral("data_PatientBirthInfo") : QStringLiteral("data_PatientDeathInfo");
    o.keyColumn = birth ? QStringLiteral("BirthID") : QStringLiteral("DeathID");
    // The menu keys are rights keys: adding, editing and printing a certificate need their right.
    o.menuKey = birth ? QStringLiteral("mnuHospitalBirth") : QStringLiteral("mnuHospitalDeath");
    o.prerequisites = DataForm::PatientDocumentPrerequisites();
    o.audit = {QStringLiteral("LoginID"),
               {},
               {},
               QStringLiteral("ModifyID"),
               QStringLiteral("ModifyDateTime"),
               QStringLiteral("ModifyHostName")};
    // printJob looks up the stored date and number through these same names, but its report
    // statement spells them out, so a renamed column has to change in both.
    o.document.numberColumn = birth ? QStringLiteral("BirthVNo") : QStringLiteral("DeathVNo");
    o.document.dateColumn = birth ? QStringLiteral("BirthDate") : QStringLiteral("DeathDate");
    o.document.remarksPrefix = birth ? QStringLiteral("Patient Birth Entry V.No. ")
                                     : QStringLiteral("Patient Death Entry V.No. ");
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

// The four zeros are fixed text and not padding: serial 12 on 5 March 2024 gives
// KLV/2024/3/000012, and serial 123 gives KLV/2024/3/0000123. The month has no leading zero
// either.
QString CardNumber(const QDateTime& date, qint64 serial) {
    return QStringLiteral("KLV/%1/%2/0000%3")
        .arg(date.date().year())
        .arg(date.date().month())
        .arg(serial);
}

PatientCardForm::PatientCardForm(Kind kind, QWidget* parent)
    : DocumentForm(cardOptions(kind), parent), kind_(kind) {
    const bool birth = kind == Kind::Birth;
    setObjectName(birth ? QStringLiteral("frm_PatientBirthInfo")
                        : QStringLiteral("frm_PatientDeathInfo"));
    const QString heading =
        birth ? QStringLiteral("Birth Card Information") : QStringLiteral("Death Card Information");
    setWindowTitle(QLatin1Char(' ') + heading);
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    using frame::FieldKind;
    using frame::Input;
    using frame::Lookup;
    const frame::Place placed{.elsewhere = true};
    // Every text is stored as typed; the lists store the text they show. New carries the shift,
    // panel company and operative procedure over from the card shown.
    const auto text = [&](const char* name, int length, const char* column, const char* caption,
                          const char* cleared = "") {
        return frame::FieldSpec{.name = name,
                                .length = length,
                                .column = column,
                                .caption = caption,
                                .cell = placed,
                                .save = FieldKind::Text,
                                .cleared = cleared};
    };
    // Cbo_Sex is declared by the birth card alone, which is why showRecord and clearRecord test
    // the pointer.
    const auto list = [&](const char* name, QComboBox** into, const char* column,
                          const char* caption, const QStringList& items) {
        return frame::FieldSpec{.input = Input::List,
                                .name = name,
                                .into = into,
                                .column = column,
                                .caption = caption,
                                .cell = placed,
                                .save = FieldKind::Text,
                                .items = items};
    };
    // The kept flag is what makes New leave the choice in place; the doctor below lacks it and has
    // to be chosen afresh for a new card.
    const auto kept = [&](const char* name, const char* column, const char* caption, Lookup entry,
                          FieldKind save) {
        return frame::FieldSpec{.input = Input::Lookup,
                                .name = name,
                                .column = column,
                                .caption = caption,
                                .cell = placed,
                                .save = save,
                                .kept = true,
                                .lookup = {.entry = entry}};
    };
    // The order counts for the field table: the shift is declared, then the patient block adds its
    // PatientID column, then the card's own fields follow. Their places on the window are settled
    // later, by describe.
    declare({frame::KeptShiftField(&dbc_Shift, {}, placed)});
    // A registered patient, by number or by name, shown from the patient register.
    patient_ = new PatientBlock(this, *this, {.newEntryBox = false});
    frame::FieldSpec doctor{.input = Input::Lookup,
                            .name = "dbc_Accountof",
                            .into = &dbc_Accountof,
                            .column = "PartyID",
                            .caption = "Doctor Name",
                            .cell = placed,
                            .lookup = {.entry = Lookup::Doctors}};
    const frame::FieldSpec religion =
        list("Cbo_Religion", &Cbo_Religion, "Religion", "Religion", kReligions);
    // The cleared values are proposals the user can type over, such as a weight of 2.5 or the
    // relation Brother; a card saved without touching them stores them as they stand.
    if (birth)
        declare({doctor,
                 kept("dbc_PanelCompany", "PanelCompanyID", "Panel Company", Lookup::PanelCompanies,
                      FieldKind::LookupOrZero),
                 kept("dbc_Package", "PackageID", "Operative Procedure", Lookup::Packages,
                      FieldKind::Lookup),
                 text("txt_FName", 30, "FName", "Father Name"),
                 text("txt_MName", 30, "MName", "Mother Name"),
                 religion,
                 list("Cbo_Sex", &Cbo_Sex, "Sex", "Sex", kSexes),
                 {.input = Input::Number,
                  .name = "txt_Weight",
                  .length = 8,
                  .column = "Weight",
                  .caption = "Weight",
                  .cell = placed,
                  .cleared = "2.5"},
                 text("txt_BirthMark", 150, "BirthMark", "Birth Mark Diagnosis", "NiL")});
    else
        declare({doctor, religion,
                 text("txt_DeathCause", 100, "DeathCause", "Cause of Death", "Cardiac Arrest"),
                 text("txt_PName", 30, "PName", "Body Handed Over To Person Name"),
                 text("txt_FName", 30, "FName", "Father Name"),
                 text("txt_Relation", 50, "Relation", "Relation", "Brother")});
    declare({{.input = Input::Memo,
              .name = "txt_Remarks",
              .into = &txt_Remarks,
              .length = 150,
              .column = "Remarks",
              .caption = "Remarks",
              .cell = placed,
              .save = FieldKind::Text}});
    // Two text boxes high, measured on txt_FName because both branches declare that box; a name
    // found on one card alone would not be there on the other.
    txt_Remarks->setFixedHeight(field<QLineEdit>("txt_FName")->sizeHint().height() * 2);
    // The remark the user leaves as proposed names the serial stored.
    proposeRemarksIn(txt_Remarks);

    // The shift, the date, the number and the session on top; the patient, then the card's own
    // fields, each caption over its box, two to a row. The print controls and the session come
    // last in the tab order, after the buttons.
    using frame::Cell;
    using frame::Slot;
    const auto over = [this](const char* name, int span) { return cell(name).above().span(span); };
    // A birth card fits a laptop's screen whole: the child's sex and weight beside the religion
    // and the procedure, the birth mark beside the remarks.
    QList<frame::Row> card;
    // The spans of a row add up to 4, matching the four columns of the patient block's Card
    // arrangement: 2 + 1 + 1 for the person, father and relation on the death card.
    if (birth)
        card = {{over("txt_FName", 2), over("txt_MName", 2)},
                {over("Cbo_Sex", 1), over("txt_Weight", 1), over("Cbo_Religion", 1),
                 over("dbc_Package", 1)},
                {over("dbc_Accountof", 2), over("dbc_PanelCompany", 2)},
                {over("txt_BirthMark", 2), over("txt_Remarks", 2).saveOnEnter()}};
    else
        card = {{over("Cbo_Religion", 2), over("txt_DeathCause", 2)},
                {over("dbc_Accountof", 4)},
                {over("txt_PName", 2), over("txt_FName", 1), over("txt_Relation", 1)},
                {over("txt_Remarks", 4).saveOnEnter()}};
    const QList<frame::Row> patient = patient_->rows(
        PatientBlock::Arrangement::Card, {.number = QStringLiteral("MR #             Patient Name"),
                                          .gender = QStringLiteral("Gender"),
                                          .age = QStringLiteral("Age")});
    describe({.heading = heading,
              .rows = {{{"Shift", dbc_Shift}, {"Entry Date And Time", Slot::Date}},
                       {{"Ent&ry No #", Slot::Number}, {"Session", Slot::Session}},
                       {Cell::group(patient + card).span(4)}},
              .tabAfter = {{cmd_Close, {Cbo_PrintStyle, chk_AutoPrint, dbc_Session}}}});
    resize(760, birth ? 640 : 600);
}

// A stored sex that matches neither list entry leaves the list without a choice; Male, the first
// entry, is shown then. The death card has no such list.
void PatientCardForm::showRecord(const db::RecordSet& record) {
    Q_UNUSED(record);
    if (Cbo_Sex && Cbo_Sex->currentIndex() < 0)
        Cbo_Sex->setCurrentIndex(0);
}

// A cleared card starts on the first entries, Islam and Male. An empty list takes index -1, no
// choice, since index 0 would not exist.
void PatientCardForm::clearRecord() {
    for (QComboBox* list : {Cbo_Religion, Cbo_Sex})
        if (list)
            list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

// The order runs from the session, required fields, number and date to the patient's boxes, then
// the doctor, and last the register look-up, which needs a usable number. As this block registers
// nobody, that last check comes down to PatientExists.
QList<frame::Check> PatientCardForm::saveChecks() {
    // The calendar day counts; a later date, even one after today, is accepted.
    using frame::Check;
    QList<Check> checks{Check::Session, Check::RequiredFields, Check::Number, Check::SessionStart};
    checks += patient_->checks();
    // A card names a registered patient, whether it is saved or updated.
    checks << Check{chosen(dbc_Accountof),
                    QStringLiteral("On Account of ( Doctor Name ) is missing..."), dbc_Accountof}
           << patient_->registeredCheck();
    return checks;
}

// Works from the saved row: the date and serial are read first, because the printed number is
// composed here and not in SQL, then handed to the report statement as a parameter.
std::optional<report::PrintJob> PatientCardForm::printJob() {
    const bool birth = kind_ == Kind::Birth;
    const Options::Document& d = document();
    db::Connection& c = db::current();
    const db::RecordSet stored =
        c.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                    .arg(d.dateColumn, d.numberColumn, options().tableName, options().keyColumn),
                {currentKey()});
    // No stored row for the current key means nothing to print, for instance before a new card is
    // saved.
    if (stored.isEmpty())
        return std::nullopt;
    const QString number =
        CardNumber(db::toDateTime(stored.value(d.dateColumn)), stored.integer(d.numberColumn));

    report::PrintJob job;
    // Both statements must join the register as p and the parties as d for this shared list to
    // resolve. Gender is stored as the list position, so 1 is Female; 0 and NULL fall to ELSE and
    // print Male.
    const QString patient = QStringLiteral("k.PatientID, p.PatientName, p.Age, CASE WHEN p.Gender "
                                           "= 1 THEN 'Female' ELSE 'Male' END AS Gender, p.NICNo, "
                                           "p.PhoneNo, p.Address, d.PartyTitle");
    // The CAST gives the bare parameter a type, which a select list cannot supply. The outer joins
    // keep the card printing when its package, doctor or patient row is missing; an inner join
    // would drop the whole row.
    if (birth)
        job.sql =
            QStringLiteral("SELECT k.BirthID, CAST(? AS VARCHAR(40)) AS BirthVNo, k.BirthDate, ") +
            patient +
            QStringLiteral(
                ", g.PackageName, k.FName, k.MName, k.Religion, k.Sex, k.Weight, k.BirthMark, "
                "k.Remarks FROM data_PatientBirthInfo k "
                "LEFT OUTER JOIN Packages g ON g.PackageID = k.PackageID "
                "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = k.PartyID "
                "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = k.PatientID "
                "WHERE k.BirthID = ?");
    else
        job.sql =
            QStringLiteral("SELECT k.DeathID, CAST(? AS VARCHAR(40)) AS DeathVNo, k.DeathDate, ") +
            patient +
            QStringLiteral(", k.Religion, k.DeathCause, k.PName, k.FName, k.Relation, k.Remarks "
                           "FROM data_PatientDeathInfo k "
                           "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = k.PartyID "
                           "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = k.PatientID "
                           "WHERE k.DeathID = ?");
    // Bound by position: the composed number fills the placeholder in the select list, the key the
    // one in WHERE.
    job.params = {number, currentKey()};
    // May run after this method has returned, so birth is captured by value.
    job.layout = [birth] {
        return report::ReportLibrary::instance().open(birth ? QStringLiteral("BirthCard")
                                                            : QStringLiteral("DeathCard"));
    };
    job.title =
        birth ? QStringLiteral("BIRTH CARD INFORMATION") : QStringLiteral("DEATH CARD INFORMATION");
    job.parameters = asOnDateParameters();
    job.zoomPercent = 120;
    job.refuseEmpty = false;
    return job;
}

} // namespace patients
