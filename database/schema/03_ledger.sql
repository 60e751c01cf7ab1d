-- Ledger core: accounting sessions, working dates, the chart of accounts, the opening
-- balance of every account in every session, ledger vouchers with their lines, the
-- closing results of revenue and expense accounts, receipt types, and the two balance
-- views. Dates are days without a time. Amounts are never negative on a voucher line;
-- the side is DrOrCr ("Dr" or "Cr"). Balances are debit positive.

-- Accounting sessions. One row has CurrentSession = 1: the current session.
-- SessionTitle is kept unique by the session windows.
CREATE TABLE SessionInfo (
    SessionID IDENTITY_KEY,
    SessionTitle CITEXT,
    SessionFrom DATE,
    SessionTo DATE,
    CurrentSession FLAG DEFAULT 0
);
CREATE INDEX ix_SessionInfo_Current ON SessionInfo (CurrentSession, SessionID);
-- One current session at most, also when two workstations start a session at once.
CREATE UNIQUE INDEX ux_SessionInfo_OneCurrent ON SessionInfo (CurrentSession) WHERE CurrentSession = 1;

-- Opened working dates, one row per date: the database refuses a repeated date, also from
-- two workstations at once (a session start whose first date is open already marks that
-- row current instead). CurrentDate marks the dates opened last; nothing reads it.
-- SessionId is the session the date was opened in.
CREATE TABLE DailyBalances (
    DailyBalancesId IDENTITY_KEY,
    DailyDate DATE,
    CurrentDate FLAG DEFAULT 0,
    SessionId INTEGER
);
CREATE UNIQUE INDEX ux_DailyBalances_Date ON DailyBalances (DailyDate);

-- Chart of accounts. AccountNo is chosen by the program (six digits): level-1 headings
-- (General, ParentAccount 0) come with the database, level-2 headings (General) are
-- numbered from their root, Detail accounts (level 3, the only ones that take postings)
-- from their level-2 heading. AccountType is one of "ASSESTS", "LIABILITIES", "EQUITY",
-- "CAPITAL", "REVENUES", "EXPENSES", "ADJUST", spelled so; every account takes its
-- parent's type. ReadOnly = 1 protects an account; ThroughSystemOnly = 1 marks an account
-- kept through its owner record (party, party type, employee, staff group).
CREATE TABLE Accounts (
    AccountNo INTEGER NOT NULL PRIMARY KEY,
    AccountTitle CITEXT,
    AccountType CITEXT,
    AccountNature CITEXT,
    ParentAccount INTEGER,
    AccountLevel INTEGER,
    ReadOnly FLAG DEFAULT 0,
    Discontinue FLAG DEFAULT 0,
    Remarks CITEXT,
    ThroughSystemOnly FLAG DEFAULT 0
);
-- next account number under a parent, the account tree and the level lists
CREATE INDEX ix_Accounts_Parent ON Accounts (ParentAccount, AccountNo);
CREATE INDEX ix_Accounts_Title ON Accounts (AccountTitle);

-- Opening balance of each account in each session: at most one row per account and
-- session, and one for every Detail account in every session. OpeningBal is signed
-- (debit positive); DrAmount holds a debit opening; CrAmount a credit opening, stored
-- negative by the opening grid and the carry-forward and positive by the one-account
-- opening (readers take its absolute value).
CREATE TABLE SessionBalances (
    SessionBalancesID IDENTITY_KEY,
    SessionID INTEGER,
    AccountNo INTEGER,
    OpeningBal AMOUNT DEFAULT 0,
    DrAmount AMOUNT DEFAULT 0,
    CrAmount AMOUNT DEFAULT 0
);
CREATE UNIQUE INDEX ux_SessionBalances_SessionAccount ON SessionBalances (SessionID, AccountNo);
CREATE INDEX ix_SessionBalances_Account ON SessionBalances (AccountNo);

-- Closing result of a closed session: the ending balance (signed, debit positive) of
-- every revenue and expense Detail account whose balance was not zero. Written only by
-- the session closing; nothing reads it.
CREATE TABLE SessionBalancesInc (
    SessionBalancesIncID IDENTITY_KEY,
    SessionID INTEGER,
    AccountNo INTEGER,
    Amount AMOUNT DEFAULT 0
);
CREATE INDEX ix_SessionBalancesInc_Session ON SessionBalancesInc (SessionID, AccountNo);

-- Ledger voucher headers. VoucherNo is a two-letter prefix, a hyphen and the serial
-- (CP-12). ReadOnly = 1 marks a voucher posted from a document; the voucher windows do
-- not write the column, so a typed voucher reads 0. DailyBalancesID is written only when
-- the transactions-date change moves vouchers; BankAccountID is the bank account of a
-- bank voucher or of a panel bill's bank voucher; PanelCompanyID the panel company of a
-- bank payment or receipt voucher.
CREATE TABLE Voucher (
    VoucherID IDENTITY_KEY,
    VoucherDate DATE,
    VoucherNo CITEXT,
    SessionID INTEGER,
    BusinessUnitID INTEGER,
    Remarks CITEXT,
    ReadOnly FLAG DEFAULT 0,
    DailyBalancesID INTEGER,
    BankAccountID INTEGER,
    PanelCompanyID INTEGER
);
-- the voucher windows' lists of a session
CREATE INDEX ix_Voucher_SessionNo ON Voucher (SessionID, VoucherNo);
-- a serial of the six typed prefixes is stored once in a session (without regard to case),
-- also when two workstations save at once; the other prefixes repeat the number of the
-- document they post (a panel bill's two vouchers share one), so they are left free
CREATE UNIQUE INDEX ux_Voucher_SessionSerialNo ON Voucher (SessionID, VoucherNo) WHERE upper(substr(VoucherNo, 1, 3)) IN ('CP-', 'CR-', 'JV-', 'BJ-', 'BP-', 'BR-');
-- the next serial of a prefix in a session: the numeric serial of every VoucherNo whose tail
-- after the prefix is one to nine digits (empty otherwise), so the highest is one index probe;
-- the serial look-ups repeat these expressions word for word
CREATE INDEX ix_Voucher_Serial ON Voucher (SessionID, upper(substr(VoucherNo, 1, 3)), (CASE WHEN length(VoucherNo) BETWEEN 4 AND 12 AND ltrim(substr(VoucherNo, 4), '0123456789') = '' THEN CAST(substr(VoucherNo, 4) AS INTEGER) END));
-- books, statements and the closing revert by date
CREATE INDEX ix_Voucher_Date ON Voucher (VoucherDate);
-- a session's vouchers by date: the first voucher of a date, the vouchers of a date range
CREATE INDEX ix_Voucher_SessionDate ON Voucher (SessionID, VoucherDate, VoucherID);
CREATE INDEX ix_Voucher_No ON Voucher (VoucherNo);

-- Ledger voucher lines, shown in VoucherDetailID order. PatientID is the patient the line
-- concerns; 1 means no patient (the posting procedure writes 1 when it is given none,
-- the cash and journal voucher windows leave it empty).
CREATE TABLE VoucherDetails (
    VoucherDetailID IDENTITY_KEY,
    VoucherID INTEGER,
    AccountNo INTEGER,
    Amount AMOUNT DEFAULT 0,
    DrOrCr CITEXT,
    Remarks CITEXT,
    PatientID INTEGER DEFAULT 1
);
CREATE INDEX ix_VoucherDetails_Voucher ON VoucherDetails (VoucherID);
-- an account's lines with their sides and amounts, so balances read the index alone
CREATE INDEX ix_VoucherDetails_Account ON VoucherDetails (AccountNo, VoucherID, DrOrCr, Amount);

-- The debit and credit totals of the voucher lines per session, account, business unit and
-- month, so that balances and the trial balance read a few rows per account instead of every
-- line. BalanceMonth is the voucher date's year * 100 + month (202407); a voucher without a
-- session, unit or date counts under session 0, unit 0 and month 999999, a line without an
-- account under account 0. A line whose side is neither "Dr" nor "Cr", or whose voucher header
-- is missing, counts nowhere, as in the balances. The triggers below keep the totals exact in
-- the transaction of every insert, update and delete of a voucher or a voucher line, whoever
-- writes it; the ledger's check compares them with the lines and its rebuild recomputes them.
CREATE TABLE MonthlyBalances (
    SessionID INTEGER NOT NULL,
    AccountNo INTEGER NOT NULL,
    BusinessUnitID INTEGER NOT NULL,
    BalanceMonth INTEGER NOT NULL,
    Debit AMOUNT NOT NULL DEFAULT 0,
    Credit AMOUNT NOT NULL DEFAULT 0,
    PRIMARY KEY (SessionID, AccountNo, BusinessUnitID, BalanceMonth)
) WITHOUT_ROWID;

-- Each line as it counts in MonthlyBalances: the key of the totals it belongs to, its debit
-- and its credit. The triggers, the rebuild and the check all read the lines through it.
-- [sqlite]
CREATE VIEW vw_MonthlyBalanceLines AS
SELECT
    d.VoucherDetailID,
    d.VoucherID,
    COALESCE(v.SessionID, 0) AS SessionID,
    COALESCE(d.AccountNo, 0) AS AccountNo,
    COALESCE(v.BusinessUnitID, 0) AS BusinessUnitID,
    COALESCE(CAST(strftime('%Y%m', v.VoucherDate) AS INTEGER), 999999) AS BalanceMonth,
    CASE WHEN d.DrOrCr = 'Dr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Debit,
    CASE WHEN d.DrOrCr = 'Cr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Credit
FROM VoucherDetails d
INNER JOIN Voucher v ON v.VoucherID = d.VoucherID;
-- [end]
-- [postgresql]
CREATE VIEW vw_MonthlyBalanceLines AS
SELECT
    d.VoucherDetailID,
    d.VoucherID,
    COALESCE(v.SessionID, 0) AS SessionID,
    COALESCE(d.AccountNo, 0) AS AccountNo,
    COALESCE(v.BusinessUnitID, 0) AS BusinessUnitID,
    COALESCE(CAST(EXTRACT(YEAR FROM v.VoucherDate) * 100 + EXTRACT(MONTH FROM v.VoucherDate) AS INTEGER), 999999) AS BalanceMonth,
    CASE WHEN d.DrOrCr = 'Dr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Debit,
    CASE WHEN d.DrOrCr = 'Cr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Credit
FROM VoucherDetails d
INNER JOIN Voucher v ON v.VoucherID = d.VoucherID;
-- [end]

-- The triggers of the totals. What a write takes away is read through the view before the
-- row changes (BEFORE), what it adds after (AFTER), so that both see the row with its voucher
-- header as it stands. A change of a header's date, session or unit moves all its lines.
-- SQLite keeps each total rounded to the stored 4 decimals, so that adding and taking away
-- never leaves binary noise behind; PostgreSQL's NUMERIC is exact by itself. The program turns
-- SQLite's recursive triggers on, so a row replaced by INSERT OR REPLACE is taken away too.
-- [sqlite]
CREATE TRIGGER tr_VoucherDetails_MonthlyAdd AFTER INSERT ON VoucherDetails
BEGIN
    INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
    SELECT SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit
    FROM vw_MonthlyBalanceLines WHERE VoucherDetailID = NEW.VoucherDetailID
    ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
    SET Debit = round(Debit + excluded.Debit, 4), Credit = round(Credit + excluded.Credit, 4);
END;
CREATE TRIGGER tr_VoucherDetails_MonthlyTakeOld BEFORE UPDATE OF VoucherDetailID, VoucherID, AccountNo, Amount, DrOrCr ON VoucherDetails
WHEN OLD.VoucherDetailID IS NOT NEW.VoucherDetailID OR OLD.VoucherID IS NOT NEW.VoucherID OR OLD.AccountNo IS NOT NEW.AccountNo OR OLD.Amount IS NOT NEW.Amount OR OLD.DrOrCr IS NOT NEW.DrOrCr
BEGIN
    INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
    SELECT SessionID, AccountNo, BusinessUnitID, BalanceMonth, -Debit, -Credit
    FROM vw_MonthlyBalanceLines WHERE VoucherDetailID = OLD.VoucherDetailID
    ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
    SET Debit = round(Debit + excluded.Debit, 4), Credit = round(Credit + excluded.Credit, 4);
END;
CREATE TRIGGER tr_VoucherDetails_MonthlyAddNew AFTER UPDATE OF VoucherDetailID, VoucherID, AccountNo, Amount, DrOrCr ON VoucherDetails
WHEN OLD.VoucherDetailID IS NOT NEW.VoucherDetailID OR OLD.VoucherID IS NOT NEW.VoucherID OR OLD.AccountNo IS NOT NEW.AccountNo OR OLD.Amount IS NOT NEW.Amount OR OLD.DrOrCr IS NOT NEW.DrOrCr
BEGIN
    INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
    SELECT SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit
    FROM vw_MonthlyBalanceLines WHERE VoucherDetailID = NEW.VoucherDetailID
    ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
    SET Debit = round(Debit + excluded.Debit, 4), Credit = round(Credit + excluded.Credit, 4);
END;
CREATE TRIGGER tr_VoucherDetails_MonthlyTake BEFORE DELETE ON VoucherDetails
BEGIN
    INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
    SELECT SessionID, AccountNo, BusinessUnitID, BalanceMonth, -Debit, -Credit
    FROM vw_MonthlyBalanceLines WHERE VoucherDetailID = OLD.VoucherDetailID
    ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
    SET Debit = round(Debit + excluded.Debit, 4), Credit = round(Credit + excluded.Credit, 4);
END;
CREATE TRIGGER tr_Voucher_MonthlyAdd AFTER INSERT ON Voucher
BEGIN
    INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
    SELECT SessionID, AccountNo, BusinessUnitID, BalanceMonth, SUM(Debit), SUM(Credit)
    FROM vw_MonthlyBalanceLines WHERE VoucherID = NEW.VoucherID
    GROUP BY SessionID, AccountNo, BusinessUnitID, BalanceMonth
    ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
    SET Debit = round(Debit + excluded.Debit, 4), Credit = round(Credit + excluded.Credit, 4);
END;
CREATE TRIGGER tr_Voucher_MonthlyTakeOld BEFORE UPDATE OF VoucherID, VoucherDate, SessionID, BusinessUnitID ON Voucher
WHEN OLD.VoucherID IS NOT NEW.VoucherID OR OLD.VoucherDate IS NOT NEW.VoucherDate OR OLD.SessionID IS NOT NEW.SessionID OR OLD.BusinessUnitID IS NOT NEW.BusinessUnitID
BEGIN
    INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
    SELECT SessionID, AccountNo, BusinessUnitID, BalanceMonth, -SUM(Debit), -SUM(Credit)
    FROM vw_MonthlyBalanceLines WHERE VoucherID = OLD.VoucherID
    GROUP BY SessionID, AccountNo, BusinessUnitID, BalanceMonth
    ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
    SET Debit = round(Debit + excluded.Debit, 4), Credit = round(Credit + excluded.Credit, 4);
END;
CREATE TRIGGER tr_Voucher_MonthlyAddNew AFTER UPDATE OF VoucherID, VoucherDate, SessionID, BusinessUnitID ON Voucher
WHEN OLD.VoucherID IS NOT NEW.VoucherID OR OLD.VoucherDate IS NOT NEW.VoucherDate OR OLD.SessionID IS NOT NEW.SessionID OR OLD.BusinessUnitID IS NOT NEW.BusinessUnitID
BEGIN
    INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
    SELECT SessionID, AccountNo, BusinessUnitID, BalanceMonth, SUM(Debit), SUM(Credit)
    FROM vw_MonthlyBalanceLines WHERE VoucherID = NEW.VoucherID
    GROUP BY SessionID, AccountNo, BusinessUnitID, BalanceMonth
    ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
    SET Debit = round(Debit + excluded.Debit, 4), Credit = round(Credit + excluded.Credit, 4);
END;
CREATE TRIGGER tr_Voucher_MonthlyTake BEFORE DELETE ON Voucher
BEGIN
    INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
    SELECT SessionID, AccountNo, BusinessUnitID, BalanceMonth, -SUM(Debit), -SUM(Credit)
    FROM vw_MonthlyBalanceLines WHERE VoucherID = OLD.VoucherID
    GROUP BY SessionID, AccountNo, BusinessUnitID, BalanceMonth
    ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
    SET Debit = round(Debit + excluded.Debit, 4), Credit = round(Credit + excluded.Credit, 4);
END;
-- [end]
-- On PostgreSQL the totals are written by one transaction at a time: a second writer waits at
-- its first voucher write until the first has ended. Writers taking the rows of several totals
-- in whatever order their lines come could otherwise deadlock; SQLite has one writer anyway.
-- A TRUNCATE of the lines or the headers leaves no line that counts, so it empties the totals.
-- [postgresql]
CREATE FUNCTION MonthlyBalances_OfLine() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_advisory_xact_lock(7242022);
    IF TG_WHEN = 'BEFORE' THEN
        INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
        SELECT l.SessionID, l.AccountNo, l.BusinessUnitID, l.BalanceMonth, -l.Debit, -l.Credit
        FROM vw_MonthlyBalanceLines l WHERE l.VoucherDetailID = OLD.VoucherDetailID
        ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
        SET Debit = MonthlyBalances.Debit + excluded.Debit, Credit = MonthlyBalances.Credit + excluded.Credit;
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
        RETURN NEW;
    END IF;
    INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
    SELECT l.SessionID, l.AccountNo, l.BusinessUnitID, l.BalanceMonth, l.Debit, l.Credit
    FROM vw_MonthlyBalanceLines l WHERE l.VoucherDetailID = NEW.VoucherDetailID
    ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
    SET Debit = MonthlyBalances.Debit + excluded.Debit, Credit = MonthlyBalances.Credit + excluded.Credit;
    RETURN NULL;
END
$$;
CREATE FUNCTION MonthlyBalances_OfVoucher() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_advisory_xact_lock(7242022);
    IF TG_WHEN = 'BEFORE' THEN
        INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
        SELECT l.SessionID, l.AccountNo, l.BusinessUnitID, l.BalanceMonth, -SUM(l.Debit), -SUM(l.Credit)
        FROM vw_MonthlyBalanceLines l WHERE l.VoucherID = OLD.VoucherID
        GROUP BY l.SessionID, l.AccountNo, l.BusinessUnitID, l.BalanceMonth
        ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
        SET Debit = MonthlyBalances.Debit + excluded.Debit, Credit = MonthlyBalances.Credit + excluded.Credit;
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
        RETURN NEW;
    END IF;
    INSERT INTO MonthlyBalances (SessionID, AccountNo, BusinessUnitID, BalanceMonth, Debit, Credit)
    SELECT l.SessionID, l.AccountNo, l.BusinessUnitID, l.BalanceMonth, SUM(l.Debit), SUM(l.Credit)
    FROM vw_MonthlyBalanceLines l WHERE l.VoucherID = NEW.VoucherID
    GROUP BY l.SessionID, l.AccountNo, l.BusinessUnitID, l.BalanceMonth
    ON CONFLICT (SessionID, AccountNo, BusinessUnitID, BalanceMonth) DO UPDATE
    SET Debit = MonthlyBalances.Debit + excluded.Debit, Credit = MonthlyBalances.Credit + excluded.Credit;
    RETURN NULL;
END
$$;
CREATE FUNCTION MonthlyBalances_Clear() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_advisory_xact_lock(7242022);
    DELETE FROM MonthlyBalances;
    RETURN NULL;
END
$$;
CREATE TRIGGER tr_VoucherDetails_MonthlyAdd AFTER INSERT ON VoucherDetails FOR EACH ROW EXECUTE FUNCTION MonthlyBalances_OfLine();
CREATE TRIGGER tr_VoucherDetails_MonthlyTake BEFORE DELETE ON VoucherDetails FOR EACH ROW EXECUTE FUNCTION MonthlyBalances_OfLine();
CREATE TRIGGER tr_VoucherDetails_MonthlyTakeOld BEFORE UPDATE OF VoucherDetailID, VoucherID, AccountNo, Amount, DrOrCr ON VoucherDetails FOR EACH ROW
    WHEN (OLD.VoucherDetailID IS DISTINCT FROM NEW.VoucherDetailID OR OLD.VoucherID IS DISTINCT FROM NEW.VoucherID OR OLD.AccountNo IS DISTINCT FROM NEW.AccountNo OR OLD.Amount IS DISTINCT FROM NEW.Amount OR OLD.DrOrCr IS DISTINCT FROM NEW.DrOrCr)
    EXECUTE FUNCTION MonthlyBalances_OfLine();
CREATE TRIGGER tr_VoucherDetails_MonthlyAddNew AFTER UPDATE OF VoucherDetailID, VoucherID, AccountNo, Amount, DrOrCr ON VoucherDetails FOR EACH ROW
    WHEN (OLD.VoucherDetailID IS DISTINCT FROM NEW.VoucherDetailID OR OLD.VoucherID IS DISTINCT FROM NEW.VoucherID OR OLD.AccountNo IS DISTINCT FROM NEW.AccountNo OR OLD.Amount IS DISTINCT FROM NEW.Amount OR OLD.DrOrCr IS DISTINCT FROM NEW.DrOrCr)
    EXECUTE FUNCTION MonthlyBalances_OfLine();
CREATE TRIGGER tr_Voucher_MonthlyAdd AFTER INSERT ON Voucher FOR EACH ROW EXECUTE FUNCTION MonthlyBalances_OfVoucher();
CREATE TRIGGER tr_Voucher_MonthlyTake BEFORE DELETE ON Voucher FOR EACH ROW EXECUTE FUNCTION MonthlyBalances_OfVoucher();
CREATE TRIGGER tr_Voucher_MonthlyTakeOld BEFORE UPDATE OF VoucherID, VoucherDate, SessionID, BusinessUnitID ON Voucher FOR EACH ROW
    WHEN (OLD.VoucherID IS DISTINCT FROM NEW.VoucherID OR OLD.VoucherDate IS DISTINCT FROM NEW.VoucherDate OR OLD.SessionID IS DISTINCT FROM NEW.SessionID OR OLD.BusinessUnitID IS DISTINCT FROM NEW.BusinessUnitID)
    EXECUTE FUNCTION MonthlyBalances_OfVoucher();
CREATE TRIGGER tr_Voucher_MonthlyAddNew AFTER UPDATE OF VoucherID, VoucherDate, SessionID, BusinessUnitID ON Voucher FOR EACH ROW
    WHEN (OLD.VoucherID IS DISTINCT FROM NEW.VoucherID OR OLD.VoucherDate IS DISTINCT FROM NEW.VoucherDate OR OLD.SessionID IS DISTINCT FROM NEW.SessionID OR OLD.BusinessUnitID IS DISTINCT FROM NEW.BusinessUnitID)
    EXECUTE FUNCTION MonthlyBalances_OfVoucher();
CREATE TRIGGER tr_VoucherDetails_MonthlyTruncate AFTER TRUNCATE ON VoucherDetails FOR EACH STATEMENT EXECUTE FUNCTION MonthlyBalances_Clear();
CREATE TRIGGER tr_Voucher_MonthlyTruncate AFTER TRUNCATE ON Voucher FOR EACH STATEMENT EXECUTE FUNCTION MonthlyBalances_Clear();
-- [end]

-- Receipt types of the receipt books. ReceiptAccountNo is the Detail account that
-- receipts of the type are posted to (empty or 0: none). RDType: 0 offered in all
-- receipts, 1 income receipts only, 2 expense receipts only. Some reports select fixed
-- type keys (3, 4, 6, 7, 8, 10, 14, 16, 33), delivered with the database.
CREATE TABLE gen_ReceiptTypesInfo (
    ReceiptTypeID IDENTITY_KEY,
    ReceiptTypeTitle CITEXT,
    ReceiptAccountNo INTEGER,
    RDType INTEGER DEFAULT 0,
    CalculateDrPercent FLAG DEFAULT 0,
    ExcludeRecovery FLAG DEFAULT 0,
    Discontinue FLAG DEFAULT 0
);
CREATE INDEX ix_ReceiptTypesInfo_Title ON gen_ReceiptTypesInfo (ReceiptTypeTitle);

-- One row per account and session that has an opening row: the opening balance as in
-- SessionBalances and CurrentBalance, which holds the opening plus the debits less the
-- credits of every voucher line of that session on the account.
CREATE VIEW CurrentAccountsBalance AS
SELECT
    o.AccountNo,
    o.SessionID,
    o.OpeningBal,
    o.OpeningBal + COALESCE(m.Movement, 0) AS CurrentBalance
FROM (
    SELECT sb.AccountNo, sb.SessionID, SUM(COALESCE(sb.OpeningBal, 0)) AS OpeningBal
    FROM SessionBalances sb
    GROUP BY sb.AccountNo, sb.SessionID
) o
LEFT OUTER JOIN (
    SELECT d.AccountNo, v.SessionID,
           SUM(CASE WHEN d.DrOrCr = 'Dr' THEN COALESCE(d.Amount, 0) ELSE 0 END)
         - SUM(CASE WHEN d.DrOrCr = 'Cr' THEN COALESCE(d.Amount, 0) ELSE 0 END) AS Movement
    FROM VoucherDetails d
    INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
    GROUP BY d.AccountNo, v.SessionID
) m ON m.AccountNo = o.AccountNo AND m.SessionID = o.SessionID;

-- One row per voucher line with its header, its business unit's title and its account's
-- title and parent; Debit holds the amount of a "Dr" line and Credit that of a "Cr"
-- line (0 on the other side). Remarks is the line's own remarks, not the header's.
CREATE VIEW vw_VouchersDetail AS
SELECT
    v.VoucherID,
    v.VoucherDate,
    v.VoucherNo,
    v.SessionID,
    v.BusinessUnitID,
    bu.BusinessUnitTitle,
    v.ReadOnly,
    d.AccountNo,
    a.AccountTitle,
    a.ParentAccount,
    d.DrOrCr,
    CASE WHEN d.DrOrCr = 'Dr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Debit,
    CASE WHEN d.DrOrCr = 'Cr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Credit,
    d.Remarks,
    d.PatientID,
    d.VoucherDetailID
FROM VoucherDetails d
INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo
LEFT OUTER JOIN gen_BusinessUnitsInfo bu ON bu.BusinessUnitID = v.BusinessUnitID;
