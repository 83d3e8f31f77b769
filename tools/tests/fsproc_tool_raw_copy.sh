#!/usr/bin/env bash
# fsproc copy of raw partitions: between sector sizes (with the zero tail and the size check) and
# inside one image shifted forwards and backwards over regions larger than the copy buffer.
# Usage: fsproc_tool_raw_copy.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
needs cmp od head truncate
enter_scratch "$scratch"

random_file() { random_bytes "$2" >"$1"; }
# A file of $2 bytes 0xFF, so bytes the copy leaves alone differ from the zeros it writes.
ff_file() { head -c "$2" /dev/zero | tr '\0' '\377' >"$1"; }
expect_line() { grep -qx "$2" <<<"$1" || fail "expected '$2' in: $1"; }
all_bytes() {  # all_bytes FILE OFFSET LENGTH HEX: every byte of the range is HEX
  local seen
  seen=$(od -An -v -tx1 -j "$2" -N "$3" "$1" | tr -s ' \n' '\n' | sed '/^$/d' | sort -u)
  [ "$seen" = "$4" ] || fail "$1 bytes $2+$3 are not all $4: $seen"
}

# 512 -> 2048: 1,000 sectors become 250, 1,001 become 251 with a zero tail.
for sectors in 1000 1001; do
  random_file src.img $((sectors * 512))
  ff_file dst.img $((300 * 2048))
  out=$("$fsproc" copy src.img dst.img --src-sector-size 512 --dst-sector-size 2048)
  target=$(((sectors + 3) / 4))
  expect_line "$out" "fsSectors: $target"
  cmp -n $((sectors * 512)) src.img dst.img || fail "$sectors sectors: data differs"
  tail=$((target * 2048 - sectors * 512))
  [ "$tail" -eq 0 ] || all_bytes dst.img $((sectors * 512)) "$tail" 00
  all_bytes dst.img $((target * 2048)) $(((300 - target) * 2048)) ff
done

# 2048 -> 512 multiplies the count by 4; one sector short is refused before anything is written.
random_file src.img $((250 * 2048))
ff_file dst.img $((1000 * 512))
out=$("$fsproc" copy src.img dst.img --src-sector-size 2048 --dst-sector-size 512)
expect_line "$out" "fsSectors: 1000"
cmp src.img dst.img || fail "2048 -> 512: data differs"
ff_file dst.img $((1000 * 512))
if "$fsproc" copy src.img dst.img --src-sector-size 2048 --dst-sector-size 512 \
    --dst-count 999 >out.txt 2>err.txt; then
  fail "a target one sector short was accepted"
fi
grep -qx "Resize impossible" err.txt || fail "one sector short: $(cat err.txt)"
all_bytes dst.img 0 $((1000 * 512)) ff

# Inside one image, by 10 sectors either way; 20,000 sectors outgrow the 4 MiB copy buffer, so a
# copy in the wrong direction would overwrite source sectors before reading them.
region=20000
for shift in 10 -10; do
  random_file disk.img $(((region + 40) * 512))
  cp disk.img original.img
  out=$("$fsproc" copy disk.img disk.img --src-start 20 --src-count $region \
        --dst-start $((20 + shift)) --dst-count $region)
  expect_line "$out" "fsSectors: $region"
  cmp -i $((20 * 512)):$(((20 + shift) * 512)) -n $((region * 512)) original.img disk.img ||
    fail "shift $shift: the copy differs from the original region"
done
cd / && rm -rf "$scratch"
echo "fsproc_tool_raw_copy: passed"
