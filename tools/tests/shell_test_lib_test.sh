#!/usr/bin/env bash
# The shell tests' seeded random data: one seed gives the same bytes, another seed other bytes, and
# a failing test prints the seed that replays it.
# Usage: shell_test_lib_test.sh UNUSED SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
scratch=$2
lib=$(cd "$(dirname "$0")" && pwd)/shell_test_lib.sh
enter_scratch "$scratch"

# draw SEED: two streams of the seed, 100000 and 513 bytes.
draw() {
  VELMORA_SEED=$1 bash -c "set -euo pipefail; source '$lib'; random_bytes 100000; random_bytes 513"
}
draw 42 >a.bin
draw 42 >b.bin
draw 43 >c.bin
[ "$(stat -c %s a.bin)" = 100513 ] || fail "random_bytes gave $(stat -c %s a.bin) bytes"
cmp -s a.bin b.bin || fail "one seed gave two different draws"
! cmp -s a.bin c.bin || fail "two seeds gave the same draw"
! cmp -s <(head -c 513 a.bin) <(tail -c 513 a.bin) || fail "two streams of a seed are equal"

# random_files cuts one stream into its files in turn; the next draw takes the stream after it.
VELMORA_SEED=42 bash -c "set -euo pipefail; source '$lib'; random_files 100000 d.bin 13 e.bin
  random_bytes 7" >f.bin
VELMORA_SEED=42 bash -c "set -euo pipefail; source '$lib'; random_bytes 100013" >whole.bin
cmp -s <(cat d.bin e.bin) whole.bin || fail "random_files: the files are not one stream in turn"
[ "$(stat -c %s e.bin)" = 13 ] || fail "random_files: the last file has $(stat -c %s e.bin) bytes"
cmp -s f.bin <(tail -c 513 a.bin | head -c 7) || fail "random_files: the next draw took its stream"

rc=0
VELMORA_SEED=7 bash -c "set -euo pipefail; source '$lib'; random_bytes 10 >/dev/null; fail boom" \
  2>err.txt || rc=$?
[ "$rc" = 1 ] || fail "a failing test exits $rc"
grep -q "replay with VELMORA_SEED=7" err.txt || fail "no seed in: $(cat err.txt)"
VELMORA_SEED=7 bash -c "source '$lib'; exit 77" 2>err.txt || true
! grep -q VELMORA_SEED err.txt || fail "a skipped test printed its seed"

# A mount that a killed run left under the scratch directory is detached when a run enters it again.
mkdir -p left/inner
if mount -t tmpfs leftover left/inner 2>/dev/null; then
  touch left/inner/file
  enter_scratch "$scratch"
  ! grep -q "^leftover " /proc/self/mounts || fail "a mount of a dead run stayed under the scratch"
  [ ! -e left ] || fail "the scratch kept what the dead run left"
fi

# A missing tool skips a developer's run and fails where VELMORA_NO_SKIP is set.
for setting in "" 0 1; do
  rc=0
  VELMORA_NO_SKIP=$setting bash -c "set -euo pipefail; source '$lib'; needs no-such-tool-here" \
    >out.txt 2>err.txt || rc=$?
  expected=77
  [[ $setting == 1 ]] && expected=1
  [ "$rc" = $expected ] || fail "VELMORA_NO_SKIP=$setting: a missing tool exits $rc"
  grep -q "no-such-tool-here is not installed" out.txt err.txt || fail "no reason given"
done
[ "$(bash -c "source '$lib'; echo \$LC_ALL")" = C.UTF-8 ] || fail "the locale is the machine's"

cd / && rm -rf "$scratch"
echo "shell_test_lib_test: passed"
