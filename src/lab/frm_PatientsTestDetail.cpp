#include "lab/frm_PatientsTestDetail.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "lab/LabBookings.h"
#include "lab/LabLookups.h"
#include "lab/PrintLabSheet.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/frm_SearchWindowPatients.h"
#include "search/mod_Search.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using frame::LineKind;

DocumentForm::Options resultEntryOptions() {
    auto o = LabBookingForm::bookingOptions(QStringLiteral("mnuPatientTestsDetail"), PrintLabSheet::Variant::ResultEntry);
    DocumentForm::Options::Document& d = o.document;
    d.lineTable = QStringLiteral("data_PatientTestsDetail");
    d.lineGrid.captionPercent = 130;
    d.lineGrid.captionWraps = true;
    // Lines without a category first, each with its category's and test's titles. The results
    // are typed over in the grid, only while entering: a click on a result or a key typed opens
    // its editor; past the first or the last line the focus goes to Save or Update.
    d.lineOrder = QStringLiteral("d.TestCategoryID, d.PatientTestDetailID");
    d.lines = {{.name = "TestCategoryID", .caption = "TCID", .kind = LineKind::Key},
               {.name = "TestCategoryTitle", .caption = "Test Categories", .width = 1770,
                .shows = {.entry = frame::Lookup::AllTestCategories, .key = "TestCategoryID"}},
               {.name = "CategoryRate", .caption = "C.Rs", .width = 900, .align = 4, .kind = LineKind::Amount},
               {.name = "TestID", .caption = "TID", .kind = LineKind::Key},
               {.name = "TestTitle", .caption = "Test Title", .width = 2800,
                .shows = {.entry = frame::Lookup::LabTests, .key = "TestID"}},
               {.name = "TestRate", .caption = "T.Rs", .width = 900, .align = 4, .kind = LineKind::Amount},
               {.name = "PatientValue", .caption = "Patient Value", .width = 2025, .align = 4, .editable = true,
                .maxLength = 50},
               {.name = "NormalValue", .caption = "Normal Value", .width = 2450,
                .shows = {.entry = frame::Lookup::LabTests, .key = "TestID", .column = "NormalValue"}}};
    return o;
}

// A key cell read as a number; NULL when it is not above 0.
QVariant keyOrNull(const QVariant& v) {
    const qint64 key = ui::leadingWhole(v.toString());
    return key > 0 ? QVariant(key) : QVariant();
}

} // namespace

frm_PatientsTestDetail::frm_PatientsTestDetail(QWidget* parent)
    : LabBookingForm(resultEntryOptions(), PrintLabSheet::Variant::ResultEntry, QStringLiteral("Hide Heading"), parent) {
    setObjectName(QStringLiteral("frm_PatientsTestDetail"));
    setWindowTitle(QStringLiteral(" Patients Tests Detail Information"));
    using frame::Lookup;
    // The booking's patient, shown; a new entry picks its patient and doctor at New only.
    patient_ = new patients::PatientBlock(
        this, *this,
        {.newEntryBox = false, .openAdmission = true, .changedOnly = true, .pick = patients::PatientBlock::Pick::AtNew});
    search::ConnectSearchList(dbc_Accountof, [] { search::ShowPartySearchByTitle({0}, {}, std::nullopt); });
    // Enter in the MR # box: on to the name while no patient is chosen, else to the doctor.
    patient_->enterFromNumber(dbc_Accountof);

    // The line entry: a category and its rate, a test and its rate, the value.
    dbc_TestCategories = ui::make<ui::DataCombo>(this, "dbc_TestCategories");
    lookUp(dbc_TestCategories,
           {.statement = QStringLiteral("SELECT TestCategoryID, TestCategoryTitle FROM gen_TestCategoryInfo "
                                        "WHERE Discontinue = 0"),
            .key = QStringLiteral("TestCategoryID"),
            .text = QStringLiteral("TestCategoryTitle"),
            .order = QStringLiteral(" ORDER BY TestCategoryTitle")});
    txt_CategoryRate = ui::makeLine(this, "txt_CategoryRate", 8);
    dbc_Tests = ui::make<ui::DataCombo>(this, "dbc_Tests");
    lookUp(dbc_Tests, {.entry = Lookup::LabTests});
    txt_TestRate = ui::makeLine(this, "txt_TestRate", 9);
    txt_PatientValue = ui::makeLine(this, "txt_PatientValue", 50);
    txt_PatientValue->setAlignment(Qt::AlignCenter);
    txt_DetailRemarks = ui::makeLine(this, "txt_DetailRemarks", 50);
    Cmd_TestAdd = ui::make<QPushButton>(this, "Cmd_TestAdd", QStringLiteral("Load"));
    connect(Cmd_TestAdd, &QPushButton::clicked, this, &frm_PatientsTestDetail::LoadCategoryTests);
    for (QWidget* hidden : {static_cast<QWidget*>(txt_CategoryRate), static_cast<QWidget*>(txt_TestRate)})
        hidden->hide();
    connect(dbc_TestCategories, &ui::DataCombo::choiceChanged, this, [this] {
        if (!dbc_TestCategories->hasFocus())
            return;
        txt_CategoryRate->setText(
            dbc_TestCategories->hasChoice() ? ui::plainNumber(GetTestCategoryRate(dbc_TestCategories->boundId())) : "0");
        if (dbc_TestCategories->hasChoice())
            dbc_Tests->clearChoice();
    });
    connect(dbc_Tests, &ui::DataCombo::choiceChanged, this, [this] {
        if (dbc_Tests->hasFocus())
            txt_TestRate->setText(dbc_Tests->hasChoice() ? ui::plainNumber(GetTestRate(dbc_Tests->boundId())) : "0");
    });
    search::ConnectSearchList(dbc_TestCategories, [] { search::ShowTestCategorySearch(); });
    search::ConnectSearchList(dbc_Tests, [this] {
        QList<qint64> categories;
        if (dbc_TestCategories->hasChoice())
            categories << dbc_TestCategories->boundId();
        search::ShowLabTestSearch(categories);
    });
    setLineEntries({{.column = "TestCategoryID", .field = dbc_TestCategories, .kept = true, .marksBusy = false},
                    {.column = "TestCategoryTitle", .field = dbc_TestCategories, .kept = true, .marksBusy = false},
                    {.column = "CategoryRate", .field = txt_CategoryRate, .kept = true, .marksBusy = false},
                    {.column = "TestID", .field = dbc_Tests},
                    {.column = "TestTitle", .field = dbc_Tests},
                    {.column = "TestRate", .field = txt_TestRate, .marksBusy = false},
                    {.column = "PatientValue", .field = txt_PatientValue},
                    {.column = "NormalValue", .field = txt_DetailRemarks, .marksBusy = false}});


    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> rows{{{"Session :", Slot::Session}, {"Entr&y No : #", Slot::Number}, {"Shift :", dbc_Shift}},
                           {{"Entry Date :", Slot::Date}, {"Sample Date :", dtp_SampleDate},
                            {"Report On Date :", dtp_ReportDate}}};
    rows += patient_->rows(patients::PatientBlock::Arrangement::Across,
                           {.number = QStringLiteral("MR #       :       Patient Name :")});
    rows << frame::Row{Cell("On Account &of : ( Doctor Name : )", dbc_Accountof).span(2),
                       Cell("Remarks :", txt_Remarks).enterTo(dbc_Tests)}
         << frame::Row{Cell(Slot::LineEntry)} << frame::Row{Cell(Slot::Lines)}
         << frame::Row{{"Total Amount", txt_TotalAmount}, {Chk_Hide}, {Chk_HidePrvs}};
    describe({.heading = QStringLiteral("Patients Tests Detail Information"),
              .rows = rows,
              .lineEntry = {{"Test Category Title", dbc_TestCategories},
                            {Cmd_TestAdd},
                            {"Test Name / T&itle", dbc_Tests},
                            {"Patient Value", txt_PatientValue},
                            {"Remarks", txt_DetailRemarks}},
              .focus = {.afterNew = txt_PatientID, .afterEdit = dbc_Tests}});
    cmd_AddEntry->setText(QStringLiteral("&Add "));
    cmd_ClearEntry->setText(QStringLiteral("Clea&r "));

    using frame::FieldKind;
    setFields({{QStringLiteral("SampleDate"), dtp_SampleDate, FieldKind::DateTime},
               {QStringLiteral("ShiftID"), dbc_Shift, FieldKind::LookupOrZero},
               patient_->numberField(),
               {QStringLiteral("PartyID"), dbc_Accountof, FieldKind::Lookup},
               {QStringLiteral("Amount"), txt_TotalAmount, FieldKind::Amount},
               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::Text}});
    setKeptOnClear({dbc_Shift, dbc_Accountof, dbc_TestCategories});
    resize(900, 680);
}

QList<frame::Check> frm_PatientsTestDetail::saveChecks() {
    using frame::Check;
    QList<Check> checks{Check::Session, Check::Number, Check::DateLimit, Check::SessionStart};
    checks += patient_->checks();
    checks << Check{dbc_Accountof->hasChoice(), QStringLiteral("On Account of ( Doctor Name ) is missing..."),
                    dbc_Accountof}
           << Check{lines()->count() > 0, QStringLiteral("Sorry, Patient Test Report Detai is missing...."),
                    dbc_TestCategories};
    if (FormMode() == ModeEdit)
        checks << patient_->registeredCheck();
    return checks;
}

QList<frame::Check> frm_PatientsTestDetail::lineChecks() {
    return {frame::Check{dbc_TestCategories->hasChoice() || dbc_Tests->hasChoice(),
                         QStringLiteral(" Test Category... Or Test Title... is Missing"), dbc_Tests}
                .critical()};
}

void frm_PatientsTestDetail::LoadCategoryTests() {
    if (FormMode() == ModeBrowse)
        return;
    if (!dbc_TestCategories->hasChoice()) {
        ui::msgInformation(QStringLiteral("Invalid or missing test Category..."));
        dbc_TestCategories->setFocus();
        return;
    }
    guarded(QStringLiteral("loading the category's tests"), [this] {
        // Every test of the category, discontinued ones too, in the order they were made; the
        // category's rate on every line, a value typed only on the first.
        db::RecordSet tests = db::current().query(
            QStringLiteral("SELECT TestID, TestTitle, TestRate, NormalValue FROM gen_TestsInfo "
                           "WHERE TestCategoryID = ? ORDER BY TestID"),
            {dbc_TestCategories->boundId()});
        for (tests.moveFirst(); !tests.eof(); tests.moveNext()) {
            frame::Line line = lines()->blank();
            line.set(QStringLiteral("TestCategoryID"), dbc_TestCategories->boundId());
            line.set(QStringLiteral("TestCategoryTitle"), dbc_TestCategories->currentText());
            line.set(QStringLiteral("CategoryRate"), ui::leadingNumber(txt_CategoryRate->text()));
            line.set(QStringLiteral("TestID"), tests.value(QStringLiteral("TestID")));
            line.set(QStringLiteral("TestTitle"), tests.text(QStringLiteral("TestTitle")));
            line.set(QStringLiteral("TestRate"), tests.value(QStringLiteral("TestRate")).toDouble());
            line.set(QStringLiteral("PatientValue"), txt_PatientValue->text());
            line.set(QStringLiteral("NormalValue"), tests.text(QStringLiteral("NormalValue")));
            lines()->append(line);
            txt_PatientValue->clear();
        }
        recomputeTotals();
        ClearEntry();
    });
    dbc_TestCategories->setFocus();
}

double frm_PatientsTestDetail::linesTotal() const {
    double total = 0;
    for (int i = 0; i < lines()->count(); ++i) {
        const frame::Line l = lines()->line(i);
        total = db::roundHalfEven(total + l.number(QStringLiteral("CategoryRate")) + l.number(QStringLiteral("TestRate")), 2);
    }
    return total;
}

void frm_PatientsTestDetail::recomputeTotals() {
    // Lines without rates (booked at the counter) leave the booking's own amount.
    const double total = linesTotal();
    if (total != 0 || FormMode() != ModeBrowse)
        txt_TotalAmount->setText(ui::plainNumber(total));
}

void frm_PatientsTestDetail::startNew() {
    proposeTimes();
    txt_CategoryRate->clear();
}

void frm_PatientsTestDetail::enableFields(bool enabled) {
    // The doctor is chosen with the patient, at New only; an edit keeps the booking's.
    dbc_Accountof->setEnabled(enabled && FormMode() == ModeNew);
    // The report time is the save's.
    dtp_ReportDate->setEnabled(false);
    txt_TotalAmount->setEnabled(false);
    Cmd_TestAdd->setEnabled(enabled);
    txt_DetailRemarks->setEnabled(false);
}

void frm_PatientsTestDetail::showRecord(const db::RecordSet& record) {
    showReportDate(record);
}

void frm_PatientsTestDetail::insertLines(db::Connection& c, qint64 key) {
    for (int i = 0; i < lines()->count(); ++i) {
        const frame::Line l = lines()->line(i);
        c.execute(QStringLiteral("INSERT INTO data_PatientTestsDetail (PatientTestID, TestCategoryID, CategoryRate, "
                                 "TestID, TestRate, PatientValue) VALUES (?, ?, ?, ?, ?, ?)"),
                  {key, keyOrNull(l.value(QStringLiteral("TestCategoryID"))), l.number(QStringLiteral("CategoryRate")),
                   keyOrNull(l.value(QStringLiteral("TestID"))), l.number(QStringLiteral("TestRate")),
                   l.text(QStringLiteral("PatientValue")).trimmed().left(50)});
    }
}

void frm_PatientsTestDetail::afterWrite(db::Connection& c, qint64 key, bool adding) {
    Q_UNUSED(c);
    Q_UNUSED(adding);
    UpdatePreviousTestResults(key, patient_->number(), dtp_SampleDate->dateTime());
}

