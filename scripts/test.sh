#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. In CI (CI=true) or with --sanitize the tests
# run a second time, built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
bash scripts/build.sh build
# A test that talks to a real X server, xclip or another process can lose a race on a loaded
# machine; a failed test runs once more, so a real fault is one that fails twice.
ctest --test-dir build --output-on-failure -j"$jobs" --repeat until-pass:2
if [ "${CI:-}" = "true" ] || [ "${1:-}" = "--sanitize" ]; then
  bash scripts/build.sh build-asan -DW16_SANITIZE=ON
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j"$jobs" --repeat until-pass:2
fi
if [ "${CI:-}" = "true" ]; then bash scripts/fuzz.sh; fi   # each fuzz target 30 s (FUZZ_SECONDS)
