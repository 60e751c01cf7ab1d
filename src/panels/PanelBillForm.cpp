/*
 * Entry window for the bills sent to panel companies, in an OPD and an indoor variant over one
 * table that the OPD column splits between them. The constructor declares the fields, then the
 * amounts with their formulas, and last the rows of the window, which refer to those boxes by
 * name. The base form works through the overrides: one selects the bills to browse, others number
 * and find them, check them before a save and post or remove their vouchers on the connection
 * handed in. The variant fixed at construction decides the fields, the rights and the bills
 * browsed, while the type chosen in Cbo_OPD decides the series a bill is numbered in. Printing
 * starts from the voucher ids kept in the stored bill, not from the fields on screen.
 */
#include "panels/PanelBillForm.h"

#include "frame/SaveChecks.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <variant>

namespace panels {

namespace {

// Only the options take the name from here. The statements further down spell the table out, so a
// change of table has to be made in both places.
const QString kTable = QStringLiteral("data_Panelinfo");

// A free function taking the variant as a parameter, because its result is an argument of the base
// constructor: variant_ is not set yet at that moment, so no member could be asked.
DocumentForm::Options panelOptions(PanelBillForm::Variant variant) {
    const bool opd = variant == PanelBillForm::Variant::Opd;
    auto o = DocumentForm::Options::forDocument();
    o.tableName = kTable;
    o.keyColumn = QStringLiteral("PanelID");
    // Each window obeys the rights of the menu item that opens it.
    o.menuKey =
        opd ? QStringLiteral("mnuHospitalPanelOPD") : QStringLiteral("mnuHospitalPanelIndoor");
    o.prerequisites = DataForm::PatientDocumentPrerequisites();
    // An update records the user, the workstation and the workstation's clock.
    o.audit = {QStringLiteral("LoginID"),
               {},
               {},
               QStringLiteral("ModifyID"),
               QStringLiteral("ModifyDateTime"),
               QStringLiteral("ModifyHostName"),
               true};
    // The position of a style counts, not its text: printJob() takes row 0 as the journal voucher
    // and a later row as the bank voucher, and saved() goes back to row 0. Keep this order when
    // adding a style.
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
    // The form itself sets no latest date. The earliest one, the start of the session, is checked
    // in saveChecks().
    d.dateLimit = DocumentForm::DateNoUpperLimit;
    d.clearsToToday = true;
    d.sessionFixed = true;
    return o;
}

} // namespace

// variant_ is set once the base is built and before this body runs, so the calls below can rely on
// it. Their order matters: describeWindow() places boxes by the names that declareFields() and
// declareAmounts() have given them, so it comes last.
PanelBillForm::PanelBillForm(Variant variant, QWidget* parent)
    : DocumentForm(panelOptions(variant), parent), variant_(variant) {
    setObjectName(isOpd() ? QStringLiteral("frm_PanelOPD") : QStringLiteral("frm_PanelInfo"));
    setWindowTitle(isOpd() ? QStringLiteral(" Panel OPD Bills Information")
                           : QStringLiteral(" Panel InDoor Bills Information"));
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    declareFields();
    declareAmounts();
    describeWindow();
    resize(1060, 640);
}

// The condition that divides the shared table. The values follow the rows of Cbo_OPD: 0 is OPD,
// while 1 (In Door) and 2 (Swap Bill) both belong to the indoor window. A bill entered in the OPD
// window but saved as In Door therefore leaves the bills browsed there and is found in the indoor
// window. A NULL in the column meets neither condition.
QString PanelBillForm::variantCondition() const {
    return isOpd() ? QStringLiteral("OPD = 0") : QStringLiteral("OPD <> 0");
}

void PanelBillForm::declareFields() {
    // Texts are stored as typed; a list with nothing chosen stores NULL, the shift 0. A new bill
    // starts with the session, shift, company and accounts (indoor also the package and the room
    // type) of the bill shown. F1, or Enter with nothing chosen: the search lists (the patient's is
    // the block's). Each caption stands over its field.
    using frame::FieldKind;
    using frame::Input;
    using frame::Lookup;
    const bool opd = isOpd();
    const frame::Place up{.above = true};
    const frame::Place wide{.span = 2, .above = true};
    // The tax, bad debts and income accounts are chosen from the same Detail accounts and differ
    // only in name, column and caption. The bank account has a list and a starting row of its own,
    // so it is declared apart.
    const auto account = [&](const char* name, const char* column, const char* caption) {
        return frame::FieldSpec{.input = Input::Lookup,
                                .name = name,
                                .column = column,
                                .caption = caption,
                                .cell = up,
                                .kept = true,
                                .lookup = {.entry = Lookup::DetailAccounts}};
    };
    const auto text = [&](const char* name, int length, const char* column, const char* caption,
                          frame::Place place = {.above = true}) {
        return frame::FieldSpec{.name = name,
                                .length = length,
                                .column = column,
                                .caption = caption,
                                .cell = place,
                                .save = FieldKind::Text};
    };
    // The session of the bill shown; a new bill's is written by the pattern.
    setFields({frame::Field::shown(QStringLiteral("SessionID"), dbc_Session, FieldKind::Lookup)});
    // The session combo does not go through declare(), so that it outlives a clear is stated here
    // and not by a kept flag as for the other fields.
    setKeptOnClear({dbc_Session});
    declare({frame::KeptShiftField({}, QStringLiteral("Shift"), up),
             {.input = Input::Date,
              .name = "dtp_DischargeDate",
              .column = "DischargeDate",
              .caption = "Discharge Date",
              .cell = up}});
    // The bill's patient is the number typed; New Entry only stops the name list's look-up.
    patient_ = new patients::PatientBlock(this, *this,
                                          {.newEntryStopsLookup = true, .detailsChecked = false});
    // The fields with an into target are also held in members, because saveChecks(),
    // voucherValues() and printJob() use those combos directly. The others are reached by name.
    // The list is gathered first and declared in one call at the end, since its middle part
    // depends on the variant.
    QList<frame::FieldSpec> fields{
        text("txt_EmpName", 150, "EmpName", "Employee Name", opd ? up : wide),
        {.input = Input::Lookup,
         .name = "dbc_Accountof",
         .into = &dbc_Accountof,
         .column = "PartyID",
         .caption = "Doctor Name",
         .cell = opd ? wide : up,
         .lookup = {.entry = Lookup::Doctors}},
        {.input = Input::Lookup,
         .name = "dbc_PanelCompany",
         .into = &dbc_PanelCompany,
         .column = "PanelCompanyID",
         .caption = "Panel Company",
         .cell = wide,
         .kept = true,
         .lookup = {.entry = Lookup::PanelCompanies}}};
    // The fields of each branch exist in that variant only. Code shared by both windows has to ask
    // for the variant, or test the pointer as showRecord() does with Cbo_RoomType, before it
    // touches one of them.
    if (opd) {
        fields << text("txt_Relation", 150, "Relation", "Relation")
               << text("txt_Designation", 9, "Designation", "Designation")
               << text("txt_Station", 20, "Station", "Station");
        // Name, column and caption of each item that makes up an OPD total. A new item needs more
        // than a row here: declareAmounts() names the boxes again in the sum and in the list of
        // boxes that set it off, and describeWindow() names them in their row.
        const char* const items[][3] = {{"txt_Consultation", "Consultation", "Consultation"},
                                        {"txt_Labs", "Labs", "Labs"},
                                        {"txt_XRays", "XRays", "X-Rays"},
                                        {"txt_USG", "USG", "USG"},
                                        {"txt_ECG", "ECG", "ECG"},
                                        {"txt_ECHO", "ECHO", "ECHO"},
                                        {"txt_Others", "Others", "Others"}};
        for (const auto& item : items)
            fields << frame::FieldSpec{.input = Input::Amount,
                                       .name = item[0],
                                       .length = 8,
                                       .column = item[1],
                                       .caption = item[2],
                                       .cell = up,
                                       .save = FieldKind::Number,
                                       .cleared = "0",
                                       .decimals = -1};
        fields << frame::FieldSpec{.input = Input::List,
                                   .name = "Cbo_Retired",
                                   .column = "Retired",
                                   .caption = "Type",
                                   .cell = up,
                                   .items = {"Retired", "Serving"}};
    } else {
        // The room type is saved as text, so the wording of its items is data: after a rewording,
        // bills already stored still hold the old words.
        fields << frame::FieldSpec{.input = Input::Lookup,
                                   .name = "dbc_AdmitBy",
                                   .column = "AdmitBy",
                                   .caption = "Admitted By",
                                   .cell = up,
                                   .lookup = {.entry = Lookup::Doctors}}
               << frame::FieldSpec{.input = Input::Lookup,
                                   .name = "dbc_Room",
                                   .column = "RoomID",
                                   .caption = "Room No",
                                   .cell = up,
                                   .lookup = {.entry = Lookup::Rooms}}
               << frame::FieldSpec{.input = Input::List,
                                   .name = "Cbo_RoomType",
                                   .into = &Cbo_RoomType,
                                   .column = "RoomType",
                                   .caption = "Room Type",
                                   .cell = up,
                                   .save = FieldKind::Text,
                                   .kept = true,
                                   .items = {"A/C", "Non A/c", "Heater", "Non Heater"}}
               << frame::FieldSpec{.input = Input::Lookup,
                                   .name = "dbc_Package",
                                   .column = "PackageID",
                                   .caption = "Package / Procedure",
                                   .cell = wide,
                                   .kept = true,
                                   .lookup = {.entry = Lookup::Packages}};
    }
    // These fields are common to both variants. The order of the Cbo_OPD items is relied on
    // elsewhere: nextNumber() takes row 0 as OPD and the later rows as indoor, and clearRecord()
    // picks row 0 or 1. A further type can only go at the end, where it counts as indoor.
    fields << frame::FieldSpec{.input = Input::Number,
                               .name = "txt_BillNo",
                               .length = 9,
                               .column = "BillNo",
                               .caption = opd ? "Ref. #" : "Hospital Bill #",
                               .cell = up}
           << text("txt_OGNo", 20, "OGNo", "OG No / S.No")
           << frame::FieldSpec{.input = Input::List,
                               .name = "Cbo_OPD",
                               .into = &Cbo_OPD,
                               .column = "OPD",
                               .caption = "Type",
                               .cell = up,
                               .items = {"OPD", "In Door", "Swap Bill"}}
           // New proposes "Panel Entry V.No. " + the number; left as proposed, it names the number
           // stored.
           << text("txt_Remarks", 150, "Remarks", opd ? "Remarks" : "Remarks :", opd ? wide : up)
           << frame::FieldSpec{.input = Input::Date,
                               .name = "dtp_SubmitDate",
                               .column = "SubmitDate",
                               .caption = "Date of Submission",
                               .cell = up}
           << frame::FieldSpec{.input = Input::Lookup,
                               .name = "dbc_Letter",
                               .column = "Letter",
                               .caption = "Panel Bill information",
                               .cell = opd ? up : wide,
                               .lookup = {.entry = Lookup::PanelLetters}}
           << frame::FieldSpec{.input = Input::Lookup,
                               .name = "dbc_Bank",
                               .column = "BankID",
                               .caption = "Bank Deposit A/c",
                               .cell = up,
                               .kept = true,
                               .lookup = {.entry = Lookup::BankAccounts},
                               .start = frame::LookupField::Start::FirstRow}
           << account("dbc_Tax", "TaxID", "W.Holding Tax A/c")
           << account("dbc_Debts", "DebtsID", "Bad Debts A/c")
           << account("dbc_income", "incomeID", "Panel income A/c");
    declare(fields);
    // An employee's name as long as the doctors' names the look-up lists show whole.
    ui::ShowsWhole(field<QLineEdit>("txt_EmpName"),
                   QString(ui::DataCombo::kNameChars, QLatin1Char('n')));
    // Stays after declare(), which creates the box that field() looks up by name.
    proposeRemarksIn(field("txt_Remarks"));
}

// Creates the amount boxes and then ties them together with formulas. Each formula has a target
// box, an expression over other boxes and the list of boxes whose typing sets it off, so a box
// missing from every such list can change without anything being recomputed at that moment.
void PanelBillForm::declareAmounts() {
    // Amounts show as stored, a plain number without fixed decimals; the net bill, the net
    // deposit and an OPD bill's total are computed, never typed, and written as shown.
    using frame::FieldKind;
    using frame::Input;
    const bool opd = isOpd();
    const auto box = [](const char* name, const char* column, const char* caption,
                        bool computed = false) {
        return frame::FieldSpec{.input = Input::Amount,
                                .name = name,
                                .length = 8,
                                .column = column,
                                .caption = caption,
                                .cell = {.above = true},
                                .save = FieldKind::Number,
                                .role = computed ? frame::Role::Locked : frame::Role::Entered,
                                .cleared = "0",
                                .decimals = -1};
    };
    // The flag after the caption marks a box as computed and locks it. The total takes the variant
    // as its flag: in the OPD window it is the sum of the items, in the indoor window the user
    // types it. The three shares enter no formula and are not among the values passed to the
    // vouchers.
    declare({box("txt_TotalBill", "TotalBill", "Total Bill", opd),
             box("txt_Advance", "Advance", "Advance"),
             box("txt_NetBill", "NetBill", "Net Bill", true),
             box("txt_Claimed", "Claimed", "Claimed Amount"),
             {.name = "txt_CHQNo",
              .length = 20,
              .column = "CHQNo",
              .caption = "CHQ #",
              .cell = {.above = true},
              .save = FieldKind::Text,
              .cleared = "0"},
             {.input = Input::Date,
              .name = "dtp_CHQDate",
              .column = "CHQDate",
              .caption = "CHQ Date",
              .cell = {.above = true}},
             box("txt_Gross", "Gross", "Gross (Approved)"),
             box("txt_Tax", "Tax", "W.H Tax"),
             // Bad debts may be typed over, a sign included.
             {.name = "txt_Debts",
              .length = 8,
              .column = "Debts",
              .caption = "Bad Debts",
              .cell = {.above = true},
              .save = FieldKind::Number,
              .cleared = "0"},
             box("txt_Net", "Net", "Net Bank Deposit", true),
             box("txt_Share1", "Share1", "Share 1"),
             box("txt_Share2", "Share2", "Share 2"),
             box("txt_Share3", "Share3", "Share 3")});

    // What the user types recomputes, in this order: an OPD bill's total of its seven items (not
    // rounded), the net bill, the tax, the net bank deposit (the gross less the tax, not rounded
    // again: the bank voucher then always balances) and the bad debts (the claim less the gross),
    // each but the total and the deposit in whole units, halves to the even unit. The items (OPD),
    // the total (indoor), the advance and the gross recompute everything; a tax typed over only
    // what follows from it; the claim waits for them.
    using frame::amount;
    // The boxes that set off the whole chain. The advance and the gross do so in both variants.
    // What makes up the total is put in front of them below: the seven items for OPD, the total
    // box itself for indoor.
    QStringList typed{QStringLiteral("txt_Advance"), QStringLiteral("txt_Gross")};
    QList<frame::Formula> formulas;
    // The OPD total has to be the first formula, because the net bill reads txt_TotalBill. With a
    // consultation of 500, labs of 300 and an advance of 200 the total becomes 800 and then the
    // net bill 600. Placed later, it would leave the net bill working from the total before the
    // change.
    if (opd) {
        const QStringList items{QStringLiteral("txt_Consultation"), QStringLiteral("txt_Labs"),
                                QStringLiteral("txt_XRays"),        QStringLiteral("txt_USG"),
                                QStringLiteral("txt_ECG"),          QStringLiteral("txt_ECHO"),
                                QStringLiteral("txt_Others")};
        typed = items + typed;
        formulas << frame::Formula{
            .box = "txt_TotalBill",
            .is = amount("txt_Consultation") + amount("txt_Labs") + amount("txt_XRays") +
                  amount("txt_USG") + amount("txt_ECG") + amount("txt_ECHO") + amount("txt_Others"),
            .when = typed};
    } else {
        typed.prepend(QStringLiteral("txt_TotalBill"));
    }
    // The tax box sets off only the formulas that read it. Were it also in the list of its own
    // formula, a tax typed by hand would be replaced at once by the computed one.
    const QStringList afterTax = typed + QStringList{QStringLiteral("txt_Tax")};
    // The tax stands before the net deposit, which reads it. With a claim of 10000, a gross of
    // 9000 and a tax typed as 540, the deposit is 8460 and the bad debts are 1000. A gross above
    // the claim gives negative bad debts: 9000 claimed and 9500 approved make -500. Bad debts
    // typed by hand stand until one of the boxes in afterTax is typed in again, and then the
    // formula replaces them. Rounding to the even unit makes a net bill of 1002.5 into 1002 and
    // one of 1003.5 into 1004.
    formulas << frame::Formula{.box = "txt_NetBill",
                               .is = (amount("txt_TotalBill") - amount("txt_Advance")).rounded(0),
                               .when = typed}
             << frame::Formula{.box = "txt_Tax",
                               .is = (amount("txt_Gross") * kWithholdingTaxRate).rounded(0),
                               .when = typed}
             << frame::Formula{.box = "txt_Net",
                               .is = amount("txt_Gross") - amount("txt_Tax"),
                               .when = afterTax}
             << frame::Formula{.box = "txt_Debts",
                               .is = (amount("txt_Claimed") - amount("txt_Gross")).rounded(0),
                               .when = afterTax};
    setFormulas(formulas);
}

void PanelBillForm::describeWindow() {
    // Four frames, top to bottom: the header, the patient and the panel, the amounts, then the
    // print controls and the buttons. Each row lays out its own columns.
    using frame::Cell;
    using frame::Row;
    using frame::Slot;
    const bool opd = isOpd();
    const auto up = [](const char* caption, QWidget* w) { return Cell(caption, w).above(); };
    // A row may mix the names of declared fields, which cell() turns into cells, with ready cells
    // for widgets that declareFields() does not name, such as the patient's. Wrapping the row in a
    // group keeps its columns independent of the rows above and below it.
    const auto line = [this](std::initializer_list<std::variant<const char*, Cell>> cells) {
        Row row;
        for (const auto& c : cells)
            row << (std::holds_alternative<Cell>(c) ? std::get<Cell>(c)
                                                    : cell(std::get<const char*>(c)));
        return Row{Cell::group({row})};
    };
    // The number and the name of the patient share one caption. Its run of blanks brings the
    // second heading over the name box, so it has to be adjusted together with the widths of the
    // two boxes.
    const Cell patient = Cell::group({{Cell(txt_PatientID), Cell(dbc_Patient).span(2)}})
                             .caption(opd ? QStringLiteral("MR #          Patient Name")
                                          : QStringLiteral("MR #             Patient Name"))
                             .above()
                             .span(2);
    const Row details =
        line({up("Age", txt_Age), up("Gender", Cbo_Gender), up("N.I.C. No", txt_NICNo),
              up("Phone No", txt_Phone), up("Address", txt_Address).span(2)});
    const Row accounts = line({"dbc_Bank", "dbc_Tax", "dbc_Debts", "dbc_income"});
    // Each branch may name only fields that the same variant has declared: the item boxes exist
    // for OPD alone, the room and the package for indoor alone.
    QList<Row> panel;
    if (opd)
        panel = {line({patient, Cell(Chk_NewEntry), "txt_EmpName", "txt_Relation"}),
                 details,
                 line({"dbc_Accountof", "dbc_PanelCompany", "txt_Designation", "txt_Station",
                       "txt_BillNo", "txt_OGNo"}),
                 line({"txt_Consultation", "txt_Labs", "txt_XRays", "txt_USG", "txt_ECG",
                       "txt_ECHO", "txt_Others", "Cbo_OPD"}),
                 line({"txt_Remarks", "Cbo_Retired", "dtp_SubmitDate", "dbc_Letter"}),
                 accounts};
    else
        panel = {line({patient, Cell(Chk_NewEntry), "txt_EmpName"}),
                 details,
                 line({"dbc_AdmitBy", "dbc_Accountof", "dbc_Room", "Cbo_RoomType", "Cbo_OPD"}),
                 line({"dbc_Package", "dbc_PanelCompany", "txt_BillNo", "txt_OGNo",
                       "dtp_SubmitDate", "dbc_Letter"}),
                 accounts,
                 line({"txt_Remarks"})};
    const QList<Row> amounts{line({"txt_TotalBill", "txt_Advance", "txt_NetBill", "txt_Claimed",
                                   "txt_CHQNo", "dtp_CHQDate"}),
                             line({"txt_Gross", "txt_Tax", "txt_Debts", "txt_Net", "txt_Share1",
                                   "txt_Share2", "txt_Share3"})};
    // The session, number and date slots stand for widgets the document form owns, which is why
    // they are missing from the declare() calls. Frame1 differs with the variant, whereas Frame4
    // holds the same amounts in both.
    describe({.heading = opd ? QStringLiteral("Panel OPD Bills Information")
                             : QStringLiteral("Panel InDoor Bills Information"),
              .rows = {{line({Cell("Session", Slot::Session).above(), "dbc_Shift",
                              Cell("Ent&ry No", Slot::Number).above(),
                              Cell(opd ? "Entry Date" : "Admit Date", Slot::Date).above(),
                              "dtp_DischargeDate"})
                            .first()
                            .named("Frame2")
                            .tight()},
                       {Cell::group(panel).named("Frame1").tight()},
                       {Cell::group(amounts).named("Frame4").tight()}},
              // New Entry stands after the patient but is taken before it; the print options
              // between Print and Close.
              .tabAfter = {{field("dtp_DischargeDate"), {Chk_NewEntry}},
                           {cmd_Print, {chk_AutoPrint, Cbo_PrintStyle}}},
              .focus = {.afterNew = dtp_Date, .afterEdit = dbc_Patient}});
}

// ---- the bills of the window
// ----------------------------------------------------------------------

db::Statement PanelBillForm::baseStatement() const {
    // The WHERE is there in either variant, so a further condition can simply be joined with AND.
    db::Statement s(QStringLiteral("SELECT * FROM data_Panelinfo WHERE ") + variantCondition());
    // 0 means that no session was chosen when the lists were first filled, and then the bills of
    // every session are browsed.
    if (recordSession_ > 0)
        s.add(QStringLiteral(" AND SessionID = ?"), {recordSession_});
    return s;
}

// Proposes one more than the largest number of the series. Gaps below it are not filled, but the
// number of a deleted last bill is given out again. The session passed in is ignored in favour of
// the one chosen in dbc_Session, and the type is read from Cbo_OPD, so both must be set before
// this is called.
qint64 PanelBillForm::nextNumber(db::Connection& c, qint64 sessionId) {
    Q_UNUSED(sessionId);
    // GetNextPanelVNo. The series of the type chosen: a new bill starts with its window's type.
    db::Statement s(QStringLiteral("SELECT MAX(PanelVNo) FROM data_Panelinfo"));
    // Without a session the largest number of the whole table counts, across types and sessions.
    // saveChecks() refuses a bill without a session, so such a number is not one to be stored.
    if (dbc_Session->hasChoice()) {
        // A combo with nothing chosen has index -1 and counts as OPD, like row 0.
        s.add(Cbo_OPD->currentIndex() <= 0 ? QStringLiteral(" WHERE OPD = 0")
                                           : QStringLiteral(" WHERE OPD <> 0"));
        s.add(QStringLiteral(" AND SessionID = ?"), {dbc_Session->boundId()});
    }
    // MAX over no rows gives NULL and not 0, so the first bill of a type in a session gets 1.
    // After a largest number of 57 the next is 58.
    const QVariant max = c.scalar(s.sql, s.params);
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

// A number alone does not identify a bill: 12 can occur in the OPD and the indoor series, and
// again in each session. The result is the key of the bill, or 0 when this window has none with
// that number in the session, even if the other window does.
qint64 PanelBillForm::findNumber(db::Connection& c, qint64 sessionId, qint64 number) {
    return c
        .scalar(
            QStringLiteral(
                "SELECT PanelID FROM data_Panelinfo WHERE %1 AND PanelVNo = ? AND SessionID = ?")
                .arg(variantCondition()),
            {number, sessionId}, 0)
        .toLongLong();
}

// ---- the lists and the fields
// ---------------------------------------------------------------------

void PanelBillForm::fillCombos() {
    // The session the window works on is the one current when it first filled its lists.
    if (!loaded())
        recordSession_ = dbc_Session->hasChoice() ? dbc_Session->boundId() : 0;
}

// Only the indoor window has a room type, so the pointer is tested before the record is asked. A
// bill stored without a room type shows the first item, A/C.
void PanelBillForm::showRecord(const db::RecordSet& record) {
    if (Cbo_RoomType && record.isNull(QStringLiteral("RoomType")))
        Cbo_RoomType->setCurrentIndex(0);
}

// A new bill starts with the type of its window, 0 for OPD and 1 for In Door. nextNumber() reads
// this choice, so it also decides from which series the number is proposed, and a bill saved with
// it stays among those the window browses.
void PanelBillForm::clearRecord() {
    Cbo_OPD->setCurrentIndex(isOpd() ? 0 : 1);
}

// ---- saving -------------------------------------------------------------------------------------

QList<frame::Check> PanelBillForm::saveChecks() {
    // Under the program's title, in this order; a refused field takes the focus.
    using frame::Check;
    // The conditions are worked out while the list is built, not when a check is shown. The list
    // thus describes the fields at this moment and has to be asked for anew at each attempt to
    // save. A bill dated on the first day of the session passes.
    QList<Check> checks{
        {dbc_Session->hasChoice(), QStringLiteral("Please Select The Session"), dbc_Session},
        {number() > 0, QStringLiteral("Invalid or Missing V.No."), txt_VNo},
        {dtp_Date->date() >= gSessionFrom,
         frame::beforeSessionStart(
             QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."),
             dtp_Date->date()),
         dtp_Date}};
    checks += patient_->checks();
    // A bill names a registered patient, new or edited.
    checks << Check{chosen(dbc_Accountof),
                    QStringLiteral("On Account of ( Doctor Name ) is missing..."), dbc_Accountof}
           << patient_->registeredCheck();
    return checks;
}

// ---- posting ------------------------------------------------------------------------------------

PanelVoucherValues PanelBillForm::voucherValues() const {
    // The bill as its fields store it.
    const QVariantMap f = fieldValues();
    // A field without a value gives 0, because an empty QVariant converts to 0. An account left
    // unchosen therefore reaches the posting as account 0. The amounts below behave the same way.
    const auto key = [&f](const char* column) {
        return f.value(QLatin1String(column)).toLongLong();
    };
    const auto amountOf = [&f](const char* column) {
        return f.value(QLatin1String(column)).toDouble();
    };
    PanelVoucherValues v;
    v.entryNumber = number();
    v.sessionId = key("SessionID");
    v.businessUnitId = gMyBusinessUnitID;
    // The vouchers do not take the entry date of the bill: the journal voucher is dated by the
    // discharge date and the bank voucher by the date of the cheque.
    v.journalDate = f.value(QStringLiteral("DischargeDate")).toDate();
    v.bankDate = f.value(QStringLiteral("CHQDate")).toDate();
    v.panelCompanyId = key("PanelCompanyID");
    // The fields hold only the id of the company, so its name comes from the text the combo shows.
    v.panelCompanyName = dbc_PanelCompany->currentText();
    v.incomeAccount = key("incomeID");
    v.bankAccount = key("BankID");
    v.taxAccount = key("TaxID");
    v.debtsAccount = key("DebtsID");
    // The amounts are passed on as the fields hold them and not computed again here, so a tax or
    // bad debts typed over by the user are what gets posted.
    v.claimed = amountOf("Claimed");
    v.gross = amountOf("Gross");
    v.tax = amountOf("Tax");
    v.net = amountOf("Net");
    v.debts = amountOf("Debts");
    v.chequeNo = f.value(QStringLiteral("CHQNo")).toString();
    // Number and name are joined by a dash, as in 1052-Patient Name.
    v.patientText = txt_PatientID->text() + QLatin1Char('-') + dbc_Patient->currentText();
    v.patientId = ui::leadingWhole(txt_PatientID->text());
    return v;
}

// Called for a new bill and an edited one alike, and both are posted by the same call. The
// connection must be the one handed in, so that the vouchers belong to the same transaction as the
// bill when one is open on it.
void PanelBillForm::afterWrite(db::Connection& c, qint64 key, bool adding) {
    Q_UNUSED(adding);
    PostPanelBill(c, key, voucherValues());
}

// The vouchers go while the bill is still there: its row holds their ids in AccountVoucherID and
// BRID, which could no longer be looked up by the key once the row is deleted.
void PanelBillForm::beforeDelete(db::Connection& c, qint64 key) {
    DeletePanelVouchers(c, key);
}

void PanelBillForm::saved(bool adding) {
    Q_UNUSED(adding);
    // The lists are filled again after a save, the print style with them: the print that follows
    // is the journal voucher's.
    Cbo_PrintStyle->setCurrentIndex(0);
}

// ---- print --------------------------------------------------------------------------------------

std::optional<report::PrintJob> PanelBillForm::printJob() {
    // A print style with nothing chosen, index -1, also prints the journal voucher.
    const bool journal = Cbo_PrintStyle->currentIndex() <= 0;
    // The id comes from the stored row, so the print shows the voucher as last posted, and changes
    // typed but not yet saved do not appear in its lines.
    const QVariant voucher = db::current().scalar(
        QStringLiteral("SELECT %1 FROM data_Panelinfo WHERE PanelID = ?")
            .arg(journal ? QStringLiteral("AccountVoucherID") : QStringLiteral("BRID")),
        {currentKey()});
    report::PrintJob job;
    // The outer joins keep a voucher line in the print even when its session, business unit or
    // account is not found, with those columns empty. Without the COALESCE a voucher with no
    // remarks would lose the company name too, since joining text to NULL gives NULL. The lines
    // are printed in the order of their ids.
    job.sql = QStringLiteral(
        "SELECT s.SessionTitle, b.BusinessUnitTitle, v.VoucherDate, v.VoucherNo, "
        "COALESCE(v.Remarks, '') || CAST(? AS VARCHAR(300)) AS Remarks, a.AccountNo, "
        "a.AccountTitle, d.DrOrCr, "
        "d.Amount, d.Remarks AS DetailRemarks "
        "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
        "LEFT OUTER JOIN SessionInfo s ON s.SessionID = v.SessionID "
        "LEFT OUTER JOIN gen_BusinessUnitsInfo b ON b.BusinessUnitID = v.BusinessUnitID "
        "LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo "
        "WHERE d.VoucherID = ? ORDER BY d.VoucherDetailID");
    // The values follow the question marks in the text: first the company added to the remarks,
    // then the voucher. Remarks of "May bills" for a company shown as "ABC" print as "May bills
    // *** ABC". A bill without a voucher of the chosen kind has NULL in that column and asks for
    // voucher 0.
    job.params = {QStringLiteral(" *** ") + dbc_PanelCompany->currentText(),
                  voucher.isNull() ? 0 : voucher.toLongLong()};
    // Both styles use the same layout and differ only in the voucher read and the title. The job
    // carries a function and not an opened layout, so the library is asked only when the function
    // is called.
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("JournalVoucher"));
    };
    job.title =
        journal ? QStringLiteral("Panel Journal Voucher") : QStringLiteral("Bank Journal Voucher");
    job.parameters = asOnDateParameters();
    job.zoomPercent = 120;
    return job;
}

} // namespace panels
