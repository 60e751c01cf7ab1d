-- From version 14 to version 15: every stock row keeps the value at cost with which it moved the
-- stock (InCost, OutCost), and the day totals keep their sums, so that a product's moving average
-- cost at a date, the stock's value at cost and the cost of sales are read from them; the stock
-- report's cost view reads them too.
-- The rows of the sales and sales returns posted before take the cost their documents posted
-- (the lines of their account voucher on the configured purchase account, spread over the rows
-- by their amounts, the last row taking what remains): those postings stay as they are, and the
-- stock's value at cost is what the ledger took. Every other row keeps no cost and counts at its
-- amounts, as its document posted it.

-- [sqlite]
DROP TRIGGER IF EXISTS tr_StockInfo_TotalsAdd;
DROP TRIGGER IF EXISTS tr_StockInfo_TotalsTake;
DROP TRIGGER IF EXISTS tr_StockInfo_TotalsMove;
DROP INDEX IF EXISTS ix_StockInfo_SessionProductDate;
DROP INDEX IF EXISTS ix_StockInfo_Document;
DROP INDEX IF EXISTS ix_StockInfo_SessionDate;
DROP INDEX IF EXISTS ix_StockInfo_Product;
PRAGMA legacy_alter_table = ON;
ALTER TABLE data_StockInfo RENAME TO data_StockInfo_before;
CREATE TABLE data_StockInfo (
    StockInfoID IDENTITY_KEY,
    StockDate DATE,
    SessionID INTEGER,
    DailyBalancesID INTEGER,
    ProductID INTEGER,
    StockIn AMOUNT,
    StockOut AMOUNT,
    UnitCost AMOUNT,
    InAmount AMOUNT,
    OutAmount AMOUNT,
    VoucherID INTEGER,
    Type CITEXT,
    InCost AMOUNT,
    OutCost AMOUNT
);
INSERT INTO data_StockInfo (StockInfoID, StockDate, SessionID, DailyBalancesID, ProductID, StockIn, StockOut, UnitCost, InAmount, OutAmount, VoucherID, Type)
SELECT StockInfoID, StockDate, SessionID, DailyBalancesID, ProductID, StockIn, StockOut, UnitCost, InAmount, OutAmount, VoucherID, Type FROM data_StockInfo_before;
DROP TABLE data_StockInfo_before;
PRAGMA legacy_alter_table = OFF;
CREATE INDEX ix_StockInfo_SessionProductDate ON data_StockInfo (SessionID, ProductID, StockDate);
CREATE INDEX ix_StockInfo_Document ON data_StockInfo (VoucherID, SessionID, Type);
CREATE INDEX ix_StockInfo_SessionDate ON data_StockInfo (SessionID, StockDate);
CREATE INDEX ix_StockInfo_Product ON data_StockInfo (ProductID);
-- [end]
-- [postgresql]
ALTER TABLE data_StockInfo ADD COLUMN InCost AMOUNT;
ALTER TABLE data_StockInfo ADD COLUMN OutCost AMOUNT;
ALTER TABLE StockDayTotals ADD COLUMN InCost BIGINT NOT NULL DEFAULT 0;
ALTER TABLE StockDayTotals ADD COLUMN OutCost BIGINT NOT NULL DEFAULT 0;
ALTER TABLE StockDayTotals DROP CONSTRAINT IF EXISTS stockdaytotals_pkey;
ALTER TABLE StockDayTotals ADD PRIMARY KEY (SessionID, ProductID, StockDate) INCLUDE (StockIn, StockOut, InAmount, OutAmount, InCost, OutCost);
ALTER TABLE StockTotalsQueue ADD COLUMN InCost BIGINT NOT NULL;
ALTER TABLE StockTotalsQueue ADD COLUMN OutCost BIGINT NOT NULL;
DROP VIEW IF EXISTS vw_StockDayTotals;
CREATE VIEW vw_StockDayTotals AS
SELECT SessionID, ProductID, NULLIF(StockDate, DATE '9999-12-31') AS StockDate,
    StockIn / 10000.0 AS StockIn, StockOut / 10000.0 AS StockOut,
    InAmount / 10000.0 AS InAmount, OutAmount / 10000.0 AS OutAmount,
    InCost / 10000.0 AS InCost, OutCost / 10000.0 AS OutCost
FROM StockDayTotals
UNION ALL
SELECT SessionID, ProductID, NULLIF(StockDate, DATE '9999-12-31'), StockIn / 10000.0, StockOut / 10000.0,
    InAmount / 10000.0, OutAmount / 10000.0, InCost / 10000.0, OutCost / 10000.0
FROM StockTotalsQueue WHERE NOT Fold;
CREATE OR REPLACE FUNCTION StockTotals_OfRows() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP IN ('DELETE', 'UPDATE') THEN
        INSERT INTO StockTotalsQueue (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, InCost, OutCost)
        SELECT r.SessionID, r.ProductID, COALESCE(r.StockDate, DATE '9999-12-31'),
            -CAST(round(COALESCE(r.StockIn, 0) * 10000) AS BIGINT), -CAST(round(COALESCE(r.StockOut, 0) * 10000) AS BIGINT),
            -CAST(round(COALESCE(r.InAmount, 0) * 10000) AS BIGINT), -CAST(round(COALESCE(r.OutAmount, 0) * 10000) AS BIGINT),
            -CAST(round(COALESCE(r.InCost, r.InAmount, 0) * 10000) AS BIGINT), -CAST(round(COALESCE(r.OutCost, r.OutAmount, 0) * 10000) AS BIGINT)
        FROM StockRemoved r WHERE r.SessionID IS NOT NULL AND r.ProductID IS NOT NULL;
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        INSERT INTO StockTotalsQueue (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, InCost, OutCost)
        SELECT r.SessionID, r.ProductID, COALESCE(r.StockDate, DATE '9999-12-31'),
            CAST(round(COALESCE(r.StockIn, 0) * 10000) AS BIGINT), CAST(round(COALESCE(r.StockOut, 0) * 10000) AS BIGINT),
            CAST(round(COALESCE(r.InAmount, 0) * 10000) AS BIGINT), CAST(round(COALESCE(r.OutAmount, 0) * 10000) AS BIGINT),
            CAST(round(COALESCE(r.InCost, r.InAmount, 0) * 10000) AS BIGINT), CAST(round(COALESCE(r.OutCost, r.OutAmount, 0) * 10000) AS BIGINT)
        FROM StockAdded r WHERE r.SessionID IS NOT NULL AND r.ProductID IS NOT NULL;
    END IF;
    IF current_setting('medivane.stock_totals', true) IS DISTINCT FROM 'queued' THEN
        INSERT INTO StockTotalsQueue (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, Fold, InCost, OutCost)
        VALUES (0, 0, DATE '9999-12-31', 0, 0, 0, 0, true, 0, 0);
        PERFORM set_config('medivane.stock_totals', 'queued', true);
    END IF;
    RETURN NULL;
END
$$;
-- The transaction's fold of the stock day totals, once, after the ledger's (LedgerTotals_FoldQueued)
-- and before the product rates' (which fold these first when their trigger comes first): every
-- commit folds the totals in that one order, whichever it wrote first, so two commits never wait
-- for each other's totals the other way round.
CREATE OR REPLACE FUNCTION StockTotals_FoldQueued() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM LedgerTotals_FoldQueued();
    IF current_setting('medivane.stock_totals', true) IS DISTINCT FROM 'queued' THEN
        RETURN;
    END IF;
    PERFORM set_config('medivane.stock_totals', '', true);
    WITH q AS MATERIALIZED (DELETE FROM StockTotalsQueue
        RETURNING SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, InCost, OutCost)
    INSERT INTO StockDayTotals AS t (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, InCost, OutCost)
    SELECT SessionID, ProductID, StockDate, SUM(StockIn), SUM(StockOut), SUM(InAmount), SUM(OutAmount), SUM(InCost), SUM(OutCost) FROM q
    GROUP BY SessionID, ProductID, StockDate
    HAVING SUM(StockIn) <> 0 OR SUM(StockOut) <> 0 OR SUM(InAmount) <> 0 OR SUM(OutAmount) <> 0 OR SUM(InCost) <> 0 OR SUM(OutCost) <> 0
    ORDER BY SessionID, ProductID, StockDate
    ON CONFLICT (SessionID, ProductID, StockDate) DO UPDATE SET StockIn = t.StockIn + excluded.StockIn,
        StockOut = t.StockOut + excluded.StockOut, InAmount = t.InAmount + excluded.InAmount, OutAmount = t.OutAmount + excluded.OutAmount,
        InCost = t.InCost + excluded.InCost, OutCost = t.OutCost + excluded.OutCost;
END
$$;
-- Nothing queued while the rows take their costs (a restore's working copy is dropped in the
-- same transaction): the day totals are counted from the rows after.
ALTER TABLE data_StockInfo DISABLE TRIGGER tr_StockInfo_TotalsMove;
-- [end]
-- The rows of the sales and returns take their posted cost.
WITH Posted AS (
    SELECT h.SalesID, h.SessionID, h.Type, SUM(d.Amount) AS Cost
    FROM data_SalesInfo h
    INNER JOIN VoucherDetails d ON d.VoucherID = h.AccountVoucherID
    INNER JOIN gen_AppConfig a ON a.PurchaseAccount = d.AccountNo
    WHERE (h.Type = 'SALES' AND d.DrOrCr = 'Cr') OR (h.Type = 'SRETURN' AND d.DrOrCr = 'Dr')
    GROUP BY h.SalesID, h.SessionID, h.Type
), Weighed AS (
    SELECT s.StockInfoID, s.VoucherID, s.SessionID, s.Type, p.Cost,
        COALESCE(s.InAmount, 0) + COALESCE(s.OutAmount, 0) AS Weight,
        SUM(COALESCE(s.InAmount, 0) + COALESCE(s.OutAmount, 0)) OVER (PARTITION BY s.VoucherID, s.SessionID, s.Type) AS Total,
        ROW_NUMBER() OVER (PARTITION BY s.VoucherID, s.SessionID, s.Type ORDER BY s.StockInfoID DESC) AS FromLast
    FROM data_StockInfo s
    INNER JOIN Posted p ON p.SalesID = s.VoucherID AND p.SessionID = s.SessionID AND p.Type = s.Type
), Shared AS (
    SELECT StockInfoID, VoucherID, SessionID, Type, Cost, FromLast,
        CASE WHEN Total <> 0 THEN ROUND(Cost * 1.0 * Weight / Total, 4) WHEN FromLast = 1 THEN Cost ELSE 0 END AS Share
    FROM Weighed
), Costed AS (
    SELECT StockInfoID, Type,
        CASE WHEN FromLast = 1 THEN Cost - (SUM(Share) OVER (PARTITION BY VoucherID, SessionID, Type) - Share) ELSE Share END AS RowCost
    FROM Shared
)
UPDATE data_StockInfo SET
    InCost = CASE WHEN Costed.Type = 'SRETURN' THEN Costed.RowCost ELSE 0 END,
    OutCost = CASE WHEN Costed.Type = 'SALES' THEN Costed.RowCost ELSE 0 END
FROM Costed WHERE Costed.StockInfoID = data_StockInfo.StockInfoID;
-- [sqlite]
DROP VIEW IF EXISTS vw_StockDayTotals;
DROP TABLE IF EXISTS StockDayTotals;
CREATE TABLE StockDayTotals (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    StockDate DATE NOT NULL,
    StockIn BIGINT NOT NULL DEFAULT 0 CHECK (ABS(StockIn) <= 9223372036854775807),
    StockOut BIGINT NOT NULL DEFAULT 0 CHECK (ABS(StockOut) <= 9223372036854775807),
    InAmount BIGINT NOT NULL DEFAULT 0 CHECK (ABS(InAmount) <= 9223372036854775807),
    OutAmount BIGINT NOT NULL DEFAULT 0 CHECK (ABS(OutAmount) <= 9223372036854775807),
    InCost BIGINT NOT NULL DEFAULT 0 CHECK (ABS(InCost) <= 9223372036854775807),
    OutCost BIGINT NOT NULL DEFAULT 0 CHECK (ABS(OutCost) <= 9223372036854775807),
    PRIMARY KEY (SessionID, ProductID, StockDate)
) WITHOUT_ROWID;
INSERT INTO StockDayTotals (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, InCost, OutCost)
SELECT SessionID, ProductID, COALESCE(StockDate, '9999-12-31'),
    SUM(CAST(round(COALESCE(StockIn, 0) * 10000) AS INTEGER)), SUM(CAST(round(COALESCE(StockOut, 0) * 10000) AS INTEGER)),
    SUM(CAST(round(COALESCE(InAmount, 0) * 10000) AS INTEGER)), SUM(CAST(round(COALESCE(OutAmount, 0) * 10000) AS INTEGER)),
    SUM(CAST(round(COALESCE(InCost, InAmount, 0) * 10000) AS INTEGER)), SUM(CAST(round(COALESCE(OutCost, OutAmount, 0) * 10000) AS INTEGER))
FROM data_StockInfo WHERE SessionID IS NOT NULL AND ProductID IS NOT NULL
GROUP BY SessionID, ProductID, COALESCE(StockDate, '9999-12-31');
CREATE VIEW vw_StockDayTotals AS
SELECT SessionID, ProductID, NULLIF(StockDate, '9999-12-31') AS StockDate,
    StockIn / 10000.0 AS StockIn, StockOut / 10000.0 AS StockOut,
    InAmount / 10000.0 AS InAmount, OutAmount / 10000.0 AS OutAmount,
    InCost / 10000.0 AS InCost, OutCost / 10000.0 AS OutCost
FROM StockDayTotals;
CREATE TRIGGER tr_StockInfo_TotalsAdd AFTER INSERT ON data_StockInfo
BEGIN
    INSERT INTO StockDayTotals (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, InCost, OutCost)
    SELECT NEW.SessionID, NEW.ProductID, COALESCE(NEW.StockDate, '9999-12-31'), CAST(round(COALESCE(NEW.StockIn, 0) * 10000) AS INTEGER), CAST(round(COALESCE(NEW.StockOut, 0) * 10000) AS INTEGER), CAST(round(COALESCE(NEW.InAmount, 0) * 10000) AS INTEGER), CAST(round(COALESCE(NEW.OutAmount, 0) * 10000) AS INTEGER), CAST(round(COALESCE(NEW.InCost, NEW.InAmount, 0) * 10000) AS INTEGER), CAST(round(COALESCE(NEW.OutCost, NEW.OutAmount, 0) * 10000) AS INTEGER)
    WHERE NEW.SessionID IS NOT NULL AND NEW.ProductID IS NOT NULL
    ON CONFLICT (SessionID, ProductID, StockDate) DO UPDATE SET StockIn = StockIn + excluded.StockIn, StockOut = StockOut + excluded.StockOut, InAmount = InAmount + excluded.InAmount, OutAmount = OutAmount + excluded.OutAmount, InCost = InCost + excluded.InCost, OutCost = OutCost + excluded.OutCost;
END;
CREATE TRIGGER tr_StockInfo_TotalsTake AFTER DELETE ON data_StockInfo
BEGIN
    INSERT INTO StockDayTotals (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, InCost, OutCost)
    SELECT OLD.SessionID, OLD.ProductID, COALESCE(OLD.StockDate, '9999-12-31'), -CAST(round(COALESCE(OLD.StockIn, 0) * 10000) AS INTEGER), -CAST(round(COALESCE(OLD.StockOut, 0) * 10000) AS INTEGER), -CAST(round(COALESCE(OLD.InAmount, 0) * 10000) AS INTEGER), -CAST(round(COALESCE(OLD.OutAmount, 0) * 10000) AS INTEGER), -CAST(round(COALESCE(OLD.InCost, OLD.InAmount, 0) * 10000) AS INTEGER), -CAST(round(COALESCE(OLD.OutCost, OLD.OutAmount, 0) * 10000) AS INTEGER)
    WHERE OLD.SessionID IS NOT NULL AND OLD.ProductID IS NOT NULL
    ON CONFLICT (SessionID, ProductID, StockDate) DO UPDATE SET StockIn = StockIn + excluded.StockIn, StockOut = StockOut + excluded.StockOut, InAmount = InAmount + excluded.InAmount, OutAmount = OutAmount + excluded.OutAmount, InCost = InCost + excluded.InCost, OutCost = OutCost + excluded.OutCost;
END;
CREATE TRIGGER tr_StockInfo_TotalsMove AFTER UPDATE OF SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, InCost, OutCost ON data_StockInfo
WHEN OLD.SessionID IS NOT NEW.SessionID OR OLD.ProductID IS NOT NEW.ProductID OR OLD.StockDate IS NOT NEW.StockDate OR OLD.StockIn IS NOT NEW.StockIn OR OLD.StockOut IS NOT NEW.StockOut OR OLD.InAmount IS NOT NEW.InAmount OR OLD.OutAmount IS NOT NEW.OutAmount OR OLD.InCost IS NOT NEW.InCost OR OLD.OutCost IS NOT NEW.OutCost
BEGIN
    INSERT INTO StockDayTotals (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, InCost, OutCost)
    SELECT OLD.SessionID, OLD.ProductID, COALESCE(OLD.StockDate, '9999-12-31'), -CAST(round(COALESCE(OLD.StockIn, 0) * 10000) AS INTEGER), -CAST(round(COALESCE(OLD.StockOut, 0) * 10000) AS INTEGER), -CAST(round(COALESCE(OLD.InAmount, 0) * 10000) AS INTEGER), -CAST(round(COALESCE(OLD.OutAmount, 0) * 10000) AS INTEGER), -CAST(round(COALESCE(OLD.InCost, OLD.InAmount, 0) * 10000) AS INTEGER), -CAST(round(COALESCE(OLD.OutCost, OLD.OutAmount, 0) * 10000) AS INTEGER)
    WHERE OLD.SessionID IS NOT NULL AND OLD.ProductID IS NOT NULL
    ON CONFLICT (SessionID, ProductID, StockDate) DO UPDATE SET StockIn = StockIn + excluded.StockIn, StockOut = StockOut + excluded.StockOut, InAmount = InAmount + excluded.InAmount, OutAmount = OutAmount + excluded.OutAmount, InCost = InCost + excluded.InCost, OutCost = OutCost + excluded.OutCost;
    INSERT INTO StockDayTotals (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, InCost, OutCost)
    SELECT NEW.SessionID, NEW.ProductID, COALESCE(NEW.StockDate, '9999-12-31'), CAST(round(COALESCE(NEW.StockIn, 0) * 10000) AS INTEGER), CAST(round(COALESCE(NEW.StockOut, 0) * 10000) AS INTEGER), CAST(round(COALESCE(NEW.InAmount, 0) * 10000) AS INTEGER), CAST(round(COALESCE(NEW.OutAmount, 0) * 10000) AS INTEGER), CAST(round(COALESCE(NEW.InCost, NEW.InAmount, 0) * 10000) AS INTEGER), CAST(round(COALESCE(NEW.OutCost, NEW.OutAmount, 0) * 10000) AS INTEGER)
    WHERE NEW.SessionID IS NOT NULL AND NEW.ProductID IS NOT NULL
    ON CONFLICT (SessionID, ProductID, StockDate) DO UPDATE SET StockIn = StockIn + excluded.StockIn, StockOut = StockOut + excluded.StockOut, InAmount = InAmount + excluded.InAmount, OutAmount = OutAmount + excluded.OutAmount, InCost = InCost + excluded.InCost, OutCost = OutCost + excluded.OutCost;
END;
-- [end]
-- [postgresql]
ALTER TABLE data_StockInfo ENABLE TRIGGER tr_StockInfo_TotalsMove;
-- the day totals at cost, a row without costs at its amounts
UPDATE StockDayTotals SET InCost = r.InCost, OutCost = r.OutCost FROM (
    SELECT SessionID, ProductID, COALESCE(StockDate, DATE '9999-12-31') AS StockDate,
        SUM(CAST(round(COALESCE(InCost, InAmount, 0) * 10000) AS BIGINT)) AS InCost,
        SUM(CAST(round(COALESCE(OutCost, OutAmount, 0) * 10000) AS BIGINT)) AS OutCost
    FROM data_StockInfo WHERE SessionID IS NOT NULL AND ProductID IS NOT NULL
    GROUP BY SessionID, ProductID, COALESCE(StockDate, DATE '9999-12-31')
) r WHERE StockDayTotals.SessionID = r.SessionID AND StockDayTotals.ProductID = r.ProductID
    AND StockDayTotals.StockDate = r.StockDate;
-- [end]
DROP VIEW IF EXISTS vw_ProductWiseCost;
CREATE VIEW vw_ProductWiseCost AS
SELECT
    data_StockInfo.ProductID,
    data_StockInfo.StockDate,
    data_StockInfo.SessionID,
    COALESCE(data_StockInfo.StockIn, 0) AS StockIn,
    COALESCE(data_StockInfo.StockOut, 0) AS StockOut,
    COALESCE(data_StockInfo.InCost, data_StockInfo.InAmount, 0) AS InAmount,
    COALESCE(data_StockInfo.OutCost, data_StockInfo.OutAmount, 0) AS CostAmount
FROM data_StockInfo;
