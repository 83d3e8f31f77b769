#include "mounting/device_calls.h"

#include <sys/ioctl.h>
#include <sys/mount.h>

namespace {

int KernelIoctl(int fd, unsigned long request, void* argument) {
  return ::ioctl(fd, request, argument);
}

int KernelMount(const char* source, const char* target, const char* type, unsigned long flags,
                const void* data) {
  return ::mount(source, target, type, flags, data);
}

int KernelUmount(const char* target) { return ::umount(target); }

const device_calls kKernelCalls{KernelIoctl, KernelMount, KernelUmount};
device_calls calls_in_use = kKernelCalls;

}  // namespace

const device_calls& KernelDeviceCalls() { return kKernelCalls; }

const device_calls& DeviceCalls() { return calls_in_use; }

device_calls SetDeviceCalls(const device_calls& calls) {
  device_calls previous = calls_in_use;
  calls_in_use = calls;
  return previous;
}
