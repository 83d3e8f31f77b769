#!/usr/bin/env bash
# fsproc format --type 8|9 over a table of sizes: fsck.fat finds nothing to repair, minfo shows
# the expected parameter block, fatlabel the label; sizes no layout fits give "Format impossible".
# Usage: fsproc_tool_fat_format.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
export MTOOLS_SKIP_CHECK=1
needs fsck.fat fatlabel minfo truncate od
enter_scratch "$scratch"

# Reads minfo.txt once per case into info[name]: the value after "name:" or "name=", units and
# quotes dropped, the first line of each name kept.
declare -A info
read_minfo() {
  info=()
  local line name value
  while IFS= read -r line; do
    [[ $line =~ ^([^:=]+)[:=]\ *(.*)$ ]] || continue
    name=${BASH_REMATCH[1]} value=${BASH_REMATCH[2]}
    value=${value% sectors} value=${value//\"/}
    [[ -n ${info[$name]+set} ]] || info[$name]=$value
  done <minfo.txt
}

# A little-endian 32-bit field of the boot sector.
boot_le32() { od -An -tu4 -j "$1" -N4 vol.img | tr -d ' '; }

expect_field() {
  local case=$1 name=$2 want=$3 got
  got=${info[$name]-}
  [ "$got" = "$want" ] || fail "$case: minfo $name is '$got', expected '$want'"
}

# type sectors label block-sectors(- = choose) | cluster-sectors reserved fats root-slots
#   fat-sectors small-size big-size type-name. FAT32 sizes its FAT in "Big fatlen".
cases=(
  "8 2880 FLOPPY - 1 1 2 512 9 2880 2880 FAT12"
  "8 4142 BOUNDARY - 1 1 2 512 12 4141 4141 FAT12"
  "8 60000 SIXTYK - 1 1 2 512 233 60000 60000 FAT16"
  "8 100000 HUNDREDK - 2 1 2 512 195 0 99999 FAT16"
  "8 200000 - - 4 1 2 512 195 0 199999 FAT16"
  "8 1048576 HALFGIG - 16 1 2 512 256 0 1048561 FAT16"
  "8 8000000 CAPPED - 64 1 2 512 256 0 4193697 FAT16"
  "8 100000 GIVEN 8 8 1 2 512 49 0 99995 FAT16"
  "9 140000 SMALL32 - 2 32 2 0 543 0 140000 FAT32"
  "9 300000 - - 4 32 2 0 584 0 300000 FAT32"
  "9 2097152 GIG - 8 32 2 0 2044 0 2097152 FAT32"
  "9 20000000 LARGE - 16 32 2 0 9757 0 19999994 FAT32"
)

for row in "${cases[@]}"; do
  read -r type sectors label given spc reserved fats slots fatsectors small big name <<<"$row"
  case="type $type, $sectors sectors"
  rm -f vol.img && truncate -s $((sectors * 512)) vol.img
  args=(format vol.img --type "$type")
  [ "$label" = - ] || args+=(--label "$label")
  [ "$given" = - ] || args+=(--block-sectors "$given")
  "$fsproc" "${args[@]}" >format.txt 2>&1 || fail "$case: format failed: $(cat format.txt)"

  rc=0
  fsck.fat -n -v vol.img >fsck.txt 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || fail "$case: fsck.fat exit $rc: $(cat fsck.txt)"
  ! grep -qiE "warning|differ|invalid|mismatch" fsck.txt ||
    fail "$case: fsck.fat complains: $(cat fsck.txt)"

  minfo -i vol.img :: >minfo.txt 2>&1 || fail "$case: minfo failed: $(cat minfo.txt)"
  read_minfo
  expect_field "$case" "cluster size" "$spc"
  expect_field "$case" "reserved (boot) sectors" "$reserved"
  expect_field "$case" "fats" "$fats"
  expect_field "$case" "max available root directory slots" "$slots"
  expect_field "$case" "small size" "$small"
  # minfo shows the 32-bit total only when the 16-bit one is 0; it is always written.
  [ "$small" != 0 ] || expect_field "$case" "big size" "$big"
  [ "$(boot_le32 32)" = "$big" ] || fail "$case: 32-bit total is $(boot_le32 32), expected $big"
  expect_field "$case" "disk type" "$name   "
  if [ "$type" = 9 ]; then
    expect_field "$case" "sectors per fat" 0
    expect_field "$case" "Big fatlen" "$fatsectors"
    expect_field "$case" "rootCluster" 2
    expect_field "$case" "infoSector location" 1
    expect_field "$case" "backup boot sector" 6
    expect_field "$case" "signature" 0x41615252
  else
    expect_field "$case" "sectors per fat" "$fatsectors"
  fi

  shown=$(fatlabel vol.img 2>/dev/null) || fail "$case: fatlabel failed"
  want=$label
  [ "$label" = - ] && want=
  [ "$shown" = "$want" ] || fail "$case: fatlabel shows '$shown', expected '$want'"
done

# No layout: too small for any FAT, too small for 65,536 FAT32 clusters, a FAT32 cluster size too
# large for that count, and 128-sector clusters without the caller's permission.
impossible=(
  "8 34 -"
  "9 60000 -"
  "9 2097152 64"
  "8 8000000 128"
)
for row in "${impossible[@]}"; do
  read -r type sectors given <<<"$row"
  rm -f vol.img && truncate -s $((sectors * 512)) vol.img
  args=(format vol.img --type "$type")
  [ "$given" = - ] || args+=(--block-sectors "$given")
  rc=0
  "$fsproc" "${args[@]}" >format.txt 2>&1 || rc=$?
  [ "$rc" -ne 0 ] || fail "type $type, $sectors sectors, clusters $given: format succeeded"
  grep -q "^Format impossible$" format.txt ||
    fail "type $type, $sectors sectors, clusters $given: $(cat format.txt)"
done

cd / && rm -rf "$scratch"
echo "fsproc_tool_fat_format: passed"
