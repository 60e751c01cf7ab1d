-- From version 8 to version 9: a save of the settings compares what the window showed with the
-- row that still holds it. A table of more rows than one has no first row that stays first, so
-- comparing with whichever row came first refused a save that nobody had overtaken.

-- [postgresql]
CREATE OR REPLACE FUNCTION gen_SaveAppConfig(acting INTEGER, shown JSONB, changes JSONB) RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
