#!/bin/sh
# The mount helper's payload: mounts each image disk with the kernel's own driver, optionally
# fills it from the tar on the last disk and deletes the listed paths, then prints a census of
# every entry ("@@ census DISK<TAB>path<TAB>type<TAB>mode<TAB>links<TAB>size<TAB>md5<TAB>target").
# Images numbered below FIRST were finished by an earlier boot and are skipped; each image's end
# is reported as "@@ helper: finished NUMBER" once it is unmounted.
# Usage: fill_payload.sh FSTYPE fill|census FIRST [PATH_TO_DELETE...]
fstype=$1 mode=$2 first=$3
shift 3
say() { echo "@@ helper: $*"; }

disks=$(cd /sys/block && ls -d vd* | sort)
if [ "$mode" = fill ]; then
  tar_disk=$(echo "$disks" | tail -n 1)
  disks=$(echo "$disks" | sed '$d')
fi
mkdir -p /mnt/image /tmp

# One stat, one md5sum and one readlink per link for the whole tree: in the emulated guest a
# process per entry and field took most of a boot.
census() {
  find . ! -path . -exec stat -c '%n	%F	%a	%h	%s' {} + | sort >/tmp/census.entries
  find . -type f -exec md5sum {} + >/tmp/census.sums
  find . -type l | while read -r link; do
    printf '%s\t%s\n' "$link" "$(readlink "$link")"
  done >/tmp/census.links
  awk -F'\t' -v disk="$1" '
    FILENAME == "/tmp/census.sums" { sums[substr($0, 35)] = substr($0, 1, 32); next }
    FILENAME == "/tmp/census.links" { targets[$1] = $2; next }
    {
      size = sum = target = "-"
      if ($2 == "regular file") { size = $5; sum = sums[$1] }
      if ($2 == "symbolic link") target = targets[$1]
      print "@@ census " disk "\t" $1 "\t" $2 "\t" $3 "\t" $4 "\t" size "\t" sum "\t" target
    }' /tmp/census.sums /tmp/census.links /tmp/census.entries
}

number=0
for disk in $disks; do
  if [ "$number" -lt "$first" ]; then
    number=$((number + 1))
    continue
  fi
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
  say "finished $number"
  number=$((number + 1))
done
say "done $number"
