#!/usr/bin/env bash
# Configures and builds one tree, warnings as errors: scripts/build.sh DIR [SANITIZER]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
sanitize=${2:-}
cmake -S . -B "$dir" -DTINDLE_SANITIZE="$sanitize" -DTINDLE_WERROR=ON >/dev/null
cmake --build "$dir" -j "$(nproc)"
