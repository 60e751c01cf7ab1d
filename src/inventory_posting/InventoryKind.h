#pragma once

#include "frame/DocumentPosting.h"
#include "frame/LineModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace inventory_posting {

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
    QString savingTitle = QStringLiteral("Saving Validation");  // the header's refusals
    QString missingTitle = QStringLiteral("Missing Informtion"); // a line without a rate
    QString partyMissing = QStringLiteral("Please Select The Party...");
    QString productMissing = QStringLiteral(" Product Title is Missing");
    // Asked when a line takes more than the stock in hand; %1 the product's title.
    QString shortStock = QStringLiteral(
        "There is InSufficent Stock Qty For This Product [ %1 ] \r\n Do You Want To Stock Out This Product in "
        "Negative Stock...");
    // The posting refusals; %1 the kind's posting name.
    QString postingFailed = QStringLiteral("Error Found Posting %1 Account Voucher Transaction....");
    QString updateFailed = QStringLiteral("Error Found Updating %1 Account Voucher Transaction....");
    QString deleteFailed = QStringLiteral("Can't Delte %1 Related Account Voucher...");
};

// What a counter document (the pending sale invoice, the net cash sale, the sales return) has
// beyond an invoice; an invoice has none of it.
struct CounterParts {
    // The patient's id box "ID.#" (txt_PID) after the remarks, his name shown in the customer
    // name box, never typed; the id is stored as the document's CustomerName. With
    // `patientBalance` his medicine balance beside it (lbl_PtBalance).
    bool patientBox = false;
    bool patientBalance = false;
    // The package list (dbc_Package, stored as PackageID) with its button filling the lines.
    bool packages = false;
    // "Cash Rec. by Customer" with the change due in lbl_Balance (the party's balance not shown).
    bool changeDue = false;
    // The party is the workstation's cash party, chosen by New, its code and list never open;
    // the date is the working date, never typed.
    bool fixedParty = false;
    bool fixedDate = false;
    // Whether the line's amount may be typed, setting the rate (amount / quantity, 2 decimals).
    std::function<bool()> amountTyped{};
    // Enter in the quantity box (and a typed amount) adds the line.
    bool enterAddsLine = false;
    // Close while entering first clears a half-entered line, then from a field moves to "Cash
    // Rec. by Customer"; only Close itself asks to cancel.
    bool closeClearsLineFirst = false;
    // The patient id New proposes (the no-patient row 1 while no patient has it), and whether an
    // id of 0 or an empty box leaves the name and the balance shown as they were (else it empties
    // them).
    QString newPatientId = QStringLiteral("2");
    bool patientKeptWithoutId = false;
    // The package's "&?" also fills a document only shown, on the screen alone.
    bool packageFillWhileBrowsing = false;
    // "Pending #" (txt_PVNo) with its "?" (Cmd_Pending): the lines of the session's pending sale
    // invoice of that number, in every mode, the pending invoice left as it is.
    bool pendingImport = false;
    // What the balance shows for an empty or zero id (nothing: it is emptied).
    QString balanceWithoutPatient{};
    // The name box is open while entering (the id's look-up still overwrites it); the id is
    // stored while the name is not blank.
    bool nameTyped = false;
    // New chooses the program's cash party (gCashPartyID), which may then be changed.
    bool cashPartyAtNew = false;
};

// The line grid's product columns, each kind choosing its captions and widths (twips).
frame::LineColumn ProductItemColumn();
frame::LineColumn ProductCodeColumn(const QString& caption, int width);
frame::LineColumn ProductTitleColumn(const QString& caption, int width);

// What one kind of inventory document is: its stored Type, its rights and texts, the way its
// lines move stock, its posting, its party list, its rate and its stock check, its print. The
// eight inventory windows are each one of these over InventoryDocumentForm, with only their own
// fields and rules beside it.
struct InventoryKind {
    QString type{};          // the Type stored and numbered by: "SALES"
    QString windowName{};    // "frm_SalesStyle1"
    QString menuKey{};       // the rights key: "mnuInvSales"
    QString caption{};       // the window's caption: " Sales Invoice"
    QString heading{};       // the caption label: "Sales Invoice"
    QString remarksPrefix{}; // "SV.No. "
    QString postingKind{};   // named in the posting messages: "Sales"
    // The posting of the kind's documents; none: a kind that posts nothing (pending sales).
    std::function<std::unique_ptr<DocumentPosting>()> posting{};
    // The parties offered: never the workstation's cash party unless `cashPartyOnly`, which
    // offers nothing else; `partyShowInLeftOut` the ShowIn value of the parties the kind leaves
    // out (1: the purchase side's, for a customer's document).
    bool cashPartyOnly = false;
    int partyShowInLeftOut = 1;
    // The kind's cash party is the program's (gCashPartyID) rather than the workstation's
    // (gMyCashPartyID): the party its documents are made to, listed by, and whose cash follows
    // the net and whose title prints the patient.
    bool programCashParty = false;
    // Whether the workstation's cash party is left out of the list and the documents shown, and
    // the party kinds the F1 lists offer. A kind that keeps the cash party has its cash follow
    // the net amount while that party is chosen.
    bool cashPartyLeftOut = true;
    QList<int> partySearchKinds{0, 2};
    // Whether a party picked in the combo shows its ledger balance in lbl_Balance.
    bool partyBalanceShown = true;
    // The customer's name comes after the party in the tab order (Enter from the party's code goes
    // on to it, then to the remarks); else before the party, whose Enter then goes on to the
    // remarks, never back to the name.
    bool customerAfterParty = false;
    // The captions of the customer's name, the line remark, the number of lines, the total, the
    // gross and the cash.
    QString customerCaption = QStringLiteral("Customer Name");
    QString detailRemarksCaption = QStringLiteral("Remarks");
    QString detailRemarksSample = QStringLiteral("Paid in cash."); // a line remark the box shows whole
    QString rateSample = QStringLiteral("9999999.99"); // a rate the rate boxes show whole
    QString itemsCaption = QStringLiteral("Net of Items.");
    QString totalCaption = QStringLiteral("Total Amount");
    QString grossCaption = QStringLiteral("Gross Amount");
    QString cashCaption = QStringLiteral("Cash Received");
    // Lines with an expiry date ("ExpiryDate" among the columns): the entry's dtp_Expiry, which
    // starts 720 days after the workstation's date and keeps its date from line to line.
    bool expiryDates = false;
    // Add and Clear one over the other, for a kind whose entry row is long.
    bool entryButtonsStacked = false;
    // The line grid's columns in their order, after the lines' hidden key: the product's
    // (ProductID, its code and title), "Quantity", each rate box's column and "Amount" (quantity
    // times the first rate), with "Remarks" where the kind's lines carry one.
    QList<frame::LineColumn> columns{};
    // The rate boxes of the line entry, the first the stored rate; at least one.
    QList<RateBox> rateBoxes{RateBox{}};
    KindMessages messages{};
    // Whether the main window is disabled while an edited document is written, as it is while a
    // new one is saved (false: the purchase invoice, which leaves it usable during an update).
    bool updateDisablesMainWindow = true;
    // Whether a line's quantity is held to the stock in hand, asked when the line is added.
    std::function<bool()> checksStock{};
    // Whether a product may stand on several lines.
    std::function<bool()> allowsDuplicates{};
    // The search window's kind of documents.
    int searchKind = 2;
    // Print: the report title, the style the window starts with (a name none of the styles has
    // presets the first) and whether Auto Print starts ticked.
    QString printTitle{};
    std::function<QString()> printStyle{};
    std::function<bool()> autoPrint{};
    // A document of the store itself (the stock vouchers): no party and no customer name, one
    // total with no expense, discount or cash, the edit lock from ReadOnly, and the prerequisites
    // of the session, the date, the business unit and the product alone.
    bool storeDocument = false;
    // The print styles offered (none: every invoice style), the layouts they open in their order,
    // a text none of them has the last (none: InvoiceLayoutOf), and whether the first style
    // prints an ordinary party's title with the document's remarks on a second line.
    QStringList printStyles{};
    QStringList printLayouts{};
    bool remarksUnderPartyTitle = false;
    // The rate a chosen product proposes in the session, `byCode` when its code was typed (no
    // value: no rate proposed, the box left empty); none: the prices of the rate boxes.
    std::function<std::optional<double>(qint64 sessionId, qint64 productId, bool byCode)> proposedRate{};
    // The Type of the documents a document being entered is filled from (a return from its
    // invoice): their number typed in txt_SVNo, Go fills the header and the lines from the one of
    // the document's session (FillFromDocument). Empty: Go finds a number while browsing only.
    QString fillsFrom{};
    // The caption over the number to fill from, so that the clerk knows what it takes; whether it
    // takes a number's keys only.
    QString fillNumberCaption = QStringLiteral("Invoice No.");
    bool fillNumberFiltered = true;
    // Whether the number to fill from stays through a clear (New still empties it).
    bool fillNumberKept = true;
    // A document without a party prints its customer name as the party (the stock vouchers), or
    // `partylessTitle` for a document stored without one; false: it prints no party title.
    bool partylessPrintsCustomer = true;
    QString partylessTitle{};
    // The window's background picture.
    QString picture = QStringLiteral("reportGraphics");
    // A stock shortage refused outright with `messages.shortStock` (no question asked), or asked
    // with No as the default answer (Enter keeps the stock from going below nothing).
    bool shortStockRefused = false;
    bool shortStockDefaultsNo = false;
    // While editing, a line may also take what the stored document holds of the product (its
    // stock rows took it out); false for a kind whose documents take no stock.
    bool storedStockAddedBack = true;
    // Deleting consults the delete guard.
    bool deleteGuard = true;
    // A sale of the net cash sale counter: the patient's id its customer, always paid.
    bool netCashSale = false;
    // The workstation's cash party prints as the stored patient id, " - " and the patient's name
    // shown, with the document's remarks on a second line.
    bool cashPartyTitleNamesPatient = false;
    // Tab takes the print style after Print rather than before it; Auto Print stands with the
    // totals, after the cash, rather than among the print controls.
    bool printStyleAfterPrint = false;
    bool autoPrintWithTotals = false;
    CounterParts counter{};

    // Whether the kind's lines carry a remark, and whether it is typed in the line entry (a
    // hidden remarks column only keeps what a filled line brought).
    bool hasRemarks() const;
    bool remarksTyped() const;
    // The cash party the kind's rules compare with (`programCashParty`).
    qint64 cashPartyId() const;
};

} // namespace inventory_posting
