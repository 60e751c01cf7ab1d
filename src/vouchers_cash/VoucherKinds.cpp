#include "vouchers_cash/AccountVoucherWindow.h"

#include "blocks/CodeBlock.h"
#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {

frame::LineColumn column(const char* name, const char* caption, int width, int align,
                         frame::LineKind kind = frame::LineKind::Text) {
    return {.name = QString::fromLatin1(name),
            .caption = QString::fromLatin1(caption),
            .width = width,
            .align = align,
            .kind = kind};
}

// A journal line's side, read as the database compares it.
bool debitLine(const frame::Line& line) {
    return NormalSide(line.text(QStringLiteral("DrOrCr"))) == QLatin1String("Dr");
}
bool creditLine(const frame::Line& line) {
    return !debitLine(line);
}

// The grid over the entry row's place while browsing, below it while entering.
DataForm::Options::Document::LineGrid gridOf(int browseFrom, int entryHeight, int browseHeight) {
    return DataForm::Options::Document::LineGrid::lastLinesInView({.browseFrom = browseFrom,
                                                                   .entryFrom = 15,
                                                                   .browseHeight = browseHeight,
                                                                   .entryHeight = entryHeight,
                                                                   .captionPercent = 130});
}

QList<frame::LineColumn> cashColumns() {
    return {column("AccountNo", "Acc. No.", 1080, 4, frame::LineKind::Key),
            column("AccountTitle", "Account Title", 5310, 1),
            column("Amount", "Amount", 1215, 4, frame::LineKind::Amount),
            column("Remarks", "Remarks", 11750, 1)};
}

VoucherKind CashPaymentKind() {
    return {.window = QStringLiteral("frm_CashPaymentVoucher"),
            .heading = QStringLiteral("Cash Payment Voucher"),
            .menuKey = QStringLiteral("mnuAccCPV"),
            .prefix = QStringLiteral("CP-"),
            .serial = ledger::GetNextCPVNo,
            .remarksPrefix = QStringLiteral("CP.V.No. "),
            .searchCaption = QStringLiteral("Search Window - Cash Payment Vouchers"),
            .userSide = QStringLiteral("Dr"),
            .netRemarks = QStringLiteral("Cash Payment Voucher"),
            .columns = cashColumns(),
            .grid = gridOf(17, 4575, 5265),
            .printTitle = QStringLiteral("Cash Payment Voucher"),
            .dateText = QStringLiteral("Date: "),
            .colour = QColor(255, 255, 192)};
}

VoucherKind CashReceiptKind() {
    return {.window = QStringLiteral("frm_CashReceiptVoucher"),
            .heading = QStringLiteral("Cash Receipt Voucher"),
            .menuKey = QStringLiteral("mnuAccCRV"),
            .prefix = QStringLiteral("CR-"),
            .serial = ledger::GetNextCRVNo,
            .remarksPrefix = QStringLiteral("CR.V.No. "),
            .searchCaption = QStringLiteral("Search Window - Cash Receipt Vouchers"),
            .userSide = QStringLiteral("Cr"),
            .lineOrder = QStringLiteral("AccountTitle, d.VoucherDetailID"),
            .netRemarks = QStringLiteral("Cash Receipt Voucher"),
            .columns = cashColumns(),
            .grid = gridOf(17, 4575, 5265),
            .printTitle = QStringLiteral("Cash Receipt Voucher"),
            .dateText = QStringLiteral("As On Date : "),
            .colour = QColor(192, 255, 192)};
}

DataForm::Options cashOptions(const VoucherKind& k) {
    DataForm::Options o = VoucherOptions(k);
    // A cash voucher shows its typed side only: the counter lines on the cash account are the
    // save's own. Every voucher shown selects "Style-2".
    o.document.lineCondition = {QStringLiteral("d.DrOrCr = ?"), {k.userSide}};
    o.print.styleAfterClear = 1;
    return o;
}

VoucherKind JournalKind() {
    return {.window = QStringLiteral("frm_JournalVoucher"),
            .heading = QStringLiteral("Journal Voucher"),
            .menuKey = QStringLiteral("mnuAccJV"),
            .prefix = QStringLiteral("JV-"),
            .serial = ledger::GetNextJVNo,
            .remarksPrefix = QStringLiteral("JV.No. "),
            .searchCaption = QStringLiteral("Search Window - Journal Vouchers"),
            .checks = {frame::Check::Session, frame::Check::Number, frame::Check::Lines,
                       frame::Check::LinesBalance, frame::Check::DateLimit,
                       frame::Check::SessionStart, frame::Check::AmountsUnchanged},
            .columns = {column("AccountNo", "Acc. No.", 1155, 4, frame::LineKind::Key),
                        column("AccountTitle", "Account Title", 4860, 1),
                        column("Amount", "Amount", 1320, 4, frame::LineKind::Amount),
                        column("DrOrCr", "Dr/Cr", 780, 4), column("Remarks", "Remarks", 11300, 1)},
            .grid = gridOf(18, 4725, 5325),
            .labels = {.header = {.session = QStringLiteral("Session"),
                                  .unit = QStringLiteral("Business Unit"),
                                  .date = QStringLiteral("Date"),
                                  .number = QStringLiteral("V.N&o")},
                       .remarks = QStringLiteral("Remarks")},
            .printTitle = QStringLiteral("JOURNAL VOUCHER"),
            .dateText = QStringLiteral("As On Date : "),
            .colour = QColor(255, 224, 192)};
}

// The journals' texts: the debit total's caption.
VoucherKind withJournalTexts(VoucherKind k) {
    k.labels.total = QStringLiteral("Total Debit :");
    return k;
}

DataForm::Options journalOptions(const VoucherKind& k) {
    DataForm::Options o = VoucherOptions(k);
    // A journal shows every line, keeps its search with no voucher shown and Auto Print open
    // while browsing, and has no style list.
    o.searchWhenEmpty = true;
    o.print.autoPrintNeedsRecord = false;
    o.print.styles.clear();
    // A journal balances on the amounts as they are stored (two decimals typed, four kept); under
    // the amount rule an edit keeps the amounts, and a line's side, as they were read.
    o.document.balance = {.column = QStringLiteral("Amount"), .debit = debitLine};
    o.document.amountColumns = QStringList{QStringLiteral("DrOrCr"), QStringLiteral("Amount")};
    return o;
}

} // namespace

// ---- cash vouchers ------------------------------------------------------------------------------

CashVoucherWindow::CashVoucherWindow(VoucherKind kind, QWidget* parent)
    : OneSidedVoucherWindow(kind, cashOptions(kind), parent) {}

frame::Row CashVoucherWindow::totalsRow() const {
    // The print controls beside the totals, so the window fits a laptop's screen; Tab still
    // takes them after Print.
    return {cell("txt_NetAmount"), frame::Cell(frame::Slot::AutoPrint),
            frame::Cell(frame::Slot::PrintStyle)};
}

QList<frame::Layout::TabAfter> CashVoucherWindow::tabAfter() const {
    return {{cmd_Print, {chk_AutoPrint, Cbo_PrintStyle}}};
}

QList<frame::StyledPrint> CashVoucherWindow::printStyles(frame::LinePrint rows) const {
    // The typed side only, by title.
    rows.order = QStringLiteral("AccountTitle, d.VoucherDetailID");
    return {{.layout = QStringLiteral("CashVoucherA"), .subtitle = kind().printTitle, .rows = rows},
            {.layout = QStringLiteral("CashVoucherB"), .subtitle = datedSubtitle(), .rows = rows}};
}

qint64 CashVoucherWindow::counterAccount(db::Connection& c) {
    // The business unit's cash account (else gCashAccount), a Detail account.
    const qint64 account = ledger::GetBusinessUnitCashAccount(c, dbc_BusinessUnit->boundId(),
                                                              static_cast<qint64>(gCashAccount));
    if (account <= 0 || !ledger::IsDetailAccount(c, account))
        throw db::SaveRefused(
            QStringLiteral("Cash Account is not Defined for this Business Unit..."));
    return account;
}

frm_CashPaymentVoucher::frm_CashPaymentVoucher(QWidget* parent)
    : CashVoucherWindow(CashPaymentKind(), parent) {
    build();
}

frm_CashReceiptVoucher::frm_CashReceiptVoucher(QWidget* parent)
    : CashVoucherWindow(CashReceiptKind(), parent) {
    build();
}

// ---- journals ----------------------------------------------------------------------------------

JournalVoucherWindow::JournalVoucherWindow(VoucherKind kind, QWidget* parent)
    : AccountVoucherWindow(withJournalTexts(kind), journalOptions(kind), parent) {}

QList<frame::FieldSpec> JournalVoucherWindow::ownFields() {
    // A line's side stays from one line to the next.
    using frame::Input;
    const frame::Place placed{.elsewhere = true};
    return {{.input = Input::List,
             .name = "Cbo_DrorCr",
             .into = &Cbo_DrorCr,
             .caption = "Dr / Cr",
             .cell = placed,
             .items = {"Dr", "Cr"},
             .line = {.column = "DrOrCr", .kept = true, .marksBusy = false}},
            {.input = Input::Amount,
             .name = "txt_NetCredit",
             .into = &txt_NetCredit,
             .length = 20,
             .caption = "Total Credit :",
             .cell = placed,
             .role = frame::Role::Computed}};
}

QList<QWidget*> JournalVoucherWindow::reservedOnEdit() const {
    // A line's side moves an amount from one total to the other.
    return AccountVoucherWindow::reservedOnEdit() << Cbo_DrorCr;
}

QList<frame::LineTotal> JournalVoucherWindow::lineTotals() const {
    return {{.box = txt_NetAmount, .column = "Amount", .which = debitLine},
            {.box = txt_NetCredit, .column = "Amount", .which = creditLine}};
}

frame::Row JournalVoucherWindow::entryRow() const {
    return accountCells() << cell("txt_Amount") << cell("Cbo_DrorCr") << cell("txt_RemarksDetail");
}

frame::Row JournalVoucherWindow::totalsRow() const {
    return {cell("txt_NetAmount"), cell("txt_NetCredit"), frame::Cell(frame::Slot::AutoPrint)};
}

QList<frame::Check> JournalVoucherWindow::lineChecks() {
    // An empty amount box is emptied.
    return {accountCheck(), amountCheck().emptied(),
            frame::Check{!Cbo_DrorCr->currentText().isEmpty(),
                         QStringLiteral("Dr or Cr Amount Choice is Missing"), Cbo_DrorCr}
                .plain(),
            repeatedAccountCheck()};
}

void JournalVoucherWindow::completeLine(frame::Line& line) {
    // A line's side is read as the database compares it and kept as "Dr" or "Cr", so the totals
    // and the ledger agree.
    line.set(QStringLiteral("DrOrCr"), NormalSide(line.text(QStringLiteral("DrOrCr"))));
}

void JournalVoucherWindow::clearRecord() {
    // Every voucher shown, and every new one, starts on the debit side.
    Cbo_DrorCr->setCurrentIndex(0);
}

void JournalVoucherWindow::beforeWrite(db::Connection& c, bool adding) {
    Q_UNUSED(c);
    Q_UNUSED(adding);
    dropRemarksLineBreaks();
}

void JournalVoucherWindow::insertLines(db::Connection& c, qint64 key) {
    QList<ledger::VoucherLine> posted;
    for (int i = 0; i < lines()->count(); ++i) {
        const frame::Line line = lines()->line(i);
        posted << postedLine(line, NormalSide(line.text(QStringLiteral("DrOrCr"))));
    }
    postLines(c, key, posted);
}

frm_JournalVoucher::frm_JournalVoucher(QWidget* parent)
    : JournalVoucherWindow(JournalKind(), parent) {
    build();
}

} // namespace vouchers
