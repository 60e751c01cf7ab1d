#pragma once

#include "frame/GridToolWindow.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class QCheckBox;
class QPushButton;

namespace ui {
class DataCombo;
} // namespace ui

// The marking of the parties' inventory documents as paid or unpaid: the current session's
// documents of a sector (or one party) one a row, or the parties one a row with the number of
// their documents (with no party chosen, only the parties whose balance is 0 at the end of the
// working date); the status column toggled in the grid and written back in one transaction.
class frm_PartyBillPaid : public frame::GridToolWindow {
    Q_OBJECT
public:
    explicit frm_PartyBillPaid(QWidget* parent = nullptr);
    ~frm_PartyBillPaid() override;

    ui::DataCombo* dbc_Sector = nullptr;
    ui::DataCombo* dbc_Party = nullptr;
    QCheckBox* Chk_PaidBills = nullptr;
    QCheckBox* Chk_ShowZero = nullptr;
    QCheckBox* Chk_ChangeBillStatus = nullptr;
    QPushButton* Cmd_Update = nullptr;

    void PopulateSectors();
    void PopulateParties();
    void SetBillGridColumns();
    void ShowData();
    void LoadBillGrid();
    void LoadZeroBalanceParties();
    void ToggleStatus(int row, int column);
    void UpdateBillStatus();
    // The parties LoadZeroBalanceParties found, in its order.
    const QList<qint64>& zeroBalanceParties() const { return zeroParties_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool prerequisitesMet();
    void activate(bool first);
    void focusParty();
    int statusColumn() const;

    // The documents of each party row of the zero-balance grid, as they were loaded (their ids
    // ascending), its count shown from them.
    void loadCountedDocuments();
    // The documents the rows set to `written` cover, each as it was loaded, found so again under
    // their locks inside the update's transaction; the first row whose documents another
    // workstation changed meanwhile refuses the update (db::SaveRefused naming it).
    QList<qint64> lockedDocumentsOf(const QList<int>& rows);

    bool activated_ = false;
    QList<qint64> zeroParties_;
    // What the grid was loaded with: its mode and whether it shows paid documents.
    bool loadedZero_ = false;
    bool loadedPaid_ = false;
    // A document of the grid as it was loaded: its date, party, remarks, net bill and cash.
    struct ShownBill {
        QDate date;
        qint64 party = 0;
        QString remarks;
        double net = 0;
        double cash = 0;
    };
    QHash<qint64, ShownBill> shownBills_;       // the document grid's, by SalesID
    QHash<qint64, QList<qint64>> countedBills_; // the party grid's, by PartyID
};
