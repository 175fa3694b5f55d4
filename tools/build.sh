#!/usr/bin/env bash
# build.sh <kind> [cmake options...]: configures and builds into build/<kind>.
#   release   optimised, with benchmarks
#   sanitize  address + undefined-behaviour sanitizers, no benchmarks
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true
case "$kind" in
  release)  opts=(-DCMAKE_BUILD_TYPE=Release -DYEB_BENCH=ON) ;;
  sanitize) opts=(-DCMAKE_BUILD_TYPE=Debug -DYEB_SANITIZE=ON -DYEB_BENCH=OFF) ;;
  *) echo "build.sh: unknown build kind '$kind' (release or sanitize)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" -G Ninja "${opts[@]}" "$@" >/dev/null
cmake --build "$root/build/$kind" --parallel "$(nproc)"
