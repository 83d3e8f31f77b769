#!/usr/bin/env bash
# Real writes and ours in turn: a tree copied in by mcopy and fragmented by mdel reads back
# through fsdrv; then mtools and fsdrv change the volume step by step (renames, a case-only
# rename, moves, deletes, overwrites, truncation, MakeContiguous, times, attributes, short names,
# entries moved first) and after each step fsck.fat finds nothing and both read the model tree.
# Usage: fsdrv_fat_mixed.sh FSDRV SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsdrv=$1 scratch=$2
source "$(dirname "$0")/fat_driver_fixture.sh"
enter_scratch "$scratch"

# step WHAT: the volume and the model agree after WHAT.
step() {
  fsck_clean v.img "$name: $1"
  same_tree model v.img "$name: $1" 512 yes
}
drv() { "$fsdrv" v.img "$@" || fail "$name: fsdrv $*"; }

while read -r name kib args; do
  fat_volume v.img "$kib" $args
  generated_tree model 40
  mcopy -s -i v.img model/* model/.profile ::/ || fail "$name: mcopy -s"
  step "mcopy -s"
  # Every other file deleted, then larger ones written into the gaps.
  for size in 512 2048 4096 32768 65536; do
    mdel -i v.img "::/edge_$size.bin" && rm "model/edge_$size.bin"
  done
  random_bytes 200000 >"model/fragmented.bin"
  random_bytes 70001 >"model/big dir/fragmented too.bin"
  mcopy -i v.img model/fragmented.bin ::/ && mcopy -i v.img "model/big dir/fragmented too.bin" "::/big dir/"
  step "mdel and mcopy"

  drv mv a+b.txt "renamed a+b.txt" && mv model/a+b.txt "model/renamed a+b.txt"
  step "rename"
  drv mv readme.txt README.txt && mv model/readme.txt model/README.txt
  step "case-only rename"
  drv mv edge_513.bin twins/one/moved.bin && mv model/edge_513.bin model/twins/one/moved.bin
  drv mv deep/level1/level2 "big dir/level2" && mv model/deep/level1/level2 "model/big dir/level2"
  step "moves"
  mren -i v.img ::/edge_511.bin ::/edge-511.bin && mv model/edge_511.bin model/edge-511.bin
  mmove -i v.img ::/edge_4095.bin ::/twins/ && mv model/edge_4095.bin model/twins/
  step "mtools moves"
  drv rm "big dir/entry number 7.txt" && rm "model/big dir/entry number 7.txt"
  mdel -i v.img "::/big dir/entry number 8.txt" && rm "model/big dir/entry number 8.txt"
  if "$fsdrv" v.img rmdir twins/two 2>/dev/null; then fail "$name: a full directory went"; fi
  drv rm twins/two/tWIN.txt && rm model/twins/two/tWIN.txt && drv rmdir twins/two && rmdir model/twins/two
  step "deletes"
  random_bytes 9000 >model/empty && drv put model/empty empty
  random_bytes 100 >model/edge_4097.bin && mcopy -o -i v.img model/edge_4097.bin ::/
  random_bytes 5000 >"model/three mebibytes.bin.new"
  drv put "model/three mebibytes.bin.new" "three mebibytes.bin"
  mv "model/three mebibytes.bin.new" "model/three mebibytes.bin"
  step "overwrites"
  drv truncate edge_65537.bin 1000 && truncate -s 1000 model/edge_65537.bin
  drv truncate edge_2049.bin 0 && truncate -s 0 model/edge_2049.bin
  step "truncation"
  drv contig fragmented.bin 200000
  first=$("$fsdrv" v.img sector fragmented.bin 0)
  last=$("$fsdrv" v.img sector fragmented.bin 199680)
  [[ $((last - first)) -eq 390 ]] || fail "$name: fragmented.bin not contiguous ($first..$last)"
  step "MakeContiguous"
  drv times edge_2047.bin 1000000000000 1582979696780 1262304000000
  "$fsdrv" v.img ls | grep -q ' 1000000000000 EDGE_2~1.BIN *edge_2047.bin$' ||
    fail "$name: write time: $("$fsdrv" v.img ls)"
  mdir -i v.img ::/edge_2047.bin | grep -q '2001-09-09 *1:46' ||
    fail "$name: mdir time: $(mdir -i v.img ::/edge_2047.bin)"
  step "times"
  drv attrib edge_32767.bin 03
  mattrib -i v.img ::/edge_32767.bin | grep -Eq '^ *HR ' ||
    fail "$name: mattrib: $(mattrib -i v.img ::/edge_32767.bin)"
  mattrib -i v.img -h +s ::/edge_32769.bin
  "$fsdrv" v.img ls | grep -Eq '^- +32769 (04|24) .* edge_32769.bin$' || fail "$name: attributes"
  step "attributes"
  drv shortname "Überprüfung – ½ 日本語.txt" UBER.TXT
  mdir -i v.img ::/ | grep -q '^UBER     TXT .*Überprüfung' || fail "$name: short name: $(mdir -i v.img ::/)"
  step "short names"
  drv first EDGE-511.BIN EMPTY
  mdir -a -i v.img ::/ | grep -v '^ \|^Directory\|^$' | head -2 >first.txt
  grep -qi '^EDGE-511 BIN' <(head -1 first.txt) && grep -qi '^EMPTY ' <(tail -1 first.txt) ||
    fail "$name: entries moved first: $(cat first.txt)"
  # Their long names are gone; the lower-case look of the 8.3 names stays.
  step "entries moved first"
done <<'CASES'
FAT16-512-s4 40000 -F 16 -s 4
FAT32-512-s1 70000 -F 32 -s 1
CASES
cd / && rm -rf "$scratch"
echo "fsdrv_fat_mixed: passed"
