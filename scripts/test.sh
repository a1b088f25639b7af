#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. In CI (CI=true) or with --sanitize the tests
# run a second time, built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

# Runs the tests of one build. A test labelled as talking to an X server or a program of the host
# (tests/CMakeLists.txt: display, host) can lose a race that is not ours on a loaded machine: it
# runs once more, and says so. Every other test passes the first time, or the run fails: a second
# run would hide a real race in our own queue, timers or DDE.
run_tests() {
  local build=$1
  if ctest --test-dir "$build" --output-on-failure -j"$jobs"; then return 0; fi
  local failed=$build/Testing/Temporary/LastTestsFailed.log
  [ -f "$failed" ] || return 1   # ctest itself failed
  local talking name again=() unlabelled=()
  talking=$(ctest --test-dir "$build" -N -L '^(display|host)$' | sed -n 's/^ *Test *#[0-9]*: //p')
  while IFS= read -r name; do
    name=${name#*:}
    if grep -qxF -- "$name" <<<"$talking"; then again+=("$name"); else unlabelled+=("$name"); fi
  done <"$failed"
  if [ ${#unlabelled[@]} -gt 0 ]; then
    printf 'failed, and not retried: %s\n' "${unlabelled[@]}"
    return 1
  fi
  for name in "${again[@]}"; do
    echo "retrying $name (it talks to an X server or a program of the host)"
    ctest --test-dir "$build" --output-on-failure -R "^$(sed 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$name")\$"
  done
}

bash scripts/build.sh build
run_tests build
if [ "${CI:-}" = "true" ] || [ "${1:-}" = "--sanitize" ]; then
  bash scripts/build.sh build-asan -DW16_SANITIZE=ON
  ASAN_OPTIONS=detect_leaks=0 run_tests build-asan
fi
if [ "${CI:-}" = "true" ]; then bash scripts/fuzz.sh; fi   # each fuzz target 30 s (FUZZ_SECONDS)
