#include "imaging/backup/file_error_message.h"

#include "files/file_error.h"

namespace resizer {

ErrorText FileErrorMessage(int32_t fileError, ErrorText defaultMessage) {
  switch (fileError) {
    case fe_disk_full:
      return kDiskIsFull;
    case fe_no_memory:
      return kNotEnoughMemory;
    case fe_cancelled:
      return kOperationCanceled;
    case fe_corrupted:
      return defaultMessage == kReadError ? kImageCorrupted : defaultMessage;
    default:
      return defaultMessage;
  }
}

}  // namespace resizer
