#include "bill_grid/frm_HospitalServices.h"

#include "frame/ReportPieces.h"

#include "bill_fixed/BillChecks.h"
#include "bill_fixed/BillLinks.h"
#include "bill_grid/BillFeeColumns.h"
#include "bill_grid/NewestLinesInView.h"

#include "frame/FieldTable.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"
#include "services/StayCharges.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>

namespace {

// The bill's charge slots: the charge type's rate (12) beside those the stay services price
// alike; a free charge type among the first 30 active gets a plain line, 0 with no remark.
services::SlotPlan gridBillSlots() {
    services::SlotPlan plan = services::StaySlots({{12, services::SlotPrice::DefaultRate}});
    plan.beyondFixed = services::SlotPrice::Plain;
    plan.plainAmount = 0.0;
    return plan;
}

DocumentForm::Options gridBillOptions() {
    auto o = admissions::StayDocument::stayOptions(admissions::StayRow::Discharge,
                                                   QStringLiteral("mnuHospitalService"));
    // Search is offered while bills are listed, and looks for nothing.
    o.print.styles = {QStringLiteral("Hospital A"), QStringLiteral("Hospital B"),
                      QStringLiteral("Panel A"), QStringLiteral("Panel B")};
    DataForm::Options::Document& d = o.document;
    // The charge lines, typed over in the grid: the amounts as typed (no key filter, a text below
    // 0 turns into "0") and the remarks. A line whose charge type is gone still shows, with an
    // empty title, so that an update stores it again rather than dropping it.
    using frame::LineKind;
    d.lineTable = QStringLiteral("data_PatientChargesDetail");
    d.lineOrder = QStringLiteral("d.ChargesID, d.ChargesDetailID");
    d.lines = {
        {.name = "ChargesID", .caption = "#", .width = 840, .align = 4, .kind = LineKind::Key},
        {.name = "ChargesTitle",
         .caption = "Fees / Charges",
         .width = 3375,
         .shows = {.entry = frame::Lookup::Charges, .key = "ChargesID"}},
        {.name = "Amount",
         .caption = "Amount",
         .width = 1425,
         .align = 7,
         .kind = LineKind::Amount,
         .decimals = 4,
         .plain = true,
         .editable = true,
         .maxLength = 8,
         .anyText = true},
        {.name = "ReceiptNo",
         .caption = "Receipt # / Remarks",
         .width = 14000,
         .editable = true,
         .maxLength = 150},
        {.name = "AmountP",
         .caption = "Panel",
         .align = 4,
         .kind = LineKind::Amount,
         .decimals = 4,
         .plain = true}};
    // The grid scrolls by the window's own rule (below), with rows of one line's height so that a
    // laptop's screen shows a good many of them.
    DataForm::Options::Document::LineGrid& g = d.lineGrid;
    g.rules = true;
    g.captionPercent = 130;
    g.rowHeight = 360;
    return o;
}

} // namespace

frm_HospitalServices::frm_HospitalServices(QWidget* parent)
    : StayDocument(gridBillOptions(), admissions::StayRow::Discharge, parent) {
    setObjectName(QStringLiteral("frm_HospitalServices"));
    setWindowTitle(QStringLiteral("Hospital Services Bill"));
    deleteRefusalTitle = QStringLiteral("Delete Confirmation");
    declareFields();
    describeWindow();
    // Once the lines are more than the grid shows (14 where it has the room for 15 rows, the
    // caption row counted), the newest stand at its foot, loaded or added.
    new bill_grid::NewestLinesInView(GridChrg, 14);
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
}

void frm_HospitalServices::declareFields() {
    using frame::FieldKind;
    using frame::Input;
    using frame::Lookup;
    using frame::Role;
    // The patient is chosen for a new bill only: an edited bill stays on its patient and stay.
    declareStayFields(
        {.newEntryBox = false, .byName = true, .pick = patients::PatientBlock::Pick::AtNew},
        {.roomTypeKept = true, .remarks = FieldKind::Text}, [this] { Load(); });
    // F1, or Enter on a blank number: the patients with an open admission.
    search::ConnectSearchList(txt_PatientID, {.entry = Lookup::AdmittedPatients},
                              frame::ListKind::Titles, true, [this] {
                                  guarded(QStringLiteral("reading the patient"),
                                          [this] { patient_->take(patient_->number()); });
                              });
    // Another patient than the one whose stay was loaded, by number or by name: that stay's
    // charges, receipts and advance go with the totals they give, and the save waits for Load.
    // The same patient typed again keeps them.
    patient_->onShown([this](const patients::ShownPatient&) {
        if (!patientLeftLoadedStay())
            return;
        cutGrids();
        txt_Advance->clearValue();
        SumReceiptGrids();
        CalculateBillTotals();
    });
    declare({{.input = Input::DateTime,
              .name = "dtp_DischargeDate",
              .into = &dtp_DischargeDate,
              .column = "DischargeDate"},
             {.input = Input::List,
              .name = "Cbo_Status",
              .into = &Cbo_Status,
              .column = "Status",
              .save = FieldKind::Text,
              .kept = true,
              .items = {"Finalized", "Pending"}},
             {.input = Input::Lookup,
              .name = "dbc_PanelCompany",
              .into = &dbc_PanelCompany,
              .column = "PanelCompanyID",
              .save = FieldKind::LookupOrZero,
              .lookup = {.entry = Lookup::PanelCompanies, .listed = false}},
             {.input = Input::Lookup,
              .name = "dbc_Package",
              .into = &dbc_Package,
              .column = "PackageID",
              .role = Role::ShowOnly,
              .lookup = {.entry = Lookup::Packages}},
             // The operative procedure lists the charge types, so a stored one shows its title.
             {.input = Input::Lookup,
              .name = "dbc_Charges",
              .into = &dbc_Charges,
              .column = "ChargesID",
              .role = Role::ShowOnly,
              .lookup = {.entry = Lookup::Charges}},
             // The balance received at discharge is typed and stored, the panel's total computed.
             amountField("txt_BalanceRec", &txt_BalanceRec, 15, "BalanceRec", true),
             amountField("txt_TotalChargesP", &txt_TotalChargesP, 15)});
    declare(stayTotalFields(15));
    showAmountsWhole({txt_TotalCharges, txt_TotalChargesP, txt_Discount, txt_TotalAmount,
                      txt_Advance, txt_RemainingBalance, txt_BalanceRec, txt_NetGRAmount,
                      txt_NetExpenses});
    using bill_fixed::LinkGrid;
    makeReceiptLists(
        bill_fixed::BillLinkList(
            "GridGRec", LinkGrid::Receipts, txt_NetGRAmount,
            {.date = 1250, .number = 1080, .amount = 1000, .type = 3200, .remarks = 12800}),
        bill_fixed::BillLinkList("GridExp", LinkGrid::Expenses, txt_NetExpenses,
                                 {.date = 1250, .number = 1150, .amount = 1100, .remarks = 15500}));
    // The charges and the panel's amounts of the lines, and what follows from them; typing the
    // discount or the advance recomputes from the charges total as it stands.
    // The dues count every receipt listed (a receipt taken before the discharge is not typed
    // again), the advance only what no receipt holds, and a refund paid back adds to them.
    QList<frame::Formula> formulas = stayFormulas();
    formulas.last().is = (frame::amount("txt_TotalAmount") - frame::amount("txt_Advance") -
                          frame::amount("txt_NetGRAmount") + frame::amount("txt_NetExpenses"))
                             .rounded(2);
    formulas.last().when = {QStringLiteral("txt_TotalAmount"), QStringLiteral("txt_Advance")};
    setFormulas(formulas << frame::Formula{.box = "txt_TotalChargesP",
                                           .is = frame::linesTotal(QStringLiteral("AmountP"))});
    // A saved bill shows the dues it stored (what remains once the balance received is taken
    // off is its balance), not a figure worked out while its lines and lists are still read.
    for (QLineEdit* total :
         {static_cast<QLineEdit*>(txt_NetGRAmount), static_cast<QLineEdit*>(txt_NetExpenses)})
        connect(total, &QLineEdit::textChanged, this, [this] {
            const db::RecordSet& bill = navigation().recordSet;
            if (FormMode() == ModeBrowse && !bill.isEmpty())
                txt_RemainingBalance->setValue(
                    db::roundHalfEven(bill.number(QStringLiteral("Balance")) +
                                          bill.number(QStringLiteral("BalanceRec")),
                                      2));
        });
}

void frm_HospitalServices::describeWindow() {
    using frame::Cell;
    using frame::Slot;
    // Three captioned fields a row, the rows closed up, the long look-ups (the doctor, the
    // procedure, the panel company) in two columns of their own, so that the bill fits a laptop's
    // screen with room for the charge lines under it: the bill's
    // number, dates and status, the patient with Load beside the name and the details on one
    // row, the stay's doctor, room and package, the remarks.
    QList<frame::Row> main{
        {{"Session", Slot::Session}, {"Bill No", Slot::Number}, {"Shift", dbc_Shift}},
        {{"Admission Date", Slot::Date},
         {"Discharge Date", dtp_DischargeDate},
         {"Bill Status", Cbo_Status}}};
    main += billPatientRows({.number = QStringLiteral("MR #"),
                             .name = QStringLiteral("Patient Name"),
                             .gender = QStringLiteral("Gender"),
                             .age = QStringLiteral("Age"),
                             .nic = QStringLiteral("NIC No"),
                             .phone = QStringLiteral("Phone"),
                             .address = QStringLiteral("Address")});
    main += QList<frame::Row>{
        {{"Doctor", dbc_Accountof}, {"Room", dbc_Room}, {"Room Type", Cbo_RoomType}},
        {{"Operative Procedure", dbc_Charges},
         {"Panel Company", dbc_PanelCompany},
         {"Package", dbc_Package}},
        {Cell("Remrarks :", txt_Remarks)}};
    // The totals in a column beside the pages, in view whichever page is shown, in the order
    // they are worked out; the print style and Auto Print under them.
    QList<frame::Row> totals;
    for (const Cell& total :
         {Cell("Total Charges", txt_TotalCharges), Cell("Total Panel", txt_TotalChargesP),
          Cell("Discount", txt_Discount), Cell("Total Bill Amount", txt_TotalAmount),
          Cell("Advance", txt_Advance), Cell("Remaining Dues", txt_RemainingBalance),
          Cell("Balance Received", txt_BalanceRec), Cell("Total Receipts", txt_NetGRAmount),
          Cell("Total Expenses", txt_NetExpenses)})
        totals.append({total});
    totals.append({Cell(Slot::PrintStyle), Cell(Slot::AutoPrint)});
    // The pages span several columns against the totals' one, so that the charge grid takes the
    // width over and the totals keep to the width their figures need.
    Cell tabs =
        stayTabs(Cell::page(QStringLiteral("Fees / Charges"), {{Cell(Slot::Lines)}}),
                 {.receipts = QStringLiteral("Receipts"), .expenses = QStringLiteral("Expenses")});
    tabs.span(4);
    // The charge grid asks for the width of its columns, so that the window takes a wide screen's
    // width for them (as far as the main window has room).
    GridChrg->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    describe({.heading = QStringLiteral("Hospital Services Bill"),
              .rows = {{Cell::group(main).named("Fra_Main").tight()},
                       {tabs, Cell::group(totals).named("Frame2").tight()}},
              .hidden = {Slot::LineEntry},
              .focus = {.afterNew = [this]() -> QWidget* { return txt_PatientID; },
                        .afterEdit = [this]() -> QWidget* { return GridChrg; }}});
}

// ---- records
// -------------------------------------------------------------------------------------

db::Statement frm_HospitalServices::baseStatement() const {
    db::Statement s(QStringLiteral(
        "SELECT AdmitID, AdmitVNo, AdmitDate, SessionID, ShiftID, PatientID, RoomID, PartyID, "
        "AdmitBy, Remarks, "
        "ReadOnly, LoginID, EntryDateTime, HostName, Type, DischargeDate, TotalCharges, Discount, "
        "TotalAmount, "
        "AdvanceRec, BalanceRec, TotalReceipts, Balance, RoomType, PanelCompanyID, PackageID, "
        "ChargesID, Status "
        "FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'"));
    // The bills of the session that was current when the window first listed them; with none
    // current, the bills of every session.
    if (!browsedSession_)
        browsedSession_ = dbc_Session->hasChoice() ? dbc_Session->boundId() : 0;
    if (*browsedSession_ != 0)
        s.add(QStringLiteral(" AND SessionID = ?"), {*browsedSession_});
    return s;
}

qint64 frm_HospitalServices::nextPanelNumber(db::Connection& c) const {
    db::Statement s(QStringLiteral("SELECT MAX(PanelVNo) FROM data_Panelinfo"));
    if (dbc_Session->hasChoice())
        s.add(QStringLiteral(" WHERE SessionID = ?"), {dbc_Session->boundId()});
    const QVariant max = c.scalar(s.sql, s.params);
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

void frm_HospitalServices::fillCombos() {
    // On their first entries when the window opens: coming back to it keeps what the bill holds.
    if (loaded())
        return;
    Cbo_Gender->setCurrentIndex(-1);
    Cbo_RoomType->setCurrentIndex(0);
    Cbo_Status->setCurrentIndex(0);
}

void frm_HospitalServices::clearRecord() {
    dtp_DischargeDate->setDateTime(ui::DateTimeBox::now());
    cutGrids();
    admitBy_ = 0;
    setStayLoadedFor(0);
}

void frm_HospitalServices::cutGrids() {
    lines()->clear();
    GridGRec->clear();
    GridExp->clear();
}

void frm_HospitalServices::showRecord(const db::RecordSet& record) {
    if (backToFirstPage_) {
        SSTab1->setCurrentIndex(0);
        backToFirstPage_ = false;
    }
    if (record.isEmpty())
        return;
    if (record.value(QStringLiteral("DischargeDate")).isNull())
        dtp_DischargeDate->setDateTime(ui::DateTimeBox::now());
    admitBy_ = record.value(QStringLiteral("AdmitBy")).toLongLong();
    setStayLoadedFor(record.integer(QStringLiteral("PatientID")));
    StayDocument::showRecord(record);
    if (record.value(QStringLiteral("Status")).isNull())
        Cbo_Status->setCurrentIndex(0);
}

void frm_HospitalServices::completeLine(frame::Line& line) {
    // Remarks are stored on one line.
    line.set(QStringLiteral("ReceiptNo"),
             line.text(QStringLiteral("ReceiptNo")).remove(QStringLiteral("\r\n")));
}

void frm_HospitalServices::AddChargeRow(const QVariant& chargesId, const QVariant& title,
                                        const QVariant& amount, const QVariant& receiptNo,
                                        const QVariant& amountP) {
    addLine(lines()->blank({{"ChargesID", chargesId},
                            {"ChargesTitle", title},
                            {"Amount", amount},
                            {"ReceiptNo", receiptNo},
                            {"AmountP", amountP}}));
}

void frm_HospitalServices::AddReceiptRow(const QVariant& receiptId, const QString& date,
                                         const QVariant& receiptVNo, const QVariant& amount,
                                         const QVariant& typeTitle, const QVariant& remarks) {
    bill_fixed::AppendLinkRow(GridGRec, {receiptId, date, receiptVNo, amount, typeTitle, remarks});
}

// ---- modes
// ---------------------------------------------------------------------------------------

void frm_HospitalServices::startNew() {
    // A new bill starts on the working date; Load brings in the stay's own admission moment.
    dtp_Date->setDateTime(QDateTime(gDailyDate, QTime(0, 0)));
    backToFirstPage_ = true;
}

void frm_HospitalServices::startEdit() {
    backToFirstPage_ = true;
}

// ---- totals
// --------------------------------------------------------------------------------------

void frm_HospitalServices::CalculateBillTotals() {
    formulas().recomputeAll();
}

// ---- save, update and delete
// ---------------------------------------------------------------------

bill_fixed::BillValues frm_HospitalServices::stayValues() const {
    bill_fixed::BillValues v;
    v.admitDate = dtp_Date->dateTime();
    v.dischargeDate = dtp_DischargeDate->dateTime();
    v.patientId = patient_->number();
    return v;
}

QList<frame::Check> frm_HospitalServices::saveChecks() {
    using frame::Check;
    QList<Check> checks{Check::Session, Check::DateLimit, Check::SessionStart, Check::Number};
    // The lines refused on the first page, where they stand.
    checks << bill_fixed::StayChoiceChecks(dbc_Patient, dbc_Accountof, dbc_Room) << Check::Lines
           << bill_fixed::AdmissionChecks(patient_->number(), FormMode() == ModeNew, txt_PatientID,
                                          dbc_Room)
           << loadedStayCheck()
           // Cash is taken through the receipt book, which numbers, posts and lists it; an
           // amount typed here would reach no book.
           << frame::Check{txt_BalanceRec->value() == 0, bill_grid::kCashThroughReceiptBook,
                           txt_BalanceRec}
                  .critical();
    return checks;
}

QVariantList frm_HospitalServices::billValues() const {
    // The columns both the insert and the update write, in their order.
    return {dtp_Date->dateTime(),
            dtp_DischargeDate->dateTime(),
            storedValue(dbc_Shift),
            patient_->number(),
            dbc_Accountof->boundId(),
            admitBy_,
            dbc_Room->boundId(),
            Cbo_RoomType->currentText(),
            Cbo_Status->currentText(),
            storedValue(dbc_PanelCompany),
            storedValue(dbc_Package),
            storedValue(dbc_Charges),
            txt_TotalCharges->value(),
            txt_Discount->value(),
            txt_TotalAmount->value(),
            txt_Advance->value(),
            txt_BalanceRec->value(),
            txt_NetGRAmount->value(),
            storedBalance()};
}

double frm_HospitalServices::storedBalance() const {
    return db::roundHalfEven(txt_RemainingBalance->value() - txt_BalanceRec->value(), 2);
}

qint64 frm_HospitalServices::insertRecord(db::Connection& c) {
    QVariantList values = billValues();
    values << QString(txt_Remarks->text()).remove(QStringLiteral("\r\n")) << number() << sessionId()
           << login::LoginManager::instance().UserCode();
    return c.insertReturningId(
        QStringLiteral(
            "INSERT INTO data_PatientAdmitInfo (AdmitDate, DischargeDate, ShiftID, PatientID, "
            "PartyID, "
            "AdmitBy, RoomID, RoomType, Status, PanelCompanyID, PackageID, ChargesID, "
            "TotalCharges, "
            "Discount, TotalAmount, AdvanceRec, BalanceRec, TotalReceipts, Balance, Remarks, "
            "AdmitVNo, SessionID, LoginID, Type) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "'DISCHARGE')"),
        values, QStringLiteral("AdmitID"));
}

void frm_HospitalServices::updateRecord(db::Connection& c, qint64 key) {
    QVariantList values = billValues();
    values << txt_Remarks->text() << key;
    if (c.execute(QStringLiteral(
                      "UPDATE data_PatientAdmitInfo SET AdmitDate = ?, DischargeDate = ?, "
                      "ShiftID = ?, PatientID = ?, PartyID = ?, AdmitBy = ?, RoomID = ?, "
                      "RoomType = ?, Status = ?, PanelCompanyID = ?, PackageID = ?, ChargesID = ?, "
                      "TotalCharges = ?, Discount = ?, TotalAmount = ?, AdvanceRec = ?, "
                      "BalanceRec = ?, TotalReceipts = ?, Balance = ?, Remarks = ? WHERE AdmitID "
                      "= ?"),
                  values) == 0)
        throw db::RecordGone();
}

void frm_HospitalServices::deleteLines(db::Connection& c, qint64 key) {
    DocumentForm::deleteLines(c, key);
    bill_fixed::DeleteBillLinks(c, key);
}

void frm_HospitalServices::insertLines(db::Connection& c, qint64 key) {
    // Every line, zero amounts included, then the links of the receipts and expenses listed.
    DocumentForm::insertLines(c, key);
    bill_fixed::InsertBillLinks(c, key, GridGRec->keys(QStringLiteral("ReceiptID")),
                                bill_fixed::LinkGrid::Receipts,
                                bill_fixed::ListedAmounts(GridGRec));
    bill_fixed::InsertBillLinks(c, key, GridExp->keys(QStringLiteral("ReceiptID")),
                                bill_fixed::LinkGrid::Expenses, bill_fixed::ListedAmounts(GridExp));
    bill_grid::WriteFeeColumns(c, key);
}

void frm_HospitalServices::afterWrite(db::Connection& c, qint64 key, bool adding) {
    Q_UNUSED(key);
    // The stay this bill accounts for: a new bill's must still be open; an edited bill's is the
    // one it closed.
    const bill_fixed::BillValues stay = stayValues();
    bill_fixed::RefuseMissingStay(c, stay, adding);
    bill_fixed::CloseStay(c, stay);
    if (adding)
        AddIndoorPanelBill(c);
    else
        UpdateIndoorPanelBill(c);
}

void frm_HospitalServices::AddIndoorPanelBill(db::Connection& c) {
    // Only a panel company of group 2 is billed indoors.
    if (!dbc_PanelCompany->hasChoice() ||
        c.scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM PanelCompany WHERE GID = 2 AND PanelCompanyID = ?"),
                 {dbc_PanelCompany->boundId()}, 0)
                .toLongLong() == 0)
        return;
    // The panel bills' own series, taken under their lock.
    LockDocumentNumbers(c, QStringLiteral("data_Panelinfo"), QStringLiteral("PANEL"), sessionId());
    const qint64 panelNo = nextPanelNumber(c);
    const QDateTime discharged = dtp_DischargeDate->dateTime();
    c.execute(
        QStringLiteral(
            "INSERT INTO data_Panelinfo (PanelDate, DischargeDate, CHQDate, SubmitDate, PanelVNo, "
            "BillNo, CHQNo, EmpName, RoomType, Remarks, SessionID, ShiftID, PatientID, RoomID, "
            "AdmitBy, PartyID, PackageID, PanelCompanyID, OPD, TotalBill, Advance, NetBill, "
            "LoginID) "
            "VALUES (?, ?, ?, ?, ?, ?, '', '.', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
        {dtp_Date->dateTime(),
         discharged,
         discharged.date(),
         discharged.date(),
         panelNo,
         number(),
         Cbo_RoomType->currentText(),
         txt_Remarks->text(),
         sessionId(),
         storedValue(dbc_Shift),
         patient_->number(),
         dbc_Room->boundId(),
         admitBy_,
         dbc_Accountof->boundId(),
         storedValue(dbc_Package),
         dbc_PanelCompany->boundId(),
         txt_TotalAmount->value(),
         txt_Advance->value(),
         txt_RemainingBalance->value(),
         login::LoginManager::instance().UserCode()});
}

void frm_HospitalServices::UpdateIndoorPanelBill(db::Connection& c) {
    // Only the row this bill raised: its session, number and patient, indoors. Rows of other
    // sessions, or typed in the panel windows with the same bill number, stay as they are.
    c.execute(QStringLiteral("UPDATE data_Panelinfo SET PanelDate = ?, DischargeDate = ?, ShiftID "
                             "= ?, PatientID = ?, "
                             "PartyID = ?, AdmitBy = ?, RoomID = ?, RoomType = ?, PanelCompanyID = "
                             "?, PackageID = ?, "
                             "TotalBill = ?, NetBill = ?, Advance = ?, Remarks = ? "
                             "WHERE SessionID = ? AND BillNo = ? AND PatientID = ? AND OPD = 1"),
              {dtp_Date->dateTime(), dtp_DischargeDate->dateTime(), storedValue(dbc_Shift),
               patient_->number(), dbc_Accountof->boundId(), admitBy_, dbc_Room->boundId(),
               Cbo_RoomType->currentText(), storedValue(dbc_PanelCompany), storedValue(dbc_Package),
               txt_TotalAmount->value(), txt_RemainingBalance->value(), txt_Advance->value(),
               txt_Remarks->text(), sessionId(), number(), patient_->number()});
}

QString frm_HospitalServices::deleteRefusal(db::Connection& c, qint64 key) const {
    const db::RecordSet& bill = navigation().recordSet;
    if (bill.isEmpty())
        return {};
    // Reopening the stay would leave the patient with two open stays holding two rooms.
    if (admittedAgain(c, key))
        return QStringLiteral("This Patient Has Been Admitted Again. The Bill Can't Be Deleted.");
    if (roomTakenAgain(c, key))
        return admissions::kBillRoomTaken;
    // A panel bill already posted keeps the bill it was raised from.
    if (c.scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM data_Panelinfo WHERE SessionID = ? AND BillNo = ? AND "
                     "PatientID = ? AND OPD = 1 AND (COALESCE(AccountVoucherID, 0) <> 0 OR "
                     "COALESCE(BRID, 0) <> 0)"),
                 {bill.value(QStringLiteral("SessionID")), bill.value(QStringLiteral("AdmitVNo")),
                  bill.value(QStringLiteral("PatientID"))},
                 0)
            .toLongLong() > 0)
        return QStringLiteral(
            "The Panel Bill Of This Bill Is Posted. Delete It In The Panel Bill Window First.");
    return {};
}

void frm_HospitalServices::deleteRecord(db::Connection& c, qint64 key) {
    const db::RecordSet bill = c.query(
        QStringLiteral(
            "SELECT SessionID, AdmitVNo, PatientID FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
        {key});
    if (bill.isEmpty())
        throw db::RecordGone();
    bill_fixed::DeleteBillReopeningStay(c, heldRecord());
    // The raised panel row goes with its bill while nothing is posted from it.
    c.execute(
        QStringLiteral(
            "DELETE FROM data_Panelinfo WHERE SessionID = ? AND BillNo = ? AND PatientID = ? AND "
            "OPD = 1 AND COALESCE(AccountVoucherID, 0) = 0 AND COALESCE(BRID, 0) = 0"),
        {bill.value(QStringLiteral("SessionID")), bill.value(QStringLiteral("AdmitVNo")),
         bill.value(QStringLiteral("PatientID"))});
}

// ---- Load
// ----------------------------------------------------------------------------------------

void frm_HospitalServices::Load() {
    if (FormMode() == ModeBrowse)
        return;
    if (!patientLoadable(true))
        return;
    LoadStayCharges();
    SSTab1->setCurrentIndex(0);
    if (txt_Remarks->isEnabled())
        txt_Remarks->setFocus();
}

void frm_HospitalServices::LoadStayCharges() {
    // A query that fails stops the load with the grids empty, so that no bill missing slots or
    // receipts can be saved unnoticed.
    if (!guarded(QStringLiteral("loading the stay's charges"),
                 [this] { loadStay(db::current()); })) {
        cutGrids();
        setStayLoadedFor(0);
    }
    SumReceiptGrids();
    CalculateBillTotals();
}

void frm_HospitalServices::loadStay(db::Connection& c) {
    const qint64 patient = patient_->number();
    // The newest open admission: the one the checks found, never a closed later one.
    const db::RecordSet stay =
        c.query(QStringLiteral("SELECT AdmitDate, RoomID, PartyID, AdmitBy, RoomType, "
                               "PanelCompanyID, PackageID, RoomCharges, AdvanceRec "
                               "FROM data_PatientAdmitInfo WHERE PatientID = ? AND Type = 'ADMIT' "
                               "AND DischargeDate IS NULL "
                               "ORDER BY AdmitID DESC"),
                {patient});
    const auto choose = [&stay](ui::DataCombo* combo, const char* column) {
        const QVariant v = stay.isEmpty() ? QVariant() : stay.value(QString::fromLatin1(column));
        if (v.isNull())
            combo->clearChoice();
        else
            combo->setBoundText(QString::number(v.toLongLong()));
    };
    double roomRate = 0;
    if (stay.isEmpty()) {
        dtp_Date->setDateTime(ui::DateTimeBox::now());
        Cbo_RoomType->setCurrentIndex(-1);
    } else {
        if (!stay.value(QStringLiteral("AdmitDate")).isNull())
            dtp_Date->setDateTime(stay.dateTime(QStringLiteral("AdmitDate")));
        admitBy_ = stay.value(QStringLiteral("AdmitBy")).toLongLong();
        const QVariant roomType = stay.value(QStringLiteral("RoomType"));
        Cbo_RoomType->setCurrentText(roomType.isNull() ? QStringLiteral("A/C")
                                                       : roomType.toString());
        roomRate = stay.number(QStringLiteral("RoomCharges"));
    }
    choose(dbc_Accountof, "PartyID");
    choose(dbc_Room, "RoomID");
    choose(dbc_PanelCompany, "PanelCompanyID");
    choose(dbc_Package, "PackageID");

    // The stay's charges from its admission to the discharge date and time shown.
    const QDate from = dtp_Date->date();
    const QDate to = dtp_DischargeDate->date();
    lines()->clear();
    const services::PricedStay priced{.patient = patient,
                                      .admitted = dtp_Date->dateTime(),
                                      .until = dtp_DischargeDate->dateTime(),
                                      .package =
                                          dbc_Package->hasChoice() ? dbc_Package->boundId() : 0,
                                      .roomRate = roomRate};
    for (const services::ChargeLine& line : services::StayChargeLines(priced, gridBillSlots()))
        AddChargeRow(line.chargesId, line.title, line.amount, line.remark, QVariant());

    // The stay's receipts, both days whole. They count in the dues as receipts; the advance box
    // holds only what no receipt holds: the advance typed at the admission.
    for (const bool expenses : {false, true}) {
        frame::DetailList* list = expenses ? GridExp : GridGRec;
        list->clear();
        // A receipt another bill already counts is not counted twice; the bill being edited
        // takes its own again.
        db::RecordSet rows =
            stayReceipts(c, patient, {expenses ? QStringLiteral("EXP") : QStringLiteral("REC")},
                         from, to, FormMode() == ModeEdit ? currentKey() : qint64(0));
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            list->append(list->lineModel()->fromRow(rows));
        }
    }
    // No advance at the admission: the advance stays as typed.
    if (!stay.isEmpty() && stay.number(QStringLiteral("AdvanceRec")) != 0)
        txt_Advance->setValue(stay.number(QStringLiteral("AdvanceRec")));
    setStayLoadedFor(patient);
}

// ---- printing
// ------------------------------------------------------------------------------------

std::optional<report::PrintJob> frm_HospitalServices::printJob() {
    if (currentKey() <= 0)
        return std::nullopt;
    // The hospital styles print the patient's amounts, the panel styles the company's; the B
    // styles only the lines above 0.
    const int style = Cbo_PrintStyle->currentIndex();
    const bool panel = style >= 2;
    const QString amount = panel ? QStringLiteral("AmountP") : QStringLiteral("Amount");
    report::PrintJob job;
    // A patient without an address gives no address line at all, the company's name included.
    job.sql =
        QStringLiteral(
            "SELECT a.AdmitID, a.AdmitVNo, a.AdmitDate, a.DischargeDate, a.PatientID, "
            "p.PatientName, "
            "p.Age, p.Gender, p.NICNo, p.PhoneNo, "
            "p.Address || CAST(? AS VARCHAR(200)) AS Address, d.PartyTitle, "
            "r.RoomTitle, g.ChargesTitle, l.ReceiptNo, l.%1, a.Discount, a.TotalAmount, a.Remarks, "
            // Every amount under the window's caption: received in advance, the bill's receipts
            // and what no receipt holds; the remaining dues as the window shows them (the
            // refunds paid back added); the balance received at discharge.
            "COALESCE(a.AdvanceRec, 0) + COALESCE(a.TotalReceipts, 0) AS Advance, a.BalanceRec, "
            "CAST(? AS VARCHAR(40)) AS TotalAmountCaption, "
            "COALESCE(a.TotalAmount, 0) - COALESCE(a.AdvanceRec, 0) - COALESCE(a.TotalReceipts, 0) "
            "+ COALESCE((SELECT SUM(x.TotalAmount) FROM data_PatientReceiptsDetail y INNER JOIN "
            "data_ReceiptsInfo x ON x.ReceiptID = y.ReceiptID WHERE y.AdmitID = a.AdmitID AND "
            "y.Type = 'EXP'), 0) AS RemainingDues "
            "FROM data_PatientAdmitInfo a "
            "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = a.PartyID "
            "LEFT OUTER JOIN gen_RoomInfo r ON r.RoomID = a.RoomID "
            "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = a.PatientID "
            "LEFT OUTER JOIN data_PatientChargesDetail l ON l.AdmitID = a.AdmitID "
            "LEFT OUTER JOIN gen_ChargesInfo g ON g.ChargesID = l.ChargesID "
            "WHERE (a.AdmitID = ?)")
            .arg(amount);
    if (style == 1 || style == 3)
        job.sql += QStringLiteral(" AND l.%1 > 0").arg(amount);
    job.sql += QStringLiteral(" ORDER BY l.ChargesID, l.ChargesDetailID");
    job.params = {frame::AddressNote(dbc_PanelCompany->currentText()),
                  QStringLiteral("Total Bill Amount"), currentKey()};
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("HospitalServicesBill"));
    };
    job.title = QStringLiteral("Hospital Services Bill");
    job.parameters = asOnDateParameters();
    job.zoomPercent = 120;
    job.refuseEmpty = false;
    return job;
}
