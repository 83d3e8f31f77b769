#!/usr/bin/env bash
# fsproc info on small ext2/ext3 volumes damaged one way each with debugfs: every damage is
# refused with its own message (or flagged), an orphan chain leaves its i-nodes out of the
# counts as e2fsck would, and nothing is ever written.
# Usage: fsproc_tool_ext2_damage.sh FSPROC SCRATCH_DIR FIXTURE_LIB
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
source "$3"
needs mke2fs debugfs dumpe2fs e2fsck python3 md5sum dd truncate
enter_scratch "$scratch"

mkdir -p tree/d tree/two
random_bytes 5000 >tree/f
random_bytes 2000 >tree/d/inside
for i in $(seq 1 60); do : >"tree/two/entry with a long name number $i"; done
make_volume base.img ext2 1024 4M tree
debug_write base.img <<<"ea_set /f user.colour blue"
"$fsproc" info base.img --type 4 >base.txt || fail "the undamaged volume"

block_of() { debugfs -R "bmap $2 0" "$1" 2>/dev/null; }
inode_of() { debugfs -R "stat $2" "$1" 2>/dev/null | sed -n 's/^Inode: \([0-9]*\).*/\1/p'; }
attribute_block() { debugfs -R "stat $2" "$1" 2>/dev/null | sed -n 's/.*File ACL: \([0-9]*\).*/\1/p'; }
group0() { dumpe2fs "$1" 2>/dev/null | sed -n "s/^  $2 at \([0-9]*\).*/\1/p" | head -1; }

# case  damage (debugfs commands, or a shell function)  expected message or flags
damage() {
  local image=$1 how=$2
  case $how in
    bad-entry) poke "$image" $(($(block_of "$image" /d) * 1024 + 4)) 0300 ;;
    dir-size) debug_write "$image" <<<"sif /d size 2048" ;;
    zero-dir) debug_write "$image" <<<"sif /d size 0" ;;
    descriptor) debug_write "$image" <<<"set_bg 0 inode_table $(group0 "$image" "Block bitmap")" ;;
    links) debug_write "$image" <<<"sif /f links_count 2" ;;
    blocks) debug_write "$image" <<<"sif /f blocks 100" ;;
    shared) debug_write "$image" <<<"sif /d/inside block[0] $(block_of "$image" /f)" ;;
    hole) debug_write "$image" <<<"sif /two block[0] 0" ;;
    freeb) debug_write "$image" <<<"freeb $(block_of "$image" /f)" ;;
    seti) debug_write "$image" <<<"seti <100>" ;;
    freei) debug_write "$image" <<<"freei /f" ;;
    attribute) poke "$image" $(($(attribute_block "$image" /f) * 1024 + 33)) 00 ;;
    setb) debug_write "$image" <<<"setb 4000" ;;
    *) fail "unknown damage $how" ;;
  esac
}

while read -r how expected; do
  cp base.img "$how.img"
  damage "$how.img" "$how"
  before=$(md5sum <"$how.img")
  if [[ $expected == flags=* ]]; then
    "$fsproc" info "$how.img" --type 4 >out.txt 2>err.txt || fail "$how: $(cat err.txt)"
    [[ $(field flags out.txt) == "${expected#flags=}" ]] || fail "$how: flags $(field flags out.txt)"
    [[ $(field freeBlocks out.txt) == "$(field freeBlocks base.txt)" ]] ||
      fail "$how: a block marked but unreferenced is not counted free"
  else
    if "$fsproc" info "$how.img" --type 4 >out.txt 2>err.txt; then fail "$how accepted"; fi
    grep -qx "$expected" err.txt || fail "$how: '$(cat err.txt)', wanted '$expected'"
  fi
  [[ $(md5sum <"$how.img") == "$before" ]] || fail "$how: the volume was written"
done <<'EOF'
bad-entry Directory corrupted
hole Directory corrupted
dir-size Invalid file size
descriptor Group descriptor corrupted
zero-dir I-node corrupted
links Inconsistent link count
blocks Invalid block list
shared Invalid block list
freeb Block bitmap corrupted
seti I-node bitmap corrupted
freei Directory corrupted
attribute Attribute list corrupted
setb flags=8
EOF

# An orphan chain on ext3: the orphan with no links is left out as e2fsck's replay would.
make_volume orphan.img ext3 1024 8M tree -O ^dir_index  # no directory rehash by e2fsck
random_bytes 20000 >orphan.data
debug_write orphan.img <<<"write orphan.data /orphan"
ino=$(inode_of orphan.img /orphan)
debug_write orphan.img <<EOF
unlink /orphan
sif <$ino> links_count 0
ssv last_orphan $ino
EOF
before=$(md5sum <orphan.img)
"$fsproc" info orphan.img --type 3 >orphan.txt || fail "the orphan volume"
[[ $(md5sum <orphan.img) == "$before" ]] || fail "the orphan volume was written"
cp orphan.img replayed.img
e2fsck -fy replayed.img >/dev/null 2>&1 || true
[[ $(field freeBlocks orphan.txt) == "$(dumpe2fs_field replayed.img "Free blocks")" ]] ||
  fail "orphan: free blocks $(field freeBlocks orphan.txt)"
[[ $(field freeInodes orphan.txt) == "$(dumpe2fs_field replayed.img "Free inodes")" ]] ||
  fail "orphan: free i-nodes $(field freeInodes orphan.txt)"
[[ $(field fileCount orphan.txt) == "$(field fileCount base.txt)" ]] || fail "orphan: counted"
echo PASS
