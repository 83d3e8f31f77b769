#pragma once
// The kernel calls through which the device handlers control drives: ioctls, mount and umount.
// They go through one replaceable table so that tests can play what a loop device does not
// emulate (media changes, floppy state and geometry, the door, disc mounts).

struct device_calls {
  // As ioctl(2), mount(2) and umount(2): -1 with errno set on failure.
  int (*ioctl)(int fd, unsigned long request, void* argument);
  int (*mount)(const char* source, const char* target, const char* type, unsigned long flags,
               const void* data);
  int (*umount)(const char* target);
};

// The kernel's own calls.
const device_calls& KernelDeviceCalls();
// The table in use; the kernel's until replaced.
const device_calls& DeviceCalls();
// Installs a table and answers the previous one. Only while no handler is in use.
device_calls SetDeviceCalls(const device_calls& calls);
