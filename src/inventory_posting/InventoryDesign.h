#pragma once

#include "frame/DataForm.h"
#include "frame/FormLayout.h"
#include "frame/SaveChecks.h"
#include "inventory_posting/InventoryKind.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace inventory_posting {

class CounterFields;
class InventoryHeader;
class InventoryTotals;
class ProductLineEntry;
struct InventoryDocument;

// The parts of an inventory window, for its kind to declare.
struct InventoryParts {
    InventoryHeader& header;
    ProductLineEntry& line;
    InventoryTotals& totals;
    CounterFields& counter; // the counters' own fields
};

// The cells a header is laid out from: the party's code, list and figure, the customer's name
// and the remarks (each with its caption above it), the number to fill from where the kind fills
// from a document, the counters' pieces where the design added them, and the kind's own fields.
struct HeaderCells {
    frame::Cell code;
    frame::Cell party;
    frame::Cell figure;
    frame::Cell customer;
    frame::Cell remarks;
    QWidget* remarksBox = nullptr;           // the remarks box, for a caption of the kind's own
    std::optional<frame::Cell> fillNumber{}; // the number to fill from
    frame::Row patient{};                    // the patient's id and his balance
    frame::Row package{};                    // the package list and its button
    frame::Row pending{};                    // the pending invoice's number and its button
    // The cell of a field of the kind's own (ownFields) by its name, its caption above it.
    std::function<frame::Cell(const char* name)> own{};
};

// The shared design of the inventory document windows: a kind's data and the hooks where kinds
// differ, each answering as the sales invoice does. A kind is a subclass that overrides the few
// hooks where it differs (the counters, the returns, the purchase invoice, the stock vouchers).
class InventoryDesign {
public:
    explicit InventoryDesign(InventoryKind kind) : kind_(std::move(kind)) {}
    virtual ~InventoryDesign() = default;

    const InventoryKind& kind() const { return kind_; }

    // ---- the window ----
    // The kind's own options over the design's.
    virtual void adjust(DataForm::Options& o) const {}
    // The header laid out from its cells: the document's place and number, then the party with
    // its balance and the remarks, the customer's name on the first row.
    virtual frame::Cell header(const HeaderCells& cells) const;
    // Declares the parts' fields in the order they are checked: the header with its party, the
    // line entry with the stock in hand, the invoice's totals; then the kind's own fields (the
    // counters' patient, package, pending import and change due).
    virtual void declare(const InventoryParts& parts) const;
    // The kind's own fields, declared after the parts' and placed by header() through
    // HeaderCells::own; none by default. A field with a column of the header (one the store
    // does not write itself) is the header's: shown, cleared, refused by its `required` and
    // `unique` texts after the design's checks, and stored with the document by every save and
    // update. One without a column is the window's own, opened, shut and cleared with the record.
    virtual QList<frame::FieldSpec> ownFields() const { return {}; }
    // Whether the business unit is the one shown, never chosen.
    virtual bool unitFixed() const { return false; }
    // Where Auto Print and the print style stand in the tab order: both between Search and
    // Print; Auto Print there and the style after Print; Auto Print with the totals and the
    // style after Print; or the style after Print and Auto Print after Close.
    enum class PrintPlace { BeforePrint, StyleAfterPrint, AutoPrintWithTotals, AutoPrintLast };
    virtual PrintPlace printPlace() const { return PrintPlace::BeforePrint; }

    // ---- the party and the customer ----
    // The parties offered: the side's own without the workstation's cash party; the cash party
    // among them (its cash following the net); or the cash party alone, chosen by New, its code
    // and list never open.
    enum class Parties { Own, WithCashParty, CashPartyOnly };
    virtual Parties parties() const { return Parties::Own; }
    // The cash party the kind's rules compare with: the workstation's.
    virtual qint64 cashPartyId() const;
    // What lbl_Balance shows of a party picked: its ledger balance, nothing, or no label at all
    // (a counter's lbl_Balance is the change due).
    enum class PartyFigure { Balance, Blank, None };
    virtual PartyFigure partyFigure() const { return PartyFigure::Balance; }
    // The customer's name: typed and stored, or the name of the patient whose id is stored
    // (`PatientOrTyped`: which the clerk may type over while entering).
    enum class Customer { Typed, Patient, PatientOrTyped };
    virtual Customer customer() const { return Customer::Typed; }
    // Whether Enter from the party goes on to the customer's name rather than to the remarks.
    virtual bool customerAfterParty() const { return false; }
    // The party New chooses (0: none) and the patient's id it proposes.
    virtual qint64 partyAtNew() const { return 0; }
    virtual QString patientAtNew() const { return QStringLiteral("2"); }
    // Whether the number to fill from takes a number's keys only, and stays through a clear.
    virtual bool fillNumberDigitsOnly() const { return true; }
    virtual bool keepsFillNumber() const { return true; }

    // ---- the lines ----
    // Whether a line's quantity is held to the stock in hand, asked when the line is added.
    virtual bool checksStock() const;
    // A line taking more than the stock in hand (the kind's question of `product`): whether it
    // is added. Asked with Yes the default answer.
    virtual bool acceptsShortStock(const QString& product, QWidget* window) const;
    // While editing, whether a line may also take what the stored document holds of the product.
    virtual bool storedStockTakenBack() const { return true; }
    // Whether a chosen product proposes the kind's own rate (`proposedRate`, for a document of
    // that session and date; no value leaving the box empty) rather than the prices of the rate
    // boxes.
    virtual bool proposesOwnRate() const { return false; }
    virtual std::optional<double> proposedRate(qint64 sessionId, const QDate& date,
                                               qint64 productId, bool byCode) const {
        return std::nullopt;
    }
    // The kind's own checks of a line's rates (`rates`, the rate boxes' values in their order),
    // after each rate's own and before the repeated product; none by default.
    virtual QList<frame::Check> rateChecks(const QList<double>& rates,
                                           const QList<QWidget*>& boxes) const {
        return {};
    }
    // Whether the line's amount may be typed, setting the rate (amount / quantity, 2 decimals).
    virtual bool amountTyped() const { return false; }
    // Whether a stored line read back shows its quantity times its rate to the cent (halves to
    // the even digit) rather than to the last digit.
    virtual bool storedAmountsInCents() const { return false; }
    // Whether Enter in the entry box named adds the line.
    virtual bool addsLineOnEnter(const QString& box) const { return false; }
    // A code typed of a product the list leaves out (discontinued) shows its rates and stock,
    // though the line is then refused for its title (the purchase's).
    virtual bool unlistedCodeShowsPrices() const { return false; }
    // A product without the price of the first rate picked in the list leaves the code box as it
    // was (the purchase's); otherwise its code is written there.
    virtual bool unpricedChoiceKeepsCode() const { return false; }
    // Whether Close while entering first clears a half-entered line, then from a field moves to
    // the cash handed over; only Close itself then asks to cancel.
    virtual bool clearsLineOnClose() const { return false; }

    // ---- the save ----
    // The ordered save checks from the party's check (none without a party) and the amounts'
    // checks, the date bounded unless the kind fixes it (`dateFixed`).
    virtual QList<frame::Check> saveChecks(const QList<frame::Check>& party,
                                           const QList<frame::Check>& amounts, QDate date,
                                           QWidget* dateBox, bool dateFixed) const;
    // The document the store takes, as the kind completes it.
    virtual void complete(InventoryDocument& document) const {}

    // ---- the print ----
    // What a document without a party prints as the party: its customer name (an empty text),
    // its customer name or this text, or (none) no title.
    virtual std::optional<QString> partylessTitle() const { return QString(); }
    // The party's title as printed: as stored; with the remarks under it on the first style; or
    // for the cash party the stored patient id, " - " and the name shown, the remarks under it.
    enum class PartyTitle { Plain, RemarksUnderOnFirstStyle, PatientOfCashParty };
    virtual PartyTitle partyTitle() const { return PartyTitle::Plain; }

protected:
    // The document's place and number, each caption above its field.
    static frame::Row placeCells();

private:
    InventoryKind kind_;
};

} // namespace inventory_posting
