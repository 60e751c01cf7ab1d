#include "bill_fixed/frm_HospitalServicesB.h"

#include "admissions/MedicineBalance.h"
#include "bill_fixed/BillChecks.h"
#include "bill_fixed/BillFees.h"
#include "bill_fixed/BillLinks.h"
#include "bill_fixed/BillPrint.h"
#include "bill_fixed/BillSave.h"
#include "frame/FieldTable.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>


namespace {

const QString kBillTable = QStringLiteral("data_PatientAdmitInfo");
const QString kBillReadmitted = QStringLiteral("This Patient is Admitted Again. Bill Can't be Deleted...");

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
    {Fee::OtherConsultant, "Others Const. Visit Charges", FromStay::WholeDayRate, "OtherConsultant", false},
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
QString billFeeBoxName(const BillFeeBox& b) { return QString::fromLatin1(billFeeSpec(b.fee).box); }
constexpr int kBillFeeColumnRows = 11;

DocumentForm::Options billOptions() {
    auto o = DocumentForm::Options::forDocument();
    o.tableName = kBillTable;
    o.keyColumn = QStringLiteral("AdmitID");
    o.menuKey = QStringLiteral("mnuHospitalService");
    o.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("DailyBalances"), QStringLiteral("Accounts")};
    // Save and Update are one button, which follows the right to add.
    o.updateNeedsAddNew = true;
    // Nothing to search for: the button stands disabled.
    o.searchEnabled = false;
    o.searchWhenEmpty = false;
    o.retryOnDuplicate = false;
    o.print.styles = {QStringLiteral("Detail Bill"), QStringLiteral("Summary Bill")};
    o.print.styleStart = 1;
    o.print.autoPrintDefault = gAutoPrintSales;
    o.print.autoPrintNeedsRecord = true;
    o.print.afterUpdate = false;
    DataForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("AdmitVNo");
    d.numberSeries = QStringLiteral("DISCHARGE");
    d.remarksPrefix = QStringLiteral("Hopital Services V.No. ");
    d.dateColumn = QStringLiteral("AdmitDate");
    d.dateWithTime = true;
    d.dateFixed = true;
    d.sessionFixed = true;
    d.dateLimit = DocumentForm::DateUpToDailyDate;
    d.kindCondition = QStringLiteral("Type = 'DISCHARGE'");
    d.fixedValues = {{QStringLiteral("Type"), QStringLiteral("DISCHARGE")}};
    d.readOnlyColumn = QStringLiteral("ReadOnly");
    // A bill is dated by its discharge, not by the admission it carries.
    d.lockDateColumn = QStringLiteral("DischargeDate");
    return o;
}

double billBoxValue(const QLineEdit* box) { return box ? ui::leadingNumber(box->text()) : 0; }

} // namespace

frm_HospitalServicesB::frm_HospitalServicesB(QWidget* parent) : DocumentForm(billOptions(), parent) {
    setObjectName(QStringLiteral("frm_HospitalServicesB"));
    setWindowTitle(QStringLiteral(" Patients Hospital Services Bill - B"));
    makeFields();
    describeWindow();
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    resize(1180, 720);
}

void frm_HospitalServicesB::makeFields() {
    using frame::Lookup;
    dbc_Shift = ui::make<ui::DataCombo>(this, "dbc_Shift");
    lookUp(dbc_Shift, {.entry = Lookup::Shifts});
    dtp_DischargeDate = ui::make<ui::DateTimeBox>(this, "dtp_DischargeDate");
    for (QDateTimeEdit* picker : {static_cast<QDateTimeEdit*>(dtp_Date), static_cast<QDateTimeEdit*>(dtp_DischargeDate)})
        picker->setDisplayFormat(QStringLiteral("dd-MMM-yyyy hh:mm:ss AP"));
    // The patient is a registered one; the particulars are shown, never typed here.
    // A bill stays on the stay it was saved for: the patient is chosen at New only.
    patient_ = new patients::PatientBlock(this, *this,
                                          {.newEntryBox = false,
                                           .byName = true,
                                           .pick = patients::PatientBlock::Pick::AtNew,
                                           .detailsChecked = false});
    txt_PatientID->setMaxLength(10);
    ui::NumericKeyFilter(txt_PatientID);
    patient_->onShown([this](const patients::ShownPatient&) {
        // Another patient's receipts are no part of this bill: Load lists them again.
        if (FormMode() != ModeBrowse) {
            GridGRec->clear();
            GridExp->clear();
        }
        showMedicineBalance();
    });
    Cmd_Load = ui::make<QPushButton>(this, "Cmd_Load", QStringLiteral("Load"));
    connect(Cmd_Load, &QPushButton::clicked, this, &frm_HospitalServicesB::Load);
    dbc_Accountof = ui::make<ui::DataCombo>(this, "dbc_Accountof");
    lookUp(dbc_Accountof, {.entry = Lookup::Parties});
    dbc_Room = ui::make<ui::DataCombo>(this, "dbc_Room");
    lookUp(dbc_Room, {.entry = Lookup::Rooms});
    Cbo_RoomType = ui::make<QComboBox>(this, "Cbo_RoomType");
    txt_Remarks = ui::makeLine(this, "txt_Remarks", 150);
    proposeRemarksIn(txt_Remarks);
    ui::NumericKeyFilter(txt_VNo);

    SSTab1 = ui::make<QTabWidget>(this, "SSTab1");
    for (const BillFeeBox& fee : kBillFeeBoxes) {
        QLineEdit* box = ui::makeLine(this, billFeeSpec(fee.fee).box, 12);
        box->setAlignment(Qt::AlignRight);
        ui::NumericKeyFilter(box);
        fees_.insert(billFeeBoxName(fee), box);
        // Only what the user types recomputes; the window's own fills do not.
        connect(box, &QLineEdit::textEdited, this, [this] { CalculateBillTotals(); });
    }
    txt_PackageFee = feeBox(QStringLiteral("txt_PackageFee"));
    txt_MedicineCharges = feeBox(QStringLiteral("txt_MedicineCharges"));
    txt_PharmacyRet = feeBox(QStringLiteral("txt_PharmacyRet"));
    txt_AcHeater = feeBox(QStringLiteral("txt_AcHeater"));
    txt_ServiceCharges = feeBox(QStringLiteral("txt_ServiceCharges"));
    txt_OtherConsultant = feeBox(QStringLiteral("txt_OtherConsultant"));
    const auto total = [this](const char* name) {
        QLineEdit* box = ui::makeLine(this, name, 12);
        box->setAlignment(Qt::AlignRight);
        ui::NumericKeyFilter(box);
        totalBoxes_ << box;
        return box;
    };
    txt_TotalCharges = total("txt_TotalCharges");
    txt_Discount = total("txt_Discount");
    txt_TotalAmount = total("txt_TotalAmount");
    txt_TotalReceipts = total("txt_TotalReceipts");
    txt_NetExpenses = total("txt_NetExpenses");
    txt_Balance = total("txt_Balance");
    connect(txt_Discount, &QLineEdit::textEdited, this, &frm_HospitalServicesB::discountTyped);
    Cmd_PrintEst = ui::make<QPushButton>(this, "Cmd_PrintEst", QStringLiteral("Estimate B&ill Print"));
    connect(Cmd_PrintEst, &QPushButton::clicked, this, &frm_HospitalServicesB::PrintBillEstimate);
    lbl_PtBalance = ui::make<QLabel>(this, "lbl_PtBalance");
    lbl_PtBalance1 = ui::make<QLabel>(this, "lbl_PtBalance1");
    lbl_PtBalance2 = ui::make<QLabel>(this, "lbl_PtBalance2");
    // The refunds have no column of their own: their total is always the list's.
    using bill_fixed::LinkGrid;
    GridGRec = detailList(bill_fixed::BillLinkList(
        "GridGRec", LinkGrid::Receipts, txt_TotalReceipts,
        {.date = 1500, .number = 1600, .amount = 1700, .type = 3000, .remarks = 6300}));
    GridExp = detailList(bill_fixed::BillLinkList("GridExp", LinkGrid::Expenses, txt_NetExpenses,
                                                  {.date = 1500, .number = 1600, .amount = 1700, .remarks = 9300}));

    using frame::FieldKind;
    QList<frame::Field> fields{{QStringLiteral("ShiftID"), dbc_Shift, FieldKind::LookupOrZero},
                               {QStringLiteral("DischargeDate"), dtp_DischargeDate, FieldKind::DateTime},
                               patient_->numberField(),
                               {QStringLiteral("PartyID"), dbc_Accountof, FieldKind::Lookup},
                               {QStringLiteral("RoomID"), dbc_Room, FieldKind::Lookup},
                               {QStringLiteral("RoomType"), Cbo_RoomType, FieldKind::Text},
                               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::CleanText}};
    for (const BillFeeBox& fee : kBillFeeBoxes)
        fields.append(
            {QString::fromLatin1(billFeeSpec(fee.fee).column), feeBox(billFeeBoxName(fee)), FieldKind::Number});
    fields.append({{QStringLiteral("TotalCharges"), txt_TotalCharges, FieldKind::Number},
                   {QStringLiteral("Discount"), txt_Discount, FieldKind::Number},
                   {QStringLiteral("TotalAmount"), txt_TotalAmount, FieldKind::Number},
                   {QStringLiteral("TotalReceipts"), txt_TotalReceipts, FieldKind::Number},
                   {QStringLiteral("Balance"), txt_Balance, FieldKind::Number}});
    setFields(fields);
    setKeptOnClear({dbc_Session, dbc_Shift});
}

void frm_HospitalServicesB::describeWindow() {
    using frame::Cell;
    using frame::Slot;
    const QList<frame::Row> patient =
        patient_->rows(patients::PatientBlock::Arrangement::Across,
                       {.number = QStringLiteral("Patient ID- Name :"),
                        .gender = QStringLiteral("Gender :"),
                        .age = QStringLiteral("Age :"),
                        .nic = QStringLiteral("N.I.C. No # :"),
                        .phone = QStringLiteral("Phone :"),
                        .address = QStringLiteral("Address :")});
    QList<frame::Row> header{{{"Session :", Slot::Session},
                              {"Shift :", dbc_Shift},
                              {"Admission Date And Time :", Slot::Date},
                              {"Discharge Date And Time :", dtp_DischargeDate},
                              {"V.No :", Slot::Number}}};
    header += patient;
    header.append({{"Doctor Name : ", dbc_Accountof}, {"Room No. # :", dbc_Room}, {"Room Type :", Cbo_RoomType},
                   {Cmd_Load}});
    header.append({Cell("Remrarks :", txt_Remarks).enterTo(txt_PackageFee)});

    QList<frame::Row> feeRows;
    const int count = int(std::size(kBillFeeBoxes));
    const QList<std::pair<const char*, QLineEdit*>> totals{
        {"Total Charges", txt_TotalCharges}, {"Discount", txt_Discount},       {"Net Bill Amount", txt_TotalAmount},
        {"Total Receipts", txt_TotalReceipts}, {"Total Expenses", txt_NetExpenses}, {"Balance", txt_Balance}};
    QList<frame::Row> left, middle, right;
    for (int i = 0; i < count; ++i) {
        const BillFeeBox& fee = kBillFeeBoxes[i];
        (i < kBillFeeColumnRows ? left : middle)
            .append({{QString::fromLatin1(fee.caption), feeBox(billFeeBoxName(fee))}});
    }
    for (const auto& [caption, box] : totals)
        right.append({{QString::fromLatin1(caption), box}});
    right.append(frame::Row{frame::Cell(Cmd_PrintEst)});
    right.append(frame::Row{frame::Cell(lbl_PtBalance)});
    right.append(frame::Row{frame::Cell(lbl_PtBalance1)});
    right.append(frame::Row{frame::Cell(lbl_PtBalance2)});
    feeRows.append({Cell::group(left), Cell::group(middle), Cell::group(right)});

    // The fee boxes stand on the first page of the tabs, the receipts and refunds on the others.
    const Cell tabs =
        Cell::tabs(SSTab1, {Cell::page(QStringLiteral("Services Bill"), {{Cell::group(feeRows).named("Frame4")}}),
                            Cell::page(QStringLiteral("Income Receipts"), {{Cell(GridGRec)}}).named("Frame5"),
                            Cell::page(QStringLiteral("Expense &Receipts"), {{Cell(GridExp)}}).named("Frame1")});
    describe({.heading = QStringLiteral("Patients Hospital Services Bill"),
              .rows = {{Cell::group(header).named("Fra_Main")}, {tabs}},
              .tabAfter = {{cmd_Close, {GridGRec, GridExp, Cmd_PrintEst}}},
              .focus = {.afterNew = [this]() -> QWidget* { return txt_PatientID; },
                        .afterEdit = [this]() -> QWidget* { return txt_PackageFee; }}});
    ResetDetailGrids();
}

// ---- records -------------------------------------------------------------------------------------

db::Statement frm_HospitalServicesB::baseStatement() const {
    // No current session: the bills of every session.
    db::Statement s(QStringLiteral("SELECT * FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'"));
    if (dbc_Session->hasChoice())
        s.add(QStringLiteral(" AND SessionID = ?"), {sessionId()});
    return s;
}

void frm_HospitalServicesB::fillCombos() {
    // Filled once: coming back to the window keeps the room type Load took from the stay.
    if (Cbo_RoomType->count() > 0)
        return;
    Cbo_RoomType->addItems(
        {QStringLiteral("A/C"), QStringLiteral("Non A/c"), QStringLiteral("Heater"), QStringLiteral("Non Heater")});
    Cbo_RoomType->setCurrentIndex(0);
}

void frm_HospitalServicesB::showRecord(const db::RecordSet& record) {
    if (record.value(QStringLiteral("RoomType")).isNull())
        Cbo_RoomType->setCurrentIndex(0);
    if (record.value(QStringLiteral("DischargeDate")).isNull())
        dtp_DischargeDate->setDateTime(ui::DateTimeBox::now());
    // The totals are the stored ones, the figures the bill was saved and posted with; the
    // receipts listed are the bill's links as they stand now.
    showMedicineBalance();
}

void frm_HospitalServicesB::clearRecord() {
    dtp_DischargeDate->setDateTime(ui::DateTimeBox::now());
    txt_NetExpenses->clear();
    Cbo_RoomType->setCurrentIndex(0);
    lbl_PtBalance->setText(QStringLiteral("Total Medicine Bill = 0"));
    lbl_PtBalance1->setText(QStringLiteral("Total Medicine Rec = 0"));
    lbl_PtBalance2->setText(QStringLiteral("Total Medicine Bal.= 0"));
}

void frm_HospitalServicesB::enableFields(bool entering) {
    // Load fills the doctor, the room and its type from the stay; the totals are computed.
    for (QWidget* w : std::initializer_list<QWidget*>{dbc_Accountof, dbc_Room, Cbo_RoomType, txt_TotalCharges,
                                                      txt_TotalAmount, txt_TotalReceipts, txt_NetExpenses,
                                                      txt_Balance})
        w->setEnabled(false);
    // Load serves a new bill only: an edited bill stays on its stay.
    Cmd_Load->setEnabled(entering && FormMode() == ModeNew);
    // The estimate prints what the boxes hold in every mode, for a user who may print.
    Cmd_PrintEst->setEnabled(may(RightPrint));
}

void frm_HospitalServicesB::startNew() {
    // The working day at midnight until Load brings the stay's admission; the discharge is now.
    dtp_Date->setDateTime(QDateTime(gDailyDate, QTime(0, 0)));
    dtp_DischargeDate->setDateTime(ui::DateTimeBox::now());
    SSTab1->setCurrentIndex(0);
    ResetDetailGrids();
}

void frm_HospitalServicesB::startEdit() {
    SSTab1->setCurrentIndex(0);
    ResetDetailGrids();
    showMedicineBalance();
}

void frm_HospitalServicesB::ResetDetailGrids() {
    for (frame::DetailList* list : {GridGRec, GridExp})
        if (QWidget* frame = list->parentWidget(); frame && frame->layout())
            frame->layout()->setContentsMargins(frame->layout()->contentsMargins().left(), 10,
                                                frame->layout()->contentsMargins().right(),
                                                frame->layout()->contentsMargins().bottom());
}

// ---- patient and receipts ------------------------------------------------------------------------

void frm_HospitalServicesB::showMedicineBalance() {
    const qint64 patient = ui::leadingWhole(txt_PatientID->text());
    // A bill shown: the figures of the patient's bills; one entered: those of the open stay.
    const int status = FormMode() == ModeBrowse ? 1 : 0;
    const auto figure = [&](int kind) {
        return QString::number(qint64(GetPatientBalance(patient, kind, status, gPharmacyReceiptIDs)));
    };
    guarded(QStringLiteral("reading the patient's medicine account"), [&] {
        lbl_PtBalance->setText(QStringLiteral("Total Medicine Bill = ") + figure(1));
        lbl_PtBalance1->setText(QStringLiteral("Total Medicine Rec = ") + figure(2));
        lbl_PtBalance2->setText(QStringLiteral("Total Medicine Bal.= ") + figure(0));
    });
}

void frm_HospitalServicesB::AddIncomeReceiptRow(const QVariantList& row) { bill_fixed::AppendLinkRow(GridGRec, row); }

void frm_HospitalServicesB::AddExpenseReceiptRow(const QVariantList& row) { bill_fixed::AppendLinkRow(GridExp, row); }

void frm_HospitalServicesB::SumReceiptGrids() {
    GridGRec->writeTotal();
    GridExp->writeTotal();
}

// ---- totals --------------------------------------------------------------------------------------

void frm_HospitalServicesB::CalculateBillTotals() {
    double charges = 0;
    for (const BillFeeBox& fee : kBillFeeBoxes) {
        if (fee.fee == Fee::Package)
            continue; // loaded, saved and shown, but in no total
        const double v = billBoxValue(feeBox(billFeeBoxName(fee)));
        charges += fee.fee == Fee::PharmacyRet ? -v : v;
    }
    txt_TotalCharges->setText(ui::plainNumber(db::roundAmount(charges)));
    discountTyped();
}

void frm_HospitalServicesB::discountTyped() {
    const double charges = billBoxValue(txt_TotalCharges);
    const double discount = billBoxValue(txt_Discount);
    txt_TotalAmount->setText(ui::plainNumber(db::roundAmount(charges - discount)));
    txt_Balance->setText(ui::plainNumber(db::roundAmount(
        charges - billBoxValue(txt_TotalReceipts) - discount + billBoxValue(txt_NetExpenses))));
}

// ---- Load ----------------------------------------------------------------------------------------

void frm_HospitalServicesB::Load() {
    if (FormMode() != ModeNew)
        return;
    const qint64 patient = ui::leadingWhole(txt_PatientID->text());
    const auto focus = [](QWidget* w) {
        if (w->isEnabled())
            w->setFocus();
    };
    if (patient <= 0) {
        ui::msgInformation(QStringLiteral("Please Select A Valid Patient ID..."), QString(), this);
        return focus(txt_PatientID);
    }
    if (!dbc_Patient->hasChoice()) {
        ui::msgInformation(QStringLiteral("Please Select A Valid Patient Name..."), QString(), this);
        return focus(dbc_Patient);
    }
    qint64 rows = 0, open = 0;
    if (!guarded(QStringLiteral("reading the patient's admissions"), [&] {
            db::Connection& c = db::current();
            rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE PatientID = ?"), {patient}, 0)
                       .toLongLong();
            open = c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE PatientID = ? AND "
                                           "DischargeDate IS NULL"),
                            {patient}, 0)
                       .toLongLong();
        }))
        return;
    if (rows == 0) {
        ui::msgCritical(bill_fixed::kBillNoAdmission, bill_fixed::kBillRepeated, this);
        return focus(txt_PatientID);
    }
    if (open == 0) {
        ui::msgCritical(bill_fixed::kBillDischarged, bill_fixed::kBillRepeated, this);
        return focus(dbc_Room);
    }
    if (!guarded(QStringLiteral("loading the patient's stay"), [this] { LoadStayFees(); }))
        return;
    SSTab1->setCurrentIndex(0);
    QApplication::processEvents();
    ui::MoveToNextControl(this, QApplication::focusWidget());
}

void frm_HospitalServicesB::LoadStayFees() {
    db::Connection& c = db::current();
    const qint64 patient = ui::leadingWhole(txt_PatientID->text());
    const db::RecordSet stay =
        c.query(QStringLiteral("SELECT * FROM vw_PatientsCurrentStatus WHERE PatientID = ? AND Type = 'ADMIT' "
                               "ORDER BY AdmitID DESC"),
                {patient});
    if (stay.isEmpty()) {
        dtp_Date->setDateTime(ui::DateTimeBox::now());
        dbc_Accountof->clearChoice();
        dbc_Room->clearChoice();
        for (const BillFeeBox& fee : kBillFeeBoxes)
            feeBox(billFeeBoxName(fee))->setText(fee.emptiedWithoutStay ? QString() : QStringLiteral("0"));
    } else {
        const QVariant admitted = stay.value(QStringLiteral("AdmitDate"));
        dtp_Date->setDateTime(admitted.isNull() ? ui::DateTimeBox::now() : db::toDateTime(admitted));
        dbc_Accountof->setBoundText(stay.text(QStringLiteral("PartyID")));
        dbc_Room->setBoundText(stay.text(QStringLiteral("RoomID")));
        // The room type is the stay's too; the box is never typed while a bill is entered.
        if (const int type = Cbo_RoomType->findText(stay.text(QStringLiteral("RoomType"))); type >= 0)
            Cbo_RoomType->setCurrentIndex(type);
        const QVariant days = stay.value(QStringLiteral("TotalDays"));
        for (const BillFeeBox& fee : kBillFeeBoxes) {
            QLineEdit* box = feeBox(billFeeBoxName(fee));
            const QString column = QString::fromLatin1(fee.stayColumn);
            switch (fee.from) {
            case FromStay::Column:
                box->setText(ui::plainValue(stay.value(column)));
                break;
            case FromStay::DayRate:
            case FromStay::WholeDayRate:
                box->setText(ui::plainNumber(
                    bill_fixed::DayRateCharge(days, stay.value(column), fee.from == FromStay::WholeDayRate)));
                break;
            case FromStay::MedicineBill:
                box->setText(ui::plainNumber(GetPatientBalance(patient, 1, 0, gPharmacyReceiptIDs)));
                break;
            case FromStay::MedicineReturned:
                box->setText(ui::plainNumber(GetPatientBalance(patient, 3, 0, gPharmacyReceiptIDs)));
                break;
            }
        }
    }
    loadStayReceipts(GridGRec, {QStringLiteral("REC"), QStringLiteral("Dr")});
    loadStayReceipts(GridExp, {QStringLiteral("EXP"), QStringLiteral("Cr")});
    SumReceiptGrids();
    CalculateBillTotals();
    QApplication::processEvents();
}

void frm_HospitalServicesB::loadStayReceipts(frame::DetailList* list, const QStringList& types) {
    // A receipt another bill already counts is not counted twice; the bill being edited may
    // take its own again.
    db::Statement s(QStringLiteral(
                        "SELECT r.ReceiptID, r.ReceiptDate, r.ReceiptVNo, r.TotalAmount, t.ReceiptTypeTitle, r.Remarks "
                        "FROM data_ReceiptsInfo r LEFT OUTER JOIN gen_ReceiptTypesInfo t "
                        "ON t.ReceiptTypeID = r.ReceiptTypeID WHERE r.PatientID = ? AND (r.Type = ? OR r.Type = ?) "
                        "AND NOT EXISTS (SELECT 1 FROM data_PatientReceiptsDetail l WHERE l.ReceiptID = r.ReceiptID "
                        "AND l.AdmitID <> ?)"),
                    {ui::leadingWhole(txt_PatientID->text()), types.value(0), types.value(1),
                     FormMode() == ModeEdit ? currentKey() : qint64(0)});
    s.addWholeDays(QStringLiteral("r.ReceiptDate"), dtp_Date->date(), dtp_DischargeDate->date());
    s.add(QStringLiteral(" ORDER BY r.ReceiptDate, r.ReceiptID"));
    list->showRows(db::current().query(s.sql, s.params), false);
}

// ---- checks --------------------------------------------------------------------------------------

QList<frame::Check> frm_HospitalServicesB::saveChecks() {
    using frame::Check;
    QList<Check> checks{Check::Session, Check::DateLimit, Check::SessionStart, Check::Number};
    checks << bill_fixed::StayChoiceChecks(dbc_Patient, dbc_Accountof, dbc_Room)
           << Check{billBoxValue(txt_Discount) <= billBoxValue(txt_TotalCharges),
                    QStringLiteral("Discount Can't Be Greater Than Total Charges..."), txt_Discount}
           << bill_fixed::AdmissionChecks(ui::leadingWhole(txt_PatientID->text()), FormMode() == ModeNew,
                                          txt_PatientID, nullptr);
    return checks;
}

// ---- save ----------------------------------------------------------------------------------------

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
    bill_fixed::ReadFeeBoxes(this, v);
    v.totalCharges = billBoxValue(txt_TotalCharges);
    v.discount = billBoxValue(txt_Discount);
    v.totalAmount = billBoxValue(txt_TotalAmount);
    v.totalReceipts = billBoxValue(txt_TotalReceipts);
    v.balance = billBoxValue(txt_Balance);
    v.receipts = GridGRec->keys(QStringLiteral("ReceiptID"));
    v.expenses = GridExp->keys(QStringLiteral("ReceiptID"));
    // The number this save stores, already taken under the numbering lock.
    v.shownNumber = number();
    return v;
}

qint64 frm_HospitalServicesB::insertRecord(db::Connection& c) { return bill_fixed::WriteNewBill(c, billValues()); }

void frm_HospitalServicesB::updateRecord(db::Connection& c, qint64 key) {
    bill_fixed::WriteBillUpdate(c, key, billValues());
}

// ---- delete --------------------------------------------------------------------------------------

bool frm_HospitalServicesB::patientReadmitted(db::Connection& c, qint64 key) const {
    // The stay this bill closed may be opened again only while the patient has no other open
    // admission.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo a INNER JOIN data_PatientAdmitInfo b "
                                   "ON b.PatientID = a.PatientID WHERE a.AdmitID = ? AND b.Type = 'ADMIT' "
                                   "AND b.DischargeDate IS NULL"),
                    {key}, 0)
               .toLongLong() > 0;
}

bool frm_HospitalServicesB::refuseDelete(qint64 key) {
    if (!patientReadmitted(db::current(), key))
        return false;
    ui::msgCritical(kBillReadmitted, QString(), this);
    return true;
}

void frm_HospitalServicesB::beforeDelete(db::Connection& c, qint64 key) {
    if (patientReadmitted(c, key))
        throw db::SaveRefused(kBillReadmitted);
}

void frm_HospitalServicesB::deleteRecord(db::Connection& c, qint64 key) {
    const db::RecordSet bill = c.query(
        QStringLiteral("SELECT PatientID, AdmitDate, AccountVoucherID FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
        {key});
    if (bill.isEmpty())
        return;
    if (const QVariant voucher = bill.value(QStringLiteral("AccountVoucherID")); !voucher.isNull())
        ledger::DeleteVoucher(c, voucher.toLongLong(), true);
    c.execute(QStringLiteral("DELETE FROM data_PatientChargesDetail WHERE AdmitID = ?"), {key});
    bill_fixed::DeleteBillLinks(c, key);
    c.execute(QStringLiteral("DELETE FROM data_PatientAdmitInfo WHERE AdmitID = ?"), {key});
    // The stay billed is open again: its admission row, found by the admission moment the bill
    // carries, compared as a moment.
    c.execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = NULL WHERE PatientID = ? AND "
                             "Type = 'ADMIT' AND AdmitDate = ?"),
              {bill.value(QStringLiteral("PatientID")), db::toDateTime(bill.value(QStringLiteral("AdmitDate")))});
}

// ---- printing ------------------------------------------------------------------------------------

std::optional<report::PrintJob> frm_HospitalServicesB::printJob() {
    if (!estimating_ && currentKey() <= 0)
        return std::nullopt;
    report::PrintJob job;
    job.layout = [] { return report::ReportLibrary::instance().open(QStringLiteral("HospitalServicesBill")); };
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
        job.rows = bill_fixed::HospitalBillSource(db::current(), currentKey(), Cbo_PrintStyle->currentIndex() == 1);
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
