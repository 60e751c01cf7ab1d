#pragma once

#include "ledger/OpeningGridWindow.h"

#include <QHash>
#include <QVariant>

class QLineEdit;

// The opening balances of the Detail accounts of one session as a grid of debit and credit
// amounts, typed over in place through a small editor laid over the cell and written back to
// SessionBalances on Update; with the print of the session's non-zero openings.
class frm_AccountsOpening : public ledger::OpeningGridWindow {
    Q_OBJECT
public:
    explicit frm_AccountsOpening(QWidget* parent = nullptr);
    ~frm_AccountsOpening() override;

    QLineEdit* txt_Grid = nullptr;
    QLineEdit* txt_NetDebit = nullptr;
    QLineEdit* txt_NetCredit = nullptr;

    // The buttons' actions, as their handlers run them.
    void Update();
    void Print();

protected:
    void refresh() override { RefreshGrid(); }
    void save() override { Update(); }
    void print() override { Print(); }
    void search() override { searchAccount(); }
    bool prepare() override;
    QString navigationStatement() const override;
    bool gridKey(QKeyEvent* key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The amounts of a row as it was read from the database.
    struct StoredRow {
        double openingBal = 0;
        double drAmount = 0;
        double crAmount = 0;
    };

    void RefreshGrid();
    void PopulateGrid();
    void reorderTypedRows();
    void CalculateTotals();
    void ShowGridEditor();
    void hideEditor(bool keepPending);
    bool storeEditor(); // false when the editor was not open
    void applyPendingEdit();
    bool UpdateBalances();
    void PrintOpeningBalances();
    void moveAfterStore(int key);
    void focusUpdateButton();
    void searchAccount();
    void jumpToChosenAccount();
    void scrollToLastRows();
    bool editorKey(QKeyEvent* key);
    void editorTextChanged(const QString& text);
    double cellNumber(int row, int col) const;

    // The stored amounts of each listed account, as they were when the grid was loaded.
    QHash<qint64, StoredRow> stored_;
    // The cell the editor is open on, and a value typed there that Update or a reorder still
    // takes after the editor lost the focus to them.
    int editRow_ = 0;
    int editCol_ = 0;
    bool pending_ = false;
    int pendingRow_ = 0;
    int pendingCol_ = 0;
    QString pendingText_;
    QString editorText_;
    // The value last chosen in the account search list opened from the grid.
    QVariant searchedAccount_;
    bool fixingText_ = false;
};
