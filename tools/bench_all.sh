#!/usr/bin/env bash
# bench_all.sh [NAME...]: runs the benchmark programs of build/release (every bench_* there, or bench_NAME for
# each NAME given), a few side by side, each pinned to a core of its own and repeated; then writes a summary
# that gives, for every benchmark and every figure it reports (its times and its counters), the median and the
# range (least to most) over the repetitions, each repetition's value, the program's core and the one-minute load
# average when it started and when it ended, and the iterations each repetition ran. The figures of
# docs/benchmarks.md are renewed from that summary.
#   CORES="1 2 3 4 5"   the cores to run on, one program on each at a time
#   REPETITIONS=5       the repetitions of every benchmark
#   OUT=FOLDER          where each program's results go (default build/release/bench-results/DATE-TIME):
#                       NAME.json (every repetition, Google Benchmark's JSON), NAME.txt (its output), NAME.exit (its
#                       exit status) and summary.txt
#   BRIEF=1             CI's run: every benchmark once, one iteration (YEB_BENCH_BRIEF=1, bench/run_length.h), each
#                       program within LIMIT seconds (default 300), on every core this script may use unless CORES
#                       says otherwise; then tools/check_bench.sh fails the run if a benchmark measured nothing. Its
#                       figures mean nothing.
# Build first: tools/build.sh release (the demo's and the start menu's benchmarks run the program and the
# demo's DATA.YRC built beside them). The start menu's benchmark runs the program on an X display: DISPLAY's,
# else an Xvfb server of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/release/bin"
brief=${BRIEF:-0}

# The cores this script may run on, one a line (from a list such as 0-3,6).
allowed_cores() {
  local range
  for range in $(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status | tr ',' ' '); do
    seq "${range%-*}" "${range#*-}"
  done
}

limit=()
run_args=()
if [ "$brief" = 1 ]; then
  read -r -a cores <<<"${CORES:-$(allowed_cores | tr '\n' ' ')}"
  repetitions=1
  limit=(timeout --kill-after=10 "${LIMIT:-300}")
  run_args=(--benchmark_min_time=0.000001)
  export YEB_BENCH_BRIEF=1
else
  read -r -a cores <<<"${CORES:-1 2 3 4 5}"
  repetitions=${REPETITIONS:-5}
fi
out=${OUT:-$root/build/release/bench-results/$(date +%Y-%m-%d-%H%M%S)}
for tool in taskset flock jq timeout; do
  command -v "$tool" >/dev/null || { echo "bench_all.sh: $tool is missing (tools/setup.sh installs it)" >&2; exit 2; }
done
if ! [[ $repetitions =~ ^[1-9][0-9]*$ ]]; then
  echo "bench_all.sh: REPETITIONS must be a positive whole number, not '$repetitions'" >&2
  exit 2
fi

programs=()
if [ $# -gt 0 ]; then
  for name in "$@"; do
    name="bench_${name#bench_}"
    [[ " ${programs[*]} " == *" $name "* ]] || programs+=("$name")
  done
else
  for path in "$bin"/bench_*; do [ -x "$path" ] && programs+=("$(basename "$path")"); done
fi
[ ${#programs[@]} -gt 0 ] || { echo "bench_all.sh: no benchmark programs in $bin (tools/build.sh release)" >&2; exit 2; }
for name in "${programs[@]}"; do
  [ -x "$bin/$name" ] || { echo "bench_all.sh: $bin/$name is not built" >&2; exit 2; }
done
mkdir -p "$out"
printf '%s\n' "${programs[@]}" >"$out/.queue"

one_minute_load() {
  cut -d' ' -f1 /proc/loadavg
}

# Prints the next program of the queue and takes it off; fails once the queue is empty. The lock is a file of its
# own: sed -i puts a new file in the queue's place.
take() {
  local next
  # shellcheck disable=SC2016 # the queue's name is the inner shell's argument
  next=$(flock "$out/.lock" sh -c 'head -n 1 "$1" && sed -i 1d "$1"' _ "$out/.queue")
  [ -n "$next" ] && echo "$next"
}

run_one() {
  local core=$1 name=$2 load start status=0
  load=$(one_minute_load)
  start=$SECONDS
  echo "bench_all: $name on core $core (load $load)"
  (cd "$root" && ${limit[@]+"${limit[@]}"} taskset -c "$core" "$bin/$name" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=false --benchmark_out="$out/$name.json" --benchmark_out_format=json \
    ${run_args[@]+"${run_args[@]}"} >"$out/$name.txt" 2>&1) || status=$?
  echo "$status" >"$out/$name.exit"
  local verdict="ended"
  [ "$status" -eq 0 ] || verdict="FAILED with exit code $status (see $name.txt)"
  echo "$name: core $core, load $load at its start and $(one_minute_load) at its end, $((SECONDS - start)) s, $verdict" \
    >"$out/$name.run"
  echo "bench_all: $name $verdict after $((SECONDS - start)) s"
}

worker() {
  local core=$1 name
  while name=$(take); do run_one "$core" "$name"; done
}

for core in "${cores[@]}"; do worker "$core" & done
wait
rm -f "$out/.queue" "$out/.lock"

# The summary: per benchmark (in the program's order), per figure, the median, the range and every value.
# shellcheck disable=SC2016 # a jq program
summarise='
def sig: if . == 0 then 0 else pow(10; 3 - (fabs | log10 | floor)) as $f | (. * $f | round) / $f end;
def median: sort | if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end;
def standard: ["name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
  "repetition_index", "threads", "time_unit", "error_occurred", "error_message", "label"];
[.benchmarks[] | select(.run_type == "iteration")]
| group_by([.family_index, .per_family_instance_index])[]
| . as $runs
| if any(.error_occurred == true) then "\($runs[0].run_name): \([.[] | .error_message // empty] | unique | join("; "))"
  else
    ([.[0] | keys_unsorted[] | select(. as $k | standard | index($k) | not)]) as $figures
    | $figures[]
    | . as $figure
    | [$runs[] | .[$figure]] as $values
    | (if $figure == "real_time" or $figure == "cpu_time" then " \($runs[0].time_unit)" else "" end) as $unit
    | "\($runs[0].run_name)  \($figure)\($unit): \($values | median | sig) [\($values | min | sig) – \($values | max | sig)]"
      + "  (\($values | map(sig | tostring) | join(" ")))"
  end'
{
  echo "Benchmarks of $(date +%Y-%m-%d), $repetitions repetitions each, on cores ${cores[*]}: median [least – most] (each repetition)"
  for name in "${programs[@]}"; do
    echo
    cat "$out/$name.run"
    jq -r "$summarise" "$out/$name.json" 2>/dev/null || echo "  (no complete results: see $name.txt)"
  done
} >"$out/summary.txt"
echo "bench_all: summary in $out/summary.txt"
[ "$brief" = 1 ] || exit 0
"$root/tools/check_bench.sh" "$out"
