#!/usr/bin/env bash
# Runs one fuzz program for a while: scripts/fuzz.sh TARGET SECONDS, or
# scripts/fuzz.sh all SECONDS for each in turn. TARGET is a tests/fuzz/*_fuzz.cpp
# name (dialect, csv, countfile, xlsx, ods, dates, texttable, amounts).
# Builds with clang into build-fuzz, starts from the seeds in tests/fuzz/TARGET
# plus what earlier runs found (build-fuzz/corpus/TARGET), and leaves any
# crashing input in build-fuzz/findings/TARGET. Exit 1 when something was found.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "Bruk: scripts/fuzz.sh MÅL|all SEKUNDER" >&2
  exit 2
fi
target=$1
seconds=$2
all_targets() { ls tests/fuzz/*_fuzz.cpp | sed 's|.*/||; s|_fuzz\.cpp$||'; }
if [ "$target" = all ]; then
  status=0
  for t in $(all_targets); do "$0" "$t" "$seconds" || status=1; done
  exit $status
fi
if [ ! -f "tests/fuzz/${target}_fuzz.cpp" ]; then
  echo "Ukjent mål: $target (finnes: $(all_targets | tr '\n' ' '))" >&2
  exit 2
fi

source scripts/deps.sh
ensure_deps
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTORAGECOUNT_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C build-fuzz -j"${FUZZ_BUILD_JOBS:-2}" "fuzz_$target" >/dev/null

corpus=build-fuzz/corpus/$target
findings=build-fuzz/findings/$target
rm -rf "$findings"
mkdir -p "$corpus" "$findings"
dict=()
[ -f "tests/fuzz/$target.dict" ] && dict=(-dict="tests/fuzz/$target.dict")
# Leaks count as findings; the one pool libstdc++ keeps for exceptions does not.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
echo "fuzz_$target: $seconds s"
"build-fuzz/fuzz_$target" "$corpus" "tests/fuzz/$target" "${dict[@]}" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -seed="${STORAGECOUNT_FUZZ_SEED:-0}" \
  -artifact_prefix="$findings/" -print_final_stats=1 2>"build-fuzz/fuzz_$target.log" || {
  tail -n 60 "build-fuzz/fuzz_$target.log" >&2
  echo "fuzz_$target fant en feil: $(ls "$findings")" >&2
  exit 1
}
# The last figures are the fuzzer's own (a child process prints its copy's too).
grep -E '^stat::(number_of_executed_units|new_units_added)' "build-fuzz/fuzz_$target.log" | tail -n 2 || true
# The .xls reader runs libfreexl in a child process; what the sanitizer finds
# there stops only the child (and leaves an input in findings).
contained=$(grep -c '^==[0-9]*==ERROR' "build-fuzz/fuzz_$target.log" || true)
[ "$contained" -gt 0 ] && echo "fuzz_$target: $contained rapporter fra barneprosesser (libfreexl), holdt utenfor programmet"
exit 0
