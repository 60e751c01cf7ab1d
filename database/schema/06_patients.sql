-- Patients, panel companies and patient cards.

-- Every patient of the hospital. PatientID (the MR number) is chosen by the program as
-- one past the highest number ever given (gen_PatientNumbers) and the highest of both kinds,
-- so a number is never given again. Type: 0 general patient, 1 employee's
-- dependant (EmployeeID set). PanelCompanyID 0 means no panel company. Age is the text
-- as typed. Gender: 0 male, 1 female. Patient 1 is the delivered "no patient" row that
-- ledger voucher lines without a patient point to.
CREATE TABLE gen_PatientsInfo (
    PatientID INTEGER NOT NULL PRIMARY KEY,
    PatientName CITEXT,
    Age CITEXT,
    Gender INTEGER,
    NICNo CITEXT,
    PhoneNo CITEXT,
    Address CITEXT,
    Type INTEGER DEFAULT 0,
    PanelCompanyID INTEGER,
    EmployeeID INTEGER,
    LoginID INTEGER,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    HostName CITEXT DEFAULT HOST_NAME_DEFAULT,
    ModifyID INTEGER,
    ModifyDateTime DATETIME,
    ModifyHostName CITEXT
);
CREATE INDEX ix_gen_PatientsInfo_Name ON gen_PatientsInfo (PatientName);
CREATE INDEX ix_gen_PatientsInfo_Type ON gen_PatientsInfo (Type, PatientID);
CREATE INDEX ix_gen_PatientsInfo_Panel ON gen_PatientsInfo (PanelCompanyID);
CREATE INDEX ix_gen_PatientsInfo_Employee ON gen_PatientsInfo (EmployeeID);

-- The highest MR number ever given, one row: raised by every patient registered, never lowered,
-- so the number of a patient deleted since is never given to another (his papers, a document
-- kept from before, a window still showing him name him alone).
CREATE TABLE gen_PatientNumbers (
    HighestPatientID INTEGER NOT NULL
);

-- [postgresql]
CREATE TRIGGER tr_gen_PatientNumbers_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_PatientNumbers FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
-- [end]

-- Panel companies (employers and insurers paying for their people). GID is the panel
-- group (a Groups row of Type 1): group 1 is charged the room's hospital rate, any other
-- group the panel rate, and group 2 raises indoor panel bills. GID2 is a second grouping
-- read only by the panel bill report; no window writes it, so a new company has 0.
-- PcAccountNo is the company's receivable account. Names are stored trimmed and are unique
-- without regard to case. Companies 0 and 1 are delivered: the admission windows ask the room
-- rate for them.
CREATE TABLE PanelCompany (
    PanelCompanyID IDENTITY_KEY,
    PanelCompanyCode INTEGER,
    PanelCompanyName CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0,
    GID INTEGER,
    PcAccountNo INTEGER,
    GID2 INTEGER DEFAULT 0
);
CREATE INDEX ix_PanelCompany_Group ON PanelCompany (GID);
CREATE UNIQUE INDEX ux_PanelCompany_Name ON PanelCompany (PanelCompanyName);

-- Birth cards, numbered per accounting session (BirthVNo). PackageID is the operative
-- procedure, NULL when none; ShiftID and PanelCompanyID are 0 when none.
CREATE TABLE data_PatientBirthInfo (
    BirthID IDENTITY_KEY,
    BirthVNo INTEGER,
    BirthDate DATETIME,
    SessionID INTEGER,
    ShiftID INTEGER,
    PatientID INTEGER,
    PartyID INTEGER,
    PanelCompanyID INTEGER,
    PackageID INTEGER,
    FName CITEXT,
    MName CITEXT,
    Religion CITEXT,
    Sex CITEXT,
    Weight AMOUNT,
    BirthMark CITEXT,
    Remarks CITEXT,
    LoginID INTEGER,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    HostName CITEXT DEFAULT HOST_NAME_DEFAULT,
    ModifyID INTEGER,
    ModifyDateTime DATETIME,
    ModifyHostName CITEXT
);
-- one card per number in a session
CREATE UNIQUE INDEX ux_data_PatientBirthInfo_VNo ON data_PatientBirthInfo (SessionID, BirthVNo);
CREATE INDEX ix_data_PatientBirthInfo_Patient ON data_PatientBirthInfo (PatientID);

-- Death cards, numbered per accounting session (DeathVNo). PName, FName and Relation
-- describe the person who received the body.
CREATE TABLE data_PatientDeathInfo (
    DeathID IDENTITY_KEY,
    DeathDate DATETIME,
    DeathVNo INTEGER,
    SessionID INTEGER,
    ShiftID INTEGER,
    PatientID INTEGER,
    PartyID INTEGER,
    Religion CITEXT,
    DeathCause CITEXT,
    PName CITEXT,
    FName CITEXT,
    Relation CITEXT,
    Remarks CITEXT,
    LoginID INTEGER,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    HostName CITEXT DEFAULT HOST_NAME_DEFAULT,
    ModifyID INTEGER,
    ModifyDateTime DATETIME,
    ModifyHostName CITEXT
);
-- one card per number in a session
CREATE UNIQUE INDEX ux_data_PatientDeathInfo_VNo ON data_PatientDeathInfo (SessionID, DeathVNo);
CREATE INDEX ix_data_PatientDeathInfo_Patient ON data_PatientDeathInfo (PatientID);

-- The three patient views leave out patient 1, the delivered "no patient" row that every
-- voucher line without a patient carries, so it never shows as a debtor.

-- PanelCompanyName is NULL when the patient has no panel company (PanelCompanyID 0 or NULL).
CREATE VIEW vw_PatientsInfo AS
SELECT
    p.PatientID,
    p.PatientName,
    p.PanelCompanyID,
    pc.PanelCompanyName
FROM gen_PatientsInfo p
LEFT JOIN PanelCompany pc ON pc.PanelCompanyID = p.PanelCompanyID AND p.PanelCompanyID <> 0
WHERE p.PatientID <> 1;

-- One row per receipt-book document of a patient, with the hospital's sides of it (the
-- patient's debit is Credit here, his credit Debit). Receipts and expenses: Credit the
-- TotalAmount of a paid document or an expense ('EXP'), Debit that of an income receipt
-- ('REC') or a paid document. Patient journals: Credit the TotalAmount of a credit journal
-- ('Cr') or a paid one, Debit that of a debit journal ('Dr') or a paid one. Any other kind
-- counts 0 on both sides. OPD is 0 (OPD) when the document has none.
CREATE VIEW vw_ReceiptsInfo AS
SELECT
    r.PatientID,
    COALESCE(r.OPD, 0) AS OPD,
    CASE WHEN r.Type IN ('REC', 'EXP', 'Dr', 'Cr') AND (r.Paid = 1 OR r.Type IN ('REC', 'Dr'))
         THEN COALESCE(r.TotalAmount, 0) ELSE 0 END AS Debit,
    CASE WHEN r.Type IN ('REC', 'EXP', 'Dr', 'Cr') AND (r.Paid = 1 OR r.Type IN ('EXP', 'Cr'))
         THEN COALESCE(r.TotalAmount, 0) ELSE 0 END AS Credit
FROM data_ReceiptsInfo r
WHERE r.PatientID > 1 AND r.ReceiptID > 0;

-- The ledger voucher lines that count for the patient they name (a bank voucher's typed lines),
-- each on its own side: a 'Cr' line is money he paid (a bank or cash receipt from him, his
-- Credit), a 'Dr' line money paid to him (a refund, his Debit). Left out: the lines of no
-- patient (1), the bank's own line of a bank voucher (on the voucher's bank account: the other
-- side of a typed line, which names him too when each entry has its counter line, and never
-- when the voucher has one net line), and the two vouchers of a panel bill, whose claim and
-- settlement are the panel company's, not the patient's payments. Read per patient through the
-- lines' patient index.
CREATE VIEW vw_PatientVoucherLines AS
SELECT
    d.PatientID,
    d.VoucherID,
    d.VoucherDetailID,
    v.VoucherDate,
    v.VoucherNo,
    d.AccountNo,
    d.DrOrCr,
    CASE WHEN d.DrOrCr = 'Dr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Debit,
    CASE WHEN d.DrOrCr = 'Cr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Credit,
    d.Remarks
FROM VoucherDetails d
JOIN Voucher v ON v.VoucherID = d.VoucherID
WHERE d.DrOrCr IN ('Dr', 'Cr') AND d.PatientID <> 1 AND d.VoucherID > 0
  AND d.AccountNo <> COALESCE(v.BankAccountID, 0)
  AND NOT EXISTS (SELECT 1 FROM data_Panelinfo pj WHERE pj.AccountVoucherID = d.VoucherID)
  AND NOT EXISTS (SELECT 1 FROM data_Panelinfo pb WHERE pb.BRID = d.VoucherID);

-- One row per patient: the all-time totals of the patient's hospital ledger, so a patient's
-- Ending is the closing of that ledger. TotalDebit: the receipt-book documents' Credit,
-- discharge bills' TotalAmount, treatment vouchers' TotalPackage and the money paid to him by a
-- voucher (vw_PatientVoucherLines' Debit); TotalCredit: the documents' Debit and the money he
-- paid by a voucher (its Credit). There is no patient opening, so Opening is 0.
-- PanelCompanyName is '.' when the patient has no panel company. Each total and Ending are
-- rounded to the four decimals kept, so that a balance settled to the ten-thousandth is 0 on
-- both engines. Each part is read for its patient alone, through each table's patient index, so
-- that a few patients cost a few index reads whatever the size of the ledger; the lines of
-- patient 1 ("no patient", whom the view leaves out) are left out of the lines read, which the
-- lines' patient index holds none of.
CREATE VIEW vw_PatientCurrentBalance AS
SELECT
    q.PatientID,
    q.PatientName,
    q.PanelCompanyID,
    q.PanelCompanyName,
    q.Opening,
    q.TotalDebit,
    q.TotalCredit,
    ROUND(q.TotalDebit - q.TotalCredit, 4) AS Ending
FROM (
    SELECT
        p.PatientID,
        p.PatientName,
        p.PanelCompanyID,
        COALESCE(pc.PanelCompanyName, '.') AS PanelCompanyName,
        CAST(0 AS AMOUNT) AS Opening,
        ROUND(COALESCE((SELECT SUM(ri.Credit) FROM vw_ReceiptsInfo ri WHERE ri.PatientID = p.PatientID), 0)
        + COALESCE((SELECT SUM(COALESCE(b.TotalAmount, 0)) FROM data_PatientAdmitInfo b
                    WHERE b.PatientID = p.PatientID AND b.Type = 'DISCHARGE' AND b.AdmitID > 0), 0)
        + COALESCE((SELECT SUM(COALESCE(t.TotalPackage, 0)) FROM data_PatientTreatmentInfo t
                    WHERE t.PatientID = p.PatientID AND t.TreatmentID > 0), 0)
        + COALESCE((SELECT SUM(l.Debit) FROM vw_PatientVoucherLines l
                    WHERE l.PatientID = p.PatientID AND l.PatientID <> 1), 0), 4) AS TotalDebit,
        ROUND(COALESCE((SELECT SUM(ri.Debit) FROM vw_ReceiptsInfo ri WHERE ri.PatientID = p.PatientID), 0)
        + COALESCE((SELECT SUM(l.Credit) FROM vw_PatientVoucherLines l
                    WHERE l.PatientID = p.PatientID AND l.PatientID <> 1), 0), 4) AS TotalCredit
    FROM gen_PatientsInfo p
    LEFT JOIN PanelCompany pc ON pc.PanelCompanyID = p.PanelCompanyID AND p.PanelCompanyID <> 0
    WHERE p.PatientID <> 1
) q;

-- The patients whose Ending in vw_PatientCurrentBalance may be other than 0, a patient perhaps
-- more than once: those of an unpaid receipt-book document (a paid one is on both sides of his
-- ledger alike, and so is every document of a kind the balance does not count), of a discharge
-- bill, of a treatment voucher and of a voucher line that names a patient. A patient not in it
-- has Ending 0, so a list of the balances that are not 0 reads these patients alone; the unpaid
-- documents and the lines that name a patient are read through partial indexes that hold them
-- alone.
CREATE VIEW vw_PatientsUnsettled AS
SELECT r.PatientID FROM data_ReceiptsInfo r WHERE COALESCE(r.Paid, 0) <> 1
UNION ALL
SELECT b.PatientID FROM data_PatientAdmitInfo b WHERE b.Type = 'DISCHARGE'
UNION ALL
SELECT t.PatientID FROM data_PatientTreatmentInfo t
UNION ALL
SELECT d.PatientID FROM VoucherDetails d WHERE d.DrOrCr IN ('Dr', 'Cr') AND d.PatientID <> 1;
