#pragma once

#include "frame/DocumentForm.h"
#include "inventory_posting/DocumentStore.h"
#include "search/SearchWindow.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace blocks {
class CodeBlock;
}
namespace ui {
class DataCombo;
}

namespace inventory_posting {

// What one kind of inventory document is: its stored Type, its rights and texts, the way its
// lines move stock, its posting, its party list, its rate and its stock check, its print. The
// eight inventory windows are each one of these over InventoryDocumentForm, with only their own
// fields and rules beside it.
struct InventoryKind {
    QString type{};          // the Type stored and numbered by: "SALES"
    QString windowName{};    // "frm_SalesStyle1"
    QString menuKey{};       // "mnuInvSales"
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
    // The product's price a new line proposes as its rate: "SalePrice" or "UnitPrice".
    QString rateColumn = QStringLiteral("SalePrice");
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
};

// The print styles every inventory window offers and the layouts they open.
inline const QStringList kInvoiceStyles{QStringLiteral("Style-1"), QStringLiteral("Style-2"),
                                        QStringLiteral("Style-3"), QStringLiteral("Style-4")};
QString InvoiceLayoutOf(const QString& style);

// The entry time of a document as the printed invoices show it: "Jan 5 2025 3:07PM".
QString EntryTimeText(const QDateTime& at);

// The one design of the inventory document windows: a data_SalesInfo document of the kind with
// its data_SalesDetail lines, the header (session, business unit, date, number with Go, customer
// name, party code and combo with its balance, remarks), the product line entry (code and combo,
// stock, remarks, quantity, rate, computed amount), the line grid, the totals (items, total,
// expense, gross, discount, net, cash received up to the net), and the record cycle over the
// document store: each save, update and delete is the store's, in one transaction with the
// stock rows and the posting.
class InventoryDocumentForm : public DocumentForm {
    Q_OBJECT
public:
    const InventoryKind& kind() const { return kind_; }

    QLineEdit* txt_CustomerName = nullptr;
    QLineEdit* txt_PartyCode = nullptr;
    ui::DataCombo* dbc_Party = nullptr;
    QLabel* lbl_Balance = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QLineEdit* txt_ProductCode = nullptr;
    ui::DataCombo* dbc_Product = nullptr;
    QLabel* lbl_StockQty = nullptr;
    QLineEdit* txt_DetailRemarks = nullptr;
    QLineEdit* txt_Quantity = nullptr;
    QLineEdit* txt_rate = nullptr;
    QLineEdit* txt_Amount = nullptr;

    // The stock a line of the product may take: the stock in hand in the document's session
    // up to its date, and while editing what the stored document itself holds of the product.
    double GetAvailableStock(qint64 productId) const;

protected:
    InventoryDocumentForm(InventoryKind kind, QWidget* parent);

    // The document as the window holds it, for the store.
    InventoryDocument heldDocument() const;

    db::Statement baseStatement() const override;
    qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number) override;
    QList<frame::Check> saveChecks() override;
    QList<frame::Check> lineChecks() override;
    void completeLine(frame::Line& line) override;
    // No current session to take the document's number in: New says so and stays in browse.
    bool refuseNew() override;
    void enableFields(bool enabled) override;
    void startNew() override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    void deleteRecord(db::Connection& c, qint64 key) override;
    // The store writes and removes the lines with their stock rows.
    void insertLines(db::Connection& c, qint64 key) override { Q_UNUSED(c); Q_UNUSED(key); }
    void deleteLines(db::Connection& c, qint64 key) override { Q_UNUSED(c); Q_UNUSED(key); }
    std::optional<report::PrintJob> printJob() override;
    void openSearch() override;
    std::optional<qint64> takeSearchAnswer() override;

private:
    static Options optionsOf(const InventoryKind& kind);
    void declareFields();
    void describeWindow();
    void productChosen();
    void computeLineAmount();
    // The kind's posting, made at its first use; none for a kind that posts nothing.
    DocumentPosting* documentPosting();

    InventoryKind kind_;
    blocks::CodeBlock* party_ = nullptr;
    blocks::CodeBlock* product_ = nullptr;
    std::unique_ptr<DocumentPosting> posting_;
    search::SearchCaller search_{this};
};

} // namespace inventory_posting
