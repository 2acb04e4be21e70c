#!/usr/bin/env bash
# The Direct3D 8 conformance cases (tests/conformance) built for Windows, run under Wine in a
# virtual desktop of the test run's Xvfb, where Wine can switch the display to the cases' modes.
# Wine's Direct3D 8 is then the implementation under test, with the allowed differences of
# tests/conformance/allowed_differences.cpp.
#
#   conformance.sh CONFORMANCE_TESTS_EXE [gtest arguments...]
#
# Environment: WINEPREFIX (the session of wine_case.sh setup). Prints the cases that failed and
# the differences that were allowed; exits non-zero when a case failed or the run ended early.
set -euo pipefail

export WINEDEBUG=-all
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
# Wine may leave the display in a mode of the cases; the next run wants it back.
trap 'xrandr -s "$screen" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

start=$(date +%s)
# A crash must end the run, not wait for someone to close Wine's debugger.
status=0
(cd "$work" && WINEDLLOVERRIDES="winedbg.exe=d" timeout 300 \
  wine explorer /desktop=zandor,1280x1024 "$program" --gtest_output="json:Z:$work/results.json" "$@" \
  </dev/null >"$work/output.log" 2>&1) || status=$?
seconds=$(($(date +%s) - start))

# The console output, the way GoogleTest prints it, without Wine's CR.
tr -d '\r' <"$work/output.log" >"$work/console.log"
grep -E '^\[ ALLOWED|^ +reason:' "$work/console.log" || true
if [[ ! -s $work/results.json ]]; then
  echo "FAIL: the run ended after $seconds s without its results (exit status $status); its last lines:" >&2
  tail -40 "$work/console.log" >&2
  exit 1
fi
# The totals are the first fields of GoogleTest's JSON report.
total() { grep -m1 -Eo "\"$1\": [0-9]+" "$work/results.json" | grep -Eo '[0-9]+$'; }
tests=$(total tests)
failures=$(total failures)
skipped=$(grep -c '"result": "SKIPPED"' "$work/results.json" || true)
allowed=$(grep -c '^\[ ALLOWED' "$work/console.log" || true)
echo "$program: $tests cases in $seconds s under Wine: $failures failed, $skipped skipped, $allowed allowed differences"
if [[ $tests -eq 0 || $failures -ne 0 ]]; then
  grep -B30 '^\[  FAILED  \] [A-Za-z/]*\.[A-Za-z/0-9]* (' "$work/console.log" >&2 || true
  exit 1
fi
