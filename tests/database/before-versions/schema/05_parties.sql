-- Parties, geography and shifts.
-- Geography is a tree: region > area > sector > party. A party stores both its area and
-- its sector. Titles are kept unique by the maintenance windows, not by the database.

-- Regions: top level of the party geography.
CREATE TABLE gen_RegionInfo (
    RegionID IDENTITY_KEY,
    RegionTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0
);
CREATE INDEX ix_gen_RegionInfo_Title ON gen_RegionInfo (RegionTitle);

-- Areas: each belongs to one region.
CREATE TABLE gen_AreaInfo (
    AreaID IDENTITY_KEY,
    AreaTitle CITEXT,
    RegionID INTEGER,
    Discontinue FLAG DEFAULT 0,
    Remarks CITEXT
);
CREATE INDEX ix_gen_AreaInfo_Region ON gen_AreaInfo (RegionID);
CREATE INDEX ix_gen_AreaInfo_Title ON gen_AreaInfo (AreaTitle);

-- Sectors: each belongs to one area. AssociatedAccouunt is the level-2 control account
-- under which the ledger accounts of the sector's parties are opened (no window writes
-- it, so a sector created by the sectors window has none). ShowInReceipt = 1 marks the
-- sector's parties as doctors.
CREATE TABLE gen_SectorInfo (
    SectorID IDENTITY_KEY,
    SectorTitle CITEXT,
    AreaID INTEGER,
    ShowInReceipt FLAG DEFAULT 0,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0,
    AssociatedAccouunt INTEGER
);
CREATE INDEX ix_gen_SectorInfo_Area ON gen_SectorInfo (AreaID);
CREATE INDEX ix_gen_SectorInfo_Title ON gen_SectorInfo (SectorTitle);

-- Party types: 1 receivable, 2 payable (both delivered). Each type owns a level-2
-- General account (AssociatedAccouunt) under a root account (ParentAccount).
CREATE TABLE gen_PartyTypesInfo (
    PartyTypeID IDENTITY_KEY,
    PartyTypeTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0,
    AssociatedAccouunt INTEGER,
    ParentAccount INTEGER
);

-- Receivable and payable parties (customers, suppliers, doctors, consultants).
-- PartyCode is always the number of the party's own ledger account (AccountNo); it is
-- a whole number, compared with numbers by the code look-ups.
-- ShowIn: 0 both, 1 purchase side, 2 sales side. DrPercent is a doctor's share of a
-- receipt in percent; DrVisitAccount an optional further account of a doctor.
CREATE TABLE gen_PartiesInfo (
    PartyID IDENTITY_KEY,
    PartyCode INTEGER,
    PartyTitle CITEXT,
    AreaID INTEGER,
    SectorID INTEGER,
    PartyTypeID INTEGER,
    BusinessType CITEXT,
    HireDate DATE,
    Address CITEXT,
    City CITEXT,
    Country CITEXT,
    NICNO CITEXT,
    MobilePhone CITEXT,
    Email CITEXT,
    HomePhone CITEXT,
    Discontinue FLAG DEFAULT 0,
    Remarks CITEXT,
    AccountNo INTEGER,
    ShowIn INTEGER DEFAULT 0,
    DrPercent AMOUNT DEFAULT 0,
    DrVisitAccount INTEGER
);
-- One party to a code: a second workstation saving the same proposed number is refused.
CREATE UNIQUE INDEX ux_gen_PartiesInfo_Code ON gen_PartiesInfo (PartyCode);
CREATE INDEX ix_gen_PartiesInfo_Title ON gen_PartiesInfo (PartyTitle);
CREATE INDEX ix_gen_PartiesInfo_Account ON gen_PartiesInfo (AccountNo);
CREATE INDEX ix_gen_PartiesInfo_Sector ON gen_PartiesInfo (SectorID);
CREATE INDEX ix_gen_PartiesInfo_Area ON gen_PartiesInfo (AreaID);
CREATE INDEX ix_gen_PartiesInfo_Type ON gen_PartiesInfo (PartyTypeID);

-- Work shifts recorded on the hospital documents.
CREATE TABLE gen_ShiftInfo (
    ShiftID IDENTITY_KEY,
    ShiftTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0
);

-- Every party with all its columns; AreaTitle and RegionID/RegionTitle follow the party's own AreaID, ShowInReceipt its sector.
CREATE VIEW vw_PartiesInfo AS
SELECT
    p.PartyID,
    p.PartyCode,
    p.PartyTitle,
    p.AreaID,
    p.SectorID,
    p.PartyTypeID,
    p.BusinessType,
    p.HireDate,
    p.Address,
    p.City,
    p.Country,
    p.NICNO,
    p.MobilePhone,
    p.Email,
    p.HomePhone,
    p.Discontinue,
    p.Remarks,
    p.AccountNo,
    p.ShowIn,
    p.DrPercent,
    p.DrVisitAccount,
    s.SectorTitle,
    s.ShowInReceipt,
    a.AreaTitle,
    a.RegionID,
    r.RegionTitle
FROM gen_PartiesInfo p
LEFT JOIN gen_SectorInfo s ON s.SectorID = p.SectorID
LEFT JOIN gen_AreaInfo a ON a.AreaID = p.AreaID
LEFT JOIN gen_RegionInfo r ON r.RegionID = a.RegionID;
