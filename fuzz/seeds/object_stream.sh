#!/usr/bin/env bash
# Seeds of object_stream: the golden byte files of the toolkit's stream tests (objects saved twice,
# null and container references, a string, a string dictionary, dictionaries as objects).
# Usage: object_stream.sh OUTPUT_DIR
set -euo pipefail
golden=$(cd "$(dirname "$0")/../../toolkit/tests/golden/object_stream" && pwd)
out=$1
rm -rf "$out" && mkdir -p "$out"
cp "$golden"/*.bin "$out"/
