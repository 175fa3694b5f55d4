#!/usr/bin/env bash
# run.sh [container]: installs what is missing, builds, and starts the runtime.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" release >/dev/null
exec "$root/build/release/bin/RunTimeYeb" "$@"
