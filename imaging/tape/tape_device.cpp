#include "imaging/tape/tape_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace backupmedia {
namespace {

class KernelTapeDevice : public TapeDevice {
 public:
  int Open(const char* path, int flags) override { return ::open(path, flags | O_CLOEXEC); }
  int Close(int handle) override { return ::close(handle); }
  int Operation(int handle, const mtop& operation) override {
    return ::ioctl(handle, MTIOCTOP, &operation);
  }
  int Status(int handle, mtget& status) override { return ::ioctl(handle, MTIOCGET, &status); }
  int Position(int handle, mtpos& position) override {
    return ::ioctl(handle, MTIOCPOS, &position);
  }
  int SendScsiCommand(int handle, void* block) override {
    return ::ioctl(handle, kScsiSendCommand, block);
  }
  ssize_t Read(int handle, void* buffer, size_t length) override {
    return ::read(handle, buffer, length);
  }
  ssize_t Write(int handle, const void* buffer, size_t length) override {
    return ::write(handle, buffer, length);
  }
};

KernelTapeDevice kernelDevice;
TapeDevice* replacement = nullptr;

}  // namespace

TapeDevice& CurrentTapeDevice() { return replacement ? *replacement : kernelDevice; }

TapeDevice* ReplaceTapeDevice(TapeDevice* device) {
  TapeDevice* previous = replacement;
  replacement = device;
  return previous;
}

}  // namespace backupmedia
