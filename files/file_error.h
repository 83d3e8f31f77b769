#pragma once
// The error codes of the file-object family. Drivers throw them by value; the objects that wrap
// drivers store them in file_object::last_error, which is how every caller learns of a failure.

#include <cstdint>

enum file_error : int32_t {
  fe_none = 0,
  fe_read = 1,         // read failed
  fe_end_of_data = 2,  // short read, or an iterator moved past the last entry
  fe_write = 3,        // write, flush, truncate or time change failed
  fe_disk_full = 4,
  fe_seek = 5,
  fe_no_memory = 6,
  fe_cannot_open = 7,  // entry, directory on the way, identifier or iterator does not lead to it
  fe_cannot_delete = 8,
  fe_cannot_rename = 9,
  fe_cannot_create = 10,
  fe_not_ready = 11,  // no medium, no device, device busy
  fe_write_protected = 12,
  fe_corrupted = 13,  // inconsistent on-disk structures
  fe_not_supported = 14,
  fe_cancelled = 15,  // archive media: cancelled through the volume callback
  fe_ntfs_refused = 16,
  fe_not_found = 17,
  fe_no_volume_table = 18,  // archive media: no volume table found
  fe_exists = 19,
};
