-- Charge types, treatment packages and the charge lines of stays and bills.
--
-- Charge types. ChargesID 1 to 30 are the fixed slots of the bill and stay services
-- windows (delivered with the database); higher ids are free service items.
-- CIDString is a slot's item filter: order item ids separated by commas, one product
-- category id (laboratory and X-ray slots) or one package id (package-fee slot); the window
-- stores only whole numbers joined by commas, without blanks, or the empty text. NULL reads
-- as '0', an empty text switches the slot's order look-up off.
-- ChargesAccountNo is the income account that the hospital bill credits, NULL when none.
-- Titles are unique without regard to case.
CREATE TABLE gen_ChargesInfo (
    ChargesID IDENTITY_KEY,
    ChargesTitle CITEXT,
    Remarks CITEXT,
    CIDString CITEXT,
    DefaultRate AMOUNT DEFAULT 0,
    ChargesAccountNo INTEGER,
    Discontinue FLAG DEFAULT 0
);
CREATE UNIQUE INDEX ux_ChargesInfo_Title ON gen_ChargesInfo (ChargesTitle);

-- Treatment packages. PackageCode is the highest code + 1 at entry (NULL when not above 0),
-- unique among packages; names are unique without regard to case.
-- Package 3 is the one-day-stay package: a stay with it counts as exactly one day.
CREATE TABLE Packages (
    PackageID IDENTITY_KEY,
    PackageCode INTEGER,
    PackageName CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0
);
CREATE UNIQUE INDEX ux_Packages_Name ON Packages (PackageName);
CREATE UNIQUE INDEX ux_Packages_Code ON Packages (PackageCode);

-- Products of a package with their quantities; written only as a whole per package.
CREATE TABLE PackagesDetail (
    PackageDetailID IDENTITY_KEY,
    PackageID INTEGER,
    ProductID INTEGER,
    Qty AMOUNT
);
CREATE INDEX ix_PackagesDetail_Package ON PackagesDetail (PackageID);

-- Charge lines. AdmitID is the stay's 'ADMIT' row for the services of a stay, or the bill's
-- 'DISCHARGE' row for the lines of a discharge bill. ReceiptNo is the line's free text
-- (receipt number or remark). Amount is charged to the patient (negative for returned
-- medicine); AmountP, written only by the grid bill, to the panel company.
-- ServiceDateTime is set only for services entered one by one during the stay.
CREATE TABLE data_PatientChargesDetail (
    ChargesDetailID IDENTITY_KEY,
    AdmitID INTEGER,
    ChargesID INTEGER,
    ReceiptNo CITEXT,
    Amount AMOUNT,
    AmountP AMOUNT,
    ServiceDateTime DATETIME
);
CREATE INDEX ix_PatientChargesDetail_Admit ON data_PatientChargesDetail (AdmitID);
CREATE INDEX ix_PatientChargesDetail_Charges ON data_PatientChargesDetail (ChargesID);
