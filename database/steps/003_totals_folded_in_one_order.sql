-- From version 2 to version 3: every commit folds the totals it queued in one order, the
-- ledger's, then the stock day totals, then the product rates, whichever it wrote first, so two
-- commits never wait for each other's totals the other way round. PostgreSQL alone: SQLite folds
-- them in the program's commit steps.

-- [postgresql]
CREATE OR REPLACE FUNCTION LedgerTotals_FoldQueued() RETURNS void LANGUAGE plpgsql AS $$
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
CREATE OR REPLACE FUNCTION LedgerTotals_Fold() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM LedgerTotals_FoldQueued();
    RETURN NULL;
END
$$;
CREATE OR REPLACE FUNCTION StockTotals_FoldQueued() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM LedgerTotals_FoldQueued();
    IF current_setting('medivane.stock_totals', true) IS DISTINCT FROM 'queued' THEN
        RETURN;
    END IF;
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
END
$$;
CREATE OR REPLACE FUNCTION StockTotals_Fold() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM StockTotals_FoldQueued();
    RETURN NULL;
END
$$;
CREATE OR REPLACE FUNCTION ProductRates_Fold() RETURNS trigger LANGUAGE plpgsql AS $$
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
-- [end]
