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

# enter_scratch DIR: a fresh, empty working directory.
enter_scratch() { rm -rf "$1" && mkdir -p "$1" && cd "$1"; }

# poke IMAGE BYTE_OFFSET HEX_BYTES: overwrites bytes of an image in place.
poke() { printf "$(sed 's/../\\x&/g' <<<"$3")" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

# Seeded random data. VELMORA_SEED replays a run; a failing run prints the seed it used.
random_seed=${VELMORA_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
random_stream=0
trap 'status=$?; if [[ $status -ne 0 && $status -ne 77 ]]; then
  echo "random data from seed $random_seed: replay with VELMORA_SEED=$random_seed" >&2; fi' EXIT

# random_bytes COUNT: COUNT bytes of the seed's next stream (AES-CTR over zeros keeps the length).
random_bytes() {
  random_stream=$((random_stream + 1))
  head -c "$1" /dev/zero |
    openssl enc -aes-128-ctr -nosalt -pbkdf2 -iter 1 -pass "pass:$random_seed.$random_stream"
}
