#pragma once
// The device guard: the one rule under which the program opens files that may be block devices.
// Opening a block device with write access is refused unless that device has been allowed: the
// program allows every device at start-up, test programs allow only the loop devices they made,
// so no test can ever write the machine's own disks. Safe to call from any thread.

#include <fcntl.h>
#include <sys/types.h>

namespace Processor {

// open(2) under the guard: -1 with errno EACCES when it refuses.
int GuardedOpen(const char* path, int flags, mode_t mode = 0);

// Whether a block device with this device number may be opened for writing.
bool BlockDeviceWritable(dev_t device);
void AllowBlockDevice(dev_t device);
void DisallowBlockDevice(dev_t device);
// Called by the program itself, never by tests.
void AllowAllBlockDevices();

}  // namespace Processor
