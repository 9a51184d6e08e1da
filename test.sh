#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest: once on
# SQLite and, for the programs that build a company, once more on PostgreSQL.
#   ./test.sh                 the normal build (build/)
#   ./test.sh --sanitize      the same under AddressSanitizer and
#                             UndefinedBehaviorSanitizer (build-asan/), halting
#                             on the first report
#   ./test.sh --sanitize core only the host and component programs sanitized
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/pg.sh
ensure_deps

sanitize=""
case "${1:-}" in
  "") ;;
  --sanitize) sanitize=${2:-all} ;;
  *) echo "Bruk: ./test.sh [--sanitize [core]]" >&2; exit 2 ;;
esac
if [ "$sanitize" != "" ] && [ "$sanitize" != all ] && [ "$sanitize" != core ]; then
  echo "Bruk: ./test.sh [--sanitize [core]]" >&2
  exit 2
fi

ctest_args=(--output-on-failure -j2 --timeout 600)
if [ -z "$sanitize" ]; then
  build_project
  dir=build
else
  use_sanitizer_options
  build_sanitized "$sanitize"
  dir=build-asan
  [ "$sanitize" = core ] && ctest_args+=(-L '^(host|component)$')
fi
# The "pg." tests run on a throw-away PostgreSQL cluster, stopped on exit.
start_test_postgres
cd "$dir"
ctest "${ctest_args[@]}"
