-- From a database made before the schema's versions were recorded (version 0) to version 1:
-- the version itself, the save tokens, the current balances read with what is queued for the
-- ledger's totals, the voucher links indexed where they are set, the index of a product's lines
-- by document, the per-product rate figures on both engines and, on PostgreSQL, the stock day
-- totals with their queue. Such a database may have been made at any point before: every object
-- is made only when missing or made again as it stands now, and the figures are counted afresh
-- from the rows they are kept for.

CREATE TABLE IF NOT EXISTS sys_SchemaVersion (
    Version INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sys_SaveTokens (
    SessionKey BIGINT NOT NULL PRIMARY KEY,
    Token BIGINT NOT NULL,
    SavedAt DATETIME NOT NULL
);

DROP VIEW IF EXISTS CurrentAccountsBalance;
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

-- the voucher links: only the rows that have one
DROP INDEX IF EXISTS ix_ReceiptsInfo_AccountVoucher;
CREATE INDEX ix_ReceiptsInfo_AccountVoucher ON data_ReceiptsInfo (AccountVoucherID) WHERE AccountVoucherID IS NOT NULL;
DROP INDEX IF EXISTS ix_ReceiptsInfo_CashVoucher;
CREATE INDEX ix_ReceiptsInfo_CashVoucher ON data_ReceiptsInfo (CashVoucherID) WHERE CashVoucherID IS NOT NULL;
DROP INDEX IF EXISTS ix_SalesInfo_AccountVoucher;
CREATE INDEX ix_SalesInfo_AccountVoucher ON data_SalesInfo (AccountVoucherID) WHERE AccountVoucherID IS NOT NULL;
DROP INDEX IF EXISTS ix_SalesInfo_CashVoucher;
CREATE INDEX ix_SalesInfo_CashVoucher ON data_SalesInfo (CashVoucherID) WHERE CashVoucherID IS NOT NULL;
CREATE INDEX IF NOT EXISTS ix_SalesDetail_ProductSales ON data_SalesDetail (ProductID, SalesID);

-- The rate figures of a product in a session: SQLite keeps them by triggers.
-- [sqlite]
CREATE TABLE IF NOT EXISTS ProductRateTotals (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    LineRows BIGINT NOT NULL DEFAULT 0,
    Rates BIGINT NOT NULL DEFAULT 0,
    RateSum BIGINT NOT NULL DEFAULT 0 CHECK (ABS(RateSum) <= 9223372036854775807),
    PRIMARY KEY (SessionID, ProductID)
) WITHOUT_ROWID;
DROP VIEW IF EXISTS vw_ProductRateTotals;
CREATE VIEW vw_ProductRateTotals AS
SELECT SessionID, ProductID, LineRows, Rates, RateSum FROM ProductRateTotals;
DROP TRIGGER IF EXISTS tr_SalesDetail_RatesAdd;
CREATE TRIGGER tr_SalesDetail_RatesAdd AFTER INSERT ON data_SalesDetail
BEGIN
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT h.SessionID, NEW.ProductID, 1, CASE WHEN NEW.UnitRate IS NULL THEN 0 ELSE 1 END, CAST(round(COALESCE(NEW.UnitRate, 0) * 10000) AS INTEGER)
    FROM data_SalesInfo h WHERE h.SalesID = NEW.SalesID AND h.SessionID IS NOT NULL AND NEW.ProductID IS NOT NULL
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
END;
DROP TRIGGER IF EXISTS tr_SalesDetail_RatesTake;
CREATE TRIGGER tr_SalesDetail_RatesTake AFTER DELETE ON data_SalesDetail
BEGIN
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT h.SessionID, OLD.ProductID, -1, CASE WHEN OLD.UnitRate IS NULL THEN 0 ELSE -1 END, -CAST(round(COALESCE(OLD.UnitRate, 0) * 10000) AS INTEGER)
    FROM data_SalesInfo h WHERE h.SalesID = OLD.SalesID AND h.SessionID IS NOT NULL AND OLD.ProductID IS NOT NULL
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
END;
DROP TRIGGER IF EXISTS tr_SalesDetail_RatesMove;
CREATE TRIGGER tr_SalesDetail_RatesMove AFTER UPDATE OF SalesID, ProductID, UnitRate ON data_SalesDetail
WHEN OLD.SalesID IS NOT NEW.SalesID OR OLD.ProductID IS NOT NEW.ProductID OR OLD.UnitRate IS NOT NEW.UnitRate
BEGIN
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT h.SessionID, OLD.ProductID, -1, CASE WHEN OLD.UnitRate IS NULL THEN 0 ELSE -1 END, -CAST(round(COALESCE(OLD.UnitRate, 0) * 10000) AS INTEGER)
    FROM data_SalesInfo h WHERE h.SalesID = OLD.SalesID AND h.SessionID IS NOT NULL AND OLD.ProductID IS NOT NULL
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT h.SessionID, NEW.ProductID, 1, CASE WHEN NEW.UnitRate IS NULL THEN 0 ELSE 1 END, CAST(round(COALESCE(NEW.UnitRate, 0) * 10000) AS INTEGER)
    FROM data_SalesInfo h WHERE h.SalesID = NEW.SalesID AND h.SessionID IS NOT NULL AND NEW.ProductID IS NOT NULL
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
END;
DROP TRIGGER IF EXISTS tr_SalesInfo_RatesAdd;
CREATE TRIGGER tr_SalesInfo_RatesAdd AFTER INSERT ON data_SalesInfo
WHEN NEW.SessionID IS NOT NULL
BEGIN
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT NEW.SessionID, d.ProductID, COUNT(*), COUNT(d.UnitRate), SUM(CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS INTEGER))
    FROM data_SalesDetail d WHERE d.SalesID = NEW.SalesID AND d.ProductID IS NOT NULL GROUP BY d.ProductID
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
END;
DROP TRIGGER IF EXISTS tr_SalesInfo_RatesTake;
CREATE TRIGGER tr_SalesInfo_RatesTake AFTER DELETE ON data_SalesInfo
WHEN OLD.SessionID IS NOT NULL
BEGIN
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT OLD.SessionID, d.ProductID, -COUNT(*), -COUNT(d.UnitRate), -SUM(CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS INTEGER))
    FROM data_SalesDetail d WHERE d.SalesID = OLD.SalesID AND d.ProductID IS NOT NULL GROUP BY d.ProductID
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
END;
DROP TRIGGER IF EXISTS tr_SalesInfo_RatesMove;
CREATE TRIGGER tr_SalesInfo_RatesMove AFTER UPDATE OF SalesID, SessionID ON data_SalesInfo
WHEN OLD.SalesID IS NOT NEW.SalesID OR OLD.SessionID IS NOT NEW.SessionID
BEGIN
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT OLD.SessionID, d.ProductID, -COUNT(*), -COUNT(d.UnitRate), -SUM(CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS INTEGER))
    FROM data_SalesDetail d WHERE d.SalesID = OLD.SalesID AND OLD.SessionID IS NOT NULL AND d.ProductID IS NOT NULL GROUP BY d.ProductID
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT NEW.SessionID, d.ProductID, COUNT(*), COUNT(d.UnitRate), SUM(CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS INTEGER))
    FROM data_SalesDetail d WHERE d.SalesID = NEW.SalesID AND NEW.SessionID IS NOT NULL AND d.ProductID IS NOT NULL GROUP BY d.ProductID
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
END;
-- [end]

-- PostgreSQL: the stock day totals and the rate figures, each through a queue folded at the
-- commit; the stock look-ups read the totals instead of an index of the stock rows.
-- [postgresql]
DROP INDEX IF EXISTS ix_StockInfo_SessionProductDate;
CREATE INDEX ix_StockInfo_SessionProductDate ON data_StockInfo (SessionID, ProductID, StockDate);
CREATE TABLE IF NOT EXISTS StockDayTotals (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    StockDate DATE NOT NULL,
    StockIn BIGINT NOT NULL DEFAULT 0,
    StockOut BIGINT NOT NULL DEFAULT 0,
    InAmount BIGINT NOT NULL DEFAULT 0,
    OutAmount BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (SessionID, ProductID, StockDate) INCLUDE (StockIn, StockOut, InAmount, OutAmount)
);
CREATE TABLE IF NOT EXISTS StockTotalsQueue (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    StockDate DATE NOT NULL,
    StockIn BIGINT NOT NULL,
    StockOut BIGINT NOT NULL,
    InAmount BIGINT NOT NULL,
    OutAmount BIGINT NOT NULL,
    Fold BOOLEAN NOT NULL DEFAULT false
);
CREATE INDEX IF NOT EXISTS ix_StockTotalsQueue_Product ON StockTotalsQueue (SessionID, ProductID);
ALTER TABLE StockDayTotals SET (fillfactor = 80, autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 2000, autovacuum_analyze_scale_factor = 0.02, autovacuum_vacuum_cost_delay = 0);
ALTER TABLE StockTotalsQueue SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 1000, autovacuum_vacuum_cost_delay = 0);
DROP VIEW IF EXISTS vw_StockDayTotals;
CREATE VIEW vw_StockDayTotals AS
SELECT SessionID, ProductID, NULLIF(StockDate, DATE '9999-12-31') AS StockDate,
    StockIn / 10000.0 AS StockIn, StockOut / 10000.0 AS StockOut,
    InAmount / 10000.0 AS InAmount, OutAmount / 10000.0 AS OutAmount
FROM StockDayTotals
UNION ALL
SELECT SessionID, ProductID, NULLIF(StockDate, DATE '9999-12-31'), StockIn / 10000.0, StockOut / 10000.0,
    InAmount / 10000.0, OutAmount / 10000.0
FROM StockTotalsQueue WHERE NOT Fold;
CREATE OR REPLACE FUNCTION StockTotals_OfRows() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP IN ('DELETE', 'UPDATE') THEN
        INSERT INTO StockTotalsQueue (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount)
        SELECT r.SessionID, r.ProductID, COALESCE(r.StockDate, DATE '9999-12-31'),
            -CAST(round(COALESCE(r.StockIn, 0) * 10000) AS BIGINT), -CAST(round(COALESCE(r.StockOut, 0) * 10000) AS BIGINT),
            -CAST(round(COALESCE(r.InAmount, 0) * 10000) AS BIGINT), -CAST(round(COALESCE(r.OutAmount, 0) * 10000) AS BIGINT)
        FROM StockRemoved r WHERE r.SessionID IS NOT NULL AND r.ProductID IS NOT NULL;
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        INSERT INTO StockTotalsQueue (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount)
        SELECT r.SessionID, r.ProductID, COALESCE(r.StockDate, DATE '9999-12-31'),
            CAST(round(COALESCE(r.StockIn, 0) * 10000) AS BIGINT), CAST(round(COALESCE(r.StockOut, 0) * 10000) AS BIGINT),
            CAST(round(COALESCE(r.InAmount, 0) * 10000) AS BIGINT), CAST(round(COALESCE(r.OutAmount, 0) * 10000) AS BIGINT)
        FROM StockAdded r WHERE r.SessionID IS NOT NULL AND r.ProductID IS NOT NULL;
    END IF;
    IF current_setting('medivane.stock_totals', true) IS DISTINCT FROM 'queued' THEN
        INSERT INTO StockTotalsQueue (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount, Fold)
        VALUES (0, 0, DATE '9999-12-31', 0, 0, 0, 0, true);
        PERFORM set_config('medivane.stock_totals', 'queued', true);
    END IF;
    RETURN NULL;
END
$$;
CREATE OR REPLACE FUNCTION StockTotals_Fold() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('medivane.stock_totals', '', true);
    WITH q AS MATERIALIZED (DELETE FROM StockTotalsQueue
        RETURNING SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount)
    INSERT INTO StockDayTotals AS t (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount)
    SELECT SessionID, ProductID, StockDate, SUM(StockIn), SUM(StockOut), SUM(InAmount), SUM(OutAmount) FROM q
    GROUP BY SessionID, ProductID, StockDate
    HAVING SUM(StockIn) <> 0 OR SUM(StockOut) <> 0 OR SUM(InAmount) <> 0 OR SUM(OutAmount) <> 0
    ORDER BY SessionID, ProductID, StockDate
    ON CONFLICT (SessionID, ProductID, StockDate) DO UPDATE SET StockIn = t.StockIn + excluded.StockIn,
        StockOut = t.StockOut + excluded.StockOut, InAmount = t.InAmount + excluded.InAmount, OutAmount = t.OutAmount + excluded.OutAmount;
    RETURN NULL;
END
$$;
CREATE OR REPLACE FUNCTION StockTotals_Clear() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM StockTotalsQueue;
    DELETE FROM StockDayTotals;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS tr_StockTotals_Fold ON StockTotalsQueue;
CREATE CONSTRAINT TRIGGER tr_StockTotals_Fold AFTER INSERT ON StockTotalsQueue
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.Fold) EXECUTE FUNCTION StockTotals_Fold();
DROP TRIGGER IF EXISTS tr_StockInfo_TotalsAdd ON data_StockInfo;
CREATE TRIGGER tr_StockInfo_TotalsAdd AFTER INSERT ON data_StockInfo
    REFERENCING NEW TABLE AS StockAdded FOR EACH STATEMENT EXECUTE FUNCTION StockTotals_OfRows();
DROP TRIGGER IF EXISTS tr_StockInfo_TotalsTake ON data_StockInfo;
CREATE TRIGGER tr_StockInfo_TotalsTake AFTER DELETE ON data_StockInfo
    REFERENCING OLD TABLE AS StockRemoved FOR EACH STATEMENT EXECUTE FUNCTION StockTotals_OfRows();
DROP TRIGGER IF EXISTS tr_StockInfo_TotalsMove ON data_StockInfo;
CREATE TRIGGER tr_StockInfo_TotalsMove AFTER UPDATE ON data_StockInfo
    REFERENCING OLD TABLE AS StockRemoved NEW TABLE AS StockAdded FOR EACH STATEMENT EXECUTE FUNCTION StockTotals_OfRows();
DROP TRIGGER IF EXISTS tr_StockInfo_TotalsTruncate ON data_StockInfo;
CREATE TRIGGER tr_StockInfo_TotalsTruncate AFTER TRUNCATE ON data_StockInfo FOR EACH STATEMENT EXECUTE FUNCTION StockTotals_Clear();
CREATE TABLE IF NOT EXISTS ProductRateTotals (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    LineRows BIGINT NOT NULL DEFAULT 0,
    Rates BIGINT NOT NULL DEFAULT 0,
    RateSum BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (SessionID, ProductID) INCLUDE (LineRows, Rates, RateSum)
);
CREATE TABLE IF NOT EXISTS ProductRateQueue (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    LineRows BIGINT NOT NULL,
    Rates BIGINT NOT NULL,
    RateSum BIGINT NOT NULL,
    Fold BOOLEAN NOT NULL DEFAULT false
);
CREATE INDEX IF NOT EXISTS ix_ProductRateQueue_Product ON ProductRateQueue (SessionID, ProductID);
ALTER TABLE ProductRateTotals SET (fillfactor = 80, autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 2000, autovacuum_analyze_scale_factor = 0.02, autovacuum_vacuum_cost_delay = 0);
ALTER TABLE ProductRateQueue SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 1000, autovacuum_vacuum_cost_delay = 0);
DROP VIEW IF EXISTS vw_ProductRateTotals;
CREATE VIEW vw_ProductRateTotals AS
SELECT SessionID, ProductID, LineRows, Rates, RateSum FROM ProductRateTotals
UNION ALL
SELECT SessionID, ProductID, LineRows, Rates, RateSum FROM ProductRateQueue WHERE NOT Fold;
CREATE OR REPLACE FUNCTION ProductRates_Queued() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF current_setting('medivane.product_rates', true) IS DISTINCT FROM 'queued' THEN
        INSERT INTO ProductRateQueue (SessionID, ProductID, LineRows, Rates, RateSum, Fold) VALUES (0, 0, 0, 0, 0, true);
        PERFORM set_config('medivane.product_rates', 'queued', true);
    END IF;
END
$$;
CREATE OR REPLACE FUNCTION ProductRates_OfLines() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP IN ('DELETE', 'UPDATE') THEN
        INSERT INTO ProductRateQueue (SessionID, ProductID, LineRows, Rates, RateSum)
        SELECT h.SessionID, d.ProductID, -1, CASE WHEN d.UnitRate IS NULL THEN 0 ELSE -1 END, -CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS BIGINT)
        FROM RatesRemoved d INNER JOIN data_SalesInfo h ON h.SalesID = d.SalesID
        WHERE h.SessionID IS NOT NULL AND d.ProductID IS NOT NULL;
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        INSERT INTO ProductRateQueue (SessionID, ProductID, LineRows, Rates, RateSum)
        SELECT h.SessionID, d.ProductID, 1, CASE WHEN d.UnitRate IS NULL THEN 0 ELSE 1 END, CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS BIGINT)
        FROM RatesAdded d INNER JOIN data_SalesInfo h ON h.SalesID = d.SalesID
        WHERE h.SessionID IS NOT NULL AND d.ProductID IS NOT NULL;
    END IF;
    PERFORM ProductRates_Queued();
    RETURN NULL;
END
$$;
CREATE OR REPLACE FUNCTION ProductRates_OfDocuments() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'UPDATE' THEN
        INSERT INTO ProductRateQueue (SessionID, ProductID, LineRows, Rates, RateSum)
        SELECT h.SessionID, d.ProductID, -1, CASE WHEN d.UnitRate IS NULL THEN 0 ELSE -1 END, -CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS BIGINT)
        FROM (SELECT o.SalesID, o.SessionID FROM RatesRemoved o WHERE o.SessionID IS NOT NULL AND NOT EXISTS (
            SELECT 1 FROM RatesAdded n WHERE n.SalesID = o.SalesID AND n.SessionID IS NOT DISTINCT FROM o.SessionID)) h
        INNER JOIN data_SalesDetail d ON d.SalesID = h.SalesID WHERE d.ProductID IS NOT NULL
        UNION ALL
        SELECT h.SessionID, d.ProductID, 1, CASE WHEN d.UnitRate IS NULL THEN 0 ELSE 1 END, CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS BIGINT)
        FROM (SELECT n.SalesID, n.SessionID FROM RatesAdded n WHERE n.SessionID IS NOT NULL AND NOT EXISTS (
            SELECT 1 FROM RatesRemoved o WHERE o.SalesID = n.SalesID AND o.SessionID IS NOT DISTINCT FROM n.SessionID)) h
        INNER JOIN data_SalesDetail d ON d.SalesID = h.SalesID WHERE d.ProductID IS NOT NULL;
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO ProductRateQueue (SessionID, ProductID, LineRows, Rates, RateSum)
        SELECT h.SessionID, d.ProductID, -1, CASE WHEN d.UnitRate IS NULL THEN 0 ELSE -1 END, -CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS BIGINT)
        FROM RatesRemoved h INNER JOIN data_SalesDetail d ON d.SalesID = h.SalesID
        WHERE h.SessionID IS NOT NULL AND d.ProductID IS NOT NULL;
    ELSE
        INSERT INTO ProductRateQueue (SessionID, ProductID, LineRows, Rates, RateSum)
        SELECT h.SessionID, d.ProductID, 1, CASE WHEN d.UnitRate IS NULL THEN 0 ELSE 1 END, CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS BIGINT)
        FROM RatesAdded h INNER JOIN data_SalesDetail d ON d.SalesID = h.SalesID
        WHERE h.SessionID IS NOT NULL AND d.ProductID IS NOT NULL;
    END IF;
    IF FOUND THEN
        PERFORM ProductRates_Queued();
    END IF;
    RETURN NULL;
END
$$;
CREATE OR REPLACE FUNCTION ProductRates_Fold() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('medivane.product_rates', '', true);
    WITH q AS MATERIALIZED (DELETE FROM ProductRateQueue RETURNING SessionID, ProductID, LineRows, Rates, RateSum)
    INSERT INTO ProductRateTotals AS t (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT SessionID, ProductID, SUM(LineRows), SUM(Rates), SUM(RateSum) FROM q
    GROUP BY SessionID, ProductID HAVING SUM(LineRows) <> 0 OR SUM(Rates) <> 0 OR SUM(RateSum) <> 0
    ORDER BY SessionID, ProductID
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = t.LineRows + excluded.LineRows,
        Rates = t.Rates + excluded.Rates, RateSum = t.RateSum + excluded.RateSum;
    RETURN NULL;
END
$$;
CREATE OR REPLACE FUNCTION ProductRates_Clear() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM ProductRateQueue;
    DELETE FROM ProductRateTotals;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS tr_ProductRates_Fold ON ProductRateQueue;
CREATE CONSTRAINT TRIGGER tr_ProductRates_Fold AFTER INSERT ON ProductRateQueue
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.Fold) EXECUTE FUNCTION ProductRates_Fold();
DROP TRIGGER IF EXISTS tr_SalesDetail_RatesAdd ON data_SalesDetail;
CREATE TRIGGER tr_SalesDetail_RatesAdd AFTER INSERT ON data_SalesDetail
    REFERENCING NEW TABLE AS RatesAdded FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfLines();
DROP TRIGGER IF EXISTS tr_SalesDetail_RatesTake ON data_SalesDetail;
CREATE TRIGGER tr_SalesDetail_RatesTake AFTER DELETE ON data_SalesDetail
    REFERENCING OLD TABLE AS RatesRemoved FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfLines();
DROP TRIGGER IF EXISTS tr_SalesDetail_RatesMove ON data_SalesDetail;
CREATE TRIGGER tr_SalesDetail_RatesMove AFTER UPDATE ON data_SalesDetail
    REFERENCING OLD TABLE AS RatesRemoved NEW TABLE AS RatesAdded FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfLines();
DROP TRIGGER IF EXISTS tr_SalesInfo_RatesAdd ON data_SalesInfo;
CREATE TRIGGER tr_SalesInfo_RatesAdd AFTER INSERT ON data_SalesInfo
    REFERENCING NEW TABLE AS RatesAdded FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfDocuments();
DROP TRIGGER IF EXISTS tr_SalesInfo_RatesTake ON data_SalesInfo;
CREATE TRIGGER tr_SalesInfo_RatesTake AFTER DELETE ON data_SalesInfo
    REFERENCING OLD TABLE AS RatesRemoved FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfDocuments();
DROP TRIGGER IF EXISTS tr_SalesInfo_RatesMove ON data_SalesInfo;
CREATE TRIGGER tr_SalesInfo_RatesMove AFTER UPDATE ON data_SalesInfo
    REFERENCING OLD TABLE AS RatesRemoved NEW TABLE AS RatesAdded FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfDocuments();
DROP TRIGGER IF EXISTS tr_SalesDetail_RatesTruncate ON data_SalesDetail;
CREATE TRIGGER tr_SalesDetail_RatesTruncate AFTER TRUNCATE ON data_SalesDetail FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_Clear();

-- The day totals counted from the stock rows: a row without a date under 9999-12-31, one
-- without a session or product nowhere, each figure in whole ten-thousandths.
DELETE FROM StockTotalsQueue;
DELETE FROM StockDayTotals;
INSERT INTO StockDayTotals (SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, OutAmount)
SELECT SessionID, ProductID, COALESCE(StockDate, DATE '9999-12-31'),
    SUM(CAST(round(COALESCE(StockIn, 0) * 10000) AS BIGINT)), SUM(CAST(round(COALESCE(StockOut, 0) * 10000) AS BIGINT)),
    SUM(CAST(round(COALESCE(InAmount, 0) * 10000) AS BIGINT)), SUM(CAST(round(COALESCE(OutAmount, 0) * 10000) AS BIGINT))
FROM data_StockInfo WHERE SessionID IS NOT NULL AND ProductID IS NOT NULL
GROUP BY SessionID, ProductID, COALESCE(StockDate, DATE '9999-12-31');
DELETE FROM ProductRateQueue;
-- [end]

-- The rate figures counted from the document lines: a line under its document's session, one
-- of a document that is gone, without a session or without a product nowhere.
DELETE FROM ProductRateTotals;
INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
SELECT h.SessionID, d.ProductID, COUNT(*), COUNT(d.UnitRate), SUM(CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS BIGINT))
FROM data_SalesDetail d INNER JOIN data_SalesInfo h ON h.SalesID = d.SalesID
WHERE h.SessionID IS NOT NULL AND d.ProductID IS NOT NULL
GROUP BY h.SessionID, d.ProductID;
