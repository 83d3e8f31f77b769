#include "tools/fsproc/record_text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/converter_utf8.h"
#include "tools/fsproc/tool_arguments.h"

namespace fsproc_tool {

namespace {

bool IsUtf16(uint32_t fsType) { return fsType == resizer::kFsNtfs; }

std::string Printable(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      text += c;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    text += escaped;
  }
  return text;
}

std::string TrimBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void PrintUnixCounts(const resizer::PartitionParameters& record) {
  std::string counts;
  for (const uint32_t count : record.unixCounts)
    counts += (counts.empty() ? "" : " ") + std::to_string(count);
  PrintLine("unixCounts", counts);
}

// The ext2/ext3 processors' own words.
void PrintExt2Words(const resizer::PartitionParameters& record) {
  PrintLine("options", record.options);
  PrintLine("badBlocks", record.badBlocks);
  PrintLine("inodeCount", record.recordCount);
  PrintLine("bytesPerInode", record.fsWordB);
  PrintLine("freeInodes", record.fsWordC);
  PrintUnixCounts(record);
  PrintLine("journalBlocks", record.fsWordD);
  PrintLine("usedEndSectors", record.usedEndSectors);
  PrintLine("usedDataBlocks", record.fsData[0]);
  PrintLine("journalAllocated", record.fsData[1]);
  PrintLine("largeFileSeen", record.fsData[2]);
}

// The ReiserFS processor's own words.
void PrintReiserWords(const resizer::PartitionParameters& record) {
  PrintLine("options", record.options);
  PrintUnixCounts(record);
  PrintLine("journalBlocks", record.fsWordD);
  PrintLine("usedEndSectors", record.usedEndSectors);
}

}  // namespace

LabelBytes EncodeLabel(const std::string& text, uint32_t fsType) {
  LabelBytes label{};
  if (!IsUtf16(fsType)) {
    // One byte stays free for the terminator.
    if (text.size() >= label.size()) throw ToolError("the label is longer than 63 bytes");
    std::copy(text.begin(), text.end(), label.begin());
    return label;
  }
  std::vector<char16_t> units(text.size() + 1);
  Processor::ConverterUTF8 utf8;
  const int32_t count =
      utf8.Decode(units.data(), int32_t(units.size()), text.data(), int32_t(text.size()));
  // NTFS keeps the label without a terminator: 32 characters fill it.
  if (size_t(count) * 2 > label.size()) throw ToolError("the label is longer than 32 characters");
  for (int32_t i = 0; i < count; ++i) {
    label[size_t(i) * 2] = uint8_t(units[size_t(i)]);
    label[size_t(i) * 2 + 1] = uint8_t(units[size_t(i)] >> 8);
  }
  return label;
}

std::string DecodeLabel(const LabelBytes& label, uint32_t fsType) {
  if (!IsUtf16(fsType)) {
    std::string bytes;
    for (const uint8_t byte : label) {
      if (byte == 0) break;
      bytes += char(byte);
    }
    return Printable(TrimBlanks(bytes));
  }
  std::vector<char16_t> units;
  for (size_t i = 0; i + 1 < label.size(); i += 2) {
    const char16_t unit = char16_t(label[i] | label[i + 1] << 8);
    if (unit == 0) break;
    units.push_back(unit);
  }
  std::string bytes(units.size() * 3, '\0');
  Processor::ConverterUTF8 utf8;
  const int32_t length =
      utf8.Encode(bytes.data(), int32_t(bytes.size()), units.data(), int32_t(units.size()));
  bytes.resize(size_t(length));
  return TrimBlanks(bytes);
}

void PrintLine(const std::string& key, const std::string& value) {
  std::printf("%s: %s\n", key.c_str(), value.c_str());
}

void PrintLine(const std::string& key, uint64_t value) {
  std::printf("%s: %llu\n", key.c_str(), static_cast<unsigned long long>(value));
}

// The NTFS processor's own words: sizes, free records, log clusters, extra links, the
// required-cluster counters, the index statistics and the middle-backup byte.
static void PrintNtfsWords(const resizer::PartitionParameters& record) {
  PrintLine("metaStart", record.metaStart);
  PrintLine("recordSize", record.recordSize);
  PrintLine("recordCount", record.recordCount);
  PrintLine("freeRecords", record.fsWordC);
  PrintLine("logClusters", record.fsWordD);
  PrintLine("extraLinks", record.unixCounts[0]);
  std::string counters, statistics;
  for (size_t i = 0; i < 8; ++i) counters += (i ? " " : "") + std::to_string(record.fsData[i]);
  for (size_t i = 8; i < 15; ++i)
    statistics += (i > 8 ? " " : "") + std::to_string(record.fsData[i]);
  PrintLine("requiredClusters", counters);
  PrintLine("indexStatistics", statistics);
  PrintLine("middleBackup", record.fsData[15]);
}

void PrintRecord(const resizer::PartitionParameters& record) {
  PrintLine("fsType", record.fsType);
  PrintLine("fsSectors", record.fsSectors);
  PrintLine("blockSectors", record.blockSectors);
  PrintLine("blockCount", record.blockCount);
  PrintLine("freeBlocks", record.freeBlocks);
  PrintLine("flags", record.flags);
  PrintLine("fileCount", record.fileCount);
  PrintLine("directoryCount", record.directoryCount);
  PrintLine("fileBytes", record.fileBytes);
  PrintLine("label", DecodeLabel(record.label, record.fsType));
  if (record.fsType == resizer::kFsNtfs) PrintNtfsWords(record);
  if (record.fsType == resizer::kFsExt2 || record.fsType == resizer::kFsExt3)
    PrintExt2Words(record);
  if (record.fsType == resizer::kFsReiserFs) PrintReiserWords(record);
  const resizer::ErrorText error = record.errorMessage;
  PrintLine("errorMessage", error ? resizer::ErrorDescription(error) : "");
}

}  // namespace fsproc_tool
