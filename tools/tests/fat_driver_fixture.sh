# Shared by the fsdrv FAT shell tests (sourced after shell_test_lib.sh): mkfs.fat volumes, the
# generated tree, and the checks a volume must pass after every step.
export MTOOLS_SKIP_CHECK=1 TZ=UTC
needs mkfs.fat fsck.fat mcopy mdir mdel mattrib mmove diff cmp od truncate python3

# fat_volume IMAGE KIB MKFS_ARGS...: a fresh volume.
fat_volume() {
  local image=$1 kib=$2
  shift 2
  rm -f "$image"
  mkfs.fat -C -i 1234abcd "$@" "$image" "$kib" >/dev/null 2>&1 || fail "mkfs.fat $* $image"
}

# fsck_clean IMAGE WHAT: fsck.fat -n -v finds nothing to change (it answers 1 for any fault, a
# wrong free-cluster summary in FSInfo and differing FAT copies included).
fsck_clean() {
  local report
  report=$(fsck.fat -n -v "$1" 2>&1) || fail "$2: fsck.fat: $(grep -v '^ ' <<<"$report")"
}

# fat_copies_equal IMAGE SECTOR_SIZE WHAT: every FAT copy holds the same bytes.
fat_copies_equal() {
  local image=$1 size=$2 reserved fats fat16 fat32 length i
  reserved=$(od -An -tu2 -j14 -N2 "$image" | tr -d ' ')
  fats=$(od -An -tu1 -j16 -N1 "$image" | tr -d ' ')
  fat16=$(od -An -tu2 -j22 -N2 "$image" | tr -d ' ')
  fat32=$(od -An -tu4 -j36 -N4 "$image" | tr -d ' ')
  length=$([[ $fat16 -ne 0 ]] && echo "$fat16" || echo "$fat32")
  for ((i = 1; i < fats; i++)); do
    cmp -s <(dd if="$image" bs="$size" skip="$reserved" count="$length" 2>/dev/null) \
      <(dd if="$image" bs="$size" skip=$((reserved + i * length)) count="$length" 2>/dev/null) ||
      fail "$3: FAT copy $i differs from the first"
  done
}

# mtools_reads SECTOR_SIZE MKFS_ARGS...: whether mtools handles such a volume (it finds no
# directory slots on FAT32 with sectors other than 512 bytes, nor any volume of 4096-byte ones).
mtools_reads() {
  local size=$1
  shift
  [[ $size -eq 512 ]] || { [[ $size -le 2048 && " $* " != *" -F 32 "* ]]; }
}

# same_tree MODEL IMAGE WHAT SECTOR_SIZE MTOOLS: fsdrv, and mtools when MTOOLS is yes, read the
# model tree back.
same_tree() {
  local model=$1 image=$2 what=$3 size=$4 mtools=$5
  if [[ $mtools == yes ]]; then
    rm -rf mtools.out && mkdir mtools.out
    mcopy -s -n -i "$image" '::/*' mtools.out/ 2>/dev/null || true
    diff -r "$model" mtools.out >diff.txt || fail "$what: mcopy -s differs: $(head diff.txt)"
  fi
  rm -rf fsdrv.out
  "$fsdrv" "$image" --sector-size "$size" get -r / fsdrv.out || fail "$what: fsdrv get -r"
  diff -r "$model" fsdrv.out >diff.txt || fail "$what: fsdrv get -r differs: $(head diff.txt)"
}

# generated_tree DIR ENTRIES: long, Unicode and case-twin names, lower-case 8.3 names, a
# 255-character name, empty files, sizes around cluster edges, multi-MiB files, a directory of
# ENTRIES entries and a deep tree.
generated_tree() {
  local dir=$1 entries=$2 i files=()
  rm -rf "$dir" && mkdir -p "$dir/big dir" "$dir/twins/one" "$dir/twins/two"
  echo "a plus b" >"$dir/a+b.txt"
  echo "profile" >"$dir/.profile"
  echo "lower" >"$dir/readme.txt"
  echo "Mixed" >"$dir/Readme.Txt.bak"
  echo "unicode" >"$dir/Überprüfung – ½ 日本語.txt"
  echo "one" >"$dir/twins/one/Twin.TXT"
  echo "two" >"$dir/twins/two/tWIN.txt"
  : >"$dir/empty"
  : >"$dir/twins/empty file with a long name"
  printf '%0255d' 0 | tr 0 n >name.txt
  echo "long" >"$dir/$(cat name.txt)"
  for size in 511 512 513 2047 2048 2049 4095 4096 4097 32767 32768 32769 65536 65537; do
    files+=("$size" "$dir/edge_$size.bin")
  done
  random_files "${files[@]}" 3145728 "$dir/three mebibytes.bin" \
    1048583 "$dir/big dir/one mebibyte and seven.bin"
  for ((i = 0; i < entries; i++)); do echo "$i" >"$dir/big dir/entry number $i.txt"; done
  local deep=$dir/deep
  for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do deep=$deep/level$i; done
  mkdir -p "$deep" && echo "bottom" >"$deep/bottom.txt"
  # Ten names with the basis A_B.TXT: A_B~1 to A_B~9, then A_~XXXXN.
  for i in 1 2 3 4 5 6 7 8 9; do echo "$i" >"$dir/a+b.txt$i"; done
}
