#!/usr/bin/env bash
# fsproc info on FAT volumes made by mkfs.fat and filled by mtools: the files, directories and
# bytes it counts are the totals of mdir, and its used clusters are what fsck.fat counts. Two
# hand-damaged volumes report their irregularity flags.
# Usage: fsproc_tool_fat_info.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
needs mkfs.fat fsck.fat mdir mcopy mmd mdel mattrib truncate od
export MTOOLS_SKIP_CHECK=1
enter_scratch "$scratch"

# A host file of n bytes.
host_file() { head -c "$2" /dev/zero | tr '\0' "$3" >"$1"; }

# The tree every volume gets: long and short names, zero-size and hidden files, a deep tree, a
# file over many clusters, and (once copied) deleted entries.
make_tree() {
  local deep=tree/"Level one/LEVEL2/Third level directory/L4/L5"
  mkdir -p "$deep" tree/DATA
  host_file tree/README.TXT 1000 a
  host_file "tree/A long file name with spaces.txt" 5000 b
  : >tree/EMPTY.TXT
  host_file tree/hidden.bin 1000 c
  host_file "$deep/leaf of the deep tree.dat" 5000 d
  : >"$deep/empty too.txt"
  host_file tree/DATA/big.bin 70000 e
  for i in 0 1 2 3 4 5; do host_file "tree/DATA/gone$i.tmp" 1000 f; done
}

fill() {
  local img=$1
  mcopy -s -i "$img" tree/* ::/
  mattrib -i "$img" +h +s ::/hidden.bin
  mdel -i "$img" ::/DATA/gone0.tmp ::/DATA/gone2.tmp ::/DATA/gone4.tmp
}

field() { sed -n "s/^$1: //p" info.txt; }

# The totals of mdir -/ -a: directories (the root among them), files and bytes.
mdir_totals() {
  local img=$1 listing dirs files bytes
  listing=$(mdir -/ -a -b -i "$img" ::)
  dirs=$(($(grep -c '/$' <<<"$listing" || true) + 1))
  files=$(grep -vc '/$' <<<"$listing" || true)
  # "  N files   1 234 bytes": mdir groups digits with blanks.
  bytes=$(mdir -/ -a -i "$img" :: | sed -n '/^Total files listed:/{n;p}' |
    sed 's/.*files//; s/bytes.*//; s/ //g')
  echo "$dirs $files $bytes"
}

fsck_used() { fsck.fat -v -n "$1" | sed -n 's|.* \([0-9]*\)/[0-9]* clusters.*|\1|p'; }

make_tree

# name     FAT bits  sectors  sectors per cluster  FATs
while read -r name bits sectors spc fats; do
  img=$name.img
  rm -f "$img" && truncate -s $((sectors * 512)) "$img"
  mkfs.fat -F "$bits" -s "$spc" -f "$fats" -n INFO "$img" >/dev/null
  fill "$img"
  type=8
  [ "$bits" -eq 32 ] && type=9
  "$fsproc" info "$img" --type "$type" >info.txt || fail "$name: fsproc info: $(cat info.txt)"
  [ "$(field errorMessage)" = "" ] || fail "$name: $(field errorMessage)"
  [ "$(field flags)" = 0 ] || fail "$name: flags $(field flags)"
  [ "$(field label)" = INFO ] || fail "$name: label '$(field label)'"
  read -r dirs files bytes <<<"$(mdir_totals "$img")"
  got="$(field directoryCount) $(field fileCount) $(field fileBytes)"
  [ "$got" = "$dirs $files $bytes" ] ||
    fail "$name: fsproc counts '$got' (directories files bytes), mdir '$dirs $files $bytes'"
  # fsck.fat checks volumes of one or two FATs only.
  [ "$fats" -le 2 ] || continue
  used=$(($(field blockCount) - $(field freeBlocks)))
  checked=$(fsck_used "$img")
  [ "$used" = "$checked" ] || fail "$name: $used used clusters, fsck.fat $checked"
done <<'EOF'
fat12-1 12 4096 1 1
fat12-16 12 32768 16 2
fat16-2 16 32768 2 2
fat16-8 16 65536 8 3
fat16-64 16 270336 64 2
fat32-1 32 70000 1 2
fat32-8 32 540000 8 1
EOF

# FAT16 with 1-sector clusters: the last cluster's entry in one FAT copy or in both.
le16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }
set_last_entry() {
  local img=$1 first_copy=$2 copies=$3 reserved per_fat clusters copy offset
  reserved=$(le16 "$img" 14)
  per_fat=$(le16 "$img" 22)
  clusters=$((sectors - reserved - 2 * per_fat - 32))
  for ((copy = first_copy; copy < first_copy + copies; copy++)); do
    offset=$(((reserved + copy * per_fat) * 512 + 2 * (clusters + 1)))
    printf '\xff\xff' | dd of="$img" bs=1 seek="$offset" conv=notrunc status=none
  done
}
sectors=32768
# damage        first copy  copies  flags
while read -r damage first copies flags; do
  img=$damage.img
  rm -f "$img" && truncate -s $((sectors * 512)) "$img"
  mkfs.fat -F 16 -s 1 -r 512 "$img" >/dev/null
  fill "$img"
  set_last_entry "$img" "$first" "$copies"
  "$fsproc" info "$img" --type 8 >info.txt || fail "$damage: fsproc info failed: $(cat info.txt)"
  [ "$(field flags)" = "$flags" ] || fail "$damage: flags $(field flags), expected $flags"
done <<'EOF'
copies-differ 1 1 2
lost-cluster  0 2 1
EOF
cd / && rm -rf "$scratch"
echo "fsproc_tool_fat_info: passed"
