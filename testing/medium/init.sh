#!/bin/sh
# The medium's first process. It prepares the devices the kernel command line asks for, runs the
# payload under a time-out and hands its status to qemu through the isa-debug-exit port, so the
# driver learns it from qemu's exit code (2 * status + 1). Lines for the driver begin with "@@".
export PATH=/bin:/sbin:/usr/bin:/usr/sbin
mount -t devtmpfs devtmpfs /dev
exec </dev/console >/dev/console 2>&1
mount -t proc proc /proc
mount -t sysfs sysfs /sys
# The program mounts the discs of the CD/DVD drives under /mnt.
mkdir -p /dev/pts /run /var/run /tmp /mnt

say() { echo "@@ medium: $*"; }

leave() {
  status=$1
  [ "$status" -gt 127 ] && status=127
  printf "\\$(printf %03o "$status")" | dd of=/dev/port bs=1 seek=244 count=1 2>/dev/null
  # Without the exit port qemu ends with 0, which the driver counts as a failure.
  poweroff -f
}

fail() {
  say "FAIL $*"
  leave 125
}

option() {
  for word in $(cat /proc/cmdline); do
    case $word in medium.$1=*) echo "${word#*=}"; return ;; esac
  done
}

# Polls for up to the given tenths of a second until the command succeeds.
wait_for() {
  tenths=$1; shift
  while ! "$@"; do
    [ "$tenths" -le 0 ] && return 1
    tenths=$((tenths - 1))
    sleep 0.1
  done
}

release=$(uname -r)
for module in $(option modules | tr , ' '); do
  modprobe "$module" 2>/dev/null && continue
  grep -q "/$module.ko\$" "/lib/modules/$release/modules.builtin" 2>/dev/null && continue
  fail "module $module did not load"
done

if [ "$(option fb)" = 1 ]; then
  wait_for 50 test -c /dev/fb0 || fail "no frame buffer /dev/fb0"
fi

# virtio disks are vd*, AHCI, IDE and SCSI disks sd*.
count_disks() {
  found=0
  for disk in /sys/block/vd* /sys/block/sd*; do
    [ -e "$disk" ] && found=$((found + 1))
  done
  [ "$found" -ge "$1" ]
}
disks=$(option disks)
if [ -n "$disks" ]; then
  wait_for 50 count_disks "$disks" || fail "expected $disks disks, found $found"
fi

# CD/DVD drives are sr*.
count_cdroms() {
  found=0
  for drive in /sys/block/sr*; do
    [ -e "$drive" ] && found=$((found + 1))
  done
  [ "$found" -ge "$1" ]
}
cdroms=$(option cdroms)
if [ -n "$cdroms" ]; then
  wait_for 50 count_cdroms "$cdroms" || fail "expected $cdroms CD/DVD drives, found $found"
fi

if [ "$(option gpm)" = 1 ]; then
  gpm -m /dev/input/mice -t imps2 -a 1 -R msc || fail "gpm did not start"
  wait_for 30 test -p /dev/gpmdata -a -S /dev/gpmctl || fail "gpm made no /dev/gpmdata"
fi

payload=$(cat /etc/medium/payload)
seconds=$(option timeout)
say "run $payload"
cd "$(dirname "$payload")"
timeout -s KILL "${seconds:-60}" "$payload" $(option args | tr , ' ')
status=$?
# The kernel's partition list as the payload left it (a payload that changed a table has had the
# kernel read it again), one "@@ medium: part <line>" a line between "partitions" and its end.
say "partitions"
while read -r line; do
  [ -n "$line" ] && say "part $line"
done </proc/partitions
say "partitions end"
say "exit $status"
leave "$status"
