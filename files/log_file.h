#pragma once
// The log's output into a file object.

#include <cstdint>

class o_file;

namespace Processor {

// Writes the log line (core/log.h's FormatLogLine) with its line feed as UTF-16LE. A short write
// without an error of the file's own sets fe_disk_full.
void LogToFile(o_file& file, int32_t level, uint16_t module, uint16_t number, const char16_t* text);

}  // namespace Processor
