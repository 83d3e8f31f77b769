#include "disk/raw_binding.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>

#include "core/mutex.h"
#include "core/scoped_mutex.h"
#include "core/system_root.h"

namespace {

constexpr int kNotOpened = -2;

int kernel_raw_control(int control_fd, unsigned long code, raw_request* request) {
  return ::ioctl(control_fd, code, request);
}

Mutex raw_lock;
int control_fd = kNotOpened;
int32_t next_raw_number = 1;
raw_control_function raw_control = kernel_raw_control;

bool is_character_device(const std::string& path) {
  struct stat status;
  return ::stat(Processor::SystemPath(path).c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

std::string raw_path(int32_t number) {
  char text[32];
  std::snprintf(text, sizeof text, "/dev/raw/raw%d", number);
  return text;
}

bool control_node_open() {
  if (control_fd == kNotOpened)
    control_fd = ::open(Processor::SystemPath("/dev/rawctl").c_str(), O_RDWR | O_CLOEXEC);
  return control_fd >= 0;
}

// The lowest raw number from next_raw_number on whose binding is free; -1 (and no more tries)
// when the driver cannot tell.
int32_t find_free_raw_number() {
  for (;;) {
    raw_request request;
    request.raw_minor = next_raw_number;
    if (raw_control(control_fd, kRawGetBinding, &request) != 0) return next_raw_number = -1;
    if (request.block_major == 0 && request.block_minor == 0) return next_raw_number;
    ++next_raw_number;
  }
}

}  // namespace

raw_control_function set_raw_control_function(raw_control_function function) {
  ScopedMutex guard(raw_lock);
  raw_control_function previous = raw_control;
  raw_control = function ? function : kernel_raw_control;
  return previous;
}

int32_t raw_device_bind(std::string& path) {
  struct stat status;
  if (::stat(Processor::SystemPath(path).c_str(), &status) != 0 || !S_ISBLK(status.st_mode))
    return -1;
  ScopedMutex guard(raw_lock);
  if (!control_node_open() || next_raw_number == -1) return -1;
  const int32_t number = find_free_raw_number();
  if (number == -1) return -1;
  raw_request request;
  request.raw_minor = number;
  // major()/minor() rather than shifts: device numbers pass 255 on any machine with many disks.
  request.block_major = major(status.st_rdev);
  request.block_minor = minor(status.st_rdev);
  const std::string bound_path = raw_path(number);
  if (!is_character_device(bound_path)) {
    next_raw_number = -1;
    return -1;
  }
  if (raw_control(control_fd, kRawSetBinding, &request) != 0) return -1;
  path = bound_path;
  ++next_raw_number;
  return number;
}

void raw_device_unbind(int32_t number) {
  if (number == -1) return;
  ScopedMutex guard(raw_lock);
  raw_request request;
  request.raw_minor = number;
  if (raw_control(control_fd, kRawSetBinding, &request) != 0) return;
  if (next_raw_number == -1 || next_raw_number > number) next_raw_number = number;
}

void reset_raw_binding_state() {
  ScopedMutex guard(raw_lock);
  if (control_fd >= 0) ::close(control_fd);
  control_fd = kNotOpened;
  next_raw_number = 1;
}
