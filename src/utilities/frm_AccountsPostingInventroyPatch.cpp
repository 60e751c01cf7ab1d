/*
 * Re-posts the receipts of a chosen session within a fixed span of days, one after another, and
 * shows the progress in the window. apply() first reads the whole list, then locks and re-reads
 * each receipt before handing its id to the income or the expense posting class, according to its
 * type. A refusal is thrown as an exception, which ends the loop at that receipt. The controls
 * built in the constructor are shared with apply(), which reads the session from one and reports
 * through the others.
 */
#include "utilities/frm_AccountsPostingInventroyPatch.h"

#include "frame/DocumentPosting.h"
#include "frame/LookupCatalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Make.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace {

UtilityDialog::Design patchDesign() {
    UtilityDialog::Design d;
    d.windowName = "frm_AccountsPostingInventroyPatch";
    d.caption =
        QString(42, QLatin1Char(' ')) + QStringLiteral("Inventory Accounts Voucher Posting Patch");
    d.heading = QStringLiteral("Inventory Vouchers Patch");
    d.background = QStringLiteral("formGraphicsMedium");
    d.status = QStringLiteral("Accounts Data Shift...");
    d.runCaption = QStringLiteral("&Start");
    d.prerequisites = {"SessionInfo", "DailyBalances", "Accounts"};
    d.action = QStringLiteral("re-posting the receipts");
    d.questionDefaultsNo = true;
    d.size = {520, 250};
    return d;
}

// The fixed span of receipts the patch re-posts, both days whole.
const QDate kPatchFirstDay(2014, 6, 24);
// The last day is inclusive. The query therefore compares with the day after it, while the check
// on the re-read date compares with the day itself.
const QDate kPatchLastDay(2015, 2, 28);

} // namespace

frm_AccountsPostingInventroyPatch::frm_AccountsPostingInventroyPatch(QWidget* parent)
    : UtilityDialog(patchDesign(), parent) {
    dbc_Session = addSessionRow(frame::Lookup::Sessions);
    ProgressBar1 = ui::make<QProgressBar>(this, "ProgressBar1");
    // A range of 0 to 1 with value 0 draws an empty bar; a QProgressBar with the range 0 to 0
    // would show a busy animation instead.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    addRow(ProgressBar1);
    lbl_Progress =
        ui::make<QLabel>(this, "lbl_Progress", QStringLiteral("Progress Accounts Voucher Posting"));
    addRow(lbl_Progress);
    setInputOrder({dbc_Session});
    setActivationFocus(dbc_Session);
}

void frm_AccountsPostingInventroyPatch::defaults() {
    // Every activation lists the sessions again and chooses the first.
    frame::LookupField::of(dbc_Session)->fill();
}

QList<UtilityDialog::Check> frm_AccountsPostingInventroyPatch::checks() {
    return {{[this] { return !dbc_Session->hasChoice(); },
             QStringLiteral("Pleases Select A Valid Session to Post its Transactions."),
             ui::MessageIcon::Critical, dbc_Session}};
}

QString frm_AccountsPostingInventroyPatch::question() const {
    return QStringLiteral(
        "Are You Sure..... You Want to Run Auto Update Receipts Transaction Posting Patch.....");
}

qint64 frm_AccountsPostingInventroyPatch::apply(db::Connection& c) {
    // A run ended by an exception leaves the bar part way, so each run starts by emptying it.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    struct Receipt {
        qint64 id;
        QString number;
        QDate date;
        QString type;
    };
    QList<Receipt> receipts;
    // The list is read to its end before the first posting, so no result set is being walked while
    // vouchers are written. The upper bound is 1 Mar 2015, exclusive: a receipt stored at 18:00 on
    // 28 Feb 2015 is still included. The order by id is what makes the locks below ascend.
    for (db::RecordSet rs = c.query(
             QStringLiteral("SELECT ReceiptID, ReceiptVNo, ReceiptDate, Type FROM "
                            "data_ReceiptsInfo WHERE ReceiptDate >= ? AND ReceiptDate < ? AND "
                            "SessionID = ? ORDER BY ReceiptID"),
             {kPatchFirstDay, kPatchLastDay.addDays(1), dbc_Session->boundId()});
         !rs.eof(); rs.moveNext())
        receipts << Receipt{rs.value(QStringLiteral("ReceiptID")).toLongLong(),
                            rs.text(QStringLiteral("ReceiptVNo")),
                            db::toDate(rs.value(QStringLiteral("ReceiptDate"))),
                            rs.text(QStringLiteral("Type")).trimmed()};
    // Leaving here also keeps the bar from getting the range 0 to 0, its busy state.
    if (receipts.isEmpty())
        return 0;
    ProgressBar1->setRange(0, int(receipts.size()));
    lbl_Progress->setText(QStringLiteral("Auto Updating Receipts Transaction..."));
    qint64 reposted = 0;
    // Taken by value, because the fields are overwritten with the locked row's values while the
    // list stays as it was read.
    for (Receipt r : std::as_const(receipts)) {
        // Locked first, then read again, ids ascending: another workstation's edit of the receipt
        // waits for the re-posting, and one that came first is re-posted as it left the receipt;
        // one deleted since, or moved out of the span, is passed by.
        const db::RecordSet now =
            db::lockStoredRow(c, QStringLiteral("data_ReceiptsInfo"), QStringLiteral("ReceiptID"),
                              r.id, QStringLiteral("ReceiptVNo, ReceiptDate, Type, SessionID"));
        // When the row is gone, the number and date from the first reading stay, so the progress
        // label can still name the receipt.
        if (!now.isEmpty()) {
            r.number = now.text(QStringLiteral("ReceiptVNo"));
            r.date = db::toDate(now.value(QStringLiteral("ReceiptDate")));
            r.type = now.text(QStringLiteral("Type")).trimmed();
        }
        // The empty test comes first, so SessionID is not read from a missing row. Clearing the
        // type makes both posting branches below fail, yet the bar still moves on for this
        // receipt.
        if (now.isEmpty() || now.integer(QStringLiteral("SessionID")) != dbc_Session->boundId() ||
            r.date < kPatchFirstDay || r.date > kPatchLastDay)
            r.type.clear();
        // The loop runs on the thread that draws the window, so waiting events are handled before
        // and after each posting; otherwise the label might not be repainted until the run ended.
        QCoreApplication::processEvents();
        lbl_Progress->setText(QStringLiteral("RB Voucher # : ") + r.number +
                              QStringLiteral(", Date : ") + ui::formatDate(r.date) +
                              QStringLiteral("..."));
        // The type was trimmed when read, so a value padded with blanks still matches. A type
        // other than REC or EXP is neither posted nor counted.
        if (r.type == QLatin1String("REC")) {
            if (!incomePosting_.Update_ReceiptBookVoucher(c, r.id))
                throw db::SaveRefused(PostingRefusalText(
                    QStringLiteral("Error Found Updating Receipt Account Voucher Transaction...."),
                    incomePosting_));
            ++reposted;
        } else if (r.type == QLatin1String("EXP")) {
            if (!expensePosting_.Update_ReceiptBookExpVoucher(c, r.id))
                throw db::SaveRefused(
                    PostingRefusalText(QStringLiteral("Error Found Updating Receipt Book Expense "
                                                      "Account Voucher Transaction...."),
                                       expensePosting_));
            ++reposted;
        }
        QCoreApplication::processEvents();
        // Advances for skipped receipts too, so the bar reaches its maximum at the end of a
        // complete run.
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
    // Can be less than the bar's maximum: of 10 receipts listed, 2 of another type and 1 deleted
    // meanwhile give 7.
    return reposted;
}

QString frm_AccountsPostingInventroyPatch::result() const {
    return QStringLiteral(
        " All The Receipts Transactions In Given Criteria Have Been Posted Successfully.....");
}
