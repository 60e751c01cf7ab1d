#pragma once

#include "frame/DocumentForm.h"
#include "frame/FieldTable.h"
#include "frame/FormLayout.h"
#include "frame/LineModel.h"
#include "inventory_posting/DocumentStore.h"
#include "inventory_posting/InventoryDesign.h"
#include "inventory_posting/InventoryKind.h"
#include "inventory_posting/InventoryPrint.h"
#include "inventory_posting/PartFields.h"
#include "inventory_posting/PartLines.h"
#include "search/SearchWindow.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

namespace blocks {
class CodeBlock;
}
namespace ui {
class DataCombo;
class DateBox;
} // namespace ui

namespace inventory_posting {

class CounterFields;
class DocumentFill;
class InventoryHeader;
class InventoryTotals;
class ProductLineEntry;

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
    ~InventoryDocumentForm() override;

    const InventoryDesign& design() const { return *design_; }
    const InventoryKind& kind() const { return design_->kind(); }

    // The kind's rate boxes, in its order.
    QList<QLineEdit*> rateBoxes() const;
    // Fills the session, business unit, party and product lists again, each choice kept while
    // listed.
    void FillCombo();

    // Fills the document being entered from the document of the kind's `fillsFrom` whose number
    // is in the number to fill from (DocumentFill::FillFromDocument).
    void FillFromDocument();
    // The stock a line of the product may take (ProductLineEntry::GetAvailableStock).
    double GetAvailableStock(qint64 productId) const;

protected:
    // A window of the kind's design; one of the data alone is a sales invoice of that data.
    InventoryDocumentForm(std::unique_ptr<const InventoryDesign> design, QWidget* parent);
    InventoryDocumentForm(InventoryKind kind, QWidget* parent);

    // The document as the window holds it, for the store.
    InventoryDocument heldDocument() const;

    db::Statement baseStatement() const override;
    qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number) override;
    QList<frame::Check> saveChecks() override;
    QList<frame::Check> lineChecks() override;
    void completeLine(frame::Line& line) override;
    void lineChosen(int line) override;
    // No current session to take the document's number in: New says so and stays in browse.
    bool refuseNew() override;
    void clearRecord() override;
    void enableFields(bool enabled) override;
    void startNew() override;
    void goWhileEntering() override { FillFromDocument(); }
    // The look-ups' masters, and the patient the counter's id names (held: a patient deleted at
    // another workstation since his name was shown refuses the save).
    QList<frame::NamedMaster> namedMasters(bool adding) const override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    void deleteRecord(db::Connection& c, qint64 key) override;
    // The lines read, and what a purchase showed of its products' prices with them.
    void loadLines(db::Connection& c, qint64 key) override;
    // The store writes and removes the lines with their stock rows.
    void insertLines(db::Connection& c, qint64 key) override {
        Q_UNUSED(c);
        Q_UNUSED(key);
    }
    void deleteLines(db::Connection& c, qint64 key) override {
        Q_UNUSED(c);
        Q_UNUSED(key);
    }
    std::optional<report::PrintJob> printJob() override;
    void openSearch() override;
    std::optional<qint64> takeSearchAnswer() override;
    bool closeHandled() override;
    // Esc presses Close as every data window's does, marked as Esc's (see closeHandled).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The window's declared fields as the design's parts take them.
    class Fields : public PartFields {
    public:
        explicit Fields(InventoryDocumentForm& window) : w_(window) {}
        void declare(const QList<frame::FieldSpec>& fields) override { w_.declare(fields); }
        frame::Cell cell(const char* name) const override { return w_.cell(name); }
        void setFormulas(QList<frame::Formula> formulas) override {
            w_.setFormulas(std::move(formulas));
        }
        bool entering() const override { return w_.entering(); }
        bool guarded(const QString& action, const std::function<void()>& work) override {
            return w_.guarded(action, work);
        }
        DataForm* owner() const override { return &w_; }
        qint64 sessionId() const override { return w_.sessionId(); }
        QDate documentDate() const override { return w_.dtp_Date->date(); }
        qint64 currentKey() const override { return w_.currentKey(); }
        void proposeRemarksIn(QWidget* box) override { w_.proposeRemarksIn(box); }

    protected:
        QWidget* control(const char* name) const override { return w_.field<QWidget>(name); }
        QWidget* anyControl(const char* name) const override {
            return w_.findChild<QWidget*>(QLatin1String(name));
        }

    private:
        InventoryDocumentForm& w_;
    };
    // The window's lines as the design's parts fill them.
    class Lines : public PartLines {
    public:
        explicit Lines(InventoryDocumentForm& window) : w_(window) {}
        frame::LineModel& model() const override { return *w_.lines(); }
        void add(frame::Line line) override { w_.addLine(std::move(line)); }
        void remove(int line) override { w_.deleteLine(line); }
        void setEntries(QList<frame::LineEntry> e) override { w_.setLineEntries(std::move(e)); }
        void addEntry() override { w_.AddEntry(); }
        void takeBack(int line) override { w_.takeLineBack(line); }

    private:
        InventoryDocumentForm& w_;
    };

    static Options optionsOf(const InventoryDesign& design);
    // The refusals of an expense or a discount the posting could not balance.
    QList<frame::Check> amountChecks();
    // The line grid's height by the mode: over the entry row's place while browsing.
    void placeLineGrid(bool browsing);
    void declareFields();
    void describeWindow();
    // The party block of the header; none for a store document.
    blocks::CodeBlock* party() const;
    // The kind's posting, made at its first use; none for a kind that posts nothing.
    DocumentPosting* documentPosting();
    // A posting's refusal: the window's `message` with the posting's reason under it.
    QString postingRefusal(const QString& message) const;
    // The store's write of the document (`write`); a purchase refused for a product changed
    // meanwhile shows that product's prices as stored now before the refusal is told.
    template <typename Write> auto storeWrite(db::Connection& c, Write write);

    // The refusals of the kind's own fields with a column, as the field table asks them of every
    // header field: the required ones filled, the unique ones held by no other document.
    QList<frame::Check> ownFieldChecks();

    // A field of the kind's own without a column, and whether it stays through a clear.
    struct UnstoredField {
        QWidget* control = nullptr;
        bool kept = false;
    };
    // A field of the kind's own that the document stores, and its column.
    struct StoredField {
        QString column;
        QWidget* control = nullptr;
    };

    std::unique_ptr<const InventoryDesign> design_;
    const InventoryKind& kind_;
    Fields fields_{*this};
    Lines lines_{*this};
    std::unique_ptr<InventoryHeader> header_;
    std::unique_ptr<ProductLineEntry> line_;
    std::unique_ptr<InventoryTotals> totals_;
    std::unique_ptr<DocumentFill> fill_;
    std::unique_ptr<CounterFields> counter_;
    std::unique_ptr<DocumentPosting> posting_;
    QList<UnstoredField> unstoredOwn_;
    QList<StoredField> storedOwn_;
    // The field table's entries of the stored ones, checked after the design's checks.
    frame::FieldTable ownTable_;
    search::SearchCaller search_{this};
    // While an Esc presses Close: from a field it moves on rather than asking to cancel.
    bool escaping_ = false;
};

} // namespace inventory_posting
