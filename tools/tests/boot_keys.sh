#!/usr/bin/env bash
# Boots a disk image in qemu-system-i386 and follows it through the screen: waits for TEXT,
# presses KEY, waits for the next TEXT (boot_screen.sh's screen_shows). For the test programs
# that build disks and then boot them; SECOND_IMAGE ("-" for none) is the second BIOS disk.
# What the guest wrote to COM1 is left in SCRATCH_DIR/serial.txt. 77: qemu is missing.
# Usage: boot_keys.sh SCRATCH_DIR IMAGE SECOND_IMAGE TEXT [KEY TEXT]...
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
scratch=$1 image=$(realpath "$2") second=$3
[ "$second" = - ] || second=$(realpath "$second")
shift 3
needs qemu-system-i386 od awk
trap '' PIPE
enter_scratch "$scratch"
. "$(dirname "$0")/boot_screen.sh"
[ "$second" = - ] || second_disk=$second
screen_shows "$image" ide "$@" ||
  fail "expected \"$missing_text\", the screen shows: $(tr -s ' ' <screen.txt 2>/dev/null)"
