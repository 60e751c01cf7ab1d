-- From version 4 to version 5: a login name is held once at most, compared as the login compares
-- it (without regard to case and to the blanks around it). A name that two employees held logged
-- nobody on: it stays with the administrator when he is one of them and is taken from the others,
-- who may be given names again in Users Management.
--
-- PostgreSQL: a log-on proves the password without sending anything that would let another
-- session log on or act as the user. The stored Argon2id hashes become verifiers: the hash's cost
-- and salt, then the stored key, SHA-256 of HMAC-SHA-256(the hash, 'Client Key'), against which
-- the proof that answers a fresh challenge of the server (sec_Challenges) is checked; a stored
-- value that is no Argon2id hash of the program's is left as it is and logs nobody on. A log-on
-- acts only in the server process that made it, and the functions that build the rights objects
-- follow the program's rules. The extension pgcrypto gives the digests.
UPDATE Employees SET LoginName = NULL
WHERE trim(COALESCE(LoginName, '')) <> '' AND COALESCE(EmployeeCode, 0) <> 1
  AND EXISTS (SELECT 1 FROM Employees o WHERE o.EmployeeID <> Employees.EmployeeID
              AND lower(trim(o.LoginName)) = lower(trim(Employees.LoginName)));
CREATE UNIQUE INDEX ux_Employees_LoginName ON Employees (lower(trim(LoginName))) WHERE trim(LoginName) <> '';
-- [postgresql]
CREATE EXTENSION IF NOT EXISTS pgcrypto;
-- A backup of the workstations' role brought forward holds no passwords: their table is made
-- empty, for the restore to keep the live database's.
CREATE TABLE IF NOT EXISTS sec_Passwords (
    EmployeeCode INTEGER NOT NULL PRIMARY KEY,
    Password TEXT NOT NULL
);
UPDATE sec_Passwords
SET Password = regexp_replace(Password, '[^$]*$', '')
    || encode(digest(hmac(CAST('Client Key' AS BYTEA), decode(substring(Password FROM '[^$]*$') || '=', 'base64'), 'sha256'), 'sha256'), 'base64')
WHERE Password ~ '^\$argon2id\$v=19\$m=[0-9]{1,9},t=[0-9]{1,4},p=1\$[A-Za-z0-9+/]{22}\$[A-Za-z0-9+/]{43}$';
-- The challenge of a log-on (or of Change Password's old password) under way in each server
-- process: the random nonce its proof is to answer, for the employee named, given at IssuedAt
-- and good for a minute and one answer. Only the owner of the schema reads or writes it.
CREATE TABLE sec_Challenges (
    ProcessID INTEGER NOT NULL PRIMARY KEY,
    EmployeeCode INTEGER NOT NULL,
    Nonce BYTEA NOT NULL,
    IssuedAt TIMESTAMP(0) NOT NULL
);
DROP FUNCTION IF EXISTS sec_LoginSettings(TEXT);
DROP FUNCTION IF EXISTS sec_OwnPasswordSettings(INTEGER);
-- The employee a statement of this server session acts for: the one its log-on registered in
-- this very server process, 0 when it logged nobody on. A session of the owner or of a superuser
-- names him itself.
CREATE OR REPLACE FUNCTION sec_Actor(acting INTEGER) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolsuper)
       OR pg_has_role(session_user, (SELECT datdba FROM pg_database WHERE datname = current_database()), 'MEMBER') THEN
        RETURN COALESCE(acting, 0);
    END IF;
    RETURN COALESCE((SELECT EmployeeCode FROM sec_Sessions
                     WHERE Token = current_setting('medivane.session', true) AND ProcessID = pg_backend_pid()), 0);
END
$$;
-- The cost and salt of a stored verifier (up to its last '$'), which a workstation hashes the
-- typed password with; NULL for a stored value that is no verifier: an Argon2id hash's cost and
-- salt, then the stored key in base64 (44 characters ending in '=').
CREATE OR REPLACE FUNCTION sec_VerifierSettings(stored TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF COALESCE(stored, '') ~ '^\$argon2id\$v=19\$m=[0-9]{1,9},t=[0-9]{1,4},p=1\$[A-Za-z0-9+/]{22}\$[A-Za-z0-9+/]{43}=$' THEN
        RETURN regexp_replace(stored, '[^$]*$', '');
    END IF;
    RETURN NULL;
END
$$;
-- A challenge for this server process to prove the password `stored` of `code`: the cost and
-- salt of the verifier, a blank and a fresh random nonce in base64; the process's earlier
-- challenge and the expired ones go. NULL when `stored` is no verifier.
CREATE OR REPLACE FUNCTION sec_Challenge(code INTEGER, stored TEXT) RETURNS TEXT LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    settings TEXT := sec_VerifierSettings(stored);
    fresh_nonce BYTEA := gen_random_bytes(32);
BEGIN
    DELETE FROM sec_Challenges WHERE ProcessID = pg_backend_pid() OR IssuedAt < LOCALTIMESTAMP - INTERVAL '1 minute';
    IF settings IS NULL THEN
        RETURN NULL;
    END IF;
    INSERT INTO sec_Challenges (ProcessID, EmployeeCode, Nonce, IssuedAt)
    VALUES (pg_backend_pid(), code, fresh_nonce, LOCALTIMESTAMP(0));
    RETURN settings || ' ' || encode(fresh_nonce, 'base64');
END
$$;
-- True when `proof` answers the challenge this server process was given for `code` with the
-- password of his verifier: the SHA-256 of the proof XOR HMAC-SHA-256(stored key, nonce) is the
-- stored key. The challenge is used up, answered or not.
CREATE OR REPLACE FUNCTION sec_ChallengeAnswered(code INTEGER, proof TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    challenged INTEGER;
    challenge_nonce BYTEA;
    issued TIMESTAMP(0);
    stored TEXT;
    stored_key BYTEA;
    given BYTEA;
    signature BYTEA;
    client_key BYTEA;
    i INTEGER;
BEGIN
    DELETE FROM sec_Challenges WHERE ProcessID = pg_backend_pid()
    RETURNING EmployeeCode, Nonce, IssuedAt INTO challenged, challenge_nonce, issued;
    IF NOT FOUND OR challenged IS DISTINCT FROM code OR issued < LOCALTIMESTAMP - INTERVAL '1 minute'
       OR COALESCE(proof, '') !~ '^[A-Za-z0-9+/]{43}=$' THEN
        RETURN false;
    END IF;
    SELECT Password INTO stored FROM sec_Passwords WHERE EmployeeCode = code;
    IF sec_VerifierSettings(stored) IS NULL THEN
        RETURN false;
    END IF;
    stored_key := decode(substring(stored FROM '[^$]*$'), 'base64');
    given := decode(proof, 'base64');
    signature := hmac(challenge_nonce, stored_key, 'sha256');
    client_key := given;
    FOR i IN 0 .. 31 LOOP
        client_key := set_byte(client_key, i, get_byte(given, i) # get_byte(signature, i));
    END LOOP;
    RETURN digest(client_key, 'sha256') = stored_key;
END
$$;
-- A log-on's challenge for `login_name` (sec_Challenge); '' for the administrator without a
-- password (he sets it first); NULL when the name logs nobody in.
CREATE OR REPLACE FUNCTION sec_LogOnChallenge(login_name TEXT) RETURNS TEXT LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
    RETURN sec_Challenge(code, stored);
END
$$;
-- Logs the session on when `hash`, the proof, answers this process's challenge for the login
-- name's user: his code, else 0. (The parameters keep the names of the function they replace.)
CREATE OR REPLACE FUNCTION sec_LogOn(login_name TEXT, hash TEXT) RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    code INTEGER := sec_LoginCode(login_name);
    answered BOOLEAN := sec_ChallengeAnswered(code, hash);
BEGIN
    IF NOT answered OR code = 0 THEN
        RETURN 0;
    END IF;
    PERFORM sec_Register(code);
    RETURN code;
END
$$;
-- A server session opened again after the workstation's connection was lost takes up the log-on
-- of the session it lost: the row of `token_held` (which that workstation alone holds) moves to this
-- server process. False when no row holds it.
CREATE OR REPLACE FUNCTION sec_Resume(token_held TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF COALESCE(token_held, '') = '' THEN
        RETURN false;
    END IF;
    DELETE FROM sec_Sessions WHERE ProcessID = pg_backend_pid() AND Token <> token_held;
    UPDATE sec_Sessions SET ProcessID = pg_backend_pid() WHERE Token = token_held;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    PERFORM set_config('medivane.session', token_held, false);
    RETURN true;
END
$$;
-- Log-off, and the program's end: the log-on of this server process ends.
CREATE OR REPLACE FUNCTION sec_LogOff() RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    DELETE FROM sec_Sessions WHERE ProcessID = pg_backend_pid();
    DELETE FROM sec_Challenges WHERE ProcessID = pg_backend_pid();
    PERFORM set_config('medivane.session', '', false);
END
$$;
-- The administrator's first password, `hash` its verifier, set only while he has none (so two
-- workstations cannot both set it); the session is then logged on as him.
CREATE OR REPLACE FUNCTION sec_SetFirstPassword(hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF sec_VerifierSettings(hash) IS NULL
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
-- Change Password: a challenge for the acting user's own password (sec_Challenge); NULL when he
-- has none.
CREATE OR REPLACE FUNCTION sec_OwnPasswordChallenge(acting INTEGER) RETURNS TEXT LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    actor INTEGER := sec_Actor(acting);
    stored TEXT;
BEGIN
    SELECT Password INTO stored FROM sec_Passwords WHERE EmployeeCode = actor AND actor <> 0 AND Password <> '';
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    RETURN sec_Challenge(actor, stored);
END
$$;
-- True when `hash`, the proof, answers this process's challenge for the acting user's own
-- password.
CREATE OR REPLACE FUNCTION sec_OwnPasswordIs(acting INTEGER, hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    RETURN sec_ChallengeAnswered(sec_Actor(acting), hash);
END
$$;
-- Change Password: the acting user's own password, `new_hash` its verifier, `old_hash` the proof
-- that answers this process's challenge for his old one.
CREATE OR REPLACE FUNCTION sec_ChangeOwnPassword(acting INTEGER, old_hash TEXT, new_hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    actor INTEGER := sec_Actor(acting);
    answered BOOLEAN := sec_ChallengeAnswered(actor, old_hash);
BEGIN
    IF NOT answered OR sec_VerifierSettings(new_hash) IS NULL THEN
        RETURN false;
    END IF;
    UPDATE sec_Passwords SET Password = new_hash WHERE EmployeeCode = actor;
    RETURN FOUND;
END
$$;
-- Users Management and Employees Information: a user's password, `hash` its verifier.
CREATE OR REPLACE FUNCTION sec_StorePassword(acting INTEGER, target INTEGER, hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF sec_VerifierSettings(hash) IS NULL OR NOT EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = target) THEN
        RETURN false;
    END IF;
    PERFORM sec_CheckAccountChange(sec_Actor(acting), target, NULL);
    INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES (target, hash)
    ON CONFLICT (EmployeeCode) DO UPDATE SET Password = excluded.Password;
    RETURN true;
END
$$;
-- Employees Information: an employee discontinued (1) or taken back (0); of a user an account
-- change. The administrator is never discontinued.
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
    IF code = 1 THEN
        PERFORM sec_Refuse('Can Not Edit the Administrator Account.', 'Edit Validation');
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
-- Why a list of numbered menu items may not become the rights objects, NULL when it may: the
-- program numbers every item of its menu 1, 2, 3 ... in turn, its menu holds the two security
-- windows (without them nobody could hold their rights), and every key the rights objects hold
-- stays in it (its letters move with it; one left out would take every user's letter with it).
CREATE OR REPLACE FUNCTION sec_MenuListProblem(items JSONB) RETURNS TEXT LANGUAGE plpgsql STABLE AS $$
DECLARE
    counted INTEGER;
    left_out TEXT;
BEGIN
    IF jsonb_typeof(items) IS DISTINCT FROM 'array' OR jsonb_array_length(items) = 0 THEN
        RETURN 'The Menu List Holds No Items.';
    END IF;
    IF EXISTS (SELECT 1 FROM jsonb_array_elements(items) e WHERE jsonb_typeof(e) <> 'object'
               OR jsonb_typeof(e -> 'id') IS DISTINCT FROM 'number' OR jsonb_typeof(e -> 'menu') IS DISTINCT FROM 'string') THEN
        RETURN 'The Menu List Holds An Item Without Its Number Or Its Key.';
    END IF;
    SELECT COUNT(DISTINCT x.id) INTO counted FROM jsonb_to_recordset(items) AS x(id NUMERIC)
    WHERE x.id = trunc(x.id) AND x.id BETWEEN 1 AND jsonb_array_length(items);
    IF counted <> jsonb_array_length(items) THEN
        RETURN 'The Menu List Is Not Numbered 1, 2, 3 ... In Turn.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM jsonb_to_recordset(items) AS x(menu TEXT) WHERE upper(x.menu) = 'MNUSECURITYLOGININFO')
       OR NOT EXISTS (SELECT 1 FROM jsonb_to_recordset(items) AS x(menu TEXT) WHERE upper(x.menu) = 'MNUSECURITYGROUPSMANAGEMENT') THEN
        RETURN 'The Menu List Lacks Users Management Or Group Management.';
    END IF;
    SELECT string_agg(k.menu, ', ' ORDER BY k.menu) INTO left_out
    FROM (SELECT DISTINCT sec_Unscrambled(o.MenuName) AS menu FROM sec_RightsObjects o) k
    WHERE k.menu <> '' AND NOT EXISTS (SELECT 1 FROM jsonb_to_recordset(items) AS x(menu TEXT) WHERE upper(x.menu) = upper(k.menu));
    IF left_out IS NOT NULL THEN
        RETURN 'The Menu List Leaves Out ' || left_out || ', Whose Rights Would Be Lost.';
    END IF;
    RETURN NULL;
END
$$;
-- "Rebuild Rights Objects...": with EDIT on "Users Management", from a list the program's rules
-- allow (sec_MenuListProblem), keeping a user with every right on the two security windows.
-- `scrambled` false fills the plain twin RightsObjects instead, which nothing reads.
CREATE OR REPLACE FUNCTION sec_RebuildRightsObjects(acting INTEGER, items JSONB, scrambled BOOLEAN) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    problem TEXT;
    before INTEGER;
BEGIN
    IF (sec_FormOperations(sec_Actor(acting), 'mnuSecurityLoginInfo') & 4) = 0 THEN
        PERFORM sec_Refuse('You Have No Rights To Rebuild The Rights Objects.', 'Users Management');
    END IF;
    IF scrambled THEN
        problem := sec_MenuListProblem(items);
        IF problem IS NOT NULL THEN
            PERFORM sec_Refuse(problem, 'Users Management');
        END IF;
        before := sec_FullRightsHolders();
        PERFORM sec_WriteRightsObjects(items);
        PERFORM sec_KeepFullRights(before);
    ELSE
        DELETE FROM RightsObjects;
        INSERT INTO RightsObjects (ObjectId, ObjectName, ObjectType, MenuName, ObjectLetters)
        SELECT x.id, x.caption, 'Form', x.menu, 'NA' FROM jsonb_to_recordset(items) AS x(id INTEGER, menu TEXT, caption TEXT);
    END IF;
END
$$;
-- The first login on a database: the rights objects of the menu when there are none yet (from a
-- list the program's rules allow, sec_MenuListProblem), and every right for the administrator
-- who has no rights row.
CREATE OR REPLACE FUNCTION sec_PrepareFirstUse(acting INTEGER, items JSONB) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    actor INTEGER := sec_Actor(acting);
    problem TEXT;
BEGIN
    IF actor = 0 THEN
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM sec_RightsObjects) AND jsonb_array_length(COALESCE(items, '[]')) > 0 THEN
        problem := sec_MenuListProblem(items);
        IF problem IS NOT NULL THEN
            PERFORM sec_Refuse(problem, 'Users Management');
        END IF;
        PERFORM sec_WriteRightsObjects(items);
    END IF;
    IF actor = 1 AND NOT EXISTS (SELECT 1 FROM LoginInfo WHERE EmployeeCode = 1) THEN
        INSERT INTO LoginInfo (EmployeeCode, RightsString)
        VALUES (1, sec_Stored(repeat('Q', COALESCE((SELECT MAX(ObjectId) FROM sec_RightsObjects), 0))));
    END IF;
END
$$;
-- [end]
