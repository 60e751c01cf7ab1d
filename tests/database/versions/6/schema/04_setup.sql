-- Configuration and organisation setup: the one settings row, the hospital's company
-- profile and the business units.

-- System-wide settings, one row (the settings loader reads the first row; the
-- configuration window updates every row). Names are spelled as the program reads them,
-- misspellings included. Kinds: account numbers are Accounts.AccountNo (empty: none);
-- list texts and free texts are texts (an emptied free-text box is stored as the text
-- "Null"); list positions are the 0-based position of the chosen entry; flags 0/1;
-- CashPartyID names a gen_PartiesInfo row and CashBusinessUnitID a gen_BusinessUnitsInfo
-- row. BackUpAlias is the backup device that every backup writes to; the server
-- configuration tool sets it to the database name followed by "bk". DatabaseIdentity is
-- the database's own random key, given when the database is made and copied into each
-- of its backups: a backup holding it is a backup of this database (a restore keeps it,
-- with the backup device and its file).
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

-- The hospital's letter-head, at most one row: the company name heads every printout,
-- LetterHeadFooter (the address line) ends it. CompanyLogo and HeaderImage hold the bytes
-- of picture files; the laboratory result sheets print HeaderImage and join this row to
-- each of their lines, so a second row would repeat them.
CREATE TABLE CompanyInfo (
    CompanyInfoID IDENTITY_KEY,
    CompanyName CITEXT,
    ContactName CITEXT,
    LetterHeadFooter CITEXT,
    CompanyLogo PICTURE,
    HeaderImage PICTURE
);

-- Business units: divisions under which vouchers, inventory documents, stores,
-- employees and payroll documents are recorded. Titles are kept unique by the business
-- unit window. CashAccount, CashPartyID and CashPartyAccount (the unit's own cash account,
-- walk-in party and that party's account) are edited by no window; each may be empty,
-- and then the system-wide setting stands in.
CREATE TABLE gen_BusinessUnitsInfo (
    BusinessUnitID IDENTITY_KEY,
    BusinessUnitTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0,
    CashAccount INTEGER,
    CashPartyID INTEGER,
    CashPartyAccount INTEGER
);
CREATE INDEX ix_BusinessUnitsInfo_Title ON gen_BusinessUnitsInfo (BusinessUnitTitle);
