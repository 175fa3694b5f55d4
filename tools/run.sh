#!/usr/bin/env bash
# run.sh [container]: installs what is missing, builds, and starts the runtime on the container given, or with
# none on the demo game, whose DATA.YRC the build packs beside the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" release >/dev/null
exec "$root/build/release/bin/RunTimeYeb" "$@"
