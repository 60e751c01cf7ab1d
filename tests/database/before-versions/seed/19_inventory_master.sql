-- Rows the inventory side needs before it can be used. No window of the program opens the
-- unit categories or the stores, yet units need a unit category and the document windows
-- refuse to open without a store.

-- Unit categories offered by the units window.
INSERT INTO gen_UnitCategoriesInfo (UnitCategoryId, UnitCategory, Remarks, Discontinue) VALUES (1, 'Count', 'Tablets, capsules, packs and other counted items', 0);
INSERT INTO gen_UnitCategoriesInfo (UnitCategoryId, UnitCategory, Remarks, Discontinue) VALUES (2, 'Weight', 'Grams, kilograms', 0);
INSERT INTO gen_UnitCategoriesInfo (UnitCategoryId, UnitCategory, Remarks, Discontinue) VALUES (3, 'Volume', 'Millilitres, litres', 0);

-- The main store, under the first business unit.
INSERT INTO gen_StoreInfo (StoreID, StoreName, BusinessUnitID, Discontinue, Remarks) VALUES (1, 'Main Store', 1, 0, '');
