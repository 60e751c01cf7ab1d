-- Views of the inventory reports.

-- Stock movements valued for the all-products stock report, one row per data_StockInfo row, at
-- the cost with which they moved the stock (the ledger's inventory took the same): InAmount is
-- the value at cost that an in row brought in, CostAmount the value at cost that an out row took
-- out (a sale at the product's average cost at its date, not at its sale rate), 0 on the other
-- side. A row without its costs counts at its amounts.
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
