-- Admissions and rooms.
--
-- Rooms. A room is occupied while an admission row with no DischargeDate names it.
-- DefaultRate is charged to hospital patients, PRate to panel patients; GID is the room
-- group (a Groups row of Type 2) or NULL.
CREATE TABLE gen_RoomInfo (
    RoomID IDENTITY_KEY,
    RoomTitle CITEXT,
    Remarks CITEXT,
    DefaultRate AMOUNT DEFAULT 0,
    PRate AMOUNT DEFAULT 0,
    GID INTEGER,
    Discontinue FLAG DEFAULT 0
);
-- one room per title, without regard to case (the column's comparison)
CREATE UNIQUE INDEX ux_RoomInfo_Title ON gen_RoomInfo (RoomTitle);

-- Admissions and discharge bills share one table:
--   Type 'ADMIT'     one row per stay, written by the two admission windows; the stay
--                    services windows write its totals back into it;
--   Type 'DISCHARGE' one row per discharge bill, written by the two bill windows.
-- A bill row carries the AdmitDate of the stay it bills; saving a bill sets DischargeDate
-- on every row of the patient with that AdmitDate, deleting it sets it back to NULL.
-- AdmitVNo restarts in every session, one series per Type.
-- Some fee columns hold a different fee in the fixed-field bill than their names say
-- (Sugar: Ligasure, Others: A.C / heater, Labs: refill, XRays: service charges,
-- Pharmacy: medicine charges); on an admission row Others, XRays and OtherConsultant are
-- per-day rates and RoomCharges the room's rate per day.
-- Every amount defaults to 0 because each writer fills only its own fee columns and the
-- reports add the fee columns of a row together.
-- Status is the grid bill's "Finalized" / "Pending"; AccountVoucherID is the fixed-field
-- bill's ledger voucher, NULL until posted.
CREATE TABLE data_PatientAdmitInfo (
    AdmitID IDENTITY_KEY,
    AdmitVNo INTEGER,
    AdmitDate DATETIME,
    DischargeDate DATETIME,
    SessionID INTEGER,
    ShiftID INTEGER,
    PatientID INTEGER,
    PartyID INTEGER,
    AdmitBy INTEGER,
    RoomID INTEGER,
    RoomType CITEXT,
    Status CITEXT,
    PanelCompanyID INTEGER DEFAULT 0,
    PackageID INTEGER,
    ChargesID INTEGER,
    Remarks CITEXT,
    PackageFee AMOUNT DEFAULT 0,
    SurgeonFee AMOUNT DEFAULT 0,
    AssistantSurgeonFee AMOUNT DEFAULT 0,
    AnesthesiaFee AMOUNT DEFAULT 0,
    OTCharges AMOUNT DEFAULT 0,
    Visits AMOUNT DEFAULT 0,
    RoomCharges AMOUNT DEFAULT 0,
    AdmissionFee AMOUNT DEFAULT 0,
    Recovery AMOUNT DEFAULT 0,
    ECG AMOUNT DEFAULT 0,
    Sugar AMOUNT DEFAULT 0,
    Others AMOUNT DEFAULT 0,
    Labs AMOUNT DEFAULT 0,
    XRays AMOUNT DEFAULT 0,
    Pharmacy AMOUNT DEFAULT 0,
    PharmacyRet AMOUNT DEFAULT 0,
    OtherConsultant AMOUNT DEFAULT 0,
    BTProcedure AMOUNT DEFAULT 0,
    HService1 AMOUNT DEFAULT 0,
    HService2 AMOUNT DEFAULT 0,
    HService3 AMOUNT DEFAULT 0,
    HService4 AMOUNT DEFAULT 0,
    TotalCharges AMOUNT DEFAULT 0,
    Discount AMOUNT DEFAULT 0,
    TotalAmount AMOUNT DEFAULT 0,
    TotalReceipts AMOUNT DEFAULT 0,
    Balance AMOUNT DEFAULT 0,
    AdvanceRec AMOUNT DEFAULT 0,
    BalanceRec AMOUNT DEFAULT 0,
    AccountVoucherID INTEGER,
    Type CITEXT,
    ReadOnly FLAG DEFAULT 0,
    LoginID INTEGER,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    HostName CITEXT DEFAULT HOST_NAME_DEFAULT,
    ModifyID INTEGER,
    ModifyDateTime DATETIME,
    ModifyHostName CITEXT
);
-- next admission / bill number of a session; one number per series
CREATE UNIQUE INDEX ux_PatientAdmitInfo_SessionTypeVNo ON data_PatientAdmitInfo (SessionID, Type, AdmitVNo);
-- at most one open admission per room and per patient, also between workstations saving at once
CREATE UNIQUE INDEX ux_PatientAdmitInfo_OpenRoom ON data_PatientAdmitInfo (RoomID) WHERE Type = 'ADMIT' AND DischargeDate IS NULL;
CREATE UNIQUE INDEX ux_PatientAdmitInfo_OpenPatient ON data_PatientAdmitInfo (PatientID) WHERE Type = 'ADMIT' AND DischargeDate IS NULL;
-- a patient's latest or open admission, and closing / re-opening a stay by its AdmitDate
CREATE INDEX ix_PatientAdmitInfo_PatientDate ON data_PatientAdmitInfo (PatientID, AdmitDate);
-- room occupancy and the vacant-room list
CREATE INDEX ix_PatientAdmitInfo_RoomDischarge ON data_PatientAdmitInfo (RoomID, DischargeDate);
-- discharge lists and bill reports by period
CREATE INDEX ix_PatientAdmitInfo_Discharge ON data_PatientAdmitInfo (DischargeDate);
CREATE INDEX ix_PatientAdmitInfo_AccountVoucher ON data_PatientAdmitInfo (AccountVoucherID);
