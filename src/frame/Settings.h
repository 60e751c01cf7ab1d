#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The settings globals: the posting accounts, switches, default styles, the current session, the
// working date and the letter-head that every window reads. They are written only by
// LoadApplicationSettings and hold zero, false, the empty text or the null date before the first
// load. Account numbers are doubles holding whole ledger account numbers; keys are 64-bit.

// The globals filled from the settings row gen_AppConfig, in load order:
// X(type, global, column of gen_AppConfig, value when the table has no row).
// A column that is NULL (an emptied setting) gives a text global the empty text and any other
// global its no-row value.
#define MEDIVANE_APPCONFIG_SETTINGS(X)                                                             \
    X(double, gCashAccount, "Cash", 110001.0)                                                      \
    X(double, gBanksAccount, "BanksAccount", 0.0)                                                  \
    X(double, gPurchaseAccount, "PurchaseAccount", 0.0)                                            \
    X(double, gPurchaseExpenseAccount, "PurchaseExpenseAccount", 0.0)                              \
    X(double, gPurchaseDiscountAccount, "PurchaseDiscountAccount", 0.0)                            \
    X(double, gSalesAccount, "SalesAccount", 0.0)                                                  \
    X(double, gSalesDiscountAccount, "SalesDiscountAccount", 0.0)                                  \
    X(double, gSalesExpenseAccount, "SalesExpenseAccount", 0.0)                                    \
    X(double, gDepreciationAccount, "DepreciationAccount", 0.0)                                    \
    X(double, gFixedAssetsAccount, "FixedAssestsAccount", 0.0)                                     \
    X(double, gEquityAccount, "EquityAccount", 0.0)                                                \
    X(double, gStockInAccount, "StockInAccount", 0.0)                                              \
    X(double, gStockOutAccount, "StockOutAccount", 0.0)                                            \
    X(double, gCGSAccount, "CGSAccount", 0.0)                                                      \
    X(double, gReceiptExpenseAccount, "ReceiptExpenseAccount", 0.0)                                \
    X(double, gHospitalBillDebitAccount, "HospitalBillDebitAccount", 0.0)                          \
    X(double, gPurchaseRAccount, "PurchaseRAccount", 0.0)                                          \
    X(double, gPurchaseRExpenseAccount, "PurchaseRExpenseAccount", 0.0)                            \
    X(double, gPurchaseRDiscountAccount, "PurchaseRDiscountAccount", 0.0)                          \
    X(double, gSalesRAccount, "SalesRAccount", 0.0)                                                \
    X(double, gSalesRDiscountAccount, "SalesRDiscountAccount", 0.0)                                \
    X(double, gSalesRExpenseAccount, "SalesRExpenseAccount", 0.0)                                  \
    X(bool, gShowBUTitleAsCompanyName, "ShowBUTitleAsCompanyName", false)                          \
    X(bool, gAutoPrint, "AutoPrint", false)                                                        \
    X(bool, gAutoPrintSales, "AutoPrintSales", false)                                              \
    X(bool, gAutoPrintInPayRoll, "AutoPrintInPayRoll", false)                                      \
    X(bool, gAllowDuplicateInAccountsVouchers, "AllowDuplicateInAccountsVouchers", false)          \
    X(bool, gAllowDuplicateInSystemVouchers, "AllowDuplicateInSystemVouchers", false)              \
    X(bool, gAllowDuplicateInPayRollVouchers, "AllowDuplicateInPayRollVouchers", false)            \
    X(bool, gAllowAmountChangeInNetSale, "AllowAmountChangeInNetSale", false)                      \
    X(bool, gAutoPostCGSVoucher, "AutoPostCGSVoucher", false)                                      \
    X(bool, gModifyBackDateVouchers, "ModifyBackDateVouchers", false)                              \
    X(bool, gCheckStockQtyInSales, "CheckStockQtyInSales", false)                                  \
    X(bool, gAllowGridChangeInAccountVouchers, "AllowGridChangeInAccountVouchers", false)          \
    X(bool, gAddEachDetailEntryInAccountVouchers, "AddEachDetailEntryInAccountVouchers", false)    \
    X(int, gLabReportTopMargin, "LabReportTopMargin", 0)                                           \
    X(int, gLabReportBottomMargin, "LabReportBotttomMargin", 0)                                    \
    X(int, gAdmissionFee, "AdmissionFee", 0)                                                       \
    X(qint64, gCashPartyID, "CashPartyID", 1)                                                      \
    X(qint64, gCashBusinessUnitID, "CashBusinessUnitID", 1)                                        \
    X(QString, gDefaultOpeningPrintStyle, "DefaultOpeiningPrintStyle", QStringLiteral("Style-1"))  \
    X(QString, gDefaultPurchasePrintStyle, "DefaultPurchasePrintStyle", QStringLiteral("Style-1")) \
    X(QString, gDefaultSalesPrintStyle, "DefaultSalesPrintStyle", QStringLiteral("Style-1"))       \
    X(int, gDefaultLabPrintStyle, "DefaultLabPrintStyle", 0)                                       \
    X(int, gDefaultAdmissionForm, "DefaultAdmissionForm", 0)                                       \
    X(int, gDefaultReceiveVoucher, "DefaultReceiveVoucher", 0)                                     \
    X(int, gDefaultReceivePrintStyle, "DefaultReceivePrintStyle", 0)                               \
    X(int, gDefaultReceiptExpenseVoucher, "DefaultReceiptExpenseVoucher", 0)                       \
    X(int, gDefaultHospitalBillForm, "DefaultHospitalBillForm", 0)                                 \
    X(int, gAmountChangeInVouchers, "AmountChangeInVouchers", 0)                                   \
    X(QString, gDefaultStockOpeningPrintStyle, "DefaultStockOpeiningPrintStyle",                   \
      QStringLiteral("Style-1"))                                                                   \
    X(QString, gDefaultPurchaseVoucher, "DefaultPurchaseVoucher", QStringLiteral("Style-1"))       \
    X(QString, gDefaultSalesVoucher, "DefaultSalesVoucher", QStringLiteral("Style-1"))             \
    X(QString, gDefaultBalanceSheetReportStyle, "DefaultBalanceSheetReportStyle",                  \
      QStringLiteral("Style A"))                                                                   \
    X(QString, gDefaultIncomeReportStyle, "DefaultIncomeReportStyle", QStringLiteral("Style A"))   \
    X(QString, gDefaultCashBookReportStyle, "DefaultCashBookReportStyle",                          \
      QStringLiteral("Style A"))                                                                   \
    X(QString, gDefaultAcLedgerReportStyle, "DefaultAcLedgerReportStyle",                          \
      QStringLiteral("Style A"))                                                                   \
    X(QList<qint64>, gPharmacyReceiptIDs, "PharmacyReceiptIDs", QList<qint64>{0})                  \
    X(QString, gCompanyPrefix, "CompanyPrefix", QStringLiteral("KLV"))                             \
    X(QString, gReportValid, "ReportValid",                                                        \
      QStringLiteral("* Electronically Verified Reports are not valid for any Court of Law *"))    \
    X(QString, gReportSign, "ReportSign", QStringLiteral("Signature"))                             \
    X(QString, gBackUpAlias, "BackUpAlias", QStringLiteral("."))

// The globals filled from the workstation options and the look-ups: X(type, global).
//  gShowMyToolBar, gShowDrPercentage, gMyBusinessUnitID: the options "ShowMyToolBar" (missing:
//    0), "ShowDrPercentage" (0) and "MyDefaultBSUnitID" (1).
//  gCurrentSessionID, gSessionTitle, gSessionFrom, gSessionTo: the current SessionInfo row; with
//    none, session 1 titled "<year> - <year + 1>" from today to today.
//  gFirstWorkingDate: the earliest voucher date (today when there is none).
//  gDailyDate: the database server's date, the working date.
//  gCompanyName, gLetterHeadFooter: the CompanyInfo row (built-in texts when there is none).
//  gCashPartyAccountNo: the AccountNo of party gCashPartyID (0 when there is no such party).
//  gMyCashPartyID, gMyCashPartyAccount, gMyCashAccount: the workstation's business unit's
//    CashPartyID, CashPartyAccount and CashAccount; gCashPartyID, gCashPartyAccountNo and
//    gCashAccount where the unit or the value is missing.
#define MEDIVANE_OTHER_SETTINGS(X)                                                                 \
    X(int, gShowMyToolBar)                                                                         \
    X(int, gShowDrPercentage)                                                                      \
    X(qint64, gMyBusinessUnitID)                                                                   \
    X(qint64, gCurrentSessionID)                                                                   \
    X(QString, gSessionTitle)                                                                      \
    X(QDate, gSessionFrom)                                                                         \
    X(QDate, gSessionTo)                                                                           \
    X(QDate, gFirstWorkingDate)                                                                    \
    X(QDate, gDailyDate)                                                                           \
    X(QString, gCompanyName)                                                                       \
    X(QString, gLetterHeadFooter)                                                                  \
    X(double, gCashPartyAccountNo)                                                                 \
    X(qint64, gMyCashPartyID)                                                                      \
    X(double, gMyCashPartyAccount)                                                                 \
    X(double, gMyCashAccount)

#define MEDIVANE_DECLARE_SETTING(type, name, ...) extern type name;
MEDIVANE_APPCONFIG_SETTINGS(MEDIVANE_DECLARE_SETTING)
MEDIVANE_OTHER_SETTINGS(MEDIVANE_DECLARE_SETTING)
#undef MEDIVANE_DECLARE_SETTING

// The settings row, read the same by every statement that reads it: the table keeps one row,
// and should it hold more (it has no key), the one with the database's identity is read
// everywhere, the lowest as the backups read it, a row without one after those with one.
// `settingsRowOrder` ends a SELECT over gen_AppConfig; `settingsRow` reads the whole row.
inline const QString settingsRowOrder = QStringLiteral(
    " ORDER BY CASE WHEN DatabaseIdentity IS NULL OR DatabaseIdentity = '' THEN 1 ELSE 0 END, "
    "DatabaseIdentity LIMIT 1");
inline const QString settingsRow = QStringLiteral("SELECT * FROM gen_AppConfig") + settingsRowOrder;

// gPharmacyReceiptIDs: the receipt type keys that count as pharmacy receipts, parsed from the
// comma-separated setting; a setting holding anything but whole numbers gives an empty list (no
// receipt type counts). Queries bind the keys, one placeholder each.

// Fills every settings global from the workstation options, the settings row, the current
// session, the first voucher date, the server's date, the company profile, the cash party and
// the workstation's business unit, through db::gConnection. The globals change only when the
// whole load succeeded: on a database error they keep their previous values, the error is shown
// and the result is false.
bool LoadApplicationSettings();
// The same without a box, for a load inside a transaction (nothing may wait for a person there):
// what stopped it ("The settings could not be loaded: ..."), empty when it succeeded.
QString LoadApplicationSettingsQuietly();
