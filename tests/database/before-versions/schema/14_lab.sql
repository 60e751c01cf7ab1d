-- Laboratory: test categories, tests, lab bookings with their result lines,
-- and the per-test booking summary read by the lab tests list report.

-- Test categories. A category groups tests, can be booked as one group test at
-- its own rate (rate 0: grouping only) and its display title (Remarks) heads
-- its group of results on the lab sheet.
CREATE TABLE gen_TestCategoryInfo (
    TestCategoryID IDENTITY_KEY,
    TestCategoryCode INTEGER,
    TestCategoryTitle CITEXT,
    Remarks CITEXT,
    DefaultValue CITEXT,
    TestRate AMOUNT,
    Discontinue FLAG DEFAULT 0
);
-- Category lists and the duplicate-title check run by title.
CREATE INDEX ix_TestCategoryInfo_Title ON gen_TestCategoryInfo (TestCategoryTitle);

-- Lab tests, each of one category, with what the lab sheet prints beside the
-- result and the result written in advance into every booked line.
CREATE TABLE gen_TestsInfo (
    TestID IDENTITY_KEY,
    TestCode INTEGER,
    TestTitle CITEXT,
    NormalValue CITEXT,
    Notes CITEXT,
    InUnits CITEXT,
    DefaultValueT CITEXT,
    TestRate AMOUNT,
    TestCategoryID INTEGER,
    Discontinue FLAG DEFAULT 0
);
-- A booked group expands into its category's tests; the test window lists by category.
CREATE INDEX ix_TestsInfo_Category ON gen_TestsInfo (TestCategoryID);
CREATE INDEX ix_TestsInfo_Title ON gen_TestsInfo (TestTitle);

-- Lab booking header, shared by the booking window and the result entry window.
-- PatientReportDate is set to the server's time by every update; Concession and
-- TotalAmount are read with every booking but never written, so they read 0.
-- RecNo and OPD (0 OPD receipt, 1 in-door order, 2 panel voucher) name the
-- document the booking was taken from.
CREATE TABLE data_PatientTestsInfo (
    PatientTestID IDENTITY_KEY,
    PatientTestVNo INTEGER,
    PatientTestDate DATETIME,
    SampleDate DATETIME,
    PatientReportDate DATETIME,
    SessionID INTEGER,
    ShiftID INTEGER,
    PatientID INTEGER,
    PartyID INTEGER,
    Amount AMOUNT,
    Concession AMOUNT DEFAULT 0,
    TotalAmount AMOUNT DEFAULT 0,
    Remarks CITEXT,
    RecNo INTEGER,
    OPD INTEGER,
    LoginID INTEGER,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    HostName CITEXT DEFAULT HOST_NAME_DEFAULT
);
-- Booking numbers run per session (next number, Go by number, navigation in a session);
-- one booking per number.
CREATE UNIQUE INDEX ux_PatientTestsInfo_SessionVNo ON data_PatientTestsInfo (SessionID, PatientTestVNo);
-- Previous results and the search window look bookings up by patient.
CREATE INDEX ix_PatientTestsInfo_Patient ON data_PatientTestsInfo (PatientID, SampleDate);
CREATE INDEX ix_PatientTestsInfo_Date ON data_PatientTestsInfo (PatientTestDate);
CREATE INDEX ix_PatientTestsInfo_Party ON data_PatientTestsInfo (PartyID);

-- Lab booking lines: one per booked test (or a category alone, TestID empty),
-- with the result and the patient's two previous results of the same test.
-- Every save of a booking deletes and rewrites all its lines.
CREATE TABLE data_PatientTestsDetail (
    PatientTestDetailID IDENTITY_KEY,
    PatientTestID INTEGER,
    TestCategoryID INTEGER,
    CategoryRate AMOUNT,
    TestID INTEGER,
    TestRate AMOUNT,
    PatientValue CITEXT,
    DetailRemarks CITEXT,
    Head2 CITEXT,
    PatientValue2 CITEXT,
    Head3 CITEXT,
    PatientValue3 CITEXT
);
CREATE INDEX ix_PatientTestsDetail_Booking ON data_PatientTestsDetail (PatientTestID);
-- Previous results match lines by test; the delete guards of tests and categories count by key.
CREATE INDEX ix_PatientTestsDetail_Test ON data_PatientTestsDetail (TestID);
CREATE INDEX ix_PatientTestsDetail_Category ON data_PatientTestsDetail (TestCategoryID);

-- One row per booked test line: TestDate is the booking's entry date and time
-- (PatientTestDate) and Counter is the constant 1, so counting rows per test in
-- a period gives how often the test was booked. Lines without a test are left out.
CREATE VIEW vw_LabTestSummary AS
SELECT d.TestID AS TestID,
       t.TestTitle AS TestName,
       h.PatientTestDate AS TestDate,
       1 AS Counter
FROM data_PatientTestsDetail d
INNER JOIN data_PatientTestsInfo h ON h.PatientTestID = d.PatientTestID
INNER JOIN gen_TestsInfo t ON t.TestID = d.TestID;
