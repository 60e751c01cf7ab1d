-- From version 9 to version 10: a server process's save token row can be made, and its key
-- learnt, ahead of its first save (by the connection a clerk logged on through), so that the
-- first save sends its token with its COMMIT as every later one does; a save makes the row as
-- before when none was made ahead.

-- [postgresql]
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
CREATE OR REPLACE FUNCTION sys_WriteSaveToken(new_token BIGINT) RETURNS TABLE (session_key BIGINT, transaction_id BIGINT, process_id INTEGER) LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
-- [end]
