#include "receipt_expenses/frm_ReceiptBookVoucher2A.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/MemoBox.h"
#include "receipt_expenses/Cls_Purchase2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace receipt_expenses {

using receipts::Documents;

receipts::ReceiptBookForm::Variant frm_ReceiptBookVoucher2A::expenseBook() {
    Variant v;
    v.name = "frm_ReceiptBookVoucher2A";
    v.caption = " Receipt Book Expense Voucher (2A)";
    v.heading = "Receipt Book Expense Voucher";
    v.patientLabel = "MR #   :       Patient Name :";
    // A registered patient by number, or none; the name and the room of an open admission shown.
    v.patient = {.newEntryBox = false,
                 .byName = false,
                 .openAdmission = true,
                 .details = false,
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
    v.slips = &receipts::ExpenseReceiptSlips();
    v.dateByUserCode = true;
    v.posting = &ExpenseReceiptPosting;
    v.postingAddKind = "Expense Receipt Book";
    return v;
}

frm_ReceiptBookVoucher2A::frm_ReceiptBookVoucher2A(QWidget* parent)
    : frm_ReceiptBookVoucher2A(expenseBook(), parent) {}

frm_ReceiptBookVoucher2A::frm_ReceiptBookVoucher2A(const Variant& variant, QWidget* parent)
    : ReceiptBookForm(variant, parent) {
    addVisitFields(true);
    using frame::Cell;
    using frame::Slot;
    const bool journal = variant.documents == Documents::Journal;
    if (journal) {
        declare({{.input = frame::Input::List,
                  .name = "Cbo_Type",
                  .into = &Cbo_Type,
                  .column = "Type",
                  .caption = "Type :",
                  .cell = {.elsewhere = true},
                  .save = frame::FieldKind::Text,
                  .items = {"Dr", "Cr"}}});
        // The amount-change setting governs the type with the date and the amount.
        reserveOnEdit({Cbo_Type});
        // New carries over the shift, the unit and the panel company.
        setKeptOnClear({dbc_Shift, dbc_BusinessUnit, dbc_PanelCompany});
    } else {
        // New carries over the doctor, the shift, the unit, the panel company and the remarks;
        // the type, the patient and the visit details start empty.
        setKeptOnClear({dbc_Shift, dbc_BusinessUnit, dbc_PanelCompany, dbc_Accountof, txt_Remarks});
    }

    QList<frame::Row> rows{{{"Session :", Slot::Session}, cell("dbc_Shift")},
                           {{"Date :", Slot::Date}, {"&Receipt No : #", Slot::Number}},
                           {{"Business Unit :", Slot::BusinessUnit}, cell("dbc_PanelCompany")}};
    rows += patientRows();
    rows += QList<frame::Row>{{cell("dbc_Receipt")}, {cell("dbc_Accountof")}};
    rows << (journal ? frame::Row{amountCell(), cell("Cbo_Type")} : frame::Row{amountCell()});
    // Enter in the remarks passes over the OPD list to Paid.
    rows += QList<frame::Row>{{remarksCell(Chk_Paid)},
                              {{Cbo_OPD}, {Chk_Paid}},
                              {cell("dbc_XOpr"), cell("dbc_XSize"), cell("dbc_Letter")}};
    // The print style and Auto Print follow Print, before Close.
    describeDocument(rows, {.tabAfter = {{cmd_Print, {Cbo_PrintStyle, chk_AutoPrint}}},
                            .afterNew = dbc_PanelCompany,
                            .afterEdit = dbc_PanelCompany});
}

void frm_ReceiptBookVoucher2A::completeSlip(receipts::SlipRequest& request) const {
    // The captions follow the type chosen on screen; the panel company as shown closes the remarks.
    request.extraColumns =
        receipts::ReceiptTypeCaptions(dbc_Receipt->hasChoice() ? dbc_Receipt->boundId() : 0);
    request.remarksNote = dbc_PanelCompany->currentText().trimmed();
}

void frm_ReceiptBookVoucher2A::clearRecord() {
    ReceiptBookForm::clearRecord();
    if (Cbo_Type)
        Cbo_Type->setCurrentIndex(0);
}

receipts::ReceiptBookForm::Variant frm_ReceiptBookVoucher3::journalBook() {
    Variant v = expenseBook();
    v.name = "frm_ReceiptBookVoucher3";
    v.caption = " Patients Journal Voucher";
    v.heading = "Patients Journal Voucher";
    v.documents = Documents::Journal;
    v.menuKey = "mnuRecBookVoucher3";
    v.remarksPrefix = "Patient J.V.No. ";
    v.remarks = RemarksRule::AsTyped;
    v.slips = &receipts::JournalSlips();
    v.printStyleFromSetting = false;
    // Every user dates a journal voucher; nothing is posted.
    v.dateByUserCode = false;
    v.posting = nullptr;
    return v;
}

frm_ReceiptBookVoucher3::frm_ReceiptBookVoucher3(QWidget* parent)
    : frm_ReceiptBookVoucher2A(journalBook(), parent) {}

} // namespace receipt_expenses
