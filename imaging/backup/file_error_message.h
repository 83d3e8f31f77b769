#pragma once
// The message a writer or reader of archives reports when its file object fails.

#include <cstdint>

#include "fsproc/generic/error.h"

namespace resizer {

// 4 "Disk is full", 6 "Not enough memory", 15 "Operation canceled by user", 13 "Image corrupted"
// when the default is "Read error"; any other error gives the default, which is "Write error"
// for a writer and "Read error" for a reader.
ErrorText FileErrorMessage(int32_t fileError, ErrorText defaultMessage);

}  // namespace resizer
