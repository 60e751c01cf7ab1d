#pragma once

#include "frame/DocumentPosting.h"
#include "frame/LineModel.h"
#include "inventory_master/DocumentKinds.h"
#include "inventory_posting/StoreRules.h"
#include "search/DocumentList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace inventory_posting {

// The kinds' facts (inventory_master/DocumentKinds.h), which a kind names by its Type.
using inventory_master::DocumentKind;
using inventory_master::DocumentKindOf;
using inventory_master::StockMove;

// A rate box of the line entry: its object name, its caption, the line column it fills, the
// product's price it proposes when a product is chosen, and the refusal of a line without a rate.
// The first is the rate the line's amount follows and the document stores.
struct RateBox {
    const char* name = "txt_rate";
    QString caption = QStringLiteral("Rate");
    QString column = QStringLiteral("UnitRate");
    QString price = QStringLiteral("SalePrice");
    QString missing = QStringLiteral("Product Rate is Missing");
};

// The titles and texts of the kind's refusals and questions.
struct KindMessages {
    QString savingTitle = QStringLiteral("Saving Validation");   // the header's refusals
    QString missingTitle = QStringLiteral("Missing Informtion"); // a line without a rate
    QString partyMissing = QStringLiteral("Please Select The Party...");
    QString productMissing = QStringLiteral(" Product Title is Missing");
    // Asked when a line takes more than the stock in hand; %1 the product's title.
    QString shortStock = QStringLiteral("There is InSufficent Stock Qty For This Product [ %1 ] "
                                        "\r\n Do You Want To Stock Out This Product in "
                                        "Negative Stock...");
    // The posting refusals; %1 the kind's posting name.
    QString postingFailed =
        QStringLiteral("Error Found Posting %1 Account Voucher Transaction....");
    QString updateFailed =
        QStringLiteral("Error Found Updating %1 Account Voucher Transaction....");
    QString deleteFailed = QStringLiteral("Can't Delte %1 Related Account Voucher...");
};

// The line grid's product columns, each kind choosing its captions and widths (twips).
frame::LineColumn ProductItemColumn();
frame::LineColumn ProductCodeColumn(const QString& caption, int width);
frame::LineColumn ProductTitleColumn(const QString& caption, int width);
// The line's figures: "Quantity" (4 decimals, plain), "UnitRate" and "Amount" (quantity times
// the first rate, not stored), written as plain number text in every kind's grid: the rate to 4
// and the amount to 8 decimals without trailing zeros, so one rate reads one way everywhere.
frame::LineColumn QuantityColumn(const QString& caption, int width);
frame::LineColumn RateColumn(const QString& caption, int width);
frame::LineColumn AmountColumn(int width);

// What one kind of inventory document is, as data: its stored Type, its rights, captions and
// texts, its line columns and rate boxes, its posting, its store rules and its print. What a kind
// does differently is not said here: each kind is a class of its own over InventoryDesign.
struct InventoryKind {
    // The Type stored and numbered by ("SALES"): the kind of the kinds' list whose facts (its
    // number prefix, the stock it moves, whether it posts, whether it is the store's) these are.
    QString type{};
    QString windowName{};    // "frm_SalesStyle1"
    QString menuKey{};       // the rights key: "mnuInvSales"
    QString caption{};       // the window's caption: " Sales Invoice"
    QString heading{};       // the caption label: "Sales Invoice"
    QString remarksPrefix{}; // "SV.No. "
    QString postingKind{};   // named in the posting messages: "Sales"
    // The posting of the kind's documents, for a kind whose facts say it posts; none for one
    // that posts nothing (pending sales).
    std::function<std::unique_ptr<DocumentPosting>()> posting{};
    // How the document store writes the kind's documents.
    StoreRules store{};
    // The side of the parties the kind's documents are with (a party's ShowIn: 0 both sides, 1
    // the purchase side, 2 the sales side): its party combo leaves out the other side's parties,
    // and its F1 lists offer its side's and those of both sides.
    enum class PartySide { Sales, Purchase };
    PartySide partySide = PartySide::Sales;
    // The captions of the customer's name, the line remark, the number of lines, the total, the
    // gross and the cash.
    QString customerCaption = QStringLiteral("Customer Name");
    QString detailRemarksCaption = QStringLiteral("Remarks");
    QString detailRemarksSample =
        QStringLiteral("Paid in cash.");               // a line remark the box shows whole
    QString rateSample = QStringLiteral("9999999.99"); // a rate the rate boxes show whole
    QString itemsCaption = QStringLiteral("Net of Items.");
    QString totalCaption = QStringLiteral("Total Amount");
    QString grossCaption = QStringLiteral("Gross Amount");
    QString cashCaption = QStringLiteral("Cash Received");
    // The line grid's columns in their order, after the lines' hidden key: the product's
    // (ProductID, its code and title), "Quantity", each rate box's column and "Amount" (quantity
    // times the first rate), with "Remarks" where the kind's lines carry one and "ExpiryDate"
    // where they carry an expiry date.
    QList<frame::LineColumn> columns{};
    // The rate boxes of the line entry, the first the stored rate; at least one.
    QList<RateBox> rateBoxes{RateBox{}};
    KindMessages messages{};
    // The document search window's list of the kind's documents, which are those of its Type.
    search::DocumentList searchList{};
    // Print: the report title, the style the window starts with (a name none of the styles has
    // presets the first) and whether Auto Print starts ticked; the print styles offered (none:
    // every invoice style) and the layouts they open in their order (none: InvoiceLayoutOf),
    // a text none of them has opening the last.
    QString printTitle{};
    std::function<QString()> printStyle{};
    std::function<bool()> autoPrint{};
    QStringList printStyles{};
    QStringList printLayouts{};
    // The Type of the documents a document being entered is filled from (a return from its
    // invoice): their number typed in txt_SVNo, Go fills the header and the lines from the one of
    // the document's session (FillFromDocument). Empty: Go finds a number while browsing only.
    QString fillsFrom{};
    // The caption over the number to fill from, so that the clerk knows what it takes.
    QString fillNumberCaption = QStringLiteral("Invoice No.");
    // The window's background picture.
    QString picture = QStringLiteral("reportGraphics");

    // Whether the kind's lines carry a remark, and whether it is typed in the line entry (a
    // hidden remarks column only keeps what a filled line brought); whether they carry an
    // expiry date.
    bool hasRemarks() const;
    bool remarksTyped() const;
    bool hasExpiry() const;
    // The facts of the kind's Type (std::logic_error for a Type none of the list names).
    const DocumentKind& facts() const { return DocumentKindOf(type); }
};

} // namespace inventory_posting
