#include "services/StayServicesForm.h"

#include "frame/ReportPieces.h"

#include "frame/FieldTable.h"
#include "frame/SaveChecks.h"
#include "frame/SessionHold.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"
#include "services/ChargeSlots.h"
#include "services/StayCharges.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using Variant = StayServicesForm::Variant;

const QString kChangedMeanwhile =
    QStringLiteral("This Record was changed at another workstation. Please Cancel and Edit again.");
// Lines and grid rows in view while browsing and while the entry row shows over the lines.
constexpr int kStayBrowseLines = 14;
constexpr int kStayEntryLines = 12;

DocumentForm::Options stayServicesOptions(Variant variant) {
    auto o = admissions::StayDocument::stayOptions(admissions::StayRow::Admit,
                                                   QStringLiteral("mnuHospitalService2"));
    // The stays are made by the admission windows: New adds nothing, and Update, like New,
    // needs the right to add.
    o.newRecords = false;
    o.updateNeedsAddNew = true;
    // Nothing to search for here: the button stands disabled.
    o.searchEnabled = false;
    // The style list chooses 2A's bill; the estimate prints one way whatever is chosen.
    o.print.button = true;
    o.print.styles = {QStringLiteral("Summarize Bill"), QStringLiteral("Detail... Bill")};
    o.print.autoPrint = true;
    if (variant == Variant::Entered)
        o.cancelQuestion = {}; // the lines are stored as they are entered: Cancel asks nothing
    DataForm::Options::Document& d = o.document;
    d.dateFixed = true;
    d.dateLimit = DocumentForm::DateNoUpperLimit;
    d.clearButton = false;
    // An open stay takes its services day by day, whatever day it began; a discharged one is
    // never edited here at all.
    d.backDateLock = false;
    d.deletable = false;
    d.lineTable = QStringLiteral("data_PatientChargesDetail");
    d.lineKeyColumn = QStringLiteral("AdmitID");
    // The default variant's update deletes exactly the lines it loaded: lines stored meanwhile
    // elsewhere and lines of charge types no longer known (which it does not list) stay.
    d.lineIdColumn = QStringLiteral("ChargesDetailID");
    const bool entered = variant == Variant::Entered;
    // 2A lists the undated lines first, then by the time of the service; a line of an unknown
    // charge type with an empty title.
    d.lineOrder =
        entered ? QStringLiteral(
                      "CASE WHEN d.ServiceDateTime IS NULL THEN 0 ELSE 1 END, d.ServiceDateTime, "
                      "d.ChargesDetailID")
                : QStringLiteral("d.ChargesID, d.ChargesDetailID");
    // The default variant's grid is its entry: its remarks and amounts are typed over. 2A's lines
    // are stored one by one as they are entered, so its grid is never typed over: what it shows
    // and totals is what is stored. The entry row's one button is the line's Save, which stores it.
    using frame::LineKind;
    d.lines = {{.name = QStringLiteral("ChargesDetailID"),
                .caption = QStringLiteral("DetailID"),
                .kind = LineKind::Key,
                .stored = false},
               {.name = QStringLiteral("ChargesID"),
                .caption = QStringLiteral("Srv.Charges.ID"),
                .kind = LineKind::Key},
               {.name = QStringLiteral("ChargesTitle"),
                .caption = QStringLiteral("Services / Charges Detail"),
                .width = 4770,
                .shows = {.entry = frame::Lookup::Charges,
                          .key = QStringLiteral("ChargesID"),
                          .required = !entered}},
               {.name = QStringLiteral("ReceiptNo"),
                .caption = QStringLiteral("Receipt # / Remarks"),
                .width = entered ? 5640 : 8280,
                .editable = !entered},
               {.name = QStringLiteral("ServiceDateTime"),
                .caption = QStringLiteral("Service Date Time"),
                .width = entered ? 2640 : 0,
                .align = entered ? 4 : 1,
                .kind = LineKind::DateTime},
               {.name = QStringLiteral("Amount"),
                .caption = QStringLiteral("Amount"),
                .width = 1155,
                .align = 4,
                .kind = LineKind::Amount,
                .decimals = 4,
                .plain = true,
                .editable = !entered,
                .maxLength = 8,
                // Typed as text: a minus is taken, and a number below 0 turns into "0" as it is
                // typed (the cell editor's rule), so "-5" over 100 gives 0, not 5.
                .anyText = true}};
    d.addCaption = QStringLiteral("&Save");
    d.addName = QStringLiteral("Cmd_SaveDetail");
    d.browseRows = kStayBrowseLines + 2;
    d.entryRows = kStayEntryLines + 2;
    return o;
}

// A list of the lab tests or medicines page: laid out and totalled, filled by nothing here.
frame::DetailListSpec stayReceiptList(const char* name, QLineEdit* total) {
    using frame::LineKind;
    return {
        .name = name,
        .columns = {{.name = "DetailID", .caption = "DetailID", .align = 4, .kind = LineKind::Key},
                    {.name = "ChargesTitle", .caption = "Services / Charges Detail", .width = 4770},
                    {.name = "ReceiptNo", .caption = "Receipt # / Remarks", .width = 5640},
                    {.name = "ServiceDateTime",
                     .caption = "Service Date Time",
                     .width = 2640,
                     .align = 4,
                     .kind = LineKind::DateTime},
                    {.name = "Amount",
                     .caption = "Amount",
                     .width = 1155,
                     .align = 4,
                     .kind = LineKind::Amount,
                     .decimals = 4,
                     .plain = true}},
        .total = total,
        .totalColumn = QStringLiteral("Amount")};
}

// When the stay began: its AdmitDate, or `now` for a stay without one (or no row at all), which
// loads as a patient without an admission: no days, orders of today only.
QDateTime admittedAt(const db::RecordSet& stay, const QDateTime& now) {
    const QVariant admitDate =
        stay.isEmpty() ? QVariant() : stay.value(QStringLiteral("AdmitDate"));
    return admitDate.isNull() ? now : db::toDateTime(admitDate);
}

// The stay's charge slots: the package fee (9) beside those the grid bill prices alike. A slot
// without a figure shows "-----" and "-", counted as 0; no free charge type is listed.
services::SlotPlan staySlots() {
    services::SlotPlan plan = services::StaySlots({{9, services::SlotPrice::Package}});
    plan.plainAmount = QStringLiteral("-");
    plan.plainRemark = QStringLiteral("-----");
    return plan;
}

} // namespace

StayServicesForm::StayServicesForm(Variant variant, QWidget* parent)
    : StayDocument(stayServicesOptions(variant), admissions::StayRow::Admit, parent),
      variant_(variant) {
    const bool entered = variant_ == Variant::Entered;
    setObjectName(entered ? QStringLiteral("frm_HospitalServices2A")
                          : QStringLiteral("frm_HospitalServices2"));
    setWindowTitle(entered ? QStringLiteral(" Patients Hospital Services Information (2A)")
                           : QStringLiteral(" Patients Hospital Services Information"));
    declareFields();
    describeWindow();
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    resize(1000, 720);
}

void StayServicesForm::declareFields() {
    using frame::FieldKind;
    using frame::Input;
    using frame::Lookup;
    using frame::Role;
    const bool entered = variant_ == Variant::Entered;
    // The patient is the stay's: shown, never changed here.
    declareStayFields({.newEntryBox = false, .byName = true},
                      {.roomTypeKept = true, .patientNumberLength = 10}, [this] { Load(); });
    declare({{.input = Input::Lookup,
              .name = "dbc_PanelCompany",
              .into = &dbc_PanelCompany,
              .column = "PanelCompanyID",
              .role = Role::ShowOnly,
              .kept = true,
              .lookup = {.entry = Lookup::PanelCompanies}},
             {.input = Input::Lookup,
              .name = "dbc_Package",
              .into = &dbc_Package,
              .column = "PackageID",
              .role = Role::ShowOnly,
              .kept = true,
              .lookup = {.entry = Lookup::Packages}}});
    for (QWidget* held :
         std::initializer_list<QWidget*>{Cbo_RoomType, dbc_PanelCompany, dbc_Package})
        held->setVisible(false);

    // The service entry row.
    dbc_Charges = ui::make<ui::DataCombo>(this, "dbc_Charges");
    lookUp(dbc_Charges, {.entry = entered ? Lookup::FreeCharges : Lookup::Products});
    txt_ReceiptNo = ui::makeLine(this, "txt_ReceiptNo", 150);
    dtp_ServiceDateTime = ui::make<ui::NullableDateTimeBox>(this, "dtp_ServiceDateTime");
    txt_Amount = ui::makeAmount(this, "txt_Amount", 8, -1);
    txt_Amount->setAlignment(Qt::AlignCenter);
    if (entered) {
        search::ConnectSearchList(dbc_Charges, {.entry = Lookup::FreeCharges});
        // A charge type chosen proposes its rate; none chosen, nothing.
        connect(dbc_Charges, &ui::DataCombo::choiceChanged, this, [this] {
            if (FormMode() == ModeBrowse)
                return;
            txt_Amount->setValue(
                dbc_Charges->hasChoice()
                    ? db::roundHalfEven(GetChargesDefaultRate(dbc_Charges->boundId()), 2)
                    : 0);
        });
        setLineEntries({{.column = QStringLiteral("ChargesID"), .field = dbc_Charges},
                        {.column = QStringLiteral("ChargesTitle"), .field = dbc_Charges},
                        {.column = QStringLiteral("ReceiptNo"), .field = txt_ReceiptNo},
                        {.column = QStringLiteral("Amount"), .field = txt_Amount}});
    } else {
        search::ConnectSearchList(dbc_Charges, {.entry = Lookup::Products});
    }

    // The stay's totals: the discount and the advance typed, the others computed; the lab tests
    // and medicines pages laid out, totalled, left empty.
    declare(stayTotalFields(12));
    makeReceiptLists(stayReceiptList("GridGRec", txt_NetGRAmount),
                     stayReceiptList("GridExp", txt_NetExpenses));
    // The charges of the lines and what follows from them; typing the discount or the advance
    // recomputes what follows, the window's own fills do not.
    setFormulas(stayFormulas());
}

void StayServicesForm::describeWindow() {
    using frame::Cell;
    using frame::Slot;
    const bool entered = variant_ == Variant::Entered;
    const QList<frame::Row> patient =
        patientRows({.number = entered ? QStringLiteral("P.ID.#      - Patient Name :")
                                       : QStringLiteral("MR #        Patient Name :"),
                     .gender = QStringLiteral("Gender :"),
                     .age = QStringLiteral("Age :"),
                     .nic = QStringLiteral("N.I.C. No # :"),
                     .phone = QStringLiteral("Phone :"),
                     .address = QStringLiteral("Address :")});
    QList<frame::Row> main{{{"Session :", Slot::Session}, {"Shift :", dbc_Shift}},
                           {{"Entry Date And Time :", Slot::Date}, {"V.No :", Slot::Number}},
                           {{"Doctor Name :", dbc_Accountof}, {"Room No. # :", dbc_Room}},
                           {{"Remrarks :", txt_Remarks}, {Cmd_Load}}};
    main += patient;
    const QList<frame::Row> totals{
        {{"Total Chrges :", txt_TotalCharges},
         {"Discount :", txt_Discount},
         {"Total Amount :", txt_TotalAmount},
         {"Advance :", txt_Advance},
         {"Remaining Balance :", txt_RemainingBalance}},
        {{"Receipts Total :", txt_NetGRAmount}, {"Expense Receipts Total :", txt_NetExpenses}}};
    const Cell tabs = stayTabs(Cell::page(QStringLiteral("Services / Charges Details"),
                                          {{Cell(Slot::LineEntry)}, {Cell(Slot::Lines)}})
                                   .named("pag_Services"),
                               {.receipts = QStringLiteral("Lab Tests Detail"),
                                .expenses = QStringLiteral("&Medicines Detail")});
    describe({.heading = QStringLiteral("Patients Hospital Services Information"),
              .rows = {{Cell::group(main).named("Fra_Main")},
                       {tabs},
                       {Cell::group(totals).named("Frame2")}},
              .lineEntry = {{"Services / Charges Details", dbc_Charges},
                            {"Remrarks / Receipt # :", txt_ReceiptNo},
                            {"Service Date And Time :", dtp_ServiceDateTime},
                            {"Amount", txt_Amount}},
              .hidden = entered ? QList<Slot>{} : QList<Slot>{Slot::LineEntry},
              .focus = {.afterEdit = [this]() -> QWidget* { return dbc_Charges; }}});
}

// ---- records
// -------------------------------------------------------------------------------------

qint64 StayServicesForm::findNumber(db::Connection& c, qint64 sessionId, qint64 number) {
    // Without a session chosen no stay has the number.
    return c
        .scalar(
            QStringLiteral(
                "SELECT AdmitID FROM data_PatientAdmitInfo WHERE AdmitVNo = ? AND SessionID = ? "
                "AND Type = 'ADMIT'"),
            {number, sessionId}, 0)
        .toLongLong();
}

void StayServicesForm::fillCombos() {
    // The room type starts on its first entry when the window opens; coming back to the window
    // keeps the one chosen.
    if (!loaded())
        Cbo_RoomType->setCurrentIndex(0);
}

void StayServicesForm::clearRecord() {
    for (QLineEdit* box :
         {txt_TotalCharges, txt_RemainingBalance, txt_NetGRAmount, txt_NetExpenses})
        box->clear();
    dtp_ServiceDateTime->setDateTime(ui::DateTimeBox::now());
}

void StayServicesForm::enableFields(bool entering) {
    StayDocument::enableFields(entering);
    // The patient is the stay's own; Load works on the stay shown.
    txt_PatientID->setEnabled(false);
    dbc_Patient->setEnabled(false);
}

bool StayServicesForm::refuseEdit() {
    // A discharged stay is closed to its services: Edit does nothing at all.
    return !navigation().recordSet.isEmpty() &&
           !db::current()
                .scalar(QStringLiteral(
                            "SELECT DischargeDate FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                        {currentKey()})
                .isNull();
}

bool StayServicesForm::linesOpen() const {
    if (FormMode() == ModeBrowse || !may(RightEdit) || currentKey() <= 0)
        return false;
    return db::current()
        .scalar(QStringLiteral("SELECT DischargeDate FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                {currentKey()})
        .isNull();
}

// ---- totals
// --------------------------------------------------------------------------------------

void StayServicesForm::RecalcStayTotals() {
    formulas().recomputeAll();
}

// ---- Load
// ----------------------------------------------------------------------------------------

void StayServicesForm::Load() {
    if (FormMode() == ModeBrowse)
        return;
    if (!patientLoadable(false))
        return;
    if (!guarded(QStringLiteral("loading the stay's charges"), [this] {
            if (variant_ == Variant::Grid)
                LoadChargeSlots();
            else
                LoadOrderedServices();
        }))
        return;
    SSTab1->setCurrentIndex(0);
}

void StayServicesForm::LoadOrderedServices() {
    // The stay's day to today, whole days: an order entered in the last minute of today counts.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime admitted = admittedAt(
        db::current().query(
            QStringLiteral("SELECT AdmitDate FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
            {currentKey()}),
        now);
    db::Statement s(
        QStringLiteral(
            "SELECT OrderDetailID, ItemID, OrderNo, ChargesTitle, ChargesRemarks, Notes, "
            "EntryDateTime, QTY FROM vw_Order WHERE PatientID = ? AND OrderNo NOT LIKE 'MO-%'"),
        {ui::leadingWhole(txt_PatientID->text())});
    s.addWholeDays(QStringLiteral("EntryDateTime"), admitted.date(), now.date());
    s.add(QStringLiteral(" ORDER BY EntryDateTime"));
    db::RecordSet orders = db::current().query(s.sql, s.params);
    // The rows shown are orders, no stored lines of the stay (they have no line key): a double
    // click only takes them out of the grid.
    lines()->clear();
    for (orders.moveFirst(); !orders.eof(); orders.moveNext()) {
        const bool service = orders.text(QStringLiteral("OrderNo")).startsWith(QLatin1String("HS"));
        const QString notes = orders.text(QStringLiteral("Notes"));
        addLine(lines()->blank(
            {{"ChargesID", orders.value(QStringLiteral("ItemID"))},
             {"ChargesTitle", service ? orders.text(QStringLiteral("ChargesTitle")) : notes},
             {"ReceiptNo", service ? orders.text(QStringLiteral("ChargesRemarks")) : notes},
             {"ServiceDateTime", orders.value(QStringLiteral("EntryDateTime"))},
             {"Amount", orders.number(QStringLiteral("QTY"))}}));
    }
    RecalcStayTotals();
    SumReceiptGrids();
}

void StayServicesForm::LoadChargeSlots() {
    // The stay shown, never another or an older row of the patient, priced up to now.
    const db::RecordSet stay = db::current().query(
        QStringLiteral(
            "SELECT AdmitDate, RoomCharges FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
        {currentKey()});
    const QDateTime now = QDateTime::currentDateTime();
    const services::PricedStay priced{
        .patient = ui::leadingWhole(txt_PatientID->text()),
        .admitted = admittedAt(stay, now),
        .until = now,
        .package = dbc_Package->hasChoice() ? dbc_Package->boundId() : 0,
        .roomRate = stay.isEmpty() ? 0 : stay.number(QStringLiteral("RoomCharges"))};
    const QList<services::ChargeLine> charges = services::StayChargeLines(priced, staySlots());
    lines()->clear();
    for (const services::ChargeLine& line : charges)
        addLine(lines()->blank({{"ChargesID", line.chargesId},
                                {"ChargesTitle", line.title},
                                {"ReceiptNo", line.remark},
                                {"Amount", line.amount}}));
    RecalcStayTotals();
    SumReceiptGrids();
}

// ---- update
// --------------------------------------------------------------------------------------

QList<frame::Check> StayServicesForm::saveChecks() {
    return {discountCheck(txt_Discount, txt_TotalCharges)};
}

void StayServicesForm::updateRecord(db::Connection& c, qint64 key) {
    // Only the four totals are the window's to write; the stay's other columns are the
    // admission window's.
    double charges = txt_TotalCharges->value();
    double net = txt_TotalAmount->value();
    if (variant_ != Variant::Grid) {
        // 2A keeps its lines as they were entered one by one; the rows Load shows are orders
        // (their quantities), not lines. The totals stored are those of the stored lines, so
        // that they always match what the stay holds.
        charges = db::roundHalfEven(
            c.scalar(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM "
                                    "data_PatientChargesDetail WHERE AdmitID = ?"),
                     {key}, 0.0)
                .toDouble(),
            2);
        net = db::roundHalfEven(charges - txt_Discount->value(), 2);
    }
    if (c.execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET TotalCharges = ?, Discount = ?, "
                                 "TotalAmount = ?, AdvanceRec = ? WHERE AdmitID = ?"),
                  {charges, txt_Discount->value(), net, txt_Advance->value(), key}) == 0)
        throw db::RecordGone();
}

void StayServicesForm::deleteLines(db::Connection& c, qint64 key) {
    // 2A's lines are stored one by one as they are entered; its update leaves them alone.
    if (variant_ == Variant::Grid)
        DocumentForm::deleteLines(c, key);
}

void StayServicesForm::insertLines(db::Connection& c, qint64 key) {
    if (variant_ == Variant::Grid)
        DocumentForm::insertLines(c, key);
}

// ---- lines
// ---------------------------------------------------------------------------------------

void StayServicesForm::keepStoredAsShown() {
    // The stay as this window just stored it (its line and totals) is the one its Update
    // compares with, not the one shown at Edit: the window's own write is no other
    // workstation's change.
    navigateTo(currentKey(), true);
}

void StayServicesForm::storeLineTotals(db::Connection& c) {
    // The stay's stored totals follow its stored lines, summed line by line.
    db::RecordSet amounts = c.query(QStringLiteral("SELECT Amount FROM data_PatientChargesDetail "
                                                   "WHERE AdmitID = ? ORDER BY ChargesDetailID"),
                                    {currentKey()});
    double total = 0;
    for (amounts.moveFirst(); !amounts.eof(); amounts.moveNext())
        total = db::roundHalfEven(total + amounts.number(QStringLiteral("Amount")), 2);
    c.execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET TotalCharges = ?, "
                             "TotalAmount = ? - COALESCE(Discount, 0) WHERE AdmitID = ?"),
              {total, total, currentKey()});
}

QList<frame::Check> StayServicesForm::lineChecks() {
    using frame::Check;
    const QDateTime at = dtp_ServiceDateTime->value();
    return {{dbc_Charges->hasChoice(), QStringLiteral("Please Select The Services Charges..."),
             dbc_Charges},
            {!at.isValid() || at.date() >= gSessionFrom,
             frame::beforeSessionStart(
                 QStringLiteral("Service Date Can't Less Than Current Session Start Date..."),
                 at.date()),
             dtp_ServiceDateTime}};
}

void StayServicesForm::holdStaySession(db::Connection& c) const {
    if (const std::optional<qint64> session = recordSession())
        frame::HoldCurrentSession(c, *session, frame::SessionWrite::Change);
}

bool StayServicesForm::acceptLine(frame::Line& line) {
    // The entry row's Save stores the line at once with the stay's totals (2A). A product is no
    // charge type: the covered row of the default variant stores nothing.
    if (variant_ == Variant::Grid || !linesOpen())
        return false;
    const QDateTime at = dtp_ServiceDateTime->value();
    return guarded(QStringLiteral("saving the service"), [&] {
        db::Connection& c = db::current();
        db::Transaction t(c, db::Transaction::Save);
        holdStaySession(c);
        const qint64 stored = c.insertReturningId(
            QStringLiteral(
                "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount, "
                "ServiceDateTime) VALUES (?, ?, ?, ?, ?)"),
            {currentKey(), line.key(QStringLiteral("ChargesID")), txt_ReceiptNo->text(),
             txt_Amount->value(),
             at.isValid() ? QVariant(at) : QVariant(QMetaType(QMetaType::QDateTime))},
            QStringLiteral("ChargesDetailID"));
        storeLineTotals(c);
        t.commit();
        keepStoredAsShown();
        line.set(QStringLiteral("ChargesDetailID"), stored);
        line.set(QStringLiteral("ServiceDateTime"), at.isValid() ? QVariant(at) : QVariant());
        dtp_ServiceDateTime->setDateTime(ui::DateTimeBox::now());
    });
}

void StayServicesForm::lineChosen(int line) {
    // The default variant's double click does nothing; 2A's deletes the line it shows.
    if (variant_ == Variant::Grid || FormMode() == ModeBrowse)
        return;
    if (lines()->count() == 0 || line < 0 || line >= lines()->count()) {
        if (dbc_Charges->isEnabled())
            dbc_Charges->setFocus();
        return;
    }
    if (!linesOpen())
        return;
    if (!ui::msgQuestion(
            QStringLiteral("Are you sure you want to Delete this Hospital Service Record..."),
            QStringLiteral("Delete Confirmation"), this, ui::MessageIcon::Critical,
            ui::MessageAnswer::No))
        return;
    // Only a row that shows a stored line of this stay deletes anything; a row brought in from
    // the orders only leaves the grid.
    const qint64 stored = lines()->line(line).key(QStringLiteral("ChargesDetailID"));
    if (stored > 0) {
        const bool ok = guarded(QStringLiteral("deleting the service"), [&] {
            db::Connection& c = db::current();
            db::Transaction t(c, db::Transaction::Save);
            holdStaySession(c);
            c.execute(QStringLiteral("DELETE FROM data_PatientChargesDetail WHERE ChargesDetailID "
                                     "= ? AND AdmitID = ?"),
                      {stored, currentKey()});
            storeLineTotals(c);
            t.commit();
            keepStoredAsShown();
        });
        if (!ok)
            return;
    }
    deleteLine(line);
    if (dbc_Charges->isEnabled())
        dbc_Charges->setFocus();
}

// ---- the two variants
// ----------------------------------------------------------------------------

frm_HospitalServices2::frm_HospitalServices2(QWidget* parent)
    : StayServicesForm(Variant::Grid, parent) {}

frm_HospitalServices2A::frm_HospitalServices2A(QWidget* parent)
    : StayServicesForm(Variant::Entered, parent) {}

// ---- print
// ---------------------------------------------------------------------------------------

std::optional<report::PrintJob> StayServicesForm::printJob() {
    // The stay shown with its room, doctor, patient and every service line, in the services
    // bill's twenty columns; a stay without lines gives one row with the line columns empty.
    const QString joins =
        QStringLiteral(" FROM data_PatientAdmitInfo a"
                       " LEFT JOIN gen_RoomInfo rm ON rm.RoomID = a.RoomID"
                       " LEFT JOIN gen_PartiesInfo p ON p.PartyID = a.PartyID"
                       " LEFT JOIN gen_PatientsInfo pt ON pt.PatientID = a.PatientID"
                       " LEFT JOIN data_PatientChargesDetail cd ON cd.AdmitID = a.AdmitID"
                       " LEFT JOIN gen_ChargesInfo c ON c.ChargesID = cd.ChargesID"
                       " WHERE a.AdmitID = ?");
    const QString stayColumns =
        QStringLiteral("a.AdmitID, a.AdmitVNo, a.AdmitDate, a.DischargeDate, a.PatientID, "
                       "pt.PatientName, pt.Age, pt.Gender, "
                       "pt.NICNo, pt.PhoneNo, ");
    const QString billColumns =
        QStringLiteral("a.Discount, a.TotalAmount, a.Remarks, a.AdvanceRec AS Advance");
    report::PrintJob job;
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("HospitalServicesBill"));
    };
    job.zoomPercent = 120;
    job.refuseEmpty = false;
    if (variant_ == Variant::Grid) {
        // The estimate names the panel company after the address; a patient without an address
        // still shows it.
        job.sql = QStringLiteral("SELECT ") + stayColumns +
                  QStringLiteral(
                      "COALESCE(pt.Address, '') || CAST(? AS VARCHAR(200)) AS Address, "
                      "p.PartyTitle, rm.RoomTitle, c.ChargesTitle, cd.ReceiptNo, cd.Amount, ") +
                  billColumns + joins +
                  QStringLiteral(" ORDER BY cd.ChargesID, cd.ChargesDetailID");
        job.params = {frame::AddressNote(dbc_PanelCompany->currentText()), currentKey()};
        job.title = QStringLiteral("*** SERVICES ESTIMATION ***");
        job.parameters = {QStringLiteral("ESTIMATED BILL"), QStringLiteral("***"),
                          QStringLiteral("*** NOT VALID FOR PAYMENTS ***")};
        return job;
    }
    const QString head = QStringLiteral("SELECT ") + stayColumns +
                         QStringLiteral("pt.Address, p.PartyTitle, rm.RoomTitle, ");
    if (Cbo_PrintStyle->currentIndex() == 1) {
        // Line by line in the order they were given, undated lines first; the receipt text
        // carries the time of the service.
        const QString when =
            db::Dialect(db::current()).dayMonthNameYearTime(QStringLiteral("cd.ServiceDateTime"));
        job.sql = head +
                  QStringLiteral("c.ChargesTitle AS ProductTitle, CASE WHEN cd.ServiceDateTime IS "
                                 "NULL THEN cd.ReceiptNo "
                                 "ELSE COALESCE(cd.ReceiptNo, '') || ' ' || ") +
                  when + QStringLiteral(" END AS ReceiptNo, cd.Amount, ") + billColumns + joins +
                  QStringLiteral(" ORDER BY CASE WHEN cd.ServiceDateTime IS NULL THEN 0 ELSE 1 "
                                 "END, cd.ServiceDateTime, "
                                 "cd.ChargesDetailID");
    } else {
        // One row per charge title with the number of its lines and their sum; lines of a charge
        // type no longer known count under an empty title with 0 times.
        job.sql =
            head +
            QStringLiteral(
                "c.ChargesTitle, CAST(COUNT(c.ChargesTitle) AS TEXT) || ' - Times' AS ReceiptNo, "
                "SUM(cd.Amount) AS Amount, ") +
            billColumns + joins +
            QStringLiteral(
                " GROUP BY a.AdmitID, a.AdmitVNo, a.AdmitDate, a.DischargeDate, a.PatientID, "
                "pt.PatientName, pt.Age, pt.Gender, pt.NICNo, pt.PhoneNo, pt.Address, "
                "p.PartyTitle, "
                "rm.RoomTitle, c.ChargesTitle, a.Discount, a.TotalAmount, a.Remarks, a.AdvanceRec"
                " ORDER BY CASE WHEN c.ChargesTitle IS NULL THEN 0 ELSE 1 END, c.ChargesTitle");
    }
    job.params = {currentKey()};
    job.title = QStringLiteral("Hospital Services Bill");
    job.parameters = asOnDateParameters();
    return job;
}
