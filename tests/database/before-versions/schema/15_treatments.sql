-- Treatments and follow-ups: treatment package vouchers per patient and the
-- lithotripsy follow-up sessions. Neither posts to the ledger.

-- Treatment package vouchers. Type is always 'TREATMENT'; numbers run per
-- session. ReadOnly locks a voucher against edit and delete; nothing sets it.
CREATE TABLE data_PatientTreatmentInfo (
    TreatmentID IDENTITY_KEY,
    TreatmentVNo INTEGER,
    TreatmentDate DATE,
    SessionID INTEGER,
    ShiftID INTEGER,
    PatientID INTEGER,
    PartyID INTEGER,
    TotalPackage AMOUNT,
    Diagnosis CITEXT,
    Investigations CITEXT,
    Treatment CITEXT,
    Remarks CITEXT,
    Type CITEXT,
    ReadOnly FLAG DEFAULT 0,
    LoginID INTEGER,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    HostName CITEXT DEFAULT HOST_NAME_DEFAULT
);
-- Next number, Go by number and navigation within a session; one voucher per number.
CREATE UNIQUE INDEX ux_PatientTreatmentInfo_SessionVNo ON data_PatientTreatmentInfo (SessionID, Type, TreatmentVNo);
-- Package balances, follow-up prints and the patient ledger join by patient.
CREATE INDEX ix_PatientTreatmentInfo_Patient ON data_PatientTreatmentInfo (PatientID);
CREATE INDEX ix_PatientTreatmentInfo_Date ON data_PatientTreatmentInfo (TreatmentDate);

-- Follow-up (lithotripsy) sessions. TokenNo counts per session and day,
-- FollowupNo per patient and session. Machine: 0 machine 1, 1 machine 2,
-- 2 lithotripsy not done, 3 discharged. Operator is an Employees.EmployeeID
-- (0 when none). ReadOnly locks a record against edit and delete; nothing sets it.
CREATE TABLE data_PatientFollowupInfo (
    FollowupID IDENTITY_KEY,
    FollowupVNo INTEGER,
    FollowupDate DATE,
    SessionID INTEGER,
    ShiftID INTEGER,
    PatientID INTEGER,
    PartyID INTEGER,
    FollowupNo INTEGER,
    TokenNo INTEGER,
    Litho FLAG,
    Contrast FLAG,
    Remarks CITEXT,
    Balance AMOUNT,
    ReadOnly FLAG DEFAULT 0,
    LoginID INTEGER,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    HostName CITEXT DEFAULT HOST_NAME_DEFAULT,
    NextDate DATE,
    TimeIn DATETIME,
    TimeOut DATETIME,
    Machine INTEGER,
    Operator INTEGER,
    Pkg AMOUNT,
    TrDate DATE,
    PkgO AMOUNT
);
-- Next voucher number, Go by number and navigation within a session; one record per number.
CREATE UNIQUE INDEX ux_PatientFollowupInfo_SessionVNo ON data_PatientFollowupInfo (SessionID, FollowupVNo);
-- Token of the day; one follow-up per token of a day.
CREATE UNIQUE INDEX ux_PatientFollowupInfo_Token ON data_PatientFollowupInfo (SessionID, FollowupDate, TokenNo);
-- The patient's follow-up number, latest follow-up and the per-patient reports.
CREATE INDEX ix_PatientFollowupInfo_Patient ON data_PatientFollowupInfo (PatientID, SessionID);
CREATE INDEX ix_PatientFollowupInfo_Date ON data_PatientFollowupInfo (FollowupDate);
