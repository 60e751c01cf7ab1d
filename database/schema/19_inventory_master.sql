-- Inventory master data: products, their brand companies, groups, categories and units,
-- unit categories, stores, the opening stock per product and session, the manufacturing
-- document tables that the stock ledger clean-up reads, and the products view.
--
-- Codes (ProductCode, CompanyCode, GroupCode, CategoryCode) are given by the program as the
-- highest code + 1. Titles are kept unique by the master windows themselves (without regard
-- to letter case); the tables carry plain indexes only, because a rate editor may rewrite
-- codes row by row and two workstations may save the same title at the same moment.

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
    Discontinue FLAG DEFAULT 0,
    Remarks CITEXT,
    DisplayInOrder FLAG DEFAULT 0,
    PackageID INTEGER,
    PanelCompanyID INTEGER
);
CREATE INDEX ix_ProductsInfo_Code ON gen_ProductsInfo (ProductCode);
CREATE INDEX ix_ProductsInfo_Title ON gen_ProductsInfo (ProductTitle);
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
    Discontinue FLAG DEFAULT 0
);
CREATE INDEX ix_CompanyInfo_Title ON gen_CompanyInfo (CompanyTitle);

-- Product groups, the upper level of the product classification.
CREATE TABLE gen_GroupInfo (
    GroupID IDENTITY_KEY,
    GroupCode INTEGER,
    GroupTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0
);
CREATE INDEX ix_GroupInfo_Title ON gen_GroupInfo (GroupTitle);

-- Product categories, each under one group; codes and titles run over the whole table.
CREATE TABLE gen_CategoryInfo (
    CategoryID IDENTITY_KEY,
    CategoryCode INTEGER,
    CategoryTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0,
    GroupID INTEGER
);
CREATE INDEX ix_CategoryInfo_Group ON gen_CategoryInfo (GroupID);
CREATE INDEX ix_CategoryInfo_Title ON gen_CategoryInfo (CategoryTitle);

-- Unit categories, which group the units of measure.
CREATE TABLE gen_UnitCategoriesInfo (
    UnitCategoryId IDENTITY_KEY,
    UnitCategory CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0
);

-- Units of measure; units have no code. Scale is the unit's scale size.
CREATE TABLE gen_Units (
    UnitId IDENTITY_KEY,
    UnitTitle CITEXT,
    UnitCategoryId INTEGER,
    Scale AMOUNT,
    Discontinue FLAG DEFAULT 0,
    Remarks CITEXT
);
CREATE INDEX ix_Units_Category ON gen_Units (UnitCategoryId, UnitTitle);

-- Stores, each under one business unit.
CREATE TABLE gen_StoreInfo (
    StoreID IDENTITY_KEY,
    StoreName CITEXT,
    BusinessUnitID INTEGER,
    Discontinue FLAG DEFAULT 0,
    Remarks CITEXT
);
CREATE INDEX ix_StoreInfo_BusinessUnit ON gen_StoreInfo (BusinessUnitID);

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
