#!/usr/bin/env bash
# fuzz.sh [total seconds]: builds the fuzz targets with clang and runs them for one shared budget (default 240 s
# of wall-clock time): the targets run side by side, one per processor, and each gets an equal share of the
# processor time the budget gives. A single allocation above 256 MB counts as a failure: sizes from files must be
# checked before allocating.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
total=${1:-240}
jobs=$(nproc)
"$root/tools/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYEB_FUZZ=ON -DYEB_TESTS=OFF -DYEB_BENCH=OFF >/dev/null
cmake --build "$root/build/fuzz" --parallel "$jobs" --target fuzz_programs
mkdir -p "$root/build/fuzz/corpus"

targets=("$root"/build/fuzz/bin/fuzz_*)
count=${#targets[@]}
# With jobs targets at a time, the budget holds ceil(count / jobs) rounds.
rounds=$(( (count + jobs - 1) / jobs ))
seconds=$(( total / rounds ))
[ "$seconds" -ge 1 ] || seconds=1
echo "fuzz: $count targets, $jobs at a time, ${seconds}s each (budget ${total}s)"

run_one() {
  local target=$1 name corpus
  name=$(basename "$target")
  corpus="$root/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  if "$target" "$corpus" -max_total_time="$seconds" -malloc_limit_mb=256 -rss_limit_mb=2048 \
       -print_final_stats=0 -artifact_prefix="$root/build/fuzz/$name-" >"$root/build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name passed"
  else
    echo "fuzz: $name FAILED"; tail -40 "$root/build/fuzz/$name.log"; return 1
  fi
}
export -f run_one
export root seconds

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
