#include "panels/PanelBillForm.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "search/mod_Search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace panels {

namespace {

const QString kTable = QStringLiteral("data_Panelinfo");

DocumentForm::Options panelOptions(PanelBillForm::Variant variant) {
    const bool opd = variant == PanelBillForm::Variant::Opd;
    auto o = DocumentForm::Options::forDocument();
    o.tableName = kTable;
    o.keyColumn = QStringLiteral("PanelID");
    // Each window obeys the rights of the menu item that opens it.
    o.menuKey = opd ? QStringLiteral("mnuHospitalPanelOPD") : QStringLiteral("mnuHospitalPanelIndoor");
    o.prerequisites = DataForm::PatientDocumentPrerequisites();
    // An update records the user, the workstation and the workstation's clock.
    o.audit = {QStringLiteral("LoginID"), {}, {}, QStringLiteral("ModifyID"), QStringLiteral("ModifyDateTime"),
               QStringLiteral("ModifyHostName"), true};
    o.print.styles = {QStringLiteral("A/c Voucher"), QStringLiteral("Bank Voucher")};
    o.print.autoPrintDefault = gAutoPrint;
    o.reloadCombosAfterSave = true;
    // Update is New's button: a user without the ADD NEW right may start an edit, not store it.
    o.updateNeedsAddNew = true;
    DocumentForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("PanelVNo");
    // Both series of the table share one lock (a bill may be saved with the other series' type).
    d.numberSeries = QStringLiteral("PANEL");
    d.remarksPrefix = QStringLiteral("Panel Entry V.No. ");
    d.dateColumn = QStringLiteral("PanelDate");
    d.readOnlyColumn = QStringLiteral("ReadOnly");
    d.dateLimit = DocumentForm::DateNoUpperLimit;
    d.clearsToToday = true;
    d.sessionFixed = true;
    return o;
}

// A box of an amount or a number: only a number can be typed into it.
QLineEdit* numberBox(QWidget* window, const char* name, int maxLength = 8) {
    QLineEdit* box = ui::makeLine(window, name, maxLength);
    ui::NumericKeyFilter(box);
    return box;
}

double valueOf(const QLineEdit* box) { return box ? ui::leadingNumber(box->text()) : 0.0; }

// An amount as a plain number: no thousands separators, no fixed decimals (1500, 1500.5, -2).
void writeAmount(QLineEdit* box, double value) {
    box->setText(QString::number(value == 0 ? 0.0 : value, 'g', 15));
}

} // namespace

PanelBillForm::PanelBillForm(Variant variant, QWidget* parent)
    : DocumentForm(panelOptions(variant), parent), variant_(variant) {
    setObjectName(isOpd() ? QStringLiteral("frm_PanelOPD") : QStringLiteral("frm_PanelInfo"));
    setWindowTitle(isOpd() ? QStringLiteral(" Panel OPD Bills Information")
                           : QStringLiteral(" Panel InDoor Bills Information"));
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    makeFields();
    describeWindow();
    resize(1060, 640);
}

QString PanelBillForm::variantCondition() const {
    return isOpd() ? QStringLiteral("OPD = 0") : QStringLiteral("OPD <> 0");
}

void PanelBillForm::makeFields() {
    using frame::Lookup;
    const bool opd = isOpd();
    dbc_Shift = ui::make<ui::DataCombo>(this, "dbc_Shift");
    lookUp(dbc_Shift, {.entry = Lookup::Shifts});
    dtp_DischargeDate = ui::make<ui::DateBox>(this, "dtp_DischargeDate");
    // The bill's patient is the number typed; New Entry only stops the name list's look-up.
    patient_ = new patients::PatientBlock(this, *this, {.newEntryStopsLookup = true, .detailsChecked = false});
    txt_EmpName = ui::makeLine(this, "txt_EmpName", 150);
    // An employee's name as long as the doctors' names the look-up lists show whole.
    ui::ShowsWhole(txt_EmpName, QString(ui::DataCombo::kNameChars, QLatin1Char('n')));
    dbc_Accountof = ui::make<ui::DataCombo>(this, "dbc_Accountof");
    lookUp(dbc_Accountof, {.entry = Lookup::Parties});
    dbc_PanelCompany = ui::make<ui::DataCombo>(this, "dbc_PanelCompany");
    lookUp(dbc_PanelCompany, {.entry = Lookup::PanelCompanies});
    if (opd) {
        txt_Relation = ui::makeLine(this, "txt_Relation", 150);
        txt_Designation = ui::makeLine(this, "txt_Designation", 9);
        txt_Station = ui::makeLine(this, "txt_Station", 20);
        txt_Consultation = numberBox(this, "txt_Consultation");
        txt_Labs = numberBox(this, "txt_Labs");
        txt_XRays = numberBox(this, "txt_XRays");
        txt_USG = numberBox(this, "txt_USG");
        txt_ECG = numberBox(this, "txt_ECG");
        txt_ECHO = numberBox(this, "txt_ECHO");
        txt_Others = numberBox(this, "txt_Others");
        Cbo_Retired = ui::make<QComboBox>(this, "Cbo_Retired");
        Cbo_Retired->addItems({QStringLiteral("Retired"), QStringLiteral("Serving")});
    } else {
        dbc_AdmitBy = ui::make<ui::DataCombo>(this, "dbc_AdmitBy");
        lookUp(dbc_AdmitBy, {.entry = Lookup::Parties});
        dbc_Room = ui::make<ui::DataCombo>(this, "dbc_Room");
        lookUp(dbc_Room, {.entry = Lookup::Rooms});
        Cbo_RoomType = ui::make<QComboBox>(this, "Cbo_RoomType");
        Cbo_RoomType->addItems(
            {QStringLiteral("A/C"), QStringLiteral("Non A/c"), QStringLiteral("Heater"), QStringLiteral("Non Heater")});
        dbc_Package = ui::make<ui::DataCombo>(this, "dbc_Package");
        lookUp(dbc_Package, {.entry = Lookup::Packages});
    }
    txt_BillNo = numberBox(this, "txt_BillNo", 9);
    txt_OGNo = ui::makeLine(this, "txt_OGNo", 20);
    Cbo_OPD = ui::make<QComboBox>(this, "Cbo_OPD");
    Cbo_OPD->addItems({QStringLiteral("OPD"), QStringLiteral("In Door"), QStringLiteral("Swap Bill")});
    txt_Remarks = ui::makeLine(this, "txt_Remarks", 150);
    // New proposes "Panel Entry V.No. " + the number; left as proposed, it names the number stored.
    proposeRemarksIn(txt_Remarks);
    dtp_SubmitDate = ui::make<ui::DateBox>(this, "dtp_SubmitDate");
    dbc_Letter = ui::make<ui::DataCombo>(this, "dbc_Letter");
    lookUp(dbc_Letter, {.entry = Lookup::PanelLetters});
    // The bank accounts are the Detail accounts right under the banks' heading.
    dbc_Bank = ui::make<ui::DataCombo>(this, "dbc_Bank");
    lookUp(dbc_Bank, {.entry = Lookup::DetailAccounts,
                      .where = {{QStringLiteral("ParentAccount"), static_cast<qint64>(gBanksAccount)}}})
        .startWith(frame::LookupField::Start::FirstRow);
    dbc_Tax = ui::make<ui::DataCombo>(this, "dbc_Tax");
    dbc_Debts = ui::make<ui::DataCombo>(this, "dbc_Debts");
    dbc_income = ui::make<ui::DataCombo>(this, "dbc_income");
    for (ui::DataCombo* account : {dbc_Tax, dbc_Debts, dbc_income})
        lookUp(account, {.entry = Lookup::DetailAccounts});

    txt_TotalBill = numberBox(this, "txt_TotalBill");
    txt_Advance = numberBox(this, "txt_Advance");
    txt_NetBill = numberBox(this, "txt_NetBill");
    txt_Claimed = numberBox(this, "txt_Claimed");
    txt_CHQNo = ui::makeLine(this, "txt_CHQNo", 20);
    dtp_CHQDate = ui::make<ui::DateBox>(this, "dtp_CHQDate");
    txt_Gross = numberBox(this, "txt_Gross");
    txt_Tax = numberBox(this, "txt_Tax");
    // Bad debts may be typed over, a sign included.
    txt_Debts = ui::makeLine(this, "txt_Debts", 8);
    txt_Net = numberBox(this, "txt_Net");
    txt_Share1 = numberBox(this, "txt_Share1");
    txt_Share2 = numberBox(this, "txt_Share2");
    txt_Share3 = numberBox(this, "txt_Share3");

    // Texts are stored as typed; a list with nothing chosen stores NULL, the shift 0.
    using frame::Field;
    using K = frame::FieldKind;
    QList<Field> fields{// The session of the bill shown; a new bill's is written by the pattern.
                        Field(QStringLiteral("SessionID"), dbc_Session, K::Lookup, {}, {}, {}, true),
                        {QStringLiteral("ShiftID"), dbc_Shift, K::LookupOrZero},
                        {QStringLiteral("DischargeDate"), dtp_DischargeDate, K::Date},
                        {QStringLiteral("CHQDate"), dtp_CHQDate, K::Date},
                        {QStringLiteral("SubmitDate"), dtp_SubmitDate, K::Date},
                        {QStringLiteral("OGNo"), txt_OGNo, K::Text},
                        {QStringLiteral("CHQNo"), txt_CHQNo, K::Text},
                        {QStringLiteral("BillNo"), txt_BillNo, K::Number},
                        {QStringLiteral("EmpName"), txt_EmpName, K::Text}};
    if (opd)
        fields += QList<Field>{{QStringLiteral("Relation"), txt_Relation, K::Text},
                               {QStringLiteral("Designation"), txt_Designation, K::Text},
                               {QStringLiteral("Station"), txt_Station, K::Text}};
    else
        fields << Field{QStringLiteral("RoomType"), Cbo_RoomType, K::Text};
    fields << Field{QStringLiteral("Remarks"), txt_Remarks, K::Text} << patient_->numberField();
    if (!opd)
        fields += QList<Field>{{QStringLiteral("RoomID"), dbc_Room, K::Lookup},
                               {QStringLiteral("AdmitBy"), dbc_AdmitBy, K::Lookup}};
    fields << Field{QStringLiteral("PartyID"), dbc_Accountof, K::Lookup};
    if (!opd)
        fields << Field{QStringLiteral("PackageID"), dbc_Package, K::Lookup};
    fields += QList<Field>{{QStringLiteral("PanelCompanyID"), dbc_PanelCompany, K::Lookup},
                           {QStringLiteral("Letter"), dbc_Letter, K::Lookup},
                           {QStringLiteral("BankID"), dbc_Bank, K::Lookup},
                           {QStringLiteral("TaxID"), dbc_Tax, K::Lookup},
                           {QStringLiteral("DebtsID"), dbc_Debts, K::Lookup},
                           {QStringLiteral("incomeID"), dbc_income, K::Lookup},
                           {QStringLiteral("OPD"), Cbo_OPD, K::ListIndex}};
    if (opd)
        fields += QList<Field>{{QStringLiteral("Retired"), Cbo_Retired, K::ListIndex},
                               {QStringLiteral("Consultation"), txt_Consultation, K::Number},
                               {QStringLiteral("Labs"), txt_Labs, K::Number},
                               {QStringLiteral("XRays"), txt_XRays, K::Number},
                               {QStringLiteral("USG"), txt_USG, K::Number},
                               {QStringLiteral("ECG"), txt_ECG, K::Number},
                               {QStringLiteral("ECHO"), txt_ECHO, K::Number},
                               {QStringLiteral("Others"), txt_Others, K::Number}};
    // Amounts show as stored, a plain number without fixed decimals.
    fields += QList<Field>{{QStringLiteral("TotalBill"), txt_TotalBill, K::Number},
                           {QStringLiteral("Advance"), txt_Advance, K::Number},
                           {QStringLiteral("NetBill"), txt_NetBill, K::Number},
                           {QStringLiteral("Claimed"), txt_Claimed, K::Number},
                           {QStringLiteral("Gross"), txt_Gross, K::Number},
                           {QStringLiteral("Tax"), txt_Tax, K::Number},
                           {QStringLiteral("Debts"), txt_Debts, K::Number},
                           {QStringLiteral("Net"), txt_Net, K::Number},
                           {QStringLiteral("Share1"), txt_Share1, K::Number},
                           {QStringLiteral("Share2"), txt_Share2, K::Number},
                           {QStringLiteral("Share3"), txt_Share3, K::Number}};
    setFields(fields);
    // A new bill starts with the session, shift, company and accounts (indoor also the package
    // and the room type) of the bill shown.
    setKeptOnClear({dbc_Session, dbc_Shift, dbc_PanelCompany, dbc_Bank, dbc_Tax, dbc_Debts, dbc_income, dbc_Package,
                    Cbo_RoomType});

    // F1, or Enter with nothing chosen: the search lists (the patient's is the block's).
    const auto doctors = [] { search::ShowPartySearchByTitle({0}, {}, std::nullopt); };
    search::ConnectSearchList(dbc_Accountof, doctors);
    const qint64 banks = static_cast<qint64>(gBanksAccount);
    search::ConnectSearchList(dbc_Bank, [banks] { search::ShowAccountSearchByTitle(0, {}, true, {banks}); });
    for (ui::DataCombo* account : {dbc_Tax, dbc_Debts, dbc_income})
        search::ConnectSearchList(account, [] { search::ShowAccountSearchByTitle(0, {}, false, {}); });
    search::ConnectSearchList(dbc_PanelCompany, [] { search::ShowPanelCompanySearch(); });
    if (!opd) {
        search::ConnectSearchList(dbc_AdmitBy, doctors);
        search::ConnectSearchList(dbc_Room, [] { search::ShowVacantRoomSearch(); });
        search::ConnectSearchList(dbc_Package, [] { search::ShowPackageSearch(); });
    }

    // What the user types recomputes: the items (OPD), the total (indoor), the advance and the
    // gross everything; a tax typed over only what follows from it. The claim waits for them.
    for (QLineEdit* box : {txt_Consultation, txt_Labs, txt_XRays, txt_USG, txt_ECG, txt_ECHO, txt_Others,
                           opd ? nullptr : txt_TotalBill, txt_Advance, txt_Gross})
        if (box)
            recomputeOnTyping(box, &PanelBillForm::CalculateAmounts);
    recomputeOnTyping(txt_Tax, &PanelBillForm::recomputeAfterTax);
}

void PanelBillForm::recomputeOnTyping(QLineEdit* box, void (PanelBillForm::*recompute)()) {
    connect(box, &QLineEdit::textEdited, this, [this, box, recompute] {
        if (FormMode() != ModeBrowse && box->hasFocus())
            (this->*recompute)();
    });
}

void PanelBillForm::describeWindow() {
    // Four frames, top to bottom, each caption over its field: the header, the patient and the
    // panel, the amounts, then the print controls and the buttons. Each row lays out its own
    // columns.
    using frame::Cell;
    using frame::Row;
    using frame::Slot;
    const bool opd = isOpd();
    const auto up = [](const char* caption, QWidget* field) { return Cell(caption, field).above(); };
    const auto line = [](Row cells) { return Row{Cell::group({std::move(cells)})}; };
    const Cell patient =
        Cell::group({{Cell(txt_PatientID), Cell(dbc_Patient).span(2)}})
            .caption(opd ? QStringLiteral("MR #          Patient Name") : QStringLiteral("MR #             Patient Name"))
            .above()
            .span(2);
    const Row details{up("Age", txt_Age), up("Gender", Cbo_Gender), up("N.I.C. No", txt_NICNo),
                      up("Phone No", txt_Phone), up("Address", txt_Address).span(2)};
    const Row accounts{up("Bank Deposit A/c", dbc_Bank), up("W.Holding Tax A/c", dbc_Tax),
                       up("Bad Debts A/c", dbc_Debts), up("Panel income A/c", dbc_income)};
    QList<Row> panel;
    if (opd) {
        panel = {line({patient, Cell(Chk_NewEntry), up("Employee Name", txt_EmpName), up("Relation", txt_Relation)}),
                 line(details),
                 line({up("Doctor Name", dbc_Accountof).span(2), up("Panel Company", dbc_PanelCompany).span(2),
                       up("Designation", txt_Designation), up("Station", txt_Station), up("Ref. #", txt_BillNo),
                       up("OG No / S.No", txt_OGNo)}),
                 line({up("Consultation", txt_Consultation), up("Labs", txt_Labs), up("X-Rays", txt_XRays),
                       up("USG", txt_USG), up("ECG", txt_ECG), up("ECHO", txt_ECHO), up("Others", txt_Others),
                       up("Type", Cbo_OPD)}),
                 line({up("Remarks", txt_Remarks).span(2), up("Type", Cbo_Retired),
                       up("Date of Submission", dtp_SubmitDate), up("Panel Bill information", dbc_Letter)}),
                 line(accounts)};
    } else {
        panel = {line({patient, Cell(Chk_NewEntry), up("Employee Name", txt_EmpName).span(2)}),
                 line(details),
                 line({up("Admitted By", dbc_AdmitBy), up("Doctor Name", dbc_Accountof), up("Room No", dbc_Room),
                       up("Room Type", Cbo_RoomType), up("Type", Cbo_OPD)}),
                 line({up("Package / Procedure", dbc_Package).span(2), up("Panel Company", dbc_PanelCompany).span(2),
                       up("Hospital Bill #", txt_BillNo), up("OG No / S.No", txt_OGNo),
                       up("Date of Submission", dtp_SubmitDate), up("Panel Bill information", dbc_Letter).span(2)}),
                 line(accounts),
                 line({up("Remarks :", txt_Remarks)})};
    }
    const QList<Row> amounts{
        line({up("Total Bill", txt_TotalBill), up("Advance", txt_Advance), up("Net Bill", txt_NetBill),
              up("Claimed Amount", txt_Claimed), up("CHQ #", txt_CHQNo), up("CHQ Date", dtp_CHQDate)}),
        line({up("Gross (Approved)", txt_Gross), up("W.H Tax", txt_Tax), up("Bad Debts", txt_Debts),
              up("Net Bank Deposit", txt_Net), up("Share 1", txt_Share1), up("Share 2", txt_Share2),
              up("Share 3", txt_Share3)})};
    describe({.heading = opd ? QStringLiteral("Panel OPD Bills Information") : QStringLiteral("Panel InDoor Bills Information"),
              .rows = {{Cell::group({{Cell("Session", Slot::Session).above(), up("Shift", dbc_Shift),
                                      Cell("Ent&ry No", Slot::Number).above(),
                                      Cell(opd ? "Entry Date" : "Admit Date", Slot::Date).above(),
                                      up("Discharge Date", dtp_DischargeDate)}})
                            .named("Frame2")},
                       {Cell::group(panel).named("Frame1")},
                       {Cell::group(amounts).named("Frame4")}},
              // New Entry stands after the patient but is taken before it; the print options
              // between Print and Close.
              .tabAfter = {{dtp_DischargeDate, {Chk_NewEntry}}, {cmd_Print, {chk_AutoPrint, Cbo_PrintStyle}}},
              .focus = {.afterNew = dtp_Date, .afterEdit = dbc_Patient}});
}

// ---- the bills of the window ----------------------------------------------------------------------

db::Statement PanelBillForm::baseStatement() const {
    db::Statement s(QStringLiteral("SELECT * FROM data_Panelinfo WHERE ") + variantCondition());
    if (recordSession_ > 0)
        s.add(QStringLiteral(" AND SessionID = ?"), {recordSession_});
    return s;
}

qint64 PanelBillForm::nextNumber(db::Connection& c, qint64 sessionId) {
    Q_UNUSED(sessionId);
    // GetNextPanelVNo. The series of the type chosen: a new bill starts with its window's type.
    db::Statement s(QStringLiteral("SELECT MAX(PanelVNo) FROM data_Panelinfo"));
    if (dbc_Session->hasChoice()) {
        s.add(Cbo_OPD->currentIndex() <= 0 ? QStringLiteral(" WHERE OPD = 0") : QStringLiteral(" WHERE OPD <> 0"));
        s.add(QStringLiteral(" AND SessionID = ?"), {dbc_Session->boundId()});
    }
    const QVariant max = c.scalar(s.sql, s.params);
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

qint64 PanelBillForm::findNumber(db::Connection& c, qint64 sessionId, qint64 number) {
    return c.scalar(QStringLiteral("SELECT PanelID FROM data_Panelinfo WHERE %1 AND PanelVNo = ? AND SessionID = ?")
                        .arg(variantCondition()),
                    {number, sessionId}, 0)
        .toLongLong();
}

// ---- the lists and the fields ---------------------------------------------------------------------

void PanelBillForm::fillCombos() {
    // The session the window works on is the one current when it first filled its lists.
    if (!loaded())
        recordSession_ = dbc_Session->hasChoice() ? dbc_Session->boundId() : 0;
}

void PanelBillForm::showRecord(const db::RecordSet& record) {
    if (Cbo_RoomType && record.isNull(QStringLiteral("RoomType")))
        Cbo_RoomType->setCurrentIndex(0);
}

void PanelBillForm::clearRecord() {
    for (QLineEdit* box : {txt_TotalBill, txt_Advance, txt_NetBill, txt_Claimed, txt_CHQNo, txt_Gross, txt_Tax,
                           txt_Debts, txt_Net, txt_Share1, txt_Share2, txt_Share3, txt_Consultation, txt_Labs,
                           txt_XRays, txt_USG, txt_ECG, txt_ECHO, txt_Others})
        if (box)
            box->setText(QStringLiteral("0"));
    Cbo_OPD->setCurrentIndex(isOpd() ? 0 : 1);
}

void PanelBillForm::enableFields(bool entering) {
    Q_UNUSED(entering);
    // Computed: the net bill and the net deposit, and an OPD bill's total of its items.
    txt_NetBill->setEnabled(false);
    txt_Net->setEnabled(false);
    if (isOpd())
        txt_TotalBill->setEnabled(false);
}

// ---- the amounts ----------------------------------------------------------------------------------

void PanelBillForm::CalculateAmounts() {
    if (isOpd()) {
        double total = 0;
        for (const QLineEdit* item : {txt_Consultation, txt_Labs, txt_XRays, txt_USG, txt_ECG, txt_ECHO, txt_Others})
            total += valueOf(item);
        writeAmount(txt_TotalBill, total);
    }
    writeAmount(txt_NetBill, db::roundWhole(valueOf(txt_TotalBill) - valueOf(txt_Advance)));
    writeAmount(txt_Tax, db::roundWhole(valueOf(txt_Gross) * kWithholdingTaxRate));
    recomputeAfterTax();
}

void PanelBillForm::recomputeAfterTax() {
    // The deposit is what remains of the gross after the tax, not rounded again: the bank voucher
    // then always balances.
    writeAmount(txt_Net, valueOf(txt_Gross) - valueOf(txt_Tax));
    writeAmount(txt_Debts, db::roundWhole(valueOf(txt_Claimed) - valueOf(txt_Gross)));
}


// ---- saving -------------------------------------------------------------------------------------

QList<frame::Check> PanelBillForm::saveChecks() {
    // Under the program's title, in this order; a refused field takes the focus.
    using frame::Check;
    QList<Check> checks{
        {dbc_Session->hasChoice(), QStringLiteral("Please Select The Session"), dbc_Session},
        {number() > 0, QStringLiteral("Invalid or Missing V.No."), txt_VNo},
        {dtp_Date->date() >= gSessionFrom, QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."),
         dtp_Date}};
    checks += patient_->checks();
    // A bill names a registered patient, new or edited.
    checks << Check{dbc_Accountof->hasChoice(), QStringLiteral("On Account of ( Doctor Name ) is missing..."),
                    dbc_Accountof}
           << patient_->registeredCheck();
    return checks;
}

// ---- posting ------------------------------------------------------------------------------------

PanelVoucherValues PanelBillForm::voucherValues() const {
    const auto key = [](const ui::DataCombo* list) { return list->hasChoice() ? list->boundId() : 0; };
    PanelVoucherValues v;
    v.entryNumber = number();
    v.sessionId = key(dbc_Session);
    v.businessUnitId = gMyBusinessUnitID;
    v.journalDate = dtp_DischargeDate->date();
    v.bankDate = dtp_CHQDate->date();
    v.panelCompanyId = key(dbc_PanelCompany);
    v.panelCompanyName = dbc_PanelCompany->currentText();
    v.incomeAccount = key(dbc_income);
    v.bankAccount = key(dbc_Bank);
    v.taxAccount = key(dbc_Tax);
    v.debtsAccount = key(dbc_Debts);
    v.claimed = valueOf(txt_Claimed);
    v.gross = valueOf(txt_Gross);
    v.tax = valueOf(txt_Tax);
    v.net = valueOf(txt_Net);
    v.debts = valueOf(txt_Debts);
    v.chequeNo = txt_CHQNo->text();
    v.patientText = txt_PatientID->text() + QLatin1Char('-') + dbc_Patient->currentText();
    v.patientId = ui::leadingWhole(txt_PatientID->text());
    return v;
}

void PanelBillForm::afterWrite(db::Connection& c, qint64 key, bool adding) {
    Q_UNUSED(adding);
    PostPanelBill(c, key, voucherValues());
}

void PanelBillForm::beforeDelete(db::Connection& c, qint64 key) { DeletePanelVouchers(c, key); }

void PanelBillForm::saved(bool adding) {
    Q_UNUSED(adding);
    // The lists are filled again after a save, the print style with them: the print that follows
    // is the journal voucher's.
    Cbo_PrintStyle->setCurrentIndex(0);
}

// ---- print --------------------------------------------------------------------------------------

std::optional<report::PrintJob> PanelBillForm::printJob() {
    const bool journal = Cbo_PrintStyle->currentIndex() <= 0;
    const QVariant voucher =
        db::current().scalar(QStringLiteral("SELECT %1 FROM data_Panelinfo WHERE PanelID = ?")
                                 .arg(journal ? QStringLiteral("AccountVoucherID") : QStringLiteral("BRID")),
                             {currentKey()});
    report::PrintJob job;
    job.sql = QStringLiteral(
        "SELECT s.SessionTitle, b.BusinessUnitTitle, v.VoucherDate, v.VoucherNo, "
        "COALESCE(v.Remarks, '') || CAST(? AS VARCHAR(300)) AS Remarks, a.AccountNo, a.AccountTitle, d.DrOrCr, "
        "d.Amount, d.Remarks AS DetailRemarks "
        "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
        "LEFT OUTER JOIN SessionInfo s ON s.SessionID = v.SessionID "
        "LEFT OUTER JOIN gen_BusinessUnitsInfo b ON b.BusinessUnitID = v.BusinessUnitID "
        "LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo "
        "WHERE d.VoucherID = ? ORDER BY d.VoucherDetailID");
    job.params = {QStringLiteral(" *** ") + dbc_PanelCompany->currentText(), voucher.isNull() ? 0 : voucher.toLongLong()};
    job.layout = [] { return report::ReportLibrary::instance().open(QStringLiteral("JournalVoucher")); };
    job.title = journal ? QStringLiteral("Panel Journal Voucher") : QStringLiteral("Bank Journal Voucher");
    job.parameters = {gCompanyName, QStringLiteral("As On Date : ") + ui::formatDate(dtp_Date->date()),
                      gLetterHeadFooter};
    job.zoomPercent = 120;
    return job;
}

} // namespace panels
