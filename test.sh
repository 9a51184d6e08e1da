#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_deps
build_project
cd build
ctest --output-on-failure -j2 --timeout 600
