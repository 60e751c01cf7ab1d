-- The frame's delivered rows: the shared look-up groups and the delete guard's rules. No
-- window writes either table.

-- Panel groups (Type 1). Group 1 is charged the room's hospital rate; group 2 is the
-- group whose companies get indoor panel bills from the discharge bill.
INSERT INTO Groups (GID, GName, Type) VALUES (1, 'Private (Hospital Rate)', 1);
INSERT INTO Groups (GID, GName, Type) VALUES (2, 'Indoor Panel', 1);

-- Room groups (Type 2).
INSERT INTO Groups (GID, GName, Type) VALUES (3, 'General Ward', 2);
INSERT INTO Groups (GID, GName, Type) VALUES (4, 'Private Room', 2);
INSERT INTO Groups (GID, GName, Type) VALUES (5, 'Intensive Care', 2);

-- X-ray film sizes (Type 3), in inches.
INSERT INTO Groups (GID, GName, Type) VALUES (6, '8 x 10', 3);
INSERT INTO Groups (GID, GName, Type) VALUES (7, '10 x 12', 3);
INSERT INTO Groups (GID, GName, Type) VALUES (8, '12 x 15', 3);
INSERT INTO Groups (GID, GName, Type) VALUES (9, '14 x 17', 3);

-- Panel letters (Type 4).
INSERT INTO Groups (GID, GName, Type) VALUES (10, 'Letter Received', 4);
INSERT INTO Groups (GID, GName, Type) VALUES (11, 'Letter Pending', 4);

-- Rules of the delete guard. One row per table and column that holds the key of a record that
-- a window deletes through the guard; the guard looks the rows up by TableName and PrimaryKey
-- in upper case. Where the deleting window tests a referring table itself, with a message of
-- its own, there is no rule for that table, so that the window's message is the one shown
-- (regions: areas; product groups, categories, brand companies, units and packages: products;
-- unit categories: units; patients: receipts). Rows the deleting window removes itself (a
-- document's lines and stock rows, a party's account and session balances) and the receipt
-- audit log have no rule either; so product categories, brand companies, units, unit
-- categories, regions and the inventory documents have no rule at all.

-- Parties (receivable and payable parties windows). The account-use checks, and the
-- party's own account and session balances that the delete removes, are the windows'.
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_ReceiptsInfo', 'PartyID', 'This Party is Used in Receipt Book Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_PatientAdmitInfo', 'PartyID', 'This Party is Used in Patient Admission Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_PatientAdmitInfo', 'AdmitBy', 'This Party is Used as Admitting Doctor in Patient Admission Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_Panelinfo', 'PartyID', 'This Party is Used in Panel Bills Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_Panelinfo', 'AdmitBy', 'This Party is Used as Admitting Doctor in Panel Bills Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_PatientBirthInfo', 'PartyID', 'This Party is Used in Patient Birth Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_PatientDeathInfo', 'PartyID', 'This Party is Used in Patient Death Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_PatientTestsInfo', 'PartyID', 'This Party is Used in Lab Test Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_PatientTreatmentInfo', 'PartyID', 'This Party is Used in Treatment Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_PatientFollowupInfo', 'PartyID', 'This Party is Used in Follow Up Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'data_SalesInfo', 'PartyID', 'This Party is Used in System Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'Orders', 'DoctorID', 'This Party is Used in Patient Orders Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'gen_BusinessUnitsInfo', 'CashPartyID', 'This Party is Used as Cash Party in Business Units Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PARTIESINFO', 'PARTYID', 'gen_AppConfig', 'CashPartyID', 'This Party is Used as Cash Party in Application Configuration...');

-- Counter shifts (shifts window).
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_SHIFTINFO', 'SHIFTID', 'data_ReceiptsInfo', 'ShiftID', 'This Shift is Used in Receipt Book Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_SHIFTINFO', 'SHIFTID', 'data_PatientAdmitInfo', 'ShiftID', 'This Shift is Used in Patient Admission Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_SHIFTINFO', 'SHIFTID', 'data_Panelinfo', 'ShiftID', 'This Shift is Used in Panel Bills Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_SHIFTINFO', 'SHIFTID', 'data_PatientBirthInfo', 'ShiftID', 'This Shift is Used in Patient Birth Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_SHIFTINFO', 'SHIFTID', 'data_PatientDeathInfo', 'ShiftID', 'This Shift is Used in Patient Death Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_SHIFTINFO', 'SHIFTID', 'data_PatientTestsInfo', 'ShiftID', 'This Shift is Used in Lab Test Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_SHIFTINFO', 'SHIFTID', 'data_PatientTreatmentInfo', 'ShiftID', 'This Shift is Used in Treatment Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_SHIFTINFO', 'SHIFTID', 'data_PatientFollowupInfo', 'ShiftID', 'This Shift is Used in Follow Up Vouchers...');

-- Patients (both patient windows). The counter receipts are the windows' own check
-- ("This Patient ID is used in Hospital Vouchers...").
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PATIENTSINFO', 'PATIENTID', 'data_PatientAdmitInfo', 'PatientID', 'This Patient ID is used in Patient Admission Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PATIENTSINFO', 'PATIENTID', 'data_Panelinfo', 'PatientID', 'This Patient ID is used in Panel Bills Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PATIENTSINFO', 'PATIENTID', 'data_PatientBirthInfo', 'PatientID', 'This Patient ID is used in Patient Birth Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PATIENTSINFO', 'PATIENTID', 'data_PatientDeathInfo', 'PatientID', 'This Patient ID is used in Patient Death Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PATIENTSINFO', 'PATIENTID', 'data_PatientTestsInfo', 'PatientID', 'This Patient ID is used in Lab Test Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PATIENTSINFO', 'PATIENTID', 'data_PatientTreatmentInfo', 'PatientID', 'This Patient ID is used in Treatment Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PATIENTSINFO', 'PATIENTID', 'data_PatientFollowupInfo', 'PatientID', 'This Patient ID is used in Follow Up Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PATIENTSINFO', 'PATIENTID', 'VoucherDetails', 'PatientID', 'This Patient ID is used in Accounts Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PATIENTSINFO', 'PATIENTID', 'Orders', 'PatientID', 'This Patient ID is used in Patient Orders Information...');

-- Panel companies (panel companies window).
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PANELCOMPANY', 'PANELCOMPANYID', 'gen_PatientsInfo', 'PanelCompanyID', 'This Panel Company is Used in Patients Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PANELCOMPANY', 'PANELCOMPANYID', 'data_ReceiptsInfo', 'PanelCompanyID', 'This Panel Company is Used in Receipt Book Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PANELCOMPANY', 'PANELCOMPANYID', 'data_PatientAdmitInfo', 'PanelCompanyID', 'This Panel Company is Used in Patient Admission Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PANELCOMPANY', 'PANELCOMPANYID', 'data_Panelinfo', 'PanelCompanyID', 'This Panel Company is Used in Panel Bills Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PANELCOMPANY', 'PANELCOMPANYID', 'data_PatientBirthInfo', 'PanelCompanyID', 'This Panel Company is Used in Patient Birth Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PANELCOMPANY', 'PANELCOMPANYID', 'Voucher', 'PanelCompanyID', 'This Panel Company is Used in Accounts Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PANELCOMPANY', 'PANELCOMPANYID', 'gen_ProductsInfo', 'PanelCompanyID', 'This Panel Company is Used in Products Information...');

-- Rooms (rooms window).
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_ROOMINFO', 'ROOMID', 'data_PatientAdmitInfo', 'RoomID', 'This Room is used in Patients Admission Entries...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_ROOMINFO', 'ROOMID', 'data_Panelinfo', 'RoomID', 'This Room is Used in Panel Bills Information...');

-- Charge types (charge types window).
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_CHARGESINFO', 'CHARGESID', 'data_PatientChargesDetail', 'ChargesID', 'This Charge Type is Used in Hospital Services Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_CHARGESINFO', 'CHARGESID', 'data_PatientAdmitInfo', 'ChargesID', 'This Charge Type is Used as Operative Procedure in Patient Admission Information...');

-- Receipt types (receipt types window). The receipt audit log keeps copies of deleted
-- receipts and has no rule.
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_RECEIPTTYPESINFO', 'RECEIPTTYPEID', 'data_ReceiptsInfo', 'ReceiptTypeID', 'This Receipt Type is Used in Receipt Book Vouchers...');

-- Packages (packages window). The products are the window's own check.
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PACKAGES', 'PACKAGEID', 'PackagesDetail', 'PackageID', 'This Package is Used in Package Details Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PACKAGES', 'PACKAGEID', 'data_PatientAdmitInfo', 'PackageID', 'This Package is Used in Patient Admission Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PACKAGES', 'PACKAGEID', 'data_Panelinfo', 'PackageID', 'This Package is Used in Panel Bills Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PACKAGES', 'PACKAGEID', 'data_PatientBirthInfo', 'PackageID', 'This Package is Used in Patient Birth Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('PACKAGES', 'PACKAGEID', 'data_SalesInfo', 'PackageID', 'This Package is Used in System Vouchers...');

-- Test categories (test categories window).
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_TESTCATEGORYINFO', 'TESTCATEGORYID', 'gen_TestsInfo', 'TestCategoryID', 'This Test Category is Used in Lab Tests Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_TESTCATEGORYINFO', 'TESTCATEGORYID', 'data_PatientTestsDetail', 'TestCategoryID', 'This Test Category is Used in Lab Test Vouchers...');

-- Lab tests (lab tests window).
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_TESTSINFO', 'TESTID', 'data_PatientTestsDetail', 'TestID', 'This Test is Used in Lab Test Vouchers...');

-- Products (products window and the bulk rate editor). The opening stock and the
-- document lines are the windows' own checks, and the delete removes the product's
-- StockBalances rows itself; stock ledger rows come with document lines.
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PRODUCTSINFO', 'PRODUCTID', 'PackagesDetail', 'ProductID', 'This Product is Used in Package Details Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PRODUCTSINFO', 'PRODUCTID', 'data_ReceiptDetail', 'ItemID', 'This Product is Used in Receipt Book Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PRODUCTSINFO', 'PRODUCTID', 'data_MFGInfo', 'ProductID', 'This Product is Used in Manufacturing Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PRODUCTSINFO', 'PRODUCTID', 'data_MFGConsumptionDetail', 'CProductID', 'This Product is Used in Manufacturing Consumption Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_PRODUCTSINFO', 'PRODUCTID', 'data_MFGWastageDetail', 'WProductID', 'This Product is Used in Manufacturing Wastage Information...');

-- Product groups (product groups window). The products are the window's own check.
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_GROUPINFO', 'GROUPID', 'gen_CategoryInfo', 'GroupID', 'This Group is Used in Category Information...');

-- Staff groups (staff groups window).
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_STAFFGROUPS', 'STAFFGROUPID', 'Employees', 'StaffGroupID', 'This Staff Group is Used in Employees Information...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_STAFFGROUPS', 'STAFFGROUPID', 'data_AttendanceInfo', 'StaffGroupID', 'This Staff Group is Used in Attendance Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_STAFFGROUPS', 'STAFFGROUPID', 'data_EmpPayRollInfo', 'StaffGroupID', 'This Staff Group is Used in Payroll Vouchers...');
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_STAFFGROUPS', 'STAFFGROUPID', 'data_EmpAdvanceInfo', 'StaffGroupID', 'This Staff Group is Used in Advance Vouchers...');

-- Leave types (leave types window).
INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage) VALUES ('GEN_LEAVETYPESINFO', 'LEAVETYPEID', 'data_AttendanceDetail', 'LeaveTypeID', 'This Leave Type is Used in Attendance Vouchers...');
