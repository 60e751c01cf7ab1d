#include "bill_fixed/frm_HospitalServicesB.h"

#include "admissions/MedicineBalance.h"
#include "bill_fixed/BillChecks.h"
#include "bill_fixed/BillFees.h"
#include "bill_fixed/BillLinks.h"
#include "bill_fixed/BillPrint.h"
#include "bill_fixed/BillSave.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kBillReadmitted =
    QStringLiteral("This Patient is Admitted Again. Bill Can't be Deleted...");

// Where a fee box takes its value from on Load.
enum class FromStay { Column, DayRate, WholeDayRate, MedicineBill, MedicineReturned };

// The fee boxes in tab order (the left column, then the middle one): the fee (its box and the
// bill row's column are the value set's), its caption and where Load takes it from. The package
// fee is in no total.
using bill_fixed::Fee;
struct BillFeeBox {
    Fee fee;
    const char* caption;
    FromStay from;
    const char* stayColumn;
    bool emptiedWithoutStay; // emptied, rather than set to 0, when the stay has no row in the view
};
constexpr BillFeeBox kBillFeeBoxes[] = {
    {Fee::Package, "Package Fee", FromStay::Column, "PackageFee", true},
    {Fee::Surgeon, "Surgeon Fee", FromStay::Column, "SurgeonFee", true},
    {Fee::AssistantSurgeon, "Assistant Surgeon Fee", FromStay::Column, "AssistantSurgeonFee", true},
    {Fee::Anesthesia, "Anesthesia Fee", FromStay::Column, "AnesthesiaFee", true},
    {Fee::OTCharges, "O.T Charges", FromStay::Column, "OTCharges", true},
    {Fee::Visits, "Visit Charges", FromStay::Column, "TotalVisitCharges", true},
    {Fee::RoomCharges, "Room Charges", FromStay::Column, "TotalRoomCharges", true},
    {Fee::AdmissionFee, "Admission Fee", FromStay::Column, "AdmissionFee", true},
    {Fee::Recovery, "Recovery Charges", FromStay::Column, "Recovery", false},
    {Fee::ECG, "ECG / ECHO Charges", FromStay::Column, "ECG", false},
    {Fee::Ligasure, "Ligasure Charges", FromStay::Column, "Sugar", false},
    {Fee::AcHeater, "A.C / Heater Charges", FromStay::DayRate, "Others", false},
    {Fee::Refill, "Refill Charges", FromStay::Column, "Labs", false},
    {Fee::ServiceCharges, "Service Charges", FromStay::DayRate, "XRays", false},
    {Fee::Medicine, "Medicine Charges", FromStay::MedicineBill, "", false},
    {Fee::PharmacyRet, "Medicine Returned (-)", FromStay::MedicineReturned, "", false},
    {Fee::OtherConsultant, "Others Const. Visit Charges", FromStay::WholeDayRate, "OtherConsultant",
     false},
    {Fee::BTProcedure, "B.T/ Other Procedures", FromStay::Column, "BTProcedure", false},
    {Fee::HService1, "Hospital Services 01", FromStay::Column, "HService1", false},
    {Fee::HService2, "Hospital Services 02", FromStay::Column, "HService2", false},
    {Fee::HService3, "Hospital Services 03", FromStay::Column, "HService3", false},
    {Fee::HService4, "Hospital Services 04", FromStay::Column, "HService4", false},
};
const bill_fixed::FeeSpec& billFeeSpec(Fee fee) {
    for (const bill_fixed::FeeSpec& spec : bill_fixed::BillFees())
        if (spec.fee == fee)
            return spec;
    Q_UNREACHABLE();
}
QString billFeeBoxName(const BillFeeBox& b) {
    return QString::fromLatin1(billFeeSpec(b.fee).box);
}

DocumentForm::Options billOptions() {
    auto o = admissions::StayDocument::stayOptions(admissions::StayRow::Discharge,
                                                   QStringLiteral("mnuHospitalService"));
    // Save and Update are one button, which follows the right to add.
    o.updateNeedsAddNew = true;
    // Nothing to search for: the button stands disabled.
    o.searchEnabled = false;
    o.print.styles = {QStringLiteral("Detail Bill"), QStringLiteral("Summary Bill")};
    o.print.autoPrintNeedsRecord = true;
    o.document.dateFixed = true;
    // A bill is dated by its discharge, not by the admission it carries.
    o.document.lockDateColumn = QStringLiteral("DischargeDate");
    return o;
}

} // namespace

frm_HospitalServicesB::frm_HospitalServicesB(QWidget* parent)
    : StayDocument(billOptions(), admissions::StayRow::Discharge, parent) {
    setObjectName(QStringLiteral("frm_HospitalServicesB"));
    setWindowTitle(QStringLiteral(" Patients Hospital Services Bill - B"));
    declareFields();
    describeWindow();
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    resize(1180, 720);
}

ui::AmountBox* frm_HospitalServicesB::feeBox(const QString& name) const {
    return field<ui::AmountBox>(name.toLatin1().constData());
}

void frm_HospitalServicesB::declareFields() {
    using frame::FieldKind;
    using frame::Input;
    // The patient is a registered one; the particulars are shown, never typed here.
    // A bill stays on the stay it was saved for: the patient is chosen at New only.
    declareStayFields({.newEntryBox = false,
                       .byName = true,
                       .pick = patients::PatientBlock::Pick::AtNew,
                       .detailsChecked = false},
                      {.patientNumberLength = 10}, [this] { Load(); });
    ui::NumericKeyFilter(txt_PatientID);
    patient_->onShown([this](const patients::ShownPatient&) {
        // Another patient than the one whose stay was loaded: that stay's receipts and the totals
        // they give go together, and the save waits for Load. The same patient typed again keeps
        // them.
        if (patientLeftLoadedStay()) {
            GridGRec->clear();
            GridExp->clear();
            SumReceiptGrids();
            CalculateBillTotals();
        }
        showMedicineBalance();
    });
    // Each fee box, then the totals: amounts as they are typed, stored as numbers.
    const auto amount = [](const char* name, const QString& column, const QString& caption) {
        return frame::FieldSpec{.input = Input::Amount,
                                .name = name,
                                .length = 12,
                                .column = column,
                                .caption = caption,
                                .save = FieldKind::Number,
                                .decimals = -1};
    };
    QList<frame::FieldSpec> fields{{.input = Input::DateTime,
                                    .name = "dtp_DischargeDate",
                                    .into = &dtp_DischargeDate,
                                    .column = "DischargeDate",
                                    .save = FieldKind::DateTime}};
    for (const BillFeeBox& fee : kBillFeeBoxes)
        fields << amount(billFeeSpec(fee.fee).box, QString::fromLatin1(billFeeSpec(fee.fee).column),
                         QString::fromLatin1(fee.caption));
    const struct {
        const char* name;
        ui::AmountBox** into;
        const char* column;
        const char* caption;
    } totals[] = {{"txt_TotalCharges", &txt_TotalCharges, "TotalCharges", "Total Charges"},
                  {"txt_Discount", &txt_Discount, "Discount", "Discount"},
                  {"txt_TotalAmount", &txt_TotalAmount, "TotalAmount", "Net Bill Amount"},
                  {"txt_TotalReceipts", &txt_TotalReceipts, "TotalReceipts", "Total Receipts"},
                  // The refunds have no column of their own: their total is always the list's.
                  {"txt_NetExpenses", &txt_NetExpenses, "", "Total Expenses"},
                  {"txt_Balance", &txt_Balance, "Balance", "Balance"}};
    for (const auto& t : totals) {
        frame::FieldSpec spec =
            amount(t.name, QString::fromLatin1(t.column), QString::fromLatin1(t.caption));
        spec.into = t.into;
        fields << spec;
    }
    declare(fields);
    txt_PackageFee = feeBox(QStringLiteral("txt_PackageFee"));
    QList<QLineEdit*> amounts;
    for (const BillFeeBox& fee : kBillFeeBoxes)
        amounts << feeBox(billFeeBoxName(fee));
    for (const auto& t : totals)
        amounts << *t.into;
    for (QLineEdit* box : amounts)
        box->setAlignment(Qt::AlignRight);
    showAmountsWhole(amounts);
    // Total Charges is every fee but the package's (loaded, saved and shown, but in no total),
    // the medicine returned taken off; any fee typed (the package's too) recomputes it and what
    // follows from it, the discount typed only what follows. The window's own fills recompute
    // nothing.
    frame::Figure charges = 0.0;
    QStringList fees;
    for (const BillFeeBox& fee : kBillFeeBoxes) {
        const char* box = billFeeSpec(fee.fee).box;
        fees << QString::fromLatin1(box);
        if (fee.fee != Fee::Package)
            charges = fee.fee == Fee::PharmacyRet ? charges - frame::amount(box)
                                                  : charges + frame::amount(box);
    }
    setFormulas(
        {{.box = "txt_TotalCharges", .is = charges.rounded(2), .when = fees},
         {.box = "txt_TotalAmount",
          .is = (frame::amount("txt_TotalCharges") - frame::amount("txt_Discount")).rounded(2)},
         {.box = "txt_Balance",
          .is = (frame::amount("txt_TotalCharges") - frame::amount("txt_TotalReceipts") -
                 frame::amount("txt_Discount") + frame::amount("txt_NetExpenses"))
                    .rounded(2)}});
    for (QDateTimeEdit* picker :
         {static_cast<QDateTimeEdit*>(dtp_Date), static_cast<QDateTimeEdit*>(dtp_DischargeDate)})
        picker->setDisplayFormat(QStringLiteral("dd-MMM-yyyy hh:mm:ss AP"));
    Cmd_PrintEst =
        ui::make<QPushButton>(this, "Cmd_PrintEst", QStringLiteral("Estimate B&ill Print"));
    connect(Cmd_PrintEst, &QPushButton::clicked, this, &frm_HospitalServicesB::PrintBillEstimate);
    lbl_PtBalance = ui::make<QLabel>(this, "lbl_PtBalance");
    lbl_PtBalance1 = ui::make<QLabel>(this, "lbl_PtBalance1");
    lbl_PtBalance2 = ui::make<QLabel>(this, "lbl_PtBalance2");
    using bill_fixed::LinkGrid;
    makeReceiptLists(
        bill_fixed::BillLinkList(
            "GridGRec", LinkGrid::Receipts, txt_TotalReceipts,
            {.date = 1500, .number = 1600, .amount = 1700, .type = 3000, .remarks = 6300}),
        bill_fixed::BillLinkList("GridExp", LinkGrid::Expenses, txt_NetExpenses,
                                 {.date = 1500, .number = 1600, .amount = 1700, .remarks = 9300}));
}

void frm_HospitalServicesB::describeWindow() {
    using frame::Cell;
    using frame::Slot;
    // The session with the print controls, the bill's dates and number, the patient with Load
    // beside the name, the patient's details on one row, the stay's doctor and room, the remarks.
    QList<frame::Row> header{
        {{"Session :", Slot::Session},
         Cell::group(
             {{{"Shift :", dbc_Shift}, {Cmd_PrintEst}, {Slot::PrintStyle}, {Slot::AutoPrint}}})},
        {{"Admission Date And Time :", Slot::Date},
         {"Discharge Date And Time :", dtp_DischargeDate},
         {"V.No :", Slot::Number}}};
    header += billPatientRows({.number = QStringLiteral("Patient ID- Name :"),
                               .gender = QStringLiteral("Gender :"),
                               .age = QStringLiteral("Age :"),
                               .nic = QStringLiteral("N.I.C. No # :"),
                               .phone = QStringLiteral("Phone :"),
                               .address = QStringLiteral("Address :")});
    header.append({{"Doctor Name : ", dbc_Accountof},
                   {"Room No. # :", dbc_Room},
                   {"Room Type :", Cbo_RoomType}});
    header.append({Cell("Remrarks :", txt_Remarks).enterTo(txt_PackageFee)});

    // The fee boxes in three columns (the left one first) on the first page; the totals beside
    // the pages, in view whichever page is shown, with the patient's medicine figures.
    const int count = int(std::size(kBillFeeBoxes));
    QList<frame::Row> columns[3];
    for (int i = 0; i < count; ++i)
        columns[i * 3 / count].append({cell(billFeeSpec(kBillFeeBoxes[i].fee).box)});
    QList<frame::Row> totals;
    for (const char* total : {"txt_TotalCharges", "txt_Discount", "txt_TotalAmount",
                              "txt_TotalReceipts", "txt_NetExpenses", "txt_Balance"})
        totals.append({cell(total)});
    for (QLabel* l : {lbl_PtBalance, lbl_PtBalance1, lbl_PtBalance2})
        totals.append({Cell(l).span(2)});
    const Cell tabs = stayTabs(
        Cell::page(QStringLiteral("Services Bill"),
                   {{Cell::group(columns[0]), Cell::group(columns[1]), Cell::group(columns[2])}})
            .named("Frame4"),
        {.receipts = QStringLiteral("Income Receipts"),
         .expenses = QStringLiteral("Expense &Receipts"),
         .receiptsName = "Frame5",
         .expensesName = "Frame1"});
    describe({.heading = QStringLiteral("Patients Hospital Services Bill"),
              .rows = {{Cell::group(header)}, {tabs, Cell::group(totals)}},
              // The print controls, although they stand at the top, after the totals; the
              // estimate and the lists after Close.
              .tabAfter = {{txt_Balance, {Cbo_PrintStyle, chk_AutoPrint}},
                           {cmd_Close, {GridGRec, GridExp, Cmd_PrintEst}}},
              .focus = {.afterNew = [this]() -> QWidget* { return txt_PatientID; },
                        .afterEdit = [this]() -> QWidget* { return txt_PackageFee; }}});
}

// ---- records
// -------------------------------------------------------------------------------------

void frm_HospitalServicesB::showRecord(const db::RecordSet& record) {
    StayDocument::showRecord(record);
    if (record.value(QStringLiteral("DischargeDate")).isNull())
        dtp_DischargeDate->setDateTime(ui::DateTimeBox::now());
    // The totals are the stored ones, the figures the bill was saved and posted with; the
    // receipts listed are the bill's links as they stand now.
    setStayLoadedFor(record.integer(QStringLiteral("PatientID")));
    showMedicineBalance();
}

void frm_HospitalServicesB::clearRecord() {
    setStayLoadedFor(0);
    dtp_DischargeDate->setDateTime(ui::DateTimeBox::now());
    txt_NetExpenses->clear();
    Cbo_RoomType->setCurrentIndex(0);
    lbl_PtBalance->setText(QStringLiteral("Total Medicine Bill = 0"));
    lbl_PtBalance1->setText(QStringLiteral("Total Medicine Rec = 0"));
    lbl_PtBalance2->setText(QStringLiteral("Total Medicine Bal.= 0"));
}

void frm_HospitalServicesB::enableFields(bool entering) {
    StayDocument::enableFields(entering);
    // Load fills the doctor, the room and its type from the stay; the totals are computed.
    for (QWidget* w : std::initializer_list<QWidget*>{
             dbc_Accountof, dbc_Room, Cbo_RoomType, txt_TotalCharges, txt_TotalAmount,
             txt_TotalReceipts, txt_NetExpenses, txt_Balance})
        w->setEnabled(false);
    // The estimate prints what the boxes hold in every mode, for a user who may print.
    Cmd_PrintEst->setEnabled(may(RightPrint));
}

void frm_HospitalServicesB::startNew() {
    // The working day at midnight until Load brings the stay's admission; the discharge is now.
    dtp_Date->setDateTime(QDateTime(gDailyDate, QTime(0, 0)));
    dtp_DischargeDate->setDateTime(ui::DateTimeBox::now());
}

void frm_HospitalServicesB::startEdit() {
    // An update stores the totals of the documents the bill counts as they stand.
    SumReceiptGrids();
    CalculateBillTotals();
    showMedicineBalance();
}

// ---- patient and receipts
// ------------------------------------------------------------------------

void frm_HospitalServicesB::showMedicineBalance() {
    const qint64 patient = ui::leadingWhole(txt_PatientID->text());
    // A bill shown: the figures of the patient's bills; one entered: those of the open stay.
    const int status = FormMode() == ModeBrowse ? 1 : 0;
    const auto figure = [&](int kind) {
        return QString::number(qint64(GetPatientBalance(patient, kind, status, gPharmacyReceiptIDs,
                                                        status == 1 ? currentKey() : 0)));
    };
    guarded(QStringLiteral("reading the patient's medicine account"), [&] {
        lbl_PtBalance->setText(QStringLiteral("Total Medicine Bill = ") + figure(1));
        lbl_PtBalance1->setText(QStringLiteral("Total Medicine Rec = ") + figure(2));
        lbl_PtBalance2->setText(QStringLiteral("Total Medicine Bal.= ") + figure(0));
    });
}

// ---- totals
// --------------------------------------------------------------------------------------

void frm_HospitalServicesB::CalculateBillTotals() {
    formulas().recomputeAll();
}

// ---- Load
// ----------------------------------------------------------------------------------------

void frm_HospitalServicesB::Load() {
    if (FormMode() != ModeNew)
        return;
    if (!patientLoadable(true))
        return;
    if (!guarded(QStringLiteral("loading the patient's stay"), [this] { LoadStayFees(); })) {
        setStayLoadedFor(0);
        return;
    }
    SSTab1->setCurrentIndex(0);
    QApplication::processEvents();
    ui::MoveToNextControl(this, QApplication::focusWidget());
}

void frm_HospitalServicesB::LoadStayFees() {
    db::Connection& c = db::current();
    const qint64 patient = ui::leadingWhole(txt_PatientID->text());
    const db::RecordSet stay =
        c.query(QStringLiteral(
                    "SELECT * FROM vw_PatientsCurrentStatus WHERE PatientID = ? AND Type = 'ADMIT' "
                    "ORDER BY AdmitID DESC"),
                {patient});
    if (stay.isEmpty()) {
        dtp_Date->setDateTime(ui::DateTimeBox::now());
        dbc_Accountof->clearChoice();
        dbc_Room->clearChoice();
        for (const BillFeeBox& fee : kBillFeeBoxes)
            if (fee.emptiedWithoutStay)
                feeBox(billFeeBoxName(fee))->clearValue();
            else
                feeBox(billFeeBoxName(fee))->setValue(0);
    } else {
        const QVariant admitted = stay.value(QStringLiteral("AdmitDate"));
        dtp_Date->setDateTime(admitted.isNull() ? ui::DateTimeBox::now()
                                                : db::toDateTime(admitted));
        dbc_Accountof->setBoundText(stay.text(QStringLiteral("PartyID")));
        dbc_Room->setBoundText(stay.text(QStringLiteral("RoomID")));
        // The room type is the stay's too; the box is never typed while a bill is entered.
        if (const int type = Cbo_RoomType->findText(stay.text(QStringLiteral("RoomType")));
            type >= 0)
            Cbo_RoomType->setCurrentIndex(type);
        const QVariant days = stay.value(QStringLiteral("TotalDays"));
        for (const BillFeeBox& fee : kBillFeeBoxes) {
            ui::AmountBox* box = feeBox(billFeeBoxName(fee));
            const QString column = QString::fromLatin1(fee.stayColumn);
            switch (fee.from) {
            case FromStay::Column:
                box->setText(ui::plainValue(stay.value(column)));
                break;
            case FromStay::DayRate:
            case FromStay::WholeDayRate:
                box->setValue(bill_fixed::DayRateCharge(days, stay.value(column),
                                                        fee.from == FromStay::WholeDayRate));
                break;
            case FromStay::MedicineBill:
                box->setValue(GetPatientBalance(patient, 1, 0, gPharmacyReceiptIDs));
                break;
            case FromStay::MedicineReturned:
                box->setValue(GetPatientBalance(patient, 3, 0, gPharmacyReceiptIDs));
                break;
            }
        }
    }
    loadStayReceipts(GridGRec, {QStringLiteral("REC"), QStringLiteral("Dr")});
    loadStayReceipts(GridExp, {QStringLiteral("EXP"), QStringLiteral("Cr")});
    SumReceiptGrids();
    CalculateBillTotals();
    setStayLoadedFor(patient);
    QApplication::processEvents();
}

void frm_HospitalServicesB::loadStayReceipts(frame::DetailList* list, const QStringList& types) {
    // A receipt another bill already counts is not counted twice; the bill being edited may
    // take its own again.
    list->showRows(stayReceipts(db::current(), ui::leadingWhole(txt_PatientID->text()), types,
                                dtp_Date->date(), dtp_DischargeDate->date(),
                                FormMode() == ModeEdit ? currentKey() : qint64(0)),
                   false);
}

// ---- checks
// --------------------------------------------------------------------------------------

QList<frame::Check> frm_HospitalServicesB::saveChecks() {
    using frame::Check;
    QList<Check> checks{Check::Session, Check::DateLimit, Check::SessionStart, Check::Number};
    checks << bill_fixed::StayChoiceChecks(dbc_Patient, dbc_Accountof, dbc_Room)
           << discountCheck(txt_Discount, txt_TotalCharges)
           << bill_fixed::AdmissionChecks(ui::leadingWhole(txt_PatientID->text()),
                                          FormMode() == ModeNew, txt_PatientID, nullptr)
           << loadedStayCheck();
    return checks;
}

// ---- save
// ----------------------------------------------------------------------------------------

bill_fixed::BillValues frm_HospitalServicesB::billValues() const {
    bill_fixed::BillValues v;
    v.admitDate = dtp_Date->dateTime();
    v.dischargeDate = dtp_DischargeDate->dateTime();
    v.sessionId = sessionId();
    v.shiftId = dbc_Shift->hasChoice() ? dbc_Shift->boundId() : 0;
    v.patientId = ui::leadingWhole(txt_PatientID->text());
    v.doctorId = dbc_Accountof->hasChoice() ? dbc_Accountof->boundId() : 0;
    v.roomId = dbc_Room->hasChoice() ? dbc_Room->boundId() : 0;
    v.roomType = Cbo_RoomType->currentText();
    v.remarks = txt_Remarks->text();
    v.patientText = txt_PatientID->text();
    v.patientName = dbc_Patient->currentText();
    v.doctorName = dbc_Accountof->currentText();
    bill_fixed::ReadFeeBoxes([this](const char* box) { return field<ui::AmountBox>(box)->value(); },
                             v);
    v.totalCharges = txt_TotalCharges->value();
    v.discount = txt_Discount->value();
    v.totalAmount = txt_TotalAmount->value();
    v.totalReceipts = txt_TotalReceipts->value();
    v.balance = txt_Balance->value();
    v.receipts = GridGRec->keys(QStringLiteral("ReceiptID"));
    v.expenses = GridExp->keys(QStringLiteral("ReceiptID"));
    v.receiptAmounts = bill_fixed::ListedAmounts(GridGRec);
    v.expenseAmounts = bill_fixed::ListedAmounts(GridExp);
    // The number this save stores, already taken under the numbering lock.
    v.shownNumber = number();
    return v;
}

qint64 frm_HospitalServicesB::insertRecord(db::Connection& c) {
    return bill_fixed::WriteNewBill(c, billValues());
}

// The bill is the record the edit's transaction locked (`key`'s): it is written under that lock.
void frm_HospitalServicesB::updateRecord(db::Connection& c, qint64 key) {
    Q_UNUSED(key);
    bill_fixed::WriteBillUpdate(c, heldRecord(), billValues());
}

// ---- delete
// --------------------------------------------------------------------------------------

QString frm_HospitalServicesB::deleteRefusal(db::Connection& c, qint64 key) const {
    if (admittedAgain(c, key))
        return kBillReadmitted;
    return roomTakenAgain(c, key) ? admissions::kBillRoomTaken : QString();
}

void frm_HospitalServicesB::deleteRecord(db::Connection& c, qint64 key) {
    const QVariant voucher = c.scalar(
        QStringLiteral("SELECT AccountVoucherID FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
        {key});
    if (!voucher.isNull())
        ledger::DeleteVoucher(c, voucher.toLongLong(), true);
    c.execute(QStringLiteral("DELETE FROM data_PatientChargesDetail WHERE AdmitID = ?"), {key});
    bill_fixed::DeleteBillLinks(c, key);
    bill_fixed::DeleteBillReopeningStay(c, heldRecord());
}

// ---- printing
// ------------------------------------------------------------------------------------

std::optional<report::PrintJob> frm_HospitalServicesB::printJob() {
    if (!estimating_ && currentKey() <= 0)
        return std::nullopt;
    report::PrintJob job;
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("HospitalServicesBill"));
    };
    for (const QString& formula : bill_fixed::BillPrintFormulas(dtp_Date->date()))
        job.parameters << formula;
    job.zoomPercent = 120;
    // Neither print refuses an empty result: it is printed or shown as it is.
    job.refuseEmpty = false;
    if (estimating_) {
        job.title = bill_fixed::kBillEstimateTitle;
        job.rows = EstimateRecordSource();
    } else {
        job.title = bill_fixed::kHospitalBillTitle;
        job.rows = bill_fixed::HospitalBillSource(db::current(), currentKey(),
                                                  Cbo_PrintStyle->currentIndex() == 1);
    }
    return job;
}

db::RecordSet frm_HospitalServicesB::EstimateRecordSource() const {
    // The boxes as they stand, built in memory: nothing typed reaches a statement.
    return bill_fixed::BillEstimateSource(billValues(), {.number = txt_VNo->text(),
                                                         .age = txt_Age->text(),
                                                         .gender = Cbo_Gender->currentText(),
                                                         .nicNo = txt_NICNo->text(),
                                                         .phone = txt_Phone->text(),
                                                         .address = txt_Address->text(),
                                                         .room = dbc_Room->currentText()});
}

void frm_HospitalServicesB::PrintBillEstimate() {
    if (!may(RightPrint))
        return;
    estimating_ = true;
    Print();
    estimating_ = false;
}
