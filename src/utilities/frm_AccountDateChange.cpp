/*
 * Moves the transactions of one day to another open working date by rewriting the dates of stock
 * rows, sales documents and vouchers. The base dialog supplies the two pickers, and three radio
 * buttons decide which tables are touched. checks() refuses unusable days, question() and result()
 * word the messages, and apply() does the updates on the connection it is given. The updates
 * depend on each other's order, since some rows are found through the old date of others.
 */
#include "utilities/frm_AccountDateChange.h"

#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Make.h"

#include <QRadioButton>

namespace {

UtilityDialog::Design dateChangeDesign() {
    UtilityDialog::Design d;
    d.windowName = "frm_AccountDateChange";
    d.caption = QStringLiteral(" Change Transactions Date");
    d.heading = QStringLiteral("Change Transactions Date");
    d.menuKey = QStringLiteral("mnuTransDateChange");
    d.status = QStringLiteral("Change Transactions Date...");
    // Alt+C is Close's.
    d.runCaption = QStringLiteral("Change &Date");
    d.prerequisites = {"Accounts"};
    d.action = QStringLiteral("changing the transactions date");
    d.size = {480, 270};
    return d;
}

const QString kDateChangeBreak = QStringLiteral("\r\n");
// Used both by the check and by the refusal inside the run, so the user reads the same reason in
// either case.
const QString kNotAWorkingDate =
    QStringLiteral("Changed To Date is not an opened working date. So! Please Enter a Valid Date.");

// The documents dated the moved day, as a condition on data_SalesInfo; its two values are the
// day and the day after.
const QString kDocumentsOfTheDay = QStringLiteral("SalesDate >= ? AND SalesDate < ?");

} // namespace

// To starts at the working date here, so with the defaults left alone the previous day's
// transactions move to the current one.
frm_AccountDateChange::frm_AccountDateChange(QWidget* parent)
    : DateRangeDialog(dateChangeDesign(),
                      {.fromCaption = QStringLiteral("Transactions Date :"),
                       .toCaption = QStringLiteral("Changed To Date :"),
                       .toIsWorkingDate = true},
                      parent) {
    Opt_Accounts =
        ui::make<QRadioButton>(this, "Opt_Accounts", QStringLiteral("Accounts Transactions Only"));
    Opt_Inventory = ui::make<QRadioButton>(this, "Opt_Inventory",
                                           QStringLiteral("Inventory Transactions Only"));
    Opt_Both = ui::make<QRadioButton>(this, "Opt_Both",
                                      QStringLiteral("Both Accounts And Inventory Transactions"));
    // Chosen when the window opens; an activation keeps the user's choice.
    Opt_Both->setChecked(true);
    // The options stand above the dates and come first in the tab order.
    for (QRadioButton* option : {Opt_Both, Opt_Inventory, Opt_Accounts})
        insertRow(0, option);
    // The loop put each option into row 0, pushing the earlier ones down, so Opt_Accounts ends on
    // top and Opt_Both lowest. This list follows that order; a change to one needs the same change
    // to the other.
    setInputOrder({Opt_Accounts, Opt_Inventory, Opt_Both, dtp_From, dtp_To});
}

QList<UtilityDialog::Check> frm_AccountDateChange::checks() {
    // The base checks come first, so the tests added here come after those for missing days: two
    // empty pickers would otherwise count as the same day, and the working date would be looked up
    // for no day.
    QList<Check> all = DateRangeDialog::checks();
    all << Check{[this] { return from() == to(); },
                 QStringLiteral(
                     "From Date And To Date are the same. So! Please Enter a Valid Date."),
                 ui::MessageIcon::Critical, dtp_From}
        // No voucher is ever left without its working date.
        << Check{[this] { return ledger::GetDailyBalancesID(db::current(), to()) == 0; },
                 kNotAWorkingDate, ui::MessageIcon::Critical, dtp_To};
    return all;
}

QString frm_AccountDateChange::question() const {
    return QStringLiteral("Are You Sure..... You Want to Change The ") + kDateChangeBreak +
           QStringLiteral(" ") + kDateChangeBreak + QStringLiteral(" Date Of All Transaction  ") +
           QStringLiteral(" [ ") + shown(from()) + QStringLiteral("  To  ") + shown(to()) +
           QStringLiteral(" ] ");
}

// Accounts only changes vouchers that are not read-only. Inventory only changes stock rows, the
// vouchers linked to the documents, and the documents. Both changes stock rows, documents and
// every voucher of the day. Each range runs from the day up to but not including the next, so rows
// stored with a time are found too.
qint64 frm_AccountDateChange::apply(db::Connection& c) {
    const QDate day = from();
    const QDate next = day.addDays(1);
    const QDate target = to();
    // Read again inside the run: the working date must still be open.
    const int workingDate = ledger::GetDailyBalancesID(c, target);
    // The date may have been closed since the check. Throwing here, ahead of the first update,
    // leaves every row as it was.
    if (workingDate == 0)
        throw db::SaveRefused(kNotAWorkingDate);
    // Counts rows over all tables, not transactions: three stock rows, one voucher and one
    // document give 5. Zero means nothing was found on that day.
    qint64 matched = 0;
    // This covers Inventory and Both. A stock row has to match a document in type and session as
    // well as in ID; one that merely shares the number with a document of the day stays where it
    // is.
    if (!Opt_Accounts->isChecked()) {
        // The documents' stock rows and (inventory only) their vouchers move first, found through
        // the documents while those are still dated the old day.
        matched += c.execute(
            QStringLiteral(
                "UPDATE data_StockInfo SET StockDate = ?, DailyBalancesID = ? WHERE VoucherID IN "
                "(SELECT SalesID FROM data_SalesInfo WHERE ") +
                kDocumentsOfTheDay +
                QStringLiteral(
                    ") AND EXISTS (SELECT 1 FROM data_SalesInfo d WHERE d.SalesID = "
                    "data_StockInfo.VoucherID "
                    "AND d.Type = data_StockInfo.Type AND d.SessionID = data_StockInfo.SessionID)"),
            {target, workingDate, day, next});
        // Takes the documents' account and cash vouchers, but only those dated the same day
        // themselves; read-only ones move as well. The day range occurs three times in the text,
        // so its two values are bound three times after the two new ones. Both skips this step
        // because its voucher update below takes the whole day.
        if (Opt_Inventory->isChecked()) {
            matched += c.execute(
                QStringLiteral("UPDATE Voucher SET VoucherDate = ?, DailyBalancesID = ? WHERE "
                               "VoucherDate >= ? AND "
                               "VoucherDate < ? AND (VoucherID IN (SELECT AccountVoucherID FROM "
                               "data_SalesInfo WHERE ") +
                    kDocumentsOfTheDay +
                    QStringLiteral(
                        ") OR VoucherID IN (SELECT CashVoucherID FROM data_SalesInfo WHERE ") +
                    kDocumentsOfTheDay + QStringLiteral("))"),
                {target, workingDate, day, next, day, next, day, next});
        }
        // The documents must move last in this block. Once their date has changed, the subqueries
        // above would no longer find them, and their stock rows and vouchers would keep the old
        // day.
        matched += c.execute(QStringLiteral("UPDATE data_SalesInfo SET SalesDate = ? WHERE ") +
                                 kDocumentsOfTheDay,
                             {target, day, next});
    }
    // ReadOnly = 0 applies to Accounts only; Both moves read-only vouchers too. Inventory reaches
    // neither branch, as its vouchers have already been moved above.
    if (Opt_Accounts->isChecked())
        matched += c.execute(
            QStringLiteral("UPDATE Voucher SET VoucherDate = ?, DailyBalancesID = ? WHERE "
                           "VoucherDate >= ? AND VoucherDate < ? AND ReadOnly = 0"),
            {target, workingDate, day, next});
    else if (Opt_Both->isChecked())
        matched += c.execute(
            QStringLiteral("UPDATE Voucher SET VoucherDate = ?, DailyBalancesID = ? WHERE "
                           "VoucherDate >= ? AND VoucherDate < ?"),
            {target, workingDate, day, next});
    return matched;
}

// The days are read from the pickers again, so these must still hold the values the run used.
QString frm_AccountDateChange::result() const {
    return QStringLiteral(" Transactions Date  of  Given Critera.....") + kDateChangeBreak +
           QStringLiteral(" ") + kDateChangeBreak + QStringLiteral(" From  ") +
           QStringLiteral(" [ ") + shown(from()) + QStringLiteral(" To Date  ") + shown(to()) +
           QStringLiteral(" ] ") + QStringLiteral("  ") + kDateChangeBreak + QStringLiteral("  ") +
           kDateChangeBreak + QStringLiteral(" Has Been Successfully Changed........ ");
}
