#include "receipt_expenses/frm_ReceiptBookVoucher2A.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/MemoBox.h"
#include "receipt_expenses/Cls_Purchase2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace receipt_expenses {

using receipts::BillLinks;
using receipts::Documents;

receipts::ReceiptBookForm::Variant frm_ReceiptBookVoucher2A::expenseBook() {
    Variant v;
    v.name = "frm_ReceiptBookVoucher2A";
    v.caption = " Receipt Book Expense Voucher (2A)";
    v.heading = "Receipt Book Expense Voucher";
    v.patientLabel = "MR #   :       Patient Name :";
    // A registered patient by number, or none; the name and the room of an open admission shown.
    v.patient = {.newEntryBox = false, .byName = false, .openAdmission = true, .details = false,
                 .registeredOrNone = true};
    v.documents = Documents::Expense;
    v.menuKey = "mnuRecBookVoucher2";
    v.background = "reportGraphics";
    // New keeps the remarks of the receipt shown.
    v.remarksPrefix = nullptr;
    v.remarks = RemarksRule::CleanedOnSave;
    v.shareAmounts = false;
    v.paidTicked = true;
    v.admissionDoctor = AdmissionDoctor::Replaces;
    v.doctorsOfReceiptSectors = false;
    // The receipt slips of the expense receipts are not built yet: no print controls until then.
    v.slips = nullptr;
    v.dateByUserCode = true;
    v.posting = &ExpenseReceiptPosting;
    v.postingAddKind = "Expense Receipt Book";
    v.billLinksOnDelete = BillLinks::Delete;
    return v;
}

frm_ReceiptBookVoucher2A::frm_ReceiptBookVoucher2A(QWidget* parent) : ReceiptBookForm(expenseBook(), parent) {
    addVisitFields(true);
    // New carries over the doctor, the shift, the unit, the panel company and the remarks; the
    // type, the patient and the visit details start empty.
    setKeptOnClear({dbc_Shift, dbc_BusinessUnit, dbc_PanelCompany, dbc_Accountof, txt_Remarks});

    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> rows{{{"Session :", Slot::Session}, {"Shift :", dbc_Shift}},
                           {{"Date :", Slot::Date}, {"&Receipt No : #", Slot::Number}},
                           {{"Business Unit :", Slot::BusinessUnit}, {"Panel Company :", dbc_PanelCompany}}};
    rows += patientRows();
    // Enter in the remarks passes over the OPD list to Paid.
    rows += QList<frame::Row>{{typeCell()},
                              {doctorCell()},
                              {amountCell()},
                              {remarksCell(Chk_Paid)},
                              {{Cbo_OPD}, {Chk_Paid}},
                              {{"X-Ray Opera&tor", dbc_XOpr},
                               {"X-Ray Film Size", dbc_XSize},
                               {"Panel Letter information", dbc_Letter}}};
    describeDocument(rows, {.afterNew = dbc_PanelCompany, .afterEdit = dbc_PanelCompany});
}

} // namespace receipt_expenses
