# shellcheck shell=bash
# The frame the layout checks share (sourced, not run). Each check defines a function that prints the
# offenders and fails when there is one, and a self_test that builds deliberately bad files in a temporary
# folder; then it hands its arguments to run_check.

# grep_sources ROOT PATTERN DIR...: every line of the C++ sources and headers under those of the folders that
# exist in ROOT that matches the extended PATTERN, as path:line:text with the path relative to ROOT; none is no
# failure.
grep_sources() {
  local root=$1 pattern=$2 dirs=() dir
  shift 2
  for dir in "$@"; do
    [ -d "$root/$dir" ] && dirs+=("$dir")
  done
  [ ${#dirs[@]} -gt 0 ] || return 0
  (cd "$root" && find "${dirs[@]}" \( -name '*.cpp' -o -name '*.h' \) -print | sort |
     xargs -r grep -HnE "$pattern" || true)
}

# expect_caught NAME STATUS OUTPUT EXPECTED: a self-test passes when the check failed and listed exactly EXPECTED.
expect_caught() {
  local name=$1 status=$2 out=$3 expected=$4
  if [ "$status" -eq 0 ] || [ "$out" != "$expected" ]; then
    echo "$name: self-test FAILED; the check ended with status $status and listed:" >&2
    echo "$out" >&2
    return 1
  fi
  echo "$name: self-test passed"
}

# run_check NAME HINT CLEAN FUNCTION [--self-test | ARGS...]: runs the self-test, or FUNCTION with ARGS and
# the verdict: HINT after a list of offenders, CLEAN when there is none.
run_check() {
  local name=$1 hint=$2 clean=$3 function=$4
  shift 4
  if [ "${1:-}" = "--self-test" ]; then
    local scratch status=0
    scratch=$(mktemp -d)
    self_test "$scratch" || status=$?
    rm -rf "$scratch"
    return "$status"
  fi
  if ! "$function" "$@"; then
    echo "$name: $hint" >&2
    return 1
  fi
  echo "$name: $clean"
}
