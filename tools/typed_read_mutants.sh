#!/usr/bin/env bash
# typed_read_mutants.sh list | walk [FILE:LINE...] | fuzz FILE:LINE [SECONDS]: the places where a script member reads a number with its
# kind (`number(Quantity::...)`, `bindSingle`, `bindLong`, `bindByte`, a binding's kind; a time's are left out, as
# a time holds every number), and what catches each made a mutant. A mutant reads the number as a time
# (`Quantity::Time`) and keeps the table of declared inputs as it was, so it lets through every number past its
# kind's bound that the member was meant to refuse.
#   list  prints each place, FILE:LINE and the kind it reads.
#   walk  builds each mutant (all places, or those given) in build/mutant (GCC, optimised, a build of its own so
#         that build/release is left as it is) and runs the demo's walk of every declared input and the other
#         tests of the game's numbers (test_demo's DemoQuantities.*), printing for each place the tests that
#         failed ("caught") or "not caught". The source is put back after each mutant, and on any exit.
#   fuzz  builds one mutant's frame fuzzer (build/mutant-fuzz, as the sanitizer build) and plays it with two
#         workers from the seeds for SECONDS (default 600), each ending at its first finding; prints when each
#         worker found something, and keeps what it found and its log under build/mutant-fuzz/runs/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/jobs.sh"
cd "$root"

places() {
  grep -rnE --include='*.cpp' --include='*.h' \
    'number\(Quantity::[A-Za-z]+\)|bind(Single|Long|Byte)\(call, [^;]*Quantity::[A-Za-z]+|binding = \{[^}]*Quantity::[A-Za-z]+' \
    members interface |
    grep -v 'Quantity::Time' |
    sed -E 's/^([^:]+):([0-9]+):.*Quantity::([A-Za-z]+).*/\1:\2 \3/' | sort -t: -k1,1 -k2,2n
}

mode=${1:-}
shift || true
case "$mode" in
  list)
    places
    exit 0
    ;;
  walk) ;;
  fuzz)
    [ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $(basename "$0") fuzz FILE:LINE [SECONDS]" >&2; exit 2; }
    seconds=${2:-600}
    set -- "$1"
    ;;
  *)
    echo "usage: $(basename "$0") list | walk [FILE:LINE...] | fuzz FILE:LINE [SECONDS]" >&2
    exit 2
    ;;
esac

chosen=()
if [ $# -gt 0 ]; then
  for place in "$@"; do
    line=$(places | grep -E "^${place} " || true)
    [ -n "$line" ] || { echo "typed_read_mutants: $place reads no typed number" >&2; exit 2; }
    chosen+=("$line")
  done
else
  mapfile -t chosen < <(places)
fi

saved=""
restore() {
  if [ -n "$saved" ]; then
    cp "$saved.orig" "$saved"
    rm -f "$saved.orig"
    saved=""
  fi
}
trap restore EXIT INT TERM

# mutate FILE:LINE KIND: the number the place reads is read as a time.
mutate() {
  local file=${1%%:*} line=${1##*:}
  cp "$file" "$file.orig"
  saved=$file
  sed -i -E "${line}s/Quantity::$2/Quantity::Time/" "$file"
}

if [ "$mode" = fuzz ]; then
  build="$root/build/mutant-fuzz"
  place=${chosen[0]%% *}
  kind=${chosen[0]##* }
  run="$build/runs/${place//[\/:]/_}"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Sanitize -DYEB_SANITIZE=ON -DYEB_FUZZ=ON -DYEB_BENCH=OFF -DYEB_WERROR=ON >/dev/null
  cmake --build "$build" --parallel "$jobs" --target fuzz_seeds >/dev/null
  mutate "$place" "$kind"
  cmake --build "$build" --parallel "$jobs" --target fuzz_frames >/dev/null
  restore
  rm -rf "$run"
  mkdir -p "$run/bin" "$run/corpus" "$run/found"
  # The program, its game and its library, copied: the build may change while the workers play.
  cp "$build/bin/fuzz_frames" "$build/bin/DATA.YRC" "$build"/bin/libMathYeb*.so "$run/bin/"
  "$build/bin/fuzz_seeds" "$run/seeds" >/dev/null
  start=$(date +%s)
  (cd "$run" && bin/fuzz_frames corpus seeds/fuzz_frames -jobs=2 -workers=2 -max_total_time="$seconds" \
    -malloc_limit_mb=256 -rss_limit_mb=2048 -artifact_prefix=found/ >/dev/null 2>&1) || true
  found=0
  for artifact in "$run"/found/*; do
    [ -e "$artifact" ] || continue
    found=1
    echo "$place $kind: found at $(($(stat -c %Y "$artifact") - start)) s: $artifact"
  done
  [ "$found" = 1 ] || echo "$place $kind: nothing found in $seconds s"
  exit 0
fi

build="$root/build/mutant"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYEB_WERROR=ON >/dev/null
# Each mutant's test program is kept beside the others (the tests find the game's files in the program's folder)
# and runs while the next mutant builds.
results="$build/mutants"
rm -rf "$results"
mkdir -p "$results"
verdict() {
  local number=$1 label=$2 failed first
  failed=$(sed -nE 's/^\[  FAILED  \] ([A-Za-z]+\.[A-Za-z]+).*/\1/p' "$results/$number.log" | sort -u | tr '\n' ' ')
  if [ -n "$failed" ]; then
    # The walk lists what it found; its first entry says what the mutant let through.
    first=$(grep -o 'Which is: { "[^"]*"' "$results/$number.log" | head -n 1 | sed 's/^Which is: { "//; s/"$//' || true)
    echo "$label: caught by ${failed% }${first:+ ($first)}"
  else
    echo "$label: not caught"
  fi
  rm -f "$build/bin/test_demo.mutant$number"
}
number=0
for entry in "${chosen[@]}"; do
  number=$((number + 1))
  place=${entry%% *}
  kind=${entry##* }
  mutate "$place" "$kind"
  if ! cmake --build "$build" --parallel "$jobs" --target test_demo >"$results/$number.build" 2>&1; then
    restore
    echo "$place $kind: the mutant does not build (see $results/$number.build)" >"$results/$number.verdict"
    continue
  fi
  restore
  cp "$build/bin/test_demo" "$build/bin/test_demo.mutant$number"
  (cd "$build" && bin/test_demo.mutant$number --gtest_filter='DemoQuantities.*' --gtest_brief=1 >"$results/$number.log" 2>&1 || true
   verdict "$number" "$place $kind" >"$results/$number.verdict") &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait
for ((n = 1; n <= number; n++)); do cat "$results/$n.verdict"; done
