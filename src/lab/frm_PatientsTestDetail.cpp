#include "lab/frm_PatientsTestDetail.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "lab/LabBookings.h"
#include "lab/LabLookups.h"
#include "lab/PrintLabSheet.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/AmountBox.h"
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
    auto o = LabBookingForm::bookingOptions(QStringLiteral("mnuPatientTestsDetail"),
                                            PrintLabSheet::Variant::ResultEntry);
    DocumentForm::Options::Document& d = o.document;
    d.lineTable = QStringLiteral("data_PatientTestsDetail");
    d.lineGrid.captionPercent = 130;
    d.lineGrid.captionWraps = true;
    // Lines without a category first, each with its category's and test's titles. The results
    // are typed over in the grid, only while entering: a click on a result or a key typed opens
    // its editor; past the first or the last line the focus goes to Save or Update.
    d.lineOrder = QStringLiteral("d.TestCategoryID, d.PatientTestDetailID");
    d.lines = {
        {.name = "TestCategoryID", .caption = "TCID", .kind = LineKind::Key},
        {.name = "TestCategoryTitle",
         .caption = "Test Categories",
         .width = 1770,
         .shows = {.entry = frame::Lookup::AllTestCategories, .key = "TestCategoryID"}},
        {.name = "CategoryRate",
         .caption = "C.Rs",
         .width = 900,
         .align = 4,
         .kind = LineKind::Amount},
        {.name = "TestID", .caption = "TID", .kind = LineKind::Key},
        {.name = "TestTitle",
         .caption = "Test Title",
         .width = 2800,
         .shows = {.entry = frame::Lookup::LabTests, .key = "TestID"}},
        {.name = "TestRate", .caption = "T.Rs", .width = 900, .align = 4, .kind = LineKind::Amount},
        {.name = "PatientValue",
         .caption = "Patient Value",
         .width = 2025,
         .align = 4,
         .editable = true,
         .maxLength = 50,
         .trimmed = true},
        {.name = "NormalValue",
         .caption = "Normal Value",
         .width = 2450,
         .shows = {.entry = frame::Lookup::LabTests, .key = "TestID", .column = "NormalValue"}}};
    return o;
}

} // namespace

frm_PatientsTestDetail::frm_PatientsTestDetail(QWidget* parent)
    : LabBookingForm(resultEntryOptions(), PrintLabSheet::Variant::ResultEntry,
                     QStringLiteral("Hide Heading"), parent) {
    setObjectName(QStringLiteral("frm_PatientsTestDetail"));
    setWindowTitle(QStringLiteral(" Patients Tests Detail Information"));
    using frame::Lookup;
    // The booking's patient, shown; a new entry picks its patient and doctor at New only.
    patient_ = new patients::PatientBlock(
        this, *this,
        {.newEntryBox = false, .openAdmission = true, .pick = patients::PatientBlock::Pick::AtNew});
    search::ConnectSearchList(dbc_Accountof, {.entry = frame::Lookup::Doctors});
    // Enter in the MR # box: on to the name while no patient is chosen, else to the doctor.
    patient_->enterFromNumber(dbc_Accountof);

    // The line entry: a category and its rate, a test and its rate (both hidden), the value.
    using frame::Input;
    const frame::Place placed{.elsewhere = true};
    declare({{.input = Input::Lookup,
              .name = "dbc_TestCategories",
              .into = &dbc_TestCategories,
              .caption = "Test Category Title",
              .cell = placed,
              .lookup = {.entry = Lookup::TestCategories},
              .start = frame::LookupField::Start::Nothing},
             {.input = Input::Amount,
              .name = "txt_CategoryRate",
              .into = &txt_CategoryRate,
              .length = 8,
              .cell = placed,
              .decimals = -1},
             {.input = Input::Lookup,
              .name = "dbc_Tests",
              .into = &dbc_Tests,
              .caption = "Test Name / T&itle",
              .cell = placed,
              .lookup = {.entry = Lookup::LabTests,
                         .listFollows = {.control = QStringLiteral("dbc_TestCategories"),
                                         .column = QStringLiteral("TestCategoryID")}}},
             {.input = Input::Amount,
              .name = "txt_TestRate",
              .into = &txt_TestRate,
              .length = 9,
              .cell = placed,
              .decimals = -1},
             {.name = "txt_PatientValue",
              .into = &txt_PatientValue,
              .length = 50,
              .caption = "Patient Value",
              .cell = placed},
             {.name = "txt_DetailRemarks",
              .into = &txt_DetailRemarks,
              .length = 50,
              .caption = "Remarks",
              .cell = placed}});
    txt_PatientValue->setAlignment(Qt::AlignCenter);
    Cmd_TestAdd = ui::make<QPushButton>(this, "Cmd_TestAdd", QStringLiteral("Load"));
    connect(Cmd_TestAdd, &QPushButton::clicked, this, &frm_PatientsTestDetail::LoadCategoryTests);
    txt_CategoryRate->hide();
    txt_TestRate->hide();
    connect(dbc_TestCategories, &ui::DataCombo::choiceChanged, this, [this] {
        if (!dbc_TestCategories->hasFocus())
            return;
        txt_CategoryRate->setValue(dbc_TestCategories->hasChoice()
                                       ? GetTestCategoryRate(dbc_TestCategories->boundId())
                                       : 0);
        if (dbc_TestCategories->hasChoice())
            dbc_Tests->clearChoice();
    });
    connect(dbc_Tests, &ui::DataCombo::choiceChanged, this, [this] {
        if (dbc_Tests->hasFocus())
            txt_TestRate->setValue(dbc_Tests->hasChoice() ? GetTestRate(dbc_Tests->boundId()) : 0);
    });
    // The category stays chosen from one booking to the next; its rate goes with the record.
    setLineEntries(
        {{.column = "TestCategoryID",
          .field = dbc_TestCategories,
          .kept = true,
          .keptAcrossRecords = true,
          .marksBusy = false},
         {.column = "TestCategoryTitle",
          .field = dbc_TestCategories,
          .kept = true,
          .keptAcrossRecords = true,
          .marksBusy = false},
         {.column = "CategoryRate", .field = txt_CategoryRate, .kept = true, .marksBusy = false},
         {.column = "TestID", .field = dbc_Tests},
         {.column = "TestTitle", .field = dbc_Tests},
         {.column = "TestRate", .field = txt_TestRate, .marksBusy = false},
         {.column = "PatientValue", .field = txt_PatientValue},
         {.column = "NormalValue", .field = txt_DetailRemarks, .marksBusy = false}});

    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> rows{
        {{"Session :", Slot::Session}, {"Entr&y No : #", Slot::Number}, cell("dbc_Shift")},
        {{"Entry Date :", Slot::Date}, cell("dtp_SampleDate"), cell("dtp_ReportDate")}};
    rows += patient_->rows(patients::PatientBlock::Arrangement::Across,
                           {.number = QStringLiteral("MR #       :       Patient Name :")});
    rows << frame::Row{cell("dbc_Accountof").span(2), cell("txt_Remarks").enterTo(dbc_Tests)}
         << frame::Row{Cell(Slot::LineEntry)} << frame::Row{Cell(Slot::Lines)}
         << frame::Row{cell("txt_TotalAmount"), cell("Chk_Hide"), cell("Chk_HidePrvs")};
    describe({.heading = QStringLiteral("Patients Tests Detail Information"),
              .rows = rows,
              .lineEntry = {cell("dbc_TestCategories"),
                            {Cmd_TestAdd},
                            cell("dbc_Tests"),
                            cell("txt_PatientValue"),
                            cell("txt_DetailRemarks")},
              .focus = {.afterNew = txt_PatientID, .afterEdit = dbc_Tests}});
    cmd_AddEntry->setText(QStringLiteral("&Add "));
    cmd_ClearEntry->setText(QStringLiteral("Clea&r "));
    resize(900, 680);
}

QList<frame::Check> frm_PatientsTestDetail::saveChecks() {
    using frame::Check;
    QList<Check> checks{Check::Session, Check::Number, Check::DateLimit, Check::SessionStart};
    checks += patient_->checks();
    checks << Check{chosen(dbc_Accountof),
                    QStringLiteral("On Account of ( Doctor Name ) is missing..."), dbc_Accountof}
           << Check{lines()->count() > 0,
                    QStringLiteral("Sorry, Patient Test Report Detai is missing...."),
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
            line.set(QStringLiteral("CategoryRate"), txt_CategoryRate->value());
            line.set(QStringLiteral("TestID"), tests.value(QStringLiteral("TestID")));
            line.set(QStringLiteral("TestTitle"), tests.text(QStringLiteral("TestTitle")));
            line.set(QStringLiteral("TestRate"),
                     tests.value(QStringLiteral("TestRate")).toDouble());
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
        total = db::roundHalfEven(total + l.number(QStringLiteral("CategoryRate")) +
                                      l.number(QStringLiteral("TestRate")),
                                  2);
    }
    return total;
}

void frm_PatientsTestDetail::recomputeTotals() {
    // Lines without rates (booked at the counter, which stores the amount on the booking) leave
    // the booking's own amount, also while the lab types their results in an edit; a new entry
    // starts from none.
    bool anyRate = false;
    for (int i = 0; i < lines()->count() && !anyRate; ++i) {
        const frame::Line l = lines()->line(i);
        anyRate = l.number(QStringLiteral("CategoryRate")) != 0 ||
                  l.number(QStringLiteral("TestRate")) != 0;
    }
    if (anyRate || FormMode() == ModeNew)
        txt_TotalAmount->setText(ui::plainNumber(linesTotal()));
}

void frm_PatientsTestDetail::startNew() {
    proposeTimes();
    txt_CategoryRate->clearValue();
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

void frm_PatientsTestDetail::completeLine(frame::Line& line) {
    // A line without a category (a test booked alone) or without a test (a category alone)
    // stores none, never 0.
    for (const QString& key : {QStringLiteral("TestCategoryID"), QStringLiteral("TestID")})
        if (line.key(key) <= 0)
            line.set(key, QVariant());
}

bool frm_PatientsTestDetail::acceptLine(frame::Line& line) {
    // A test typed in the entry row that the booking holds already takes its result into the
    // booked line, never a second line of the same test under it.
    const qint64 test = line.key(QStringLiteral("TestID"));
    const int booked = test > 0 ? lines()->find(QStringLiteral("TestID"), test) : -1;
    if (booked < 0)
        return true;
    for (const QString& column : {QStringLiteral("PatientValue"), QStringLiteral("NormalValue")})
        if (!line.text(column).trimmed().isEmpty())
            lines()->setValue(booked, column, line.value(column));
    ClearEntry();
    return false;
}

void frm_PatientsTestDetail::afterWrite(db::Connection& c, qint64 key, bool adding) {
    Q_UNUSED(c);
    Q_UNUSED(adding);
    UpdatePreviousTestResults(key, patient_->number(), dtp_SampleDate->dateTime());
}
