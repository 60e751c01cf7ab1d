#include "receipts/ReceiptBookForm.h"

#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/login/LoginManager.h"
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

const QString kReceiptType = QStringLiteral("REC");

DocumentForm::Options receiptBookOptions(const SlipBook& slips, bool businessUnitList) {
    auto o = DocumentForm::Options::forDocument();
    o.tableName = QStringLiteral("data_ReceiptsInfo");
    o.keyColumn = QStringLiteral("ReceiptID");
    o.menuKey = QStringLiteral("mnuRecBookVoucher");
    o.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("DailyBalances"),
                       {QStringLiteral("gen_PartiesInfo"),
                        QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")}};
    o.audit = ReceiptAudit();
    o.reloadCombosAfterSave = true;
    DocumentForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("ReceiptVNo");
    d.numberSeries = SeriesLockName(ReceiptSeries::Receipts);
    d.remarksPrefix = QStringLiteral("Receipt Book V.No. ");
    d.dateColumn = QStringLiteral("ReceiptDate");
    // The units by their key, the first chosen; without a list the receipt is the workstation's.
    if (businessUnitList)
        d.businessUnitColumn = QStringLiteral("BUID");
    d.businessUnitsByTitle = false;
    d.kindCondition = QStringLiteral("Type = 'REC'");
    d.readOnlyColumn = QStringLiteral("ReadOnly");
    d.sessionFixed = true;
    d.postingAddKind = QStringLiteral("Receipt Book");
    d.postingUpdateKind = QStringLiteral("Receipt");
    d.postingDeleteKind = QStringLiteral("Receipts");
    o.print.styles = slips.entries();
    // A default that names no entry of the list opens on the first style.
    o.print.styleStart = gDefaultReceivePrintStyle >= 0 && gDefaultReceivePrintStyle < o.print.styles.size()
                             ? int(gDefaultReceivePrintStyle)
                             : 0;
    o.print.autoPrintDefault = gAutoPrint;
    return o;
}

} // namespace

ReceiptBookForm::ReceiptBookForm(const Variant& variant, QWidget* parent)
    : DocumentForm(receiptBookOptions(*variant.slips, variant.businessUnitList), parent), variant_(variant),
      search_(this) {
    setObjectName(QLatin1String(variant.name));
    setWindowTitle(QLatin1String(variant.caption));
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    txt_VNo->setAlignment(Qt::AlignCenter);
    using frame::Lookup;
    dbc_Shift = ui::make<ui::DataCombo>(this, "dbc_Shift");
    lookUp(dbc_Shift, {.entry = Lookup::Shifts});

    patient_ = new patients::PatientBlock(this, *this, variant.patient);
    patient_->onShown([this](const patients::ShownPatient& p) {
        patientShown(p.type);
        // The doctor of the patient's open admission proposed; none without one.
        if (variant_.admissionDoctor && variant_.patient.openAdmission)
            dbc_Accountof->setBoundText(KeyText(p.admissionDoctor));
    });

    dbc_Accountof = ui::make<ui::DataCombo>(this, "dbc_Accountof");
    lookUp(dbc_Accountof, {.entry = variant.doctorsOfReceiptSectors ? Lookup::ReceiptDoctors : Lookup::Parties});
    dbc_Receipt = ui::make<ui::DataCombo>(this, "dbc_Receipt");
    lookUp(dbc_Receipt, {.entry = Lookup::IncomeReceiptTypes});
    amounts_ = new ReceiptAmountBoxes(this, *this);
    txt_Remarks = ui::make<ui::MemoBox>(this, "txt_Remarks");
    txt_Remarks->setMaxLength(250);
    txt_Remarks->setFixedHeight(txt_Remarks->fontMetrics().height() * 3 + 12);
    // The remarks left as proposed are written with the number stored.
    proposeRemarksIn(txt_Remarks);
    Chk_Paid = ui::make<QCheckBox>(this, "Chk_Paid", QStringLiteral("Receipt Paid"));

    using frame::FieldKind;
    setFields(QList<frame::Field>{{QStringLiteral("ShiftID"), dbc_Shift, FieldKind::Lookup},
                                  patient_->numberField(),
                                  {QStringLiteral("PartyID"), dbc_Accountof, FieldKind::Lookup},
                                  {QStringLiteral("ReceiptTypeID"), dbc_Receipt, FieldKind::Lookup}} +
              amounts_->fields() +
              QList<frame::Field>{{QStringLiteral("Remarks"), txt_Remarks, FieldKind::CleanText},
                                  {QStringLiteral("Paid"), Chk_Paid, FieldKind::Flag}});
    // New carries these over from the receipt shown.
    QList<QWidget*> kept{dbc_Shift, dbc_Accountof, dbc_Receipt};
    if (dbc_BusinessUnit)
        kept << dbc_BusinessUnit;
    setKeptOnClear(kept);

    for (ui::DataCombo* combo : {dbc_Receipt, dbc_Accountof})
        connect(combo, &ui::DataCombo::choiceChanged, this, [this, combo] {
            if (entering())
                applyPercentRule(combo);
        });
    if (variant.doctorsOfReceiptSectors)
        search::ConnectSearchList(dbc_Accountof, [] { search::ShowPartySearchByTitle({0, 1, 2}, {}, 1); });
    else
        search::ConnectSearchList(dbc_Accountof, [] { search::ShowPartySearchByTitle({0}, {}, std::nullopt); });
    search::ConnectSearchList(dbc_Receipt, [] { search::ShowReceiptTypeSearch({0, 1}); });
}

void ReceiptBookForm::describeBook(const BookParts& parts) {
    // The session and the shift, the date and the number, New Entry (and the unit), the patient,
    // the doctor, the type, the amounts, the remarks and Paid, then the print controls: the order
    // Enter takes them.
    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> rows{{{"Session :", Slot::Session}, {"Shift :", dbc_Shift}},
                           {{"Date :", Slot::Date}, {"&Receipt No.#", Slot::Number}}};
    // A new patient's name comes next; a registered one is given by number.
    const Cell newEntry = variant_.patient.registers ? patient_->newEntryCell() : Cell("", Chk_NewEntry);
    if (variant_.businessUnitList)
        rows << frame::Row{newEntry, {"Bs.Unit:", Slot::BusinessUnit}};
    else
        rows << frame::Row{newEntry};
    rows += patient_->rows(patients::PatientBlock::Arrangement::Across,
                           {.number = QLatin1String(variant_.patientLabel)});
    rows << frame::Row{{"On Accoun&t of : ( Doctor Name : )", dbc_Accountof}};
    rows += parts.afterDoctor;
    rows += QList<frame::Row>{
        {{"Receipt Type :", dbc_Receipt}},
        {amounts_->cell()},
        {parts.remarksEnter ? Cell("Remarks :", txt_Remarks).enterTo(parts.remarksEnter) : Cell("Remarks :", txt_Remarks)}};
    if (parts.visit.isEmpty())
        rows << frame::Row{Cell("", Chk_Paid).saveOnEnter()};
    else
        rows += parts.visit;
    rows << frame::Row{Cell("", Slot::AutoPrint), {Slot::PrintStyle}};
    rows += parts.last;
    // The first patient box: a new patient's name, or a registered one's number.
    QWidget* firstPatientBox = variant_.patient.registers ? static_cast<QWidget*>(dbc_Patient) : txt_PatientID;
    describe({.heading = QLatin1String(variant_.heading),
              .rows = rows,
              .tabAfter = parts.tabAfter,
              .focus = {.afterNew = parts.afterNew ? parts.afterNew : frame::FocusTarget(firstPatientBox),
                        .afterEdit = parts.afterEdit ? parts.afterEdit : frame::FocusTarget(firstPatientBox)}});
}

bool ReceiptBookForm::entering() const { return FormMode() != ModeBrowse; }

db::Statement ReceiptBookForm::baseStatement() const {
    // The receipts of the session current when the window opened, whatever the session box
    // shows later.
    if (browseSession_ == 0)
        browseSession_ = sessionId();
    db::Statement s(QStringLiteral("SELECT * FROM data_ReceiptsInfo WHERE SessionID = ? AND Type = 'REC'"),
                    {browseSession_});
    return s;
}

void ReceiptBookForm::fillCombos() {
    // Filling the lists goes back to the configured print style, so the print after a save
    // uses it whatever was chosen before.
    if (Cbo_PrintStyle->count() > 0)
        Cbo_PrintStyle->setCurrentIndex(qBound(0, options().print.styleStart, Cbo_PrintStyle->count() - 1));
}

void ReceiptBookForm::clearRecord() { amounts_->showShare(gShowDrPercentage != 0); }

void ReceiptBookForm::showRecord(const db::RecordSet& record) {
    // The receipt's own doctor, not the admission's.
    dbc_Accountof->setBoundText(KeyText(record.value(QStringLiteral("PartyID"))));
}

void ReceiptBookForm::applyPercentRule(const ui::DataCombo* changed) {
    guarded(QStringLiteral("reading the doctor's share"), [this, changed] {
        db::Connection& c = db::current();
        const qint64 type = dbc_Receipt->hasChoice() ? dbc_Receipt->boundId() : 0;
        double percent = 0;
        if (variant_.percentRule == PercentRule::DoctorWhenTypeCalculates) {
            if (TypeCalculatesShare(c, type))
                percent = ledger::GetPartyDrPercent(c, dbc_Accountof->boundId()).toDouble();
        } else if (changed == dbc_Accountof) {
            if (dbc_Accountof->hasChoice())
                percent = ledger::GetPartyDrPercent(c, dbc_Accountof->boundId()).toDouble();
        } else if (TypeCalculatesShare(c, type)) {
            percent = LastReceiptPercent(c, type, dbc_Accountof->boundId());
        }
        amounts_->applyPercent(percent);
    });
}

QList<frame::Check> ReceiptBookForm::saveChecks() {
    using frame::Check;
    const double amount = amounts_->value(txt_Amount);
    const double concession = amounts_->value(txt_Concession);
    QList<Check> checks{Check::Session, Check::RequiredFields, Check::Number, Check::SessionStart};
    checks += patient_->checks();
    checks += QList<Check>{
        {dbc_Accountof->hasChoice(), QStringLiteral("On Account of ( Doctor Name ) is missing..."), dbc_Accountof},
        {dbc_Receipt->hasChoice(), QStringLiteral("Receipt Type is missing..."), dbc_Receipt}};
    checks += amounts_->checks();
    checks += QList<Check>{
        {amount > 0, QStringLiteral("Invalid or Missing Amount"), txt_Amount},
        {concession <= amount, QStringLiteral("Concession Can't Be Greater Than Amount..."), txt_Concession},
        // A receipt names a registered patient unless it registers its own.
        patient_->registeredCheck(),
        Check::step([this] {
            amounts_->settle();
            return true;
        }),
        Check::DateLimit};
    return checks;
}

bool ReceiptBookForm::refuseDelete(qint64 key) {
    return refuseWhenUsed(QStringLiteral("data_PatientReceiptsDetail"), QStringLiteral("ReceiptID"), key,
                          kLinkedToBill);
}

void ReceiptBookForm::openSearch() { search_.open<search::frm_SearchWindowSystem>(8); }

std::optional<qint64> ReceiptBookForm::takeSearchAnswer() {
    if (const std::optional<qint32> id = search_.takeSelectedId())
        return *id;
    return std::nullopt;
}

void ReceiptBookForm::startEdit() {
    // The date and the amounts of a stored receipt may be reserved to the administrator.
    if (variant_.amountsReservable && gAmountChangeInVouchers == 1 && login::LoginManager::instance().UserCode() != 1)
        for (QWidget* w : amounts_->typedBoxes() + QList<QWidget*>{dtp_Date})
            w->setEnabled(false);
}

qint64 ReceiptBookForm::nextNumber(db::Connection& c, qint64 sessionId) {
    return GetNextReceiptVNo(c, sessionId, ReceiptSeries::Receipts);
}

qint64 ReceiptBookForm::insertRecord(db::Connection& c) {
    const qint64 id = InsertReceipt(c, fieldTable(),
                                    QList<frame::ColumnValue>{{QStringLiteral("ReceiptVNo"), number()},
                                                              {QStringLiteral("SessionID"), sessionId()},
                                                              {QStringLiteral("Type"), kReceiptType}} +
                                        fixedColumns());
    writeItems(c, id, false);
    return id;
}

void ReceiptBookForm::updateRecord(db::Connection& c, qint64 key) {
    UpdateReceipt(c, key, fieldTable(), fixedColumns());
    writeItems(c, key, true);
}

QList<frame::ColumnValue> ReceiptBookForm::fixedColumns() const {
    // Without a unit list the receipt is the workstation's, so its posting has a real unit.
    if (variant_.businessUnitList)
        return {};
    return {{QStringLiteral("BUID"), qint64(gMyBusinessUnitID)}};
}

void ReceiptBookForm::deleteRecord(db::Connection& c, qint64 key) { DeleteReceiptRows(c, key); }

std::unique_ptr<DocumentPosting> ReceiptBookForm::createPosting() { return std::make_unique<Cls_Sales2>(); }

std::optional<report::PrintJob> ReceiptBookForm::printJob() {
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
    sp_InsertIntoReceiptInfoLog(c, key, LogAction::Deleted);
}

frm_ReceiptBookVoucherA::frm_ReceiptBookVoucherA(QWidget* parent)
    : ReceiptBookForm({"frm_ReceiptBookVoucherA", " Receipt Book Voucher - A", "Receipt Book Voucher"}, parent) {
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
                       .percentRule = PercentRule::DoctorOrLastReceipt,
                       .slips = &ReceiptBookBSlips(),
                       .amountsReservable = false},
                      parent) {
    describeBook({});
}

} // namespace receipts
