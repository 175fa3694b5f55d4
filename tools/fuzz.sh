#!/usr/bin/env bash
# fuzz.sh [total seconds] [cmake options...]: builds the fuzz targets inside the sanitizer build (build/sanitize,
# clang) and runs them for one shared budget (default 240 s of wall-clock time): the targets run side by side,
# JOBS at a time (default one per processor), and each gets an equal share of the time the budget gives.
# When the build has the seed writer (bin/fuzz_seeds), it first writes each target's starting files under
# build/sanitize/fuzz/seeds/<target>/. A target fails when it crashes, when a single allocation passes 256 MB
# (sizes from files must be checked before allocating), or when its coverage never grows past the one it
# starts with: a target that cannot get past its first check tests nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/jobs.sh"
total=${1:-240}
shift || true
if ! [[ $total =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: the budget is a whole number of seconds, not '$total'" >&2
  exit 2
fi
build="$root/build/sanitize"
"$root/tools/setup.sh"
"$root/tools/build.sh" sanitize "$@" --target fuzz_programs
if ninja -C "$build" -t targets all 2>/dev/null | grep -q '^fuzz_seeds:'; then
  cmake --build "$build" --parallel "$jobs" --target fuzz_seeds
fi

work="$build/fuzz"
seeds="$work/seeds"
rm -rf "$seeds" "$work/found" "$work/logs"
mkdir -p "$seeds" "$work/found" "$work/logs"
if [ -x "$build/bin/fuzz_seeds" ]; then
  echo "fuzz: writing the seeds"
  "$build/bin/fuzz_seeds" "$seeds"
fi

targets=()
for target in "$build"/bin/fuzz_*; do
  [ -x "$target" ] && [ "$(basename "$target")" != fuzz_seeds ] && targets+=("$target")
done
count=${#targets[@]}
[ "$count" -gt 0 ] || { echo "fuzz: no fuzz targets in $build/bin" >&2; exit 1; }
# With jobs targets at a time, the budget holds ceil(count / jobs) rounds.
rounds=$(( (count + jobs - 1) / jobs ))
seconds=$(( total / rounds ))
[ "$seconds" -ge 1 ] || seconds=1
echo "fuzz: $count targets, $jobs at a time, ${seconds}s each (budget ${total}s)"

# Each run starts from the seeds alone (read, never written) and keeps what it finds in found/<target>, so that
# its starting coverage is the seeds' and not that of an earlier run's finds.
run_one() {
  local target=$1 name found log start reached
  name=$(basename "$target")
  found="$work/found/$name"
  log="$work/logs/$name.log"
  mkdir -p "$found"
  local corpora=("$found")
  [ -d "$seeds/$name" ] && corpora+=("$seeds/$name")
  if ! "$target" "${corpora[@]}" -max_total_time="$seconds" -malloc_limit_mb=256 -rss_limit_mb=2048 \
         -print_final_stats=0 -artifact_prefix="$work/logs/$name-" >"$log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "$log"; return 1
  fi
  # libFuzzer reports the coverage ("cov: N") once the starting inputs have run (INITED) and on every later
  # status line.
  start=$(sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' "$log" | head -1)
  reached=$(sed -n '/INITED/,$ s/.* cov: \([0-9]*\) .*/\1/p' "$log" | sort -n | tail -1)
  if [ -z "$start" ] || [ -z "$reached" ]; then
    echo "fuzz: $name FAILED: its log ($log) shows no coverage; is it built with coverage instrumentation?"
    return 1
  fi
  if [ "$reached" -le "$start" ]; then
    echo "fuzz: $name FAILED: its coverage stayed at $start for ${seconds}s; no input got past the checks the"
    echo "      starting inputs stop at (a magic number, a checksum?): give it seeds or mend the target"
    return 1
  fi
  echo "fuzz: $name passed (coverage $start -> $reached)"
}
export -f run_one
export work seeds seconds

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
