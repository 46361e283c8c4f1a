#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when lupdate would change a committed catalogue: a text added, changed or removed
# in the code without its catalogues. Runs lupdate as the build's update_translations
# target does (the same project file, the same options) into copies in a temporary folder,
# and compares.
# Usage: check-catalogues.sh LUPDATE PROJECT_CMAKE PROJECT_GENERATOR OPTIONS -- CATALOGUE...
set -euo pipefail
lupdate=$1 project=$2 generator=$3 options=$4
shift 5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake -DIN_FILE="$project" -DOUT_FILE="$tmp/project.json" -P "$generator"
copies=()
for ts in "$@"; do
  cp "$ts" "$tmp/"
  copies+=("$tmp/$(basename "$ts")")
done
# shellcheck disable=SC2086 # the options are words
"$lupdate" -silent -project "$tmp/project.json" ${options//;/ } -ts "${copies[@]}"
status=0
for ts in "$@"; do
  if ! diff -u "$ts" "$tmp/$(basename "$ts")"; then
    echo "$(basename "$ts") is not up to date: run 'cmake --build <build> --target update_translations'" >&2
    echo "and fill in the new texts (HACKING.md, \"Adding a text the user sees\")." >&2
    status=1
  fi
done
exit $status
