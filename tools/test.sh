#!/usr/bin/env bash
# test.sh [release|sanitize] [cmake options...]: installs what is missing, builds, and runs every test headless,
# JOBS at a time (default one per processor; JOBS sets the build jobs too).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/jobs.sh"
kind=${1:-release}
shift || true
"$root/tools/setup.sh"
"$root/tools/build.sh" "$kind" "$@"
cd "$root/build/$kind"
ctest --output-on-failure --parallel "$jobs" --timeout 300
