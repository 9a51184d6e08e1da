#!/usr/bin/env bash
# Installs what is missing, builds, and starts storagecount on the demo
# company (made on first start). Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_deps
# Only the program: the test programs are test.sh's to build.
build_project storagecount
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Ingen skjerm funnet. Start med: xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec build/storagecount "$@"
