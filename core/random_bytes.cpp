#include "core/random_bytes.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "core/read_fully.h"
#include "core/system_root.h"

namespace Processor {
namespace {

// Non-blocking, so a rescue boot whose entropy pool is not yet seeded falls back on the device
// instead of hanging.
bool ReadKernelRandomBytes(uint8_t* bytes, size_t count) {
  return FillAll(bytes, count,
                 [](uint8_t* at, size_t left) { return getrandom(at, left, GRND_NONBLOCK); });
}

}  // namespace

bool ReadRandomDeviceBytes(void* buffer, size_t count) {
  if (count == 0) return true;
  const int fd = open(SystemPath("/dev/urandom").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool complete = ReadFully(fd, buffer, count);
  close(fd);
  return complete;
}

bool ReadRandomBytes(void* buffer, size_t count) {
  if (count == 0) return true;
  if (ReadKernelRandomBytes(static_cast<uint8_t*>(buffer), count)) return true;
  return ReadRandomDeviceBytes(buffer, count);
}

}  // namespace Processor
