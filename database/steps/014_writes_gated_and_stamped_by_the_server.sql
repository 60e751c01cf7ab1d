-- From version 13 to version 14, PostgreSQL: who wrote a row is the server's word.
-- - Every statement of the workstations' role that writes a table passes a gate (sec_Gate): it
--   is refused unless its server session has logged on, and unless the employee logged on holds
--   a right on a window whose saves write that table (sec_TableWindows); the session's row keeps
--   what he may write (sec_WritesOf), worked out again whenever rights or rights objects change.
-- - The columns that say who entered or changed a row and from which workstation are stamped by
--   the server from the session, whatever a statement sends (sec_StampEntry, sec_StampChange).
-- - Wrong passwords are counted per login name and per workstation (its address), so a loop at
--   one workstation slows that workstation alone: the counts start again.
-- - A log-on's program gives a sign of life every minute (sec_StillHere), and a log-on whose
--   process ended is counted as ended when it was last known alive: its token acts for nobody
--   five minutes later, whether or not anyone logged on in between.
-- The owner's own tables are not in a backup the workstations' role took: a step bringing its
-- rows forward finds none of them.

-- [postgresql]
ALTER TABLE IF EXISTS sec_Sessions ADD COLUMN HostName TEXT;
ALTER TABLE IF EXISTS sec_Sessions ADD COLUMN SeenAt TIMESTAMP WITH TIME ZONE;
ALTER TABLE IF EXISTS sec_Sessions ADD COLUMN Writes JSONB;
-- The counts of wrong passwords start again, per login name and workstation.
DROP TABLE IF EXISTS sec_LogOnFailures;
CREATE TABLE sec_LogOnFailures (
    EmployeeCode INTEGER NOT NULL,
    Workstation TEXT NOT NULL,
    Failures INTEGER NOT NULL,
    LastFailedAt TIMESTAMP WITH TIME ZONE NOT NULL,
    PRIMARY KEY (EmployeeCode, Workstation)
);
-- A log-on's sign of life, which its program gives every minute while it runs: this server
-- process's log-on was alive now (sec_SweepSessions).
CREATE FUNCTION sec_StillHere() RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    UPDATE sec_Sessions SET SeenAt = clock_timestamp()
    WHERE Token = current_setting('medivane.session', true) AND ProcessID = pg_backend_pid()
      AND CAST(ProcessKey AS TEXT) = current_setting('medivane.process', true);
END
$$;
-- The workstation a log-on comes from, as the server sees it: the address of its connection,
-- 'local' for one through the server's own socket.
CREATE FUNCTION sec_Workstation() RETURNS TEXT LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN COALESCE(host(inet_client_addr()), 'local');
END
$$;
-- Who writes what. Every statement of the workstations' role that writes a table (sec_Gate, before
-- each INSERT, UPDATE and DELETE of the tables it writes) is refused unless its server session
-- has logged on (the log-on registered its employee in this very server process, as the account
-- functions require), and unless that employee holds a right on at least one window whose saves
-- write the table: ADD NEW or EDIT for an INSERT (an edit writes a document's lines anew), EDIT or
-- DELETE for a DELETE, and any of the three for an UPDATE (a save fills a new record's links, a
-- delete releases what pointed at it); for a window that asks for no such right (the session and
-- day closings, the company profile, the receipt types, the attendance vouchers), the right to
-- open it. One look-up a statement: the session's row keeps what its employee may write, table
-- by table.
-- The windows whose saves write each table the workstations' role writes, by their menu keys:
-- `MenuKeys` those whose buttons follow the rights words, `DoorKeys` those whose writes need only
-- the right to open them, '*' a window that takes no rights and that no menu item opens (whoever
-- reaches it: the business units, the party types, the stores, the delete guard's rules). A table
-- without a window is written by no window, and so by no statement of the role (the schema's own
-- triggers write the totals). The tests of the windows, each logged on with the rights of its
-- window alone, find a table a window writes that this list does not give it.
CREATE FUNCTION sec_TableWindows() RETURNS TABLE (TableName TEXT, MenuKeys TEXT[], DoorKeys TEXT[]) LANGUAGE sql IMMUTABLE AS $$
VALUES
    ('accounts', ARRAY['mnuAccCOA', 'mnuAccReceiveables', 'mnuAccPayables', 'mnuEmployeesInfo'], ARRAY[]::TEXT[]),
    ('companyinfo', ARRAY[]::TEXT[], ARRAY['mnuCompanyInfo']),
    ('dailyaccountbalances', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('dailybalances', ARRAY[]::TEXT[], ARRAY['mnuUtil_Session', 'mnuUtil_Daily']),
    ('data_attendancedetail', ARRAY[]::TEXT[], ARRAY['mnuStaffAttendanceVoucher']),
    ('data_attendanceinfo', ARRAY[]::TEXT[], ARRAY['mnuStaffAttendanceVoucher']),
    ('data_empadvancedetail', ARRAY['mnuStaffAdvanceVoucher', 'mnuStaffLoanVoucher', 'mnuStaffRefundVoucher', 'mnuStaffPayRollVoucher'], ARRAY[]::TEXT[]),
    ('data_empadvanceinfo', ARRAY['mnuStaffAdvanceVoucher', 'mnuStaffLoanVoucher', 'mnuStaffRefundVoucher', 'mnuStaffPayRollVoucher'], ARRAY[]::TEXT[]),
    ('data_emppayrolldetail', ARRAY['mnuStaffPayRollVoucher'], ARRAY[]::TEXT[]),
    ('data_emppayrollinfo', ARRAY['mnuStaffPayRollVoucher'], ARRAY[]::TEXT[]),
    ('data_empsalaryinfo', ARRAY['mnuStaffPayRollVoucher'], ARRAY[]::TEXT[]),
    ('data_mfgconsumptiondetail', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('data_mfginfo', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('data_mfgwastagedetail', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('data_panelinfo', ARRAY['mnuHospitalPanelIndoor', 'mnuHospitalPanelOPD', 'mnuHospitalService'], ARRAY[]::TEXT[]),
    ('data_patientadmitinfo', ARRAY['mnuPatientAdmitInfo', 'mnuHospitalService', 'mnuHospitalService2'], ARRAY[]::TEXT[]),
    ('data_patientbirthinfo', ARRAY['mnuHospitalBirth'], ARRAY[]::TEXT[]),
    ('data_patientchargesdetail', ARRAY['mnuPatientAdmitInfo', 'mnuHospitalService', 'mnuHospitalService2'], ARRAY[]::TEXT[]),
    ('data_patientdeathinfo', ARRAY['mnuHospitalDeath'], ARRAY[]::TEXT[]),
    ('data_patientfollowupinfo', ARRAY['mnuPatientFollowupInfo'], ARRAY[]::TEXT[]),
    ('data_patientreceiptsdetail', ARRAY['mnuHospitalService'], ARRAY[]::TEXT[]),
    ('data_patienttestsdetail', ARRAY['mnuPatientTestsDetail2', 'mnuPatientTestsDetail'], ARRAY[]::TEXT[]),
    ('data_patienttestsinfo', ARRAY['mnuPatientTestsDetail2', 'mnuPatientTestsDetail'], ARRAY[]::TEXT[]),
    ('data_patienttreatmentinfo', ARRAY['mnuPatientTreatmentInfo'], ARRAY[]::TEXT[]),
    ('data_receiptdetail', ARRAY['mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3'], ARRAY[]::TEXT[]),
    ('data_receiptsinfo', ARRAY['mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3', 'mnuHospitalService'], ARRAY[]::TEXT[]),
    ('data_receiptsinfolog', ARRAY['mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3'], ARRAY[]::TEXT[]),
    ('data_salesdetail', ARRAY['mnuInvPurchase', 'mnuInv_PReturnVoucher', 'mnuInvSales', 'mnuInv_SRVoucher', 'mnuNetCashSale', 'mnuSalePending', 'mnuStockInVoucher', 'mnuStockOutVoucher', 'mnuTransferProductsData'], ARRAY[]::TEXT[]),
    ('data_salesinfo', ARRAY['mnuInvPurchase', 'mnuInv_PReturnVoucher', 'mnuInvSales', 'mnuInv_SRVoucher', 'mnuNetCashSale', 'mnuSalePending', 'mnuStockInVoucher', 'mnuStockOutVoucher', 'mnuModifyBackDateVouchers', 'mnuTransDateChange', 'mnuTransferPartyInvoices', 'mnuTransferAccData', 'mnuPartyBillPaidinfo'], ARRAY['mnuUtil_Daily']),
    ('data_stockinfo', ARRAY['mnuInvPurchase', 'mnuInv_PReturnVoucher', 'mnuInvSales', 'mnuInv_SRVoucher', 'mnuNetCashSale', 'mnuSalePending', 'mnuStockInVoucher', 'mnuStockOutVoucher', 'mnuTransDateChange', 'mnuTransferProductsData'], ARRAY[]::TEXT[]),
    ('employees', ARRAY['mnuEmployeesInfo'], ARRAY[]::TEXT[]),
    ('gen_areainfo', ARRAY['mnuGeneralArea'], ARRAY[]::TEXT[]),
    ('gen_businessunitsinfo', ARRAY[]::TEXT[], ARRAY['*']),
    ('gen_categoryinfo', ARRAY['mnuGeneralCategoryInfo'], ARRAY[]::TEXT[]),
    ('gen_chargesinfo', ARRAY['mnuChargesInfo'], ARRAY[]::TEXT[]),
    ('gen_companyinfo', ARRAY['mnuGenralCompanyInfo'], ARRAY[]::TEXT[]),
    ('gen_groupinfo', ARRAY['mnuGenralGroupsInfo'], ARRAY[]::TEXT[]),
    ('gen_leavetypesinfo', ARRAY['mnuLeaveTypeInfo'], ARRAY[]::TEXT[]),
    ('gen_partiesinfo', ARRAY['mnuAccReceiveables', 'mnuAccPayables', 'mnuPartyAreaSectorChange'], ARRAY[]::TEXT[]),
    ('gen_partytypesinfo', ARRAY[]::TEXT[], ARRAY['*']),
    ('gen_patientsinfo', ARRAY['mnuPatientInfo', 'mnuHospitalBirth', 'mnuHospitalDeath', 'mnuPatientAdmitInfo', 'mnuHospitalService', 'mnuHospitalService2', 'mnuPatientTestsDetail2', 'mnuPatientTestsDetail', 'mnuHospitalPanelIndoor', 'mnuHospitalPanelOPD', 'mnuPatientTreatmentInfo', 'mnuPatientFollowupInfo', 'mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3'], ARRAY[]::TEXT[]),
    ('gen_productsinfo', ARRAY['mnuGeneralProducts', 'mnuInvPurchase', 'mnuProductGroupCategoryShifting', 'mnuProductOrderInfo'], ARRAY[]::TEXT[]),
    ('gen_receipttypesinfo', ARRAY[]::TEXT[], ARRAY['mnuRecTypeInfo']),
    ('gen_regioninfo', ARRAY['mnuGeneralRegion'], ARRAY[]::TEXT[]),
    ('gen_roominfo', ARRAY['mnuRoomInfo'], ARRAY[]::TEXT[]),
    ('gen_sectorinfo', ARRAY['mnuGeneralSectors'], ARRAY[]::TEXT[]),
    ('gen_shiftinfo', ARRAY['mnuGeneralShift'], ARRAY[]::TEXT[]),
    ('gen_staffgroups', ARRAY['mnuStaffGroupInfo'], ARRAY[]::TEXT[]),
    ('gen_storeinfo', ARRAY[]::TEXT[], ARRAY['*']),
    ('gen_testcategoryinfo', ARRAY['mnuTestCategoryInfo'], ARRAY[]::TEXT[]),
    ('gen_testsinfo', ARRAY['mnuLabTestInfo'], ARRAY[]::TEXT[]),
    ('gen_unitcategoriesinfo', ARRAY['mnuGeneralUnitsInfo'], ARRAY[]::TEXT[]),
    ('gen_units', ARRAY['mnuGeneralUnitsInfo'], ARRAY[]::TEXT[]),
    ('groups', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('ledgertotalsleft', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('ledgertotalsqueue', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('monthlybalances', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('orders', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('packages', ARRAY['mnuPackageInfo', 'mnuPackageDetail'], ARRAY[]::TEXT[]),
    ('packagesdetail', ARRAY['mnuPackageDetail'], ARRAY[]::TEXT[]),
    ('panelcompany', ARRAY['mnuGenralPanelCompanyInfo'], ARRAY[]::TEXT[]),
    ('productratequeue', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('productratetotals', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('sessionbalances', ARRAY['mnuAccCOA', 'mnuAccReceiveables', 'mnuAccPayables', 'mnuEmployeesInfo'], ARRAY['mnuAccOpening', 'mnuUtil_Session']),
    ('sessionbalancesinc', ARRAY[]::TEXT[], ARRAY['mnuUtil_Session']),
    ('sessioninfo', ARRAY[]::TEXT[], ARRAY['mnuUtil_Session']),
    ('sessiontotals', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('stockbalances', ARRAY['mnuInvStockOpening', 'mnuGeneralProducts'], ARRAY['mnuUtil_Session']),
    ('stockdaytotals', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('stocktotalsqueue', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('tablerelationships', ARRAY[]::TEXT[], ARRAY['*']),
    ('voucher', ARRAY['mnuAccCPV', 'mnuAccCRV', 'mnuAccJV', 'mnuBankJV', 'mnuBPVoucher', 'mnuBRVoucher', 'mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3', 'mnuHospitalService', 'mnuHospitalPanelIndoor', 'mnuHospitalPanelOPD', 'mnuInvPurchase', 'mnuInv_PReturnVoucher', 'mnuInvSales', 'mnuInv_SRVoucher', 'mnuNetCashSale', 'mnuSalePending', 'mnuStockInVoucher', 'mnuStockOutVoucher', 'mnuTransDateChange', 'mnuStaffAdvanceVoucher', 'mnuStaffLoanVoucher', 'mnuStaffRefundVoucher', 'mnuStaffPayRollVoucher'], ARRAY['mnuUtil_Session']),
    ('voucherdetails', ARRAY['mnuAccCPV', 'mnuAccCRV', 'mnuAccJV', 'mnuBankJV', 'mnuBPVoucher', 'mnuBRVoucher', 'mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3', 'mnuHospitalService', 'mnuHospitalPanelIndoor', 'mnuHospitalPanelOPD', 'mnuInvPurchase', 'mnuInv_PReturnVoucher', 'mnuInvSales', 'mnuInv_SRVoucher', 'mnuNetCashSale', 'mnuSalePending', 'mnuStockInVoucher', 'mnuStockOutVoucher', 'mnuTransferAccData', 'mnuStaffAdvanceVoucher', 'mnuStaffLoanVoucher', 'mnuStaffRefundVoucher', 'mnuStaffPayRollVoucher'], ARRAY['mnuUtil_Session'])
$$;
-- What the employee `code` may write, table by table: the operations (add new 2, edit 4, delete
-- 8) he holds on the windows that write each table (sec_TableWindows), as his letters give them
-- (sec_Letters); a window of DoorKeys gives every one of them with the right to open it.
CREATE FUNCTION sec_WritesOf(code INTEGER) RETURNS JSONB LANGUAGE plpgsql STABLE AS $$
DECLARE
    letters TEXT := left(sec_Letters(code), 500);
BEGIN
    RETURN (SELECT COALESCE(jsonb_object_agg(w.TableName, w.Operations), '{}')
            FROM (SELECT t.TableName, bit_or(CASE WHEN k.MenuKey = '*' THEN 14
                                                  WHEN NOT k.Door THEN sec_Operations(substr(letters, p.Position, 1)) & 14
                                                  WHEN (sec_Operations(substr(letters, p.Position, 1)) & 1) = 1 THEN 14
                                                  ELSE 0 END) AS Operations
                  FROM sec_TableWindows() t
                  CROSS JOIN LATERAL (SELECT m, false FROM unnest(t.MenuKeys) m
                                      UNION ALL SELECT d, true FROM unnest(t.DoorKeys) d) AS k(MenuKey, Door)
                  LEFT JOIN (SELECT upper(sec_Unscrambled(o.MenuName)) AS MenuKey, MIN(o.ObjectId) AS Position
                             FROM sec_RightsObjects o GROUP BY 1) p ON p.MenuKey = upper(k.MenuKey)
                  WHERE k.MenuKey = '*' OR p.Position IS NOT NULL
                  GROUP BY t.TableName) w
            WHERE w.Operations <> 0);
END
$$;
-- The rights or the rights objects changed: what each logged-on employee may write is worked out
-- anew.
CREATE FUNCTION sec_RightsChanged() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    UPDATE sec_Sessions SET Writes = sec_WritesOf(EmployeeCode);
    RETURN NULL;
END
$$;
-- refused when the session has logged nobody on.
CREATE FUNCTION sec_LoggedOn(OUT code INTEGER, OUT host TEXT, OUT writes JSONB) LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    SELECT s.EmployeeCode, COALESCE(s.HostName, current_setting('application_name')), s.Writes
    INTO code, host, writes FROM sec_Sessions s
    WHERE s.Token = current_setting('medivane.session', true) AND s.ProcessID = pg_backend_pid()
      AND CAST(s.ProcessKey AS TEXT) = current_setting('medivane.process', true);
    IF NOT FOUND THEN
        PERFORM sec_Refuse('Nothing Can Be Saved: This Workstation Has Not Logged On To The Server. Please Log On Again.', 'Login Information');
    END IF;
END
$$;
-- A statement of this session that writes `table_name` (`operation` INSERT, UPDATE or DELETE):
-- refused unless the employee logged on may write it (above).
CREATE FUNCTION sec_WriteAllowed(table_name TEXT, operation TEXT) RETURNS void LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    me RECORD;
BEGIN
    SELECT * INTO me FROM sec_LoggedOn();
    IF (COALESCE(CAST(COALESCE(me.writes, sec_WritesOf(me.code)) ->> table_name AS INTEGER), 0)
        & CASE operation WHEN 'INSERT' THEN 6 WHEN 'DELETE' THEN 12 ELSE 14 END) = 0 THEN
        PERFORM sec_Refuse('You Have No Rights To ' || CASE operation WHEN 'INSERT' THEN 'Add To' WHEN 'DELETE' THEN 'Delete From' ELSE 'Change' END
                           || ' ' || table_name || ': None Of The Windows That Write It Lets You.', 'Rights');
    END IF;
END
$$;
-- The gate before every statement that writes a table of the workstations' role. The statements
-- of the schema's own triggers (the totals of the ledger and the stock), and those of a session or
-- a function that acts as the owner (the owner's functions check what they write themselves; the
-- steps, a restore), pass: the workstations' role can make no trigger or function of its own.
CREATE FUNCTION sec_Gate() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF pg_trigger_depth() = 1 AND NOT pg_has_role(current_user, 'pg_database_owner', 'MEMBER') THEN
        PERFORM sec_WriteAllowed(TG_TABLE_NAME, TG_OP);
    END IF;
    RETURN NULL;
END
$$;
-- The columns that say who entered a row and from which workstation are the server's: an insert
-- of the workstations' role is stamped with the employee logged on in its session and his
-- workstation's name, whatever it sends; an update never changes them. The columns that say who
-- changed it last: a statement that writes them (an insert or an update naming them) is stamped
-- with its own. What a session acting as the owner writes (a restore's rows, the steps) stands.
-- The entry's trigger names the table's two columns: its entering user's (LoginID, the inventory
-- documents' EntryLoginID, the log rows' LogUserID) and his workstation's.
CREATE FUNCTION sec_StampEntry() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    me RECORD;
    who TEXT := lower(TG_ARGV[0]);
    host TEXT := lower(TG_ARGV[1]);
BEGIN
    IF pg_has_role(current_user, 'pg_database_owner', 'MEMBER') THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        SELECT * INTO me FROM sec_LoggedOn();
        RETURN jsonb_populate_record(NEW, jsonb_build_object(who, me.code, host, me.host));
    END IF;
    RETURN jsonb_populate_record(NEW, jsonb_build_object(who, to_jsonb(OLD) -> who, host,
                                                         to_jsonb(OLD) -> host));
END
$$;
-- Who changed a row last (ModifyID at ModifyHostName): an update naming them, or an insert giving
-- them, is stamped with the employee logged on and his workstation.
CREATE FUNCTION sec_StampChange() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    me RECORD;
BEGIN
    IF pg_has_role(current_user, 'pg_database_owner', 'MEMBER')
       OR (TG_OP = 'INSERT' AND NEW.ModifyID IS NULL AND NEW.ModifyHostName IS NULL) THEN
        RETURN NEW;
    END IF;
    SELECT * INTO me FROM sec_LoggedOn();
    NEW.ModifyID := me.code;
    NEW.ModifyHostName := me.host;
    RETURN NEW;
END
$$;
-- The log-ons whose server process has ended are noted as ended at the last moment the process
-- was known alive (its log-on, its resume or its program's last sign of life, at the latest the
-- server's restart when they were taken before it), and those ended five minutes ago or more go,
-- with those older than 30 days: their tokens act for nobody, whether or not anyone looked in
-- between. Rows another transaction holds are left to it.
CREATE OR REPLACE FUNCTION sec_SweepSessions() RETURNS void LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    restarted TIMESTAMP WITH TIME ZONE := pg_postmaster_start_time();
BEGIN
    UPDATE sec_Sessions s
    SET EndedAt = LEAST(COALESCE(s.SeenAt, s.TakenAt, restarted),
                        CASE WHEN s.TakenAt IS NULL OR s.TakenAt < restarted THEN restarted ELSE clock_timestamp() END)
    WHERE s.Token IN (SELECT x.Token FROM sec_Sessions x
                      WHERE x.EndedAt IS NULL AND NOT sec_ProcessLives(x.ProcessID, x.ProcessKey)
                      FOR UPDATE SKIP LOCKED);
    DELETE FROM sec_Sessions
    WHERE Token IN (SELECT x.Token FROM sec_Sessions x
                    WHERE x.EndedAt < clock_timestamp() - INTERVAL '5 minutes'
                       OR x.LoggedOnAt < LOCALTIMESTAMP - INTERVAL '30 days'
                    FOR UPDATE SKIP LOCKED);
END
$$;
-- The session logged on as `code`: a new random token, kept in the session's own setting, and
-- `resume_digest`, the digest of the secret with which its program takes it up again after a
-- lost connection; the workstation's name as the session gives it now, and what the employee may
-- write.
CREATE OR REPLACE FUNCTION sec_Register(code INTEGER, resume_digest BYTEA) RETURNS void LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    new_token TEXT := replace(CAST(gen_random_uuid() AS TEXT) || CAST(gen_random_uuid() AS TEXT), '-', '');
BEGIN
    PERFORM sec_SweepSessions();
    DELETE FROM sec_Sessions WHERE ProcessID = pg_backend_pid() OR Token = current_setting('medivane.session', true);
    INSERT INTO sec_Sessions (Token, EmployeeCode, ProcessID, LoggedOnAt, ProcessKey, ResumeDigest, TakenAt, EndedAt, HostName, SeenAt, Writes)
    VALUES (new_token, code, pg_backend_pid(), LOCALTIMESTAMP(0), sec_ProcessKey(), resume_digest, clock_timestamp(), NULL,
            current_setting('application_name'), clock_timestamp(), sec_WritesOf(code));
    PERFORM set_config('medivane.session', new_token, false);
END
$$;
-- The seconds the next log-on of `code` from this workstation still waits for his wrong answers
-- there (sec_LogOnFailures): none for the first three, then a second, doubled after each further
-- one, five minutes at most, counted from the last; 0 when it need not wait.
CREATE OR REPLACE FUNCTION sec_LogOnWait(code INTEGER) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
DECLARE
    failures INTEGER;
    last_failed TIMESTAMP WITH TIME ZONE;
    waited NUMERIC;
BEGIN
    SELECT f.Failures, f.LastFailedAt INTO failures, last_failed FROM sec_LogOnFailures f
    WHERE f.EmployeeCode = code AND f.Workstation = sec_Workstation();
    IF NOT FOUND OR failures < 3 OR last_failed < clock_timestamp() - INTERVAL '1 hour' THEN
        RETURN 0;
    END IF;
    waited := EXTRACT(EPOCH FROM clock_timestamp() - last_failed);
    RETURN GREATEST(0, CAST(ceil(LEAST(300, power(2, LEAST(failures, 12) - 3)) - waited) AS INTEGER));
END
$$;
-- The refusal of a log-on that must wait.
CREATE OR REPLACE FUNCTION sec_RefuseWhileWaiting(code INTEGER) RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
    seconds INTEGER := sec_LogOnWait(code);
BEGIN
    IF seconds > 0 THEN
        PERFORM sec_Refuse('Too Many Wrong Passwords Were Given For This Login Name At This Workstation. Please Wait '
                           || seconds || CASE WHEN seconds = 1 THEN ' Second' ELSE ' Seconds' END
                           || ' Before You Try Again.', 'Login Information');
    END IF;
END
$$;
-- A log-on's answer: `hash`, the proof of the password for this process's challenge, with
-- `resume_digest` (the digest of the program's resume secret, in hexadecimal), counted as a
-- wrong answer of the login name's user at this workstation until sec_LogOnVerdict, in a later
-- transaction, finds it right. Nothing is counted for a process without a fresh challenge for
-- that user; a name that must still wait there is refused.
CREATE OR REPLACE FUNCTION sec_LogOnAttempt(login_name TEXT, hash TEXT, resume_digest TEXT) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    code INTEGER := sec_LoginCode(login_name);
BEGIN
    IF code = 0 OR NOT EXISTS (SELECT 1 FROM sec_Challenges WHERE ProcessID = pg_backend_pid() AND EmployeeCode = code
                               AND Proof IS NULL AND IssuedAt >= LOCALTIMESTAMP - INTERVAL '1 minute') THEN
        DELETE FROM sec_Challenges WHERE ProcessID = pg_backend_pid();
        RETURN;
    END IF;
    -- The user's count at this workstation, its row locked first: answers given at once are
    -- counted one after the other.
    INSERT INTO sec_LogOnFailures (EmployeeCode, Workstation, Failures, LastFailedAt)
    VALUES (code, sec_Workstation(), 0, '-infinity')
    ON CONFLICT (EmployeeCode, Workstation) DO UPDATE SET EmployeeCode = excluded.EmployeeCode;
    PERFORM sec_RefuseWhileWaiting(code);
    UPDATE sec_LogOnFailures
    SET Failures = CASE WHEN LastFailedAt < clock_timestamp() - INTERVAL '1 hour' THEN 1 ELSE Failures + 1 END,
        LastFailedAt = clock_timestamp()
    WHERE EmployeeCode = code AND Workstation = sec_Workstation();
    UPDATE sec_Challenges SET Proof = hash, ResumeDigest = sec_ResumeDigest(resume_digest), AttemptXact = pg_current_xact_id()
    WHERE ProcessID = pg_backend_pid();
END
$$;
-- Logs the session on when the answer sec_LogOnAttempt counted, in a transaction that has
-- committed, answers this process's challenge: the user's code (his wrong answers at this
-- workstation forgotten), else 0. The challenge is used up.
CREATE OR REPLACE FUNCTION sec_LogOnVerdict() RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    answer RECORD;
BEGIN
    SELECT EmployeeCode, Nonce, Proof, ResumeDigest, AttemptXact INTO answer
    FROM sec_Challenges WHERE ProcessID = pg_backend_pid() FOR UPDATE;
    IF NOT FOUND OR answer.Proof IS NULL OR pg_xact_status(answer.AttemptXact) IS DISTINCT FROM 'committed' THEN
        RETURN 0;
    END IF;
    DELETE FROM sec_Challenges WHERE ProcessID = pg_backend_pid();
    IF NOT sec_ProofAnswers(answer.EmployeeCode, answer.Nonce, answer.Proof)
       OR NOT EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = answer.EmployeeCode AND COALESCE(Discontinue, 0) = 0) THEN
        RETURN 0;
    END IF;
    DELETE FROM sec_LogOnFailures WHERE EmployeeCode = answer.EmployeeCode AND Workstation = sec_Workstation();
    PERFORM sec_Register(answer.EmployeeCode, answer.ResumeDigest);
    RETURN answer.EmployeeCode;
END
$$;
-- A server session opened again after the workstation's connection was lost takes up the log-on
-- of the session it lost: the row of `token_held` moves to this server process when `secret`
-- (in hexadecimal) is the one whose digest the row keeps, which that workstation's program alone
-- holds; the row then keeps `next_digest`, for the next resume. False when no row holds the
-- token, the secret is not its own, or its process ended more than five minutes ago (its last
-- sign of life, sec_SweepSessions: the resume itself finds it, whether or not another log-on
-- came between).
CREATE OR REPLACE FUNCTION sec_Resume(token_held TEXT, secret TEXT, next_digest TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    kept BYTEA;
BEGIN
    IF COALESCE(token_held, '') = '' OR sec_ResumeDigest(secret) IS NULL OR sec_ResumeDigest(next_digest) IS NULL THEN
        RETURN false;
    END IF;
    PERFORM sec_SweepSessions();
    SELECT ResumeDigest INTO kept FROM sec_Sessions WHERE Token = token_held FOR UPDATE;
    IF NOT FOUND OR kept IS DISTINCT FROM digest(sec_ResumeDigest(secret), 'sha256') THEN
        RETURN false;
    END IF;
    DELETE FROM sec_Sessions WHERE ProcessID = pg_backend_pid() AND Token <> token_held;
    UPDATE sec_Sessions
    SET ProcessID = pg_backend_pid(), ProcessKey = sec_ProcessKey(),
        ResumeDigest = sec_ResumeDigest(next_digest), TakenAt = clock_timestamp(), EndedAt = NULL,
        SeenAt = clock_timestamp(), Writes = sec_WritesOf(EmployeeCode)
    WHERE Token = token_held;
    PERFORM set_config('medivane.session', token_held, false);
    RETURN true;
END
$$;
CREATE TRIGGER tr_Accounts_Gate BEFORE INSERT OR UPDATE OR DELETE ON Accounts FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_CompanyInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON CompanyInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_DailyAccountBalances_Gate BEFORE INSERT OR UPDATE OR DELETE ON DailyAccountBalances FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_DailyBalances_Gate BEFORE INSERT OR UPDATE OR DELETE ON DailyBalances FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_AttendanceDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_AttendanceDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_AttendanceInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_AttendanceInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_EmpAdvanceDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_EmpAdvanceDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_EmpAdvanceInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_EmpAdvanceInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_EmpPayRollDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_EmpPayRollDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_EmpPayRollInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_EmpPayRollInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_EmpSalaryInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_EmpSalaryInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_MFGConsumptionDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_MFGConsumptionDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_MFGInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_MFGInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_MFGWastageDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_MFGWastageDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_Panelinfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_Panelinfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_PatientAdmitInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_PatientAdmitInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_PatientBirthInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_PatientBirthInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_PatientChargesDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_PatientChargesDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_PatientDeathInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_PatientDeathInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_PatientFollowupInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_PatientFollowupInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_PatientReceiptsDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_PatientReceiptsDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_PatientTestsDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_PatientTestsDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_PatientTestsInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_PatientTestsInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_PatientTreatmentInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_PatientTreatmentInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_ReceiptDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_ReceiptDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_ReceiptsInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_ReceiptsInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_ReceiptsInfoLog_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_ReceiptsInfoLog FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_SalesDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_SalesDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_SalesInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_SalesInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_StockInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON data_StockInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_Employees_Gate BEFORE INSERT OR UPDATE OR DELETE ON Employees FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_AreaInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_AreaInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_BusinessUnitsInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_BusinessUnitsInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_CategoryInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_CategoryInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_ChargesInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_ChargesInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_CompanyInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_CompanyInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_GroupInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_GroupInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_LeaveTypesInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_LeaveTypesInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_PartiesInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_PartiesInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_PartyTypesInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_PartyTypesInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_PatientsInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_PatientsInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_ProductsInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_ProductsInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_ReceiptTypesInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_ReceiptTypesInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_RegionInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_RegionInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_RoomInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_RoomInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_SectorInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_SectorInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_ShiftInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_ShiftInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_StaffGroups_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_StaffGroups FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_StoreInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_StoreInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_TestCategoryInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_TestCategoryInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_TestsInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_TestsInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_UnitCategoriesInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_UnitCategoriesInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_gen_Units_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_Units FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_Groups_Gate BEFORE INSERT OR UPDATE OR DELETE ON Groups FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_LedgerTotalsLeft_Gate BEFORE INSERT OR UPDATE OR DELETE ON LedgerTotalsLeft FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_LedgerTotalsQueue_Gate BEFORE INSERT OR UPDATE OR DELETE ON LedgerTotalsQueue FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_MonthlyBalances_Gate BEFORE INSERT OR UPDATE OR DELETE ON MonthlyBalances FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_Orders_Gate BEFORE INSERT OR UPDATE OR DELETE ON Orders FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_Packages_Gate BEFORE INSERT OR UPDATE OR DELETE ON Packages FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_PackagesDetail_Gate BEFORE INSERT OR UPDATE OR DELETE ON PackagesDetail FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_PanelCompany_Gate BEFORE INSERT OR UPDATE OR DELETE ON PanelCompany FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_ProductRateQueue_Gate BEFORE INSERT OR UPDATE OR DELETE ON ProductRateQueue FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_ProductRateTotals_Gate BEFORE INSERT OR UPDATE OR DELETE ON ProductRateTotals FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_SessionBalances_Gate BEFORE INSERT OR UPDATE OR DELETE ON SessionBalances FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_SessionBalancesInc_Gate BEFORE INSERT OR UPDATE OR DELETE ON SessionBalancesInc FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_SessionInfo_Gate BEFORE INSERT OR UPDATE OR DELETE ON SessionInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_SessionTotals_Gate BEFORE INSERT OR UPDATE OR DELETE ON SessionTotals FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_StockBalances_Gate BEFORE INSERT OR UPDATE OR DELETE ON StockBalances FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_StockDayTotals_Gate BEFORE INSERT OR UPDATE OR DELETE ON StockDayTotals FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_StockTotalsQueue_Gate BEFORE INSERT OR UPDATE OR DELETE ON StockTotalsQueue FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_TableRelationships_Gate BEFORE INSERT OR UPDATE OR DELETE ON TableRelationships FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_Voucher_Gate BEFORE INSERT OR UPDATE OR DELETE ON Voucher FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_VoucherDetails_Gate BEFORE INSERT OR UPDATE OR DELETE ON VoucherDetails FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE TRIGGER tr_data_Panelinfo_StampEntry BEFORE INSERT OR UPDATE OF LoginID, HostName ON data_Panelinfo FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('LoginID', 'HostName');
CREATE TRIGGER tr_data_Panelinfo_StampChange BEFORE INSERT OR UPDATE OF ModifyID, ModifyHostName ON data_Panelinfo FOR EACH ROW EXECUTE FUNCTION sec_StampChange();
CREATE TRIGGER tr_data_PatientAdmitInfo_StampEntry BEFORE INSERT OR UPDATE OF LoginID, HostName ON data_PatientAdmitInfo FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('LoginID', 'HostName');
CREATE TRIGGER tr_data_PatientAdmitInfo_StampChange BEFORE INSERT OR UPDATE OF ModifyID, ModifyHostName ON data_PatientAdmitInfo FOR EACH ROW EXECUTE FUNCTION sec_StampChange();
CREATE TRIGGER tr_data_PatientBirthInfo_StampEntry BEFORE INSERT OR UPDATE OF LoginID, HostName ON data_PatientBirthInfo FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('LoginID', 'HostName');
CREATE TRIGGER tr_data_PatientBirthInfo_StampChange BEFORE INSERT OR UPDATE OF ModifyID, ModifyHostName ON data_PatientBirthInfo FOR EACH ROW EXECUTE FUNCTION sec_StampChange();
CREATE TRIGGER tr_data_PatientDeathInfo_StampEntry BEFORE INSERT OR UPDATE OF LoginID, HostName ON data_PatientDeathInfo FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('LoginID', 'HostName');
CREATE TRIGGER tr_data_PatientDeathInfo_StampChange BEFORE INSERT OR UPDATE OF ModifyID, ModifyHostName ON data_PatientDeathInfo FOR EACH ROW EXECUTE FUNCTION sec_StampChange();
CREATE TRIGGER tr_data_PatientFollowupInfo_StampEntry BEFORE INSERT OR UPDATE OF LoginID, HostName ON data_PatientFollowupInfo FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('LoginID', 'HostName');
CREATE TRIGGER tr_data_PatientTestsInfo_StampEntry BEFORE INSERT OR UPDATE OF LoginID, HostName ON data_PatientTestsInfo FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('LoginID', 'HostName');
CREATE TRIGGER tr_data_PatientTreatmentInfo_StampEntry BEFORE INSERT OR UPDATE OF LoginID, HostName ON data_PatientTreatmentInfo FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('LoginID', 'HostName');
CREATE TRIGGER tr_data_ReceiptsInfo_StampEntry BEFORE INSERT OR UPDATE OF LoginID, HostName ON data_ReceiptsInfo FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('LoginID', 'HostName');
CREATE TRIGGER tr_data_ReceiptsInfo_StampChange BEFORE INSERT OR UPDATE OF ModifyID, ModifyHostName ON data_ReceiptsInfo FOR EACH ROW EXECUTE FUNCTION sec_StampChange();
CREATE TRIGGER tr_data_ReceiptsInfoLog_StampEntry BEFORE INSERT OR UPDATE OF LogUserID, LogHostName ON data_ReceiptsInfoLog FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('LogUserID', 'LogHostName');
CREATE TRIGGER tr_data_SalesInfo_StampEntry BEFORE INSERT OR UPDATE OF EntryLoginID, HostName ON data_SalesInfo FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('EntryLoginID', 'HostName');
CREATE TRIGGER tr_data_SalesInfo_StampChange BEFORE INSERT OR UPDATE OF ModifyID, ModifyHostName ON data_SalesInfo FOR EACH ROW EXECUTE FUNCTION sec_StampChange();
CREATE TRIGGER tr_gen_PatientsInfo_StampEntry BEFORE INSERT OR UPDATE OF LoginID, HostName ON gen_PatientsInfo FOR EACH ROW EXECUTE FUNCTION sec_StampEntry('LoginID', 'HostName');
CREATE TRIGGER tr_gen_PatientsInfo_StampChange BEFORE INSERT OR UPDATE OF ModifyID, ModifyHostName ON gen_PatientsInfo FOR EACH ROW EXECUTE FUNCTION sec_StampChange();
CREATE TRIGGER tr_LoginInfo_RightsChanged AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON LoginInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_RightsChanged();
CREATE TRIGGER tr_sec_RightsObjects_RightsChanged AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON sec_RightsObjects FOR EACH STATEMENT EXECUTE FUNCTION sec_RightsChanged();
-- [end]
