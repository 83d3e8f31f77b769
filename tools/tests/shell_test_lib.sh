# Shared by the shell tests of the tools: sourced after "set -euo pipefail".

PATH=$PATH:/usr/sbin:/sbin
# The tools print and take names in the same encoding whatever the machine's locale.
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }

# skip REASON: the machine lacks something the test needs. The test skips (77), or fails where
# VELMORA_NO_SKIP is set (CI, which has everything): coverage is never lost quietly.
skip() {
  [[ -z ${VELMORA_NO_SKIP:-} || ${VELMORA_NO_SKIP} == 0 ]] || fail "$* (VELMORA_NO_SKIP is set)"
  echo "SKIP: $*"
  exit 77
}

# needs TOOL...: skips the test when one is missing.
needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}

# unmount_under DIR: detaches every mount a killed run left at or below DIR, so that the next run
# starts on plain directories instead of a stale (read-only) mount. Last mounted first: a later
# mount may hide an earlier one below it.
unmount_under() {
  local dir mounted
  [[ -d $1 ]] || return 0
  dir=$(realpath "$1")
  # /proc/self/mounts escapes blanks in paths as \040 and keeps one mount a line.
  while read -r mounted; do
    umount -l "$mounted" 2>/dev/null || fusermount -uz "$mounted" 2>/dev/null || true
  done < <(awk -v top="$dir" '$2 == top || index($2, top "/") == 1 { print $2 }' /proc/self/mounts |
           sed 's/\\040/ /g' | tac)
}

# enter_scratch DIR: a fresh, empty working directory.
enter_scratch() { unmount_under "$1" && rm -rf "$1" && mkdir -p "$1" && cd "$1"; }

# poke IMAGE BYTE_OFFSET HEX_BYTES: overwrites bytes of an image in place.
# extract IMAGE FILE START COUNT: COUNT sectors of IMAGE from sector START on, as a file of their own.
extract() {
  dd if="$1" of="$2" bs=1M iflag=skip_bytes,count_bytes skip=$(($3 * 512)) count=$(($4 * 512)) \
    status=none
}

# place FILE IMAGE SECTOR: FILE written into IMAGE from sector SECTOR on.
place() { dd if="$1" of="$2" bs=1M oflag=seek_bytes seek=$(($3 * 512)) conv=notrunc status=none; }

poke() { printf "$(sed 's/../\\x&/g' <<<"$3")" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

# Seeded random data. VELMORA_SEED replays a run; a failing run prints the seed it used.
random_seed=${VELMORA_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
random_stream=0
trap 'status=$?; if [[ $status -ne 0 && $status -ne 77 ]]; then
  echo "random data from seed $random_seed: replay with VELMORA_SEED=$random_seed" >&2; fi' EXIT

# random_bytes COUNT: COUNT bytes of the seed's next stream (AES-CTR over zeros keeps the length).
random_bytes() {
  random_stream=$((random_stream + 1))
  stream_bytes "$random_stream" "$1"
}
stream_bytes() {
  head -c "$2" /dev/zero |
    openssl enc -aes-128-ctr -nosalt -pbkdf2 -iter 1 -pass "pass:$random_seed.$1"
}

# random_files SIZE FILE [SIZE FILE]...: the seed's next stream cut into the files in turn. A
# generator start costs more than the bytes of a small file: a fixture of many files makes one.
random_files() {
  local total=0 i
  for ((i = 1; i < $#; i += 2)); do total=$((total + ${!i})); done
  random_stream=$((random_stream + 1))
  stream_bytes "$random_stream" "$total" | python3 -c '
import sys
args = sys.argv[1:]
for size, name in zip(args[::2], args[1::2]):
    data = sys.stdin.buffer.read(int(size))
    if len(data) != int(size): sys.exit(f"random_files: {name} got {len(data)} of {size} bytes")
    with open(name, "wb") as f: f.write(data)' "$@"
}
