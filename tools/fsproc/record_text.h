#pragma once
// The tool's text forms of partition records: "key: value" lines on stdout, and volume labels
// converted between the command line's UTF-8 and the file system's own form (UTF-16LE for NTFS,
// 8-bit bytes otherwise).

#include <array>
#include <cstdint>
#include <string>

#include "fsproc/generic/partition_parameters.h"

namespace fsproc_tool {

using LabelBytes = std::array<uint8_t, resizer::kLabelBytes>;

// Throws ToolError when the label does not fit.
LabelBytes EncodeLabel(const std::string& text, uint32_t fsType);
// Up to the terminator, trailing blanks dropped, bytes outside printable ASCII as \xNN.
std::string DecodeLabel(const LabelBytes& label, uint32_t fsType);

// fsType, fsSectors, blockSectors, blockCount, freeBlocks, label, errorMessage.
void PrintRecord(const resizer::PartitionParameters& record);
void PrintLine(const std::string& key, const std::string& value);
void PrintLine(const std::string& key, uint64_t value);

}  // namespace fsproc_tool
