# Shared by the ReiserFS shell tests: volumes made by mkreiserfs and filled from a tree by the
# kernel's own driver (the mount helper under qemu), the census it takes, and the checkers.
# Source it after shell_test_lib.sh and setting fsproc, helper and scratch (and fstype for the
# helper when the volumes are jfs or xfs).

# make_tree DIR: small files kept as tails, large files behind indirect items, nested
# directories, symbolic links, devices, FIFOs, hard links, and files under gone/ that the fill
# deletes again.
make_tree() {
  local dir=$1 i files=()
  mkdir -p "$dir/docs/deep/deeper" "$dir/gone" "$dir/dev"
  for i in $(seq 1 150); do files+=($((i * 37 % 3000 + 1)) "$dir/docs/tail$i"); done
  files+=(700000 "$dir/large" 1300000 "$dir/docs/deep/larger" 9000 "$dir/docs/deep/deeper/medium")
  for i in $(seq 1 30); do files+=(20000 "$dir/gone/file$i"); done
  random_files "${files[@]}"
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
  python3 "$helper" fill --fstype "${fstype:-reiserfs}" --tar "$tar" --delete gone --work "$PWD" "$@" \
    >helper.log 2>&1 || { cat helper.log >&2; fail "mount helper fill"; }
}

# use_filled_volumes DIR NAME...: the volumes NAME.img, filled by fsproc_tool_reiserfs_fill.sh
# in DIR, with their census, and the tree's archive tree.tar; a failure names the seed of their
# data.
use_filled_volumes() {
  local dir=$1 name
  shift
  [[ -f $dir/seed ]] || fail "no filled volumes in $dir: run fsproc_tool_reiserfs_fill first"
  random_seed=$(cat "$dir/seed")
  cp "$dir/tree.tar" .
  for name in "$@"; do cp "$dir/$name.img" "$dir/$name.img.census" .; done
}

# census IMAGE...: writes IMAGE.census through the kernel.
census() {
  python3 "$helper" census --fstype "${fstype:-reiserfs}" --work "$PWD" "$@" >helper.log 2>&1 ||
    { cat helper.log >&2; fail "mount helper census"; }
}

# same_census A B: the census of B equals the census of A.
same_census() {
  diff "$1.census" "$2.census" >"$2.diff" ||
    { head -20 "$2.diff" >&2; fail "$2: tree differs from $1"; }
}

# check_clean IMAGE: reiserfsck finds nothing.
check_clean() {
  reiserfsck --check --yes "$1" >"$1.fsck" 2>&1 ||
    { tail -30 "$1.fsck" >&2; fail "reiserfsck finds errors in $1"; }
  grep -q "No corruptions found" "$1.fsck" || { tail -30 "$1.fsck" >&2; fail "reiserfsck on $1"; }
}

# field KEY FILE: the value of a "key: value" line of the tool's output.
field() { sed -n "s/^$1: //p" "$2"; }

# debug_field IMAGE TEXT: the value after the colon of debugreiserfs's line that starts with TEXT.
debug_field() { debugreiserfs "$1" 2>/dev/null | sed -n "s/^$2[^:]*: *//p" | head -1; }

# census_counts CENSUS: "files directories bytes extra-links symlinks block char sockets fifos"
# as the processor counts them: one per i-node (hard links share one), the root directory and
# the hidden directory the kernel keeps extended attributes in too.
census_counts() {
  awk -F'\t' '
    $2 == "regular file" { files += 1 / $4; bytes += $5 / $4; extra += ($4 - 1) / $4 }
    $2 == "directory" { dirs++ }
    $2 == "symbolic link" { links++ }
    $2 == "block special file" { blocks++ }
    $2 == "character special file" { chars++ }
    $2 == "socket" { sockets++ }
    $2 == "fifo" { fifos++ }
    END { printf "%d %d %d %d %d %d %d %d %d\n", files + 0.5, dirs + 2, bytes + 0.5, extra + 0.5,
                 links, blocks, chars, sockets, fifos }' "$1"
}

# info_counts INFO: the same numbers from the tool's info output.
info_counts() {
  local counts
  read -r -a counts <<<"$(field unixCounts "$1")"
  echo "$(field fileCount "$1") $(field directoryCount "$1") $(field fileBytes "$1") ${counts[*]}"
}

# reiser_tool IMAGE COMMAND...: reads or damages the volume's structures in place.
#   pointers N: "block byte-offset value" of the first pointer of the first N indirect items
#     that have a non-zero first pointer, in tree order
#   put32 OFFSET VALUE: writes a little-endian word at a byte offset
#   clear-bit BLOCK: clears the block's bit in its bitmap
#   layout: "block-bytes journal-first journal-size"
#   pending-transaction [ID]: a committed transaction (id 6 unless given) at the first unflushed
#     place of a journal whose last flushed transaction is 5
#   bitmap-shape USED_END: fails unless every block below USED_END is marked used and above it
#     only the bitmap blocks and the bits past the block count
reiser_tool() {
  python3 - "$@" <<'PYTHON'
import struct, sys
image, command, args = sys.argv[1], sys.argv[2], sys.argv[3:]
f = open(image, "r+b")
def read(offset, size):
    f.seek(offset)
    return f.read(size)
def u32(data, at): return struct.unpack_from("<I", data, at)[0]
def u16(data, at): return struct.unpack_from("<H", data, at)[0]
sb = read(65536, 204)
bs = u16(sb, 44)
first, size, root = u32(sb, 12), u32(sb, 20), u32(sb, 8)
def block(n): return read(n * bs, bs)
def put32(offset, value):
    f.seek(offset)
    f.write(struct.pack("<I", value))
def walk(n, found, limit):
    node = block(n)
    level, items = u16(node, 0), u16(node, 2)
    if level > 1:
        for i in range(items + 1):
            walk(u32(node, 24 + 16 * items + 8 * i), found, limit)
        return
    for i in range(items):
        head = 24 + 24 * i
        version = u16(node, head + 22) & 0xFFF
        word = u32(node, head + 12)
        indirect = (word >> 28) == 1 if version else word == 0xFFFFFFFE
        location = u16(node, head + 20)
        if indirect and len(found) < limit and u32(node, location):
            found.append((n, n * bs + location, u32(node, location)))
if command == "pointers":
    found = []
    walk(root, found, int(args[0]))
    for entry in found:
        print(*entry)
elif command == "put32":
    put32(int(args[0]), int(args[1]))
elif command == "clear-bit":
    n = int(args[0])
    bitmap = 65536 // bs + 1 if n < bs * 8 else n // (bs * 8) * bs * 8
    offset = bitmap * bs + (n % (bs * 8)) // 8
    byte = read(offset, 1)[0] & ~(1 << (n % 8))
    f.seek(offset)
    f.write(bytes([byte]))
elif command == "bitmap-shape":
    used_end, count, b = int(args[0]), u32(sb, 0), bs * 8
    for k in range((count - 1) // b + 1):
        bits = block(65536 // bs + 1 if k == 0 else k * b)
        for i in range(b):
            n = k * b + i
            used = bits[i // 8] >> (i % 8) & 1
            wanted = n < used_end or i == 0 or n >= count
            if used != wanted:
                sys.exit(f"block {n}: bit {used}, wanted {int(wanted)}")
elif command == "layout":
    print(bs, first, size)
elif command == "pending-transaction":
    header = (first + size) * bs
    mount = u32(read(header, 12), 8)
    put32(header, 5)
    offset = size // 2  # past what the kernel's own transactions used
    put32(header + 4, offset)
    desc, commit = (first + offset) * bs, (first + offset + 2) * bs
    f.seek(desc)
    trans = int(args[0]) if args else 6
    f.write(struct.pack("<IIII", trans, 1, mount, 65536 // bs))
    f.seek(desc + bs - 12)
    f.write(b"ReIsErLB")
    f.seek(commit)
    f.write(struct.pack("<II", trans, 1))
PYTHON
}
