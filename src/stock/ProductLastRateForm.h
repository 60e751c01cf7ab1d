#pragma once

#include "frame/GridToolWindow.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}
namespace ui {
class DataCombo;
}

// What makes one last-rate look-up differ from the other: the kind of document it looks up,
// whether the party filters are there, how a product choice and Enter behave, and whether the
// list prints.
struct LastRateKind {
    QString windowName;
    QString caption;
    QString heading;
    QString lookedUpType;      // the document type of the last-document look-up
    QString firstType;         // the type chosen at the first activation
    QString loadingText;       // the status text while the lists load
    QString partyCaption;      // the caption beside the last party
    QString rateCaption;       // the caption beside the last rate
    QString partyText;         // the last party label's first text
    QString rateText;          // the last rate label's first text
    bool partyFilters = false; // sector and party combos, and the list's product columns
    bool showOnChoice = false; // a product chosen in the combo runs Show Data
    bool printable = false; // a print button, Show Data the default and refused without a product
};

const LastRateKind& LastSalesKind();
const LastRateKind& LastPurchaseKind();

// The last document of a kind ("PURCHASE", "SALES") with a line of the product, by its SalesID:
// one row of ProductID, UnitRate and the document's PartyTitle; none without one (or without a
// party).
db::RecordSet LastDocumentRate(db::Connection& connection, qint64 productId, const QString& type);

// The last document of a product, its average rate and stock, and the current session's purchase
// and sale lines narrowed by the window's filters. Reads only.
class ProductLastRateForm : public frame::GridToolWindow {
    Q_OBJECT
public:
    explicit ProductLastRateForm(const LastRateKind& kind, QWidget* parent = nullptr);
    ~ProductLastRateForm() override;

    ui::DataCombo* dbc_Sector = nullptr;
    QLineEdit* txt_PartyCode = nullptr;
    ui::DataCombo* dbc_Party = nullptr;
    QLineEdit* txt_PCode = nullptr;
    ui::DataCombo* dbc_Product = nullptr;
    QComboBox* Cbo_Type = nullptr;
    QCheckBox* Chk_OrderBy = nullptr;
    QPushButton* Cmd_Print = nullptr;
    QLabel* lbl_LastPurchaseFrom = nullptr;
    QLabel* lbl_LastPurchaseRate = nullptr;
    QLabel* lbl_AvgRate = nullptr;
    QLabel* lbl_StockQty = nullptr;

    void PopulateSectors();
    void PopulateParties();
    void PopulateProducts();
    void ShowData();
    void PrintRateCheck();
    // The statement of the last list with its values; empty before the first list.
    const db::Statement& historyStatement() const { return historySQL_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void LoadLookupLists();
    void FillTypeList();
    void InitHistoryGrid();
    void ShowLastRate();
    void LoadHistoryGrid();
    void firstActivation();
    void focusFirst();
    void guarded(const QString& doing, const std::function<void()>& work);

    const LastRateKind& kind_;
    bool activated_ = false;
    bool shown_ = false;
    db::Statement historySQL_;
};
