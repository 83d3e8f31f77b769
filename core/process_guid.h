#pragma once
// The process GUID: a process-wide text set by a script pair named "process_guid". Nothing makes
// one by itself, so an empty result means the process has no identifier. Plain string without a
// lock: set and read from one thread at a time.

#include <cstdint>

#include "core/string.h"

namespace Processor {

extern String processGuid;

// Copies the process GUID (made first when empty) into out; returns its length.
int32_t GetProcessGuid(String& out);
void SetProcessGuid(const String& value);
// Makes no identifier and returns 0; callers go on without one.
int32_t MakeProcessGuid();

}  // namespace Processor
