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
-- an inventory window's record navigation: the ends, counts and neighbours of one kind in a
-- session by their keys, in seeks of the index (the party too, which a window of the cash party's
-- documents or of every other party's compares)
CREATE INDEX ix_SalesInfo_SessionTypeKey ON data_SalesInfo (SessionID, Type, SalesID, PartyID);
-- the search lists and reports of one kind by date
CREATE INDEX ix_SalesInfo_TypeDate ON data_SalesInfo (Type, SalesDate);
CREATE INDEX ix_SalesInfo_Date ON data_SalesInfo (SalesDate);
CREATE INDEX ix_SalesInfo_Party ON data_SalesInfo (PartyID);
-- patient pharmacy balances read sales and sales returns by CustomerName
CREATE INDEX ix_SalesInfo_Customer ON data_SalesInfo (CustomerName);
-- the account books reach a document through its vouchers; only linked rows are indexed (most
-- invoices on credit have no cash voucher), so the planner's statistics count the links there are
CREATE INDEX ix_SalesInfo_AccountVoucher ON data_SalesInfo (AccountVoucherID) WHERE AccountVoucherID IS NOT NULL;
CREATE INDEX ix_SalesInfo_CashVoucher ON data_SalesInfo (CashVoucherID) WHERE CashVoucherID IS NOT NULL;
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
-- the last document of a product of a kind (the last-rate look-ups), newest first
CREATE INDEX ix_SalesDetail_ProductSales ON data_SalesDetail (ProductID, SalesID);

-- The figures a product's average rate in a session is taken from, per session and product: its
-- document lines (a line counts for its document's session while the document exists), how many
-- of them have a rate and the sum of their rates, in whole ten-thousandths. A document window
-- asks for the rate of every product picked, so it reads a row here rather than every line of a
-- busy product. SQLite keeps the rows by the triggers below on every write to the lines and to
-- the documents' keys and sessions (one writer at a time, so no one waits on them); PostgreSQL
-- queues what each write adds and takes away and folds the queue at the commit, in the order of
-- the keys (as the stock day totals), so two workstations saving the same product never block
-- each other before they commit. vw_ProductRateTotals is what the look-up adds up on both.
-- [sqlite]
CREATE TABLE ProductRateTotals (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    LineRows BIGINT NOT NULL DEFAULT 0,
    Rates BIGINT NOT NULL DEFAULT 0,
    RateSum BIGINT NOT NULL DEFAULT 0 CHECK (ABS(RateSum) <= 9223372036854775807),
    PRIMARY KEY (SessionID, ProductID)
) WITHOUT_ROWID;
CREATE VIEW vw_ProductRateTotals AS
SELECT SessionID, ProductID, LineRows, Rates, RateSum FROM ProductRateTotals;
CREATE TRIGGER tr_SalesDetail_RatesAdd AFTER INSERT ON data_SalesDetail
BEGIN
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT h.SessionID, NEW.ProductID, 1, CASE WHEN NEW.UnitRate IS NULL THEN 0 ELSE 1 END, CAST(round(COALESCE(NEW.UnitRate, 0) * 10000) AS INTEGER)
    FROM data_SalesInfo h WHERE h.SalesID = NEW.SalesID AND h.SessionID IS NOT NULL AND NEW.ProductID IS NOT NULL
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
END;
CREATE TRIGGER tr_SalesDetail_RatesTake AFTER DELETE ON data_SalesDetail
BEGIN
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT h.SessionID, OLD.ProductID, -1, CASE WHEN OLD.UnitRate IS NULL THEN 0 ELSE -1 END, -CAST(round(COALESCE(OLD.UnitRate, 0) * 10000) AS INTEGER)
    FROM data_SalesInfo h WHERE h.SalesID = OLD.SalesID AND h.SessionID IS NOT NULL AND OLD.ProductID IS NOT NULL
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
END;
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
-- A document written after its lines (rare), removed before them, or moved to another session or key.
CREATE TRIGGER tr_SalesInfo_RatesAdd AFTER INSERT ON data_SalesInfo
WHEN NEW.SessionID IS NOT NULL
BEGIN
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT NEW.SessionID, d.ProductID, COUNT(*), COUNT(d.UnitRate), SUM(CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS INTEGER))
    FROM data_SalesDetail d WHERE d.SalesID = NEW.SalesID AND d.ProductID IS NOT NULL GROUP BY d.ProductID
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
END;
CREATE TRIGGER tr_SalesInfo_RatesTake AFTER DELETE ON data_SalesInfo
WHEN OLD.SessionID IS NOT NULL
BEGIN
    INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum)
    SELECT OLD.SessionID, d.ProductID, -COUNT(*), -COUNT(d.UnitRate), -SUM(CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS INTEGER))
    FROM data_SalesDetail d WHERE d.SalesID = OLD.SalesID AND d.ProductID IS NOT NULL GROUP BY d.ProductID
    ON CONFLICT (SessionID, ProductID) DO UPDATE SET LineRows = LineRows + excluded.LineRows, Rates = Rates + excluded.Rates, RateSum = RateSum + excluded.RateSum;
END;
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
-- [postgresql]
CREATE TABLE ProductRateTotals (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    LineRows BIGINT NOT NULL DEFAULT 0,
    Rates BIGINT NOT NULL DEFAULT 0,
    RateSum BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (SessionID, ProductID) INCLUDE (LineRows, Rates, RateSum)
);
CREATE TABLE ProductRateQueue (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    LineRows BIGINT NOT NULL,
    Rates BIGINT NOT NULL,
    RateSum BIGINT NOT NULL,
    Fold BOOLEAN NOT NULL DEFAULT false
);
CREATE INDEX ix_ProductRateQueue_Product ON ProductRateQueue (SessionID, ProductID);
ALTER TABLE ProductRateTotals SET (fillfactor = 80, autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 2000, autovacuum_analyze_scale_factor = 0.02, autovacuum_vacuum_cost_delay = 0);
ALTER TABLE ProductRateQueue SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 1000, autovacuum_vacuum_cost_delay = 0);
CREATE VIEW vw_ProductRateTotals AS
SELECT SessionID, ProductID, LineRows, Rates, RateSum FROM ProductRateTotals
UNION ALL
SELECT SessionID, ProductID, LineRows, Rates, RateSum FROM ProductRateQueue WHERE NOT Fold;
CREATE FUNCTION ProductRates_Queued() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF current_setting('medivane.product_rates', true) IS DISTINCT FROM 'queued' THEN
        INSERT INTO ProductRateQueue (SessionID, ProductID, LineRows, Rates, RateSum, Fold) VALUES (0, 0, 0, 0, 0, true);
        PERFORM set_config('medivane.product_rates', 'queued', true);
    END IF;
END
$$;
-- Lines added (RatesAdded) and taken away (RatesRemoved), each under its document's session now.
CREATE FUNCTION ProductRates_OfLines() RETURNS trigger LANGUAGE plpgsql AS $$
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
-- Documents added (their lines written before them, rare), removed, or moved to another session
-- or key: their lines leave the old session and join the new one. An update that keeps both (a
-- posting writing the document's voucher links) queues nothing.
CREATE FUNCTION ProductRates_OfDocuments() RETURNS trigger LANGUAGE plpgsql AS $$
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
-- The last of the totals a commit folds: the ledger's and the stock day totals first, whichever
-- the transaction wrote first (StockTotals_FoldQueued), then these, once.
CREATE FUNCTION ProductRates_Fold() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM StockTotals_FoldQueued();
    IF current_setting('medivane.product_rates', true) IS DISTINCT FROM 'queued' THEN
        RETURN NULL;
    END IF;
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
CREATE FUNCTION ProductRates_Clear() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM ProductRateQueue;
    DELETE FROM ProductRateTotals;
    RETURN NULL;
END
$$;
CREATE CONSTRAINT TRIGGER tr_ProductRates_Fold AFTER INSERT ON ProductRateQueue
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.Fold) EXECUTE FUNCTION ProductRates_Fold();
CREATE TRIGGER tr_SalesDetail_RatesAdd AFTER INSERT ON data_SalesDetail
    REFERENCING NEW TABLE AS RatesAdded FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfLines();
CREATE TRIGGER tr_SalesDetail_RatesTake AFTER DELETE ON data_SalesDetail
    REFERENCING OLD TABLE AS RatesRemoved FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfLines();
CREATE TRIGGER tr_SalesDetail_RatesMove AFTER UPDATE ON data_SalesDetail
    REFERENCING OLD TABLE AS RatesRemoved NEW TABLE AS RatesAdded FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfLines();
CREATE TRIGGER tr_SalesInfo_RatesAdd AFTER INSERT ON data_SalesInfo
    REFERENCING NEW TABLE AS RatesAdded FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfDocuments();
CREATE TRIGGER tr_SalesInfo_RatesTake AFTER DELETE ON data_SalesInfo
    REFERENCING OLD TABLE AS RatesRemoved FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfDocuments();
CREATE TRIGGER tr_SalesInfo_RatesMove AFTER UPDATE ON data_SalesInfo
    REFERENCING OLD TABLE AS RatesRemoved NEW TABLE AS RatesAdded FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_OfDocuments();
CREATE TRIGGER tr_SalesDetail_RatesTruncate AFTER TRUNCATE ON data_SalesDetail FOR EACH STATEMENT EXECUTE FUNCTION ProductRates_Clear();
-- [end]
