#pragma once

#include "receipts/ReceiptBookForm.h"

class QListWidget;
class QPushButton;

namespace receipts {

// The plain counter receipt book: the patient typed or registered on the spot, every party a
// doctor, the panel company and the X-ray details of the visit, and for the laboratory and
// X-ray receipt types the items it pays for, picked in a list and stored with the receipt.
class frm_ReceiptBookVoucher : public ReceiptBookForm {
    Q_OBJECT
public:
    explicit frm_ReceiptBookVoucher(QWidget* parent = nullptr);

    QListWidget* Lst_Group = nullptr;
    QPushButton* Cmd_Insert = nullptr;

    // The items of the chosen receipt type, priced for the patient shown; a type without
    // items leaves the list as it is.
    void FillItemList();
    // Marks the items stored with the receipt shown.
    void MarkReceiptItems();
    // The marked items' whole-number rates make the amount; their texts go into the remarks.
    void Insert();

private:
    static Variant plainBook();
    void fillCombos() override;
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void enableFields(bool enabled) override;
    void patientShown(int patientType) override;
    void writeItems(db::Connection& c, qint64 receiptId, bool replacing) override;
    void completeSlip(SlipRequest& request) const override;
    bool shownAsStored() const override { return itemsShownAsStored_; }
    void receiptTypeChosen();
    QList<qint64> markedItems() const;

    int patientType_ = 0;
    // What the last Insert appended to the remarks.
    QString insertedItems_;
    // Every item stored with the receipt shown is marked in the list: false when one whose
    // product has left its category is stored, which an Update then drops.
    bool itemsShownAsStored_ = true;
};

} // namespace receipts
