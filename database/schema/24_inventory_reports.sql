-- Views of the inventory reports.

-- Stock movements valued for the all-products stock report, one row per data_StockInfo row.
-- CostAmount is the quantity issued valued at the row's own UnitCost; 0 on an in row.
CREATE VIEW vw_ProductWiseCost AS
SELECT
    data_StockInfo.ProductID,
    data_StockInfo.StockDate,
    data_StockInfo.SessionID,
    COALESCE(data_StockInfo.StockIn, 0) AS StockIn,
    COALESCE(data_StockInfo.StockOut, 0) AS StockOut,
    COALESCE(data_StockInfo.InAmount, 0) AS InAmount,
    COALESCE(data_StockInfo.StockOut, 0) * COALESCE(data_StockInfo.UnitCost, 0) AS CostAmount
FROM data_StockInfo;
