-- Inventory documents.
--
-- Every inventory document is one data_SalesInfo row with its data_SalesDetail lines; Type
-- tells the kind, one of seven (the database refuses any other): SALES (sales invoice and net
-- cash sale), PENDING, SRETURN, PURCHASE, PRETURN, ISSUE (stock out) and RECEIVE (stock in). SalesVNo is a serial per SessionID and
-- Type given by the program (highest + 1, under the series' lock inside the save); the
-- database refuses a number twice in a series.
-- Each line that moves stock has one row in the stock ledger data_StockInfo (PENDING
-- documents have none), kept with the inventory master data.

-- Document headers. StoreID, EmployeeID, BillDate, BillNo and DSRID are read but never written
-- by the program. EntryLoginID is the entering user's code; EntryDateTime and HostName come
-- from the defaults. Header updates write no modification audit column. Columns a kind does
-- not write fall back to their defaults; a new document is always open (ReadOnly 0).
-- CustomerName holds a typed name, a patient's id as text, or a fixed text of the stock
-- vouchers.
CREATE TABLE data_SalesInfo (
    SalesID IDENTITY_KEY,
    SalesVNo INTEGER,
    SalesDate DATE,
    SessionID INTEGER,
    BusinessUnitID INTEGER,
    StoreID INTEGER,
    PackageID INTEGER,
    PartyID INTEGER,
    EmployeeID INTEGER,
    BillDate DATE,
    BillNo CITEXT,
    TotalAmount AMOUNT,
    Expense AMOUNT DEFAULT 0,
    GrossAmount AMOUNT,
    SpecialDiscount AMOUNT DEFAULT 0,
    CashReceived AMOUNT,
    Type CITEXT CHECK (Type IN ('SALES', 'PENDING', 'PURCHASE', 'PRETURN', 'SRETURN', 'ISSUE', 'RECEIVE')),
    CustomerName CITEXT,
    Remarks CITEXT,
    EntryLoginID INTEGER,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    HostName CITEXT DEFAULT HOST_NAME_DEFAULT,
    ModifyID INTEGER,
    ModifyDateTime DATETIME,
    ModifyHostName CITEXT,
    Paid FLAG DEFAULT 0,
    ReadOnly FLAG DEFAULT 0,
    AccountVoucherID INTEGER,
    CashVoucherID INTEGER,
    DSRID INTEGER
);
-- next number and look-up by number: per session and kind; one number per series
CREATE UNIQUE INDEX ux_SalesInfo_SessionTypeVNo ON data_SalesInfo (SessionID, Type, SalesVNo);
-- the search lists and reports of one kind by date
CREATE INDEX ix_SalesInfo_TypeDate ON data_SalesInfo (Type, SalesDate);
CREATE INDEX ix_SalesInfo_Date ON data_SalesInfo (SalesDate);
CREATE INDEX ix_SalesInfo_Party ON data_SalesInfo (PartyID);
-- patient pharmacy balances read sales and sales returns by CustomerName
CREATE INDEX ix_SalesInfo_Customer ON data_SalesInfo (CustomerName);
CREATE INDEX ix_SalesInfo_AccountVoucher ON data_SalesInfo (AccountVoucherID);
CREATE INDEX ix_SalesInfo_CashVoucher ON data_SalesInfo (CashVoucherID);
CREATE INDEX ix_SalesInfo_ReadOnly ON data_SalesInfo (ReadOnly);

-- Document lines. The line amount is not stored (Quantity x UnitRate). SalesDetailID grows
-- with every insert and so gives the order of entry (latest purchase rate of a product).
-- Weight and ExpiryDate are written on purchase lines only; Remarks holds the batch number
-- there.
CREATE TABLE data_SalesDetail (
    SalesDetailID IDENTITY_KEY,
    SalesID INTEGER,
    ProductID INTEGER,
    Quantity AMOUNT,
    UnitRate AMOUNT,
    Remarks CITEXT,
    Weight AMOUNT,
    ExpiryDate DATE
);
CREATE INDEX ix_SalesDetail_Sales ON data_SalesDetail (SalesID);
CREATE INDEX ix_SalesDetail_Product ON data_SalesDetail (ProductID, SalesDetailID);
