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

-- The users' passwords, one row per user code (Employees.EmployeeCode), never the password
-- itself; compared by the program only, so it is plain TEXT. Read and written only by the login
-- side. SQLite: the salted one-way hash the program makes (Argon2id in libsodium's text form, its
-- cost and salt before the last '$'). PostgreSQL: a verifier of the password (the Argon2id hash's
-- cost and salt, then the stored key, see the log-on's functions below), from which a log-on's
-- proof is checked but cannot be made; only the owner of the schema reads or writes it, through
-- the functions below: the workstations' role may not read it, and its backups leave it out.
CREATE TABLE sec_Passwords (
    EmployeeCode INTEGER NOT NULL PRIMARY KEY,
    Password TEXT NOT NULL
);

-- [postgresql]
-- The employee logged on in each server session: the log-on functions below add a row with a
-- random token and the server process (its number and its own random key, sec_ProcessKey, so
-- that a later process given the same number is another), and keep the token in the session's
-- own setting medivane.session; the account functions act for the employee whose row names that
-- token and this very server process, so a token set in another session acts for nobody. A
-- workstation whose connection was lost takes its row up on its new session with the token and
-- the secret of its program, which the server keeps as a digest (ResumeDigest) and which answers
-- once: each resume hands in the next one's digest (sec_Resume). TakenAt is when the row's
-- process logged on or took it up. A row whose process has ended (EndedAt: the last moment the
-- process was known alive, noted at the next log-on, resume or log-off, or at the server's
-- restart) and is not taken up within five minutes of it acts for nobody and goes. Only the owner of the schema reads or writes it. The row goes at
-- log-off and when the program ends (sec_LogOff); rows older than 30 days go too, and the earlier
-- ones of the same server process at its log-on.
-- HostName is the workstation's name as its session gave it when it logged on, which every row
-- the session writes is stamped with (a later change of the session's application_name changes
-- nothing); SeenAt the last moment its process was known to be alive (its log-on, its resume, and
-- its program's sign of life every minute, sec_StillHere), from which a process found ended
-- counts as ended; Writes what the employee may write, table by table (sec_WritesOf), worked out
-- at the log-on and again whenever rights or rights objects change.
CREATE TABLE sec_Sessions (
    Token TEXT NOT NULL PRIMARY KEY,
    EmployeeCode INTEGER NOT NULL,
    ProcessID INTEGER NOT NULL,
    LoggedOnAt TIMESTAMP(0) NOT NULL,
    ProcessKey BIGINT,
    ResumeDigest BYTEA,
    TakenAt TIMESTAMP WITH TIME ZONE,
    EndedAt TIMESTAMP WITH TIME ZONE,
    HostName TEXT,
    SeenAt TIMESTAMP WITH TIME ZONE,
    Writes JSONB
);

-- The challenge of a log-on (or of Change Password's old password) under way in each server
-- process: the random nonce its proof is to answer, for the employee named, given at IssuedAt
-- and good for a minute and one answer. A log-on's answer is first counted as a wrong one, with
-- its proof and the digest of the program's resume secret (sec_LogOnAttempt), and checked only
-- once the transaction that counted it has committed (AttemptXact, sec_LogOnVerdict): no
-- answer is judged where its count could be rolled back. Only the owner of the schema reads or
-- writes it.
CREATE TABLE sec_Challenges (
    ProcessID INTEGER NOT NULL PRIMARY KEY,
    EmployeeCode INTEGER NOT NULL,
    Nonce BYTEA NOT NULL,
    IssuedAt TIMESTAMP(0) NOT NULL,
    Proof TEXT,
    ResumeDigest BYTEA,
    AttemptXact XID8
);

-- The wrong answers of the log-on per user (of the login name that named him) and per
-- workstation (the address the server sees it at, sec_Workstation) since his last log-on there,
-- and when the last one came: after three, the next log-on of that name from that workstation
-- waits a second, then twice as long after each further one, five minutes at most
-- (sec_LogOnWait); an hour without one forgets them, and a right one there ends them. A loop of
-- wrong answers at one workstation so slows that workstation alone, never the user's own log-on
-- at his. Only the owner of the schema reads or writes it.
CREATE TABLE sec_LogOnFailures (
    EmployeeCode INTEGER NOT NULL,
    Workstation TEXT NOT NULL,
    Failures INTEGER NOT NULL,
    LastFailedAt TIMESTAMP WITH TIME ZONE NOT NULL,
    PRIMARY KEY (EmployeeCode, Workstation)
);

-- The rights kept by the database itself. The workstations' role reads the rights but writes
-- none of them, nor a password: the windows change them through the functions below, which are
-- owned by the owner of the schema (SECURITY DEFINER) and check, for the employee logged on in
-- the server session, what the windows check (a session of the owner or of a superuser, which
-- may write the tables itself, names the employee it acts for). A refusal is raised with the
-- SQLSTATE MV001, the window's message as its text and the window's title as its detail.
-- The letters' texts are scrambled as the program scrambles them (each character's low five
-- bits turned; '`' ends the text, random letters after it fill a fixed width).
CREATE FUNCTION sec_Turned(t TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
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
CREATE FUNCTION sec_Unscrambled(t TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RETURN sec_Turned(split_part(COALESCE(t, ''), '`', 1));
END
$$;
CREATE FUNCTION sec_Scrambled(t TEXT, width INTEGER) RETURNS TEXT LANGUAGE plpgsql VOLATILE AS $$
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
CREATE FUNCTION sec_Stored(letters TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RETURN CASE WHEN COALESCE(letters, '') = '' THEN '`' ELSE sec_Turned(letters) END;
END
$$;
-- The operations of a letter, one bit each: allowed 1, add new 2, edit 4, delete 8, print 16.
CREATE FUNCTION sec_Operations(letter TEXT) RETURNS INTEGER LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF length(letter) = 1 AND ascii(upper(letter)) BETWEEN 65 AND 81 THEN
        RETURN (ARRAY[1, 3, 5, 9, 17, 7, 11, 19, 13, 21, 25, 15, 23, 0, 27, 29, 31])[ascii(upper(letter)) - 64];
    END IF;
    RETURN 0;
END
$$;
-- The letter's position of a menu key: the lowest ObjectId that names it.
CREATE FUNCTION sec_Position(menu_key TEXT) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN (SELECT MIN(ObjectId) FROM sec_RightsObjects
            WHERE upper(sec_Unscrambled(MenuName)) = upper(menu_key));
END
$$;
-- The operations a user holds on a menu key, as the rights look-up reads them.
CREATE FUNCTION sec_FormOperations(code INTEGER, menu_key TEXT) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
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
CREATE FUNCTION sec_Letters(code INTEGER) RETURNS TEXT LANGUAGE plpgsql STABLE AS $$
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
CREATE FUNCTION sec_HeldBy(letters TEXT, holder TEXT) RETURNS BOOLEAN LANGUAGE plpgsql IMMUTABLE AS $$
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
CREATE FUNCTION sec_GivesMore(after TEXT, before TEXT, acting TEXT) RETURNS BOOLEAN LANGUAGE plpgsql IMMUTABLE AS $$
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
CREATE FUNCTION sec_Refuse(message TEXT, title TEXT) RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'MV001', MESSAGE = message, DETAIL = title;
END
$$;
-- True when this server session may act as the owner: the owner itself, a role that is a member
-- of it, or a superuser. Such a session names the employee it acts for.
CREATE FUNCTION sec_ActsAsOwner() RETURNS BOOLEAN LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN EXISTS (SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolsuper)
        OR pg_has_role(session_user, (SELECT datdba FROM pg_database WHERE datname = current_database()), 'MEMBER');
END
$$;
-- This server process's own random key, made at its first need: kept in the session's setting
-- medivane.process and held as a session advisory lock for as long as the process lives, so that
-- what it wrote is told from what a process that has ended wrote (whose number a later process
-- may be given). Nothing but the process itself learns it.
CREATE FUNCTION sec_ProcessKey() RETURNS BIGINT LANGUAGE plpgsql VOLATILE AS $$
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
CREATE FUNCTION sec_ProcessLives(process INTEGER, process_key BIGINT) RETURNS BOOLEAN LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN EXISTS (SELECT 1 FROM pg_locks l
                   WHERE l.locktype = 'advisory' AND l.objsubid = 1 AND l.granted AND l.pid = process
                     AND ((CAST(l.classid AS BIGINT) << 32) | CAST(l.objid AS BIGINT)) = process_key);
END
$$;
-- The employee a statement of this server session acts for: the one its log-on registered in
-- this very server process, 0 when it logged nobody on. A session that may act as the owner
-- names him itself.
CREATE FUNCTION sec_Actor(acting INTEGER) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF sec_ActsAsOwner() THEN
        RETURN COALESCE(acting, 0);
    END IF;
    RETURN COALESCE((SELECT EmployeeCode FROM sec_Sessions
                     WHERE Token = current_setting('medivane.session', true) AND ProcessID = pg_backend_pid()
                       AND CAST(ProcessKey AS TEXT) = current_setting('medivane.process', true)), 0);
END
$$;
-- Who may change a user's account (login name, password, rights, whether he is discontinued
-- or there at all), on the rights of "Users Management": a user without a rights row only with
-- ADD NEW, any other only with EDIT; no account that holds a right the actor does not hold
-- (his own aside); no right given that the actor does not hold. `letters` NULL: the rights stay.
CREATE FUNCTION sec_CheckAccountChange(actor INTEGER, target INTEGER, letters TEXT) RETURNS void LANGUAGE plpgsql STABLE AS $$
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
CREATE FUNCTION sec_FullRightsHolders() RETURNS INTEGER LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_KeepFullRights(before INTEGER) RETURNS void LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF before > 0 AND sec_FullRightsHolders() = 0 THEN
        PERFORM sec_Refuse('At Least One Active User Must Keep Every Right On Users Management And Group Management.', 'Users Management');
    END IF;
END
$$;
-- An employee who is a user: a login name or a rights row.
CREATE FUNCTION sec_IsUser(code INTEGER) RETURNS BOOLEAN LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = code AND trim(COALESCE(LoginName, '')) <> '')
        OR EXISTS (SELECT 1 FROM LoginInfo WHERE EmployeeCode = code);
END
$$;
-- The log-ons whose server process has ended are noted as ended at the last moment the process
-- was known alive (its log-on, its resume or its program's last sign of life, at the latest the
-- server's restart when they were taken before it), and those ended five minutes ago or more go,
-- with those older than 30 days: their tokens act for nobody, whether or not anyone looked in
-- between. Rows another transaction holds are left to it.
CREATE FUNCTION sec_SweepSessions() RETURNS void LANGUAGE plpgsql VOLATILE AS $$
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
CREATE FUNCTION sec_Register(code INTEGER, resume_digest BYTEA) RETURNS void LANGUAGE plpgsql VOLATILE AS $$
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
-- The digest of a resume secret handed over in hexadecimal (32 bytes); NULL for any other text.
CREATE FUNCTION sec_ResumeDigest(digest_text TEXT) RETURNS BYTEA LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF COALESCE(digest_text, '') ~ '^[0-9a-f]{64}$' THEN
        RETURN decode(digest_text, 'hex');
    END IF;
    RETURN NULL;
END
$$;
-- The one employee of a login name (compared without regard to case) who may log in, 0 when
-- none: unknown, held twice or discontinued.
CREATE FUNCTION sec_LoginCode(login_name TEXT) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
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
-- The cost and salt of a stored verifier (up to its last '$'), which a workstation hashes the
-- typed password with; NULL for a stored value that is no verifier: an Argon2id hash's cost and
-- salt, then the stored key in base64 (44 characters ending in '=').
CREATE FUNCTION sec_VerifierSettings(stored TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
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
CREATE FUNCTION sec_Challenge(code INTEGER, stored TEXT) RETURNS TEXT LANGUAGE plpgsql VOLATILE AS $$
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
-- True when `proof` answers the nonce `challenge_nonce` with the password of `code`'s verifier:
-- the SHA-256 of the proof XOR HMAC-SHA-256(stored key, nonce) is the stored key.
CREATE FUNCTION sec_ProofAnswers(code INTEGER, challenge_nonce BYTEA, proof TEXT) RETURNS BOOLEAN LANGUAGE plpgsql STABLE AS $$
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
CREATE FUNCTION sec_ChallengeAnswered(code INTEGER, proof TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE AS $$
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
-- The seconds the next log-on of `code` from this workstation still waits for his wrong answers
-- there (sec_LogOnFailures): none for the first three, then a second, doubled after each further
-- one, five minutes at most, counted from the last; 0 when it need not wait.
CREATE FUNCTION sec_LogOnWait(code INTEGER) RETURNS INTEGER LANGUAGE plpgsql STABLE AS $$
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
CREATE FUNCTION sec_RefuseWhileWaiting(code INTEGER) RETURNS void LANGUAGE plpgsql STABLE AS $$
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
-- The administrator's first password is not the workstations' to set.
CREATE FUNCTION sec_RefuseFirstPassword() RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    PERFORM sec_Refuse('The Administrator Has No Password Yet. It Is Set By Whoever Prepares The Server, With The Server Wizard (Zerv_Server_Config).', 'Login Information');
END
$$;
-- A log-on's challenge for `login_name` (sec_Challenge); NULL when the name logs nobody in. The
-- administrator without a password: '' for a session that may act as the owner, which sets it
-- first; refused to any other. A name that must still wait for its wrong answers is refused,
-- naming the seconds.
CREATE FUNCTION sec_LogOnChallenge(login_name TEXT) RETURNS TEXT LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
-- wrong answer of the login name's user at this workstation until sec_LogOnVerdict, in a later
-- transaction, finds it right. Nothing is counted for a process without a fresh challenge for
-- that user; a name that must still wait there is refused.
CREATE FUNCTION sec_LogOnAttempt(login_name TEXT, hash TEXT, resume_digest TEXT) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_LogOnVerdict() RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_Resume(token_held TEXT, secret TEXT, next_digest TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
-- Log-off, and the program's end: the log-on of this server process ends.
CREATE FUNCTION sec_LogOff() RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_SetFirstPassword(hash TEXT, resume_digest TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
-- Change Password: a challenge for the acting user's own password (sec_Challenge); NULL when he
-- has none.
CREATE FUNCTION sec_OwnPasswordChallenge(acting INTEGER) RETURNS TEXT LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_OwnPasswordIs(acting INTEGER, hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    RETURN sec_ChallengeAnswered(sec_Actor(acting), hash);
END
$$;
-- Change Password: the acting user's own password, `new_hash` its verifier, `old_hash` the proof
-- that answers this process's challenge for his old one.
CREATE FUNCTION sec_ChangeOwnPassword(acting INTEGER, old_hash TEXT, new_hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_StorePassword(acting INTEGER, target INTEGER, hash TEXT) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
-- Users Management and Employees Information: a user's login name (trimmed; empty is none).
CREATE FUNCTION sec_StoreLoginName(acting INTEGER, target INTEGER, login_name TEXT) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_StoreRights(acting INTEGER, target INTEGER, letters TEXT) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
-- change. The administrator is never discontinued.
CREATE FUNCTION sec_SetDiscontinued(acting INTEGER, employee_id INTEGER, stopped INTEGER) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
-- Employees Information: an employee deleted, his rights and password with him; of a user an
-- account change. The administrator is never deleted.
CREATE FUNCTION sec_RemoveEmployee(acting INTEGER, employee_id INTEGER) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_ForgetCode(code INTEGER) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = code) THEN
        DELETE FROM LoginInfo WHERE EmployeeCode = code;
        DELETE FROM sec_Passwords WHERE EmployeeCode = code;
    END IF;
END
$$;
-- Group Management: a rights group saved (new when `group_id` is 0) with ADD NEW or EDIT; its
-- key.
CREATE FUNCTION sec_SaveRightsGroup(acting INTEGER, group_id INTEGER, group_name TEXT, letters TEXT) RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_DeleteRightsGroup(acting INTEGER, group_id INTEGER) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_Remapped(stored TEXT, ids INTEGER[], old_at INTEGER[], widest INTEGER, for_new TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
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
CREATE FUNCTION sec_WriteRightsObjects(items JSONB) RETURNS void LANGUAGE plpgsql VOLATILE AS $$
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
-- Why a list of numbered menu items may not become the rights objects, NULL when it may: the
-- program numbers every item of its menu 1, 2, 3 ... in turn, its menu holds the two security
-- windows (without them nobody could hold their rights), and every key the rights objects hold
-- stays in it (its letters move with it; one left out would take every user's letter with it).
CREATE FUNCTION sec_MenuListProblem(items JSONB) RETURNS TEXT LANGUAGE plpgsql STABLE AS $$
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
CREATE FUNCTION sec_RebuildRightsObjects(acting INTEGER, items JSONB, scrambled BOOLEAN) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sec_PrepareFirstUse(acting INTEGER, items JSONB) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
    ('gen_patientnumbers', ARRAY['mnuPatientInfo', 'mnuHospitalBirth', 'mnuHospitalDeath', 'mnuPatientAdmitInfo', 'mnuHospitalService', 'mnuHospitalService2', 'mnuPatientTestsDetail2', 'mnuPatientTestsDetail', 'mnuHospitalPanelIndoor', 'mnuHospitalPanelOPD', 'mnuPatientTreatmentInfo', 'mnuPatientFollowupInfo', 'mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3'], ARRAY[]::TEXT[]),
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
-- The employee logged on in this server session and the workstation's name his log-on gave;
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
-- The gates, on every table the workstations' role writes.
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
-- The stamps of who entered and who changed a row.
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
-- What the logged-on employees may write follows their rights and the rights objects.
CREATE TRIGGER tr_LoginInfo_RightsChanged AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON LoginInfo FOR EACH STATEMENT EXECUTE FUNCTION sec_RightsChanged();
CREATE TRIGGER tr_sec_RightsObjects_RightsChanged AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON sec_RightsObjects FOR EACH STATEMENT EXECUTE FUNCTION sec_RightsChanged();
-- [end]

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
-- another transaction). An ordinary logged table: a crash must keep what was committed. The row
-- names its server process (its number and its own random key, sec_ProcessKey) and is written
-- only by that process's own saves, through the
-- owner's functions below: the workstations' role neither reads nor writes it, so no session
-- can make another's lost save look committed. A session removes its row when its connection
-- closes; rows of sessions that never ended cleanly are removed 30 days after their last save.
-- SavedAt is the session's last save (the row's making, before any). SQLite has no connection to
-- lose and leaves the table empty.
CREATE TABLE sys_SaveTokens (
    SessionKey BIGINT NOT NULL PRIMARY KEY,
    Token BIGINT NOT NULL,
    SavedAt DATETIME NOT NULL,
    ProcessID INTEGER,
    ProcessKey BIGINT
);

-- [postgresql]
-- The row of this server process, made at its first need with a new random key, which it gives
-- back (the row's key when the process has its row already): made by a save, or ahead of the
-- first save by the connection a clerk logged on through, so that its first save sends its token
-- with its COMMIT as every later one does. Its token 0 is no save's (a save's is never 0): a lost
-- COMMIT looked up before any save was committed reads "not committed". Making a row, it removes
-- the rows of processes that have ended more than 30 days after their last save.
CREATE FUNCTION sys_KeySaveToken() RETURNS BIGINT LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    process_key BIGINT := sec_ProcessKey();
    row_key BIGINT;
BEGIN
    SELECT t.SessionKey INTO row_key FROM sys_SaveTokens t
    WHERE t.ProcessID = pg_backend_pid() AND t.ProcessKey = process_key;
    IF FOUND THEN
        RETURN row_key;
    END IF;
    DELETE FROM sys_SaveTokens t WHERE t.SavedAt < LOCALTIMESTAMP - INTERVAL '30 days'
        AND NOT sec_ProcessLives(t.ProcessID, t.ProcessKey);
    row_key := 1 + (CAST(CAST('x' || encode(gen_random_bytes(8), 'hex') AS BIT(64)) AS BIGINT) & 9223372036854775806);
    INSERT INTO sys_SaveTokens (SessionKey, Token, SavedAt, ProcessID, ProcessKey)
    VALUES (row_key, 0, LOCALTIMESTAMP, pg_backend_pid(), process_key);
    RETURN row_key;
END
$$;
-- A Save transaction's last statement: `new_token` into the row of this server process, only
-- when the transaction wrote anything else (one with no number of its own wrote nothing, and so
-- still writes nothing). The row's key, the transaction's number and the server process; no row
-- when it wrote nothing.
CREATE FUNCTION sys_WriteSaveToken(new_token BIGINT) RETURNS TABLE (session_key BIGINT, transaction_id BIGINT, process_id INTEGER) LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    row_key BIGINT;
BEGIN
    IF txid_current_if_assigned() IS NULL THEN
        RETURN;
    END IF;
    row_key := sys_KeySaveToken();
    UPDATE sys_SaveTokens SET Token = new_token, SavedAt = LOCALTIMESTAMP WHERE SessionKey = row_key;
    RETURN QUERY SELECT row_key, txid_current(), pg_backend_pid();
END
$$;
-- The token committed in the row `session_key` (0 when none is): written, not read, so that it
-- waits for a transaction that holds the row or has inserted it and not yet ended, where a read
-- would pass it by (the caller bounds the wait). A row it had to make for that goes again.
CREATE FUNCTION sys_SavedToken(session_key BIGINT) RETURNS BIGINT LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
CREATE FUNCTION sys_ForgetSaveToken() RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    DELETE FROM sys_SaveTokens WHERE ProcessID = pg_backend_pid()
        AND CAST(ProcessKey AS TEXT) = current_setting('medivane.process', true);
END
$$;
-- [end]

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
