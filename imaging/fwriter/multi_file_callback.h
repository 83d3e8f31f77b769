#pragma once
// How a volume writer or reader asks for a volume or reports a failure. The writer or reader
// owns its callback.

#include <cstdint>

class MultiFileArchiveCallBack {
 public:
  virtual ~MultiFileArchiveCallBack() = default;
  // volume is 1-based; reason is 0 (a new volume is about to be written, or another medium is
  // needed) or a file_error code. 0 goes on (retry, or proceed with the medium now in place);
  // any other answer ends the operation with it as the error (15: the user cancelled).
  virtual int Ask(uint32_t volume, int32_t reason) = 0;
};
