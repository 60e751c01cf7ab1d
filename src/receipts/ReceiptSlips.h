#pragma once

#include "platform/report/PrintRoutine.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace receipts {

// One copy of a receipt slip: one row of the slip's record source.
struct SlipCopy {
    // The row's CopyRemarks; empty: the receipt's own remarks.
    QString label;
    // "JV RECEIPT" in place of the receipt type's title.
    bool jvReceipt = false;
};

// One entry of a receipt book's print-style list.
struct SlipStyle {
    QString entry;  // as the list shows it: "Style A"
    QString layout; // the layout it fills: "ReceiptSlipA" (reports/rpt_ReceiptSlipA.json)
    // The receipt's rows, in print order; none: the credit lines of the receipt's cash voucher.
    QList<SlipCopy> copies;
    // Parameter 3 carries the audit line in brackets (and 4 the book's copy-style number).
    bool audit = false;

    bool cashVoucher() const { return copies.isEmpty(); }
};

// The prints of one receipt book: its styles in list order, and the number its audited styles
// pass as parameter 4 (none: parameter 4 is left as the layout holds it).
struct SlipBook {
    QList<SlipStyle> styles;
    std::optional<int> auditedField4;
    // The slips' title, and the text every copy carries in place of the receipt type's title
    // (empty: the type's own, or "JV RECEIPT" where a copy says so).
    QString title = QStringLiteral("Receipt Book Voucher");
    QString typeTitle{};
    // The address and the remarks are joined in SQL, so that a missing address or missing
    // remarks leave the whole column empty; otherwise the parts present are joined.
    bool emptyWhenPartMissing = false;
    // With it, the remarks always carry the window's note in brackets (" (", the note, ")"),
    // an empty note too; otherwise the remarks print as stored.
    bool remarksWithNote = false;
    // The room text follows the address.
    bool roomInAddress = true;
    // The cash voucher style: its lines on this side ("Cr" a receipt's, "Dr" a payment's), and
    // its title.
    QString cashVoucherSide = QStringLiteral("Cr");
    QString cashVoucherTitle = QStringLiteral("Cash Receipt Voucher");

    QStringList entries() const;
    // The style at a list position; no style chosen, or a position the list lacks: the first.
    const SlipStyle& style(int index) const;
};

// The expense receipt window with its posting: a three-copy Style A (the department's copy),
// the single copies, the customer and accounts copies together and the receipt's cash payment
// voucher; "EXPENSE RECEIPT" slips, 1 as parameter 4.
const SlipBook& ExpenseReceiptSlips();
// The plain expense receipt window: the counter books' eight styles on "EXPENSE RECEIPT" slips,
// no parameter 4.
const SlipBook& PlainExpenseReceiptSlips();
// The patient journal voucher: Style A (three copies), B and C on "JV RECEIPT" slips, the address
// without the room, 1 as parameter 4.
const SlipBook& JournalSlips();
// Receipt book A: the three layouts, the five copy styles and the receipt's cash voucher.
const SlipBook& ReceiptBookASlips();
// Receipt book B: book A's styles without the cash voucher, and no parameter 4.
const SlipBook& ReceiptBookBSlips();
// The plain receipt book: a three-copy Style A (the department's copy in place of the
// consultant's, no record copy), the single copies, the customer and record copies together,
// the receipt's cash voucher, and 1 as parameter 4.
const SlipBook& PlainReceiptBookSlips();

// The captions String1 to String4 the plain book's slips carry, by the receipt type chosen:
// the X-ray type 4 names who exposed the film and when, the laboratory type 8 who took the
// sample and when, any other type "." three times; String4 labels the amount received.
QList<QPair<QString, QString>> ReceiptTypeCaptions(qint64 receiptTypeId);

// What the window shows that the print takes along, besides the stored receipt.
struct SlipRequest {
    qint64 receiptId = 0;
    int styleIndex = 0;
    // The room label's text: the Address column is the patient's address, " # " and this (the
    // address alone when the patient has no room, the room alone without an address).
    QString roomText;
    // The window's date, on the cash voucher's "Date: " line.
    QDate date;
    bool autoPrint = false;
    // Columns a book adds after the standard ones: the name the program's own, the text bound as
    // a value.
    QList<QPair<QString, QString>> extraColumns;
    // Shown in brackets after the receipt's remarks in the Remarks column (the panel company);
    // an empty one leaves the remarks alone.
    QString remarksNote;
};

// "Entry ID# : <LoginID>, <EntryDateTime>", and for an edited receipt (ModifyID not 0)
// ",  Modify ID# : <ModifyID>, <ModifyDateTime>"; times dd-MMM-yyyy hh:mm:ss, empty when Null.
QString SlipAuditText(const QVariant& loginId, const QVariant& entryTime, const QVariant& modifyId,
                      const QVariant& modifyTime);

// The print of the receipt in the chosen style: its statement with every value bound, its
// layout, title and parameter fields. Rights, the disabled controls and the parent are the
// window's.
report::PrintJob ReceiptSlipJob(const SlipBook& book, const SlipRequest& request);

} // namespace receipts
