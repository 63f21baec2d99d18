#!/usr/bin/env bash
# The style check a tool can make: braces around every statement body, over every source file of
# the tree (and the headers they include), with clang-tidy's one check, in parallel.
#   scripts/check-braces.sh [BUILD_DIR]       check (exit status 1 on a missing brace)
#   scripts/check-braces.sh [BUILD_DIR] --fix add the missing braces (then run clang-format)
# BUILD_DIR (default build) holds the compile_commands.json of a configured build.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
mode=${2:-}
root=$PWD
folders='(platform|app|ui|capture|encode|convert|programmes|tools|tests)'
args=(-p "$dir" -checks='-*,readability-braces-around-statements' -quiet -j "$(nproc)"
      -header-filter="^$root/$folders/")
if [ "$mode" = "--fix" ]; then
    run-clang-tidy "${args[@]}" -fix "^$root/$folders/" >/dev/null 2>&1
    exit 0
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy "${args[@]}" "^$root/$folders/" >"$log" 2>&1 || true
if grep -q 'warning: statement should be inside braces' "$log"; then
    grep -A3 'warning: statement should be inside braces' "$log" | sort -u >&2
    echo "braces: statements without braces (fix: bash scripts/check-braces.sh $dir --fix)" >&2
    exit 1
fi
if grep -qE 'error:|clang-tidy.*failed' "$log"; then
    cat "$log" >&2
    echo "braces: clang-tidy failed" >&2
    exit 1
fi
echo "braces: every statement body has its braces"
