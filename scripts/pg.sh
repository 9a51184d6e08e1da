# A throw-away PostgreSQL cluster for the tests: initdb into a temporary
# folder, the server listening only on a Unix socket in that folder (no TCP),
# stopped and removed when the script that sourced this file exits.
# Sourced by test.sh. start_test_postgres exports STORAGECOUNT_TEST_PG (a
# libpq connection string); without a server the tests skip their
# PostgreSQL half and say so.

STORAGECOUNT_PG_DIR=""
STORAGECOUNT_PG_BIN=""
STORAGECOUNT_PG_RUN=()

stop_test_postgres() {
  [ -n "$STORAGECOUNT_PG_DIR" ] || return 0
  if [ -f "$STORAGECOUNT_PG_DIR/data/postmaster.pid" ]; then
    "${STORAGECOUNT_PG_RUN[@]}" "$STORAGECOUNT_PG_BIN/pg_ctl" -D "$STORAGECOUNT_PG_DIR/data" -m immediate -w stop \
      >/dev/null 2>&1 || true
  fi
  rm -rf "$STORAGECOUNT_PG_DIR"
  STORAGECOUNT_PG_DIR=""
}

# Prints why the PostgreSQL half is skipped and leaves STORAGECOUNT_TEST_PG unset.
skip_test_postgres() {
  echo "PostgreSQL: $1 - testene hopper over PostgreSQL-halvdelen" >&2
  [ -n "$STORAGECOUNT_PG_DIR" ] && [ -f "$STORAGECOUNT_PG_DIR/server.log" ] && tail -n 20 "$STORAGECOUNT_PG_DIR/server.log" >&2
  stop_test_postgres
  unset STORAGECOUNT_TEST_PG
  return 0
}

start_test_postgres() {
  unset STORAGECOUNT_TEST_PG
  STORAGECOUNT_PG_BIN=$( (ls -d /usr/lib/postgresql/*/bin 2>/dev/null || true) | sort -V | tail -n 1)
  if [ -z "$STORAGECOUNT_PG_BIN" ] || [ ! -x "$STORAGECOUNT_PG_BIN/initdb" ]; then
    skip_test_postgres "serveren er ikke installert (/usr/lib/postgresql/*/bin/initdb mangler)"
    return 0
  fi
  STORAGECOUNT_PG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/storagecount-pg.XXXXXX")
  trap stop_test_postgres EXIT
  STORAGECOUNT_PG_RUN=()
  local user
  user=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    # The server refuses to run as root: the cluster belongs to postgres.
    if ! id postgres >/dev/null 2>&1; then
      skip_test_postgres "brukeren postgres finnes ikke"
      return 0
    fi
    chown postgres "$STORAGECOUNT_PG_DIR"
    STORAGECOUNT_PG_RUN=(runuser -u postgres --)
    user=postgres
  fi
  if ! "${STORAGECOUNT_PG_RUN[@]}" "$STORAGECOUNT_PG_BIN/initdb" -D "$STORAGECOUNT_PG_DIR/data" -U "$user" \
      -A trust -E UTF8 --locale=C.UTF-8 >"$STORAGECOUNT_PG_DIR/initdb.log" 2>&1; then
    cat "$STORAGECOUNT_PG_DIR/initdb.log" >&2
    skip_test_postgres "initdb feilet"
    return 0
  fi
  # Only the socket in the folder; durability does not matter here.
  if ! "${STORAGECOUNT_PG_RUN[@]}" "$STORAGECOUNT_PG_BIN/pg_ctl" -D "$STORAGECOUNT_PG_DIR/data" \
      -l "$STORAGECOUNT_PG_DIR/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$STORAGECOUNT_PG_DIR' -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null; then
    skip_test_postgres "serveren startet ikke"
    return 0
  fi
  if ! "$STORAGECOUNT_PG_BIN/psql" -X -q -h "$STORAGECOUNT_PG_DIR" -U "$user" -d postgres \
      -c "create database storagecount_test" >/dev/null; then
    skip_test_postgres "testdatabasen kunne ikke lages"
    return 0
  fi
  export STORAGECOUNT_TEST_PG="host=$STORAGECOUNT_PG_DIR dbname=storagecount_test user=$user"
  echo "PostgreSQL: testklynge i $STORAGECOUNT_PG_DIR"
}
