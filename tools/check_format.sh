#!/usr/bin/env bash
# check_format.sh [--self-test] [root]: runs clang-format over every C++ file of the tree against the
# project's .clang-format, changing nothing, and lists the files whose layout differs. Fails if there is one.
# To mend a file: clang-format-14 -i FILE.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check_frame.sh"
formatter=${CLANG_FORMAT:-clang-format-14}

# Prints the offending files of root, one a line; fails when there is one. Each batch of files filters its own
# output, so that the names from batches running side by side never mix within a line.
check() {
  local root=$1 offenders
  offenders=$(cd "$root" && find . -path ./build -prune -o -path ./.git -prune -o \
                \( -name '*.cpp' -o -name '*.h' \) -print | sort |
              xargs -r -P "$(nproc)" -n 24 sh -c 'e=$1; shift; "$0" --style=file --dry-run "$@" 2>&1 | sed -n "$e"' \
                "$formatter" 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' |
              sort -u)
  [ -z "$offenders" ] && return 0
  sed 's|^\./||' <<<"$offenders"
  return 1
}

self_test() {
  local tmp=$1 out
  cp "$here/../.clang-format" "$tmp/"
  mkdir -p "$tmp/base"
  printf 'int sum(int a,int b){return a+b;}\n' >"$tmp/base/bad.cpp"
  printf 'int sum(int a, int b) {\n    return a + b;\n}\n' >"$tmp/base/good.cpp"
  local status=0
  out=$(check "$tmp") || status=$?
  expect_caught check_format "$status" "$out" "base/bad.cpp"
}

check_tree() { check "${1:-$(cd "$here/.." && pwd)}"; }

run_check check_format "the files above differ from .clang-format; mend each with $formatter -i FILE" \
  "every file follows .clang-format" check_tree "$@"
