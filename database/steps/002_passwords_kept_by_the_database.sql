-- The users' passwords leave Employees for a table of their own, sec_Passwords, which on
-- PostgreSQL only the owner of the schema reads; PostgreSQL also gets the employee logged on in
-- each server session (sec_Sessions) and the owner's functions through which the workstations'
-- role logs on and changes passwords, rights and logins. The hashes move as they are. After the
-- steps the workstations' role is given its rights again (the owner's default privileges would
-- give it the new tables' rows).
CREATE TABLE IF NOT EXISTS sec_Passwords (
    EmployeeCode INTEGER NOT NULL PRIMARY KEY,
    Password TEXT NOT NULL
);
INSERT INTO sec_Passwords (EmployeeCode, Password)
SELECT e.EmployeeCode, e.Password FROM Employees e
WHERE e.EmployeeCode IS NOT NULL AND COALESCE(e.Password, '') <> ''
  AND NOT EXISTS (SELECT 1 FROM sec_Passwords p WHERE p.EmployeeCode = e.EmployeeCode);
-- [sqlite]
PRAGMA legacy_alter_table = ON;
ALTER TABLE Employees RENAME TO Employees_before;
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
INSERT INTO Employees (EmployeeID, EmployeeCode, EmployeeName, FatherName, Address, AddressPresent, BankAccountNo, HomePhone, MobilePhone, NICNO, DateofBirth, DateofAppointment, DateofJoining, Desgination, Qualifications, Email, Remarks, LoginName, MonthlySalary, SalariedEmployee, Salesman, IsTech, DailyWorkHours, OverTimePerHour, BusinessUnitID, StaffGroupID, Discontinue, AccountNo)
SELECT EmployeeID, EmployeeCode, EmployeeName, FatherName, Address, AddressPresent, BankAccountNo, HomePhone, MobilePhone, NICNO, DateofBirth, DateofAppointment, DateofJoining, Desgination, Qualifications, Email, Remarks, LoginName, MonthlySalary, SalariedEmployee, Salesman, IsTech, DailyWorkHours, OverTimePerHour, BusinessUnitID, StaffGroupID, Discontinue, AccountNo FROM Employees_before;
UPDATE sqlite_sequence SET seq = max(seq, COALESCE((SELECT b.seq FROM sqlite_sequence b WHERE b.name = 'Employees_before'), 0)) WHERE name = 'Employees';
DROP TABLE Employees_before;
PRAGMA legacy_alter_table = OFF;
CREATE UNIQUE INDEX ux_Employees_Code ON Employees (EmployeeCode);
CREATE INDEX ix_Employees_Name ON Employees (EmployeeName);
CREATE INDEX ix_Employees_Login ON Employees (LoginName);
CREATE INDEX ix_Employees_Group ON Employees (StaffGroupID);
CREATE INDEX ix_Employees_Account ON Employees (AccountNo);
-- [end]
-- [postgresql]
ALTER TABLE Employees DROP COLUMN IF EXISTS Password;
-- The employee logged on in each server session: the log-on functions below add a row with a
-- random token and keep the token in the session's own setting medivane.session; the account
-- functions act for the employee whose row names that token (a workstation whose connection was
-- lost sets it again on its new session). Only the owner of the schema reads or writes it. Rows
-- older than 30 days go at every log-on, with the earlier ones of the same server process.
CREATE TABLE IF NOT EXISTS sec_Sessions (
    Token TEXT NOT NULL PRIMARY KEY,
    EmployeeCode INTEGER NOT NULL,
    ProcessID INTEGER NOT NULL,
    LoggedOnAt TIMESTAMP(0) NOT NULL
);

-- The rights kept by the database itself. The workstations' role reads the rights but writes
-- none of them, nor a password: the windows change them through the functions below, which are
-- owned by the owner of the schema (SECURITY DEFINER) and check, for the employee logged on in
-- the server session, what the windows check (a session of the owner or of a superuser, which
-- may write the tables itself, names the employee it acts for). A refusal is raised with the
-- SQLSTATE MV001, the window's message as its text and the window's title as its detail.
-- The letters' texts are scrambled as the program scrambles them (each character's low five
-- bits turned; '`' ends the text, random letters after it fill a fixed width).
CREATE OR REPLACE FUNCTION sec_Turned(t TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    turned TEXT := '';
    i INTEGER;
BEGIN
    FOR i IN 1 .. COALESCE(length(t), 0) LOOP
        turned := turned || chr(ascii(substr(t, i, 1)) # 31);
    END LOOP;
    RETURN turned;
END
$$;
CREATE OR REPLACE FUNCTION sec_Unscrambled(t TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RETURN sec_Turned(split_part(COALESCE(t, ''), '`', 1));
END
$$;
CREATE OR REPLACE FUNCTION sec_Scrambled(t TEXT, width INTEGER) RETURNS TEXT LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    s TEXT := sec_Turned(left(COALESCE(t, ''), width));
BEGIN
    IF length(s) < width THEN
        s := s || '`';
    END IF;
    WHILE length(s) < width LOOP
        s := s || chr(97 + CAST(floor(random() * 26) AS INTEGER));
    END LOOP;
    RETURN s;
END
$$;
-- A rights string as stored: its letters scrambled at their own length.
CREATE OR REPLACE FUNCTION sec_Stored(letters TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RETURN CASE WHEN COALESCE(letters, '') = '' THEN '`' ELSE sec_Turned(letters) END;
END
$$;
-- The operations of a letter, one bit each: allowed 1, add new 2, edit 4, delete 8, print 16.
CREATE OR REPLACE FUNCTION sec_Operations(letter TEXT) RETURNS INTEGER LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF length(letter) = 1 AND ascii(upper(letter)) BETWEEN 65 AND 81 THEN
        RETURN (ARRAY[1, 3, 5, 9, 17, 7, 11, 19, 13, 21, 25, 15, 23, 0, 27, 29, 31])[ascii(upper(letter)) - 64];
    END IF;
    RETURN 0;
END
$$;
-- The letter's position of a menu key: the lowest ObjectId that names it.
CREATE OR REPLACE FUNCTION sec_Position(menu_key TEXT) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN (SELECT MIN(ObjectId) FROM sec_RightsObjects
            WHERE upper(sec_Unscrambled(MenuName)) = upper(menu_key));
END
$$;
-- The operations a user holds on a menu key, as the rights look-up reads them.
CREATE OR REPLACE FUNCTION sec_FormOperations(code INTEGER, menu_key TEXT) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
DECLARE
    stored TEXT;
    at INTEGER;
BEGIN
    SELECT RightsString INTO stored FROM LoginInfo WHERE EmployeeCode = code;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    at := sec_Position(menu_key);
    IF at IS NULL OR at < 1 THEN
        RETURN 0;
    END IF;
    RETURN sec_Operations(substr(sec_Unscrambled(left(COALESCE(stored, ''), 500)), at, 1));
END
$$;
-- The letters that decide what a user holds: his rights row, and for the administrator who has
-- none yet, every right.
CREATE OR REPLACE FUNCTION sec_Letters(code INTEGER) RETURNS TEXT LANGUAGE plpgsql STABLE AS $$
DECLARE
    stored TEXT;
BEGIN
    SELECT RightsString INTO stored FROM LoginInfo WHERE EmployeeCode = code;
    IF FOUND THEN
        RETURN sec_Unscrambled(stored);
    END IF;
    IF code = 1 THEN
        RETURN repeat('Q', COALESCE((SELECT MAX(ObjectId) FROM sec_RightsObjects), 0));
    END IF;
    RETURN '';
END
$$;
-- True when `letters` grant nothing that `holder` does not grant too (the first 500 count).
CREATE OR REPLACE FUNCTION sec_HeldBy(letters TEXT, holder TEXT) RETURNS BOOLEAN LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    i INTEGER;
BEGIN
    FOR i IN 1 .. LEAST(500, GREATEST(length(letters), length(holder))) LOOP
        IF (sec_Operations(substr(letters, i, 1)) & ~sec_Operations(substr(holder, i, 1))) <> 0 THEN
            RETURN false;
        END IF;
    END LOOP;
    RETURN true;
END
$$;
-- True when the letters `after` give, beyond `before`, a right that `acting` does not hold.
CREATE OR REPLACE FUNCTION sec_GivesMore(after TEXT, before TEXT, acting TEXT) RETURNS BOOLEAN LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    i INTEGER;
BEGIN
    FOR i IN 1 .. LEAST(500, GREATEST(length(after), length(before))) LOOP
        IF ((sec_Operations(substr(after, i, 1)) & ~sec_Operations(substr(before, i, 1)))
            & ~sec_Operations(substr(acting, i, 1))) <> 0 THEN
            RETURN true;
        END IF;
    END LOOP;
    RETURN false;
END
$$;
CREATE OR REPLACE FUNCTION sec_Refuse(message TEXT, title TEXT) RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'MV001', MESSAGE = message, DETAIL = title;
END
$$;
-- The employee a statement of this server session acts for: the one its log-on registered, 0
-- when it logged nobody on. A session of the owner or of a superuser names him itself.
CREATE OR REPLACE FUNCTION sec_Actor(acting INTEGER) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolsuper)
       OR pg_has_role(session_user, (SELECT datdba FROM pg_database WHERE datname = current_database()), 'MEMBER') THEN
        RETURN COALESCE(acting, 0);
    END IF;
    RETURN COALESCE((SELECT EmployeeCode FROM sec_Sessions
                     WHERE Token = current_setting('medivane.session', true)), 0);
END
$$;
-- Who may change a user's account (login name, password, rights, whether he is discontinued
-- or there at all), on the rights of "Users Management": a user without a rights row only with
-- ADD NEW, any other only with EDIT; no account that holds a right the actor does not hold
-- (his own aside); no right given that the actor does not hold. `letters` NULL: the rights stay.
CREATE OR REPLACE FUNCTION sec_CheckAccountChange(actor INTEGER, target INTEGER, letters TEXT) RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
    acting TEXT;
    before TEXT;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM LoginInfo WHERE EmployeeCode = target) THEN
        IF (sec_FormOperations(actor, 'mnuSecurityLoginInfo') & 2) = 0 THEN
            PERFORM sec_Refuse('You Have No Rights To Add A New User.', 'Users Management');
        END IF;
    ELSIF (sec_FormOperations(actor, 'mnuSecurityLoginInfo') & 4) = 0 THEN
        PERFORM sec_Refuse('You Have No Rights To Change A User''s Account.', 'Users Management');
    END IF;
    acting := sec_Letters(actor);
    before := sec_Letters(target);
    IF target <> actor AND NOT sec_HeldBy(before, acting) THEN
        PERFORM sec_Refuse('This User Holds Rights You Do Not Hold, So You Can Not Change His Account.', 'Users Management');
    END IF;
    IF letters IS NOT NULL AND sec_GivesMore(letters, before, acting) THEN
        PERFORM sec_Refuse('You Can Not Give Rights You Do Not Hold Yourself.', 'Users Management');
    END IF;
END
$$;
-- The users who can still log in and hold every right on both "Users Management" and "Group
-- Management": not discontinued, with a login name and a password (the administrator also
-- without one: he sets it at his first login).
CREATE OR REPLACE FUNCTION sec_FullRightsHolders() RETURNS INTEGER LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    users_at INTEGER := sec_Position('mnuSecurityLoginInfo');
    groups_at INTEGER := sec_Position('mnuSecurityGroupsManagement');
    holders INTEGER := 0;
    letters TEXT;
    e RECORD;
BEGIN
    IF users_at IS NULL OR groups_at IS NULL THEN
        RETURN 0;
    END IF;
    FOR e IN SELECT m.EmployeeCode FROM Employees m
             WHERE m.EmployeeCode IS NOT NULL AND COALESCE(m.Discontinue, 0) = 0
               AND trim(COALESCE(m.LoginName, '')) <> ''
               AND (m.EmployeeCode = 1 OR EXISTS (SELECT 1 FROM sec_Passwords p
                                                  WHERE p.EmployeeCode = m.EmployeeCode AND p.Password <> '')) LOOP
        letters := sec_Letters(e.EmployeeCode);
        IF sec_Operations(substr(letters, users_at, 1)) = 31 AND sec_Operations(substr(letters, groups_at, 1)) = 31 THEN
            holders := holders + 1;
        END IF;
    END LOOP;
    RETURN holders;
END
$$;
-- A change that leaves no user with every right on the two security windows while one held
-- them before it is refused.
CREATE OR REPLACE FUNCTION sec_KeepFullRights(before INTEGER) RETURNS void LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF before > 0 AND sec_FullRightsHolders() = 0 THEN
        PERFORM sec_Refuse('At Least One Active User Must Keep Every Right On Users Management And Group Management.', 'Users Management');
    END IF;
END
$$;
-- An employee who is a user: a login name or a rights row.
CREATE OR REPLACE FUNCTION sec_IsUser(code INTEGER) RETURNS BOOLEAN LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = code AND trim(COALESCE(LoginName, '')) <> '')
        OR EXISTS (SELECT 1 FROM LoginInfo WHERE EmployeeCode = code);
END
$$;
-- The session logged on as `code`: a new random token, kept in the session's own setting.
CREATE OR REPLACE FUNCTION sec_Register(code INTEGER) RETURNS void LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    new_token TEXT := replace(CAST(gen_random_uuid() AS TEXT) || CAST(gen_random_uuid() AS TEXT), '-', '');
BEGIN
    DELETE FROM sec_Sessions WHERE LoggedOnAt < LOCALTIMESTAMP - INTERVAL '30 days'
        OR ProcessID = pg_backend_pid() OR Token = current_setting('medivane.session', true);
    INSERT INTO sec_Sessions (Token, EmployeeCode, ProcessID, LoggedOnAt)
    VALUES (new_token, code, pg_backend_pid(), LOCALTIMESTAMP(0));
    PERFORM set_config('medivane.session', new_token, false);
END
$$;
-- The one employee of a login name (compared without regard to case) who may log in, 0 when
-- none: unknown, held twice or discontinued.
CREATE OR REPLACE FUNCTION sec_LoginCode(login_name TEXT) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
DECLARE
    named INTEGER;
    found_code INTEGER;
    stopped INTEGER;
BEGIN
    SELECT COUNT(*), MIN(EmployeeCode), MAX(COALESCE(Discontinue, 0)) INTO named, found_code, stopped
    FROM Employees WHERE trim(login_name) <> '' AND LoginName = CAST(trim(login_name) AS CITEXT);
    IF named <> 1 OR stopped <> 0 THEN
        RETURN 0;
    END IF;
    RETURN found_code;
END
$$;
-- What a login needs to hash the password typed for `login_name`: the cost and salt of the
-- stored hash (the hash without its last part); '' for the administrator without a password
-- (he sets it first); NULL when the name logs nobody in.
CREATE OR REPLACE FUNCTION sec_LoginSettings(login_name TEXT) RETURNS TEXT LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    code INTEGER := sec_LoginCode(login_name);
    stored TEXT;
BEGIN
    IF code = 0 THEN
        RETURN NULL;
    END IF;
    SELECT Password INTO stored FROM sec_Passwords WHERE EmployeeCode = code;
    IF COALESCE(stored, '') = '' THEN
        RETURN CASE WHEN code = 1 THEN '' END;
    END IF;
    RETURN regexp_replace(stored, '[^$]*$', '');
END
$$;
-- Logs the session on when `hash` is the stored hash of the login name's user: his code, else 0.
CREATE OR REPLACE FUNCTION sec_LogOn(login_name TEXT, hash TEXT) RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    code INTEGER := sec_LoginCode(login_name);
BEGIN
    IF code = 0 OR COALESCE(hash, '') = ''
       OR NOT EXISTS (SELECT 1 FROM sec_Passwords WHERE EmployeeCode = code AND Password = hash) THEN
        RETURN 0;
    END IF;
    PERFORM sec_Register(code);
    RETURN code;
END
$$;
-- The administrator's first password, set only while he has none (so two workstations cannot
-- both set it); the session is then logged on as him.
CREATE OR REPLACE FUNCTION sec_SetFirstPassword(hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF COALESCE(hash, '') = ''
       OR NOT EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = 1 AND COALESCE(Discontinue, 0) = 0)
       OR EXISTS (SELECT 1 FROM sec_Passwords WHERE EmployeeCode = 1 AND Password <> '') THEN
        RETURN false;
    END IF;
    DELETE FROM sec_Passwords WHERE EmployeeCode = 1;
    INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES (1, hash);
    PERFORM sec_Register(1);
    RETURN true;
END
$$;
-- The cost and salt of the acting user's own stored hash, for him to hash his old password.
CREATE OR REPLACE FUNCTION sec_OwnPasswordSettings(acting INTEGER) RETURNS TEXT LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    RETURN (SELECT regexp_replace(Password, '[^$]*$', '') FROM sec_Passwords
            WHERE EmployeeCode = sec_Actor(acting) AND Password <> '');
END
$$;
-- True when `hash` is the acting user's own stored hash.
CREATE OR REPLACE FUNCTION sec_OwnPasswordIs(acting INTEGER, hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    RETURN COALESCE(hash, '') <> '' AND EXISTS (SELECT 1 FROM sec_Passwords
                                                 WHERE EmployeeCode = sec_Actor(acting) AND Password = hash);
END
$$;
-- Change Password: the acting user's own password, his old one given.
CREATE OR REPLACE FUNCTION sec_ChangeOwnPassword(acting INTEGER, old_hash TEXT, new_hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF COALESCE(new_hash, '') = '' OR NOT sec_OwnPasswordIs(acting, old_hash) THEN
        RETURN false;
    END IF;
    UPDATE sec_Passwords SET Password = new_hash WHERE EmployeeCode = sec_Actor(acting);
    RETURN FOUND;
END
$$;
-- Users Management and Employees Information: a user's password.
CREATE OR REPLACE FUNCTION sec_StorePassword(acting INTEGER, target INTEGER, hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF COALESCE(hash, '') = '' OR NOT EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = target) THEN
        RETURN false;
    END IF;
    PERFORM sec_CheckAccountChange(sec_Actor(acting), target, NULL);
    INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES (target, hash)
    ON CONFLICT (EmployeeCode) DO UPDATE SET Password = excluded.Password;
    RETURN true;
END
$$;
-- Users Management and Employees Information: a user's login name (trimmed; empty is none).
CREATE OR REPLACE FUNCTION sec_StoreLoginName(acting INTEGER, target INTEGER, login_name TEXT) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    wanted TEXT := NULLIF(trim(COALESCE(login_name, '')), '');
    before INTEGER;
BEGIN
    IF (SELECT CAST(LoginName AS TEXT) FROM Employees WHERE EmployeeCode = target) IS NOT DISTINCT FROM wanted THEN
        RETURN;
    END IF;
    before := sec_FullRightsHolders();
    PERFORM sec_CheckAccountChange(sec_Actor(acting), target, NULL);
    IF wanted IS NOT NULL AND EXISTS (SELECT 1 FROM Employees WHERE LoginName = CAST(wanted AS CITEXT) AND EmployeeCode <> target) THEN
        PERFORM sec_Refuse('Login Name Already Exists', 'Repetation Discouraged');
    END IF;
    UPDATE Employees SET LoginName = wanted WHERE EmployeeCode = target;
    PERFORM sec_KeepFullRights(before);
END
$$;
-- Users Management: a user's rights letters (unscrambled).
CREATE OR REPLACE FUNCTION sec_StoreRights(acting INTEGER, target INTEGER, letters TEXT) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    before INTEGER := sec_FullRightsHolders();
BEGIN
    PERFORM sec_CheckAccountChange(sec_Actor(acting), target, COALESCE(letters, ''));
    INSERT INTO LoginInfo (EmployeeCode, RightsString) VALUES (target, sec_Stored(letters))
    ON CONFLICT (EmployeeCode) DO UPDATE SET RightsString = excluded.RightsString;
    PERFORM sec_KeepFullRights(before);
END
$$;
-- Employees Information: an employee discontinued (1) or taken back (0); of a user an account
-- change.
CREATE OR REPLACE FUNCTION sec_SetDiscontinued(acting INTEGER, employee_id INTEGER, stopped INTEGER) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    actor INTEGER := sec_Actor(acting);
    code INTEGER;
    was INTEGER;
    before INTEGER;
BEGIN
    SELECT EmployeeCode, COALESCE(Discontinue, 0) INTO code, was FROM Employees WHERE EmployeeID = employee_id;
    IF NOT FOUND OR was = COALESCE(stopped, 0) THEN
        RETURN;
    END IF;
    IF (sec_FormOperations(actor, 'mnuEmployeesInfo') & 4) = 0 THEN
        PERFORM sec_Refuse('You Have No Rights To Change An Employee.', 'Employees Information');
    END IF;
    before := sec_FullRightsHolders();
    IF code IS NOT NULL AND sec_IsUser(code) THEN
        PERFORM sec_CheckAccountChange(actor, code, NULL);
    END IF;
    UPDATE Employees SET Discontinue = COALESCE(stopped, 0) WHERE EmployeeID = employee_id;
    PERFORM sec_KeepFullRights(before);
END
$$;
-- Employees Information: an employee deleted, his rights and password with him; of a user an
-- account change. The administrator is never deleted.
CREATE OR REPLACE FUNCTION sec_RemoveEmployee(acting INTEGER, employee_id INTEGER) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    actor INTEGER := sec_Actor(acting);
    code INTEGER;
    before INTEGER;
BEGIN
    SELECT EmployeeCode INTO code FROM Employees WHERE EmployeeID = employee_id;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    IF code = 1 THEN
        PERFORM sec_Refuse('Can Not Delete the Administrator Account.', 'Delete Validation');
    END IF;
    IF (sec_FormOperations(actor, 'mnuEmployeesInfo') & 8) = 0 THEN
        PERFORM sec_Refuse('You Have No Rights To Delete An Employee.', 'Employees Information');
    END IF;
    before := sec_FullRightsHolders();
    IF code IS NOT NULL AND sec_IsUser(code) THEN
        PERFORM sec_CheckAccountChange(actor, code, NULL);
    END IF;
    DELETE FROM LoginInfo WHERE EmployeeCode = code;
    DELETE FROM sec_Passwords WHERE EmployeeCode = code;
    DELETE FROM Employees WHERE EmployeeID = employee_id;
    PERFORM sec_KeepFullRights(before);
END
$$;
-- A code no employee holds keeps no rights and no password: a new employee given it starts
-- with none.
CREATE OR REPLACE FUNCTION sec_ForgetCode(code INTEGER) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = code) THEN
        DELETE FROM LoginInfo WHERE EmployeeCode = code;
        DELETE FROM sec_Passwords WHERE EmployeeCode = code;
    END IF;
END
$$;
-- Group Management: a rights group saved (new when `group_id` is 0) with ADD NEW or EDIT; its
-- key.
CREATE OR REPLACE FUNCTION sec_SaveRightsGroup(acting INTEGER, group_id INTEGER, group_name TEXT, letters TEXT) RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    actor INTEGER := sec_Actor(acting);
    saved INTEGER;
BEGIN
    IF COALESCE(group_id, 0) > 0 THEN
        IF (sec_FormOperations(actor, 'mnuSecurityGroupsManagement') & 4) = 0 THEN
            PERFORM sec_Refuse('You Have No Rights To Change A Group.', 'Group Management');
        END IF;
        UPDATE sec_RightsGroups SET GroupName = group_name, RightsString = sec_Stored(letters)
        WHERE GroupID = group_id;
        RETURN group_id;
    END IF;
    IF (sec_FormOperations(actor, 'mnuSecurityGroupsManagement') & 2) = 0 THEN
        PERFORM sec_Refuse('You Have No Rights To Add A New Group.', 'Group Management');
    END IF;
    INSERT INTO sec_RightsGroups (GroupName, RightsString) VALUES (group_name, sec_Stored(letters))
    RETURNING GroupID INTO saved;
    RETURN saved;
END
$$;
-- Group Management: a rights group deleted, with DELETE.
CREATE OR REPLACE FUNCTION sec_DeleteRightsGroup(acting INTEGER, group_id INTEGER) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF (sec_FormOperations(sec_Actor(acting), 'mnuSecurityGroupsManagement') & 8) = 0 THEN
        PERFORM sec_Refuse('You Have No Rights To Delete A Group.', 'Group Management');
    END IF;
    DELETE FROM sec_RightsGroups WHERE GroupID = group_id;
END
$$;
-- The letters of a stored rights string moved to the new positions of their menu keys: `ids`
-- the new positions, `old_at` the old position of each one's key (NULL: a new key, given
-- `for_new`), `widest` the highest new position.
CREATE OR REPLACE FUNCTION sec_Remapped(stored TEXT, ids INTEGER[], old_at INTEGER[], widest INTEGER, for_new TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    counted TEXT := left(sec_Unscrambled(stored), 500);
    letters TEXT := repeat('N', widest);
    letter TEXT;
    i INTEGER;
BEGIN
    FOR i IN 1 .. COALESCE(array_length(ids, 1), 0) LOOP
        IF old_at[i] IS NULL THEN
            letter := for_new;
        ELSIF old_at[i] >= 1 AND old_at[i] <= length(counted) THEN
            letter := substr(counted, old_at[i], 1);
        ELSE
            letter := 'N';
        END IF;
        letters := overlay(letters PLACING letter FROM ids[i] FOR 1);
    END LOOP;
    RETURN letters;
END
$$;
-- The rights objects made again from the numbered menu items (a JSON array of objects with
-- "id", "menu" and "caption"), every user's and group's letters moved along with their keys: a
-- key without a position before gets "N", for the administrator "Q".
CREATE OR REPLACE FUNCTION sec_WriteRightsObjects(items JSONB) RETURNS void LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    ids INTEGER[];
    old_at INTEGER[];
    widest INTEGER;
BEGIN
    SELECT array_agg(x.id ORDER BY x.id), array_agg(sec_Position(x.menu) ORDER BY x.id), COALESCE(MAX(x.id), 0)
    INTO ids, old_at, widest
    FROM jsonb_to_recordset(items) AS x(id INTEGER, menu TEXT, caption TEXT);
    UPDATE LoginInfo SET RightsString = sec_Stored(sec_Remapped(RightsString, ids, old_at, widest,
                                                                CASE WHEN EmployeeCode = 1 THEN 'Q' ELSE 'N' END));
    UPDATE sec_RightsGroups SET RightsString = sec_Stored(sec_Remapped(RightsString, ids, old_at, widest, 'N'));
    DELETE FROM sec_RightsObjects;
    INSERT INTO sec_RightsObjects (ObjectId, ObjectName, ObjectType, MenuName, ObjectLetters)
    SELECT x.id, sec_Scrambled(x.caption, 40), sec_Scrambled('Form', 15), sec_Scrambled(x.menu, 40), sec_Scrambled('NA', 20)
    FROM jsonb_to_recordset(items) AS x(id INTEGER, menu TEXT, caption TEXT);
END
$$;
-- "Rebuild Rights Objects...": with EDIT on "Users Management". `scrambled` false fills the
-- plain twin RightsObjects instead.
CREATE OR REPLACE FUNCTION sec_RebuildRightsObjects(acting INTEGER, items JSONB, scrambled BOOLEAN) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF (sec_FormOperations(sec_Actor(acting), 'mnuSecurityLoginInfo') & 4) = 0 THEN
        PERFORM sec_Refuse('You Have No Rights To Rebuild The Rights Objects.', 'Users Management');
    END IF;
    IF scrambled THEN
        PERFORM sec_WriteRightsObjects(items);
    ELSE
        DELETE FROM RightsObjects;
        INSERT INTO RightsObjects (ObjectId, ObjectName, ObjectType, MenuName, ObjectLetters)
        SELECT x.id, x.caption, 'Form', x.menu, 'NA' FROM jsonb_to_recordset(items) AS x(id INTEGER, menu TEXT, caption TEXT);
    END IF;
END
$$;
-- The first login on a database: the rights objects of the menu when there are none yet, and
-- every right for the administrator who has no rights row.
CREATE OR REPLACE FUNCTION sec_PrepareFirstUse(acting INTEGER, items JSONB) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    actor INTEGER := sec_Actor(acting);
BEGIN
    IF actor = 0 THEN
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM sec_RightsObjects) AND jsonb_array_length(COALESCE(items, '[]')) > 0 THEN
        PERFORM sec_WriteRightsObjects(items);
    END IF;
    IF actor = 1 AND NOT EXISTS (SELECT 1 FROM LoginInfo WHERE EmployeeCode = 1) THEN
        INSERT INTO LoginInfo (EmployeeCode, RightsString)
        VALUES (1, sec_Stored(repeat('Q', COALESCE((SELECT MAX(ObjectId) FROM sec_RightsObjects), 0))));
    END IF;
END
$$;
-- [end]
