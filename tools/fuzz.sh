#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the fuzz targets with clang and runs each for the given time (default 60).
# A single allocation above 256 MB counts as a failure: sizes from files must be checked before allocating.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/tools/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYEB_FUZZ=ON -DYEB_TESTS=OFF -DYEB_BENCH=OFF >/dev/null
cmake --build "$root/build/fuzz" --parallel "$(nproc)"
mkdir -p "$root/build/fuzz/corpus"
status=0
for target in "$root"/build/fuzz/bin/fuzz_*; do
  name=$(basename "$target")
  corpus="$root/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" "$corpus" -max_total_time="$seconds" -malloc_limit_mb=256 -rss_limit_mb=2048 \
        -print_final_stats=0 -artifact_prefix="$root/build/fuzz/$name-" >"$root/build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "$root/build/fuzz/$name.log"; status=1
  fi
done
exit $status
