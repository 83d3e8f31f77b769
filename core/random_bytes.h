#pragma once
// Random bytes for salts and identifiers.

#include <cstddef>

namespace Processor {

// Fills buffer with count random bytes from the kernel. False when no random source answered; the
// buffer is then not to be used (a password, for one, is not set).
bool ReadRandomBytes(void* buffer, size_t count);

// The source ReadRandomBytes falls back on when getrandom(2) is unavailable or not yet seeded:
// "/dev/urandom" under the system root. True only when all count bytes were read.
bool ReadRandomDeviceBytes(void* buffer, size_t count);

}  // namespace Processor
