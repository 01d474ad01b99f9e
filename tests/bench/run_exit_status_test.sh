#!/usr/bin/env bash
# bench/run with stand-in binaries: a stop of the tool with its own status on
# both sides is an output like any other (exit 0, "same (exit 246)"); a run
# that dies of a signal fails the benchmark (exit 1).
# Usage: run_exit_status_test.sh <project> <folder holding pairgrove-gen>
set -u
project=$1
gen=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

mkdir "$work/stops" "$work/dies"
ln -s "$gen/pairgrove-gen" "$work/stops/pairgrove-gen"
ln -s "$gen/pairgrove-gen" "$work/dies/pairgrove-gen"
printf '#!/bin/sh\necho "ERROR: sgenes full"\nexit 246\n' >"$work/stops/pairgrove"
printf '#!/bin/sh\necho started\nkill -SEGV $$\n' >"$work/dies/pairgrove"
chmod +x "$work/stops/pairgrove" "$work/dies/pairgrove"

"$project/bench/run" --smoke --prebuilt "$work/stops" --work "$work/bench-stops" >"$work/stops.out" 2>&1
status=$?
[[ $status == 0 ]] || { cat "$work/stops.out"; fail "a stop with status 246 on both sides gave exit $status"; }
grep -q '| same (exit 246) |' "$work/stops.out" || { cat "$work/stops.out"; fail "no 'same (exit 246)' row"; }

"$project/bench/run" --smoke --prebuilt "$work/dies" --work "$work/bench-dies" >"$work/dies.out" 2>&1
status=$?
[[ $status == 1 ]] || { cat "$work/dies.out"; fail "a run killed by SIGSEGV gave exit $status"; }
grep -q 'ended with status 139' "$work/dies.out" || { cat "$work/dies.out"; fail "the signal is not named"; }
echo "ok"
