-- Staff and payroll. The staff windows write no audit columns.

-- Staff groups. AssociatedAccouunt is the control account under which the employees'
-- own ledger accounts are opened; ParentAccount the root account above it.
CREATE TABLE gen_StaffGroups (
    StaffGroupID IDENTITY_KEY,
    StaffGroupTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0,
    AssociatedAccouunt INTEGER,
    ParentAccount INTEGER
);

-- Leave and attendance types used by the attendance lines.
CREATE TABLE gen_LeaveTypesInfo (
    LeaveTypeID IDENTITY_KEY,
    LeaveType CITEXT,
    LeaveCriteria AMOUNT DEFAULT 0,
    Discontinue FLAG DEFAULT 0
);

-- Employees, who are also the users. EmployeeCode (highest + 1) is the user code that
-- the login reports and that other tables write into their audit columns, so it must
-- stay unique. A user's password is kept apart, in sec_Passwords. Salesman marks
-- X-ray operators and salesmen, IsTech the follow-up (litho) operators. AccountNo is the
-- employee's own Detail ledger account.
CREATE TABLE Employees (
    EmployeeID IDENTITY_KEY,
    EmployeeCode INTEGER,
    EmployeeName CITEXT,
    FatherName CITEXT,
    Address CITEXT,
    AddressPresent CITEXT,
    BankAccountNo CITEXT,
    HomePhone CITEXT,
    MobilePhone CITEXT,
    NICNO CITEXT,
    DateofBirth DATE,
    DateofAppointment DATE,
    DateofJoining DATE,
    Desgination CITEXT,
    Qualifications CITEXT,
    Email CITEXT,
    Remarks CITEXT,
    LoginName CITEXT,
    MonthlySalary AMOUNT DEFAULT 0,
    SalariedEmployee FLAG DEFAULT 0,
    Salesman FLAG DEFAULT 0,
    IsTech FLAG DEFAULT 0,
    DailyWorkHours AMOUNT DEFAULT 0,
    OverTimePerHour AMOUNT DEFAULT 0,
    BusinessUnitID INTEGER,
    StaffGroupID INTEGER,
    Discontinue FLAG DEFAULT 0,
    AccountNo INTEGER
);
CREATE UNIQUE INDEX ux_Employees_Code ON Employees (EmployeeCode);
CREATE INDEX ix_Employees_Name ON Employees (EmployeeName);
CREATE INDEX ix_Employees_Login ON Employees (LoginName);
-- A login name is held once at most, compared as the login compares it: without regard to case
-- and to the blanks around it.
CREATE UNIQUE INDEX ux_Employees_LoginName ON Employees (lower(trim(LoginName))) WHERE trim(LoginName) <> '';
CREATE INDEX ix_Employees_Group ON Employees (StaffGroupID);
CREATE INDEX ix_Employees_Account ON Employees (AccountNo);

-- Attendance vouchers: one per employee, numbered over the whole table
-- (AttendanceRefNo), one line per day.
CREATE TABLE data_AttendanceInfo (
    AttendanceID IDENTITY_KEY,
    AttendanceRefNo INTEGER,
    StaffGroupID INTEGER,
    EmployeeID INTEGER
);
-- one voucher per number
CREATE UNIQUE INDEX ux_data_AttendanceInfo_RefNo ON data_AttendanceInfo (AttendanceRefNo);
CREATE INDEX ix_data_AttendanceInfo_Employee ON data_AttendanceInfo (EmployeeID);

CREATE TABLE data_AttendanceDetail (
    data_AttendanceDetailID IDENTITY_KEY,
    AttendanceID INTEGER,
    AttendanceDate DATE,
    LeaveTypeID INTEGER,
    Remarks CITEXT
);
CREATE INDEX ix_data_AttendanceDetail_Header ON data_AttendanceDetail (AttendanceID);
CREATE INDEX ix_data_AttendanceDetail_Date ON data_AttendanceDetail (AttendanceDate);
CREATE INDEX ix_data_AttendanceDetail_Leave ON data_AttendanceDetail (LeaveTypeID);

-- Payroll documents. AccountVoucherID links the cash payment voucher ("CP-"),
-- CashVoucherID the salary voucher ("SP-"); both are NULL while the payroll is not posted. PayRollMonth is kept as text so that it can
-- hold a month number or a month name.
CREATE TABLE data_EmpPayRollInfo (
    PayRollID IDENTITY_KEY,
    PayRollDate DATE,
    PayRollVNo INTEGER,
    SessionID INTEGER,
    BusinessUnitID INTEGER,
    StaffGroupID INTEGER,
    PayRollMonth CITEXT,
    Remarks CITEXT,
    AccountVoucherID INTEGER,
    CashVoucherID INTEGER,
    TotalGross AMOUNT DEFAULT 0,
    TotalAdvance AMOUNT DEFAULT 0,
    TotalPayable AMOUNT DEFAULT 0,
    TotalOverTime AMOUNT DEFAULT 0,
    TotalRefund AMOUNT DEFAULT 0,
    TotalSecurity AMOUNT DEFAULT 0,
    TotalLoan AMOUNT DEFAULT 0
);
CREATE INDEX ix_data_EmpPayRollInfo_VNo ON data_EmpPayRollInfo (SessionID, PayRollVNo);
CREATE INDEX ix_data_EmpPayRollInfo_Date ON data_EmpPayRollInfo (PayRollDate);

-- Payroll lines, one per employee paid. OverTime is signed: below 0 is short time.
CREATE TABLE data_EmpPayRollDetail (
    data_EmpPayRollDetailID IDENTITY_KEY,
    PayRollID INTEGER,
    EmployeeID INTEGER,
    Gross AMOUNT DEFAULT 0,
    Allowance AMOUNT DEFAULT 0,
    Advance AMOUNT DEFAULT 0,
    Loan AMOUNT DEFAULT 0,
    Security AMOUNT DEFAULT 0,
    Refund AMOUNT DEFAULT 0,
    OverTime AMOUNT DEFAULT 0,
    Payable AMOUNT DEFAULT 0
);
CREATE INDEX ix_data_EmpPayRollDetail_Header ON data_EmpPayRollDetail (PayRollID);
CREATE INDEX ix_data_EmpPayRollDetail_Employee ON data_EmpPayRollDetail (EmployeeID);

-- Staff advance, loan and refund documents. Type: 'ADVANCE' (or NULL), 'LOAN' or
-- 'REFUND' decides the voucher ("AP-", "LP-", "AR-"); AdvanceType ('ADVANCE' or 'REPAY')
-- is what the voucher search lists filter on.
CREATE TABLE data_EmpAdvanceInfo (
    AdvanceID IDENTITY_KEY,
    AdvanceDate DATETIME,
    AdvanceVNo INTEGER,
    SessionID INTEGER,
    BusinessUnitID INTEGER,
    StaffGroupID INTEGER,
    Remarks CITEXT,
    AccountVoucherID INTEGER,
    Type CITEXT,
    AdvanceType CITEXT
);
CREATE INDEX ix_data_EmpAdvanceInfo_VNo ON data_EmpAdvanceInfo (SessionID, AdvanceVNo);
CREATE INDEX ix_data_EmpAdvanceInfo_Voucher ON data_EmpAdvanceInfo (AccountVoucherID);

CREATE TABLE data_EmpAdvanceDetail (
    data_EmpAdvanceDetailID IDENTITY_KEY,
    AdvanceID INTEGER,
    EmployeeID INTEGER,
    Amount AMOUNT DEFAULT 0,
    Remarks CITEXT
);
CREATE INDEX ix_data_EmpAdvanceDetail_Header ON data_EmpAdvanceDetail (AdvanceID);
CREATE INDEX ix_data_EmpAdvanceDetail_Employee ON data_EmpAdvanceDetail (EmployeeID);

-- Staff salary documents, listed by the voucher search through AccountVoucherID.
CREATE TABLE data_EmpSalaryInfo (
    SalaryID IDENTITY_KEY,
    SalaryVNo INTEGER,
    SalaryDate DATE,
    SessionID INTEGER,
    BusinessUnitID INTEGER,
    AccountVoucherID INTEGER
);
CREATE INDEX ix_data_EmpSalaryInfo_VNo ON data_EmpSalaryInfo (SessionID, SalaryVNo);
CREATE INDEX ix_data_EmpSalaryInfo_Voucher ON data_EmpSalaryInfo (AccountVoucherID);
