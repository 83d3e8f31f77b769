#!/usr/bin/env bash
# The filled ReiserFS volumes that the ReiserFS shell tests share: a tree made here, volumes of
# 4096-, 1024- and 512-byte blocks made by mkreiserfs and filled by the kernel's own driver in one
# boot, each with the census the kernel took. The tree's archive and the seed of its data are kept
# beside them.
# Usage: fsproc_tool_reiserfs_fill.sh FSPROC SCRATCH_DIR FIXTURE_LIB MOUNT_HELPER
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
scratch=$2 helper=$4
source "$3"
needs mkreiserfs python3 qemu-system-x86_64 truncate
enter_scratch "$scratch"

make_tree tree
tar -C tree -cf tree.tar .
make_volume v4k.img 48M
make_volume v1k.img 24M -b 1024
make_volume v512.img 12M -b 512
fill tree.tar v4k.img v1k.img v512.img
rm -rf tree
echo "$random_seed" >seed
echo PASS
