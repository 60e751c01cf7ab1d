/*
 * Sets up the bank journal voucher, whose lines carry their own debit or credit side.
 * bankJournalKind() gathers the settings, the constructor passes them to the journal base class,
 * and build() then lays out the window through the row overrides below. The prefix and the number
 * shown meet again in updateRecord(), which stores them together as the voucher number.
 */
#include "vouchers_bank/frm_JournalVoucherBank.h"

#include "ledger/Posting.h"
#include "platform/db/Connection.h"

namespace vouchers {

namespace {

VoucherKind bankJournalKind() {
    using frame::LineKind;
    // A small grid: each line appended keeps the last ones in view (browsing from 12 rows the
    // first in view is Rows - 10, entering from 8 rows Rows - 6); a take-back scrolls nothing.
    const auto grid = DataForm::Options::Document::LineGrid::lastLinesInView({.browseFrom = 12,
                                                                              .entryFrom = 8,
                                                                              .browseHeight = 2985,
                                                                              .entryHeight = 2415,
                                                                              .captionPercent = 150,
                                                                              .eachLine = true});
    // Designated initialisers must keep the order in which VoucherKind declares its fields, and
    // those left out take their defaults. No userSide or netRemarks is given, since those describe
    // the counter lines of one-sided vouchers; here the typed lines must balance among themselves,
    // hence LinesBalance.
    return {
        .window = QStringLiteral("frm_JournalVoucherBank"),
        .heading = QStringLiteral("Bank Journal Voucher"),
        .menuKey = QStringLiteral("mnuBankJV"),
        .prefix = QStringLiteral("BJ-"),
        .serial = ledger::GetNextBJVNo,
        .remarksPrefix = QStringLiteral("BJ.V.No. "),
        .searchCaption = QStringLiteral("Search Window - Bank Journal Vouchers"),
        .prerequisites =
            {QStringLiteral("SessionInfo"),
             QStringLiteral("DailyBalances"),
             {QStringLiteral("gen_BusinessUnitsInfo"),
              QStringLiteral(
                  "No Business Unit is Defined. Please First Make At least one Business Unit.")},
             QStringLiteral("Accounts")},
        .checks = {frame::Check::Session, frame::Check::BusinessUnit, frame::Check::Number,
                   frame::Check::Lines, frame::Check::LinesBalance, frame::Check::DateLimit,
                   frame::Check::SessionStart, frame::Check::AmountsUnchanged},
        .columns = {{.name = "AccountNo",
                     .caption = "Account No",
                     .width = 1150,
                     .align = 4,
                     .kind = LineKind::Key},
                    {.name = "AccountTitle", .caption = "Account Title", .width = 2850},
                    {.name = "Amount",
                     .caption = "Amount",
                     .width = 1500,
                     .align = 4,
                     .kind = LineKind::Amount},
                    {.name = "DrOrCr", .caption = "Dr/Cr", .width = 500, .align = 4},
                    {.name = "Remarks", .caption = "Remarks", .width = 3500}},
        .grid = grid,
        .labels = {.header = {.number = QStringLiteral("V.N&o :")},
                   .remarks = QStringLiteral("Description :"),
                   .accountNo = QStringLiteral("Account No")},
        .printTitle = QStringLiteral("Bank Journal Voucher"),
        .dateText = QStringLiteral("As On Date : "),
        .zoom = 100,
        .background = QStringLiteral("formGraphicsMedium2"),
        .height = 470};
}

} // namespace

frm_JournalVoucherBank::frm_JournalVoucherBank(QWidget* parent)
    : JournalVoucherWindow(bankJournalKind(), parent) {
    // Called here and not in a base constructor, because the overrides of this class are reached
    // only once its bases are constructed; earlier, the layout would come from the base versions.
    build();
}

QList<frame::Row> frm_JournalVoucherBank::headerRows() const {
    // The remarks go in the rows after the standard ones, where the general voucher layout puts
    // them between.
    return frame::standardHeader({.captions = kind().labels.header,
                                  .dateBeforeUnit = true,
                                  .after = {frame::Row{cell("txt_RemarksMaster")}}});
}

frame::Row frm_JournalVoucherBank::totalsRow() const {
    // Auto Print has its place in this row, and tabAfter() returns an empty list, so it is not
    // moved behind Close.
    return {cell("txt_NetAmount"), frame::Cell(frame::Slot::AutoPrint), cell("txt_NetCredit")};
}

void frm_JournalVoucherBank::updateRecord(db::Connection& c, qint64 key) {
    JournalVoucherWindow::updateRecord(c, key);
    // Runs after the base update, so this number is the one that stays: with 57 shown, the voucher
    // is stored as BJ-57. It uses the same connection, and the key limits it to this voucher.
    c.execute(QStringLiteral("UPDATE Voucher SET VoucherNo = ? WHERE VoucherID = ?"),
              {kind().prefix + QString::number(number()), key});
}

} // namespace vouchers
