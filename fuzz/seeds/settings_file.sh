#!/usr/bin/env bash
# Seeds of settings_file: the settings files of the toolkit's settings tests (a damaged file whose
# broken lines are skipped, and the written file of every kind of value and escape).
# Usage: settings_file.sh OUTPUT_DIR
set -euo pipefail
golden=$(cd "$(dirname "$0")/../../toolkit/tests/golden/settings" && pwd)
out=$1
rm -rf "$out" && mkdir -p "$out"
cp "$golden"/*.ini "$out"/
