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
# The timeout only ends a test that hangs: the longest (a whole playthrough of the demo) takes minutes of a
# processor, and on a busy machine with twice as many jobs as processors several times that.
ctest --output-on-failure --parallel "$jobs" --timeout 900
