#include "receipts/frm_ReceiptBookVoucher.h"

#include "frame/SharedLookups.h"
#include "platform/db/Connection.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "receipts/ReceiptItems.h"
#include "search/mod_Search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace receipts {

ReceiptBookForm::Variant frm_ReceiptBookVoucher::plainBook() {
    Variant v;
    v.name = "frm_ReceiptBookVoucher";
    v.caption = " Receipt Book Voucher - B";
    v.heading = "Receipt Book Voucher";
    v.patientLabel = "MR # - Patient Name :";
    // The patient typed: New Entry (ticked by the user) registers one, else the registered one is
    // rewritten when changed; the room of an open admission shown, its doctor not proposed.
    v.patient = {.registers = true, .editable = true, .openAdmission = true};
    v.businessUnitList = false;
    v.doctorsOfReceiptSectors = false;
    v.admissionDoctor = AdmissionDoctor::None;
    v.slips = &PlainReceiptBookSlips();
    v.amountsReservable = false;
    v.dateByUserCode = true;
    v.paidTicked = true;
    // The remarks as typed, pasted lines and blanks included; a receipt without a shift stores 0.
    v.remarks = RemarksRule::AsTyped;
    v.shiftZeroWithoutChoice = true;
    return v;
}

frm_ReceiptBookVoucher::frm_ReceiptBookVoucher(QWidget* parent)
    : ReceiptBookForm(plainBook(), parent) {
    addVisitFields(false);
    // The panel company chosen is the patient's too.
    patientBlock()->writesPanelCompany(dbc_PanelCompany);
    Lst_Group = ui::make<QListWidget>(this, "Lst_Group");
    Lst_Group->setSelectionMode(QAbstractItemView::MultiSelection);
    Lst_Group->setFixedHeight(Lst_Group->fontMetrics().height() * 4 + 8);
    Cmd_Insert = ui::make<QPushButton>(this, "Cmd_Insert", QStringLiteral("&insert"));

    // New carries over the shift and the panel company; the doctor and the type are chosen anew.
    setKeptOnClear({dbc_Shift, dbc_PanelCompany});

    // The panel company under the doctor, where Enter takes it, Insert after the receipt type in
    // the tab order while Enter goes on from the type to the amount the clerk types next; the
    // visit details (OPD or In Door, Paid, the X-ray operator and film size) follow the remarks,
    // and the item list comes after every other control, the buttons included. The item list
    // stands beside the remarks it fills, so the window fits a laptop's screen.
    using frame::Cell;
    describeBook({.afterDoctor = {{cell("dbc_PanelCompany")}},
                  .visit = {{Cell::group({{{Cbo_OPD},
                                           Cell(Chk_Paid).enterTo(dbc_XOpr),
                                           cell("dbc_XOpr"),
                                           cell("dbc_XSize")}})
                                 .caption(QString())}},
                  .besideRemarks = {Cell(Lst_Group).caption(QString()), {Cmd_Insert}},
                  .receiptTypeEnter = txt_Amount,
                  .remarksEnter = Cbo_OPD,
                  .tabAfter = {{dbc_Receipt, {Cmd_Insert}}, {cmd_Close, {Lst_Group}}},
                  .afterNew = Chk_NewEntry,
                  .afterEdit = dbc_Patient});

    connect(Cmd_Insert, &QPushButton::clicked, this, &frm_ReceiptBookVoucher::Insert);
    // Another registered patient chosen by name: the items are priced anew, so is the amount.
    connect(dbc_Patient, &ui::DataCombo::choiceChanged, this, [this] {
        if (FormMode() == ModeBrowse || !dbc_Patient->hasFocus() || Chk_NewEntry->isChecked() ||
            !dbc_Patient->hasChoice())
            return;
        txt_Amount->setText(QStringLiteral("0"));
        CalculateAmounts();
    });
    connect(dbc_Receipt, &ui::DataCombo::choiceChanged, this,
            &frm_ReceiptBookVoucher::receiptTypeChosen);
}

void frm_ReceiptBookVoucher::fillCombos() {
    ReceiptBookForm::fillCombos();
    FillItemList();
}

void frm_ReceiptBookVoucher::clearRecord() {
    ReceiptBookForm::clearRecord();
    Lst_Group->clear();
    insertedItems_.clear();
}

void frm_ReceiptBookVoucher::showRecord(const db::RecordSet& record) {
    ReceiptBookForm::showRecord(record);
    FillItemList();
    MarkReceiptItems();
}

void frm_ReceiptBookVoucher::enableFields(bool enabled) {
    Lst_Group->setEnabled(enabled);
    Cmd_Insert->setEnabled(enabled);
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
        const QList<ReceiptItem> items =
            ReceiptTypeItems(db::current(), dbc_Receipt->boundId(), patientType_);
        Lst_Group->clear();
        for (const ReceiptItem& item : items) {
            auto* entry = new QListWidgetItem(item.text, Lst_Group);
            entry->setData(Qt::UserRole, item.productId);
        }
    });
}

void frm_ReceiptBookVoucher::MarkReceiptItems() {
    itemsShownAsStored_ = true;
    // Only the item receipt types store items.
    if (currentKey() <= 0 || !dbc_Receipt->hasChoice() ||
        !ItemCategoryOfType(dbc_Receipt->boundId()))
        return;
    guarded(QStringLiteral("reading the receipt items"), [this] {
        QList<qint64> unmarked = StoredReceiptItems(db::current(), currentKey());
        for (int i = 0; i < Lst_Group->count(); ++i) {
            QListWidgetItem* entry = Lst_Group->item(i);
            if (unmarked.removeAll(entry->data(Qt::UserRole).toLongLong()) > 0)
                entry->setSelected(true);
        }
        itemsShownAsStored_ = unmarked.isEmpty();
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
        txt_Remarks->setPlainText(
            RemarksWithItems(txt_Remarks->toPlainText(), insertedItems_, texts));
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
    request.extraColumns =
        ReceiptTypeCaptions(dbc_Receipt->hasChoice() ? dbc_Receipt->boundId() : 0);
    request.remarksNote = dbc_PanelCompany->currentText().trimmed();
}

} // namespace receipts
