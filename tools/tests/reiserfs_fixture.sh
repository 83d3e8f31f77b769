# Shared by the ReiserFS shell tests: volumes made by mkreiserfs and filled from a tree by the
# kernel's own driver (the mount helper under qemu), the census it takes, and the checkers.
# Source it after shell_test_lib.sh and setting fsproc, helper and scratch.

# make_tree DIR: small files kept as tails, large files behind indirect items, nested
# directories, symbolic links, devices, FIFOs, hard links, and files under gone/ that the fill
# deletes again.
make_tree() {
  local dir=$1 i
  mkdir -p "$dir/docs/deep/deeper" "$dir/gone" "$dir/dev"
  for i in $(seq 1 150); do
    random_bytes $((i * 37 % 3000 + 1)) >"$dir/docs/tail$i"
  done
  random_bytes 700000 >"$dir/large"
  random_bytes 1300000 >"$dir/docs/deep/larger"
  random_bytes 9000 >"$dir/docs/deep/deeper/medium"
  for i in $(seq 1 30); do random_bytes 20000 >"$dir/gone/file$i"; done
  ln "$dir/large" "$dir/docs/large-link"
  ln "$dir/docs/tail7" "$dir/docs/deep/tail7-link"
  ln "$dir/docs/tail7" "$dir/tail7-again"
  ln -s ../large "$dir/docs/to-large"
  ln -s "a target name long enough to need its own item in the tree, or nearly" "$dir/long-link"
  mknod "$dir/dev/block" b 8 1
  mknod "$dir/dev/char" c 1 3
  mkfifo "$dir/dev/fifo" "$dir/dev/fifo2"
  chmod 600 "$dir/docs/tail3"
  chmod 4755 "$dir/docs/tail4"
}

# make_volume IMAGE SIZE [mkreiserfs options...]
make_volume() {
  local image=$1 size=$2
  shift 2
  rm -f "$image"
  truncate -s "$size" "$image"
  mkreiserfs -q -f "$@" "$image" >/dev/null 2>&1 || fail "mkreiserfs $* $image"
}

# fill TREE_TAR IMAGE...: the tree into every image through the kernel, gone/ deleted again;
# writes IMAGE.census.
fill() {
  local tar=$1
  shift
  python3 "$helper" fill --fstype reiserfs --tar "$tar" --delete gone --work "$PWD" "$@" \
    >helper.log 2>&1 || { cat helper.log >&2; fail "mount helper fill"; }
}

# census IMAGE...: writes IMAGE.census through the kernel.
census() {
  python3 "$helper" census --fstype reiserfs --work "$PWD" "$@" >helper.log 2>&1 ||
    { cat helper.log >&2; fail "mount helper census"; }
}

# same_census A B: the census of B equals the census of A.
same_census() {
  diff "$1.census" "$2.census" >"$2.diff" || { head -20 "$2.diff" >&2; fail "$2: tree differs from $1"; }
}

# check_clean IMAGE: reiserfsck finds nothing.
check_clean() {
  reiserfsck --check --yes "$1" >"$1.fsck" 2>&1 || { tail -30 "$1.fsck" >&2; fail "reiserfsck finds errors in $1"; }
  grep -q "No corruptions found" "$1.fsck" || { tail -30 "$1.fsck" >&2; fail "reiserfsck on $1"; }
}

# field KEY FILE: the value of a "key: value" line of the tool's output.
field() { sed -n "s/^$1: //p" "$2"; }

# debug_field IMAGE TEXT: the value after the colon of debugreiserfs's line that starts with TEXT.
debug_field() { debugreiserfs "$1" 2>/dev/null | sed -n "s/^$2[^:]*: *//p" | head -1; }

# census_counts CENSUS: "files directories bytes extra-links symlinks block char sockets fifos"
# as the processor counts them: one per i-node (hard links share one), the root directory too.
census_counts() {
  awk -F'\t' '
    $2 == "regular file" { files += 1 / $4; bytes += $5 / $4; extra += ($4 - 1) / $4 }
    $2 == "directory" { dirs++ }
    $2 == "symbolic link" { links++ }
    $2 == "block special file" { blocks++ }
    $2 == "character special file" { chars++ }
    $2 == "socket" { sockets++ }
    $2 == "fifo" { fifos++ }
    END { printf "%d %d %d %d %d %d %d %d %d\n", files + 0.5, dirs + 1, bytes + 0.5, extra + 0.5,
                 links, blocks, chars, sockets, fifos }' "$1"
}

# info_counts INFO: the same numbers from the tool's info output.
info_counts() {
  local counts
  read -r -a counts <<<"$(field unixCounts "$1")"
  echo "$(field fileCount "$1") $(field directoryCount "$1") $(field fileBytes "$1") ${counts[*]}"
}
