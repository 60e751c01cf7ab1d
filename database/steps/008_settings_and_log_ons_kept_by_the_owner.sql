-- From version 7 to version 8: what steers every workstation, and what lets one act as a user,
-- is the owner's to write.
-- - The settings (gen_AppConfig): the workstations' role reads them; Application Configuration
--   writes them through gen_SaveAppConfig, which checks the rights of the employee logged on.
-- - The save tokens name their server process and are written only by its own saves, through the
--   owner's functions; the workstations' role neither reads nor writes them.
-- - PostgreSQL: the administrator's first password is set only by a session that may act as the
--   owner (whoever prepares the server); a log-on's answer is counted as a wrong one before it is
--   judged, in a transaction that must have committed, and after three wrong ones the next log-on
--   of that name waits, longer after each; a log-on names its server process by its number and a
--   random key of the process's own, and a lost one is taken up again only with its program's
--   resume secret, which answers once, within five minutes of its process's end. The log-ons and
--   challenges under way before the step name neither: they act for nobody and go.
-- The owner's own tables are not in a backup the workstations' role took: a step bringing its
-- rows forward finds none of them.

-- [sqlite]
-- A table that has the column already stops the step here, as on PostgreSQL.
ALTER TABLE sys_SaveTokens ADD COLUMN ProcessID INTEGER;
PRAGMA legacy_alter_table = ON;
ALTER TABLE sys_SaveTokens RENAME TO sys_SaveTokens_before;
CREATE TABLE sys_SaveTokens (
    SessionKey BIGINT NOT NULL PRIMARY KEY,
    Token BIGINT NOT NULL,
    SavedAt DATETIME NOT NULL,
    ProcessID INTEGER,
    ProcessKey BIGINT
);
INSERT INTO sys_SaveTokens (SessionKey, Token, SavedAt) SELECT SessionKey, Token, SavedAt FROM sys_SaveTokens_before;
DROP TABLE sys_SaveTokens_before;
PRAGMA legacy_alter_table = OFF;
-- [end]
-- [postgresql]
ALTER TABLE IF EXISTS sys_SaveTokens ADD COLUMN ProcessID INTEGER;
ALTER TABLE IF EXISTS sys_SaveTokens ADD COLUMN ProcessKey BIGINT;
ALTER TABLE IF EXISTS sec_Sessions ADD COLUMN ProcessKey BIGINT;
ALTER TABLE IF EXISTS sec_Sessions ADD COLUMN ResumeDigest BYTEA;
ALTER TABLE IF EXISTS sec_Sessions ADD COLUMN TakenAt TIMESTAMP WITH TIME ZONE;
ALTER TABLE IF EXISTS sec_Sessions ADD COLUMN EndedAt TIMESTAMP WITH TIME ZONE;
ALTER TABLE IF EXISTS sec_Challenges ADD COLUMN Proof TEXT;
ALTER TABLE IF EXISTS sec_Challenges ADD COLUMN ResumeDigest BYTEA;
ALTER TABLE IF EXISTS sec_Challenges ADD COLUMN AttemptXact XID8;
-- The wrong answers of the log-on per user (of the login name that named him) since his last
-- log-on, and when the last one came: after three, the next log-on of that name waits a second,
-- then twice as long after each further one, five minutes at most (sec_LogOnWait); an hour
-- without one forgets them, and a right one ends them. Only the owner of the schema reads or
-- writes it.
CREATE TABLE sec_LogOnFailures (
    EmployeeCode INTEGER NOT NULL PRIMARY KEY,
    Failures INTEGER NOT NULL,
    LastFailedAt TIMESTAMP WITH TIME ZONE NOT NULL
);
DROP FUNCTION IF EXISTS sec_LogOn(TEXT, TEXT);
DROP FUNCTION IF EXISTS sec_Resume(TEXT);
DROP FUNCTION IF EXISTS sec_SetFirstPassword(TEXT);
DROP FUNCTION IF EXISTS sec_Register(INTEGER);
-- True when this server session may act as the owner: the owner itself, a role that is a member
-- of it, or a superuser. Such a session names the employee it acts for.
CREATE OR REPLACE FUNCTION sec_ActsAsOwner() RETURNS BOOLEAN LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN EXISTS (SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolsuper)
        OR pg_has_role(session_user, (SELECT datdba FROM pg_database WHERE datname = current_database()), 'MEMBER');
END
$$;
-- This server process's own random key, made at its first need: kept in the session's setting
-- medivane.process and held as a session advisory lock for as long as the process lives, so that
-- what it wrote is told from what a process that has ended wrote (whose number a later process
-- may be given). Nothing but the process itself learns it.
CREATE OR REPLACE FUNCTION sec_ProcessKey() RETURNS BIGINT LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    kept TEXT := current_setting('medivane.process', true);
    made BIGINT;
BEGIN
    IF COALESCE(kept, '') ~ '^[1-9][0-9]{0,17}$' THEN
        RETURN CAST(kept AS BIGINT);
    END IF;
    made := 1 + mod(CAST(CAST('x' || encode(gen_random_bytes(8), 'hex') AS BIT(64)) AS BIGINT) & 9223372036854775807, 999999999999999999);
    PERFORM pg_advisory_lock(made);
    PERFORM set_config('medivane.process', CAST(made AS TEXT), false);
    RETURN made;
END
$$;
-- True while the server process `process` that made `process_key` (sec_ProcessKey) lives: it
-- holds the key's lock.
CREATE OR REPLACE FUNCTION sec_ProcessLives(process INTEGER, process_key BIGINT) RETURNS BOOLEAN LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN EXISTS (SELECT 1 FROM pg_locks l
                   WHERE l.locktype = 'advisory' AND l.objsubid = 1 AND l.granted AND l.pid = process
                     AND ((CAST(l.classid AS BIGINT) << 32) | CAST(l.objid AS BIGINT)) = process_key);
END
$$;
-- The employee a statement of this server session acts for: the one its log-on registered in
-- this very server process, 0 when it logged nobody on. A session that may act as the owner
-- names him itself.
CREATE OR REPLACE FUNCTION sec_Actor(acting INTEGER) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF sec_ActsAsOwner() THEN
        RETURN COALESCE(acting, 0);
    END IF;
    RETURN COALESCE((SELECT EmployeeCode FROM sec_Sessions
                     WHERE Token = current_setting('medivane.session', true) AND ProcessID = pg_backend_pid()
                       AND CAST(ProcessKey AS TEXT) = current_setting('medivane.process', true)), 0);
END
$$;
-- The log-ons whose server process has ended are noted as ended (at the server's restart when
-- they were taken before it), and those ended five minutes ago or more go, with those older than
-- 30 days: their tokens act for nobody. Rows another transaction holds are left to it.
CREATE OR REPLACE FUNCTION sec_SweepSessions() RETURNS void LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    restarted TIMESTAMP WITH TIME ZONE := pg_postmaster_start_time();
BEGIN
    UPDATE sec_Sessions s
    SET EndedAt = CASE WHEN s.TakenAt IS NULL OR s.TakenAt < restarted THEN restarted ELSE clock_timestamp() END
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
-- lost connection.
CREATE OR REPLACE FUNCTION sec_Register(code INTEGER, resume_digest BYTEA) RETURNS void LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    new_token TEXT := replace(CAST(gen_random_uuid() AS TEXT) || CAST(gen_random_uuid() AS TEXT), '-', '');
BEGIN
    PERFORM sec_SweepSessions();
    DELETE FROM sec_Sessions WHERE ProcessID = pg_backend_pid() OR Token = current_setting('medivane.session', true);
    INSERT INTO sec_Sessions (Token, EmployeeCode, ProcessID, LoggedOnAt, ProcessKey, ResumeDigest, TakenAt, EndedAt)
    VALUES (new_token, code, pg_backend_pid(), LOCALTIMESTAMP(0), sec_ProcessKey(), resume_digest, clock_timestamp(), NULL);
    PERFORM set_config('medivane.session', new_token, false);
END
$$;
-- The digest of a resume secret handed over in hexadecimal (32 bytes); NULL for any other text.
CREATE OR REPLACE FUNCTION sec_ResumeDigest(digest_text TEXT) RETURNS BYTEA LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF COALESCE(digest_text, '') ~ '^[0-9a-f]{64}$' THEN
        RETURN decode(digest_text, 'hex');
    END IF;
    RETURN NULL;
END
$$;
-- True when `proof` answers the nonce `challenge_nonce` with the password of `code`'s verifier:
-- the SHA-256 of the proof XOR HMAC-SHA-256(stored key, nonce) is the stored key.
CREATE OR REPLACE FUNCTION sec_ProofAnswers(code INTEGER, challenge_nonce BYTEA, proof TEXT) RETURNS BOOLEAN LANGUAGE plpgsql STABLE AS $$
DECLARE
    stored TEXT;
    stored_key BYTEA;
    given BYTEA;
    signature BYTEA;
    client_key BYTEA;
    i INTEGER;
BEGIN
    IF COALESCE(proof, '') !~ '^[A-Za-z0-9+/]{43}=$' THEN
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
-- True when `proof` answers the challenge this server process was given for `code`
-- (sec_ProofAnswers). The challenge is used up, answered or not.
CREATE OR REPLACE FUNCTION sec_ChallengeAnswered(code INTEGER, proof TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    challenged INTEGER;
    challenge_nonce BYTEA;
    issued TIMESTAMP(0);
BEGIN
    DELETE FROM sec_Challenges WHERE ProcessID = pg_backend_pid()
    RETURNING EmployeeCode, Nonce, IssuedAt INTO challenged, challenge_nonce, issued;
    IF NOT FOUND OR challenged IS DISTINCT FROM code OR issued < LOCALTIMESTAMP - INTERVAL '1 minute' THEN
        RETURN false;
    END IF;
    RETURN sec_ProofAnswers(code, challenge_nonce, proof);
END
$$;
-- The seconds the next log-on of `code` still waits for his wrong answers (sec_LogOnFailures):
-- none for the first three, then a second, doubled after each further one, five minutes at
-- most, counted from the last; 0 when it need not wait.
CREATE OR REPLACE FUNCTION sec_LogOnWait(code INTEGER) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
DECLARE
    failures INTEGER;
    last_failed TIMESTAMP WITH TIME ZONE;
    waited NUMERIC;
BEGIN
    SELECT f.Failures, f.LastFailedAt INTO failures, last_failed FROM sec_LogOnFailures f WHERE f.EmployeeCode = code;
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
        PERFORM sec_Refuse('Too Many Wrong Passwords Were Given For This Login Name. Please Wait '
                           || seconds || CASE WHEN seconds = 1 THEN ' Second' ELSE ' Seconds' END
                           || ' Before You Try Again.', 'Login Information');
    END IF;
END
$$;
-- The administrator's first password is not the workstations' to set.
CREATE OR REPLACE FUNCTION sec_RefuseFirstPassword() RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    PERFORM sec_Refuse('The Administrator Has No Password Yet. It Is Set By Whoever Prepares The Server, With The Server Wizard (Zerv_Server_Config).', 'Login Information');
END
$$;
-- A log-on's challenge for `login_name` (sec_Challenge); NULL when the name logs nobody in. The
-- administrator without a password: '' for a session that may act as the owner, which sets it
-- first; refused to any other. A name that must still wait for its wrong answers is refused,
-- naming the seconds.
CREATE OR REPLACE FUNCTION sec_LogOnChallenge(login_name TEXT) RETURNS TEXT LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    code INTEGER := sec_LoginCode(login_name);
    stored TEXT;
BEGIN
    PERFORM sec_SweepSessions();
    IF code = 0 THEN
        RETURN NULL;
    END IF;
    SELECT Password INTO stored FROM sec_Passwords WHERE EmployeeCode = code;
    IF COALESCE(stored, '') = '' THEN
        IF code <> 1 THEN
            RETURN NULL;
        END IF;
        IF sec_ActsAsOwner() THEN
            RETURN '';
        END IF;
        PERFORM sec_RefuseFirstPassword();
    END IF;
    PERFORM sec_RefuseWhileWaiting(code);
    RETURN sec_Challenge(code, stored);
END
$$;
-- A log-on's answer: `hash`, the proof of the password for this process's challenge, with
-- `resume_digest` (the digest of the program's resume secret, in hexadecimal), counted as a
-- wrong answer of the login name's user until sec_LogOnVerdict, in a later transaction, finds
-- it right. Nothing is counted for a process without a fresh challenge for that user; a name
-- that must still wait is refused.
CREATE OR REPLACE FUNCTION sec_LogOnAttempt(login_name TEXT, hash TEXT, resume_digest TEXT) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    code INTEGER := sec_LoginCode(login_name);
BEGIN
    IF code = 0 OR NOT EXISTS (SELECT 1 FROM sec_Challenges WHERE ProcessID = pg_backend_pid() AND EmployeeCode = code
                               AND Proof IS NULL AND IssuedAt >= LOCALTIMESTAMP - INTERVAL '1 minute') THEN
        DELETE FROM sec_Challenges WHERE ProcessID = pg_backend_pid();
        RETURN;
    END IF;
    -- The user's count, its row locked first: answers given at once are counted one after the
    -- other.
    INSERT INTO sec_LogOnFailures (EmployeeCode, Failures, LastFailedAt) VALUES (code, 0, '-infinity')
    ON CONFLICT (EmployeeCode) DO UPDATE SET EmployeeCode = excluded.EmployeeCode;
    PERFORM sec_RefuseWhileWaiting(code);
    UPDATE sec_LogOnFailures
    SET Failures = CASE WHEN LastFailedAt < clock_timestamp() - INTERVAL '1 hour' THEN 1 ELSE Failures + 1 END,
        LastFailedAt = clock_timestamp()
    WHERE EmployeeCode = code;
    UPDATE sec_Challenges SET Proof = hash, ResumeDigest = sec_ResumeDigest(resume_digest), AttemptXact = pg_current_xact_id()
    WHERE ProcessID = pg_backend_pid();
END
$$;
-- Logs the session on when the answer sec_LogOnAttempt counted, in a transaction that has
-- committed, answers this process's challenge: the user's code (his wrong answers forgotten),
-- else 0. The challenge is used up.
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
    DELETE FROM sec_LogOnFailures WHERE EmployeeCode = answer.EmployeeCode;
    PERFORM sec_Register(answer.EmployeeCode, answer.ResumeDigest);
    RETURN answer.EmployeeCode;
END
$$;
-- A server session opened again after the workstation's connection was lost takes up the log-on
-- of the session it lost: the row of `token_held` moves to this server process when `secret`
-- (in hexadecimal) is the one whose digest the row keeps, which that workstation's program alone
-- holds; the row then keeps `next_digest`, for the next resume. False when no row holds the
-- token, the secret is not its own, or its process ended more than five minutes ago.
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
        ResumeDigest = sec_ResumeDigest(next_digest), TakenAt = clock_timestamp(), EndedAt = NULL
    WHERE Token = token_held;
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
    PERFORM sec_SweepSessions();
END
$$;
-- The administrator's first password, `hash` its verifier, set only while he has none (so two
-- workstations cannot both set it) and only by a session that may act as the owner: whoever
-- prepares the server. The session is then logged on as him, `resume_digest` the digest of its
-- program's resume secret.
CREATE OR REPLACE FUNCTION sec_SetFirstPassword(hash TEXT, resume_digest TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF NOT sec_ActsAsOwner() THEN
        IF EXISTS (SELECT 1 FROM sec_Passwords WHERE EmployeeCode = 1 AND Password <> '') THEN
            RETURN false;
        END IF;
        PERFORM sec_RefuseFirstPassword();
    END IF;
    IF sec_VerifierSettings(hash) IS NULL
       OR NOT EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = 1 AND COALESCE(Discontinue, 0) = 0)
       OR EXISTS (SELECT 1 FROM sec_Passwords WHERE EmployeeCode = 1 AND Password <> '') THEN
        RETURN false;
    END IF;
    DELETE FROM sec_Passwords WHERE EmployeeCode = 1;
    INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES (1, hash);
    PERFORM sec_Register(1, sec_ResumeDigest(resume_digest));
    RETURN true;
END
$$;
-- A Save transaction's last statement: `new_token` into the row of this server process, only
-- when the transaction wrote anything else (one with no number of its own wrote nothing, and so
-- still writes nothing). The row's key, the transaction's number and the server process; no row
-- when it wrote nothing. A process's first save gives its row a new random key, and the rows of
-- processes that have ended more than 30 days after their last save go.
CREATE OR REPLACE FUNCTION sys_WriteSaveToken(new_token BIGINT) RETURNS TABLE (session_key BIGINT, transaction_id BIGINT, process_id INTEGER) LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    process_key BIGINT := sec_ProcessKey();
    row_key BIGINT;
BEGIN
    IF txid_current_if_assigned() IS NULL THEN
        RETURN;
    END IF;
    UPDATE sys_SaveTokens SET Token = new_token, SavedAt = LOCALTIMESTAMP
    WHERE ProcessID = pg_backend_pid() AND ProcessKey = process_key
    RETURNING SessionKey INTO row_key;
    IF NOT FOUND THEN
        DELETE FROM sys_SaveTokens t WHERE t.SavedAt < LOCALTIMESTAMP - INTERVAL '30 days'
            AND NOT sec_ProcessLives(t.ProcessID, t.ProcessKey);
        row_key := 1 + (CAST(CAST('x' || encode(gen_random_bytes(8), 'hex') AS BIT(64)) AS BIGINT) & 9223372036854775806);
        INSERT INTO sys_SaveTokens (SessionKey, Token, SavedAt, ProcessID, ProcessKey)
        VALUES (row_key, new_token, LOCALTIMESTAMP, pg_backend_pid(), process_key);
    END IF;
    RETURN QUERY SELECT row_key, txid_current(), pg_backend_pid();
END
$$;
-- The token committed in the row `session_key` (0 when none is): written, not read, so that it
-- waits for a transaction that holds the row or has inserted it and not yet ended, where a read
-- would pass it by (the caller bounds the wait). A row it had to make for that goes again.
CREATE OR REPLACE FUNCTION sys_SavedToken(session_key BIGINT) RETURNS BIGINT LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    found_token BIGINT;
    made BOOLEAN;
BEGIN
    INSERT INTO sys_SaveTokens (SessionKey, Token, SavedAt) VALUES (session_key, 0, LOCALTIMESTAMP)
    ON CONFLICT (SessionKey) DO UPDATE SET Token = sys_SaveTokens.Token
    RETURNING Token, xmax = 0 INTO found_token, made;
    IF made THEN
        DELETE FROM sys_SaveTokens WHERE SessionKey = session_key;
        RETURN 0;
    END IF;
    RETURN found_token;
END
$$;
-- The connection's close: the row of this server process goes, its last save's outcome known.
CREATE OR REPLACE FUNCTION sys_ForgetSaveToken() RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    DELETE FROM sys_SaveTokens WHERE ProcessID = pg_backend_pid()
        AND CAST(ProcessKey AS TEXT) = current_setting('medivane.process', true);
END
$$;
-- The settings steer every workstation (where its cash and sales vouchers are posted, which
-- device its backups go to): the workstations' role reads them and writes them only through this
-- function, which checks, for the employee logged on in the server session, the rights of
-- "Application Configuration" as the window does (EDIT). `changes` names each column the user
-- changed with its new value, `shown` the same columns as the window showed them: a column
-- changed meanwhile at another workstation refuses the save, nothing written. The table keeps
-- its one row (made when there is none); the database's identity is no setting.
CREATE OR REPLACE FUNCTION gen_SaveAppConfig(acting INTEGER, shown JSONB, changes JSONB) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    lowered JSONB;
    seen JSONB;
    stored JSONB;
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
    SELECT to_jsonb(c) INTO stored FROM gen_AppConfig c LIMIT 1;
    IF EXISTS (SELECT 1 FROM jsonb_object_keys(lowered) k WHERE (stored -> k) IS DISTINCT FROM (seen -> k)) THEN
        PERFORM sec_Refuse('This Record Was Changed On Another Workstation Since It Was Shown, So Your Change Was Not Saved. Please Cancel, Look At It Again And Enter Your Change Once More.', 'Application Configuration');
    END IF;
    SELECT string_agg(quote_ident(k), ', ') INTO assigned FROM jsonb_object_keys(lowered) k;
    EXECUTE format('UPDATE gen_AppConfig SET (%1$s) = (SELECT %1$s FROM jsonb_populate_record(CAST(NULL AS gen_AppConfig), $1))', assigned)
    USING lowered;
END
$$;
-- [end]
