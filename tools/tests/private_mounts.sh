#!/usr/bin/env bash
# private_mounts.sh COMMAND...: runs a shell test in mount and PID namespaces of its own when the
# system allows it. Its loop, ntfs-3g and FUSE mounts are then seen by nobody else, and when the
# test is killed (a time-out on a busy machine) the kernel ends every process it started, FUSE
# daemons included, and their mounts go with them: a later run never meets a stale mount.
# Without the rights for namespaces the test runs as it is; its scratch set-up then detaches what
# a dead run left (enter_scratch).
namespaces=(unshare --mount --propagation private --pid --fork --kill-child --mount-proc)
if "${namespaces[@]}" true 2>/dev/null; then
  exec "${namespaces[@]}" "$@"
fi
exec "$@"
