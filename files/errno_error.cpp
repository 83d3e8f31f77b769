#include "files/errno_error.h"

#include <cerrno>

int32_t FileErrorFromErrnoValue(int error, int32_t fallback) {
  switch (error) {
    case EEXIST:
      return fe_exists;
    case ENOSPC:
      return fe_disk_full;
    case EROFS:
      return fe_write_protected;
    case ENOMEDIUM:
    case ENODEV:
    case EBUSY:
      return fe_not_ready;
    case ENOMEM:
      return fe_no_memory;
    case ENOENT:
      return fe_not_found;
    default:
      return fallback;
  }
}

int32_t FileErrorFromErrno(int32_t fallback) { return FileErrorFromErrnoValue(errno, fallback); }
