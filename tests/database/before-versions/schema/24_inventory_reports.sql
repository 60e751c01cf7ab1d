-- Views of the inventory reports.

-- Stock movements valued for the all-products stock report, one row per data_StockInfo row.
-- InAmount is the movement's own in value; CostAmount is the quantity issued valued at the
-- product's purchase price UnitPrice (a sale carries its sale rate in UnitCost), 0 on an in row.
CREATE VIEW vw_ProductWiseCost AS
SELECT
    data_StockInfo.ProductID,
    data_StockInfo.StockDate,
    data_StockInfo.SessionID,
    COALESCE(data_StockInfo.StockIn, 0) AS StockIn,
    COALESCE(data_StockInfo.StockOut, 0) AS StockOut,
    COALESCE(data_StockInfo.InAmount, 0) AS InAmount,
    COALESCE(data_StockInfo.StockOut, 0) * COALESCE(gen_ProductsInfo.UnitPrice, 0) AS CostAmount
FROM data_StockInfo
    LEFT OUTER JOIN gen_ProductsInfo ON gen_ProductsInfo.ProductID = data_StockInfo.ProductID;
