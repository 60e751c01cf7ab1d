-- Rows the party side needs before it can be used.

-- The two party kinds. The receivable parties window offers only type 1 and the payable
-- parties window only type 2, and no window creates either. Each owns the level-2
-- heading of the delivered chart under which its parties' accounts lie.
INSERT INTO gen_PartyTypesInfo (PartyTypeID, PartyTypeTitle, Remarks, Discontinue, AssociatedAccouunt, ParentAccount) VALUES (1, 'Receivable Parties', 'Customers and other debtors', 0, 120000, 100000);
INSERT INTO gen_PartyTypesInfo (PartyTypeID, PartyTypeTitle, Remarks, Discontinue, AssociatedAccouunt, ParentAccount) VALUES (2, 'Payable Parties', 'Suppliers, doctors and consultants', 0, 210000, 200000);

-- A starting geography. A party can only be created in a sector that has a control
-- account, so the delivered sectors carry one (the sectors window sets it too): customers
-- under Accounts Receivable, suppliers and doctors under Accounts Payable. The doctors'
-- sector is shown in receipts, which makes its parties the doctors of the hospital side.
INSERT INTO gen_RegionInfo (RegionID, RegionTitle, Remarks, Discontinue) VALUES (1, 'General', '', 0);
INSERT INTO gen_AreaInfo (AreaID, AreaTitle, RegionID, Discontinue, Remarks) VALUES (1, 'General', 1, 0, '');
INSERT INTO gen_SectorInfo (SectorID, SectorTitle, AreaID, ShowInReceipt, Remarks, Discontinue, AssociatedAccouunt) VALUES (1, 'Customers', 1, 0, '', 0, 120000);
INSERT INTO gen_SectorInfo (SectorID, SectorTitle, AreaID, ShowInReceipt, Remarks, Discontinue, AssociatedAccouunt) VALUES (2, 'Suppliers', 1, 0, '', 0, 210000);
INSERT INTO gen_SectorInfo (SectorID, SectorTitle, AreaID, ShowInReceipt, Remarks, Discontinue, AssociatedAccouunt) VALUES (3, 'Doctors', 1, 1, '', 0, 210000);

-- The walk-in cash party of counter sales, party 1 as the settings default names it; the
-- receivable parties window protects the name "NET CASH SALE" from edit and delete. It
-- is offered on purchase and sales documents alike (ShowIn 0). Its code and account are
-- the delivered customers' account 120001 "NET CASH SALE", so the first customer's
-- account is proposed as 120002.
INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, AreaID, SectorID, PartyTypeID, BusinessType, Address, City, Country, NICNO, MobilePhone, Email, HomePhone, Discontinue, Remarks, AccountNo, ShowIn, DrPercent, DrVisitAccount) VALUES (1, 120001, 'NET CASH SALE', 1, 1, 1, '', '', '', '', '', '', '', '', 0, 'Counter cash sales', 120001, 0, 0, NULL);
