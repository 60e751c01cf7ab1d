-- From version 5 to version 6: each database holds an identity of its own, a random key in its
-- settings (gen_AppConfig.DatabaseIdentity) that every backup of it carries: a backup is this
-- database's when it holds the same key. A database brought forward is given its key here, as a
-- new one is when it is made.

-- [sqlite]
-- A table that has the column already stops the step here, as on PostgreSQL: a database of this
-- version keeps its identity.
ALTER TABLE gen_AppConfig ADD COLUMN DatabaseIdentity CITEXT;
PRAGMA legacy_alter_table = ON;
ALTER TABLE gen_AppConfig RENAME TO gen_AppConfig_before;
CREATE TABLE gen_AppConfig (
    DefaultOpeiningPrintStyle CITEXT,
    DefaultPurchasePrintStyle CITEXT,
    DefaultSalesPrintStyle CITEXT,
    DefaultLabPrintStyle INTEGER,
    DefaultReceivePrintStyle INTEGER,
    DefaultAdmissionForm INTEGER,
    DefaultReceiveVoucher INTEGER,
    DefaultReceiptExpenseVoucher INTEGER,
    DefaultHospitalBillForm INTEGER,
    AmountChangeInVouchers INTEGER,
    DefaultStockOpeiningPrintStyle CITEXT,
    DefaultPurchaseVoucher CITEXT,
    DefaultSalesVoucher CITEXT,
    BackUpAlias CITEXT,
    DefaultBalanceSheetReportStyle CITEXT,
    DefaultIncomeReportStyle CITEXT,
    DefaultCashBookReportStyle CITEXT,
    DefaultAcLedgerReportStyle CITEXT,
    PharmacyReceiptIDs CITEXT,
    CompanyPrefix CITEXT,
    ReportValid CITEXT,
    ReportSign CITEXT,
    ShowBUTitleAsCompanyName FLAG,
    AutoPrint FLAG,
    AutoPrintSales FLAG,
    AutoPrintInPayRoll FLAG,
    AllowDuplicateInAccountsVouchers FLAG,
    AllowDuplicateInSystemVouchers FLAG,
    AllowDuplicateInPayRollVouchers FLAG,
    AllowAmountChangeInNetSale FLAG,
    AutoPostCGSVoucher FLAG,
    ModifyBackDateVouchers FLAG,
    CheckStockQtyInSales FLAG,
    AllowGridChangeInAccountVouchers FLAG,
    AddEachDetailEntryInAccountVouchers FLAG,
    CashPartyID INTEGER,
    CashBusinessUnitID INTEGER,
    Cash INTEGER,
    BanksAccount INTEGER,
    PurchaseAccount INTEGER,
    PurchaseExpenseAccount INTEGER,
    PurchaseDiscountAccount INTEGER,
    SalesAccount INTEGER,
    SalesExpenseAccount INTEGER,
    SalesDiscountAccount INTEGER,
    CGSAccount INTEGER,
    DepreciationAccount INTEGER,
    FixedAssestsAccount INTEGER,
    EquityAccount INTEGER,
    StockInAccount INTEGER,
    StockOutAccount INTEGER,
    ReceiptExpenseAccount INTEGER,
    HospitalBillDebitAccount INTEGER,
    PurchaseRAccount INTEGER,
    PurchaseRExpenseAccount INTEGER,
    PurchaseRDiscountAccount INTEGER,
    SalesRAccount INTEGER,
    SalesRExpenseAccount INTEGER,
    SalesRDiscountAccount INTEGER,
    LabReportTopMargin INTEGER,
    LabReportBotttomMargin INTEGER,
    AdmissionFee INTEGER,
    DatabaseIdentity CITEXT DEFAULT RANDOM_KEY
);
INSERT INTO gen_AppConfig (DefaultOpeiningPrintStyle, DefaultPurchasePrintStyle, DefaultSalesPrintStyle, DefaultLabPrintStyle, DefaultReceivePrintStyle, DefaultAdmissionForm, DefaultReceiveVoucher, DefaultReceiptExpenseVoucher, DefaultHospitalBillForm, AmountChangeInVouchers, DefaultStockOpeiningPrintStyle, DefaultPurchaseVoucher, DefaultSalesVoucher, BackUpAlias, DefaultBalanceSheetReportStyle, DefaultIncomeReportStyle, DefaultCashBookReportStyle, DefaultAcLedgerReportStyle, PharmacyReceiptIDs, CompanyPrefix, ReportValid, ReportSign, ShowBUTitleAsCompanyName, AutoPrint, AutoPrintSales, AutoPrintInPayRoll, AllowDuplicateInAccountsVouchers, AllowDuplicateInSystemVouchers, AllowDuplicateInPayRollVouchers, AllowAmountChangeInNetSale, AutoPostCGSVoucher, ModifyBackDateVouchers, CheckStockQtyInSales, AllowGridChangeInAccountVouchers, AddEachDetailEntryInAccountVouchers, CashPartyID, CashBusinessUnitID, Cash, BanksAccount, PurchaseAccount, PurchaseExpenseAccount, PurchaseDiscountAccount, SalesAccount, SalesExpenseAccount, SalesDiscountAccount, CGSAccount, DepreciationAccount, FixedAssestsAccount, EquityAccount, StockInAccount, StockOutAccount, ReceiptExpenseAccount, HospitalBillDebitAccount, PurchaseRAccount, PurchaseRExpenseAccount, PurchaseRDiscountAccount, SalesRAccount, SalesRExpenseAccount, SalesRDiscountAccount, LabReportTopMargin, LabReportBotttomMargin, AdmissionFee)
SELECT DefaultOpeiningPrintStyle, DefaultPurchasePrintStyle, DefaultSalesPrintStyle, DefaultLabPrintStyle, DefaultReceivePrintStyle, DefaultAdmissionForm, DefaultReceiveVoucher, DefaultReceiptExpenseVoucher, DefaultHospitalBillForm, AmountChangeInVouchers, DefaultStockOpeiningPrintStyle, DefaultPurchaseVoucher, DefaultSalesVoucher, BackUpAlias, DefaultBalanceSheetReportStyle, DefaultIncomeReportStyle, DefaultCashBookReportStyle, DefaultAcLedgerReportStyle, PharmacyReceiptIDs, CompanyPrefix, ReportValid, ReportSign, ShowBUTitleAsCompanyName, AutoPrint, AutoPrintSales, AutoPrintInPayRoll, AllowDuplicateInAccountsVouchers, AllowDuplicateInSystemVouchers, AllowDuplicateInPayRollVouchers, AllowAmountChangeInNetSale, AutoPostCGSVoucher, ModifyBackDateVouchers, CheckStockQtyInSales, AllowGridChangeInAccountVouchers, AddEachDetailEntryInAccountVouchers, CashPartyID, CashBusinessUnitID, Cash, BanksAccount, PurchaseAccount, PurchaseExpenseAccount, PurchaseDiscountAccount, SalesAccount, SalesExpenseAccount, SalesDiscountAccount, CGSAccount, DepreciationAccount, FixedAssestsAccount, EquityAccount, StockInAccount, StockOutAccount, ReceiptExpenseAccount, HospitalBillDebitAccount, PurchaseRAccount, PurchaseRExpenseAccount, PurchaseRDiscountAccount, SalesRAccount, SalesRExpenseAccount, SalesRDiscountAccount, LabReportTopMargin, LabReportBotttomMargin, AdmissionFee FROM gen_AppConfig_before;
DROP TABLE gen_AppConfig_before;
PRAGMA legacy_alter_table = OFF;
-- [end]
-- [postgresql]
ALTER TABLE gen_AppConfig ADD COLUMN DatabaseIdentity CITEXT DEFAULT RANDOM_KEY;
-- [end]
