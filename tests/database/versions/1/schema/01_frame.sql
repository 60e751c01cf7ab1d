-- Application frame: the delete guard's rules, the rights objects and the users' rights,
-- the shared look-up groups, the patients' in-door orders, and the three hospital views that
-- the shared queries read (orders, the admission status with its running day count, and the
-- patients' receipts).

-- Delete guard rules. One row says that ForeignTableName.ForeignKey holds the key
-- PrimaryKey of TableName. The guard selects the rows by TableName and PrimaryKey (the
-- names are compared without regard to case), counts
-- "SELECT COUNT(*) FROM <ForeignTableName> WHERE <ForeignKey> = <key>" for each and shows
-- the ErrorMessage of every rule that finds rows. Several rules may share one
-- (TableName, PrimaryKey). ID and Counter are not read by the guard.
CREATE TABLE TableRelationships (
    ID IDENTITY_KEY,
    TableName CITEXT,
    PrimaryKey CITEXT,
    ForeignTableName CITEXT,
    ForeignKey CITEXT,
    ErrorMessage CITEXT,
    Counter INTEGER
);
CREATE INDEX ix_TableRelationships_TableKey ON TableRelationships (TableName, PrimaryKey);

-- Rights objects: one row per menu item (headers and separators included), numbered
-- 1, 2, 3 ... depth first by the rights objects builder, which empties and refills the
-- table from the main menu. ObjectId is the position of the item's letter in every
-- user's rights string. The four text columns hold scrambled text of fixed widths
-- (MenuName 40, ObjectName 40, ObjectType 15, ObjectLetters 20); scrambled text carries
-- arbitrary character codes and is never compared in SQL, so the scrambler must not
-- produce code 0, which a PostgreSQL text value cannot hold.
CREATE TABLE sec_RightsObjects (
    ObjectId INTEGER NOT NULL PRIMARY KEY,
    MenuName CITEXT,
    ObjectName CITEXT,
    ObjectType CITEXT,
    ObjectLetters CITEXT
);

-- The same rights objects in plain text, filled by the builder's second button; nothing
-- reads it.
CREATE TABLE RightsObjects (
    ObjectId INTEGER NOT NULL PRIMARY KEY,
    MenuName CITEXT,
    ObjectName CITEXT,
    ObjectType CITEXT,
    ObjectLetters CITEXT
);

-- Users' rights, one row per user keyed by the user's code (Employees.EmployeeCode, the
-- login's user code). RightsString holds one letter per rights object, scrambled: the
-- letter at position p belongs to the rights object with ObjectId p, and only the first
-- 500 characters count. A letter A..Q stands for a set of the operations add new, edit,
-- delete and print (N and anything else: nothing). Written only by the login side.
CREATE TABLE LoginInfo (
    EmployeeCode INTEGER NOT NULL PRIMARY KEY,
    RightsString CITEXT
);

-- Rights groups: a named set of rights letters (scrambled and positioned as in
-- LoginInfo.RightsString) that the users window can give to a user. Written only by the
-- login side; the rights objects builder moves the letters along with their menu keys.
CREATE TABLE sec_RightsGroups (
    GroupID IDENTITY_KEY,
    GroupName CITEXT,
    RightsString CITEXT
);

-- Shared look-up groups, delivered with the database (no window writes them). Type:
-- 1 panel groups (PanelCompany.GID; group 1 is charged the room's hospital rate,
-- group 2 raises indoor panel bills), 2 room groups (gen_RoomInfo.GID), 3 X-ray film
-- sizes (data_ReceiptsInfo.XSize), 4 panel letters (data_ReceiptsInfo.Letter,
-- data_Panelinfo.Letter). Lists show GName ordered by GID.
CREATE TABLE Groups (
    GID INTEGER NOT NULL PRIMARY KEY,
    GName CITEXT,
    Type INTEGER
);
CREATE INDEX ix_Groups_Type ON Groups (Type, GID);

-- In-door orders of the patients, one row per ordered item line, written by the ward's
-- order entry from outside the program (no window of the program writes them). The OrderNo
-- prefix gives the kind: "HS" hospital services, "LT-" laboratory tests (the lab booking
-- reads an order by "LT-" and its number), "XR" X-rays, "MO-" medicines. An order of several
-- lines repeats its OrderNo, PatientID, DoctorID (the ordering doctor, a
-- gen_PartiesInfo.PartyID), OrderDate and Remarks on each of them. ItemID is an item of a
-- charge type's item list for "HS" orders and a ProductID otherwise; ChargesTitle and
-- ChargesRemarks describe a service order line, Notes a line of the other kinds.
-- EntryDateTime is when the line was entered, OrderDate when the order was given.
CREATE TABLE Orders (
    OrderDetailID IDENTITY_KEY,
    OrderNo CITEXT,
    OrderDate DATETIME,
    PatientID INTEGER,
    DoctorID INTEGER,
    ItemID INTEGER,
    ChargesTitle CITEXT,
    ChargesRemarks CITEXT,
    Notes CITEXT,
    QTY AMOUNT DEFAULT 0,
    EntryDateTime DATETIME DEFAULT NOW_TS,
    Remarks CITEXT
);
-- the lab booking's look-up of one order by its number
CREATE INDEX ix_Orders_OrderNo ON Orders (OrderNo);
-- ordered quantities and remarks of one patient over a period
CREATE INDEX ix_Orders_PatientEntry ON Orders (PatientID, EntryDateTime);
CREATE INDEX ix_Orders_PatientOrderDate ON Orders (PatientID, OrderDate);

-- The save tokens of PostgreSQL: one row per server session of a connection that saved, holding
-- the random token its last Save transaction wrote just before its COMMIT. When the connection
-- is lost at a COMMIT, the token found in the row after reconnecting says whether that save was
-- committed, also when the server restarted meanwhile (a transaction's number can then name
-- another transaction). An ordinary logged table: a crash must keep what was committed. A
-- session removes its row when its connection closes; rows of sessions that never ended cleanly
-- are removed 30 days after their last save. SavedAt is the session's last save. SQLite has no
-- connection to lose and leaves the table empty.
CREATE TABLE sys_SaveTokens (
    SessionKey BIGINT NOT NULL PRIMARY KEY,
    Token BIGINT NOT NULL,
    SavedAt DATETIME NOT NULL
);

-- The version of the schema the database holds, one row: the number of the last step of
-- database/steps, written by the loader into a new database and by the steps into one they bring
-- forward. A database without this table was made before versions were recorded (version 0).
CREATE TABLE sys_SchemaVersion (
    Version INTEGER NOT NULL
);

-- One row per ordered item line of Orders, with the columns the order look-ups read.
CREATE VIEW vw_Order AS
SELECT
    o.OrderDetailID,
    o.OrderNo,
    o.OrderDate,
    o.PatientID,
    o.ItemID,
    o.ChargesTitle,
    o.ChargesRemarks,
    o.Notes,
    o.QTY,
    o.EntryDateTime
FROM Orders o;

-- One row per row of data_PatientAdmitInfo (admissions 'ADMIT' and discharge bills
-- 'DISCHARGE') with the patient's, room's, doctor's and panel company's names.
-- TotalDays holds the whole days from the day of AdmitDate to the day of DischargeDate,
-- or to today while DischargeDate is empty (0 on the day of admission);
-- TotalRoomCharges and TotalVisitCharges are RoomCharges and Visits times those days,
-- a stay within one day counted as one day. The fees and a discharge bill's totals are
-- the row's as stored.
CREATE VIEW vw_PatientsCurrentStatus AS
SELECT
    q.AdmitID,
    q.AdmitVNo,
    q.AdmitDate,
    q.DischargeDate,
    q.Type,
    q.SessionID,
    q.PatientID,
    q.PatientName,
    q.RoomID,
    q.RoomTitle,
    q.RoomType,
    q.PartyID,
    q.PartyTitle,
    q.PanelCompanyID,
    q.PanelCompanyName,
    q.AdmitBy,
    q.ShiftID,
    q.PackageID,
    q.PackageFee,
    q.SurgeonFee,
    q.AssistantSurgeonFee,
    q.AnesthesiaFee,
    q.OTCharges,
    q.Visits,
    q.RoomCharges,
    q.AdmissionFee,
    q.Recovery,
    q.ECG,
    q.Sugar,
    q.Labs,
    q.Others,
    q.BTProcedure,
    q.OtherConsultant,
    q.XRays,
    q.Pharmacy,
    q.HService1,
    q.HService2,
    q.HService3,
    q.HService4,
    q.TotalDays,
    CASE WHEN q.TotalDays < 1 THEN 1 ELSE q.TotalDays END * q.RoomCharges AS TotalRoomCharges,
    CASE WHEN q.TotalDays < 1 THEN 1 ELSE q.TotalDays END * q.Visits AS TotalVisitCharges,
    q.TotalCharges,
    q.TotalReceipts,
    q.Balance,
    q.Discount
FROM (
    SELECT
        a.*,
        pt.PatientName,
        r.RoomTitle,
        pa.PartyTitle,
        pc.PanelCompanyName,
-- [sqlite]
        CAST(julianday(date(COALESCE(a.DischargeDate, NOW_TS))) - julianday(date(a.AdmitDate)) AS INTEGER) AS TotalDays
-- [end]
-- [postgresql]
        (CAST(COALESCE(a.DischargeDate, NOW_TS) AS DATE) - CAST(a.AdmitDate AS DATE)) AS TotalDays
-- [end]
    FROM data_PatientAdmitInfo a
    LEFT OUTER JOIN gen_PatientsInfo pt ON pt.PatientID = a.PatientID
    LEFT OUTER JOIN gen_RoomInfo r ON r.RoomID = a.RoomID
    LEFT OUTER JOIN gen_PartiesInfo pa ON pa.PartyID = a.PartyID
    LEFT OUTER JOIN PanelCompany pc ON pc.PanelCompanyID = a.PanelCompanyID
) q;

-- One row per receipt-book document with its receipt type's recovery flag.
-- IncomeReceipt holds TotalAmount of the money received for the patient (income receipts
-- 'REC' and patient journal debits 'Dr'), ExpReceipt TotalAmount of the money paid out
-- (expense receipts 'EXP' and patient journal credits 'Cr'); the other column is 0.
-- A receipt whose type is missing counts as not excluded from recovery.
CREATE VIEW vw_PatientsIncome AS
SELECT
    r.ReceiptID,
    r.PatientID,
    r.ReceiptTypeID,
    r.ReceiptDate,
    CASE WHEN r.Type IN ('REC', 'Dr') THEN COALESCE(r.TotalAmount, 0) ELSE 0 END AS IncomeReceipt,
    CASE WHEN r.Type IN ('EXP', 'Cr') THEN COALESCE(r.TotalAmount, 0) ELSE 0 END AS ExpReceipt,
    COALESCE(t.ExcludeRecovery, 0) AS ExcludeRecovery
FROM data_ReceiptsInfo r
LEFT OUTER JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID;
