# Shared by the ext2/ext3 shell tests: fixture volumes made by mke2fs from a tree, and reading
# the fsproc tool's answers. Source it after shell_test_lib.sh and setting fsproc and scratch.

# The feature set these processors support: 128-byte i-nodes, block maps, no checksums.
EXT2_FEATURES=^resize_inode,^dir_nlink,^extra_isize,^huge_file,^metadata_csum,^64bit,^flex_bg,^extent

# make_volume IMAGE TYPE BLOCK_SIZE SIZE TREE [extra mke2fs options...]
make_volume() {
  local image=$1 type=$2 block=$3 size=$4 tree=$5
  shift 5
  rm -f "$image"
  truncate -s "$size" "$image"
  mke2fs -q -F -t "$type" -I 128 -O "$EXT2_FEATURES" -b "$block" -d "$tree" "$@" "$image" \
    >/dev/null 2>&1 || fail "mke2fs $type $block $size"
}

# debugfs commands on stdin, written to the image.
debug_write() { debugfs -w -f - "$1" >/dev/null 2>&1 || fail "debugfs on $1"; }

# field KEY FILE: the value of a "key: value" line of the tool's output.
field() { sed -n "s/^$1: //p" "$2"; }

# The value of a dumpe2fs -h line.
dumpe2fs_field() { dumpe2fs -h "$1" 2>/dev/null | sed -n "s/^$2: *//p"; }

# e2fsck -fn must find nothing.
check_clean() {
  e2fsck -fn "$1" >"$1.fsck" 2>&1 || { cat "$1.fsck" >&2; fail "e2fsck finds errors in $1"; }
}

# The tree every load volume gets: long names, a deep tree, hard links, fast and slow symbolic
# links, devices, a FIFO, a socket, a sparse 5 GiB file and a file that is deleted afterwards.
make_tree() {
  local tree=$1
  local deep="$tree/a directory with a rather long name that goes on and on for a while"
  mkdir -p "$deep/d2/d3/d4/d5/d6/d7/d8" "$tree/empty"
  random_bytes 5000 >"$tree/small"
  random_bytes 300000 >"$tree/big"
  random_bytes 70000 >"$deep/d2/d3/d4/d5/d6/d7/d8/leaf"
  ln "$tree/big" "$tree/big.link"
  ln "$tree/big" "$deep/big.link2"
  ln -s small "$tree/fast.link"
  ln -s "$(printf 'x%.0s' $(seq 1 100))" "$tree/slow.link"
  mknod "$tree/blk" b 7 0
  mknod "$tree/chr" c 1 3
  mkfifo "$tree/fifo"
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$tree/sock"
  truncate -s 5G "$tree/sparse"
  for i in 1 2 3; do random_bytes 3000 >"$tree/deleted$i"; done
}

# After mke2fs -d: delete the deleted files and, unless the second argument is "plain" (a
# revision 0 volume stays one), give two files extended attributes.
damage_tree_volume() {
  printf 'rm /deleted%s\n' 1 2 3 | debug_write "$1"
  [[ ${2:-} == plain ]] && return
  printf 'ea_set /small user.colour blue\nea_set /big user.size large\n' | debug_write "$1"
}

# The census of a tree as the processors count it, with the deleted files left out:
# "files directories bytes extraLinks symlinks blockDevices charDevices sockets fifos".
# Directories count the root and lost+found.
census() {
  python3 - "$1" <<'EOF'
import os, stat, sys
seen = set()
files = bytes_ = extra = links = blk = chr_ = sock = fifo = 0
dirs = 2
for root, dirnames, filenames in os.walk(sys.argv[1]):
    dirs += len(dirnames)
    for name in filenames + [d for d in dirnames if os.path.islink(os.path.join(root, d))]:
        if name.startswith("deleted"):
            continue
        st = os.lstat(os.path.join(root, name))
        if st.st_ino in seen:
            continue
        seen.add(st.st_ino)
        mode = st.st_mode
        if stat.S_ISREG(mode):
            files += 1; bytes_ += st.st_size; extra += st.st_nlink - 1
        elif stat.S_ISLNK(mode): links += 1
        elif stat.S_ISBLK(mode): blk += 1
        elif stat.S_ISCHR(mode): chr_ += 1
        elif stat.S_ISSOCK(mode): sock += 1
        elif stat.S_ISFIFO(mode): fifo += 1
print(files, dirs, bytes_, extra, links, blk, chr_, sock, fifo)
EOF
}

# The same figures from fsproc info output.
info_census() {
  echo "$(field fileCount "$1") $(field directoryCount "$1") $(field fileBytes "$1") $(field unixCounts "$1")"
}

# A volume from a tree, with the deleted files gone and the attributes set.
source_volume() {  # IMAGE TYPE BLOCK SIZE TREE [mke2fs options]
  make_volume "$@" && damage_tree_volume "$1"
}


# same_tree SOURCE_IMAGE TARGET_IMAGE: equal contents, modes, links and sizes.
same_tree() {
  dump_tree "$1" want && dump_tree "$2" got
  diff -r --no-dereference want got >/dev/null || fail "$2: the tree differs from $1's"
  [[ $(list_tree "$1") == "$(list_tree "$2")" ]] || fail "$2: modes, links or sizes differ"
}

# The tree of a volume, dumped with debugfs, for diff -r.
dump_tree() {
  local image=$1 out=$2
  rm -rf "$out" && mkdir -p "$out"
  debugfs -R "rdump / $out" "$image" >/dev/null 2>&1 || fail "rdump of $image"
  rm -rf "$out/lost+found"
}

# "path mode links size" of every entry, from debugfs, for comparing metadata: one debugfs run
# per directory for the names, one more for the link counts.
list_tree() {
  python3 - "$1" <<'EOF'
import subprocess, sys
image = sys.argv[1]
def debugfs(commands):
    return subprocess.run(["debugfs", "-f", "-", image], input="\n".join(commands) + "\n",
                          capture_output=True, text=True).stdout
entries = []
pending = ["/"]
while pending:
    path = pending.pop()
    # ls -p: /inode/mode/uid/gid/name/size/
    for line in debugfs(['ls -p "%s"' % path]).splitlines():
        parts = line.split("/")
        if len(parts) < 7 or not parts[1].isdigit():
            continue
        ino, mode, name, size = parts[1], parts[2], "/".join(parts[5:-2]), parts[-2]
        if name in (".", "..", "lost+found") or ino == "0":
            continue
        full = path.rstrip("/") + "/" + name
        entries.append((full, ino, mode, size))
        if int(mode, 8) & 0o170000 == 0o040000:
            pending.append(full)
links = {}
current = None
for line in debugfs(["stat <%s>" % e[1] for e in entries]).splitlines():
    if line.startswith("Inode: "):
        current = line.split()[1]
    elif "Links: " in line and current:
        links[current] = line.split("Links: ")[1].split()[0]
for full, ino, mode, size in sorted(entries):
    print(full, mode, links.get(ino, "?"), size)
EOF
}
