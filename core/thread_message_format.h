#pragma once
// A message formatter kept by each thread, for texts built often (a disk view names every
// partition on each paint): making one builds its subformats every time.

#include <cstdint>

#include "core/format_argument.h"
#include "core/string.h"

namespace Processor {

// Formats as MessageFormat::Format(out, ...) does with a new formatter. The calling thread's
// formatter is made on first use and again whenever ICU's default locale has changed since; a
// format started while the thread's formatter is busy gets a formatter of its own.
int32_t FormatWithThreadFormatter(String& out, const String& pattern,
                                  const FormatArgument* arguments, int32_t count);

}  // namespace Processor
