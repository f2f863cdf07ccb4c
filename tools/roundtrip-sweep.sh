#!/usr/bin/env bash
# Runs the round-trip harness over many seeds: each seed makes source trees,
# runs its job three times with changes between, and restores every archive
# with unzip, 7z, bsdtar and the self-extractor (see
# tests/engine/RoundTripTest.cpp). It prints each seed and, at the end,
# those that failed; the archive of a failed run is kept in the folder named
# by --keep. Run one seed again by giving it alone.
#
#   tools/roundtrip-sweep.sh [FIRST-LAST | SEED,SEED,...] [--keep FOLDER]
#
# The default is seeds 1000-1199. It uses the test build in build/ (made by
# tools/run-tests.sh, or cmake --build build --target roundtrip_tests).
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=1000-1199
keep=
while [ $# -gt 0 ]; do
  case "$1" in
    --keep) keep=$(realpath -m "$2"); shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) seeds=$1; shift ;;
  esac
done

binary=build/bin/roundtrip_tests
if [ ! -x "$binary" ]; then
  echo "No $binary: build the tests first (tools/run-tests.sh)" >&2
  exit 2
fi

# The whole output (with each failure's report and differences) goes to a log.
log=${TMPDIR:-/tmp}/roundtrip-sweep.log
ZENTAVO_ROUNDTRIP_SEEDS=$seeds ZENTAVO_ROUNDTRIP_KEEP=$keep QT_QPA_PLATFORM=offscreen \
  "$binary" --gtest_filter=RoundTrip.Sweep >"$log" 2>&1 || true
grep -a -E '^(seed [0-9]+ \(|[0-9]+ seeds)' "$log"
echo "Whole output: $log"
grep -a -q '^\[  PASSED  \]' "$log"
