-- From version 3 to version 4: SQLite keeps the ledger's day and month totals keyed by their date
-- first, with a narrow index of one account's keys instead of the indexes that carried the
-- debits and credits, and indexes its totals' queue by account. The two tables are made again
-- and every total is counted afresh from the lines (what was queued is in the lines as well),
-- read from the tables themselves: a restore of an earlier backup runs the steps without views.
-- PostgreSQL keeps its layout.

-- [sqlite]
-- the indexes that carried the debits and credits, named so that a backup holding them restores
DROP INDEX IF EXISTS ix_DailyAccountBalances_SessionDay;
DROP INDEX IF EXISTS ix_MonthlyBalances_Month;
DROP TABLE IF EXISTS DailyAccountBalances;
DROP TABLE IF EXISTS MonthlyBalances;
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
CREATE INDEX ix_MonthlyBalances_Account ON MonthlyBalances (SessionID, BusinessUnitID, AccountNo, BalanceMonth);
CREATE INDEX ix_DailyAccountBalances_Account ON DailyAccountBalances (SessionID, AccountNo, BalanceDay, BusinessUnitID);
CREATE INDEX ix_DailyAccountBalances_Day ON DailyAccountBalances (BalanceDay);
DROP INDEX IF EXISTS ix_LedgerTotalsQueue_Account;
CREATE INDEX ix_LedgerTotalsQueue_Account ON LedgerTotalsQueue (AccountNo, SessionID);
DELETE FROM LedgerTotalsQueue;
DELETE FROM SessionTotals;
INSERT INTO DailyAccountBalances (SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit)
SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, SUM(Debit), SUM(Credit) FROM (
    SELECT
        COALESCE(v.SessionID, 0) AS SessionID,
        COALESCE(d.AccountNo, 0) AS AccountNo,
        COALESCE(CAST(strftime('%Y%m%d', v.VoucherDate) AS INTEGER), 99999999) AS BalanceDay,
        COALESCE(v.BusinessUnitID, 0) AS BusinessUnitID,
        CASE WHEN d.DrOrCr = 'Dr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END AS Debit,
        CASE WHEN d.DrOrCr = 'Cr' THEN CAST(round(COALESCE(d.Amount, 0) * 10000) AS INTEGER) ELSE 0 END AS Credit
    FROM VoucherDetails d
    INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
    WHERE d.DrOrCr IN ('Dr', 'Cr')
) l GROUP BY SessionID, BalanceDay, BusinessUnitID, AccountNo;
INSERT INTO MonthlyBalances (SessionID, BusinessUnitID, AccountNo, BalanceMonth, Debit, Credit)
SELECT SessionID, BusinessUnitID, AccountNo, BalanceDay / 100, SUM(Debit), SUM(Credit)
FROM DailyAccountBalances GROUP BY SessionID, BusinessUnitID, BalanceDay / 100, AccountNo;
INSERT INTO MonthlyBalances (SessionID, BusinessUnitID, AccountNo, BalanceMonth, Debit, Credit)
SELECT SessionID, -1, AccountNo, BalanceDay / 100, SUM(Debit), SUM(Credit)
FROM DailyAccountBalances GROUP BY SessionID, BalanceDay / 100, AccountNo;
INSERT INTO SessionTotals (SessionID, BusinessUnitID, AccountNo, Debit, Credit)
SELECT SessionID, BusinessUnitID, AccountNo, SUM(Debit), SUM(Credit)
FROM MonthlyBalances GROUP BY SessionID, BusinessUnitID, AccountNo;
-- [end]
