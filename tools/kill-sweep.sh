#!/usr/bin/env bash
# Kills the main program at many more of its calls that change files than
# the test command does: every path of a run (create anew, update, split
# sets, self-extracting, destination and period-end copies, report rotation
# and trimming) and the saves of the settings and the job file.
#
#   tools/kill-sweep.sh [kills per path] [seed...]
#
# Defaults: 40 kills per path, seed 4601. Each seed draws its own even
# sample of calls; a failure names its path, seed and call, and
#   KILL_SWEEP_AT=<call> KILL_SWEEP_SEED=<seed> build/bin/kill_anywhere_tests \
#       --gtest_filter='*/<path>'
# runs that one kill again. Uses the tests built in build/ (tools/run-tests.sh
# builds them); ends with a status other than 0 when any kill found a fault.
set -uo pipefail
cd "$(dirname "$0")/.."
kills=${1:-40}
shift || true
seeds=("${@:-4601}")
program=build/bin/kill_anywhere_tests
if [[ ! -x $program ]]; then
  echo "build the tests first: tools/run-tests.sh (or cmake --build build --target kill_anywhere_tests)" >&2
  exit 2
fi
status=0
for seed in "${seeds[@]}"; do
  echo "== seed $seed, $kills kills per path"
  output=$(KILL_SWEEP_KILLS=$kills KILL_SWEEP_SEED=$seed QT_QPA_PLATFORM=offscreen "$program" 2>&1) || status=1
  grep -E '^[A-Za-z]+: [0-9]+ calls|seed [0-9]+, kill at call|^\[  (PASSED|FAILED) ' <<<"$output"
done
exit $status
