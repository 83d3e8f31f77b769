# Shared by the NTFS driver's fsdrv shell tests (sourced after shell_test_lib.sh and
# ntfs_fixture.sh): volumes, the real tools' checks and the comparisons of trees.

# mkntfs_volume IMAGE MIB CLUSTER_BYTES: a fresh volume.
mkntfs_volume() {
  rm -f "$1" && truncate -s "${2}M" "$1"
  mkntfs -F -Q -q -c "$3" "$1" >/dev/null 2>&1 || fail "mkntfs -c $3 $1"
}

# ntfs_clean IMAGE WHAT: ntfsfix -n and ntfsresize (its consistency walk and its cluster
# accounting) find nothing wrong.
ntfs_clean() {
  check_ntfs "$1" || fail "$2: check"
  ntfsresize --info --force --no-progress-bar "$1" >info.log 2>&1 ||
    fail "$2: ntfsresize --info: $(cat info.log)"
}

# ntfs_reads_tree MODEL IMAGE WHAT: ntfs-3g, mounted read-only, shows the model tree.
ntfs_reads_tree() {
  mkdir -p ro
  ntfs-3g -o ro "$2" ro || fail "$3: ntfs-3g -o ro"
  local status=0
  diff -r "$1" ro >diff.log 2>&1 || status=1
  umount ro
  [[ $status -eq 0 ]] || fail "$3: ntfs-3g reads another tree: $(head -20 diff.log)"
}

# fsdrv_reads_tree MODEL IMAGE WHAT: fsdrv get -r gives back the model tree.
fsdrv_reads_tree() {
  rm -rf got
  "$fsdrv" "$2" get -r / got >get.log 2>&1 || fail "$3: fsdrv get -r: $(cat get.log)"
  diff -r "$1" got >diff.log 2>&1 || fail "$3: fsdrv reads another tree: $(head -20 diff.log)"
}

# can_mount_ntfs: ntfs-3g can mount here (FUSE device and the right to use it).
can_mount_ntfs() { [[ -c /dev/fuse ]] && command -v ntfs-3g >/dev/null && [[ $(id -u) -eq 0 ]]; }
