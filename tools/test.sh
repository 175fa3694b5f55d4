#!/usr/bin/env bash
# test.sh [release|sanitize]: installs what is missing, builds, and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true
"$root/tools/setup.sh"
"$root/tools/build.sh" "$kind" "$@"
cd "$root/build/$kind"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
