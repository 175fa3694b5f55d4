#!/usr/bin/env bash
# check_bench.sh [--self-test] FOLDER: reads the results tools/bench_all.sh left in FOLDER (for each program NAME,
# NAME.exit with its exit status and NAME.json with its runs) and lists every benchmark that measured nothing; fails
# if there is one. CI's brief run of every benchmark ends with it. A benchmark measured nothing when:
#   - its program ended with another status than 0 (an abort is 134), or left no complete results;
#   - it reported an error (SkipWithError: a check before or after its timing failed, or its input was refused);
#   - it ran no iteration;
#   - a counter is not a number (a ratio over a side that did nothing);
#   - a counter its label names as its proof of work ("work: clouds, drops", bench/proof_of_work.h) is zero or
#     absent.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check_frame.sh"
command -v jq >/dev/null || { echo "check_bench.sh: jq is missing (tools/setup.sh installs it)" >&2; exit 2; }

# One line for each benchmark run of a program's results that measured nothing. jq reads the library's NaN as a
# NaN that prints as null, and an infinity as the largest double.
# shellcheck disable=SC2016 # a jq program
nothing_measured='
def number: type == "number" and (isnan | not) and fabs < 1.7976931348623157e308;
[.benchmarks[] | select(.run_type == "iteration")]
| if length == 0 then "\($program): ran no benchmark" else .[] end
| if type == "string" then .
  elif .error_occurred == true then "\($program) \(.name): reported an error: \(.error_message // "")"
  elif (.iterations // 0) <= 0 then "\($program) \(.name): ran no iteration"
  else
    . as $run
    | (to_entries[] | select(.value == null or (.value | type == "number" and (number | not)))
       | "\($program) \($run.name): \(.key) is not a number"),
      ($run.label // "" | select(startswith("work: ")) | ltrimstr("work: ") | split(", ")[]
       | select(($run[.] | number | not) or $run[.] == 0)
       | "\($program) \($run.name): its proof of work \(.) is \($run[.] // "absent")")
  end'

check() {
  local folder=$1 exit_file name status listed=""
  for exit_file in "$folder"/*.exit; do
    [ -e "$exit_file" ] || { listed+="$folder: no results of any program"$'\n'; break; }
    name=$(basename "$exit_file" .exit)
    status=$(cat "$exit_file")
    if [ "$status" != 0 ]; then
      listed+="$name: ended with status $status"$'\n'
    elif ! jq -e '.benchmarks | type == "array"' "$folder/$name.json" >/dev/null 2>&1; then
      listed+="$name: left no complete results"$'\n'
    else
      listed+=$(jq -r --arg program "$name" "$nothing_measured" "$folder/$name.json")
      [ -z "$listed" ] || [ "${listed: -1}" = $'\n' ] || listed+=$'\n'
    fi
  done
  [ -z "$listed" ] && return 0
  printf '%s' "$listed"
  return 1
}

# A program's results: its exit status, then its runs, each a JSON object of the fields that matter here.
fake_results() {
  local folder=$1 name=$2 status=$3
  shift 3
  echo "$status" >"$folder/$name.exit"
  local IFS=,
  printf '{"context": {}, "benchmarks": [%s]}\n' "$*" >"$folder/$name.json"
}
fake_run() {
  printf '{"name": "%s", "run_type": "iteration", "iterations": %s, "real_time": 1.5%s}' "$1" "$2" "${3:-}"
}

self_test() {
  local tmp=$1 out status=0
  fake_results "$tmp" bench_sound 0 "$(fake_run BM_Frame 12 ', "label": "work: quads", "quads": 400, "ratio": 1.2')" \
    "$(fake_run BM_Plain 1000)" \
    '{"name": "BM_Plain_mean", "run_type": "aggregate", "iterations": 0, "real_time": 1.5}'
  echo 134 >"$tmp/bench_aborts.exit"
  printf '{"context": {}, "benchmarks": [' >"$tmp/bench_aborts.json"
  fake_results "$tmp" bench_cut 0
  printf '{"context": {}, "benchmarks": [{"name": "BM_Cut"' >"$tmp/bench_cut.json"
  fake_results "$tmp" bench_refuses 0 \
    '{"name": "BM_Read/1", "run_type": "iteration", "error_occurred": true, "error_message": "the keys were not read", "iterations": 3}'
  fake_results "$tmp" bench_idle 0 "$(fake_run BM_Idle 0)"
  fake_results "$tmp" bench_empty 0 "$(fake_run BM_Sky 4 ', "label": "work: clouds, drops", "clouds": 0, "drops": 9')" \
    "$(fake_run BM_Rain 4 ', "label": "work: drops"')"
  fake_results "$tmp" bench_nan 0 "$(fake_run BM_Ratio 4 ', "ratio": NaN, "per_second": Infinity')"
  fake_results "$tmp" bench_none 0
  out=$(check "$tmp") || status=$?
  expect_caught check_bench "$status" "$out" "bench_aborts: ended with status 134
bench_cut: left no complete results
bench_empty BM_Sky: its proof of work clouds is 0
bench_empty BM_Rain: its proof of work drops is absent
bench_idle BM_Idle: ran no iteration
bench_nan BM_Ratio: ratio is not a number
bench_nan BM_Ratio: per_second is not a number
bench_none: ran no benchmark
bench_refuses BM_Read/1: reported an error: the keys were not read"
}

check_folder() {
  [ $# -eq 1 ] && [ -d "$1" ] || { echo "check_bench.sh: give the folder of a run of tools/bench_all.sh" >&2; return 2; }
  check "$1"
}

run_check check_bench "the benchmarks above measured nothing (their programs' output: NAME.txt beside the results)" \
  "every benchmark ran and did its work" check_folder "$@"
