#pragma once
// The fsdrv tool's shared pieces: its two failures, text conversion and volume paths, and the
// commands on one file.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/dir_object.h"
#include "files/file_error.h"

namespace fsdrv {

// A mistake on the command line (exit status 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file_error that the volume answered (exit status 1).
class ToolError : public std::runtime_error {
 public:
  ToolError(int32_t error, const std::string& what) : std::runtime_error(what), code(error) {}
  int32_t code;
};

// ToolError when the object holds an error.
void Check(file_object& object, const std::string& what);
// Decimal or 0x hexadecimal.
uint64_t ParseNumber(const std::string& text);
std::string ToUtf8(const std::u16string& text);
std::u16string ToUtf16(const std::string& text);
// A volume path with '\' separators and no leading one; the root is empty.
std::u16string VolumePath(const std::string& path);
std::u16string JoinPath(const std::u16string& directory, const std::u16string& name);
// The whole file; ToolError when the volume refuses.
std::string ReadWhole(rio_dir& root, const std::u16string& path);
// truncate, times, contig and sector; UsageError for an unknown command.
int RunFileCommand(rio_dir& root, const std::vector<std::string>& words);

}  // namespace fsdrv
