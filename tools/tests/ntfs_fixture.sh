# Shared by the NTFS copy shell tests (sourced after shell_test_lib.sh): volumes filled through
# ntfs-3g and the checks every copied volume must pass.

# mount_ntfs IMAGE DIR / unmount_ntfs DIR: a writable ntfs-3g mount whose process is waited for
# at unmount, so that the image holds every write before the next step reads it.
mount_ntfs() {
  mkdir -p "$2"
  ntfs-3g -o no_detach "$1" "$2" 2>>ntfs-3g.log &
  ntfs_pid=$!
  local tries=0
  until mountpoint -q "$2"; do
    kill -0 "$ntfs_pid" 2>/dev/null || fail "ntfs-3g $1"
    tries=$((tries + 1)) && [[ $tries -lt 200 ]] || fail "ntfs-3g $1 does not mount"
    sleep 0.05
  done
}
unmount_ntfs() {
  umount "$1"
  wait "$ntfs_pid" || true
}

# ntfs_volume IMAGE BYTES CLUSTER_BYTES: mkntfs, then a tree with many files in a large
# directory, hard links, named streams, a sparse file and a compressed folder (compression only
# where ntfs-3g offers it, clusters up to 4 KiB).
ntfs_volume() {
  local image=$1 bytes=$2 cluster=$3
  rm -f "$image" && truncate -s "$bytes" "$image"
  mkntfs -F -Q -q -c "$cluster" "$image" >/dev/null 2>&1 || fail "mkntfs $image"
  mount_ntfs "$image" mnt
  mkdir -p "mnt/a folder/deeper" mnt/packed
  local i files=()
  for i in $(seq 1 150); do files+=($((i * 97)) "mnt/a folder/file number $i"); done
  random_files "${files[@]}"
  for i in $(seq 1 20); do echo "small $i" >"mnt/a folder/deeper/s$i"; done
  random_bytes 700000 >mnt/big
  echo "linked" >mnt/linked && ln mnt/linked "mnt/a folder/second name"
  echo "tiny" >mnt/streams
  setfattr -n user.first -v "a named stream" mnt/streams
  random_bytes 20000 >stream.bin && setfattr -n user.second -v "0s$(base64 -w0 stream.bin)" mnt/streams
  random_bytes 8192 | dd of=mnt/sparse bs=4096 seek=300 conv=notrunc status=none
  if [[ $cluster -le 4096 ]]; then
    setfattr -n system.ntfs_attrib_be -v 0x00000810 mnt/packed 2>/dev/null || true
    python3 -c "print('compressible text ' * 16000, end='')" >mnt/packed/text.txt
    random_bytes 40000 >mnt/packed/noise.bin
  fi
  unmount_ntfs mnt
}

# holed_volume IMAGE BYTES EVERY: 4 KiB clusters filled with one-cluster files (fill/) of which
# every EVERY-th is deleted again, left mounted on mnt, the cluster's bytes in cluster.bin.
holed_volume() {
  rm -f "$1" && truncate -s "$2" "$1"
  mkntfs -F -Q -q -c 4096 "$1" >/dev/null 2>&1 || fail "mkntfs $1"
  mount_ntfs "$1" mnt
  random_bytes 4096 >cluster.bin
  python3 - mnt cluster.bin "$3" <<'PY' || { unmount_ntfs mnt; fail "filling $1"; }
import os, sys
cluster = open(sys.argv[2], 'rb').read()
os.chdir(sys.argv[1])
os.mkdir('fill')
count = 0
try:
    while True:
        with open(f'fill/f{count}', 'wb') as f: f.write(cluster)
        count += 1
except OSError:
    pass
for i in range(0, count, int(sys.argv[3])): os.unlink(f'fill/f{i}')
PY
}

# fragmented_volume IMAGE: every other cluster freed, so that the MFT grows in pieces into the
# holes until it needs an attribute list and an extension record, and files written side by
# side take the holes in turn.
fragmented_volume() {
  holed_volume "$1" 64M 2
  python3 - mnt cluster.bin <<'PY' || { unmount_ntfs mnt; fail "filling $1"; }
import os, sys
cluster = open(sys.argv[2], 'rb').read()
os.chdir(sys.argv[1])
os.mkdir('records')
spread = [open(f'spread{i}', 'wb') for i in range(8)]
for round in range(200):
    for k in range(8): open(f'records/r{round}_{k}', 'w').close()
    for f in spread: f.write(cluster); f.flush()
PY
  unmount_ntfs mnt
}

# extents_volume IMAGE: 512-byte clusters with a sparse file (holes) and a compressed file
# (packed/mixed) whose runs are so many that each $DATA spreads over extension records. The
# layout is fixed, the bytes come from the seed.
extents_volume() {
  rm -f "$1" && truncate -s 48M "$1"
  mkntfs -F -Q -q -c 512 "$1" >/dev/null 2>&1 || fail "mkntfs $1"
  mount_ntfs "$1" mnt
  mkdir mnt/packed
  setfattr -n system.ntfs_attrib_be -v 0x00000810 mnt/packed
  python3 - mnt "$random_seed" <<'PY' || { unmount_ntfs mnt; fail "filling $1"; }
import os, random, sys
os.chdir(sys.argv[1])
layout, data = random.Random(5), random.Random(sys.argv[2])
with open('holes', 'wb') as f:
    at = 0
    for _ in range(400):
        at += 512 * layout.randint(1, 11)
        f.seek(at)
        f.write(data.randbytes(512 * layout.randint(1, 3)))
with open('packed/mixed', 'wb') as f:
    for _ in range(300):
        f.write(data.randbytes(layout.randint(0, 9000)) + b'a' * layout.randint(0, 12000))
PY
  unmount_ntfs mnt
}

# spaced_mft_volume IMAGE: every 20th cluster freed, then 560 empty files: the MFT grows into
# the holes, a run per cluster, and its runlist just fits record 0 (at 512-byte clusters, with
# longer offsets, it does not).
spaced_mft_volume() {
  holed_volume "$1" 24M 20
  python3 -c "
import os
os.mkdir('mnt/records')
for i in range(560): open(f'mnt/records/r{i}', 'w').close()" || { unmount_ntfs mnt; fail "filling $1"; }
  unmount_ntfs mnt
}

# many_runs_volume IMAGE: 4 KiB clusters and a file of 115 one-cluster pieces 17 to 26 clusters
# apart, whose runlist fits its record only while the holes are shorter than 128 clusters.
many_runs_volume() {
  rm -f "$1" && truncate -s 16M "$1"
  mkntfs -F -Q -q -c 4096 "$1" >/dev/null 2>&1 || fail "mkntfs $1"
  mount_ntfs "$1" mnt
  random_bytes 4096 >cluster.bin
  python3 - mnt/pieces cluster.bin <<'PY' || { unmount_ntfs mnt; fail "filling $1"; }
import sys
cluster = open(sys.argv[2], 'rb').read()
with open(sys.argv[1], 'wb') as f:
    at = 0
    for i in range(115):
        f.seek(at)
        f.write(cluster)
        at += 4096 * (17 + i % 10)
PY
  unmount_ntfs mnt
}

# ntfs_records.py: record surgery for the tests (below, run with python3 - COMMAND IMAGE ...).
#   mark-bad IMAGE COUNT: gives the $Bad stream an allocated run of COUNT free clusters and marks
#     them used in the volume bitmap.
#   bad-runs IMAGE: prints the allocated runs of the $Bad stream, "none" when it is all sparse.
#   hole-first IMAGE RECORD: turns the first stored cluster of the record's $DATA into a hole.
#   mft-full IMAGE: fills every free record from 24 on with a copy of the reserved record 12 (in
#     use, nameless), so that none is free there. The MFT must lie in one run.
ntfs_records() {
  python3 - "$@" <<'PY'
import struct, sys

command, path = sys.argv[1], sys.argv[2]
image = open(path, 'r+b')

def read(offset, size):
    image.seek(offset)
    return bytearray(image.read(size))

boot = read(0, 512)
spc = boot[0x0D]
cluster = spc * 512
mft = struct.unpack_from('<Q', boot, 0x30)[0] * cluster
value = struct.unpack_from('<b', boot, 0x40)[0]
record_size = 1 << -value if value < 0 else value * cluster

def load(number):
    data = read(mft + number * record_size, record_size)
    usa, count = struct.unpack_from('<HH', data, 4)
    for i in range(1, count):
        data[i * 512 - 2:i * 512] = data[usa + 2 * i:usa + 2 * i + 2]
    return data

def save(number, data):
    usa, count = struct.unpack_from('<HH', data, 4)
    for i in range(1, count):
        data[usa + 2 * i:usa + 2 * i + 2] = data[i * 512 - 2:i * 512]
        data[i * 512 - 2:i * 512] = data[usa:usa + 2]
    image.seek(mft + number * record_size)
    image.write(data)

def attributes(data):
    at = struct.unpack_from('<H', data, 0x14)[0]
    while struct.unpack_from('<I', data, at)[0] != 0xFFFFFFFF:
        length = struct.unpack_from('<I', data, at + 4)[0]
        yield at, length
        at += length

def name(data, at):
    count, offset = data[at + 9], struct.unpack_from('<H', data, at + 10)[0]
    return data[at + offset:at + offset + 2 * count].decode('utf-16-le')

def runs(data, at):
    pos, lcn = at + struct.unpack_from('<H', data, at + 0x20)[0], 0
    while data[pos]:
        sizes = data[pos]
        ln, off = sizes & 15, sizes >> 4
        length = int.from_bytes(data[pos + 1:pos + 1 + ln], 'little')
        if off:
            lcn += int.from_bytes(data[pos + 1 + ln:pos + 1 + ln + off], 'little', signed=True)
            yield lcn, length
        else:
            yield None, length
        pos += 1 + ln + off

def find(data, kind, stream=''):
    for at, length in attributes(data):
        if struct.unpack_from('<I', data, at)[0] == kind and name(data, at) == stream:
            return at, length
    raise SystemExit('attribute not found')

def pair(lcn_delta, length):
    ln = (length.bit_length() + 8) // 8
    if lcn_delta is None:
        return bytes([ln]) + length.to_bytes(ln, 'little')
    off = (lcn_delta.bit_length() + 8) // 8
    return (bytes([ln | off << 4]) + length.to_bytes(ln, 'little') +
            lcn_delta.to_bytes(off, 'little', signed=True))

def store_runs(number, data, at, length, runs):
    """Re-encodes the attribute at `at` with runs [(lcn or None, length)] and saves the record."""
    pairs, previous = b'', 0
    for lcn, count in runs:
        pairs += pair(None if lcn is None else lcn - previous, count)
        previous = previous if lcn is None else lcn
    pairs += b'\0'
    pairs_offset = struct.unpack_from('<H', data, at + 0x20)[0]
    new_length = (pairs_offset + len(pairs) + 7) // 8 * 8
    attribute = data[at:at + pairs_offset] + pairs + bytes(new_length - pairs_offset - len(pairs))
    struct.pack_into('<I', attribute, 4, new_length)
    used_size = struct.unpack_from('<I', data, 0x18)[0]
    body = data[:at] + attribute + data[at + length:used_size]
    struct.pack_into('<I', body, 0x18, len(body))
    data[:len(body)] = body
    save(number, data)

if command == 'hole-first':
    # The first stored cluster of the file's first compression unit becomes a hole, so that
    # data follows a hole inside the unit.
    number = int(sys.argv[3])
    data = load(number)
    at, length = find(data, 0x80)
    runs = list(runs(data, at))
    lcn, count = runs[0]
    runs[0:1] = [(None, 1), (lcn + 1, count - 1)]
    store_runs(number, data, at, length, runs)
    sys.exit(0)

if command == 'mft-full':
    data = load(0)
    mft_data, _ = find(data, 0x80)
    if len(list(runs(data, mft_data))) != 1:
        raise SystemExit('the MFT is fragmented')
    records = struct.unpack_from('<Q', data, mft_data + 0x30)[0] // record_size
    at, _ = find(data, 0xB0)
    lcn, _ = next(runs(data, at))
    bits = read(lcn * cluster, struct.unpack_from('<Q', data, at + 0x30)[0])
    reserved = load(12)
    for r in range(24, records):
        if not bits[r // 8] >> (r % 8) & 1:
            bits[r // 8] |= 1 << (r % 8)
            struct.pack_into('<I', reserved, 0x2C, r)
            save(r, bytearray(reserved))
    image.seek(lcn * cluster)
    image.write(bits)
    sys.exit(0)

if command == 'bad-runs':
    data = load(8)
    at, _ = find(data, 0x80, '$Bad')
    allocated = [r for r in runs(data, at) if r[0] is not None]
    print(' '.join(f'{lcn}+{length}' for lcn, length in allocated) or 'none')
    sys.exit(0)

count = int(sys.argv[3])
bitmap_record = load(6)
at, _ = find(bitmap_record, 0x80)
bitmap_lcn, _ = next(runs(bitmap_record, at))
clusters = struct.unpack_from('<Q', boot, 0x28)[0] // spc
bits = read(bitmap_lcn * cluster, (clusters + 7) // 8)
used = lambda c: bits[c // 8] >> (c % 8) & 1
first = next(c for c in range(clusters // 2, clusters - count)
             if not any(used(c + i) for i in range(count)))
for c in range(first, first + count):
    bits[c // 8] |= 1 << (c % 8)
image.seek(bitmap_lcn * cluster)
image.write(bits)
data = load(8)
at, length = find(data, 0x80, '$Bad')
total = struct.unpack_from('<Q', data, at + 0x18)[0] + 1
store_runs(8, data, at, length, [(None, first), (first, count), (None, total - first - count)])
print(first)
PY
}

# check_ntfs IMAGE: the alternate boot sector and $MFTMirr agree, and ntfsresize finds the
# metadata consistent.
check_ntfs() {
  ntfsfix -n "$1" >fix.log 2>&1 || fail "ntfsfix -n $1: $(cat fix.log)"
  grep -q "Checking the alternate boot sector... OK" fix.log || fail "$1: alternate boot sector"
  ntfsresize --check -f "$1" >check.log 2>&1 || fail "ntfsresize --check $1: $(cat check.log)"
}

# ntfs_listing DIR: path, link count, size and named streams of every entry under a mount.
ntfs_listing() {
  (cd "$1" && find . -printf '%p %n %s %y\n' | sort &&
    getfattr -R -d -m '^user\.' -e hex . 2>/dev/null)
}

# ntfs_record IMAGE: the directory of IMAGE's record through ntfs-3g (its listing, every file's
# digest, and whether the sparse file has a hole), made once per content of the image: a source
# is compared with many copies.
ntfs_record() {
  local record
  record=records.d/$(md5sum <"$1" | cut -c1-32)
  if [[ ! -d $record ]]; then
    mkdir -p "$record.new" tree
    ntfs-3g -o ro "$1" tree || fail "mount $1"
    local status=0
    ntfs_listing tree >"$record.new/listing" || status=1
    (cd tree && find . -type f -print0 | sort -z | xargs -0r md5sum) >"$record.new/digests" ||
      status=1
    if [[ ! -e tree/sparse ]]; then echo none
    elif (($(stat -c %b tree/sparse) * 512 < $(stat -c %s tree/sparse))); then echo hole
    else echo filled
    fi >"$record.new/sparse"
    umount tree
    ((status == 0)) || fail "reading $1 through ntfs-3g"
    mv "$record.new" "$record"
  fi
  echo "$record"
}

# same_ntfs_tree SOURCE_IMAGE TARGET_IMAGE: equal contents, links, sizes and named streams; the
# sparse file keeps its hole.
same_ntfs_tree() {
  local want got
  want=$(ntfs_record "$1") && got=$(ntfs_record "$2") || exit 1
  cmp -s "$want/digests" "$got/digests" || fail "$2: contents differ from $1"
  cmp -s "$want/listing" "$got/listing" || fail "$2: links, sizes or named streams differ from $1"
  [[ $(cat "$want/sparse") == none || $(cat "$got/sparse") == hole ]] ||
    fail "$2: the sparse file lost its hole"
}

value() { awk -v key="$1:" '$1 == key { $1 = ""; sub(/^ /, ""); print; exit }'; }
