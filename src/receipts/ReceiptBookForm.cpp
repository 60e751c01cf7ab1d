#include "receipts/ReceiptBookForm.h"

#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/MessageBox.h"
#include "receipts/Cls_Sales2.h"
#include "receipts/ReceiptRecords.h"
#include "receipts/ReceiptSlips.h"
#include "search/frm_SearchWindowSystem.h"
#include "search/mod_Search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace receipts {

namespace {

// The Type stored with a new document; a journal's is its window's type list.
QString fixedType(Documents documents) {
    return documents == Documents::Journal ? QString() : DocumentTypes(documents).value(0);
}

// The documents' condition over the table's Type column (SQL of ours, never typed text).
QString typeCondition(Documents documents) {
    return documents == Documents::Journal
               ? SeriesCondition(ReceiptSeries::Journals)
               : QStringLiteral("Type = '%1'").arg(fixedType(documents));
}

ReceiptSeries seriesOf(Documents documents) {
    return documents == Documents::Journal ? ReceiptSeries::Journals : ReceiptSeries::Receipts;
}

} // namespace

QStringList DocumentTypes(Documents documents) {
    switch (documents) {
    case Documents::Income:
        return {QStringLiteral("REC")};
    case Documents::Expense:
        return {QStringLiteral("EXP")};
    case Documents::Journal:
        break;
    }
    return SeriesTypes(ReceiptSeries::Journals);
}

search::DocumentList SearchList(Documents documents) {
    const auto table = search::DocumentList::Table::Receipts;
    switch (documents) {
    case Documents::Income:
        return {.caption = QStringLiteral("Search Window - Receipt Book Vouchers"),
                .prefix = QStringLiteral("RB-"),
                .table = table};
    case Documents::Expense:
        return {.caption = QStringLiteral("Search Window - Receipt Book Expense Vouchers"),
                .prefix = QStringLiteral("RB-"),
                .table = table};
    case Documents::Journal:
        break;
    }
    return {.caption = QStringLiteral("Search Window - Patient Journal Vouchers"),
            .prefix = QStringLiteral("JV-"),
            .table = table};
}

std::unique_ptr<DocumentPosting> IncomeReceiptPosting() {
    return std::make_unique<Cls_Sales2>();
}

DocumentForm::Options ReceiptBookForm::optionsOf(const Variant& v) {
    auto o = DocumentForm::Options::forDocument();
    o.tableName = QStringLiteral("data_ReceiptsInfo");
    o.keyColumn = QStringLiteral("ReceiptID");
    o.menuKey = QLatin1String(v.menuKey);
    o.prerequisites = DataForm::PatientDocumentPrerequisites();
    o.audit = ReceiptAudit();
    o.reloadCombosAfterSave = true;
    // An expense or journal document's Update, like its Save, needs ADD NEW beside EDIT: with EDIT
    // alone such an edit is started and only cancelled. An income receipt's needs EDIT alone.
    o.updateNeedsAddNew = v.documents != Documents::Income;
    // Every kind a discharge bill counts, income, expense or journal, stays while it counts it.
    o.usedIn = {
        {QStringLiteral("data_PatientReceiptsDetail"), QStringLiteral("ReceiptID"), kLinkedToBill}};
    DocumentForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("ReceiptVNo");
    d.numberSeries = SeriesLockName(seriesOf(v.documents));
    d.remarksPrefix = v.remarksPrefix ? QLatin1String(v.remarksPrefix) : QString();
    d.dateColumn = QStringLiteral("ReceiptDate");
    // The units by their key, the first chosen; without a list the receipt is the workstation's.
    if (v.businessUnitList)
        d.businessUnitColumn = QStringLiteral("BUID");
    d.kindCondition = typeCondition(v.documents);
    d.readOnlyColumn = QStringLiteral("ReadOnly");
    d.sessionFixed = true;
    d.titledChecks = false;
    // The units by their key; the documents of the session current when the window opened.
    d.businessUnitsByTitle = false;
    d.browsesOpeningSession = true;
    // The expense and journal documents are dated up to the working date and start on it.
    if (v.documents != Documents::Income) {
        d.dateLimit = DataForm::DateUpToDailyDate;
        d.newOnToday = false;
        d.businessUnitKind = frame::FieldKind::LookupOrZero;
    }
    d.postingAddKind = QLatin1String(v.postingAddKind);
    d.postingUpdateKind = QStringLiteral("Receipt");
    d.postingDeleteKind = QStringLiteral("Receipts");
    if (!v.slips) {
        o.print.button = false;
        o.print.autoPrint = false;
        o.print.styles = {};
        return o;
    }
    o.print.styles = v.slips->entries();
    // Filling the lists goes back to the style the book opens on, so the print after a save uses
    // it whatever was chosen before.
    o.print.styleRestartsAtFill = true;
    // A default that names no entry of the list opens on the first style.
    o.print.styleStart = v.printStyleFromSetting && gDefaultReceivePrintStyle >= 0 &&
                                 gDefaultReceivePrintStyle < o.print.styles.size()
                             ? int(gDefaultReceivePrintStyle)
                             : 0;
    o.print.autoPrintDefault = gAutoPrint;
    return o;
}

ReceiptBookForm::ReceiptBookForm(const Variant& variant, QWidget* parent)
    : DocumentForm(optionsOf(variant), parent), variant_(variant), search_(this) {
    setObjectName(QLatin1String(variant.name));
    setWindowTitle(QLatin1String(variant.caption));
    frame::setDesktopBackground(this, QLatin1String(variant.background));
    txt_VNo->setAlignment(Qt::AlignCenter);
    const bool income = variant.documents == Documents::Income;
    using frame::FieldKind;
    using frame::Input;
    using frame::Lookup;
    // Each field stands where the book's description puts it. Without a shift chosen an expense
    // or journal document stores 0, as its unit and company, and so does a book whose shift is
    // stored as 0 without one.
    const frame::Place placed{.elsewhere = true};
    declare({{.input = Input::Lookup,
              .name = "dbc_Shift",
              .into = &dbc_Shift,
              .column = "ShiftID",
              .caption = "Shift :",
              .cell = placed,
              .save = income && !variant.shiftZeroWithoutChoice ? FieldKind::Lookup
                                                                : FieldKind::LookupOrZero,
              .lookup = {.entry = Lookup::Shifts}}});

    patient_ = new patients::PatientBlock(this, *this, variant.patient);
    patient_->onShown([this](const patients::ShownPatient& p) {
        patientShown(p.type);
        if (!variant_.patient.openAdmission)
            return;
        // The doctor of the patient's open admission: proposed (none without one), or in place
        // of the doctor chosen.
        if (variant_.admissionDoctor == AdmissionDoctor::Proposed ||
            (variant_.admissionDoctor == AdmissionDoctor::Replaces && !p.admissionDoctor.isNull()))
            dbc_Accountof->setBoundText(KeyText(p.admissionDoctor));
    });

    QList<frame::FieldSpec> choices{
        {.input = Input::Lookup,
         .name = "dbc_Accountof",
         .into = &dbc_Accountof,
         .column = "PartyID",
         .caption = "On Account &of : ( Doctor Name : )",
         .cell = placed,
         .lookup = {.entry =
                        variant.doctorsOfReceiptSectors ? Lookup::ReceiptDoctors : Lookup::Doctors},
         // Enter on the empty box leaves it empty (its list would offer the first party, the
         // cash party, to the next Enter): the save then says the doctor is missing. F1, or a
         // name begun, opens the list.
         .optional = true}};
    if (variant.receiptType)
        choices << frame::FieldSpec{
            .input = Input::Lookup,
            .name = "dbc_Receipt",
            .into = &dbc_Receipt,
            .column = "ReceiptTypeID",
            .caption = "Receipt Type :",
            .cell = placed,
            .lookup = {.entry = income ? Lookup::IncomeReceiptTypes : Lookup::ExpenseReceiptTypes}};
    declare(choices);
    if (variant.shareAmounts) {
        amounts_ = new ReceiptAmountBoxes(this, *this);
        setFields(amounts_->fields());
        if (variant.amountsReservable)
            reserveOnEdit(amounts_->typedBoxes());
    } else {
        // The one amount, with the decimals typed.
        declare({{.input = Input::Amount,
                  .name = "txt_Amount",
                  .into = &txt_Amount,
                  .length = 15,
                  .column = "Amount",
                  .caption = "Amount :",
                  .cell = placed,
                  .decimals = -1}});
        txt_Amount->setAlignment(Qt::AlignRight);
        if (variant.amountsReservable)
            reserveOnEdit({txt_Amount});
    }
    if (variant.amountsReservable)
        reserveOnEdit({dtp_Date});
    QList<frame::FieldSpec> closing{
        {.input = Input::Memo,
         .name = "txt_Remarks",
         .into = &txt_Remarks,
         .length = 250,
         .column = "Remarks",
         .caption = "Remarks :",
         .cell = placed,
         .save = variant.remarks == RemarksRule::Cleaned    ? FieldKind::CleanText
                 : variant.remarks == RemarksRule::Unbroken ? FieldKind::UnbrokenText
                                                            : FieldKind::Text}};
    if (variant.paid)
        closing << frame::FieldSpec{.input = Input::Check,
                                    .name = "Chk_Paid",
                                    .into = &Chk_Paid,
                                    .column = "Paid",
                                    .caption = "Receipt Paid",
                                    .cell = placed};
    declare(closing);
    txt_Remarks->setFixedHeight(txt_Remarks->fontMetrics().height() * 3 + 12);
    // The remarks left as proposed are written with the number stored.
    if (variant.remarksPrefix)
        proposeRemarksIn(txt_Remarks);
    // New carries these over from the receipt shown.
    QList<QWidget*> kept{dbc_Shift, dbc_Accountof};
    if (dbc_Receipt)
        kept << dbc_Receipt;
    if (dbc_BusinessUnit)
        kept << dbc_BusinessUnit;
    setKeptOnClear(kept);

    if (amounts_) {
        for (ui::DataCombo* combo : {dbc_Receipt, dbc_Accountof})
            connect(combo, &ui::DataCombo::choiceChanged, this, [this] {
                if (entering())
                    applyPercentRule();
            });
    }
}

void ReceiptBookForm::addVisitFields(bool letter) {
    using frame::FieldKind;
    using frame::Input;
    using frame::Lookup;
    const frame::Place placed{.elsewhere = true};
    QList<frame::FieldSpec> fields{{.input = Input::Lookup,
                                    .name = "dbc_PanelCompany",
                                    .into = &dbc_PanelCompany,
                                    .column = "PanelCompanyID",
                                    .caption = "Panel Company :",
                                    .cell = placed,
                                    .save = FieldKind::LookupOrZero,
                                    .lookup = {.entry = Lookup::PanelCompanies}},
                                   {.input = Input::Lookup,
                                    .name = "dbc_XOpr",
                                    .into = &dbc_XOpr,
                                    .column = "XOpr",
                                    .caption = "X-R&ay Operator",
                                    .cell = placed,
                                    .lookup = {.entry = Lookup::XRayOperators}},
                                   {.input = Input::Lookup,
                                    .name = "dbc_XSize",
                                    .column = "XSize",
                                    .caption = "X-Ray Film Size",
                                    .cell = placed,
                                    .lookup = {.entry = Lookup::FilmSizes}}};
    if (letter)
        fields << frame::FieldSpec{.input = Input::Lookup,
                                   .name = "dbc_Letter",
                                   .column = "Letter",
                                   .caption = "Panel Letter information",
                                   .cell = placed,
                                   .lookup = {.entry = Lookup::PanelLetters}};
    fields << frame::FieldSpec{.input = Input::List,
                               .name = "Cbo_OPD",
                               .into = &Cbo_OPD,
                               .column = "OPD",
                               .cell = placed,
                               .items = {"OPD", "In Door"}};
    declare(fields);
}

QList<frame::Row> ReceiptBookForm::patientRows() const {
    return patient_->rows(variant_.patient.details ? patients::PatientBlock::Arrangement::Across
                                                   : patients::PatientBlock::Arrangement::NameOnly,
                          {.number = QLatin1String(variant_.patientLabel)});
}

frame::Cell ReceiptBookForm::amountCell() const {
    return amounts_ ? amounts_->cell() : cell("txt_Amount");
}

frame::Cell ReceiptBookForm::remarksCell(QWidget* remarksEnter, bool saveOnEnter) const {
    frame::Cell cell = this->cell("txt_Remarks");
    if (remarksEnter)
        cell.enterTo(remarksEnter);
    else if (saveOnEnter)
        cell.saveOnEnter();
    return cell;
}

void ReceiptBookForm::describeBook(const BookParts& parts) {
    // The session and the shift, the date and the number, New Entry (and the unit), the patient,
    // the doctor, the type, the amounts, the remarks and Paid, then the print controls: the order
    // Enter takes them.
    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> rows{{{"Session :", Slot::Session}, cell("dbc_Shift")},
                           {{"Date :", Slot::Date}, {"&Receipt No.#", Slot::Number}}};
    // A new patient's name comes next; a registered one is given by number.
    const Cell newEntry =
        variant_.patient.registers ? patient_->newEntryCell() : Cell("", Chk_NewEntry);
    if (variant_.businessUnitList)
        rows << frame::Row{newEntry, {"Bs.Unit:", Slot::BusinessUnit}};
    else
        rows << frame::Row{newEntry};
    rows += patientRows();
    rows << frame::Row{cell("dbc_Accountof")};
    rows += parts.afterDoctor;
    frame::Cell receiptType = cell("dbc_Receipt");
    if (parts.receiptTypeEnter)
        receiptType.enterTo(parts.receiptTypeEnter);
    rows += QList<frame::Row>{{receiptType},
                              {amountCell()},
                              frame::Row{remarksCell(parts.remarksEnter)} + parts.besideRemarks};
    if (parts.visit.isEmpty())
        rows << frame::Row{Cell("", Chk_Paid).saveOnEnter()};
    else
        rows += parts.visit;
    rows << frame::Row{Cell("", Slot::AutoPrint), {Slot::PrintStyle}};
    rows += parts.last;
    // The first patient box: a new patient's name, or a registered one's number.
    QWidget* firstPatientBox =
        variant_.patient.registers ? static_cast<QWidget*>(dbc_Patient) : txt_PatientID;
    describeDocument(
        rows,
        {.tabAfter = parts.tabAfter,
         .afterNew = parts.afterNew ? parts.afterNew : frame::FocusTarget(firstPatientBox),
         .afterEdit = parts.afterEdit ? parts.afterEdit : frame::FocusTarget(firstPatientBox)});
}

void ReceiptBookForm::describeDocument(const QList<frame::Row>& rows, const BookParts& parts) {
    describe({.heading = QLatin1String(variant_.heading),
              .rows = rows,
              .tabAfter = parts.tabAfter,
              .focus = {.afterNew = parts.afterNew, .afterEdit = parts.afterEdit}});
}

void ReceiptBookForm::clearRecord() {
    if (amounts_)
        amounts_->showShare(gShowDrPercentage != 0);
    if (Chk_Paid && variant_.paidTicked)
        Chk_Paid->setChecked(true);
}

void ReceiptBookForm::showRecord(const db::RecordSet& record) {
    // The receipt's own doctor, not the admission's.
    dbc_Accountof->setBoundText(KeyText(record.value(QStringLiteral("PartyID"))));
}

void ReceiptBookForm::applyPercentRule() {
    // Whichever list the clerk chose last, the share is the doctor's percent as the doctor's
    // record holds it now, where the receipt type calculates one (else 0): one doctor is paid one
    // rate for one kind of work, whatever the order of the lists and whatever an earlier receipt
    // carried.
    guarded(QStringLiteral("reading the doctor's share"), [this] {
        db::Connection& c = db::current();
        const qint64 type = dbc_Receipt->hasChoice() ? dbc_Receipt->boundId() : 0;
        const double percent =
            TypeCalculatesShare(c, type) && dbc_Accountof->hasChoice()
                ? ledger::GetPartyDrPercent(c, dbc_Accountof->boundId()).toDouble()
                : 0;
        amounts_->applyPercent(percent);
    });
}

QList<frame::Check> ReceiptBookForm::saveChecks() {
    using frame::Check;
    const QString doctorMissing = QStringLiteral("On Account of ( Doctor Name ) is missing...");
    const QString amountMissing = QStringLiteral("Invalid or Missing Amount");
    if (!amounts_) {
        // An expense or journal document: the session, the number, the date within the working
        // date and the session, the doctor and the amount.
        return {Check::Session,
                Check::Number,
                Check::DateLimit,
                Check::SessionStart,
                {chosen(dbc_Accountof), doctorMissing, dbc_Accountof},
                {txt_Amount->value() > 0, amountMissing, txt_Amount}};
    }
    const double amount = txt_Amount->value();
    const double concession = txt_Concession->value();
    QList<Check> checks{Check::Session, Check::RequiredFields, Check::Number, Check::SessionStart};
    checks += patient_->checks();
    checks += QList<Check>{
        {chosen(dbc_Accountof), doctorMissing, dbc_Accountof},
        {chosen(dbc_Receipt), QStringLiteral("Receipt Type is missing..."), dbc_Receipt}};
    checks += amounts_->checks();
    checks += QList<Check>{{amount > 0, amountMissing, txt_Amount},
                           {concession <= amount, kConcessionBeyondAmount, txt_Concession},
                           // A receipt names a registered patient unless it registers its own.
                           patient_->registeredCheck(),
                           Check::step([this] {
                               amounts_->settle();
                               return true;
                           }),
                           Check::DateLimit};
    return checks;
}

void ReceiptBookForm::openSearch() {
    search_.openWith<search::frm_SearchWindowSystem>(SearchList(variant_.documents),
                                                     DocumentTypes(variant_.documents));
}

std::optional<qint64> ReceiptBookForm::takeSearchAnswer() {
    // A document of another session or kind than the window browses: the one shown stays.
    return browsedChoice(search_.takeSelectedId());
}

void ReceiptBookForm::applyDateRule() {
    // Only the staff's own user codes may date a document; others keep the date proposed or
    // stored.
    const qint64 user = login::LoginManager::instance().UserCode();
    if (variant_.dateByUserCode && (user < 1 || user > 200))
        dtp_Date->setEnabled(false);
}

void ReceiptBookForm::startNew() {
    applyDateRule();
}

void ReceiptBookForm::startEdit() {
    applyDateRule();
}

qint64 ReceiptBookForm::nextNumber(db::Connection& c, qint64 sessionId) {
    // No session chosen: the next number over every session.
    return GetNextReceiptVNo(c, sessionId > 0 ? std::optional<qint64>(sessionId) : std::nullopt,
                             seriesOf(variant_.documents));
}

frame::FieldTable ReceiptBookForm::writtenFields(bool adding) const {
    if (!adding || variant_.remarks != RemarksRule::CleanedOnSave)
        return fieldTable();
    return fieldTable().storing(txt_Remarks, frame::FieldKind::CleanText);
}

qint64 ReceiptBookForm::insertRecord(db::Connection& c) {
    QList<frame::ColumnValue> extra{{QStringLiteral("ReceiptVNo"), number()},
                                    {QStringLiteral("SessionID"), sessionId()}};
    if (const QString type = fixedType(variant_.documents); !type.isEmpty())
        extra.push_back({QStringLiteral("Type"), type});
    const qint64 id = InsertReceipt(c, writtenFields(true), extra + fixedColumns());
    writeItems(c, id, false);
    return id;
}

void ReceiptBookForm::updateRecord(db::Connection& c, qint64 key) {
    // A document a discharge bill counts keeps its amount: the bill's totals, its balance and its
    // print count it as it stands (deleting the bill first releases it). Asked under the record's
    // lock this update holds: a bill saved meanwhile has committed its links, and one being saved
    // holds the document until it has.
    const double total = amounts_ ? txt_TotalAmount->value() : txt_Amount->value();
    if (!db::sameStoredFigure(storedRecord().number(QStringLiteral("TotalAmount")), total) &&
        ReceiptLinkedToBill(c, key))
        throw db::SaveRefused(kAmountLinkedToBill);
    UpdateReceipt(c, key, writtenFields(false), fixedColumns());
    writeItems(c, key, true);
}

QList<frame::ColumnValue> ReceiptBookForm::fixedColumns() const {
    QList<frame::ColumnValue> columns;
    // Without a unit list the receipt is the workstation's, so its posting has a real unit.
    if (!variant_.businessUnitList && variant_.workstationUnit)
        columns.push_back({QStringLiteral("BUID"), qint64(gMyBusinessUnitID)});
    // One amount, without a concession: the total is the amount, as typed.
    if (!amounts_)
        columns.push_back({QStringLiteral("TotalAmount"), txt_Amount->value()});
    return columns;
}

void ReceiptBookForm::deleteRecord(db::Connection& c, qint64 key) {
    // The log entry of an income receipt was written before its postings went; the others' after.
    if (variant_.documents != Documents::Income)
        sp_InsertIntoReceiptInfoLog(c, key, LogAction::Deleted);
    DeleteReceiptRows(c, key);
}

std::unique_ptr<DocumentPosting> ReceiptBookForm::createPosting() {
    return variant_.posting ? variant_.posting() : nullptr;
}

std::optional<report::PrintJob> ReceiptBookForm::printJob() {
    if (!variant_.slips)
        return std::nullopt;
    SlipRequest r;
    r.receiptId = currentKey();
    r.styleIndex = Cbo_PrintStyle->currentIndex();
    r.roomText = lbl_RoomNo ? lbl_RoomNo->text() : QString();
    r.date = dtp_Date->date();
    r.autoPrint = chk_AutoPrint->isChecked();
    completeSlip(r);
    return ReceiptSlipJob(*variant_.slips, r);
}

void ReceiptBookForm::afterWrite(db::Connection& c, qint64 key, bool adding) {
    sp_InsertIntoReceiptInfoLog(c, key, adding ? LogAction::Added : LogAction::Edited);
}

void ReceiptBookForm::beforeDelete(db::Connection& c, qint64 key) {
    // A receipt a discharge bill counts is refused before anything else is touched. The record
    // is locked already: a bill saved meanwhile has committed its links, and one being saved
    // holds the receipt until it has.
    if (ReceiptLinkedToBill(c, key))
        throw db::SaveRefused(kLinkedToBill);
    if (variant_.documents == Documents::Income)
        sp_InsertIntoReceiptInfoLog(c, key, LogAction::Deleted);
}

frm_ReceiptBookVoucherA::frm_ReceiptBookVoucherA(QWidget* parent)
    : ReceiptBookForm(
          {"frm_ReceiptBookVoucherA", " Receipt Book Voucher - A", "Receipt Book Voucher"},
          parent) {
    describeBook({});
}

frm_ReceiptBookVoucherB::frm_ReceiptBookVoucherB(QWidget* parent)
    : ReceiptBookForm({.name = "frm_ReceiptBookVoucherB",
                       .caption = " Receipt Book Voucher - B",
                       .heading = "Receipt Book Voucher",
                       .patientLabel = "ID - Patient Name :",
                       .patient = {.registers = true, .newEntryAtNew = true, .editable = true},
                       .businessUnitList = false,
                       .doctorsOfReceiptSectors = false,
                       .slips = &ReceiptBookBSlips(),
                       .amountsReservable = false},
                      parent) {
    describeBook({});
}

} // namespace receipts
