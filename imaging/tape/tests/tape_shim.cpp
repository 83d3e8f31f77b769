// Loaded with LD_PRELOAD into mt and dd: their open, ioctl, read, write and close of the node
// named by VELMORA_TAPE_NODE go to the tape emulation, everything else to the C library. The
// descriptor handed out is a real one (of /dev/null), so the program's other calls on it work.

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>

#include "imaging/tape/tests/tape_emulation.h"

namespace {

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::map<int, tapeemu::Drive*>& Drives() {
  static auto* drives = new std::map<int, tapeemu::Drive*>;
  return *drives;
}

bool IsNode(const char* path) {
  const char* node = getenv("VELMORA_TAPE_NODE");
  if (!node || !path || tapeemu::Busy()) return false;
  char a[PATH_MAX], b[PATH_MAX];
  return realpath(node, a) && realpath(path, b) && std::string(a) == b;
}

int OpenNode(const char* path) {
  tapeemu::Drive* drive = tapeemu::OpenDrive(path);
  if (!drive) return -1;
  static auto realOpen = Next<int (*)(const char*, int, ...)>("open");
  const int fd = realOpen("/dev/null", O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    tapeemu::CloseDrive(drive);
    return -1;
  }
  Drives()[fd] = drive;
  return fd;
}

tapeemu::Drive* DriveOf(int fd) {
  const auto it = Drives().find(fd);
  return it == Drives().end() || tapeemu::Busy() ? nullptr : it->second;
}

mode_t ModeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  if (IsNode(path)) return OpenNode(path);
  static auto next = Next<int (*)(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  if (IsNode(path)) return OpenNode(path);
  static auto next = Next<int (*)(const char*, int, ...)>("open64");
  return next(path, flags, mode);
}

int __open_2(const char* path, int flags) {
  if (IsNode(path)) return OpenNode(path);
  static auto next = Next<int (*)(const char*, int)>("__open_2");
  return next(path, flags);
}

int __open64_2(const char* path, int flags) {
  if (IsNode(path)) return OpenNode(path);
  static auto next = Next<int (*)(const char*, int)>("__open64_2");
  return next(path, flags);
}

int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  if (IsNode(path)) return OpenNode(path);
  static auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return next(directory, path, flags, mode);
}

int openat64(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  if (IsNode(path)) return OpenNode(path);
  static auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
  return next(directory, path, flags, mode);
}

// dd reopens its input on descriptor 0 with dup2: the copy reaches the same drive.
int dup2(int fd, int copy) {
  static auto next = Next<int (*)(int, int)>("dup2");
  tapeemu::Drive* drive = DriveOf(fd);
  if (drive && fd == copy) return copy;
  const int result = next(fd, copy);
  if (result < 0) return result;
  if (tapeemu::Drive* replaced = DriveOf(copy)) {
    Drives().erase(copy);
    tapeemu::CloseDrive(replaced);
  }
  if (drive) Drives()[copy] = tapeemu::ShareDrive(drive);
  return result;
}

int dup(int fd) {
  static auto next = Next<int (*)(int)>("dup");
  const int result = next(fd);
  if (tapeemu::Drive* drive = DriveOf(fd); drive && result >= 0)
    Drives()[result] = tapeemu::ShareDrive(drive);
  return result;
}

int close(int fd) {
  static auto next = Next<int (*)(int)>("close");
  if (tapeemu::Drive* drive = DriveOf(fd)) {
    Drives().erase(fd);
    tapeemu::CloseDrive(drive);
  }
  return next(fd);
}

ssize_t read(int fd, void* buffer, size_t length) {
  if (tapeemu::Drive* drive = DriveOf(fd)) return tapeemu::DriveRead(drive, buffer, length);
  static auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
  return next(fd, buffer, length);
}

ssize_t write(int fd, const void* buffer, size_t length) {
  if (tapeemu::Drive* drive = DriveOf(fd)) return tapeemu::DriveWrite(drive, buffer, length);
  static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return next(fd, buffer, length);
}

int ioctl(int fd, unsigned long request, ...) {
  va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  if (tapeemu::Drive* drive = DriveOf(fd)) return tapeemu::DriveIoctl(drive, request, argument);
  static auto next = Next<int (*)(int, unsigned long, ...)>("ioctl");
  return next(fd, request, argument);
}

}  // extern "C"
