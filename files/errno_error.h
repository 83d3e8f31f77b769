#pragma once
// The system error of the calling thread as a file error.

#include <cstdint>

#include "files/file_error.h"

// EEXIST 19, ENOSPC 4, EROFS 12, ENOMEDIUM/ENODEV/EBUSY 11, ENOMEM 6, ENOENT 17; any other
// error gives the operation's own code.
int32_t FileErrorFromErrno(int32_t fallback);
int32_t FileErrorFromErrnoValue(int error, int32_t fallback);
