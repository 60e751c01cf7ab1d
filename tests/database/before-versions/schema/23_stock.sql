-- Stock views read by the stock maintenance windows and the inventory reports. Openings are
-- not in these views: they live in StockBalances.

-- The stock movement ledger: one row for every data_StockInfo row, so that an opening plus
-- the movements before a day equals the stock the stock procedures compute for that day.
-- SalesID is the movement's document key and SalesDate the movement's own day (StockDate);
-- number, party and remarks come from the document header, which is matched on key and kind
-- (manufacturing movements have no header and show them empty). The side not moved holds 0.
-- Remarks carries the document header's remarks. Group and category are the product's
-- current classification.
CREATE VIEW vw_ProductPurchaseSalesLedger AS
SELECT
    data_StockInfo.VoucherID AS SalesID,
    data_StockInfo.StockDate AS SalesDate,
    data_SalesInfo.SalesVNo,
    data_StockInfo.SessionID,
    data_StockInfo.Type,
    data_StockInfo.ProductID,
    gen_ProductsInfo.ProductTitle,
    gen_ProductsInfo.GroupID,
    gen_ProductsInfo.CategoryID,
    COALESCE(data_StockInfo.StockIn, 0) AS InQuantity,
    COALESCE(data_StockInfo.StockOut, 0) AS OutQuantity,
    COALESCE(data_StockInfo.InAmount, 0) AS InAmount,
    COALESCE(data_StockInfo.OutAmount, 0) AS OutAmount,
    data_SalesInfo.PartyID,
    gen_PartiesInfo.PartyTitle,
    data_SalesInfo.Remarks
FROM data_StockInfo
    LEFT OUTER JOIN data_SalesInfo ON data_SalesInfo.SalesID = data_StockInfo.VoucherID
        AND data_SalesInfo.Type = data_StockInfo.Type
    LEFT OUTER JOIN gen_ProductsInfo ON gen_ProductsInfo.ProductID = data_StockInfo.ProductID
    LEFT OUTER JOIN gen_PartiesInfo ON gen_PartiesInfo.PartyID = data_SalesInfo.PartyID;

-- Every inventory document line once, with its document's kind, session and day and the
-- product's current group and category.
CREATE VIEW vw_StockDetail AS
SELECT
    data_SalesDetail.ProductID,
    data_SalesDetail.Quantity,
    data_SalesDetail.UnitRate,
    data_SalesInfo.Type,
    data_SalesInfo.SessionID,
    data_SalesInfo.SalesDate,
    gen_ProductsInfo.GroupID,
    gen_ProductsInfo.CategoryID
FROM data_SalesDetail
    INNER JOIN data_SalesInfo ON data_SalesInfo.SalesID = data_SalesDetail.SalesID
    LEFT OUTER JOIN gen_ProductsInfo ON gen_ProductsInfo.ProductID = data_SalesDetail.ProductID;
