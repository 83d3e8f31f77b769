#pragma once
// New identifiers for jobs and backup lists: 16 random bytes as 8-4-4-4-12 lower-case hex digits.
// Unrelated to the process GUID (core/process_guid.h), which only a script sets.

#include "core/string.h"

namespace Processor {

// Sets out to a new identifier; false (out untouched) when no random source answered.
bool GenerateIdentifier(String& out);

}  // namespace Processor
