-- Receipt books: the counter documents, their item lines and the receipt audit log.
--
-- One row per counter document. Type tells the kind:
--   'REC' income receipt, 'EXP' expense receipt, 'Dr' / 'Cr' patient journal voucher.
-- ReceiptVNo restarts in every accounting session: 'REC' and 'EXP' share one series,
-- 'Dr' and 'Cr' have their own. Amounts are stored positive.
-- Expense receipts and journal vouchers never write the doctor's-share columns, so those
-- default to 0. Receipt windows that do not pick a business unit leave BUID at the
-- workstation default unit 1, which the posting needs on every posted receipt.
CREATE TABLE data_ReceiptsInfo (
    ReceiptID IDENTITY_KEY,
    ReceiptDate DATE,
    ReceiptVNo INTEGER,
    SessionID INTEGER,
    ShiftID INTEGER,
    BUID INTEGER DEFAULT 1,
    PatientID INTEGER,
    PartyID INTEGER,
    ReceiptTypeID INTEGER,
    PanelCompanyID INTEGER DEFAULT 0,
    XOpr INTEGER,
    XSize INTEGER,
    Letter INTEGER,
    Amount AMOUNT DEFAULT 0,
    Concession AMOUNT DEFAULT 0,
    TotalAmount AMOUNT DEFAULT 0,
    DrPercent AMOUNT DEFAULT 0,
    DrAmount AMOUNT DEFAULT 0,
    NetAmount AMOUNT DEFAULT 0,
    Remarks CITEXT,
    Paid FLAG DEFAULT 0,
    Type CITEXT,
    OPD INTEGER DEFAULT 0,
    ReadOnly FLAG DEFAULT 0,
    AccountVoucherID INTEGER,
    CashVoucherID INTEGER,
    LoginID INTEGER,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    HostName CITEXT DEFAULT HOST_NAME_DEFAULT,
    ModifyID INTEGER,
    ModifyDateTime DATETIME,
    ModifyHostName CITEXT
);
-- next number of a series and Go by number: highest ReceiptVNo per session and kind
CREATE INDEX ix_ReceiptsInfo_SessionTypeVNo ON data_ReceiptsInfo (SessionID, Type, ReceiptVNo);
-- a receipt window's record navigation: the ends, counts and neighbours of one kind in a session
-- by their keys, in seeks of the index
CREATE INDEX ix_ReceiptsInfo_SessionTypeKey ON data_ReceiptsInfo (SessionID, Type, ReceiptID);
-- one number per series: receipts ('REC', 'EXP') and patient journals ('Dr', 'Cr')
CREATE UNIQUE INDEX ux_ReceiptsInfo_SessionReceiptVNo ON data_ReceiptsInfo (SessionID, ReceiptVNo) WHERE Type IN ('REC', 'EXP');
CREATE UNIQUE INDEX ux_ReceiptsInfo_SessionJournalVNo ON data_ReceiptsInfo (SessionID, ReceiptVNo) WHERE Type IN ('Dr', 'Cr');
-- the documents of a stay, patient balances and ledgers
CREATE INDEX ix_ReceiptsInfo_PatientDate ON data_ReceiptsInfo (PatientID, ReceiptDate);
-- the patients of the documents not paid, the only ones that move a patient's balance one way
CREATE INDEX ix_ReceiptsInfo_Unsettled ON data_ReceiptsInfo (PatientID) WHERE COALESCE(Paid, 0) <> 1;
-- receipt-book and incentive reports by period
CREATE INDEX ix_ReceiptsInfo_Date ON data_ReceiptsInfo (ReceiptDate);
CREATE INDEX ix_ReceiptsInfo_Party ON data_ReceiptsInfo (PartyID);
-- account books reach a receipt through its vouchers; only linked rows are indexed, so that the
-- planner's statistics count the links there are (most receipts of a day may have no cash
-- voucher, and an index of their empty links made SQLite read every receipt for each line)
CREATE INDEX ix_ReceiptsInfo_AccountVoucher ON data_ReceiptsInfo (AccountVoucherID) WHERE AccountVoucherID IS NOT NULL;
CREATE INDEX ix_ReceiptsInfo_CashVoucher ON data_ReceiptsInfo (CashVoucherID) WHERE CashVoucherID IS NOT NULL;

-- Laboratory and X-ray items picked on a receipt of the plain receipt book.
-- ItemID is a product; Rate is its sale price in whole units when the line was written.
CREATE TABLE data_ReceiptDetail (
    ReceiptDetailID IDENTITY_KEY,
    ReceiptID INTEGER,
    ItemID INTEGER,
    Rate AMOUNT
);
CREATE INDEX ix_ReceiptDetail_Receipt ON data_ReceiptDetail (ReceiptID);

-- Audit log of every change of a counter document, one row per call of the receipt log
-- procedure: LogAction 0 added, 1 edited, 2 deleted (logged before the row goes).
-- The row keeps a copy of the document as it stood when the change was logged, so that a
-- deleted or overwritten document can still be traced. The copied columns carry no
-- defaults of their own: they hold exactly what the document held.
CREATE TABLE data_ReceiptsInfoLog (
    LogID IDENTITY_KEY,
    LogAction INTEGER,
    LogUserID INTEGER,
    LogDateTime DATETIME DEFAULT NOW_TS,
    LogHostName CITEXT DEFAULT HOST_NAME_DEFAULT,
    ReceiptID INTEGER,
    ReceiptDate DATE,
    ReceiptVNo INTEGER,
    SessionID INTEGER,
    ShiftID INTEGER,
    BUID INTEGER,
    PatientID INTEGER,
    PartyID INTEGER,
    ReceiptTypeID INTEGER,
    PanelCompanyID INTEGER,
    XOpr INTEGER,
    XSize INTEGER,
    Letter INTEGER,
    Amount AMOUNT,
    Concession AMOUNT,
    TotalAmount AMOUNT,
    DrPercent AMOUNT,
    DrAmount AMOUNT,
    NetAmount AMOUNT,
    Remarks CITEXT,
    Paid FLAG,
    Type CITEXT,
    OPD INTEGER,
    ReadOnly FLAG,
    AccountVoucherID INTEGER,
    CashVoucherID INTEGER,
    LoginID INTEGER,
    EntryDateTime DATETIME,
    HostName CITEXT,
    ModifyID INTEGER,
    ModifyDateTime DATETIME,
    ModifyHostName CITEXT
);
CREATE INDEX ix_ReceiptsInfoLog_Receipt ON data_ReceiptsInfoLog (ReceiptID);
