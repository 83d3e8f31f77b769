#!/bin/sh
# The mount helper's payload: mounts each image disk with the kernel's own driver, optionally
# fills it from the tar on the last disk and deletes the listed paths, then prints a census of
# every entry ("@@ census DISK<TAB>path<TAB>type<TAB>mode<TAB>links<TAB>size<TAB>md5<TAB>target").
# Usage: fill_payload.sh FSTYPE fill|census [PATH_TO_DELETE...]
fstype=$1 mode=$2
shift 2
say() { echo "@@ helper: $*"; }

disks=$(cd /sys/block && ls -d vd* | sort)
if [ "$mode" = fill ]; then
  tar_disk=$(echo "$disks" | tail -n 1)
  disks=$(echo "$disks" | sed '$d')
fi
mkdir -p /mnt/image

census() {
  find . | sort | while read -r path; do
    [ "$path" = . ] && continue
    info=$(stat -c '%F	%a	%h' "$path")
    size=- md5=- target=-
    case $info in
      "regular file"*)
        size=$(stat -c %s "$path")
        md5=$(md5sum <"$path" | cut -d' ' -f1)
        ;;
      "symbolic link"*) target=$(readlink "$path") ;;
    esac
    echo "@@ census $1	$path	$info	$size	$md5	$target"
  done
}

number=0
for disk in $disks; do
  if ! mount -t "$fstype" "/dev/$disk" /mnt/image; then
    dmesg | tail -n 5  # the driver's reason
    say "FAIL mount $disk"
    exit 3
  fi
  cd /mnt/image || exit 3
  if [ "$mode" = fill ]; then
    tar -xf "/dev/$tar_disk" || { say "FAIL tar on $disk"; exit 4; }
    for path in "$@"; do rm -rf "./$path"; done
  fi
  census "$number"
  cd / && sync && umount /mnt/image || { say "FAIL umount $disk"; exit 5; }
  number=$((number + 1))
done
say "done $number"
