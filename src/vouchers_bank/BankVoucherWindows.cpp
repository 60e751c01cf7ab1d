#include "vouchers_bank/BankVoucherWindows.h"

#include "blocks/CodeBlock.h"
#include "frame/FormLayout.h"
#include "frame/Settings.h"
#include "ledger/Posting.h"
#include "patients/PatientNumbers.h"
#include "platform/ui/DataCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {

// What the payment and the receipt share: their prerequisites and checks (the bank account among
// the required fields, a line needed, as in the cash vouchers), the six columns with the patient,
// the grid's rows in view line by line (browsing from 19 rows the first in view is Rows - 17,
// entering from 17 rows Rows - 15; a take-back scrolls nothing) and their look.
VoucherKind bankKind(VoucherKind k) {
    using frame::LineKind;
    k.prerequisites = {
        QStringLiteral("SessionInfo"),
        QStringLiteral("DailyBalances"),
        {QStringLiteral("gen_BusinessUnitsInfo"),
         QStringLiteral(
             "No Business Unit is Defined. Please First Make At least one Business Unit.")},
        QStringLiteral("Accounts")};
    using frame::Check;
    k.checks = {Check::Session,   Check::BusinessUnit,    Check::RequiredFields,
                Check::DateLimit, Check::SessionStart,    Check::Number,
                Check::Lines,     Check::AmountsUnchanged};
    k.columns = {
        {.name = "AccountNo",
         .caption = "Acc. No.",
         .width = 915,
         .align = 4,
         .kind = LineKind::Key},
        {.name = "AccountTitle", .caption = "Account Title", .width = 4530},
        {.name = "PatientID", .caption = "PT.ID", .width = 1080, .align = 4, .kind = LineKind::Key},
        {.name = "Amount",
         .caption = "Amount",
         .width = 1280,
         .align = 4,
         .kind = LineKind::Amount},
        {.name = "Remarks", .caption = "Remarks", .width = 11600}};
    k.grid = DataForm::Options::Document::LineGrid::lastLinesInView({.browseFrom = 19,
                                                                     .entryFrom = 17,
                                                                     .browseHeight = 4815,
                                                                     .entryHeight = 4215,
                                                                     .captionPercent = 130,
                                                                     .eachLine = true});
    k.remarksStored = frame::FieldKind::UnbrokenText;
    k.dateText = QStringLiteral("As On Date : ");
    k.zoom = 100;
    k.colour = QColor(255, 255, 192);
    return k;
}

DataForm::Options bankOptions(const VoucherKind& k) {
    DataForm::Options o = VoucherOptions(k);
    // A bank voucher leaves out only the counter lines: those on the voucher's stored bank
    // account on the bank's side (a typed line on the bank account stays, and so does every typed
    // line of a voucher whose bank account has left the list).
    o.document.lineCondition = {
        QStringLiteral("NOT (d.AccountNo = COALESCE((SELECT v.BankAccountID FROM Voucher v "
                       "WHERE v.VoucherID = d.VoucherID), -1) AND d.DrOrCr = ?)"),
        {CounterSide(k.userSide)}};
    // No print after an update, and the main window left usable.
    o.print.afterUpdate = false;
    o.disablesMainWindow = false;
    return o;
}

} // namespace

BankVoucherWindow::BankVoucherWindow(VoucherKind kind, QWidget* parent)
    : OneSidedVoucherWindow(kind, bankOptions(kind), parent) {}

QList<frame::FieldSpec> BankVoucherWindow::ownFields() {
    // The bank accounts are the detail accounts under gBanksAccount, the first chosen (the search
    // list leaves out read-only ones); the panel company may stay empty (0). New starts with the
    // bank account and the panel company of the voucher shown.
    using frame::Input;
    const frame::Place placed{.elsewhere = true};
    return {{.input = Input::Lookup,
             .name = "dbc_BankAccount",
             .into = &dbc_BankAccount,
             .column = "BankAccountID",
             .caption = "Bank A/c :",
             .cell = placed,
             .required = "Bank Account is Missing...",
             .title = {},
             .kept = true,
             .lookup = {.entry = frame::Lookup::BankAccounts},
             .start = frame::LookupField::Start::FirstRow,
             .icon = ui::MessageIcon::Critical},
            {.input = Input::Lookup,
             .name = "dbc_PanelCompany",
             .into = &dbc_PanelCompany,
             .column = "PanelCompanyID",
             .caption = "Panel Company :",
             .cell = placed,
             .save = frame::FieldKind::LookupOrZero,
             .kept = true,
             .lookup = {.entry = frame::Lookup::PanelCompanies},
             .start = frame::LookupField::Start::FirstRow}};
}

QList<frame::LineEntry> BankVoucherWindow::entryBlocks() {
    // The MR # of a line: read by its leading number, its name shown beside; no patient (0) or a
    // registered one, so no ledger line names a patient who does not exist.
    patient_ = new blocks::CodeBlock(
        this, patients::PatientNumbers({.box = "txt_PatientID",
                                        .combo = "dbc_Patient",
                                        .codeLength = 12,
                                        .namesOnly = true,
                                        .digitsOnly = false,
                                        .missing = QStringLiteral("Invalid Patient ID..."),
                                        .optional = true,
                                        .anyKnown = true}));
    txt_PatientID = patient_->box();
    dbc_Patient = patient_->combo();
    // The MR # typed goes with the line and leaves the entry row with it. An MR # alone does not
    // keep a line from being taken back (the account, its title and the amount do): the line's
    // own MR # replaces it.
    QList<frame::LineEntry> entries = patient_->entries(QStringLiteral("PatientID"));
    for (frame::LineEntry& e : entries)
        e.marksBusy = false;
    return entries;
}

QList<frame::Row> BankVoucherWindow::headerRows() const {
    // The bank account ends the first row; the panel company and the remarks come last.
    return frame::standardHeader(
        {.captions = kind().labels.header,
         .first = {cell("dbc_BankAccount")},
         .after = {frame::Row{cell("dbc_PanelCompany"), cell("txt_RemarksMaster")}}});
}

frame::Row BankVoucherWindow::entryRow() const {
    return accountCells() << frame::Cell("MR#", txt_PatientID) << cell("txt_Amount")
                          << cell("txt_RemarksDetail");
}

frame::Row BankVoucherWindow::totalsRow() const {
    // The print controls below the totals; Tab takes them after Print.
    return {cell("txt_NetAmount"), frame::Cell(dbc_Patient)};
}

QList<frame::Layout::TabAfter> BankVoucherWindow::tabAfter() const {
    // Print, Auto Print and the print style list, then Close.
    return {{cmd_Print, {chk_AutoPrint, Cbo_PrintStyle}}};
}

QWidget* BankVoucherWindow::newFocus() const {
    return dbc_BankAccount;
}

QList<frame::Check> BankVoucherWindow::lineChecks() {
    return {accountCheck(), amountCheck(), repeatedAccountCheck(), patient_->check()};
}

void BankVoucherWindow::completeLine(frame::Line& line) {
    // A stored line as it is stored; the "no patient" row shows as none.
    if (FormMode() == ModeBrowse && line.key(QStringLiteral("PatientID")) <= 1)
        line.set(QStringLiteral("PatientID"), 0);
}

qint64 BankVoucherWindow::counterAccount(db::Connection& c) {
    Q_UNUSED(c);
    return dbc_BankAccount->boundId();
}

qint64 BankVoucherWindow::patientOf(const frame::Line& line) const {
    return line.key(QStringLiteral("PatientID"));
}

frame::LinePrint BankVoucherWindow::printedRows() const {
    // The remarks with the panel company shown (a bound value), and the counter lines too.
    frame::LinePrint rows = OneSidedVoucherWindow::printedRows();
    rows.header = {
        QStringLiteral("COALESCE(h.Remarks, '') || ' *** ' || CAST(? AS VARCHAR(200)) AS Remarks")};
    rows.values = {dbc_PanelCompany->hasChoice() ? dbc_PanelCompany->currentText()
                                                 : QStringLiteral("")};
    rows.everyRow = true;
    return rows;
}

frm_BankPaymentVoucher::frm_BankPaymentVoucher(QWidget* parent)
    : BankVoucherWindow(
          bankKind({.window = QStringLiteral("frm_BankPaymentVoucher"),
                    .heading = QStringLiteral("Bank Payment Voucher"),
                    .menuKey = QStringLiteral("mnuBPVoucher"),
                    .prefix = QStringLiteral("BP-"),
                    .serial = ledger::GetNextBPVNo,
                    .remarksPrefix = QStringLiteral("BP.V.No. "),
                    .searchCaption = QStringLiteral("Search Window - Bank Payment Vouchers"),
                    .userSide = QStringLiteral("Dr"),
                    .netRemarks = QStringLiteral("Bank Payment Voucher"),
                    .printTitle = QStringLiteral("Bank Payment Voucher")}),
          parent) {
    build();
}

frm_BankReceiptVoucher::frm_BankReceiptVoucher(QWidget* parent)
    : BankVoucherWindow(
          bankKind({.window = QStringLiteral("frm_BankReceiptVoucher"),
                    .heading = QStringLiteral("Bank Receipt Voucher"),
                    .menuKey = QStringLiteral("mnuBRVoucher"),
                    .prefix = QStringLiteral("BR-"),
                    .serial = ledger::GetNextBRVNo,
                    .remarksPrefix = QStringLiteral("BR.V.No. "),
                    .searchCaption = QStringLiteral("Search Window - Bank Receipt Vouchers"),
                    .userSide = QStringLiteral("Cr"),
                    .netRemarks = QStringLiteral("Bank Receipt Voucher"),
                    .printTitle = QStringLiteral("Bank Receipt Voucher")}),
          parent) {
    build();
}

QString frm_BankReceiptVoucher::printedLineRemarks() const {
    return QStringLiteral("CASE WHEN d.PatientID > 1 THEN COALESCE(d.Remarks, '') || ' ID#' || "
                          "CAST(d.PatientID AS VARCHAR(20)) ELSE d.Remarks END AS DetailRemarks");
}

} // namespace vouchers
