#include "core/random_bytes.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "core/system_root.h"

namespace Processor {
namespace {

// Non-blocking, so a rescue boot whose entropy pool is not yet seeded falls back on the device
// instead of hanging.
bool ReadKernelRandomBytes(uint8_t* bytes, size_t count) {
  while (count > 0) {
    const ssize_t got = getrandom(bytes, count, GRND_NONBLOCK);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

bool ReadAll(int fd, uint8_t* bytes, size_t count) {
  while (count > 0) {
    const ssize_t got = read(fd, bytes, count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

bool ReadRandomDeviceBytes(void* buffer, size_t count) {
  if (count == 0) return true;
  const int fd = open(SystemPath("/dev/urandom").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool complete = ReadAll(fd, static_cast<uint8_t*>(buffer), count);
  close(fd);
  return complete;
}

bool ReadRandomBytes(void* buffer, size_t count) {
  if (count == 0) return true;
  if (ReadKernelRandomBytes(static_cast<uint8_t*>(buffer), count)) return true;
  return ReadRandomDeviceBytes(buffer, count);
}

}  // namespace Processor
