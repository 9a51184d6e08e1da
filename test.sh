#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest: once on
# SQLite and, for the programs that build a company, once more on PostgreSQL.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/pg.sh
ensure_deps
build_project
# The "pg." tests run on a throw-away PostgreSQL cluster, stopped on exit.
start_test_postgres
cd build
ctest --output-on-failure -j2 --timeout 600
