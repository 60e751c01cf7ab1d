#pragma once

#include <QString>
#include <QVariantMap>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class AmountBox;
class DataCombo;
} // namespace ui

// The system-wide settings: the one row of gen_AppConfig on two tabs, the switches, variant
// windows, print styles and laboratory texts on the first, the posting accounts on the second.
// Apply stores the row, shows it again as stored and reloads the settings globals of this
// workstation; Ok applies unsaved changes before it closes.
class frm_ApplicationConfiguration : public QWidget {
    Q_OBJECT
public:
    explicit frm_ApplicationConfiguration(QWidget* parent = nullptr);

    // Fills the net cash party and business unit combos and the 17 lists; nothing is chosen.
    void FillCombo();
    // Writes the settings the user changed from what the window showed into gen_AppConfig
    // (setup::saveAppConfig: every setting when it showed no row, which is then made; a setting
    // changed meanwhile at another workstation refuses the save; only with EDIT on the window).
    // Runs in its own transaction; a refusal throws db::SaveRefused, a database error db::DbError.
    void SaveApplicationConfiguration();
    // Sets the controls from the settings row (settingsRow: the one every reader reads), and
    // keeps what it showed; changes no control when there is none.
    void LoadApplicationConfiguration();

    QLabel* lbl_Caption = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QFrame* fm_Control = nullptr;
    QPushButton* cmd_Ok = nullptr;
    QPushButton* cmd_Close = nullptr;
    QPushButton* cmd_Apply = nullptr;

    // System Configuration
    QComboBox* Cbo_OpeningPrintStyle = nullptr;
    QComboBox* Cbo_PurchasePrintStyle = nullptr;
    QComboBox* Cbo_SalePrintStyle = nullptr;
    QComboBox* Cbo_DefaultLabPrintStyle = nullptr;
    QComboBox* Cbo_DefaultRecivePrintStyle = nullptr;
    QComboBox* Cbo_DefaultStockOepningPrintStyle = nullptr;
    QComboBox* Cbo_DefaultPurchaseVoucher = nullptr;
    QComboBox* Cbo_DefaultSalesVoucher = nullptr;
    QComboBox* Cbo_DefaultBalanceSheetReportStyle = nullptr;
    QComboBox* Cbo_DefaultIncomeReportStyle = nullptr;
    QComboBox* Cbo_DefaultCashBookReportStyle = nullptr;
    QComboBox* Cbo_DefaultAcLedgerReportStyle = nullptr;
    QComboBox* Cbo_DefaultAdmissionForm = nullptr;
    QComboBox* Cbo_DefaultReceiveVoucher = nullptr;
    QComboBox* Cbo_DefaultReceiptExpenseVoucher = nullptr;
    QComboBox* Cbo_DefaultHospitalBillForm = nullptr;
    QComboBox* Cbo_AmountChangeInVouchers = nullptr;
    ui::DataCombo* dbc_NetCashParty = nullptr;
    ui::DataCombo* dbc_NetCashBusinessUnit = nullptr;
    QLineEdit* txt_BackupAlias = nullptr;
    ui::AmountBox* txt_LabReportTopMargin = nullptr;
    ui::AmountBox* txt_LabReportBotttomMargin = nullptr;
    QLineEdit* txt_PharmacyReceiptIDs = nullptr;
    QLineEdit* txt_CompanyPrefix = nullptr;
    QLineEdit* txt_ReportSign = nullptr;
    ui::AmountBox* txt_AdmissionFee = nullptr;
    QLineEdit* txt_ReportValid = nullptr;
    QCheckBox* chk_ShowBUTitle = nullptr;
    QCheckBox* chk_AutoPrint = nullptr;
    QCheckBox* chk_AutoPrintSystem = nullptr;
    QCheckBox* Chk_AutoPrintInPayRoll = nullptr;
    QCheckBox* Chk_AllowAmountChangeInNetSale = nullptr;
    QCheckBox* Chk_AllowDuplicateInSystemVouchers = nullptr;
    QCheckBox* Chk_AllowDuplicateInAccountsVouchers = nullptr;
    QCheckBox* Chk_AllowDuplicateInPayRollVouchers = nullptr;
    QCheckBox* Chk_AddEachDetailEntryInAccountVouchers = nullptr;
    QCheckBox* Chk_AllowGridChangeInAccountVouchers = nullptr;
    QCheckBox* Chk_CheckStockQtyInSales = nullptr;
    QCheckBox* Chk_AutoPostCGSVoucher = nullptr;
    QCheckBox* Chk_ModifyBackDateVouchers = nullptr;

    // Accounts Configuration: each number box has its title box beside it.
    QLineEdit* txt_CashAccount = nullptr;
    QLineEdit* txt_BanksAccount = nullptr;
    QLineEdit* txt_PurchaseAccount = nullptr;
    QLineEdit* txt_SalesAccount = nullptr;
    QLineEdit* txt_PurchaseExpenseAccount = nullptr;
    QLineEdit* txt_SalesExpenseAccount = nullptr;
    QLineEdit* txt_PurchaseDiscountAccount = nullptr;
    QLineEdit* txt_SalesDiscountAccount = nullptr;
    QLineEdit* txt_StockInAccount = nullptr;
    QLineEdit* txt_StockOutAccount = nullptr;
    QLineEdit* txt_DepreciationAccount = nullptr;
    QLineEdit* txt_FixedAssestsAccount = nullptr;
    QLineEdit* txt_EquityAccount = nullptr;
    QLineEdit* txt_CGSAccount = nullptr;
    QLineEdit* txt_ReceiptExpenseAccount = nullptr;
    QLineEdit* txt_HospitalBillDebitAccount = nullptr;
    QLineEdit* txt_PurchaseRAccount = nullptr;
    QLineEdit* txt_SalesRAccount = nullptr;
    QLineEdit* txt_PurchaseRExpenseAccount = nullptr;
    QLineEdit* txt_SalesRExpenseAccount = nullptr;
    QLineEdit* txt_PurchaseRDiscountAccount = nullptr;
    QLineEdit* txt_SalesRDiscountAccount = nullptr;
    QLineEdit* txt_CashAccountTitle = nullptr;
    QLineEdit* txt_BanksAccountTitle = nullptr;
    QLineEdit* txt_PurchaseAccountTitle = nullptr;
    QLineEdit* txt_SalesAccountTitle = nullptr;
    QLineEdit* txt_PurchaseExpenseAccountTitle = nullptr;
    QLineEdit* txt_SalesExpenseAccountTitle = nullptr;
    QLineEdit* txt_PurchaseDiscountAccountTitle = nullptr;
    QLineEdit* txt_SalesDiscountAccountTitle = nullptr;
    QLineEdit* txt_StockInAccountTitle = nullptr;
    QLineEdit* txt_StockOutAccountTitle = nullptr;
    QLineEdit* txt_DepreciationAccountTitle = nullptr;
    QLineEdit* txt_FixedAssestsAccountTitle = nullptr;
    QLineEdit* txt_EquityAccountTitle = nullptr;
    QLineEdit* txt_CGSAccountTitle = nullptr;
    QLineEdit* txt_ReceiptExpenseAccountTitle = nullptr;
    QLineEdit* txt_HospitalBillDebitAccountTitle = nullptr;
    QLineEdit* txt_PurchaseRAccountTitle = nullptr;
    QLineEdit* txt_SalesRAccountTitle = nullptr;
    QLineEdit* txt_PurchaseRExpenseAccountTitle = nullptr;
    QLineEdit* txt_SalesRExpenseAccountTitle = nullptr;
    QLineEdit* txt_PurchaseRDiscountAccountTitle = nullptr;
    QLineEdit* txt_SalesRDiscountAccountTitle = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One column of the settings row with the control that edits it.
    enum class Kind { ListText, ListPosition, FreeText, Flag, LookupId, AccountNo, WholeNumber };
    struct Setting {
        QString column;
        Kind kind;
        QWidget* control;
        QString caption; // the field's caption, for the messages that name it
    };

    void buildSystemTab();
    void buildAccountsTab();
    void buildButtons();
    void bindSettings();
    void arrangeTabOrder();
    void trackChanges();

    void LoadConfigurationWindow();
    // Checks, saves, reads the row back and reloads the settings; false when a check refused
    // the values or the save failed (Apply then stays enabled).
    bool ApplyConfiguration();
    bool validate();
    void refuse(QWidget* control, const QString& message);
    void refreshTitle(QLineEdit* box, QLineEdit* title);
    QVariant storedValue(const Setting& s, bool inserting) const;
    void showValue(const Setting& s, const QVariant& value);
    void Ok();

    QVector<Setting> settings_;
    // The row as the window showed it, by column; none when there was no row.
    QVariantMap shownValues_;
    bool shownRow_ = false;
    QVector<QComboBox*> lists_;
    QVector<QCheckBox*> flags_;
    QVector<QLineEdit*> accountBoxes_;
    bool activated_ = false;
};
