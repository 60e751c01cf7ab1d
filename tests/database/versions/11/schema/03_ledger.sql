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
-- a serial of the six typed prefixes and of the staff vouchers' own series (salary, advance,
-- loan, refund) is stored once in a session (without regard to case), also when two
-- workstations save at once; the other prefixes repeat the number of the document they post
-- (a panel bill's two vouchers share one), so they are left free
CREATE UNIQUE INDEX ux_Voucher_SessionSerialNo ON Voucher (SessionID, VoucherNo) WHERE upper(substr(VoucherNo, 1, 3)) IN ('CP-', 'CR-', 'JV-', 'BJ-', 'BP-', 'BR-', 'SP-', 'AP-', 'LP-', 'AR-');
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
-- the lines that name a patient (patient 1 is none), with their sides and amounts: a patient's
-- balance reads his 'Dr' lines from the index alone, and the lines of no patient are not in it
CREATE INDEX ix_VoucherDetails_Patient ON VoucherDetails (DrOrCr, PatientID, VoucherID, Amount) WHERE PatientID <> 1;

-- The maintained totals of the voucher lines, so that balances and the trial balance read a few
-- rows per account instead of every line. Amounts are whole ten-thousandths (12.3456 is kept as
-- 123456) on both engines, so every sum is exact and a total never drifts from its lines. The
-- same lines are cut three ways:
--  - DailyAccountBalances per session, account, day (BalanceDay = year * 10000 + month * 100 +
--    day, 20240715) and business unit: the days of a month at the edges of a period;
--  - MonthlyBalances per session, business unit, account and month (BalanceMonth = year * 100 +
--    month, 202407): the whole months of balances and of the trial balance;
--  - SessionTotals per session, business unit and account: everything of the session, so that a
--    period covering most of it is read as the whole less the few months outside it.
-- In MonthlyBalances and SessionTotals, BusinessUnitID -1 holds every business unit together
-- (what balances and the trial balance read when no unit is chosen); the other rows hold one unit
-- each. A voucher without a session or unit counts under 0, one without a date under day 99999999
-- (month 999999), a line without an account under account 0. A line whose side is neither "Dr"
-- nor "Cr", or whose voucher header is missing, counts nowhere, as in the balances. A total
-- holds at most 922,337,203,685,477.5807 (a 64-bit whole number of ten-thousandths): a posting
-- that would take an account's debits or credits in a session beyond it is refused, and a total
-- that would overflow by any other writer fails that write instead of storing an inexact number.
-- The ledger's check compares the totals with the lines and its rebuild recomputes them.
-- SQLite keeps the days and the months keyed by their date first: what a batch of postings folds
-- lands on the few pages of its days and months, not on a page per account, and the debits and
-- credits live in the key's rows alone. One account's days and months are found through a narrow
-- index of the keys, which a fold writes only for a day or a month an account had not had yet.
-- [sqlite]
CREATE TABLE DailyAccountBalances (
    SessionID INTEGER NOT NULL,
    AccountNo INTEGER NOT NULL,
    BalanceDay INTEGER NOT NULL,
    BusinessUnitID INTEGER NOT NULL,
    Debit BIGINT NOT NULL DEFAULT 0 CHECK (ABS(Debit) <= 9223372036854775807),
    Credit BIGINT NOT NULL DEFAULT 0 CHECK (ABS(Credit) <= 9223372036854775807),
    PRIMARY KEY (SessionID, BalanceDay, BusinessUnitID, AccountNo)
) WITHOUT_ROWID;
CREATE TABLE MonthlyBalances (
    SessionID INTEGER NOT NULL,
    BusinessUnitID INTEGER NOT NULL,
    AccountNo INTEGER NOT NULL,
    BalanceMonth INTEGER NOT NULL,
    Debit BIGINT NOT NULL DEFAULT 0 CHECK (ABS(Debit) <= 9223372036854775807),
    Credit BIGINT NOT NULL DEFAULT 0 CHECK (ABS(Credit) <= 9223372036854775807),
    PRIMARY KEY (SessionID, BusinessUnitID, BalanceMonth, AccountNo)
) WITHOUT_ROWID;
-- [end]
-- PostgreSQL keys them by account, the amounts carried in the key, so that it reads one
-- account's totals from the key alone rather than an index over every account, with or without
-- statistics.
-- [postgresql]
CREATE TABLE DailyAccountBalances (
    SessionID INTEGER NOT NULL,
    AccountNo INTEGER NOT NULL,
    BalanceDay INTEGER NOT NULL,
    BusinessUnitID INTEGER NOT NULL,
    Debit BIGINT NOT NULL DEFAULT 0 CHECK (ABS(Debit) <= 9223372036854775807),
    Credit BIGINT NOT NULL DEFAULT 0 CHECK (ABS(Credit) <= 9223372036854775807),
    PRIMARY KEY (SessionID, AccountNo, BalanceDay, BusinessUnitID) INCLUDE (Debit, Credit)
);
CREATE TABLE MonthlyBalances (
    SessionID INTEGER NOT NULL,
    BusinessUnitID INTEGER NOT NULL,
    AccountNo INTEGER NOT NULL,
    BalanceMonth INTEGER NOT NULL,
    Debit BIGINT NOT NULL DEFAULT 0 CHECK (ABS(Debit) <= 9223372036854775807),
    Credit BIGINT NOT NULL DEFAULT 0 CHECK (ABS(Credit) <= 9223372036854775807),
    PRIMARY KEY (SessionID, BusinessUnitID, AccountNo, BalanceMonth) INCLUDE (Debit, Credit)
);
-- [end]
CREATE TABLE SessionTotals (
    SessionID INTEGER NOT NULL,
    BusinessUnitID INTEGER NOT NULL,
    AccountNo INTEGER NOT NULL,
    Debit BIGINT NOT NULL DEFAULT 0 CHECK (ABS(Debit) <= 9223372036854775807),
    Credit BIGINT NOT NULL DEFAULT 0 CHECK (ABS(Credit) <= 9223372036854775807),
    PRIMARY KEY (SessionID, BusinessUnitID, AccountNo)
) WITHOUT_ROWID;
-- [sqlite]
-- one account's months and days (the key of each serves a period over every account)
CREATE INDEX ix_MonthlyBalances_Account ON MonthlyBalances (SessionID, BusinessUnitID, AccountNo, BalanceMonth);
CREATE INDEX ix_DailyAccountBalances_Account ON DailyAccountBalances (SessionID, AccountNo, BalanceDay, BusinessUnitID);
-- [end]
-- [postgresql]
-- the months of a period over every account of a session, as contiguous ranges read from the
-- index alone (the primary key serves one account's months)
CREATE INDEX ix_MonthlyBalances_Month ON MonthlyBalances (SessionID, BusinessUnitID, BalanceMonth, AccountNo, Debit, Credit);
-- the days of a period over every account of a session (the trial balance's edges), read from
-- the index alone
CREATE INDEX ix_DailyAccountBalances_SessionDay ON DailyAccountBalances (SessionID, BalanceDay, BusinessUnitID, AccountNo, Debit, Credit);
-- [end]
-- without a session, the days of a period over every session
CREATE INDEX ix_DailyAccountBalances_Day ON DailyAccountBalances (BalanceDay);

-- Each line as it counts in the totals: the key of its day, its debit and its credit in
-- ten-thousandths. The rebuild and the check read the lines through it.
--
-- The totals are not written line by line: triggers queue what each write adds and takes away
-- (LedgerTotalsQueue, one narrow row per line, whoever writes), and the queue is folded into the
-- three totals at a commit, set-based, table after table in the order above and by key within
-- each, and emptied. vw_LedgerTotalsPending holds what is queued and not yet folded, which
-- readers add to the totals, so that the totals and the queue together always give the lines.
--
-- SQLite: one writer at a time, so nothing can deadlock. A line's queue row is appended at the end
-- of the queue instead of five totals written on pages scattered by account. SQLite has neither
-- statement-level triggers nor triggers at commit: the program folds the queue just before one of
-- its transactions commits (a write of its own outside a transaction is a transaction of its
-- own), in the transaction itself, so a commit holds its lines and their totals or neither. It
-- folds in batches: when the queue holds more than about a thousand lines, after a hundred
-- commits, or when another connection has committed since; in between a commit only appends to
-- the queue, and one whose lines would take a session's total beyond what it holds fails. A
-- commit thus writes the pages of the queue's end, and each page of the totals once per batch.
-- What another program writes stays queued, and counts, until the program's next fold. The
-- program turns recursive triggers on, so a row replaced by INSERT OR REPLACE is taken away too.
-- [sqlite]
CREATE VIEW vw_LedgerTotalLines AS
SELECT
    d.VoucherDetailID,
    d.VoucherID,
    COALESCE(v.SessionID, 0) AS SessionID,
    COALESCE(d.AccountNo, 0) AS AccountNo,
    COALESCE(CAST(strftime('%Y%m%d', v.VoucherDate) AS INTEGER), 99999999) AS BalanceDay,
    COALESCE(v.BusinessUnitID, 0) AS BusinessUnitID,
    CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END AS Debit,
    CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END AS Credit
FROM VoucherDetails d
INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
WHERE d.DrOrCr IN ('Dr', 'Cr');
CREATE TABLE LedgerTotalsQueue (
    SessionID INTEGER NOT NULL,
    AccountNo INTEGER NOT NULL,
    BalanceDay INTEGER NOT NULL,
    BusinessUnitID INTEGER NOT NULL,
    Debit BIGINT NOT NULL,
    Credit BIGINT NOT NULL
);
-- one account's queued lines, which every balance adds to its totals
CREATE INDEX ix_LedgerTotalsQueue_Account ON LedgerTotalsQueue (AccountNo, SessionID);
CREATE VIEW vw_LedgerTotalsPending AS
SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit FROM LedgerTotalsQueue;
CREATE TRIGGER tr_VoucherDetails_TotalsAdd AFTER INSERT ON VoucherDetails
WHEN NEW.DrOrCr IN ('Dr', 'Cr')
BEGIN
    INSERT INTO LedgerTotalsQueue (SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
    SELECT COALESCE(v.SessionID, 0), COALESCE(NEW.AccountNo, 0), COALESCE(CAST(strftime('%Y%m%d', v.VoucherDate) AS INTEGER), 99999999), COALESCE(v.BusinessUnitID, 0), CASE WHEN NEW.DrOrCr = 'Dr' THEN CAST(round(COALESCE(NEW.Amount, 0) * 10000) AS INTEGER) ELSE 0 END, CASE WHEN NEW.DrOrCr = 'Cr' THEN CAST(round(COALESCE(NEW.Amount, 0) * 10000) AS INTEGER) ELSE 0 END
    FROM Voucher v WHERE v.VoucherID = NEW.VoucherID;
END;
CREATE TRIGGER tr_VoucherDetails_TotalsTake AFTER DELETE ON VoucherDetails
WHEN OLD.DrOrCr IN ('Dr', 'Cr')
BEGIN
    INSERT INTO LedgerTotalsQueue (SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
    SELECT COALESCE(v.SessionID, 0), COALESCE(OLD.AccountNo, 0), COALESCE(CAST(strftime('%Y%m%d', v.VoucherDate) AS INTEGER), 99999999), COALESCE(v.BusinessUnitID, 0), CASE WHEN OLD.DrOrCr = 'Dr' THEN -CAST(round(COALESCE(OLD.Amount, 0) * 10000) AS INTEGER) ELSE 0 END, CASE WHEN OLD.DrOrCr = 'Cr' THEN -CAST(round(COALESCE(OLD.Amount, 0) * 10000) AS INTEGER) ELSE 0 END
    FROM Voucher v WHERE v.VoucherID = OLD.VoucherID;
END;
CREATE TRIGGER tr_VoucherDetails_TotalsMove AFTER UPDATE OF VoucherDetailID, VoucherID, AccountNo, Amount, DrOrCr ON VoucherDetails
WHEN OLD.VoucherDetailID IS NOT NEW.VoucherDetailID OR OLD.VoucherID IS NOT NEW.VoucherID OR OLD.AccountNo IS NOT NEW.AccountNo OR OLD.Amount IS NOT NEW.Amount OR OLD.DrOrCr IS NOT NEW.DrOrCr
BEGIN
    INSERT INTO LedgerTotalsQueue (SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
    SELECT COALESCE(v.SessionID, 0), COALESCE(OLD.AccountNo, 0), COALESCE(CAST(strftime('%Y%m%d', v.VoucherDate) AS INTEGER), 99999999), COALESCE(v.BusinessUnitID, 0), CASE WHEN OLD.DrOrCr = 'Dr' THEN -CAST(round(COALESCE(OLD.Amount, 0) * 10000) AS INTEGER) ELSE 0 END, CASE WHEN OLD.DrOrCr = 'Cr' THEN -CAST(round(COALESCE(OLD.Amount, 0) * 10000) AS INTEGER) ELSE 0 END
    FROM Voucher v WHERE v.VoucherID = OLD.VoucherID AND OLD.DrOrCr IN ('Dr', 'Cr')
    UNION ALL
    SELECT COALESCE(v.SessionID, 0), COALESCE(NEW.AccountNo, 0), COALESCE(CAST(strftime('%Y%m%d', v.VoucherDate) AS INTEGER), 99999999), COALESCE(v.BusinessUnitID, 0), CASE WHEN NEW.DrOrCr = 'Dr' THEN CAST(round(COALESCE(NEW.Amount, 0) * 10000) AS INTEGER) ELSE 0 END, CASE WHEN NEW.DrOrCr = 'Cr' THEN CAST(round(COALESCE(NEW.Amount, 0) * 10000) AS INTEGER) ELSE 0 END
    FROM Voucher v WHERE v.VoucherID = NEW.VoucherID AND NEW.DrOrCr IN ('Dr', 'Cr');
END;
CREATE TRIGGER tr_Voucher_TotalsAdd AFTER INSERT ON Voucher
BEGIN
    INSERT INTO LedgerTotalsQueue (SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
    SELECT COALESCE(NEW.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(strftime('%Y%m%d', NEW.VoucherDate) AS INTEGER), 99999999), COALESCE(NEW.BusinessUnitID, 0), SUM(CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END), SUM(CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END)
    FROM VoucherDetails d WHERE d.VoucherID = NEW.VoucherID AND d.DrOrCr IN ('Dr', 'Cr') GROUP BY COALESCE(d.AccountNo, 0);
END;
CREATE TRIGGER tr_Voucher_TotalsTake AFTER DELETE ON Voucher
BEGIN
    INSERT INTO LedgerTotalsQueue (SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
    SELECT COALESCE(OLD.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(strftime('%Y%m%d', OLD.VoucherDate) AS INTEGER), 99999999), COALESCE(OLD.BusinessUnitID, 0), -SUM(CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END), -SUM(CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END)
    FROM VoucherDetails d WHERE d.VoucherID = OLD.VoucherID AND d.DrOrCr IN ('Dr', 'Cr') GROUP BY COALESCE(d.AccountNo, 0);
END;
CREATE TRIGGER tr_Voucher_TotalsMove AFTER UPDATE OF VoucherID, VoucherDate, SessionID, BusinessUnitID ON Voucher
WHEN OLD.VoucherID IS NOT NEW.VoucherID OR OLD.VoucherDate IS NOT NEW.VoucherDate OR OLD.SessionID IS NOT NEW.SessionID OR OLD.BusinessUnitID IS NOT NEW.BusinessUnitID
BEGIN
    INSERT INTO LedgerTotalsQueue (SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
    SELECT COALESCE(OLD.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(strftime('%Y%m%d', OLD.VoucherDate) AS INTEGER), 99999999), COALESCE(OLD.BusinessUnitID, 0), -SUM(CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END), -SUM(CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END)
    FROM VoucherDetails d WHERE d.VoucherID = OLD.VoucherID AND d.DrOrCr IN ('Dr', 'Cr') GROUP BY COALESCE(d.AccountNo, 0)
    UNION ALL
    SELECT COALESCE(NEW.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(strftime('%Y%m%d', NEW.VoucherDate) AS INTEGER), 99999999), COALESCE(NEW.BusinessUnitID, 0), SUM(CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END), SUM(CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END)
    FROM VoucherDetails d WHERE d.VoucherID = NEW.VoucherID AND d.DrOrCr IN ('Dr', 'Cr') GROUP BY COALESCE(d.AccountNo, 0);
END;
-- [end]
-- PostgreSQL: triggers queue what each write adds and takes away under the writing transaction's
-- id, at statement level (one statement of the queue for the lines a posting writes at once, and
-- for updates and deletes that move many rows), and row by row for a header written after its
-- lines. The first queued write of a transaction also queues a row marked Fold, whose deferred
-- trigger folds at the transaction's commit, in one statement, its own rows and those of the
-- transactions that committed without folding, and removes them. Only one transaction folds at
-- a time (a transaction-level advisory lock, tried and never waited for): the others commit
-- without touching a total and leave their rows to the next fold (LedgerTotalsLeft names them),
-- so writers never wait for one another's totals, busy accounts (the cash account of every
-- receipt) hold nobody up, and nothing can deadlock. The queue is logged, so a crash of the server keeps what
-- committed transactions queued. A fold that would take a total beyond what it holds (two
-- postings refused by neither's last check, each seeing only the other's committed part) folds
-- the folding transaction's own rows alone, and fails that transaction when they overflow.
-- A TRUNCATE of the lines or the headers leaves no line that counts, so it empties the totals.
-- [postgresql]
CREATE VIEW vw_LedgerTotalLines AS
SELECT
    d.VoucherDetailID,
    d.VoucherID,
    COALESCE(v.SessionID, 0) AS SessionID,
    COALESCE(d.AccountNo, 0) AS AccountNo,
    COALESCE(CAST(date_part('year', v.VoucherDate) * 10000 + date_part('month', v.VoucherDate) * 100 + date_part('day', v.VoucherDate) AS INTEGER), 99999999) AS BalanceDay,
    COALESCE(v.BusinessUnitID, 0) AS BusinessUnitID,
    CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END AS Debit,
    CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END AS Credit
FROM VoucherDetails d
INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
WHERE d.DrOrCr IN ('Dr', 'Cr');
CREATE TABLE LedgerTotalsQueue (
    TxID BIGINT NOT NULL,
    SessionID INTEGER NOT NULL,
    AccountNo INTEGER NOT NULL,
    BalanceDay INTEGER NOT NULL,
    BusinessUnitID INTEGER NOT NULL,
    Debit BIGINT NOT NULL,
    Credit BIGINT NOT NULL,
    Fold BOOLEAN NOT NULL DEFAULT false
);
-- a transaction's rows, which its fold takes; what a balance adds for one account
CREATE INDEX ix_LedgerTotalsQueue_Tx ON LedgerTotalsQueue (TxID);
CREATE INDEX ix_LedgerTotalsQueue_Account ON LedgerTotalsQueue (SessionID, AccountNo);
-- The transactions that committed without folding (the fold was another's): the next fold takes
-- their rows as well.
CREATE TABLE LedgerTotalsLeft (
    TxID BIGINT NOT NULL
);
-- Every posting updates some fifty totals and leaves as many dead row versions behind, and the
-- queue is written and emptied by every posting: autovacuum visits them after a few thousand
-- such rows rather than after a fifth of the table, unthrottled (they are small), so that a day
-- of postings never leaves them far from vacuumed tables, whose totals the reads take from the
-- indexes alone. SessionTotals keeps room on its pages for updates in place. The server wizard
-- sets the same on a database made before these settings.
ALTER TABLE DailyAccountBalances SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 2000, autovacuum_vacuum_insert_scale_factor = 0, autovacuum_vacuum_insert_threshold = 2000, autovacuum_analyze_scale_factor = 0.02, autovacuum_vacuum_cost_delay = 0);
ALTER TABLE MonthlyBalances SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 2000, autovacuum_vacuum_insert_scale_factor = 0, autovacuum_vacuum_insert_threshold = 2000, autovacuum_analyze_scale_factor = 0.02, autovacuum_vacuum_cost_delay = 0);
ALTER TABLE SessionTotals SET (fillfactor = 80, autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 2000, autovacuum_vacuum_insert_scale_factor = 0, autovacuum_vacuum_insert_threshold = 2000, autovacuum_analyze_scale_factor = 0.02, autovacuum_vacuum_cost_delay = 0);
ALTER TABLE LedgerTotalsQueue SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 1000, autovacuum_vacuum_cost_delay = 0);
ALTER TABLE LedgerTotalsLeft SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 1000, autovacuum_vacuum_cost_delay = 0);
CREATE VIEW vw_LedgerTotalsPending AS
SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit FROM LedgerTotalsQueue;
CREATE FUNCTION LedgerTotals_Queued() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF current_setting('medivane.ledger_totals', true) IS DISTINCT FROM 'queued' THEN
        INSERT INTO LedgerTotalsQueue (TxID, SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit, Fold)
        VALUES (txid_current(), 0, 0, 0, 0, 0, 0, true);
        PERFORM set_config('medivane.ledger_totals', 'queued', true);
    END IF;
END
$$;
CREATE FUNCTION LedgerTotals_OfNewLines() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO LedgerTotalsQueue (TxID, SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
    SELECT txid_current(), COALESCE(v.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(date_part('year', v.VoucherDate) * 10000 + date_part('month', v.VoucherDate) * 100 + date_part('day', v.VoucherDate) AS INTEGER), 99999999), COALESCE(v.BusinessUnitID, 0),
        CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END, CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END
    FROM LedgerAdded d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
    WHERE d.DrOrCr IN ('Dr', 'Cr');
    IF FOUND THEN
        PERFORM LedgerTotals_Queued();
    END IF;
    RETURN NULL;
END
$$;
CREATE FUNCTION LedgerTotals_OfNewVoucher() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    -- A header written after its lines: rare, so only a look for lines before anything else.
    IF EXISTS (SELECT 1 FROM VoucherDetails d WHERE d.VoucherID = NEW.VoucherID) THEN
        INSERT INTO LedgerTotalsQueue (TxID, SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
        SELECT txid_current(), COALESCE(NEW.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(date_part('year', NEW.VoucherDate) * 10000 + date_part('month', NEW.VoucherDate) * 100 + date_part('day', NEW.VoucherDate) AS INTEGER), 99999999), COALESCE(NEW.BusinessUnitID, 0),
            CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END, CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END
        FROM VoucherDetails d WHERE d.VoucherID = NEW.VoucherID AND d.DrOrCr IN ('Dr', 'Cr');
        IF FOUND THEN
            PERFORM LedgerTotals_Queued();
        END IF;
    END IF;
    RETURN NULL;
END
$$;
CREATE FUNCTION LedgerTotals_OfLines() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        INSERT INTO LedgerTotalsQueue (TxID, SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
        SELECT txid_current(), COALESCE(v.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(date_part('year', v.VoucherDate) * 10000 + date_part('month', v.VoucherDate) * 100 + date_part('day', v.VoucherDate) AS INTEGER), 99999999), COALESCE(v.BusinessUnitID, 0),
            CASE WHEN d.DrOrCr = 'Dr' THEN -CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END, CASE WHEN d.DrOrCr = 'Cr' THEN -CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END
        FROM LedgerRemoved d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
        WHERE d.DrOrCr IN ('Dr', 'Cr');
    ELSE
        INSERT INTO LedgerTotalsQueue (TxID, SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
        SELECT txid_current(), COALESCE(v.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(date_part('year', v.VoucherDate) * 10000 + date_part('month', v.VoucherDate) * 100 + date_part('day', v.VoucherDate) AS INTEGER), 99999999), COALESCE(v.BusinessUnitID, 0),
            CASE WHEN d.DrOrCr = 'Dr' THEN -CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END, CASE WHEN d.DrOrCr = 'Cr' THEN -CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END
        FROM LedgerRemoved d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
        WHERE d.DrOrCr IN ('Dr', 'Cr')
        AND NOT EXISTS (SELECT 1 FROM LedgerAdded o WHERE o.VoucherDetailID = d.VoucherDetailID
            AND o.VoucherID IS NOT DISTINCT FROM d.VoucherID AND o.AccountNo IS NOT DISTINCT FROM d.AccountNo
            AND o.Amount IS NOT DISTINCT FROM d.Amount AND o.DrOrCr IS NOT DISTINCT FROM d.DrOrCr)
        UNION ALL
        SELECT txid_current(), COALESCE(v.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(date_part('year', v.VoucherDate) * 10000 + date_part('month', v.VoucherDate) * 100 + date_part('day', v.VoucherDate) AS INTEGER), 99999999), COALESCE(v.BusinessUnitID, 0),
            CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END, CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END
        FROM LedgerAdded d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
        WHERE d.DrOrCr IN ('Dr', 'Cr')
        AND NOT EXISTS (SELECT 1 FROM LedgerRemoved o WHERE o.VoucherDetailID = d.VoucherDetailID
            AND o.VoucherID IS NOT DISTINCT FROM d.VoucherID AND o.AccountNo IS NOT DISTINCT FROM d.AccountNo
            AND o.Amount IS NOT DISTINCT FROM d.Amount AND o.DrOrCr IS NOT DISTINCT FROM d.DrOrCr);
    END IF;
    IF FOUND THEN
        PERFORM LedgerTotals_Queued();
    END IF;
    RETURN NULL;
END
$$;
CREATE FUNCTION LedgerTotals_OfVouchers() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        INSERT INTO LedgerTotalsQueue (TxID, SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
        SELECT txid_current(), COALESCE(h.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(date_part('year', h.VoucherDate) * 10000 + date_part('month', h.VoucherDate) * 100 + date_part('day', h.VoucherDate) AS INTEGER), 99999999), COALESCE(h.BusinessUnitID, 0),
            CASE WHEN d.DrOrCr = 'Dr' THEN -CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END, CASE WHEN d.DrOrCr = 'Cr' THEN -CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END
        FROM LedgerRemoved h INNER JOIN VoucherDetails d ON d.VoucherID = h.VoucherID
        WHERE d.DrOrCr IN ('Dr', 'Cr');
    ELSE
        INSERT INTO LedgerTotalsQueue (TxID, SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
        SELECT txid_current(), COALESCE(h.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(date_part('year', h.VoucherDate) * 10000 + date_part('month', h.VoucherDate) * 100 + date_part('day', h.VoucherDate) AS INTEGER), 99999999), COALESCE(h.BusinessUnitID, 0),
            CASE WHEN d.DrOrCr = 'Dr' THEN -CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END, CASE WHEN d.DrOrCr = 'Cr' THEN -CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END
        FROM LedgerRemoved h INNER JOIN VoucherDetails d ON d.VoucherID = h.VoucherID
        WHERE d.DrOrCr IN ('Dr', 'Cr')
        AND NOT EXISTS (SELECT 1 FROM LedgerAdded o WHERE o.VoucherID = h.VoucherID
            AND o.VoucherDate IS NOT DISTINCT FROM h.VoucherDate AND o.SessionID IS NOT DISTINCT FROM h.SessionID
            AND o.BusinessUnitID IS NOT DISTINCT FROM h.BusinessUnitID)
        UNION ALL
        SELECT txid_current(), COALESCE(h.SessionID, 0), COALESCE(d.AccountNo, 0), COALESCE(CAST(date_part('year', h.VoucherDate) * 10000 + date_part('month', h.VoucherDate) * 100 + date_part('day', h.VoucherDate) AS INTEGER), 99999999), COALESCE(h.BusinessUnitID, 0),
            CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END, CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS BIGINT) ELSE 0 END
        FROM LedgerAdded h INNER JOIN VoucherDetails d ON d.VoucherID = h.VoucherID
        WHERE d.DrOrCr IN ('Dr', 'Cr')
        AND NOT EXISTS (SELECT 1 FROM LedgerRemoved o WHERE o.VoucherID = h.VoucherID
            AND o.VoucherDate IS NOT DISTINCT FROM h.VoucherDate AND o.SessionID IS NOT DISTINCT FROM h.SessionID
            AND o.BusinessUnitID IS NOT DISTINCT FROM h.BusinessUnitID);
    END IF;
    IF FOUND THEN
        PERFORM LedgerTotals_Queued();
    END IF;
    RETURN NULL;
END
$$;
-- Folds the rows the transaction queued, and those of the transactions left (`with_left`), in one
-- statement (kept planned for the session, as PL/pgSQL keeps it): each table's rows summed to its
-- key and added in its order, the monthly and the session totals of each unit and of every unit
-- together from one pass over the queue; sums of 0 write nothing.
CREATE FUNCTION LedgerTotals_FoldQueue(with_left BOOLEAN) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    txids BIGINT[] := ARRAY[txid_current()];
BEGIN
    IF with_left THEN
        WITH l AS (DELETE FROM LedgerTotalsLeft RETURNING TxID)
        SELECT txids || COALESCE(array_agg(l.TxID), '{}') INTO txids FROM l;
    END IF;
    WITH q AS MATERIALIZED (
        DELETE FROM LedgerTotalsQueue WHERE TxID = ANY(txids)
        RETURNING SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit),
    d AS (
        INSERT INTO DailyAccountBalances AS t (SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
        SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, SUM(Debit), SUM(Credit) FROM q
        GROUP BY SessionID, AccountNo, BalanceDay, BusinessUnitID HAVING SUM(Debit) <> 0 OR SUM(Credit) <> 0
        ORDER BY SessionID, AccountNo, BalanceDay, BusinessUnitID
        ON CONFLICT (SessionID, AccountNo, BalanceDay, BusinessUnitID) DO UPDATE SET Debit = t.Debit + excluded.Debit, Credit = t.Credit + excluded.Credit),
    m AS (
        INSERT INTO MonthlyBalances AS t (SessionID, BusinessUnitID, AccountNo, BalanceMonth, Debit, Credit)
        SELECT q.SessionID, CASE WHEN e.EveryUnit THEN -1 ELSE q.BusinessUnitID END, q.AccountNo, q.BalanceDay / 100, SUM(q.Debit), SUM(q.Credit)
        FROM q CROSS JOIN (VALUES (false), (true)) e(EveryUnit)
        GROUP BY 1, 2, 3, 4 HAVING SUM(q.Debit) <> 0 OR SUM(q.Credit) <> 0
        ORDER BY 1, 2, 3, 4
        ON CONFLICT (SessionID, BusinessUnitID, AccountNo, BalanceMonth) DO UPDATE SET Debit = t.Debit + excluded.Debit, Credit = t.Credit + excluded.Credit)
    INSERT INTO SessionTotals AS t (SessionID, BusinessUnitID, AccountNo, Debit, Credit)
    SELECT q.SessionID, CASE WHEN e.EveryUnit THEN -1 ELSE q.BusinessUnitID END, q.AccountNo, SUM(q.Debit), SUM(q.Credit)
    FROM q CROSS JOIN (VALUES (false), (true)) e(EveryUnit)
    GROUP BY 1, 2, 3 HAVING SUM(q.Debit) <> 0 OR SUM(q.Credit) <> 0
    ORDER BY 1, 2, 3
    ON CONFLICT (SessionID, BusinessUnitID, AccountNo) DO UPDATE SET Debit = t.Debit + excluded.Debit, Credit = t.Credit + excluded.Credit;
END
$$;
-- The transaction's fold, once: the ledger's totals are the first of the totals a commit folds
-- (then the stock day totals, then the product rates, whichever the transaction wrote first), so
-- the fold of the stock or the rates that comes first folds these before its own.
CREATE FUNCTION LedgerTotals_FoldQueued() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF current_setting('medivane.ledger_totals', true) IS DISTINCT FROM 'queued' THEN
        RETURN;
    END IF;
    PERFORM set_config('medivane.ledger_totals', '', true);
    IF NOT pg_try_advisory_xact_lock(7311120) THEN
        INSERT INTO LedgerTotalsLeft (TxID) VALUES (txid_current());
        RETURN;
    END IF;
    BEGIN
        PERFORM LedgerTotals_FoldQueue(true);
    EXCEPTION WHEN numeric_value_out_of_range OR check_violation THEN
        PERFORM LedgerTotals_FoldQueue(false);
    END;
END
$$;
CREATE FUNCTION LedgerTotals_Fold() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM LedgerTotals_FoldQueued();
    RETURN NULL;
END
$$;
CREATE FUNCTION LedgerTotals_Clear() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM LedgerTotalsQueue;
    DELETE FROM LedgerTotalsLeft;
    DELETE FROM DailyAccountBalances;
    DELETE FROM MonthlyBalances;
    DELETE FROM SessionTotals;
    RETURN NULL;
END
$$;
CREATE CONSTRAINT TRIGGER tr_LedgerTotals_Fold AFTER INSERT ON LedgerTotalsQueue
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.Fold) EXECUTE FUNCTION LedgerTotals_Fold();
CREATE TRIGGER tr_VoucherDetails_TotalsAdd AFTER INSERT ON VoucherDetails
    REFERENCING NEW TABLE AS LedgerAdded FOR EACH STATEMENT EXECUTE FUNCTION LedgerTotals_OfNewLines();
CREATE TRIGGER tr_VoucherDetails_TotalsTake AFTER DELETE ON VoucherDetails
    REFERENCING OLD TABLE AS LedgerRemoved FOR EACH STATEMENT EXECUTE FUNCTION LedgerTotals_OfLines();
CREATE TRIGGER tr_VoucherDetails_TotalsMove AFTER UPDATE ON VoucherDetails
    REFERENCING OLD TABLE AS LedgerRemoved NEW TABLE AS LedgerAdded FOR EACH STATEMENT EXECUTE FUNCTION LedgerTotals_OfLines();
CREATE TRIGGER tr_Voucher_TotalsAdd AFTER INSERT ON Voucher
    FOR EACH ROW EXECUTE FUNCTION LedgerTotals_OfNewVoucher();
CREATE TRIGGER tr_Voucher_TotalsTake AFTER DELETE ON Voucher
    REFERENCING OLD TABLE AS LedgerRemoved FOR EACH STATEMENT EXECUTE FUNCTION LedgerTotals_OfVouchers();
CREATE TRIGGER tr_Voucher_TotalsMove AFTER UPDATE ON Voucher
    REFERENCING OLD TABLE AS LedgerRemoved NEW TABLE AS LedgerAdded FOR EACH STATEMENT EXECUTE FUNCTION LedgerTotals_OfVouchers();
CREATE TRIGGER tr_VoucherDetails_TotalsTruncate AFTER TRUNCATE ON VoucherDetails FOR EACH STATEMENT EXECUTE FUNCTION LedgerTotals_Clear();
CREATE TRIGGER tr_Voucher_TotalsTruncate AFTER TRUNCATE ON Voucher FOR EACH STATEMENT EXECUTE FUNCTION LedgerTotals_Clear();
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
-- credits of every voucher line of that session on the account (read from the monthly totals
-- and what is queued for them).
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
    SELECT t.AccountNo, t.SessionID, SUM(t.Movement) / 10000.0 AS Movement
    FROM (
        SELECT mb.AccountNo, mb.SessionID, mb.Debit - mb.Credit AS Movement
        FROM MonthlyBalances mb
        WHERE mb.BusinessUnitID = -1
        UNION ALL
        SELECT p.AccountNo, p.SessionID, p.Debit - p.Credit
        FROM vw_LedgerTotalsPending p
    ) t
    GROUP BY t.AccountNo, t.SessionID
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
