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
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <cmath>

namespace receipts {

namespace {

const QString kReceiptType = QStringLiteral("REC");

DocumentForm::Options receiptBookOptions(const SlipBook& slips) {
    DocumentForm::Options o;
    o.tableName = QStringLiteral("data_ReceiptsInfo");
    o.keyColumn = QStringLiteral("ReceiptID");
    o.menuKey = QStringLiteral("mnuRecBookVoucher");
    o.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("DailyBalances"),
                       {QStringLiteral("gen_PartiesInfo"),
                        QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")}};
    o.audit = ReceiptAudit();
    o.numberColumn = QStringLiteral("ReceiptVNo");
    o.numberSeries = SeriesLockName(ReceiptSeries::Receipts);
    o.remarksPrefix = QStringLiteral("Receipt Book V.No. ");
    o.dateColumn = QStringLiteral("ReceiptDate");
    o.kindCondition = QStringLiteral("Type = 'REC'");
    o.readOnlyColumn = QStringLiteral("ReadOnly");
    o.sessionFixed = true;
    o.reloadCombosAfterSave = true;
    o.printStyles = slips.entries();
    // A default that names no entry of the list opens on the first style.
    o.printStyleStart = gDefaultReceivePrintStyle >= 0 && gDefaultReceivePrintStyle < o.printStyles.size()
                            ? int(gDefaultReceivePrintStyle)
                            : 0;
    o.autoPrintDefault = gAutoPrint;
    o.postingAddKind = QStringLiteral("Receipt Book");
    o.postingUpdateKind = QStringLiteral("Receipt");
    o.postingDeleteKind = QStringLiteral("Receipts");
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
    : DocumentForm(receiptBookOptions(*variant.slips), parent), variant_(variant), search_(this) {
    setObjectName(QLatin1String(variant.name));
    setWindowTitle(QLatin1String(variant.caption));
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
        outer->insertWidget(0, frame::makeCaptionLabel(this, QLatin1String(variant.heading)));

    QFormLayout* form = headerLayout();
    QWidget* header = txt_VNo->parentWidget();
    setFieldsFrame(header);
    const auto relabel = [form](QWidget* field, const QString& text) {
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(field)))
            l->setText(text);
    };
    if (QLayoutItem* numberLabel = form->itemAt(0, QFormLayout::LabelRole))
        if (auto* l = qobject_cast<QLabel*>(numberLabel->widget())) {
            l->setText(QStringLiteral("&Receipt No.#"));
            l->setBuddy(txt_VNo);
        }
    txt_VNo->setMaxLength(10);
    txt_VNo->setAlignment(Qt::AlignCenter);
    ui::NumericKeyFilter(txt_VNo);
    relabel(dbc_Session, QStringLiteral("Session :"));
    relabel(dtp_Date, QStringLiteral("Date :"));

    dbc_Shift = ui::make<ui::DataCombo>(header, "dbc_Shift");
    form->addRow(QStringLiteral("Shift :"), dbc_Shift);
    Chk_NewEntry = ui::make<QCheckBox>(header, "Chk_NewEntry", QStringLiteral("New Entry"));
    Chk_NewEntry->setEnabled(false);
    if (variant.businessUnitList) {
        dbc_BusinessUnit = ui::make<ui::DataCombo>(header, "dbc_BusinessUnit");
        auto* unitRow = new QHBoxLayout();
        unitRow->addWidget(dbc_BusinessUnit, 1);
        unitRow->addWidget(Chk_NewEntry);
        form->addRow(QStringLiteral("Bs.Unit:"), unitRow);
    } else {
        form->addRow(QString(), Chk_NewEntry);
    }

    // The patient: the number typed, the rest typed too or shown as registered.
    txt_PatientID = ui::makeLine(header, "txt_PatientID", 12);
    dbc_Patient = ui::make<ui::DataCombo>(header, "dbc_Patient");
    dbc_Patient->setFreeText(true);
    auto* patientRow = new QHBoxLayout();
    patientRow->addWidget(txt_PatientID);
    patientRow->addWidget(dbc_Patient, 3);
    form->addRow(QLatin1String(variant.patientLabel), patientRow);
    Cbo_Gender = ui::make<QComboBox>(header, "Cbo_Gender");
    Cbo_Gender->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    txt_Age = ui::makeLine(header, "txt_Age", 10);
    // A typed age is kept as text ("6 months").
    if (!variant.registersPatient)
        ui::NumericKeyFilter(txt_Age);
    txt_NICNo = ui::makeLine(header, "txt_NICNo", 30);
    txt_Phone = ui::makeLine(header, "txt_Phone", 30);
    txt_Address = ui::makeLine(header, "txt_Address", 150);
    auto* personRow = new QGridLayout();
    const auto personCell = [&](int column, const QString& label, QWidget* box) {
        personRow->addWidget(new QLabel(label, header), 0, column);
        personRow->addWidget(box, 1, column);
    };
    personCell(0, QStringLiteral("Gender :"), Cbo_Gender);
    personCell(1, QStringLiteral("Age :"), txt_Age);
    personCell(2, QStringLiteral("N.I.C. No. :"), txt_NICNo);
    personCell(3, QStringLiteral("Phone No. :"), txt_Phone);
    form->addRow(QString(), personRow);
    lbl_RoomNo = ui::make<QLabel>(header, "lbl_RoomNo");
    auto* addressRow = new QHBoxLayout();
    addressRow->addWidget(txt_Address, 1);
    addressRow->addWidget(lbl_RoomNo);
    form->addRow(QStringLiteral("Address :"), addressRow);
    for (QWidget* w : std::initializer_list<QWidget*>{dbc_Patient, Cbo_Gender, txt_Age, txt_NICNo, txt_Phone,
                                                      txt_Address})
        w->setEnabled(false);

    dbc_Accountof = ui::make<ui::DataCombo>(header, "dbc_Accountof");
    form->addRow(QStringLiteral("On Accoun&t of : ( Doctor Name : )"), dbc_Accountof);
    dbc_Receipt = ui::make<ui::DataCombo>(header, "dbc_Receipt");
    form->addRow(QStringLiteral("Receipt Type :"), dbc_Receipt);

    auto* amounts = new QGridLayout();
    const auto amountCell = [&](int column, QLabel* label, QLineEdit* box) {
        amounts->addWidget(label, 0, column);
        amounts->addWidget(box, 1, column);
    };
    txt_Amount = receiptAmountBox(header, "txt_Amount");
    txt_Concession = receiptAmountBox(header, "txt_Concession");
    txt_TotalAmount = receiptAmountBox(header, "txt_TotalAmount");
    txt_DrPercent = receiptAmountBox(header, "txt_DrPercent");
    txt_DrAmount = receiptAmountBox(header, "txt_DrAmount");
    txt_NetAmount = receiptAmountBox(header, "txt_NetAmount");
    lbl_DrPercent = ui::make<QLabel>(header, "lbl_DrPercent", QStringLiteral("Dr. % age"));
    lbl_DrAmount = ui::make<QLabel>(header, "lbl_DrAmount", QStringLiteral("Dr. Amount"));
    lbl_NetAmount = ui::make<QLabel>(header, "lbl_NetAmount", QStringLiteral("Net Amount"));
    amountCell(0, new QLabel(QStringLiteral("Amount"), header), txt_Amount);
    amountCell(1, new QLabel(QStringLiteral("Concession"), header), txt_Concession);
    amountCell(2, new QLabel(QStringLiteral("Total Amount"), header), txt_TotalAmount);
    amountCell(3, lbl_DrPercent, txt_DrPercent);
    amountCell(4, lbl_DrAmount, txt_DrAmount);
    amountCell(5, lbl_NetAmount, txt_NetAmount);
    form->addRow(QString(), amounts);

    txt_Remarks = ui::make<ui::MemoBox>(header, "txt_Remarks");
    txt_Remarks->setMaxLength(250);
    txt_Remarks->setFixedHeight(txt_Remarks->fontMetrics().height() * 3 + 12);
    form->addRow(QStringLiteral("Remarks :"), txt_Remarks);
    Chk_Paid = ui::make<QCheckBox>(header, "Chk_Paid", QStringLiteral("Receipt Paid"));
    form->addRow(QString(), Chk_Paid);

    using frame::FieldKind;
    QList<frame::Field> fields{{QStringLiteral("ShiftID"), dbc_Shift, FieldKind::Lookup}};
    if (dbc_BusinessUnit)
        fields.push_back({QStringLiteral("BUID"), dbc_BusinessUnit, FieldKind::Lookup});
    fields.append({{QStringLiteral("PatientID"), txt_PatientID, FieldKind::Number},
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
    setFields(fields);
    // New carries these over from the receipt shown.
    QList<QWidget*> kept{dbc_Shift, dbc_Accountof, dbc_Receipt};
    if (dbc_BusinessUnit)
        kept << dbc_BusinessUnit;
    setKeptOnClear(kept);
    setEnterTarget(Chk_Paid, cmd_New);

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
        // A new patient's name comes next; a registered one is given by number.
        setEnterTarget(Chk_NewEntry, [this]() -> QWidget* {
            return Chk_NewEntry->isChecked() ? static_cast<QWidget*>(dbc_Patient) : txt_PatientID;
        });
    }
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
        Cbo_PrintStyle->setCurrentIndex(qBound(0, document().printStyleStart, Cbo_PrintStyle->count() - 1));
    db::Connection& c = db::current();
    dbc_Shift->fill(c, QStringLiteral("SELECT ShiftID, ShiftTitle FROM gen_ShiftInfo WHERE (Discontinue = 0)"), {},
                    QStringLiteral("ShiftTitle"), QStringLiteral("ShiftID"));
    dbc_Shift->setCurrentIndex(dbc_Shift->count() > 0 ? 0 : -1);
    if (dbc_BusinessUnit) {
        dbc_BusinessUnit->fill(c,
                               QStringLiteral("SELECT BusinessUnitID, BusinessUnitTitle FROM gen_BusinessUnitsInfo "
                                              "WHERE (Discontinue = 0) ORDER BY BusinessUnitID"),
                               {}, QStringLiteral("BusinessUnitTitle"), QStringLiteral("BusinessUnitID"));
        dbc_BusinessUnit->setCurrentIndex(dbc_BusinessUnit->count() > 0 ? 0 : -1);
    }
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

bool ReceiptBookForm::validate() {
    bool ok = false;
    const qint64 patientId = txt_PatientID->text().trimmed().toLongLong(&ok);
    const double amount = boxValue(txt_Amount);
    const double concession = boxValue(txt_Concession);
    QList<frame::SaveCheck> checks{
        {number() > 0, QStringLiteral("Invalid or Missing V.No."), txt_VNo},
        {dtp_Date->date() >= gSessionFrom, QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."),
         dtp_Date}};
    checks += patients::PatientBlockChecks({txt_PatientID, dbc_Patient, txt_Age, txt_Phone, txt_Address},
                                           ok && patientId > 0);
    checks += QList<frame::SaveCheck>{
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
        checks << frame::SaveCheck{refusal.isEmpty(), refusal, a.box};
    }
    checks += QList<frame::SaveCheck>{
        {amount > 0, QStringLiteral("Invalid or Missing Amount"), txt_Amount},
        {concession <= amount, QStringLiteral("Concession Can't Be Greater Than Amount..."), txt_Concession}};
    if (!frame::passChecks(checks))
        return false;
    // A receipt names a registered patient unless it registers its own.
    const bool registering = variant_.registersPatient && Chk_NewEntry->isChecked();
    if (!registering && !patients::PatientExists(db::current(), patientId))
        return frame::refuseSave(QStringLiteral("Invalid Patient ID..."), txt_PatientID,
                                 QStringLiteral("Repetation Discouraged"));
    // What is stored is consistent whatever the boxes were left showing.
    const ReceiptAmounts a = SettledAmounts(amount, concession, boxValue(txt_DrPercent), boxValue(txt_DrAmount));
    setBox(txt_Amount, a.amount);
    setBox(txt_Concession, a.concession);
    showAmounts(a.total, a.drPercent, a.drAmount, a.net, nullptr);
    return true;
}

QWidget* ReceiptBookForm::firstField() const {
    return variant_.registersPatient ? static_cast<QWidget*>(dbc_Patient) : txt_PatientID;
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

qint64 ReceiptBookForm::insertDocument(db::Connection& c, qint64 number) {
    // The remarks New proposed name the number shown then; the stored number is the one taken now.
    if (frame::cleanText(txt_Remarks->toPlainText()) == frame::cleanText(proposedRemarks_)) {
        proposedRemarks_ = defaultRemarks();
        txt_Remarks->setPlainText(proposedRemarks_);
    }
    if (variant_.registersPatient)
        writePatient(c);
    const qint64 id = InsertReceipt(c, fieldTable(),
                                    QList<frame::ColumnValue>{{QStringLiteral("ReceiptVNo"), number},
                                                              {QStringLiteral("SessionID"), sessionId()},
                                                              {QStringLiteral("Type"), kReceiptType}} +
                                        fixedColumns());
    writeItems(c, id, false);
    return id;
}

void ReceiptBookForm::updateDocument(db::Connection& c, qint64 key) {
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

void ReceiptBookForm::deleteDocument(db::Connection& c, qint64 key) { DeleteReceiptRows(c, key); }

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
    : ReceiptBookForm({"frm_ReceiptBookVoucherA", " Receipt Book Voucher - A", "Receipt Book Voucher"}, parent) {}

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
    // Book B's own order: the shift before the date, and the print controls Auto Print first.
    setFocusOrder({dbc_Session,     dbc_Shift,     dtp_Date,      txt_VNo,        cmd_GO,        Chk_NewEntry,
                   txt_PatientID,   dbc_Patient,   Cbo_Gender,    txt_Age,        txt_NICNo,     txt_Phone,
                   txt_Address,     dbc_Accountof, dbc_Receipt,   txt_Amount,     txt_Concession, txt_TotalAmount,
                   txt_DrPercent,   txt_DrAmount,  txt_NetAmount, txt_Remarks,    Chk_Paid,      chk_AutoPrint,
                   Cbo_PrintStyle,  cmd_First,     cmd_Previous,  cmd_Next,       cmd_Last,      cmd_New,
                   cmd_Edit,        cmd_Delete,    cmd_Search,    cmd_Print,      cmd_Close});
}

} // namespace receipts
