#include "receipts/ReceiptBookForm.h"

#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "ledger/Lookups.h"
#include "patients/PatientChecks.h"
#include "patients/PatientRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/MessageBox.h"
#include "receipts/Cls_Sales2.h"
#include "receipts/ReceiptAmounts.h"
#include "receipts/ReceiptRecords.h"
#include "receipts/ReceiptSlips.h"
#include "search/frm_SearchWindowSystem.h"
#include "search/mod_Search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <cmath>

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

QLineEdit* receiptAmountBox(QWidget* parent, const char* name) {
    QLineEdit* box = ui::makeLine(parent, name, 10);
    ui::NumericKeyFilter(box);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

ReceiptBookForm::ReceiptBookForm(const Variant& variant, QWidget* parent)
    : DocumentForm(receiptBookOptions(*variant.slips, variant.businessUnitList), parent), variant_(variant),
      search_(this) {
    setObjectName(QLatin1String(variant.name));
    setWindowTitle(QLatin1String(variant.caption));
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    txt_VNo->setAlignment(Qt::AlignCenter);
    dbc_Shift = ui::make<ui::DataCombo>(this, "dbc_Shift");
    Chk_NewEntry = ui::make<QCheckBox>(this, "Chk_NewEntry", QStringLiteral("New Entry"));
    Chk_NewEntry->setEnabled(false);

    // The patient: the number typed, the rest typed too or shown as registered.
    txt_PatientID = ui::makeLine(this, "txt_PatientID", 12);
    dbc_Patient = ui::make<ui::DataCombo>(this, "dbc_Patient");
    dbc_Patient->setFreeText(true);
    Cbo_Gender = ui::make<QComboBox>(this, "Cbo_Gender");
    Cbo_Gender->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    txt_Age = ui::makeLine(this, "txt_Age", 10);
    // A typed age is kept as text ("6 months").
    if (!variant.registersPatient)
        ui::NumericKeyFilter(txt_Age);
    txt_NICNo = ui::makeLine(this, "txt_NICNo", 30);
    txt_Phone = ui::makeLine(this, "txt_Phone", 30);
    txt_Address = ui::makeLine(this, "txt_Address", 150);
    lbl_RoomNo = ui::make<QLabel>(this, "lbl_RoomNo");
    for (QWidget* w : std::initializer_list<QWidget*>{dbc_Patient, Cbo_Gender, txt_Age, txt_NICNo, txt_Phone,
                                                      txt_Address})
        w->setEnabled(false);

    dbc_Accountof = ui::make<ui::DataCombo>(this, "dbc_Accountof");
    dbc_Receipt = ui::make<ui::DataCombo>(this, "dbc_Receipt");
    txt_Amount = receiptAmountBox(this, "txt_Amount");
    txt_Concession = receiptAmountBox(this, "txt_Concession");
    txt_TotalAmount = receiptAmountBox(this, "txt_TotalAmount");
    txt_DrPercent = receiptAmountBox(this, "txt_DrPercent");
    txt_DrAmount = receiptAmountBox(this, "txt_DrAmount");
    txt_NetAmount = receiptAmountBox(this, "txt_NetAmount");
    lbl_DrPercent = ui::make<QLabel>(this, "lbl_DrPercent", QStringLiteral("Dr. % age"));
    lbl_DrAmount = ui::make<QLabel>(this, "lbl_DrAmount", QStringLiteral("Dr. Amount"));
    lbl_NetAmount = ui::make<QLabel>(this, "lbl_NetAmount", QStringLiteral("Net Amount"));
    txt_Remarks = ui::make<ui::MemoBox>(this, "txt_Remarks");
    txt_Remarks->setMaxLength(250);
    txt_Remarks->setFixedHeight(txt_Remarks->fontMetrics().height() * 3 + 12);
    Chk_Paid = ui::make<QCheckBox>(this, "Chk_Paid", QStringLiteral("Receipt Paid"));

    using frame::FieldKind;
    setFields({{QStringLiteral("ShiftID"), dbc_Shift, FieldKind::Lookup},
               {QStringLiteral("PatientID"), txt_PatientID, FieldKind::Number},
               {QStringLiteral("PartyID"), dbc_Accountof, FieldKind::Lookup},
               {QStringLiteral("ReceiptTypeID"), dbc_Receipt, FieldKind::Lookup},
               {QStringLiteral("Amount"), txt_Amount, FieldKind::Amount},
               {QStringLiteral("Concession"), txt_Concession, FieldKind::Amount},
               frame::Field::locked(QStringLiteral("TotalAmount"), txt_TotalAmount, FieldKind::Amount),
               {QStringLiteral("DrPercent"), txt_DrPercent, FieldKind::Amount},
               {QStringLiteral("DrAmount"), txt_DrAmount, FieldKind::Amount},
               frame::Field::locked(QStringLiteral("NetAmount"), txt_NetAmount, FieldKind::Amount),
               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::CleanText},
               {QStringLiteral("Paid"), Chk_Paid, FieldKind::Flag}});
    // New carries these over from the receipt shown.
    QList<QWidget*> kept{dbc_Shift, dbc_Accountof, dbc_Receipt};
    if (dbc_BusinessUnit)
        kept << dbc_BusinessUnit;
    setKeptOnClear(kept);

    connect(txt_PatientID, &QLineEdit::textEdited, this, &ReceiptBookForm::patientTyped);
    for (QLineEdit* box : {txt_Amount, txt_Concession, txt_DrPercent, txt_DrAmount})
        connect(box, &QLineEdit::textEdited, this, [this, box] { amountsTyped(box); });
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
    if (variant.registersPatient) {
        connect(dbc_Patient, &ui::DataCombo::choiceChanged, this, &ReceiptBookForm::patientChosen);
        search::ConnectSearchList(dbc_Patient, [] { search::ShowPatientSearch(0); }, true, [this] {
            if (!Chk_NewEntry->isChecked() && dbc_Patient->hasChoice())
                loadChosenPatient();
        });
    }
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
    Cell newEntry = Cell("", Chk_NewEntry).enterTo([this]() -> QWidget* {
        return Chk_NewEntry->isChecked() ? static_cast<QWidget*>(dbc_Patient) : txt_PatientID;
    });
    if (variant_.businessUnitList)
        rows << frame::Row{newEntry, {"Bs.Unit:", Slot::BusinessUnit}};
    else
        rows << frame::Row{variant_.registersPatient ? newEntry : Cell("", Chk_NewEntry)};
    rows += QList<frame::Row>{
        {{QLatin1String(variant_.patientLabel), txt_PatientID}, {dbc_Patient}},
        {Cell::group({{Cell("Gender :", Cbo_Gender).above(), Cell("Age :", txt_Age).above(),
                       Cell("N.I.C. No. :", txt_NICNo).above(), Cell("Phone No. :", txt_Phone).above()}})
             .caption(QString())},
        {Cell("Address :", txt_Address).span(2), {lbl_RoomNo}},
        {{"On Accoun&t of : ( Doctor Name : )", dbc_Accountof}}};
    rows += parts.afterDoctor;
    rows += QList<frame::Row>{
        {{"Receipt Type :", dbc_Receipt}},
        {Cell::group({{Cell("Amount", txt_Amount).above(), Cell("Concession", txt_Concession).above(),
                       Cell("Total Amount", txt_TotalAmount).above(), Cell(lbl_DrPercent, txt_DrPercent).above(),
                       Cell(lbl_DrAmount, txt_DrAmount).above(), Cell(lbl_NetAmount, txt_NetAmount).above()}})
             .caption(QString())},
        {parts.remarksEnter ? Cell("Remarks :", txt_Remarks).enterTo(parts.remarksEnter) : Cell("Remarks :", txt_Remarks)}};
    if (parts.visit.isEmpty())
        rows << frame::Row{Cell("", Chk_Paid).saveOnEnter()};
    else
        rows += parts.visit;
    rows << frame::Row{Cell("", Slot::AutoPrint), {Slot::PrintStyle}};
    rows += parts.last;
    describe({.heading = QLatin1String(variant_.heading),
              .rows = rows,
              .tabAfter = parts.tabAfter,
              .focus = {.afterNew = parts.afterNew ? parts.afterNew : frame::FocusTarget(firstPatientBox()),
                        .afterEdit = parts.afterEdit ? parts.afterEdit : frame::FocusTarget(firstPatientBox())}});
}

QWidget* ReceiptBookForm::firstPatientBox() const {
    return variant_.registersPatient ? static_cast<QWidget*>(dbc_Patient) : txt_PatientID;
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
    db::Connection& c = db::current();
    dbc_Shift->fill(c, QStringLiteral("SELECT ShiftID, ShiftTitle FROM gen_ShiftInfo WHERE (Discontinue = 0)"), {},
                    QStringLiteral("ShiftTitle"), QStringLiteral("ShiftID"));
    dbc_Shift->setCurrentIndex(dbc_Shift->count() > 0 ? 0 : -1);
    dbc_Patient->fill(c,
                      QStringLiteral("SELECT DISTINCT PatientName, PatientID FROM gen_PatientsInfo ORDER BY PatientName"),
                      {}, QStringLiteral("PatientName"), QStringLiteral("PatientID"));
    dbc_Patient->clearChoice();
    dbc_Receipt->fill(c,
                      QStringLiteral("SELECT ReceiptTypeID, ReceiptTypeTitle FROM gen_ReceiptTypesInfo "
                                     "WHERE (Discontinue = 0) AND RDType IN (0, 1) ORDER BY ReceiptTypeTitle"),
                      {}, QStringLiteral("ReceiptTypeTitle"), QStringLiteral("ReceiptTypeID"));
    dbc_Receipt->clearChoice();
    const QString doctors =
        variant_.doctorsOfReceiptSectors
            ? QStringLiteral("SELECT PartyID, PartyTitle FROM gen_PartiesInfo WHERE (Discontinue = 0) "
                             "AND SectorID IN (SELECT SectorID FROM gen_SectorInfo WHERE ShowInReceipt = 1) "
                             "ORDER BY PartyTitle")
            : QStringLiteral("SELECT PartyID, PartyTitle FROM gen_PartiesInfo WHERE (Discontinue = 0) ORDER BY PartyTitle");
    dbc_Accountof->fill(c, doctors, {}, QStringLiteral("PartyTitle"), QStringLiteral("PartyID"));
    dbc_Accountof->clearChoice();
}

void ReceiptBookForm::clearRecord() {
    dbc_Patient->clearChoice();
    dbc_Patient->setEditText(QString());
    Cbo_Gender->setCurrentIndex(0);
    for (QLineEdit* box : {txt_Age, txt_NICNo, txt_Phone, txt_Address})
        box->clear();
    lbl_RoomNo->clear();
    Chk_NewEntry->setChecked(false);
    const bool share = gShowDrPercentage != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_DrPercent, txt_DrPercent, lbl_DrAmount, txt_DrAmount,
                                                      lbl_NetAmount, txt_NetAmount})
        w->setVisible(share);
}

void ReceiptBookForm::enableFields(bool enabled) {
    if (!variant_.registersPatient)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{dbc_Patient, Cbo_Gender, txt_Age, txt_NICNo, txt_Phone,
                                                      txt_Address})
        w->setEnabled(enabled);
    // Only a new receipt registers a patient: an edit keeps the receipt's patient.
    Chk_NewEntry->setEnabled(enabled && FormMode() == ModeNew);
}

void ReceiptBookForm::showRecord(const db::RecordSet& record) {
    LoadPatient(record.isNull(QStringLiteral("PatientID")) ? 0 : record.integer(QStringLiteral("PatientID")));
    // The receipt's own doctor, not the admission's.
    dbc_Accountof->setBoundText(KeyText(record.value(QStringLiteral("PartyID"))));
}

void ReceiptBookForm::LoadPatient(qint64 patientId) {
    if (patientId <= 0)
        return;
    db::Connection& c = db::current();
    const QScopedValueRollback<bool> loading(loadingPatient_, true);
    const db::RecordSet p = c.query(QStringLiteral("SELECT PatientID, PatientName, Age, Gender, NICNo, PhoneNo, Address, "
                                                   "Type FROM gen_PatientsInfo WHERE PatientID = ?"),
                                    {patientId});
    if (!p.isEmpty()) {
        dbc_Patient->setBoundText(QString::number(patientId));
        dbc_Patient->setEditText(p.text(QStringLiteral("PatientName")));
        txt_Age->setText(p.text(QStringLiteral("Age")));
        Cbo_Gender->setCurrentIndex(p.isNull(QStringLiteral("Gender")) ? 0
                                                                       : qBound(0, int(p.integer(QStringLiteral("Gender"))), 1));
        txt_NICNo->setText(p.text(QStringLiteral("NICNo")));
        txt_Phone->setText(p.text(QStringLiteral("PhoneNo")));
        txt_Address->setText(p.text(QStringLiteral("Address")));
    } else {
        txt_Age->setText(QStringLiteral("1"));
        Cbo_Gender->setCurrentIndex(0);
        for (QLineEdit* box : {txt_NICNo, txt_Phone, txt_Address})
            box->clear();
    }
    patientShown(p.isEmpty() || p.isNull(QStringLiteral("Type")) ? 0 : int(p.integer(QStringLiteral("Type"))));
    if (!variant_.admissionLookup)
        return;
    // The patient's latest open admission: its room, and its doctor proposed.
    const db::RecordSet stay = c.query(QStringLiteral("SELECT RoomTitle, PartyID FROM vw_PatientsCurrentStatus "
                                                      "WHERE PatientID = ? AND DischargeDate IS NULL "
                                                      "ORDER BY AdmitID DESC"),
                                       {patientId});
    if (!stay.isEmpty()) {
        lbl_RoomNo->setText(stay.text(QStringLiteral("RoomTitle")));
        if (variant_.admissionDoctor)
            dbc_Accountof->setBoundText(KeyText(stay.value(QStringLiteral("PartyID"))));
    } else {
        lbl_RoomNo->clear();
        if (variant_.admissionDoctor)
            dbc_Accountof->clearChoice();
    }
}

void ReceiptBookForm::patientTyped() {
    if (!entering())
        return;
    guarded(QStringLiteral("reading the patient"), [this] {
        bool ok = false;
        const qint64 id = txt_PatientID->text().trimmed().toLongLong(&ok);
        const qint64 patientId = ok ? id : 0;
        // A number no patient has keeps the name typed for a new patient.
        const QString typedName = variant_.registersPatient ? dbc_Patient->currentText() : QString();
        {
            const QScopedValueRollback<bool> loading(loadingPatient_, true);
            dbc_Patient->setBoundText(QString::number(patientId));
        }
        if (!dbc_Patient->hasChoice())
            dbc_Patient->setEditText(typedName);
        LoadPatient(patientId);
    });
}

void ReceiptBookForm::patientChosen() {
    // A name chosen for a new patient loads nobody.
    if (loadingPatient_ || !entering() || Chk_NewEntry->isChecked() || !dbc_Patient->hasFocus() ||
        !dbc_Patient->hasChoice())
        return;
    loadChosenPatient();
}

void ReceiptBookForm::loadChosenPatient() {
    guarded(QStringLiteral("reading the patient"), [this] {
        txt_PatientID->setText(QString::number(dbc_Patient->boundId()));
        LoadPatient(dbc_Patient->boundId());
    });
}

double ReceiptBookForm::boxValue(const QLineEdit* box) const { return box->text().trimmed().toDouble(); }

void ReceiptBookForm::setBox(QLineEdit* box, double value) {
    if (const frame::Field* f = fieldTable().fieldOf(box))
        frame::FieldTable::setValue(*f, value);
}

void ReceiptBookForm::showAmounts(double total, double percent, double drAmount, double net, const QLineEdit* typed) {
    setBox(txt_TotalAmount, total);
    // The box being typed in keeps its text unless a limit changed its value.
    if (typed != txt_DrPercent || boxValue(txt_DrPercent) != percent)
        setBox(txt_DrPercent, percent);
    if (typed != txt_DrAmount || boxValue(txt_DrAmount) != drAmount)
        setBox(txt_DrAmount, drAmount);
    setBox(txt_NetAmount, net);
}

void ReceiptBookForm::amountsTyped(QLineEdit* box) {
    // A text that is no number (pasted "nan" or "inf") stays in its box alone, for the save to
    // refuse by its caption, rather than spread into the amounts computed from it.
    if (!entering() || !std::isfinite(boxValue(box)))
        return;
    const double amount = boxValue(txt_Amount);
    const double concession = boxValue(txt_Concession);
    const ReceiptAmounts a = box == txt_DrAmount ? FromShare(amount, concession, boxValue(txt_DrAmount))
                                                 : ComputeAmounts(amount, concession, boxValue(txt_DrPercent));
    // Amount or concession typed: the percent box keeps what it showed (empty stays empty).
    const bool percentKept = (box == txt_Amount || box == txt_Concession) && boxValue(txt_DrPercent) == a.drPercent;
    showAmounts(a.total, a.drPercent, a.drAmount, a.net, percentKept ? txt_DrPercent : box);
}

void ReceiptBookForm::applyPercentRule(const ui::DataCombo* changed) {
    guarded(QStringLiteral("reading the doctor's share"), [this, changed] {
        db::Connection& c = db::current();
        const auto typeCalculates = [&] {
            if (!dbc_Receipt->hasChoice())
                return false;
            const QVariant calculate =
                c.scalar(QStringLiteral("SELECT CalculateDrPercent FROM gen_ReceiptTypesInfo WHERE ReceiptTypeID = ?"),
                         {dbc_Receipt->boundId()});
            return !calculate.isNull() && calculate.toInt() != 0;
        };
        double percent = 0;
        if (variant_.percentRule == PercentRule::DoctorWhenTypeCalculates) {
            if (typeCalculates())
                percent = ledger::GetPartyDrPercent(c, dbc_Accountof->boundId()).toDouble();
        } else if (changed == dbc_Accountof) {
            if (dbc_Accountof->hasChoice())
                percent = ledger::GetPartyDrPercent(c, dbc_Accountof->boundId()).toDouble();
        } else if (typeCalculates()) {
            percent = lastReceiptPercent(c);
        }
        const ReceiptAmounts a = ComputeAmounts(boxValue(txt_Amount), boxValue(txt_Concession), percent);
        showAmounts(a.total, a.drPercent, a.drAmount, a.net, nullptr);
    });
}

double ReceiptBookForm::lastReceiptPercent(db::Connection& c) const {
    // Receipts of every kind and session; the newest counts.
    db::Statement s(QStringLiteral("SELECT r.DrPercent FROM data_ReceiptsInfo r WHERE r.ReceiptTypeID = ?"),
                    {dbc_Receipt->boundId()});
    if (dbc_Accountof->hasChoice())
        s.add(QStringLiteral(" AND r.PartyID = ?"), {dbc_Accountof->boundId()});
    s.add(QStringLiteral(" ORDER BY r.ReceiptID DESC LIMIT 1"));
    const db::RecordSet last = c.query(s.sql, s.params);
    return last.isEmpty() ? 0 : last.value(QStringLiteral("DrPercent")).toDouble();
}

QList<frame::Check> ReceiptBookForm::saveChecks() {
    using frame::Check;
    bool ok = false;
    const qint64 patientId = txt_PatientID->text().trimmed().toLongLong(&ok);
    const double amount = boxValue(txt_Amount);
    const double concession = boxValue(txt_Concession);
    QList<Check> checks{Check::Session, Check::RequiredFields, Check::Number, Check::SessionStart};
    checks += patients::PatientBlockChecks({txt_PatientID, dbc_Patient, txt_Age, txt_Phone, txt_Address},
                                           ok && patientId > 0);
    // A receipt names a registered patient unless it registers its own.
    const bool registering = variant_.registersPatient && Chk_NewEntry->isChecked();
    checks += QList<Check>{
        {dbc_Accountof->hasChoice(), QStringLiteral("On Account of ( Doctor Name ) is missing..."), dbc_Accountof},
        {dbc_Receipt->hasChoice(), QStringLiteral("Receipt Type is missing..."), dbc_Receipt}};
    // The amounts as the calculator and the ledger can take them: a share beyond the total is
    // capped, so only the amount and the concession have a size limit.
    const struct {
        QString caption;
        QLineEdit* box;
        bool limited;
    } amounts[] = {{QStringLiteral("Amount"), txt_Amount, true},
                   {QStringLiteral("Concession"), txt_Concession, true},
                   {lbl_DrPercent->text(), txt_DrPercent, false},
                   {lbl_DrAmount->text(), txt_DrAmount, false}};
    for (const auto& a : amounts) {
        const QString refusal = AmountRefusal(a.caption, boxValue(a.box), a.limited);
        checks << Check{refusal.isEmpty(), refusal, a.box};
    }
    checks += QList<Check>{
        {amount > 0, QStringLiteral("Invalid or Missing Amount"), txt_Amount},
        {concession <= amount, QStringLiteral("Concession Can't Be Greater Than Amount..."), txt_Concession},
        {[=] { return registering || patients::PatientExists(db::current(), patientId); },
         QStringLiteral("Invalid Patient ID..."), txt_PatientID, QStringLiteral("Repetation Discouraged")},
        Check::step([=, this] {
            // What is stored is consistent whatever the boxes were left showing.
            const ReceiptAmounts a =
                SettledAmounts(amount, concession, boxValue(txt_DrPercent), boxValue(txt_DrAmount));
            setBox(txt_Amount, a.amount);
            setBox(txt_Concession, a.concession);
            showAmounts(a.total, a.drPercent, a.drAmount, a.net, nullptr);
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

void ReceiptBookForm::startNew() {
    proposedRemarks_ = defaultRemarks();
    txt_Remarks->setPlainText(proposedRemarks_);
    if (variant_.registersPatient) {
        Chk_NewEntry->setChecked(variant_.newEntryAtNew);
        // The number a new patient would get; the save takes it again.
        txt_PatientID->setText(QString::number(patients::GetNextPatientID(db::current())));
    }
}

void ReceiptBookForm::startEdit() {
    // The date and the amounts of a stored receipt may be reserved to the administrator.
    if (variant_.amountsReservable && gAmountChangeInVouchers == 1 && login::LoginManager::instance().UserCode() != 1)
        for (QWidget* w : std::initializer_list<QWidget*>{dtp_Date, txt_Amount, txt_Concession, txt_DrPercent,
                                                          txt_DrAmount})
            w->setEnabled(false);
}

qint64 ReceiptBookForm::nextNumber(db::Connection& c, qint64 sessionId) {
    return GetNextReceiptVNo(c, sessionId, ReceiptSeries::Receipts);
}

qint64 ReceiptBookForm::insertRecord(db::Connection& c) {
    // The remarks New proposed name the number shown then; the stored number is the one taken now.
    if (frame::cleanText(txt_Remarks->toPlainText()) == frame::cleanText(proposedRemarks_)) {
        proposedRemarks_ = defaultRemarks();
        txt_Remarks->setPlainText(proposedRemarks_);
    }
    if (variant_.registersPatient)
        writePatient(c);
    const qint64 id = InsertReceipt(c, fieldTable(),
                                    QList<frame::ColumnValue>{{QStringLiteral("ReceiptVNo"), number()},
                                                              {QStringLiteral("SessionID"), sessionId()},
                                                              {QStringLiteral("Type"), kReceiptType}} +
                                        fixedColumns());
    writeItems(c, id, false);
    return id;
}

void ReceiptBookForm::updateRecord(db::Connection& c, qint64 key) {
    if (variant_.registersPatient)
        writePatient(c);
    UpdateReceipt(c, key, fieldTable(), fixedColumns());
    writeItems(c, key, true);
}

QList<frame::ColumnValue> ReceiptBookForm::fixedColumns() const {
    // Without a unit list the receipt is the workstation's, so its posting has a real unit.
    if (variant_.businessUnitList)
        return {};
    return {{QStringLiteral("BUID"), qint64(gMyBusinessUnitID)}};
}

void ReceiptBookForm::writePatient(db::Connection& c) {
    patients::PatientDetails d;
    d.name = frame::cleanText(dbc_Patient->currentText());
    d.age = frame::cleanText(txt_Age->text());
    d.gender = qMax(0, Cbo_Gender->currentIndex());
    d.nicNo = frame::cleanText(txt_NICNo->text());
    d.phoneNo = frame::cleanText(txt_Phone->text());
    d.address = frame::cleanText(txt_Address->text());
    completePatient(d);
    if (Chk_NewEntry->isChecked()) {
        // Taken under the patient numbers' lock: never a number another workstation took since New.
        const qint64 id = patients::TakeNextPatientID(c);
        txt_PatientID->setText(QString::number(id));
        patients::InsertPatient(c, id, d);
        return;
    }
    const qint64 id = patients::LeadingNumber(txt_PatientID->text());
    // Removed by another workstation since the check.
    if (!patients::PatientExists(c, id))
        throw db::SaveRefused(QStringLiteral("Invalid Patient ID..."), QStringLiteral("Repetation Discouraged"), true);
    patients::UpdatePatientWhenChanged(c, id, d);
}

void ReceiptBookForm::deleteRecord(db::Connection& c, qint64 key) { DeleteReceiptRows(c, key); }

std::unique_ptr<DocumentPosting> ReceiptBookForm::createPosting() { return std::make_unique<Cls_Sales2>(); }

std::optional<report::PrintJob> ReceiptBookForm::printJob() {
    SlipRequest r;
    r.receiptId = currentKey();
    r.styleIndex = Cbo_PrintStyle->currentIndex();
    r.roomText = lbl_RoomNo->text();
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
                       .registersPatient = true,
                       .businessUnitList = false,
                       .admissionLookup = false,
                       .doctorsOfReceiptSectors = false,
                       .percentRule = PercentRule::DoctorOrLastReceipt,
                       .slips = &ReceiptBookBSlips(),
                       .amountsReservable = false},
                      parent) {
    describeBook({});
}

} // namespace receipts
