-- Rows the staff side needs before it can be used.

-- The administrator, user code 1. No password is delivered: the login sets one at the
-- first use. The employees window refuses to edit or delete an employee of this name.
INSERT INTO Employees (EmployeeID, EmployeeCode, EmployeeName, LoginName, MonthlySalary, SalariedEmployee, Salesman, IsTech, DailyWorkHours, OverTimePerHour, BusinessUnitID, StaffGroupID, Discontinue, AccountNo) VALUES (1, 1, 'Administrator', 'admin', 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL);
