#pragma once

#include "frame/MasterDataForm.h"
#include "parties/PartyRecords.h"
#include "search/SearchWindow.h"

class QComboBox;
class QLineEdit;

namespace ui {
class AmountBox;
class DateBox;
} // namespace ui

namespace parties {

// What sets the receivable and the payable parties windows apart; everything else they share.
struct PartyKind {
    qint64 partyTypeId = 0;
    const char* windowName = "";
    const char* menuKey = "";
    const char* caption = "";
    const char* background = "";
    int codeColumnWidth = 0;
    // Payable parties: the doctor's share and visit account, discontinued parties navigated.
    bool doctorShare = false;
    // Receivable parties: the cash sale party kept from Edit and Delete.
    bool protectCashParty = false;
};
extern const PartyKind kReceivableKind;
extern const PartyKind kPayableKind;

// The window of one kind of party, each party with its own ledger account: the area and sector
// combos both choose what is browsed and place the party; a new party is proposed the next
// account number under its sector's control account. The party rules themselves are the party
// record service's (PartyRecords.h).
class PartyWindow : public MasterDataForm {
    Q_OBJECT
public:
    PartyWindow(const PartyKind& kind, QWidget* parent = nullptr);

    ui::DataCombo* dbc_PartyType = nullptr;
    ui::DataCombo* dbc_Area = nullptr;
    ui::DataCombo* dbc_Sector = nullptr;
    QLineEdit* txt_Code = nullptr;
    QLineEdit* txt_AccountNo = nullptr;
    QLineEdit* txt_Title = nullptr;
    ui::DateBox* dtp_Date = nullptr;
    QComboBox* dbc_Business = nullptr;
    ui::AmountBox* txt_DrPercent = nullptr; // payable parties only

protected:
    db::Statement baseStatement() const override;
    db::Statement listStatement() const override;
    void fillCombos() override;
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void enableFields(bool enabled) override;
    QList<frame::Check> saveChecks() override;
    void startNew() override;
    bool refuseEdit() override;
    // The party's account is locked before the party (its edit renames it, its delete removes
    // it): a voucher line a save holds the account for is counted by the delete, and one still to
    // come finds the account gone.
    void lockBeforeRecord(db::Connection& c, qint64 key) override;
    frame::DeleteGuardResult deleteGuard(db::Connection& c, qint64 key) override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    void deleteRecord(db::Connection& c, qint64 key) override;
    void openSearch() override;
    std::optional<qint64> takeSearchAnswer() override;

private:
    // " WHERE ..." of the combos chosen (type, area, sector), on the columns of `table`.
    db::Statement filtered(const QString& select, bool activeOnly) const;
    void sectorChosen();
    void propose();
    bool cashParty() const;
    PartyEntry entry() const;

    const PartyKind& kind_;
    search::SearchCaller search_;
    // Save's answer to the question on an account number that exists already.
    bool attachExisting_ = false;
};

} // namespace parties
