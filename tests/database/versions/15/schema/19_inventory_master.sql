-- Inventory master data: products, their brand companies, groups, categories and units,
-- unit categories, stores, the opening stock per product and session, the stock ledger, the
-- manufacturing document tables that the stock ledger clean-up reads, and the products view.
--
-- Codes (ProductCode, CompanyCode, GroupCode, CategoryCode) are given by the program as the
-- highest code + 1 and titles are stored trimmed. The database holds each code and each title
-- once per table (titles without regard to letter case, through their case-insensitive
-- column): the windows test it before they write, and the unique index refuses the second of
-- two workstations that save the same code or title at the same moment; a writer that renumbers
-- codes moves each to one that no other row holds. A code may be empty (NULL) on any number of
-- rows. Discontinue and DisplayInOrder are 0 or 1.

-- Products. CompanyID, GroupID, CategoryID and UnitID stay NULL when nothing was chosen.
-- SalePrice2 and DisplayInOrder belong to the bulk rate editor and the re-order list.
-- PackageID and PanelCompanyID are only read (delete guards of packages and panel companies).
CREATE TABLE gen_ProductsInfo (
    ProductID IDENTITY_KEY,
    ProductCode INTEGER,
    ProductTitle CITEXT,
    UnitPrice AMOUNT,
    SalePrice AMOUNT,
    SalePrice2 AMOUNT,
    ReOrder AMOUNT,
    CompanyID INTEGER,
    GroupID INTEGER,
    CategoryID INTEGER,
    UnitID INTEGER,
    Discontinue FLAG NOT NULL DEFAULT 0 CHECK (Discontinue IN (0, 1)),
    Remarks CITEXT,
    DisplayInOrder FLAG NOT NULL DEFAULT 0 CHECK (DisplayInOrder IN (0, 1)),
    PackageID INTEGER,
    PanelCompanyID INTEGER
);
CREATE UNIQUE INDEX ux_ProductsInfo_Code ON gen_ProductsInfo (ProductCode);
CREATE UNIQUE INDEX ux_ProductsInfo_Title ON gen_ProductsInfo (ProductTitle);
CREATE INDEX ix_ProductsInfo_Company ON gen_ProductsInfo (CompanyID);
CREATE INDEX ix_ProductsInfo_Group ON gen_ProductsInfo (GroupID, CategoryID);
CREATE INDEX ix_ProductsInfo_Category ON gen_ProductsInfo (CategoryID);
CREATE INDEX ix_ProductsInfo_Unit ON gen_ProductsInfo (UnitID);

-- Product brand companies (manufacturers and marketing companies), not the hospital's own
-- company profile.
CREATE TABLE gen_CompanyInfo (
    CompanyID IDENTITY_KEY,
    CompanyCode INTEGER,
    CompanyTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG NOT NULL DEFAULT 0 CHECK (Discontinue IN (0, 1))
);
CREATE UNIQUE INDEX ux_CompanyInfo_Code ON gen_CompanyInfo (CompanyCode);
CREATE UNIQUE INDEX ux_CompanyInfo_Title ON gen_CompanyInfo (CompanyTitle);

-- Product groups, the upper level of the product classification.
CREATE TABLE gen_GroupInfo (
    GroupID IDENTITY_KEY,
    GroupCode INTEGER,
    GroupTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG NOT NULL DEFAULT 0 CHECK (Discontinue IN (0, 1))
);
CREATE UNIQUE INDEX ux_GroupInfo_Code ON gen_GroupInfo (GroupCode);
CREATE UNIQUE INDEX ux_GroupInfo_Title ON gen_GroupInfo (GroupTitle);

-- Product categories, each under one group; codes and titles run over the whole table.
CREATE TABLE gen_CategoryInfo (
    CategoryID IDENTITY_KEY,
    CategoryCode INTEGER,
    CategoryTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG NOT NULL DEFAULT 0 CHECK (Discontinue IN (0, 1)),
    GroupID INTEGER
);
CREATE INDEX ix_CategoryInfo_Group ON gen_CategoryInfo (GroupID);
CREATE UNIQUE INDEX ux_CategoryInfo_Code ON gen_CategoryInfo (CategoryCode);
CREATE UNIQUE INDEX ux_CategoryInfo_Title ON gen_CategoryInfo (CategoryTitle);

-- Unit categories, which group the units of measure.
CREATE TABLE gen_UnitCategoriesInfo (
    UnitCategoryId IDENTITY_KEY,
    UnitCategory CITEXT,
    Remarks CITEXT,
    Discontinue FLAG NOT NULL DEFAULT 0 CHECK (Discontinue IN (0, 1))
);
CREATE UNIQUE INDEX ux_UnitCategoriesInfo_Title ON gen_UnitCategoriesInfo (UnitCategory);

-- Units of measure; units have no code. Scale is the unit's scale size. A unit's title is
-- unique over the whole table, across unit categories.
CREATE TABLE gen_Units (
    UnitId IDENTITY_KEY,
    UnitTitle CITEXT,
    UnitCategoryId INTEGER,
    Scale AMOUNT,
    Discontinue FLAG NOT NULL DEFAULT 0 CHECK (Discontinue IN (0, 1)),
    Remarks CITEXT
);
CREATE INDEX ix_Units_Category ON gen_Units (UnitCategoryId, UnitTitle);
CREATE UNIQUE INDEX ux_Units_Title ON gen_Units (UnitTitle);

-- Stores, each under one business unit.
CREATE TABLE gen_StoreInfo (
    StoreID IDENTITY_KEY,
    StoreName CITEXT,
    BusinessUnitID INTEGER,
    Discontinue FLAG DEFAULT 0,
    Remarks CITEXT
);
CREATE INDEX ix_StoreInfo_BusinessUnit ON gen_StoreInfo (BusinessUnitID);
-- A store's name is unique over every business unit, as its window keeps it.
CREATE UNIQUE INDEX ux_StoreInfo_Name ON gen_StoreInfo (StoreName);

-- Opening stock of each product in each accounting session. A new product gets its row in
-- the current session with OpeningBal, StockIn and StockOut 0 and no rate or value, so
-- StockRate and StockAmount have no default.
CREATE TABLE StockBalances (
    StockBalancesID IDENTITY_KEY,
    SessionID INTEGER,
    ProductID INTEGER,
    OpeningBal AMOUNT,
    StockIn AMOUNT,
    StockOut AMOUNT,
    StockRate AMOUNT,
    StockAmount AMOUNT
);
CREATE INDEX ix_StockBalances_SessionProduct ON StockBalances (SessionID, ProductID);
CREATE INDEX ix_StockBalances_Product ON StockBalances (ProductID);

-- The stock ledger: one row per stock-moving document line, written and cleared by the stock
-- procedures inside the document's save. VoucherID is the document's SalesID (or the
-- MFGID of a manufacturing document for the types MFG, MFC and MFW); a document's rows are
-- found by VoucherID, SessionID and Type. In rows fill StockIn and InAmount, out rows StockOut
-- and OutAmount, the other pair 0; quantities and amounts are stored as the document gives
-- them. DailyBalancesID is the key of the working date equal to StockDate, 0 when that date
-- was never opened. StockInfoID is the row's own key; the program never reads it.
-- InCost and OutCost are the value at cost with which the row moved the stock, an in row's in
-- InCost and an out row's in OutCost (the other 0): what the document's posting took into or out
-- of the ledger's inventory accounts. A purchase, a purchase return and the stock vouchers move
-- their goods at their own amounts (the document's posted total spread over its lines); a sale
-- and a sales return move them at the product's moving average cost at the document's date, and
-- UnitCost is then that cost, not the sale rate (which stays on the document's line and in
-- InAmount and OutAmount). A row without them (one stored before costs were kept, or written by
-- another writer) counts at its InAmount and OutAmount.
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
-- A product's stock and value in a session before a date, or over the whole session, are what
-- the document windows ask all day. On SQLite each movement is also added to its day's totals
-- (StockDayTotals, per session, product and day, in whole ten-thousandths so that adding and
-- taking away stays exact; a row without a date counts under 9999-12-31, after every date, and
-- a row without a session or product counts nowhere, as no look-up can name it), kept by the
-- triggers below on every write to the ledger, so a look-up reads a row per day rather than
-- every movement (a product with 100,000 movements in a session: a few hundred rows). PostgreSQL
-- keeps the same totals through a queue folded at each commit (below). vw_StockDayTotals is what
-- the look-ups add up on both engines: rows of a session, product and day (NULL for a row without
-- a date) with quantities, amounts and values at cost (InCost and OutCost, a row without them
-- counted at its amounts) whose sums over any days are the ledger's.
-- [sqlite]
CREATE INDEX ix_StockInfo_SessionProductDate ON data_StockInfo (SessionID, ProductID, StockDate);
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
-- PostgreSQL keeps the same day totals, but several workstations write at once: a row updated by
-- each movement would make two saves of the same product wait for each other and, with their
-- lines in other orders, deadlock. So the triggers only queue what a write adds and takes away
-- (StockTotalsQueue, rows no other transaction ever sees), and the transaction folds its queue
-- into the totals as it commits, in one statement in the order of the totals' keys: two saves of
-- one product may wait a moment for each other's commit, never for each other at once. The view
-- adds the transaction's own queue, so a look-up inside a save sees what the save wrote.
CREATE INDEX ix_StockInfo_SessionProductDate ON data_StockInfo (SessionID, ProductID, StockDate);
CREATE TABLE StockDayTotals (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    StockDate DATE NOT NULL,
    StockIn BIGINT NOT NULL DEFAULT 0,
    StockOut BIGINT NOT NULL DEFAULT 0,
    InAmount BIGINT NOT NULL DEFAULT 0,
    OutAmount BIGINT NOT NULL DEFAULT 0,
    InCost BIGINT NOT NULL DEFAULT 0,
    OutCost BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (SessionID, ProductID, StockDate) INCLUDE (StockIn, StockOut, InAmount, OutAmount, InCost, OutCost)
);
CREATE TABLE StockTotalsQueue (
    SessionID INTEGER NOT NULL,
    ProductID INTEGER NOT NULL,
    StockDate DATE NOT NULL,
    StockIn BIGINT NOT NULL,
    StockOut BIGINT NOT NULL,
    InAmount BIGINT NOT NULL,
    OutAmount BIGINT NOT NULL,
    Fold BOOLEAN NOT NULL DEFAULT false,
    InCost BIGINT NOT NULL,
    OutCost BIGINT NOT NULL
);
-- what a look-up inside a save adds for one product, never a walk past the rows others emptied
CREATE INDEX ix_StockTotalsQueue_Product ON StockTotalsQueue (SessionID, ProductID);
-- Written and emptied by every save that moves stock: vacuumed after a few thousand such rows.
ALTER TABLE StockDayTotals SET (fillfactor = 80, autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 2000, autovacuum_analyze_scale_factor = 0.02, autovacuum_vacuum_cost_delay = 0);
ALTER TABLE StockTotalsQueue SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 1000, autovacuum_vacuum_cost_delay = 0);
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
-- Queues what a statement added (StockAdded) and took away (StockRemoved), and marks the
-- transaction's queue for its fold the first time.
CREATE FUNCTION StockTotals_OfRows() RETURNS trigger LANGUAGE plpgsql AS $$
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
CREATE FUNCTION StockTotals_FoldQueued() RETURNS void LANGUAGE plpgsql AS $$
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
CREATE FUNCTION StockTotals_Fold() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM StockTotals_FoldQueued();
    RETURN NULL;
END
$$;
CREATE FUNCTION StockTotals_Clear() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM StockTotalsQueue;
    DELETE FROM StockDayTotals;
    RETURN NULL;
END
$$;
CREATE CONSTRAINT TRIGGER tr_StockTotals_Fold AFTER INSERT ON StockTotalsQueue
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.Fold) EXECUTE FUNCTION StockTotals_Fold();
CREATE TRIGGER tr_StockInfo_TotalsAdd AFTER INSERT ON data_StockInfo
    REFERENCING NEW TABLE AS StockAdded FOR EACH STATEMENT EXECUTE FUNCTION StockTotals_OfRows();
CREATE TRIGGER tr_StockInfo_TotalsTake AFTER DELETE ON data_StockInfo
    REFERENCING OLD TABLE AS StockRemoved FOR EACH STATEMENT EXECUTE FUNCTION StockTotals_OfRows();
CREATE TRIGGER tr_StockInfo_TotalsMove AFTER UPDATE ON data_StockInfo
    REFERENCING OLD TABLE AS StockRemoved NEW TABLE AS StockAdded FOR EACH STATEMENT EXECUTE FUNCTION StockTotals_OfRows();
CREATE TRIGGER tr_StockInfo_TotalsTruncate AFTER TRUNCATE ON data_StockInfo FOR EACH STATEMENT EXECUTE FUNCTION StockTotals_Clear();
-- [end]
-- a document's rows, cleared on every update and delete of the document
CREATE INDEX ix_StockInfo_Document ON data_StockInfo (VoucherID, SessionID, Type);
-- the stock reports over a session's dates and the product data transfer
CREATE INDEX ix_StockInfo_SessionDate ON data_StockInfo (SessionID, StockDate);
CREATE INDEX ix_StockInfo_Product ON data_StockInfo (ProductID);

-- Manufacturing documents: the product made, the products consumed and the products wasted.
-- Nothing writes them; the stock ledger clean-up reads them for the types MFG, MFC and MFW.
CREATE TABLE data_MFGInfo (
    MFGID IDENTITY_KEY,
    ProductID INTEGER
);
CREATE TABLE data_MFGConsumptionDetail (
    MFGID INTEGER,
    CProductID INTEGER
);
CREATE INDEX ix_MFGConsumptionDetail_MFG ON data_MFGConsumptionDetail (MFGID);
CREATE TABLE data_MFGWastageDetail (
    MFGID INTEGER,
    WProductID INTEGER
);
CREATE INDEX ix_MFGWastageDetail_MFG ON data_MFGWastageDetail (MFGID);

-- One row per product, discontinued ones included, with every product column and the titles
-- of its unit, category, group and brand company. The title tables are outer-joined, so a
-- product whose unit, category, group or company is missing is still listed (empty title).
CREATE VIEW vw_ProductsInfo AS
SELECT
    gen_ProductsInfo.ProductID,
    gen_ProductsInfo.ProductCode,
    gen_ProductsInfo.ProductTitle,
    gen_ProductsInfo.UnitPrice,
    gen_ProductsInfo.SalePrice,
    gen_ProductsInfo.SalePrice2,
    gen_ProductsInfo.ReOrder,
    gen_ProductsInfo.CompanyID,
    gen_ProductsInfo.GroupID,
    gen_ProductsInfo.CategoryID,
    gen_ProductsInfo.UnitID,
    gen_ProductsInfo.Discontinue,
    gen_ProductsInfo.Remarks,
    gen_ProductsInfo.DisplayInOrder,
    gen_ProductsInfo.PackageID,
    gen_ProductsInfo.PanelCompanyID,
    gen_Units.UnitTitle,
    gen_CategoryInfo.CategoryTitle,
    gen_GroupInfo.GroupTitle,
    gen_CompanyInfo.CompanyTitle
FROM gen_ProductsInfo
    LEFT OUTER JOIN gen_Units ON gen_Units.UnitId = gen_ProductsInfo.UnitID
    LEFT OUTER JOIN gen_CategoryInfo ON gen_CategoryInfo.CategoryID = gen_ProductsInfo.CategoryID
    LEFT OUTER JOIN gen_GroupInfo ON gen_GroupInfo.GroupID = gen_ProductsInfo.GroupID
    LEFT OUTER JOIN gen_CompanyInfo ON gen_CompanyInfo.CompanyID = gen_ProductsInfo.CompanyID;
