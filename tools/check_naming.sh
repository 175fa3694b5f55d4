#!/usr/bin/env bash
# check_naming.sh [--self-test] [build folder]: runs clang-tidy's identifier-naming check (the .clang-tidy at
# the root: types UpperCamel, functions and fields lowerCamel, constants UpperCamel) over the runtime's
# sources, JOBS processes side by side (default one per processor), with the compile database and the
# precompiled headers of a built build (default build/sanitize). The exports of libMathYeb keep the names the
# games call them by. Lists every offending name once; fails if there is one, or if a source does not compile.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check_frame.sh"
root=$(cd "$here/.." && pwd)
. "$here/jobs.sh"
tidy=${CLANG_TIDY:-clang-tidy-14}

# check <project root> <build folder> <folders...>: prints "file:line:column: kind 'name'" per offender.
check() {
  local project=$1 build=$2 exports
  shift 2
  exports=$( (sed -n 's/^[[:space:]]*\([A-Za-z_][A-Za-z0-9_]*\);$/\1/p' "$project/mathlib/exports.map" 2>/dev/null ||
              true) | paste -sd'|' -)
  local config="{InheritParentConfig: true, CheckOptions: [{key: readability-identifier-naming.FunctionIgnoredRegexp, value: '^(${exports:-$^})\$'}]}"
  local report out status=0
  report=$(cd "$project" && find "$@" -name '*.cpp' -print 2>/dev/null | sort |
           xargs -r -P "$jobs" -n 4 "$tidy" -p "$build" --quiet --config="$config" \
             --header-filter="^$project/($(IFS='|'; echo "$*"))/" 2>&1) || status=$?
  # A source clang-tidy could not compile (a precompiled header not built yet, say) was not checked at all.
  if [ "$status" -ne 0 ]; then
    echo "$report" | grep -E '(error|Error)' | sort -u | head -20
    echo "clang-tidy could not read every source (status $status): build $build first"
    return 1
  fi
  out=$(echo "$report" |
        sed -n "s|^$project/\(.*\): warning: invalid case style for \(.*\) \[readability-identifier-naming\]$|\1: \2|p" |
        sort -u)
  [ -z "$out" ] && return 0
  echo "$out"
  return 1
}

self_test() {
  local tmp=$1 out
  cp "$root/.clang-tidy" "$tmp/"
  mkdir -p "$tmp/base" "$tmp/mathlib"
  printf 'Ok;\n' >"$tmp/mathlib/exports.map"
  cat >"$tmp/base/bad.cpp" <<'CPP'
namespace yeb {
constexpr int kLimit = 3;
struct good_type {};
enum class Colour { red, Green };
int Twice(int value) { return 2 * value; }
extern "C" int Ok() { return kLimit; }
class Holder {
  public:
    int count = 0;
  private:
    int hidden = 0;
};
}  // namespace yeb
CPP
  printf '[{"directory": "%s", "file": "%s", "command": "c++ -std=c++20 -c %s"}]\n' \
    "$tmp" "$tmp/base/bad.cpp" "$tmp/base/bad.cpp" >"$tmp/compile_commands.json"
  local status=0
  out=$(check "$tmp" "$tmp" base) || status=$?
  expect_caught check_naming "$status" "$out" \
    "$(printf '%s\n' "base/bad.cpp:11:9: private member 'hidden'" "base/bad.cpp:2:15: constexpr variable 'kLimit'" \
      "base/bad.cpp:3:8: struct 'good_type'" \
      "base/bad.cpp:5:5: function 'Twice'" | sort)"
}

check_tree() {
  local build=${1:-$root/build/sanitize} dirs=() dir
  [ -f "$build/compile_commands.json" ] || { echo "check_naming: no compile database in $build (configure first)" >&2; return 2; }
  for dir in base platform data script world save render interface app mathlib setup; do
    [ -d "$root/$dir" ] && dirs+=("$dir")
  done
  # A clang build's precompiled headers spare clang-tidy (clang of the same version) most of its parsing.
  check "$root" "$build" "${dirs[@]}"
}

run_check check_naming "the names above break the project's spellings (.clang-tidy)" \
  "every name follows the project's spellings" check_tree "$@"
