#!/usr/bin/env bash
# Builds build-fuzz with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# every fuzz target for FUZZ_SECONDS (default 30) over its seeds in fuzz/seeds/<target>/.
# Fails when a target finds a crash, a hang or a failed check; the input that did it is kept in
# build-fuzz/fuzz-artifacts/<target>/ (run build-fuzz/bin/fuzz_<target> FILE to see it again).
#   scripts/fuzz.sh              all targets
#   scripts/fuzz.sh lzhuf ...    only these
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc 2>/dev/null || echo 2)
dir=build-fuzz

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DW16_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" -j"$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/seeds/*/; do targets+=("$(basename "$seeds")"); done
fi

export UBSAN_OPTIONS=print_stacktrace=1
failed=()
for t in "${targets[@]}"; do
  corpus=$dir/fuzz-corpus/$t artifacts=$dir/fuzz-artifacts/$t
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz: $t for ${seconds}s"
  # New inputs go to the working corpus; the seeds in the tree are only read.
  if ! "$dir/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$corpus" "fuzz/seeds/$t" >"$dir/fuzz-$t.log" 2>&1; then
    tail -n 40 "$dir/fuzz-$t.log"
    echo "fuzz: $t FAILED; the input is in $artifacts/"
    failed+=("$t")
  else
    grep -E '^stat::number_of_executed_units' "$dir/fuzz-$t.log" | sed "s/^/fuzz: $t /" || true
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran ${seconds}s without a finding"
