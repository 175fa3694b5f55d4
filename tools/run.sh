#!/usr/bin/env bash
# run.sh [--build-only] [container]: installs what is missing, builds what a run needs (the program, libMathYeb
# and the demo game's DATA.YRC, which the build packs beside the program; no tests, no benchmarks), and starts
# the runtime on the container given, or with none on the demo game. The build shows its progress; JOBS=N sets
# the number of build jobs (default: every processor). --build-only stops after the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_only=0
if [ "${1:-}" = "--build-only" ]; then
  build_only=1
  shift
fi
"$root/tools/setup.sh"
"$root/tools/build.sh" release --target RunTimeYeb --target MathYeb --target demo_container
[ "$build_only" -eq 0 ] || exit 0
exec "$root/build/release/bin/RunTimeYeb" "$@"
