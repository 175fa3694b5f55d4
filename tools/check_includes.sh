#!/usr/bin/env bash
# check_includes.sh [--self-test] [root]: every #include of the runtime's sources keeps the direction of the
# libraries, lowest first:
#   base → data → script → game → world → members → save → render → interface → app
# A library includes its own headers and those of the libraries before it, never one after it (a lower one
# reaches a higher one only through a seam it owns). Beside the chain: platform sits next to base and is
# reached only from render and app; SDL and OpenGL headers are included only by platform, the program shell
# in app (it owns the event pump that headless runs feed) and the standalone setup program; libMathYeb's own
# sources include nothing of ours, its binding only base, and both are reached from game upward.
# A subfolder belongs to its top-level folder: each top-level folder is one layer.
# Tests, benchmarks and fuzz targets may include anything. Lists every offending line; fails if there is one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check_frame.sh"

check() {
  grep_sources "$1" '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
    base platform data script game world members save render interface app mathlib setup |
  awk '
    function library(path,    first) {
      if (path ~ /^mathlib\/binding\//) return "mathlib/binding"
      first = path; sub(/\/.*/, "", first)
      return first
    }
    function allowed(from, to) {
      if (from == to) return 1
      if (from == "setup" || from == "mathlib" || to == "setup") return 0
      if (from == "platform") return to == "base"
      if (from == "mathlib/binding") return to == "base" || to == "mathlib"
      if (to == "platform") return from == "render" || from == "app"
      if (to == "mathlib" || to == "mathlib/binding") return (from in rank) && rank[from] >= rank["game"]
      if (!(from in rank) || !(to in rank)) return 0
      return rank[to] <= rank[from]
    }
    BEGIN {
      n = split("base data script game world members save render interface app", order, " ")
      for (i = 1; i <= n; ++i) rank[order[i]] = i
      bad = 0
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      from = library(file)
      if (match(text, /"[^"]+"/)) {
        header = substr(text, RSTART + 1, RLENGTH - 2)
        if (header !~ /\//) next  # a sibling header of the same folder
        to = library(header)
        if (!allowed(from, to)) {
          printf "%s:%s: %s may not include %s (%s)\n", file, line, from, header, to; bad = 1
        }
      } else if (match(text, /<[^>]+>/)) {
        header = substr(text, RSTART + 1, RLENGTH - 2)
        if (header ~ /^(SDL2?\/|SDL[._]|GL\/|GLES|EGL\/|KHR\/)/ && from != "platform" && from != "app" && from != "setup") {
          printf "%s:%s: only platform and app talk to SDL and OpenGL: %s\n", file, line, header; bad = 1
        }
      }
    }
    END { exit bad }
  '
}

self_test() {
  local tmp=$1
  mkdir -p "$tmp/base" "$tmp/render" "$tmp/world"
  printf '#include "world/grid.h"\n' >"$tmp/base/upward.h"
  printf '#include <SDL2/SDL.h>\n' >"$tmp/render/direct.cpp"
  printf '#include "base/error.h"\n#include "game/map.h"\n#include <vector>\n' >"$tmp/world/fine.cpp"
  local out status=0
  out=$(check "$tmp") || status=$?
  expect_caught check_includes "$status" "$out" \
    "$(printf '%s\n' "base/upward.h:1: base may not include world/grid.h (world)" \
                     "render/direct.cpp:1: only platform and app talk to SDL and OpenGL: SDL2/SDL.h")"
}

check_tree() { check "${1:-$(cd "$here/.." && pwd)}"; }

run_check check_includes "includes against the library order (see the comment at the top of $0)" \
  "every include keeps the library order" check_tree "$@"
