-- Configuration and organisation setup: the one settings row, the hospital's company
-- profile and the business units.

-- System-wide settings, one row (the settings loader reads the first row; the
-- configuration window updates every row). Names are spelled as the program reads them,
-- misspellings included. Kinds: account numbers are Accounts.AccountNo (empty: none);
-- list texts and free texts are texts (an emptied free-text box is stored as the text
-- "Null"); list positions are the 0-based position of the chosen entry; flags 0/1;
-- CashPartyID names a gen_PartiesInfo row and CashBusinessUnitID a gen_BusinessUnitsInfo
-- row. BackUpAlias is the backup device that every backup writes to; the server
-- configuration tool sets it to the database name followed by "bk". DatabaseIdentity is
-- the database's own random key, given when the database is made and copied into each
-- of its backups: a backup holding it is a backup of this database (a restore keeps it,
-- with the backup device and its file).
CREATE TABLE gen_AppConfig (
    DefaultOpeiningPrintStyle CITEXT,
    DefaultPurchasePrintStyle CITEXT,
    DefaultSalesPrintStyle CITEXT,
    DefaultLabPrintStyle INTEGER,
    DefaultReceivePrintStyle INTEGER,
    DefaultAdmissionForm INTEGER,
    DefaultReceiveVoucher INTEGER,
    DefaultReceiptExpenseVoucher INTEGER,
    DefaultHospitalBillForm INTEGER,
    AmountChangeInVouchers INTEGER,
    DefaultStockOpeiningPrintStyle CITEXT,
    DefaultPurchaseVoucher CITEXT,
    DefaultSalesVoucher CITEXT,
    BackUpAlias CITEXT,
    DefaultBalanceSheetReportStyle CITEXT,
    DefaultIncomeReportStyle CITEXT,
    DefaultCashBookReportStyle CITEXT,
    DefaultAcLedgerReportStyle CITEXT,
    PharmacyReceiptIDs CITEXT,
    CompanyPrefix CITEXT,
    ReportValid CITEXT,
    ReportSign CITEXT,
    ShowBUTitleAsCompanyName FLAG,
    AutoPrint FLAG,
    AutoPrintSales FLAG,
    AutoPrintInPayRoll FLAG,
    AllowDuplicateInAccountsVouchers FLAG,
    AllowDuplicateInSystemVouchers FLAG,
    AllowDuplicateInPayRollVouchers FLAG,
    AllowAmountChangeInNetSale FLAG,
    AutoPostCGSVoucher FLAG,
    ModifyBackDateVouchers FLAG,
    CheckStockQtyInSales FLAG,
    AllowGridChangeInAccountVouchers FLAG,
    AddEachDetailEntryInAccountVouchers FLAG,
    CashPartyID INTEGER,
    CashBusinessUnitID INTEGER,
    Cash INTEGER,
    BanksAccount INTEGER,
    PurchaseAccount INTEGER,
    PurchaseExpenseAccount INTEGER,
    PurchaseDiscountAccount INTEGER,
    SalesAccount INTEGER,
    SalesExpenseAccount INTEGER,
    SalesDiscountAccount INTEGER,
    CGSAccount INTEGER,
    DepreciationAccount INTEGER,
    FixedAssestsAccount INTEGER,
    EquityAccount INTEGER,
    StockInAccount INTEGER,
    StockOutAccount INTEGER,
    ReceiptExpenseAccount INTEGER,
    HospitalBillDebitAccount INTEGER,
    PurchaseRAccount INTEGER,
    PurchaseRExpenseAccount INTEGER,
    PurchaseRDiscountAccount INTEGER,
    SalesRAccount INTEGER,
    SalesRExpenseAccount INTEGER,
    SalesRDiscountAccount INTEGER,
    LabReportTopMargin INTEGER,
    LabReportBotttomMargin INTEGER,
    AdmissionFee INTEGER,
    DatabaseIdentity CITEXT DEFAULT RANDOM_KEY
);

-- [postgresql]
-- The settings steer every workstation (where its cash and sales vouchers are posted, which
-- device its backups go to): the workstations' role reads them and writes them only through this
-- function, which checks, for the employee logged on in the server session, the rights of
-- "Application Configuration" as the window does (EDIT). `changes` names each column the user
-- changed with its new value, `shown` the same columns as the window showed them: a column
-- changed meanwhile at another workstation refuses the save, nothing written. A table of more
-- rows than one has no first row that stays first (a row's place in the table moves as it is
-- written), so the window showed one of them: the save is refused when no row still holds what
-- it showed. The table keeps its one row (made when there is none); the database's identity is
-- no setting.
CREATE FUNCTION gen_SaveAppConfig(acting INTEGER, shown JSONB, changes JSONB) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    lowered JSONB;
    seen JSONB;
    unknown TEXT;
    assigned TEXT;
BEGIN
    IF (sec_FormOperations(sec_Actor(acting), 'mnuUtilApplications') & 4) = 0 THEN
        PERFORM sec_Refuse('You Have No Rights To Change The Application Configuration.', 'Application Configuration');
    END IF;
    IF jsonb_typeof(changes) IS DISTINCT FROM 'object' OR jsonb_typeof(shown) IS DISTINCT FROM 'object' THEN
        PERFORM sec_Refuse('The Settings To Save Are Not Named Column By Column.', 'Application Configuration');
    END IF;
    SELECT COALESCE(jsonb_object_agg(lower(c.key), c.value), '{}') INTO lowered FROM jsonb_each(changes) c;
    SELECT COALESCE(jsonb_object_agg(lower(c.key), c.value), '{}') INTO seen FROM jsonb_each(shown) c;
    SELECT string_agg(k, ', ' ORDER BY k) INTO unknown FROM jsonb_object_keys(lowered) k
    WHERE k = 'databaseidentity' OR NOT EXISTS (
        SELECT 1 FROM pg_attribute a WHERE a.attrelid = CAST('gen_appconfig' AS regclass) AND a.attnum > 0
          AND NOT a.attisdropped AND a.attname = k);
    IF unknown IS NOT NULL THEN
        PERFORM sec_Refuse('The Settings Hold No Column ' || unknown || ' That May Be Changed.', 'Application Configuration');
    END IF;
    IF lowered = '{}' THEN
        RETURN;
    END IF;
    PERFORM 1 FROM gen_AppConfig FOR UPDATE;
    IF NOT FOUND THEN
        INSERT INTO gen_AppConfig DEFAULT VALUES;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM gen_AppConfig c WHERE NOT EXISTS (
        SELECT 1 FROM jsonb_object_keys(lowered) k WHERE (to_jsonb(c) -> k) IS DISTINCT FROM (seen -> k))) THEN
        PERFORM sec_Refuse('This Record Was Changed On Another Workstation Since It Was Shown, So Your Change Was Not Saved. Please Cancel, Look At It Again And Enter Your Change Once More.', 'Application Configuration');
    END IF;
    SELECT string_agg(quote_ident(k), ', ') INTO assigned FROM jsonb_object_keys(lowered) k;
    EXECUTE format('UPDATE gen_AppConfig SET (%1$s) = (SELECT %1$s FROM jsonb_populate_record(CAST(NULL AS gen_AppConfig), $1))', assigned)
    USING lowered;
END
$$;
-- [end]

-- The hospital's letter-head, at most one row: the company name heads every printout,
-- LetterHeadFooter (the address line) ends it. CompanyLogo and HeaderImage hold the bytes
-- of picture files; the laboratory result sheets print HeaderImage and join this row to
-- each of their lines, so a second row would repeat them.
CREATE TABLE CompanyInfo (
    CompanyInfoID IDENTITY_KEY,
    CompanyName CITEXT,
    ContactName CITEXT,
    LetterHeadFooter CITEXT,
    CompanyLogo PICTURE,
    HeaderImage PICTURE
);

-- Business units: divisions under which vouchers, inventory documents, stores,
-- employees and payroll documents are recorded. Titles are kept unique by the business
-- unit window. CashAccount, CashPartyID and CashPartyAccount (the unit's own cash account,
-- walk-in party and that party's account) are edited by no window; each may be empty,
-- and then the system-wide setting stands in.
CREATE TABLE gen_BusinessUnitsInfo (
    BusinessUnitID IDENTITY_KEY,
    BusinessUnitTitle CITEXT,
    Remarks CITEXT,
    Discontinue FLAG DEFAULT 0,
    CashAccount INTEGER,
    CashPartyID INTEGER,
    CashPartyAccount INTEGER
);
CREATE INDEX ix_BusinessUnitsInfo_Title ON gen_BusinessUnitsInfo (BusinessUnitTitle);
