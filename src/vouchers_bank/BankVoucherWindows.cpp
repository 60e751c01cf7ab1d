#include "vouchers_bank/BankVoucherWindows.h"

#include "ledger/Posting.h"

namespace vouchers {

namespace {

// What the payment and the receipt share: the bank form, its prerequisites and checks (the bank
// account among the required fields, a line needed, as in the cash vouchers), the six columns with
// the patient, the grid's rows in view line by line (browsing from 19 rows the first in view is
// Rows - 17, entering from 17 rows Rows - 15; a take-back scrolls nothing), one print layout, no
// print after an update, and the main window left usable.
VoucherKind bankKind(VoucherKind k) {
    using frame::LineKind;
    k.form = VoucherForm::Bank;
    k.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("DailyBalances"),
                       {QStringLiteral("gen_BusinessUnitsInfo"),
                        QStringLiteral("No Business Unit is Defined. Please First Make At least one Business Unit.")},
                       QStringLiteral("Accounts")};
    using frame::Check;
    k.checks = {Check::Session, Check::BusinessUnit, Check::RequiredFields, Check::DateLimit, Check::SessionStart,
                Check::Number, Check::Lines, Check::AmountsUnchanged};
    k.columns = {{.name = "AccountNo", .caption = "Acc. No.", .width = 915, .align = 4, .kind = LineKind::Key},
                 {.name = "AccountTitle", .caption = "Account Title", .width = 4530},
                 {.name = "PatientID", .caption = "PT.ID", .width = 1080, .align = 4, .kind = LineKind::Key},
                 {.name = "Amount", .caption = "Amount", .width = 1280, .align = 4, .kind = LineKind::Amount},
                 {.name = "Remarks", .caption = "Remarks", .width = 11600}};
    k.grid = DataForm::Options::Document::LineGrid::lastLinesInView(
        {.browseFrom = 19, .entryFrom = 17, .browseHeight = 4815, .entryHeight = 4215, .captionPercent = 130,
         .eachLine = true});
    k.remarksWithoutLineBreaks = true;
    k.printStyles = false;
    k.printsAfterUpdate = false;
    k.disablesMainWindow = false;
    k.dateText = QStringLiteral("As On Date : ");
    k.zoom = 100;
    k.colour = QColor(255, 255, 192);
    return k;
}

} // namespace

VoucherKind BankPaymentKind() {
    return bankKind({.window = QStringLiteral("frm_BankPaymentVoucher"),
                     .heading = QStringLiteral("Bank Payment Voucher"),
                     .menuKey = QStringLiteral("mnuBPVoucher"),
                     .prefix = QStringLiteral("BP-"),
                     .serial = ledger::GetNextBPVNo,
                     .remarksPrefix = QStringLiteral("BP.V.No. "),
                     .searchKind = 2,
                     .userSide = QStringLiteral("Dr"),
                     .netRemarks = QStringLiteral("Bank Payment Voucher"),
                     .printTitle = QStringLiteral("Bank Payment Voucher")});
}

VoucherKind BankReceiptKind() {
    return bankKind({.window = QStringLiteral("frm_BankReceiptVoucher"),
                     .heading = QStringLiteral("Bank Receipt Voucher"),
                     .menuKey = QStringLiteral("mnuBRVoucher"),
                     .prefix = QStringLiteral("BR-"),
                     .serial = ledger::GetNextBRVNo,
                     .remarksPrefix = QStringLiteral("BR.V.No. "),
                     .searchKind = 3,
                     .userSide = QStringLiteral("Cr"),
                     .netRemarks = QStringLiteral("Bank Receipt Voucher"),
                     .patientInLineRemarks = true,
                     .printTitle = QStringLiteral("Bank Receipt Voucher")});
}

} // namespace vouchers
