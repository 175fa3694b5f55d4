#!/usr/bin/env bash
# build.sh <kind> [cmake options...] [--target NAME...]: configures and builds into build/<kind>; with targets,
# only those and what they need. JOBS=N sets the number of build jobs (default: every processor).
#   release   optimised, with benchmarks
#   sanitize  clang with the address and undefined-behaviour sanitizers and coverage instrumentation, no
#             benchmarks: the same objects serve the sanitized tests and the fuzz targets
# The build shows its progress, a line per step; the configure step's output is kept in build/<kind>/configure.log
# and shown only when it fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/jobs.sh"
kind=${1:-release}
shift || true
options=()
targets=()
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --target) [ $# -ge 2 ] || { echo "build.sh: --target needs a name" >&2; exit 2; }
              targets+=(--target "$2"); names+=("$2"); shift 2 ;;
    *) options+=("$1"); shift ;;
  esac
done
case "$kind" in
  release)  opts=(-DCMAKE_BUILD_TYPE=Release -DYEB_BENCH=ON) ;;
  # Line tables are all a sanitizer report needs; full debug information would double the compile time.
  sanitize) opts=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Sanitize
                  -DYEB_SANITIZE=ON -DYEB_FUZZ=ON -DYEB_BENCH=OFF) ;;
  *) echo "build.sh: unknown build kind '$kind' (release or sanitize)" >&2; exit 2 ;;
esac
build="$root/build/$kind"
mkdir -p "$build"
# A build folder configured with these very options is not configured again: ninja itself runs the configure step
# again when a CMake file changes, so a second run of the game starts without the configure's quarter of a minute.
stamp="$build/configure.options"
wanted=$(printf '%s\n' "${opts[@]}" ${options[@]+"${options[@]}"})
if [ -f "$build/build.ninja" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  echo "build: $build is configured with these options"
else
  echo "build: configuring $build"
  rm -f "$stamp"
  if ! cmake -S "$root" -B "$build" -G Ninja "${opts[@]}" ${options[@]+"${options[@]}"} >"$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    exit 1
  fi
  printf '%s\n' "$wanted" >"$stamp"
fi
echo "build: building ${names[*]:-everything} in $build with $jobs jobs"
cmake --build "$build" --parallel "$jobs" ${targets[@]+"${targets[@]}"}
