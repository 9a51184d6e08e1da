-- A company on PostgreSQL: the tables of schema.sql in the company's own
-- schema (the connection's search_path), run as one script.
--
-- Texts compare like the host's server: case-insensitively, accents
-- significant, æ, ø and å after z (ICU collation hostci), and trailing
-- blanks ignored (bpchar). Datetimes are timestamp without zone, whole
-- seconds. Quantities are numeric. Identifiers are unquoted, so lower-case,
-- as the dialect writes them.

CREATE COLLATION hostci (provider = icu, locale = 'nb-u-ks-level2', deterministic = false);
-- Deterministic Norwegian rules: lower() and pattern matching, which the
-- server does not allow under hostci.
CREATE COLLATION hostcs (provider = icu, locale = 'nb');

-- The host server's LIKE, case-insensitive, in two parts that the dialect
-- matches the lower-cased text against: a pattern for the server's own LIKE
-- (linear in the text, whatever its length) where every [set] stands as _,
-- and a regular expression that checks the sets, empty when there are none.
-- % is any text, _ one character, [abc] [a-f] [^abc] one of a set (an
-- unclosed [ is itself), and the escape character takes the next one as it
-- is.
CREATE FUNCTION hostlike_convert(pat text, esc text, regex boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    c text[] := string_to_array(lower(pat COLLATE hostcs), NULL);
    e text := lower(esc COLLATE hostcs);
    n int := coalesce(array_length(c, 1), 0);
    parts text[] := '{}';
    k int := 0;
    i int := 1;
    j int;
    ch text;
    members text;
    sets boolean := false;
BEGIN
    IF length(e) > 1 THEN
        RAISE EXCEPTION 'ESCAPE må være ett tegn';
    END IF;
    WHILE i <= n LOOP
        ch := c[i];
        k := k + 1;
        IF e <> '' AND ch = e AND i < n THEN
            i := i + 1;
            ch := c[i];
            parts[k] := CASE WHEN NOT regex THEN CASE WHEN ch IN ('%', '_', '\') THEN '\' || ch ELSE ch END
                             WHEN ascii(ch) < 128 AND ch !~ '[[:alnum:][:space:]]' THEN '\' || ch
                             ELSE ch END;
        ELSIF ch = '%' THEN
            parts[k] := CASE WHEN regex THEN '.*' ELSE '%' END;
        ELSIF ch = '_' THEN
            parts[k] := CASE WHEN regex THEN '.' ELSE '_' END;
        ELSIF ch = '[' AND i < n THEN
            -- A set: [, an optional ^, one member even if it is ], then up to ].
            j := i + 1;
            members := '';
            IF c[j] = '^' THEN
                members := '^';
                j := j + 1;
            END IF;
            IF j <= n THEN
                members := members || CASE WHEN c[j] ~ '[[:alnum:]]' OR ascii(c[j]) >= 128 THEN c[j] ELSE '\' || c[j] END;
                j := j + 1;
            END IF;
            WHILE j <= n AND c[j] <> ']' LOOP
                members := members || CASE WHEN c[j] = '-' AND j < n AND c[j + 1] <> ']' THEN '-'
                                           WHEN c[j] ~ '[[:alnum:]]' OR ascii(c[j]) >= 128 THEN c[j]
                                           ELSE '\' || c[j] END;
                j := j + 1;
            END LOOP;
            IF j <= n THEN
                sets := true;
                parts[k] := CASE WHEN regex THEN '[' || members || ']' ELSE '_' END;
                i := j;
            ELSE
                parts[k] := CASE WHEN regex THEN '\[' ELSE '[' END;
            END IF;
        ELSIF NOT regex THEN
            parts[k] := CASE WHEN ch = '\' THEN '\\' ELSE ch END;
        ELSE
            parts[k] := CASE WHEN ascii(ch) < 128 AND ch !~ '[[:alnum:][:space:]]' THEN '\' || ch ELSE ch END;
        END IF;
        i := i + 1;
    END LOOP;
    IF NOT regex THEN
        RETURN array_to_string(parts, '');
    END IF;
    RETURN CASE WHEN sets THEN '^' || array_to_string(parts, '') || '$' ELSE '' END;
END
$$;

-- Most patterns have no set and no escape character: they need no loop.
CREATE FUNCTION hostlike_like(pat text, esc text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN esc = '' AND strpos(pat COLLATE "C", '[') = 0
                THEN lower(replace(pat COLLATE "C", '\', '\\') COLLATE hostcs)
                ELSE hostlike_convert(pat, esc, false) END
$$;

CREATE FUNCTION hostlike_regex(pat text, esc text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN esc = '' AND strpos(pat COLLATE "C", '[') = 0 THEN ''
                ELSE hostlike_convert(pat, esc, true) END
$$;

-- Rows inserted with their own id move the id sequence past them, as a row
-- id does on SQLite, so the next row without one gets a free id.
CREATE FUNCTION follow_inserted_ids() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    seq text := pg_get_serial_sequence(format('%I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME), 'id');
    top bigint;
BEGIN
    EXECUTE format('SELECT max(id) FROM %I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME) INTO top;
    IF top > coalesce(pg_sequence_last_value(seq::regclass), 0) THEN
        PERFORM setval(seq, top);
    END IF;
    RETURN NULL;
END
$$;

CREATE TABLE firma (
    nummer     bigint NOT NULL,
    navn       bpchar COLLATE hostci,
    datoformat bpchar COLLATE hostci
);

CREATE TABLE brukere (
    id         bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    brukernavn bpchar COLLATE hostci NOT NULL UNIQUE,
    navn       bpchar COLLATE hostci
);

CREATE TABLE varegruppe (
    kode       bpchar COLLATE hostci PRIMARY KEY,
    navn       bpchar COLLATE hostci,
    overgruppe bpchar COLLATE hostci REFERENCES varegruppe(kode)
);
CREATE INDEX varegruppe_overgruppe ON varegruppe(overgruppe);

CREATE TABLE varer (
    varenr           bpchar COLLATE hostci PRIMARY KEY,
    varenavn1        bpchar COLLATE hostci,
    lagertype        bigint DEFAULT 0,
    enhet            bpchar COLLATE hostci,
    omregningsfaktor numeric DEFAULT 1,
    basisenhet       bpchar COLLATE hostci,
    varegruppe       bpchar COLLATE hostci REFERENCES varegruppe(kode),
    utgaatt          bigint NOT NULL DEFAULT 0
);
CREATE INDEX varer_varegruppe ON varer(varegruppe);

CREATE TABLE vareenhet (
    varenr       bpchar COLLATE hostci NOT NULL REFERENCES varer(varenr) ON DELETE CASCADE,
    enhet        bpchar COLLATE hostci NOT NULL,
    antall_basis numeric NOT NULL,
    PRIMARY KEY (varenr, enhet)
);

CREATE TABLE EAN_NR (
    EAN    bpchar COLLATE hostci NOT NULL,
    varenr bpchar COLLATE hostci NOT NULL REFERENCES varer(varenr) ON DELETE CASCADE
);
CREATE INDEX EAN_NR_EAN ON EAN_NR(EAN);
CREATE INDEX EAN_NR_varenr ON EAN_NR(varenr);

CREATE TABLE VarePakning (
    ID     bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    varenr bpchar COLLATE hostci REFERENCES varer(varenr) ON DELETE CASCADE,
    navn   bpchar COLLATE hostci,
    antall numeric
);
CREATE INDEX VarePakning_varenr ON VarePakning(varenr);

CREATE TABLE lager (
    id   bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    navn bpchar COLLATE hostci
);
CREATE INDEX lager_navn ON lager(navn);

CREATE TABLE varelokasjon (
    id      bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    navn    bpchar COLLATE hostci,
    lagerid bigint
);
CREATE INDEX varelokasjon_lagerid_navn ON varelokasjon(lagerid, navn);
CREATE INDEX varelokasjon_navn ON varelokasjon(navn);

CREATE TABLE varelager (
    id         bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    vareident  bpchar COLLATE hostci NOT NULL REFERENCES varer(varenr),
    lager      bigint DEFAULT 0,
    lokasjonid bigint DEFAULT 0,
    lokasjon   bigint,
    inn        numeric DEFAULT 0,
    ut         numeric DEFAULT 0,
    reservert  numeric DEFAULT 0
);
CREATE INDEX varelager_vareident ON varelager(vareident, lager, lokasjonid);
CREATE INDEX varelager_lager_lokasjonid ON varelager(lager, lokasjonid);
CREATE INDEX varelager_lokasjonid ON varelager(lokasjonid);
CREATE INDEX varelager_lokasjon ON varelager(lokasjon);

CREATE TABLE leveringslinje (
    id          bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    varenr      bpchar COLLATE hostci,
    varelagerid bigint REFERENCES varelager(id),
    transdato   timestamp(0),
    dato        timestamp(0),
    antall      numeric DEFAULT 0,
    Total       numeric,
    pickid      bigint,
    sign        bpchar COLLATE hostci
);
CREATE INDEX leveringslinje_varelagerid_transdato ON leveringslinje(varelagerid, transdato);
CREATE INDEX leveringslinje_varenr ON leveringslinje(varenr);
CREATE INDEX leveringslinje_pickid_dato ON leveringslinje(pickid, dato);

CREATE TABLE VareReservasjon (
    id      bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    LagerID bigint NOT NULL REFERENCES varelager(id) ON DELETE CASCADE,
    varenr  bpchar COLLATE hostci,
    antall  numeric DEFAULT 0
);
CREATE INDEX VareReservasjon_LagerID ON VareReservasjon(LagerID);

CREATE TABLE StoreToUser (
    UserID  bigint NOT NULL,
    storeid bigint NOT NULL
);
CREATE INDEX StoreToUser_UserID ON StoreToUser(UserID);

CREATE TABLE layout (
    sett    bpchar COLLATE hostci NOT NULL,
    navn    bpchar COLLATE hostci NOT NULL DEFAULT '',
    versjon bigint NOT NULL DEFAULT 1,
    tekst   text,
    PRIMARY KEY (sett, navn, versjon)
);

-- System locks, as on SQLite. tilkobling is the server process of the
-- holder's connection, which holds a session advisory lock on the kind while
-- it lives: when the connection dies, the server frees that lock and the row
-- holds nothing.
CREATE TABLE systemlaas (
    laastype    bigint PRIMARY KEY,
    eier        text NOT NULL,
    beskrivelse text,
    bruker      text,
    maskin      text,
    prosess     bigint,
    prosesstart text,
    tatt        bigint NOT NULL,
    hjerteslag  bigint NOT NULL,
    tilkobling  integer
);

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['brukere', 'varepakning', 'lager', 'varelokasjon', 'varelager', 'leveringslinje',
                             'varereservasjon'] LOOP
        EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I FOR EACH STATEMENT EXECUTE FUNCTION follow_inserted_ids()',
                       t || '_ids', t);
    END LOOP;
END
$$;
