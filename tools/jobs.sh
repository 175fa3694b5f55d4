# shellcheck shell=bash
# Sourced by the build scripts: JOBS=N sets how many build jobs (and fuzz targets, test programs) run side by
# side; by default one per processor.
jobs=${JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "$(basename "$0"): JOBS must be a positive whole number, not '$jobs'" >&2
  exit 2
fi
