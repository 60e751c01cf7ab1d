/*
 * Builds the print jobs for receipt slips and their cash vouchers. Each book function returns a
 * SlipBook made once, on the first call, whose styles say which layout to open and which copies to
 * print. ReceiptSlipJob picks the style by its index and builds either the cash voucher query or
 * the slip query, in which one SELECT per copy is joined into a single result. The books are
 * partly built from one another and adjusted by position, so a change to the shared style list or
 * to the plain receipt book reaches the books derived from it.
 */
#include "receipts/ReceiptSlips.h"

#include "frame/Settings.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/DateText.h"

#include <QLocale>

namespace receipts {

namespace {

SlipCopy slipCopy(const char* label) {
    return {QString::fromLatin1(label), false};
}
// An empty label makes slipStatement print the receipt's own remarks where the other copies show
// their label.
const SlipCopy kRemarksCopy{};
// Also without a label, but its type title reads "JV RECEIPT" unless the book has a title of its
// own, which goes first.
const SlipCopy kJvCopy{QString(), true};

const QString kSlipA = QStringLiteral("ReceiptSlipA");

// The styles both counter books print, in their list order.
QList<SlipStyle> counterSlipStyles() {
    const SlipCopy customer = slipCopy("Customer Copy");
    const SlipCopy consultant = slipCopy("Consultant Copy");
    const SlipCopy accounts = slipCopy("Accounts Copy");
    const SlipCopy record = slipCopy("Record Copy");
    // The order is relied on: other functions here change styles 0, 1, 4 and 7 by index, and
    // JournalSlips keeps the first three. A style put in between would shift those changes onto
    // the wrong entries.
    return {
        {QStringLiteral("Style A"), kSlipA, {customer, consultant, accounts, record}, true},
        {QStringLiteral("Style B"), QStringLiteral("ReceiptSlipB"), {kRemarksCopy, kJvCopy}, false},
        {QStringLiteral("Style C"), QStringLiteral("ReceiptSlipC"), {kRemarksCopy}, false},
        {QStringLiteral("Customer Copy"), kSlipA, {customer}, true},
        {QStringLiteral("Consultant Copy"), kSlipA, {consultant}, true},
        {QStringLiteral("Accounts Copy"), kSlipA, {accounts}, true},
        {QStringLiteral("Record Copy"), kSlipA, {record}, true},
        {QStringLiteral("Customer - Record Copy"), kSlipA, {customer, record}, true},
    };
}

QString slipAuditTime(const QVariant& v) {
    const QDateTime t = db::toDateTime(v);
    // An absent or unreadable time gives an empty text, so the audit line still prints with a
    // blank in its place.
    return v.isNull() || !t.isValid()
               ? QString()
               : ui::formatDateTime(t, QStringLiteral("dd-MMM-yyyy hh:mm:ss"));
}

QString slipIdText(const QVariant& v) {
    if (v.isNull())
        return QString();
    // An id that reads as a whole number is printed as plain digits, so the text "0012" becomes
    // "12"; anything else, such as "admin", is printed as stored.
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? QString::number(n) : v.toString();
}

// The slip rows of a style: the receipt joined to its session, doctor, type and patient, once
// per copy, in the copies' order. Every text the window gives is a bound value.
db::Statement slipStatement(const SlipBook& book, const SlipStyle& style, const SlipRequest& r) {
    // Parameters are matched to the question marks by position alone. Each piece of SQL below that
    // adds a question mark must therefore push its value at the same point, copy after copy, or
    // the later values slip into the wrong columns.
    db::Statement s;
    QStringList copies;
    for (int i = 0; i < style.copies.size(); ++i) {
        const SlipCopy& copy = style.copies[i];
        QString address = QStringLiteral("CAST(p.Address AS TEXT)");
        if (book.roomInAddress) {
            address =
                book.emptyWhenPartMissing
                    ? db::Dialect::strictJoin(
                          {QStringLiteral("p.Address"), QStringLiteral("?"), QStringLiteral("?")})
                    : db::Dialect::joinedText({QStringLiteral("p.Address"), QStringLiteral("?")},
                                              QStringLiteral(" # "));
            // The strict join takes the separator as one of its bound parts, ahead of the room,
            // whereas joinedText is given it as an argument. Hence one value more in this case,
            // and pushed first.
            if (book.emptyWhenPartMissing)
                s.params << QStringLiteral(" # ");
            s.params << r.roomText;
        }
        QString sql =
            QStringLiteral(
                "SELECT %1 AS CopyNo, r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, s.SessionFrom, "
                "r.PatientID, "
                "p.PatientName, p.Age, p.Gender, p.NICNo, p.PhoneNo, %2 AS Address, d.PartyTitle, ")
                .arg(i + 1)
                .arg(address);
        // The book's title wins over the copy's. In Style B of a book without a title, the first
        // copy shows the title of the receipt's type and the second "JV RECEIPT".
        if (!book.typeTitle.isEmpty() || copy.jvReceipt) {
            sql += QStringLiteral("CAST(? AS TEXT) AS ReceiptTypeTitle, ");
            s.params << (book.typeTitle.isEmpty() ? QStringLiteral("JV RECEIPT") : book.typeTitle);
        } else {
            sql += QStringLiteral("CAST(t.ReceiptTypeTitle AS TEXT) AS ReceiptTypeTitle, ");
        }
        // CopyRemarks holds either the copy's label or the receipt's remarks; the cast makes it
        // text in both cases, so the copies agree on the column's type when they are united.
        if (copy.label.isEmpty()) {
            sql += QStringLiteral("CAST(r.Remarks AS TEXT) AS CopyRemarks, ");
        } else {
            sql += QStringLiteral("CAST(? AS TEXT) AS CopyRemarks, ");
            s.params << copy.label;
        }
        sql += QStringLiteral(
            "r.Amount, r.Concession, r.TotalAmount, r.LoginID, r.EntryDateTime, r.ModifyID, "
            "r.ModifyDateTime, ");
        // Here the brackets are bound parts too: the note "Ward 2" pushes " (", "Ward 2" and ")",
        // three values for three question marks. In the last case the brackets are part of the SQL
        // and the note alone is pushed.
        if (book.emptyWhenPartMissing && book.remarksWithNote) {
            sql += db::Dialect::strictJoin({QStringLiteral("r.Remarks"), QStringLiteral("?"),
                                            QStringLiteral("?"), QStringLiteral("?")}) +
                   QStringLiteral(" AS Remarks");
            s.params << QStringLiteral(" (") << r.remarksNote.trimmed() << QStringLiteral(")");
        } else if (r.remarksNote.trimmed().isEmpty()) {
            sql += QStringLiteral("CAST(r.Remarks AS TEXT) AS Remarks");
        } else {
            sql += db::Dialect::joinedText(
                       {QStringLiteral("r.Remarks"),
                        db::Dialect::labelledText(QStringLiteral("("), QStringLiteral("?"),
                                                  QStringLiteral(")"))},
                       QStringLiteral(" ")) +
                   QStringLiteral(" AS Remarks");
            s.params << r.remarksNote;
        }
        // A column name can't be bound, so it goes into the SQL as it stands and must be a valid,
        // unquoted column name; its value is bound as text.
        for (const auto& [name, value] : r.extraColumns) {
            sql += QStringLiteral(", CAST(? AS TEXT) AS ") + name;
            s.params << value;
        }
        sql += QStringLiteral(
            " FROM data_ReceiptsInfo r "
            "LEFT OUTER JOIN SessionInfo s ON s.SessionID = r.SessionID "
            "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = r.PartyID "
            "LEFT OUTER JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID "
            "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = r.PatientID "
            "WHERE r.ReceiptID = ?");
        // Pushed last for each copy because WHERE holds the last question mark of its SELECT.
        s.params << r.receiptId;
        copies << sql;
    }
    // The outer list leaves out CopyNo, which serves only to sort the copies. A column added to
    // the inner SELECT reaches the report only if it is named here as well.
    QString columns = QStringLiteral("ReceiptID, ReceiptVNo, ReceiptDate, SessionFrom, PatientID, "
                                     "PatientName, Age, Gender, NICNo, PhoneNo, "
                                     "Address, PartyTitle, ReceiptTypeTitle, CopyRemarks, Amount, "
                                     "Concession, TotalAmount, LoginID, "
                                     "EntryDateTime, ModifyID, ModifyDateTime, Remarks");
    for (const auto& extra : r.extraColumns)
        columns += QStringLiteral(", ") + extra.first;
    // Both texts go in through one arg call, which fills the two markers in a single pass, so a
    // percent sign inside the first text can't be taken for a marker.
    s.sql = QStringLiteral("SELECT %1 FROM (%2) Copies ORDER BY CopyNo")
                .arg(columns, copies.join(QStringLiteral(" UNION ALL ")));
    return s;
}

// The lines of the receipt's cash voucher on the book's side; a receipt without one has none.
db::Statement cashVoucherStatement(const SlipBook& book, const SlipRequest& r) {
    // For a receipt without a cash voucher the inner SELECT gives NULL, and comparing with NULL
    // matches no row, so the result is empty rather than an error.
    return {
        QStringLiteral(
            "SELECT s.SessionTitle, b.BusinessUnitTitle, v.VoucherDate, v.VoucherNo, v.Remarks, "
            "d.AccountNo, a.AccountTitle, d.DrOrCr, d.Amount, d.Remarks AS DetailRemarks "
            "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
            "LEFT OUTER JOIN SessionInfo s ON s.SessionID = v.SessionID "
            "LEFT OUTER JOIN gen_BusinessUnitsInfo b ON b.BusinessUnitID = v.BusinessUnitID "
            "LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo "
            "WHERE d.VoucherID = (SELECT CashVoucherID FROM data_ReceiptsInfo WHERE ReceiptID = ?) "
            "AND d.DrOrCr = ? ORDER BY a.AccountTitle, d.VoucherDetailID"),
        {r.receiptId, book.cashVoucherSide}};
}

} // namespace

QStringList SlipBook::entries() const {
    QStringList out;
    for (const SlipStyle& s : styles)
        out << s.entry;
    return out;
}

// An index outside the list, such as -1 for no selection, falls back to the first style. The list
// must hold at least one style, since first() on an empty one is not allowed.
const SlipStyle& SlipBook::style(int index) const {
    return index >= 0 && index < styles.size() ? styles[index] : styles.first();
}

const SlipBook& ReceiptBookASlips() {
    static const SlipBook book = [] {
        // The second value, 0, is auditedField4, which ReceiptSlipJob adds as the fourth field of
        // audited slips.
        SlipBook b{counterSlipStyles(), 0};
        b.styles.push_back(
            {QStringLiteral("Account Voucher"), QStringLiteral("CashVoucherB"), {}, false});
        return b;
    }();
    return book;
}

const SlipBook& ReceiptBookBSlips() {
    // With nullopt, audited slips get three fields and no fourth. The account voucher style is not
    // offered here.
    static const SlipBook book{counterSlipStyles(), std::nullopt};
    return book;
}

const SlipBook& PlainReceiptBookSlips() {
    static const SlipBook book = [] {
        const SlipCopy customer = slipCopy("Customer Copy");
        const SlipCopy department = slipCopy("Dept. Copy");
        const SlipCopy accounts = slipCopy("Accounts Copy");
        const SlipCopy record = slipCopy("Record Copy");
        SlipBook b{counterSlipStyles(), 1};
        // Style A loses its record copy and gets the department's in place of the consultant's;
        // index 4, the single consultant copy, becomes the department's. The voucher style is then
        // added at the end, so the earlier positions hold.
        b.styles[0].copies = {customer, department, accounts};
        b.styles[4] = {QStringLiteral("Deptartment Copy"), kSlipA, {department}, true};
        b.styles.push_back(
            {QStringLiteral("Account Voucher"), QStringLiteral("CashVoucherB"), {}, false});
        return b;
    }();
    return book;
}

const SlipBook& ExpenseReceiptSlips() {
    static const SlipBook book = [] {
        // Works on a copy, so the plain receipt book keeps its own styles. What isn't changed
        // below is taken over from it, such as the three copies of Style A, the voucher style and
        // the fourth field of 1.
        SlipBook b = PlainReceiptBookSlips();
        b.styles[7].copies = {slipCopy("Customer Copy"), slipCopy("Accounts Copy")};
        // Style B prints the same copy twice here; CopyNo 1 and 2 still tell the two rows apart.
        b.styles[1].copies = {kRemarksCopy, kRemarksCopy};
        b.title = QStringLiteral("Receipt Book Expense Voucher");
        b.typeTitle = QStringLiteral("EXPENSE RECEIPT");
        b.emptyWhenPartMissing = true;
        b.remarksWithNote = true;
        b.cashVoucherSide = QStringLiteral("Dr");
        b.cashVoucherTitle = QStringLiteral("Cash Payment Voucher");
        return b;
    }();
    return book;
}

const SlipBook& PlainExpenseReceiptSlips() {
    static const SlipBook book = [] {
        // Starts from the shared styles and not from ExpenseReceiptSlips, so it has no voucher
        // style and no fourth field, and Style A keeps its four copies.
        SlipBook b{counterSlipStyles(), std::nullopt};
        b.styles[1].copies = {kRemarksCopy, kRemarksCopy};
        b.typeTitle = QStringLiteral("EXPENSE RECEIPT");
        b.emptyWhenPartMissing = true;
        return b;
    }();
    return book;
}

const SlipBook& JournalSlips() {
    static const SlipBook book = [] {
        SlipBook b = ExpenseReceiptSlips();
        // Leaves Styles A, B and C as the expense book has them, and drops the single copies along
        // with the account voucher.
        b.styles = b.styles.mid(0, 3);
        b.title = QStringLiteral("Receipt Book Voucher");
        b.typeTitle = QStringLiteral("JV RECEIPT");
        // With the room left out, slipStatement selects the patient's address alone and binds
        // neither separator nor room.
        b.roomInAddress = false;
        return b;
    }();
    return book;
}

QList<QPair<QString, QString>> ReceiptTypeCaptions(qint64 receiptTypeId) {
    // Types other than 4 and 8 keep the dots, so each caption has a text whatever the type.
    QStringList captions{QStringLiteral("."), QStringLiteral("."), QStringLiteral(".")};
    if (receiptTypeId == 4)
        captions = {QStringLiteral("Exposed By:"), QStringLiteral("Expose Time:"),
                    QStringLiteral("Report Time:")};
    else if (receiptTypeId == 8)
        captions = {QStringLiteral("Sample Taken By:"), QStringLiteral("Sample Time:"),
                    QStringLiteral("Report Time:")};
    return {{QStringLiteral("String1"), captions[0]},
            {QStringLiteral("String2"), captions[1]},
            {QStringLiteral("String3"), captions[2]},
            {QStringLiteral("String4"), QStringLiteral("Rec. Amount :-")}};
}

QString SlipAuditText(const QVariant& loginId, const QVariant& entryTime, const QVariant& modifyId,
                      const QVariant& modifyTime) {
    QString text = QStringLiteral("Entry ID# : ") + slipIdText(loginId) + QStringLiteral(", ") +
                   slipAuditTime(entryTime);
    // A NULL modify id converts to 0, so a receipt that was never edited shows its entry part
    // only. With login 7 and modify id 9, the text names ID 7 with the entry time, then ID 9 with
    // the modify time.
    if (modifyId.toLongLong() != 0)
        text += QStringLiteral(", ") + QStringLiteral(" Modify ID# : ") + slipIdText(modifyId) +
                QStringLiteral(", ") + slipAuditTime(modifyTime);
    return text;
}

report::PrintJob ReceiptSlipJob(const SlipBook& book, const SlipRequest& request) {
    const SlipStyle& style = book.style(request.styleIndex);
    report::PrintJob job;
    // Copied so that the function below owns its layout name and doesn't depend on the book or
    // style still existing when the layout is opened.
    const QString layout = style.layout;
    job.layout = [layout] { return report::ReportLibrary::instance().open(layout); };
    job.autoPrint = request.autoPrint;
    job.zoomPercent = 120;
    // Leaves early because the voucher has its own query, title and parameters, the date among
    // them, and takes no audit fields.
    if (style.cashVoucher()) {
        const db::Statement s = cashVoucherStatement(book, request);
        job.sql = s.sql;
        job.params = s.params;
        job.title = book.cashVoucherTitle;
        job.parameters = {gCompanyName, QStringLiteral("Date: ") + ui::formatDate(request.date),
                          gLetterHeadFooter};
        return job;
    }
    const db::Statement s = slipStatement(book, style, request);
    job.sql = s.sql;
    job.params = s.params;
    job.title = book.title;
    job.parameters = {gCompanyName.toUpper(), gLetterHeadFooter};
    if (style.audit) {
        const std::optional<int> field4 = book.auditedField4;
        // The audit text needs the query's result, so it is put together from the rows later, not
        // while the job is built. The copies all come from one receipt, so one row is enough for
        // it.
        job.parametersFromRows = [field4](const db::RecordSet& rows) {
            db::RecordSet first = rows.clone();
            // Two empty values hold the first two places so that the audit text lands third. For
            // ReceiptBookASlips the list ends up as empty, empty, the text in brackets, 0.
            QVariantList fields{QVariant(), QVariant(),
                                QStringLiteral("( ") +
                                    SlipAuditText(first.value(QStringLiteral("LoginID")),
                                                  first.value(QStringLiteral("EntryDateTime")),
                                                  first.value(QStringLiteral("ModifyID")),
                                                  first.value(QStringLiteral("ModifyDateTime"))) +
                                    QStringLiteral(" )")};
            if (field4)
                fields << *field4;
            return fields;
        };
    }
    return job;
}

} // namespace receipts
