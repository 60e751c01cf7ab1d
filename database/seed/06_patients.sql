-- Rows the patient side needs before it can be used.

-- Panel companies 0 and 1: the admission windows ask the room rate for these two keys
-- (0 when no company is chosen, 1 for the plain room rate), so both rows exist, in panel
-- group 1 (charged the room's hospital rate). Both are discontinued so that no pick list
-- offers them.
INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, PanelCompanyName, Remarks, Discontinue, GID, PcAccountNo, GID2) VALUES (0, 0, 'NO PANEL', 'Patients without a panel company', 1, 1, NULL, NULL);
INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, PanelCompanyName, Remarks, Discontinue, GID, PcAccountNo, GID2) VALUES (1, 1, 'PRIVATE', 'Patients paying the hospital rate', 1, 1, NULL, NULL);

-- Patient 1 stands for "no patient": ledger voucher lines that concern no patient carry
-- PatientID 1, so real patients are numbered from 2.
INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, PhoneNo, Address, Type, PanelCompanyID, EmployeeID, LoginID) VALUES (1, 'NO PATIENT', '0', 0, '', '', '', 0, 0, NULL, 1);

-- The highest MR number given so far: the "no patient" row's.
INSERT INTO gen_PatientNumbers (HighestPatientID) VALUES (1);
