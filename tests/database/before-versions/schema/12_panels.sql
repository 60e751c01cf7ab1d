-- Panel bills: one row per claim raised against a panel company for one OPD visit or one
-- indoor stay of a patient treated on an employee's card.
--
-- OPD: 0 OPD, 1 indoor, 2 swap bill. PanelVNo restarts in every session, one series for
-- OPD = 0 and one for the other codes; both ledger vouchers are numbered "PJ-" + PanelVNo.
-- Retired: 0 retired, 1 serving.
-- Indoor rows are also raised by the grid discharge bill, which writes PanelDate and
-- DischargeDate with the time of day, finds its rows again by BillNo and leaves the
-- claim, approval, account and voucher columns to the indoor panel window.
-- BankID, TaxID, DebtsID and incomeID are ledger account numbers; AccountVoucherID is the
-- claim's journal voucher and BRID the settlement's bank voucher, both NULL until the bill
-- is first saved from a panel window.
-- Amounts default to 0 because rows raised by the discharge bill carry only the billed
-- amounts.
-- Every writer of a new row takes its entry number inside its transaction under the lock of
-- the number series "PANEL" of data_Panelinfo in the row's session (db::lockNumberSeries), one
-- lock for both series, so a bill saved with another type than its window's never races the
-- other series; the unique index below stands behind it.
-- ReadOnly locks a bill against edit and delete in the panel windows; nothing in the program
-- sets it.
CREATE TABLE data_Panelinfo (
    PanelID IDENTITY_KEY,
    PanelVNo INTEGER,
    PanelDate DATETIME,
    DischargeDate DATETIME,
    CHQDate DATE,
    SubmitDate DATE,
    OGNo CITEXT,
    CHQNo CITEXT,
    BillNo INTEGER,
    EmpName CITEXT,
    Relation CITEXT,
    Designation CITEXT,
    Station CITEXT,
    RoomType CITEXT,
    Remarks CITEXT,
    SessionID INTEGER,
    ShiftID INTEGER,
    PatientID INTEGER,
    RoomID INTEGER,
    AdmitBy INTEGER,
    PartyID INTEGER,
    PackageID INTEGER,
    PanelCompanyID INTEGER,
    Letter INTEGER,
    BankID INTEGER,
    TaxID INTEGER,
    DebtsID INTEGER,
    incomeID INTEGER,
    OPD INTEGER DEFAULT 0,
    Retired INTEGER,
    Consultation AMOUNT DEFAULT 0,
    Labs AMOUNT DEFAULT 0,
    XRays AMOUNT DEFAULT 0,
    USG AMOUNT DEFAULT 0,
    ECG AMOUNT DEFAULT 0,
    ECHO AMOUNT DEFAULT 0,
    Others AMOUNT DEFAULT 0,
    TotalBill AMOUNT DEFAULT 0,
    Advance AMOUNT DEFAULT 0,
    NetBill AMOUNT DEFAULT 0,
    Claimed AMOUNT DEFAULT 0,
    Gross AMOUNT DEFAULT 0,
    Tax AMOUNT DEFAULT 0,
    Debts AMOUNT DEFAULT 0,
    Net AMOUNT DEFAULT 0,
    Share1 AMOUNT DEFAULT 0,
    Share2 AMOUNT DEFAULT 0,
    Share3 AMOUNT DEFAULT 0,
    AccountVoucherID INTEGER,
    BRID INTEGER,
    ReadOnly FLAG DEFAULT 0,
    LoginID INTEGER,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    HostName CITEXT DEFAULT HOST_NAME_DEFAULT,
    ModifyID INTEGER,
    ModifyDateTime DATETIME,
    ModifyHostName CITEXT
);
-- next entry number of a variant in a session
CREATE INDEX ix_Panelinfo_SessionOPDVNo ON data_Panelinfo (SessionID, OPD, PanelVNo);
-- one entry number per series: OPD bills (OPD = 0) and the others
CREATE UNIQUE INDEX ux_Panelinfo_SessionSeriesVNo ON data_Panelinfo (SessionID, (CASE WHEN OPD = 0 THEN 0 ELSE 1 END), PanelVNo);
-- the discharge bill finds the indoor row it raised
CREATE INDEX ix_Panelinfo_BillNo ON data_Panelinfo (BillNo);
-- a session's bills by their hospital bill number
CREATE INDEX ix_Panelinfo_SessionBillNo ON data_Panelinfo (SessionID, BillNo);
-- report periods
CREATE INDEX ix_Panelinfo_PanelDate ON data_Panelinfo (PanelDate);
CREATE INDEX ix_Panelinfo_CHQDate ON data_Panelinfo (CHQDate);
CREATE INDEX ix_Panelinfo_Patient ON data_Panelinfo (PatientID);
CREATE INDEX ix_Panelinfo_AccountVoucher ON data_Panelinfo (AccountVoucherID);
CREATE INDEX ix_Panelinfo_BankVoucher ON data_Panelinfo (BRID);
