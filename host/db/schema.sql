-- A company database on SQLite.
--
-- Texts compare like the host's server: case-insensitively, with æ, ø and å
-- after z and trailing blanks ignored (collation hostci, registered by
-- SqliteDatabase on every connection). Datetimes are ISO text
-- "YYYY-MM-DD HH:MM:SS" in columns declared DATETIME, which is how the
-- dialect knows them. Quantities are NUMERIC.
--
-- Storage 0 and location 0 stand for "none" and have no row, so the
-- position's storage and location carry no foreign key.

CREATE TABLE firma (
    nummer     INTEGER NOT NULL,
    navn       TEXT COLLATE hostci,
    datoformat TEXT COLLATE hostci
);

CREATE TABLE brukere (
    id         INTEGER PRIMARY KEY,
    brukernavn TEXT COLLATE hostci NOT NULL UNIQUE,
    navn       TEXT COLLATE hostci
);

CREATE TABLE varegruppe (
    kode       TEXT COLLATE hostci PRIMARY KEY,
    navn       TEXT COLLATE hostci,
    overgruppe TEXT COLLATE hostci REFERENCES varegruppe(kode)
);
CREATE INDEX varegruppe_overgruppe ON varegruppe(overgruppe);

CREATE TABLE varer (
    varenr           TEXT COLLATE hostci PRIMARY KEY,
    varenavn1        TEXT COLLATE hostci,
    lagertype        INTEGER DEFAULT 0,
    enhet            TEXT COLLATE hostci,
    omregningsfaktor NUMERIC DEFAULT 1,
    basisenhet       TEXT COLLATE hostci,
    varegruppe       TEXT COLLATE hostci REFERENCES varegruppe(kode),
    utgaatt          INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX varer_varegruppe ON varer(varegruppe);

-- Alternative units of an item and how many base units one of them holds.
CREATE TABLE vareenhet (
    varenr       TEXT COLLATE hostci NOT NULL REFERENCES varer(varenr) ON DELETE CASCADE,
    enhet        TEXT COLLATE hostci NOT NULL,
    antall_basis NUMERIC NOT NULL,
    PRIMARY KEY (varenr, enhet)
);

CREATE TABLE EAN_NR (
    EAN    TEXT COLLATE hostci NOT NULL,
    varenr TEXT COLLATE hostci NOT NULL REFERENCES varer(varenr) ON DELETE CASCADE
);
CREATE INDEX EAN_NR_EAN ON EAN_NR(EAN);
CREATE INDEX EAN_NR_varenr ON EAN_NR(varenr);

CREATE TABLE VarePakning (
    ID     INTEGER PRIMARY KEY,
    varenr TEXT COLLATE hostci REFERENCES varer(varenr) ON DELETE CASCADE,
    navn   TEXT COLLATE hostci,
    antall NUMERIC
);
CREATE INDEX VarePakning_varenr ON VarePakning(varenr);

CREATE TABLE lager (
    id   INTEGER PRIMARY KEY,
    navn TEXT COLLATE hostci
);
CREATE INDEX lager_navn ON lager(navn);

CREATE TABLE varelokasjon (
    id      INTEGER PRIMARY KEY,
    navn    TEXT COLLATE hostci,
    lagerid INTEGER
);
CREATE INDEX varelokasjon_lagerid_navn ON varelokasjon(lagerid, navn);
CREATE INDEX varelokasjon_navn ON varelokasjon(navn);

-- A stock position: one item in one storage and location. lokasjon is the
-- older copy of the location id that some readers still use.
CREATE TABLE varelager (
    id         INTEGER PRIMARY KEY,
    vareident  TEXT COLLATE hostci NOT NULL REFERENCES varer(varenr),
    lager      INTEGER DEFAULT 0,
    lokasjonid INTEGER DEFAULT 0,
    lokasjon   INTEGER,
    inn        NUMERIC DEFAULT 0,
    ut         NUMERIC DEFAULT 0,
    reservert  NUMERIC DEFAULT 0
);
CREATE INDEX varelager_vareident ON varelager(vareident, lager, lokasjonid);
CREATE INDEX varelager_lager_lokasjonid ON varelager(lager, lokasjonid);
CREATE INDEX varelager_lokasjonid ON varelager(lokasjonid);
CREATE INDEX varelager_lokasjon ON varelager(lokasjon);

-- Stock movements. Count lines carry pickid -997 or -998; transdato is the
-- moment a line counts for, dato when it was registered.
CREATE TABLE leveringslinje (
    id          INTEGER PRIMARY KEY,
    varenr      TEXT COLLATE hostci,
    varelagerid INTEGER REFERENCES varelager(id),
    transdato   DATETIME,
    dato        DATETIME,
    antall      NUMERIC DEFAULT 0,
    Total       NUMERIC,
    pickid      INTEGER,
    sign        TEXT COLLATE hostci
);
CREATE INDEX leveringslinje_varelagerid_transdato ON leveringslinje(varelagerid, transdato);
CREATE INDEX leveringslinje_varenr ON leveringslinje(varenr);
CREATE INDEX leveringslinje_pickid_dato ON leveringslinje(pickid, dato);

CREATE TABLE VareReservasjon (
    id      INTEGER PRIMARY KEY,
    LagerID INTEGER NOT NULL REFERENCES varelager(id) ON DELETE CASCADE,
    varenr  TEXT COLLATE hostci,
    antall  NUMERIC DEFAULT 0
);
CREATE INDEX VareReservasjon_LagerID ON VareReservasjon(LagerID);

CREATE TABLE StoreToUser (
    UserID  INTEGER NOT NULL,
    storeid INTEGER NOT NULL
);
CREATE INDEX StoreToUser_UserID ON StoreToUser(UserID);

-- Layouts by set, name and version; a set's caption layout has the name ''.
CREATE TABLE layout (
    sett    TEXT COLLATE hostci NOT NULL,
    navn    TEXT COLLATE hostci NOT NULL DEFAULT '',
    versjon INTEGER NOT NULL DEFAULT 1,
    tekst   TEXT,
    PRIMARY KEY (sett, navn, versjon)
);

-- System locks: one row per lock kind while someone holds it. tatt and
-- hjerteslag are wall-clock epoch milliseconds; the holder refreshes
-- hjerteslag while it lives. prosesstart tells the holder's process apart
-- from a later process with the same id on the same machine.
CREATE TABLE systemlaas (
    laastype    INTEGER PRIMARY KEY,
    eier        TEXT NOT NULL,
    beskrivelse TEXT,
    bruker      TEXT,
    maskin      TEXT,
    prosess     INTEGER,
    prosesstart TEXT,
    tatt        INTEGER NOT NULL,
    hjerteslag  INTEGER NOT NULL
);
