#include "receipts/frm_ReceiptBookVoucher.h"

#include "frame/SharedLookups.h"
#include "patients/PatientRecords.h"
#include "platform/db/Connection.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "receipts/ReceiptItems.h"
#include "search/mod_Search.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <utility>

namespace receipts {

ReceiptBookForm::Variant frm_ReceiptBookVoucher::plainBook() {
    Variant v;
    v.name = "frm_ReceiptBookVoucher";
    v.caption = " Receipt Book Voucher - B";
    v.heading = "Receipt Book Voucher";
    v.patientLabel = "MR # - Patient Name :";
    v.registersPatient = true;
    v.businessUnitList = false;
    v.doctorsOfReceiptSectors = false;
    v.admissionDoctor = false;
    v.newEntryAtNew = false;
    v.percentRule = PercentRule::DoctorOrLastReceipt;
    v.slips = &PlainReceiptBookSlips();
    v.amountsReservable = false;
    return v;
}

frm_ReceiptBookVoucher::frm_ReceiptBookVoucher(QWidget* parent) : ReceiptBookForm(plainBook(), parent) {
    QFormLayout* form = headerLayout();
    QWidget* header = txt_VNo->parentWidget();

    // The panel company under the doctor, where Enter takes it.
    dbc_PanelCompany = ui::make<ui::DataCombo>(header, "dbc_PanelCompany");
    int doctorRow = -1;
    form->getWidgetPosition(dbc_Accountof, &doctorRow, nullptr);
    form->insertRow(doctorRow + 1, QStringLiteral("Panel Company :"), dbc_PanelCompany);
    Cbo_OPD = ui::make<QComboBox>(header, "Cbo_OPD");
    Cbo_OPD->addItems({QStringLiteral("OPD"), QStringLiteral("In Door")});
    dbc_XOpr = ui::make<ui::DataCombo>(header, "dbc_XOpr");
    dbc_XSize = ui::make<ui::DataCombo>(header, "dbc_XSize");
    // "New Entry" beside the shift and "Receipt Paid" on the visit row, in the order Enter takes
    // them, so the window fits a screen 800 pixels high.
    const auto takeOut = [form](QWidget* field) {
        int row = -1;
        form->getWidgetPosition(field, &row, nullptr);
        const QFormLayout::TakeRowResult taken = form->takeRow(row);
        QWidget* label = taken.labelItem ? taken.labelItem->widget() : nullptr;
        delete taken.labelItem;
        delete taken.fieldItem;
        return std::pair{row, label};
    };
    delete takeOut(Chk_NewEntry).second;
    const auto [shiftRow, shiftLabel] = takeOut(dbc_Shift);
    auto* shiftLine = new QHBoxLayout();
    shiftLine->addWidget(dbc_Shift, 1);
    shiftLine->addWidget(Chk_NewEntry);
    form->insertRow(shiftRow, shiftLabel, shiftLine);
    delete takeOut(Chk_Paid).second;
    auto* visitRow = new QHBoxLayout();
    visitRow->addWidget(Cbo_OPD);
    visitRow->addWidget(Chk_Paid);
    auto* operatorLabel = new QLabel(QStringLiteral("X-Ray Opera&tor"), header);
    operatorLabel->setBuddy(dbc_XOpr);
    visitRow->addWidget(operatorLabel);
    visitRow->addWidget(dbc_XOpr, 2);
    visitRow->addWidget(new QLabel(QStringLiteral("X-Ray Film Size"), header));
    visitRow->addWidget(dbc_XSize, 1);
    form->addRow(QString(), visitRow);

    Lst_Group = ui::make<QListWidget>(header, "Lst_Group");
    Lst_Group->setSelectionMode(QAbstractItemView::MultiSelection);
    Lst_Group->setFixedHeight(Lst_Group->fontMetrics().height() * 4 + 8);
    Cmd_Insert = ui::make<QPushButton>(header, "Cmd_Insert", QStringLiteral("&insert"));
    auto* itemsRow = new QHBoxLayout();
    itemsRow->addWidget(Lst_Group, 1);
    itemsRow->addWidget(Cmd_Insert, 0, Qt::AlignTop);
    form->addRow(QString(), itemsRow);

    // New carries over the shift and the panel company; the doctor and the type are chosen anew.
    setKeptOnClear({dbc_Shift, dbc_PanelCompany});
    using frame::FieldKind;
    setFields({{QStringLiteral("PanelCompanyID"), dbc_PanelCompany, FieldKind::LookupOrZero},
               {QStringLiteral("XOpr"), dbc_XOpr, FieldKind::Lookup},
               {QStringLiteral("XSize"), dbc_XSize, FieldKind::Lookup},
               {QStringLiteral("OPD"), Cbo_OPD, FieldKind::ListIndex}});

    // The panel company follows the doctor, Insert the receipt type, the visit details the
    // remarks; the item list comes after every other control, the buttons included.
    setFocusOrder({dbc_Session,    dbc_Shift,       dtp_Date,        txt_VNo,       cmd_GO,        Chk_NewEntry,
                   txt_PatientID,  dbc_Patient,     Cbo_Gender,      txt_Age,       txt_NICNo,     txt_Phone,
                   txt_Address,    dbc_Accountof,   dbc_PanelCompany, dbc_Receipt,  Cmd_Insert,    txt_Amount,
                   txt_Concession, txt_TotalAmount, txt_DrPercent,   txt_DrAmount,  txt_NetAmount, txt_Remarks,
                   Cbo_OPD,        Chk_Paid,        dbc_XOpr,        dbc_XSize,     chk_AutoPrint, Cbo_PrintStyle,
                   cmd_First,      cmd_Previous,    cmd_Next,        cmd_Last,      cmd_New,       cmd_Edit,
                   cmd_Delete,     cmd_Search,      cmd_Print,       cmd_Close,     Lst_Group});
    setEnterTarget(txt_Remarks, Cbo_OPD);
    // The other receipt books go on from Paid to Save; here the X-ray details come next.
    setEnterTarget(Chk_Paid, dbc_XOpr);

    connect(Cmd_Insert, &QPushButton::clicked, this, &frm_ReceiptBookVoucher::Insert);
    // Another registered patient chosen by name: the items are priced anew, so is the amount.
    connect(dbc_Patient, &ui::DataCombo::choiceChanged, this, [this] {
        if (FormMode() == ModeBrowse || !dbc_Patient->hasFocus() || Chk_NewEntry->isChecked() ||
            !dbc_Patient->hasChoice())
            return;
        txt_Amount->setText(QStringLiteral("0"));
        CalculateAmounts();
    });
    connect(dbc_Receipt, &ui::DataCombo::choiceChanged, this, &frm_ReceiptBookVoucher::receiptTypeChosen);
    search::ConnectSearchList(dbc_PanelCompany, [] { search::ShowPanelCompanySearch(); });
}

void frm_ReceiptBookVoucher::fillCombos() {
    ReceiptBookForm::fillCombos();
    db::Connection& c = db::current();
    dbc_PanelCompany->fill(c,
                           QStringLiteral("SELECT PanelCompanyID, PanelCompanyName FROM PanelCompany "
                                          "WHERE (Discontinue = 0) ORDER BY PanelCompanyName"),
                           {}, QStringLiteral("PanelCompanyName"), QStringLiteral("PanelCompanyID"));
    dbc_PanelCompany->setCurrentIndex(dbc_PanelCompany->count() > 0 ? 0 : -1);
    dbc_XOpr->fill(c,
                   QStringLiteral("SELECT EmployeeID, EmployeeName FROM Employees WHERE (Discontinue = 0) "
                                  "AND Salesman = 1 ORDER BY EmployeeName"),
                   {}, QStringLiteral("EmployeeName"), QStringLiteral("EmployeeID"));
    dbc_XOpr->clearChoice();
    dbc_XSize->fill(c, QStringLiteral("SELECT GID, GName FROM Groups WHERE Type = 3 ORDER BY GID"), {},
                    QStringLiteral("GName"), QStringLiteral("GID"));
    dbc_XSize->clearChoice();
    FillItemList();
}

void frm_ReceiptBookVoucher::clearRecord() {
    ReceiptBookForm::clearRecord();
    Chk_Paid->setChecked(true);
    Lst_Group->clear();
    insertedItems_.clear();
}

void frm_ReceiptBookVoucher::showRecord(const db::RecordSet& record) {
    ReceiptBookForm::showRecord(record);
    FillItemList();
    MarkReceiptItems();
}

void frm_ReceiptBookVoucher::enableFields(bool enabled) {
    ReceiptBookForm::enableFields(enabled);
    Lst_Group->setEnabled(enabled);
    Cmd_Insert->setEnabled(enabled);
}

void frm_ReceiptBookVoucher::startNew() {
    ReceiptBookForm::startNew();
    limitDate();
}

void frm_ReceiptBookVoucher::startEdit() {
    ReceiptBookForm::startEdit();
    limitDate();
}

void frm_ReceiptBookVoucher::limitDate() {
    // Only the staff's own user codes may date a receipt; others keep today's or the stored date.
    const qint64 user = login::LoginManager::instance().UserCode();
    if (user < 1 || user > 200)
        dtp_Date->setEnabled(false);
}

QWidget* frm_ReceiptBookVoucher::firstField() const {
    return FormMode() == ModeNew ? static_cast<QWidget*>(Chk_NewEntry) : static_cast<QWidget*>(dbc_Patient);
}

void frm_ReceiptBookVoucher::patientShown(int patientType) {
    patientType_ = patientType;
    // The prices follow the patient's kind; marks made for another patient do not carry over.
    if (FormMode() != ModeBrowse)
        FillItemList();
}

void frm_ReceiptBookVoucher::receiptTypeChosen() {
    if (FormMode() == ModeBrowse)
        return;
    Lst_Group->clear();
    FillItemList();
}

void frm_ReceiptBookVoucher::FillItemList() {
    if (!dbc_Receipt->hasChoice() || !ItemCategoryOfType(dbc_Receipt->boundId()))
        return;
    guarded(QStringLiteral("reading the receipt items"), [this] {
        const QList<ReceiptItem> items = ReceiptTypeItems(db::current(), dbc_Receipt->boundId(), patientType_);
        Lst_Group->clear();
        for (const ReceiptItem& item : items) {
            auto* entry = new QListWidgetItem(item.text, Lst_Group);
            entry->setData(Qt::UserRole, item.productId);
        }
    });
}

void frm_ReceiptBookVoucher::MarkReceiptItems() {
    if (currentKey() <= 0 || Lst_Group->count() == 0)
        return;
    guarded(QStringLiteral("reading the receipt items"), [this] {
        const QList<qint64> stored = StoredReceiptItems(db::current(), currentKey());
        for (int i = 0; i < Lst_Group->count(); ++i) {
            QListWidgetItem* entry = Lst_Group->item(i);
            if (stored.contains(entry->data(Qt::UserRole).toLongLong()))
                entry->setSelected(true);
        }
    });
}

QList<qint64> frm_ReceiptBookVoucher::markedItems() const {
    QList<qint64> ids;
    for (int i = 0; i < Lst_Group->count(); ++i)
        if (Lst_Group->item(i)->isSelected())
            ids << Lst_Group->item(i)->data(Qt::UserRole).toLongLong();
    return ids;
}

void frm_ReceiptBookVoucher::Insert() {
    guarded(QStringLiteral("reading the item rates"), [this] {
        QStringList texts;
        qint64 amount = 0;
        for (int i = 0; i < Lst_Group->count(); ++i) {
            const QListWidgetItem* entry = Lst_Group->item(i);
            if (!entry->isSelected())
                continue;
            texts << entry->text();
            amount += GetProductRate(entry->data(Qt::UserRole).toLongLong(), patientType_);
        }
        txt_Remarks->setPlainText(RemarksWithItems(txt_Remarks->toPlainText(), insertedItems_, texts));
        txt_Amount->setText(QString::number(amount));
        CalculateAmounts();
    });
}

void frm_ReceiptBookVoucher::writeItems(db::Connection& c, qint64 receiptId, bool replacing) {
    if (replacing)
        DeleteReceiptItems(c, receiptId);
    SaveReceiptItems(c, receiptId, markedItems());
}

void frm_ReceiptBookVoucher::completeSlip(SlipRequest& request) const {
    // The captions follow the type chosen on screen; the panel company as shown closes the remarks.
    request.extraColumns = ReceiptTypeCaptions(dbc_Receipt->hasChoice() ? dbc_Receipt->boundId() : 0);
    request.remarksNote = dbc_PanelCompany->currentText().trimmed();
}

void frm_ReceiptBookVoucher::completePatient(patients::PatientDetails& details) const {
    details.panelCompanyId = dbc_PanelCompany->hasChoice() ? dbc_PanelCompany->boundId() : 0;
}

} // namespace receipts
