#pragma once
// The progress sink that the engines report to: one record per report, answered true when the
// sink took it. The application implements it and shows the record on the GUI thread; engines
// call it from whatever thread runs the job.

#include <cstdint>

#include "core/string.h"

namespace Processor {

class Progress {
 public:
  enum : uint32_t {
    TextPresent = 0x1,
    PositionPresent = 0x2,
  };
  // The other flag bits mean what they mean in the application's progress record.
  struct Record {
    uint32_t flags = 0;
    int32_t position = 0;  // 0 to 100
    String text;
  };

  virtual bool progress(const Record& record) = 0;

 protected:
  Progress() = default;
  Progress(const Progress&) = default;
  Progress& operator=(const Progress&) = default;
  ~Progress() = default;
};

}  // namespace Processor
