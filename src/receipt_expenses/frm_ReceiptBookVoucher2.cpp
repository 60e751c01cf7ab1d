#include "receipt_expenses/frm_ReceiptBookVoucher2.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/MemoBox.h"
#include "receipt_expenses/Cls_Purchase2.h"

#include <QLineEdit>

namespace receipt_expenses {

receipts::ReceiptBookForm::Variant frm_ReceiptBookVoucher2::plainExpenseBook() {
    Variant v;
    v.name = "frm_ReceiptBookVoucher2";
    v.caption = " Receipt Book Expense Voucher";
    v.heading = "Receipt Book Expense Voucher";
    v.patientLabel = "Patient ID :    Patient Name :";
    // A registered patient by number or by name (F1), or none; the room of an open admission
    // shown, the doctor left as chosen.
    v.patient = {.newEntryBox = false,
                 .byName = true,
                 .openAdmission = true,
                 .details = false,
                 .registeredOrNone = true};
    v.documents = receipts::Documents::Expense;
    v.menuKey = "mnuRecBookVoucher2";
    v.remarks = RemarksRule::Cleaned;
    v.shareAmounts = false;
    v.receiptType = false;
    v.paid = false;
    v.businessUnitList = false;
    v.workstationUnit = false;
    v.admissionDoctor = AdmissionDoctor::None;
    v.doctorsOfReceiptSectors = false;
    // Its print styles: a receipt book's, "EXPENSE RECEIPT" slips (a default it lacks opens on
    // Style A).
    v.slips = &receipts::PlainExpenseReceiptSlips();
    v.amountsReservable = false;
    v.posting = &PostedReceiptsInStep;
    v.postingAddKind = "Expense Receipt Book";
    return v;
}

frm_ReceiptBookVoucher2::frm_ReceiptBookVoucher2(QWidget* parent)
    : ReceiptBookForm(plainExpenseBook(), parent) {
    // New carries over the shift alone: the doctor and the remarks start anew.
    setKeptOnClear({dbc_Shift});
    using frame::Slot;
    QList<frame::Row> rows{{{"Session :", Slot::Session}, {"Shift :", dbc_Shift}},
                           {{"Date :", Slot::Date}, {"&Receipt No : #", Slot::Number}},
                           {cell("dbc_Accountof")}};
    rows += patientRows();
    rows += QList<frame::Row>{{amountCell()}, {remarksCell(nullptr, true)}};
    describeDocument(rows, {.afterNew = dbc_Accountof, .afterEdit = dbc_Accountof});
}

} // namespace receipt_expenses
