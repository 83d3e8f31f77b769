#pragma once
// What the tests of multi-volume sets share: archive bytes to write, a volume callback that logs
// its questions, and volume files made or taken apart by hand, independently of the writer and
// reader under test.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/byte_order.h"
#include "files/file_object.h"
#include "imaging/fwriter/multi_file_callback.h"
#include "imaging/fwriter/volume_format.h"
#include "testing/temp_dir.h"

namespace vtest {

inline std::u16string U16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Bytes that differ from offset to offset and from seed to seed.
inline std::string PatternBytes(size_t count, uint32_t seed = 1) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = char(random());
  return bytes;
}

using AskLog = std::vector<std::pair<uint32_t, int32_t>>;

// Logs every question into a log the test keeps, and answers through answer (0 by default).
class RecordingCallback : public MultiFileArchiveCallBack {
 public:
  using Answer = std::function<int(uint32_t volume, int32_t reason)>;
  explicit RecordingCallback(AskLog& log, Answer answer = {})
      : log_(log), answer_(std::move(answer)) {}
  int Ask(uint32_t volume, int32_t reason) override {
    log_.emplace_back(volume, reason);
    return answer_ ? answer_(volume, reason) : 0;
  }

 private:
  AskLog& log_;
  Answer answer_;
};

inline std::unique_ptr<MultiFileArchiveCallBack> Recording(AskLog& log,
                                                           RecordingCallback::Answer answer = {}) {
  return std::make_unique<RecordingCallback>(log, std::move(answer));
}

// A volume file: the header, the data part and, for a volume that ends a set, padding zeros, the
// table of data sizes and the trailer.
inline std::string MakeVolume(uint32_t magic, uint32_t setId, uint32_t number,
                              const std::string& data, const std::vector<uint64_t>& table = {},
                              size_t padding = 0) {
  std::string bytes(backupmedia::kVolumeHeaderSize, '\0');
  Processor::StoreLe<uint32_t>(&bytes[0], magic);
  Processor::StoreLe<uint32_t>(&bytes[4], setId);
  Processor::StoreLe<uint32_t>(&bytes[8], number);
  bytes += data;
  if (table.empty()) return bytes;
  bytes.append(padding, '\0');
  for (uint64_t size : table) {
    char entry[8];
    Processor::StoreLe<uint64_t>(entry, size);
    bytes.append(entry, 8);
  }
  char trailer[4];
  Processor::StoreLe<uint32_t>(trailer, backupmedia::kVolumeTableTrailer);
  return bytes.append(trailer, 4);
}

struct ParsedVolume {
  backupmedia::VolumeHeader header;
  std::string body;             // everything after the header
  std::vector<uint64_t> table;  // of a volume read as the last of a set of `entries` volumes
  bool trailer = false;
};

// Takes a volume apart; entries is the number of table entries expected before the trailer (0
// for a volume that ends no set).
inline ParsedVolume ParseVolume(const std::string& bytes, uint32_t entries = 0) {
  ParsedVolume parsed;
  if (bytes.size() < backupmedia::kVolumeHeaderSize) return parsed;
  parsed.header =
      backupmedia::DecodeVolumeHeader(std::span<const uint8_t, backupmedia::kVolumeHeaderSize>(
          reinterpret_cast<const uint8_t*>(bytes.data()), backupmedia::kVolumeHeaderSize));
  parsed.body = bytes.substr(backupmedia::kVolumeHeaderSize);
  const size_t tail = 8 * size_t(entries) + 4;
  if (entries == 0 || parsed.body.size() < tail) return parsed;
  const char* at = parsed.body.data() + parsed.body.size() - tail;
  for (uint32_t i = 0; i < entries; ++i)
    parsed.table.push_back(Processor::LoadLe<uint64_t>(at + 8 * i));
  parsed.trailer =
      Processor::LoadLe<uint32_t>(at + 8 * entries) == backupmedia::kVolumeTableTrailer;
  return parsed;
}

// The volume files of the directory by number, the one without a number as number 0.
inline std::map<uint32_t, std::string> VolumeFiles(const std::string& path, const std::string& stem,
                                                   const std::string& extension) {
  std::map<uint32_t, std::string> volumes;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    const std::string name = entry.path().filename();
    if (name.rfind(stem, 0) != 0 || name.size() < stem.size() + extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    const std::string digits =
        name.substr(stem.size(), name.size() - stem.size() - extension.size());
    volumes[digits.empty() ? 0 : uint32_t(std::stoul(digits))] = ReadFileBytes(entry.path());
  }
  return volumes;
}

// The data parts of a numbered set in order, cut by the table of its last volume.
inline std::string JoinDataParts(const std::map<uint32_t, std::string>& volumes) {
  if (volumes.empty()) return {};
  const auto count = uint32_t(volumes.rbegin()->first);
  const ParsedVolume last = ParseVolume(volumes.rbegin()->second, count);
  if (!last.trailer) return "(no table)";
  std::string joined;
  for (const auto& [number, bytes] : volumes)
    joined += ParseVolume(bytes).body.substr(0, last.table.at(number - 1));
  return joined;
}

// Reads a file from its current position to its end, in pieces of the given size.
inline std::string ReadToEnd(i_file& file, uint32_t piece = 4096) {
  std::string bytes;
  std::string buffer(piece, '\0');
  for (;;) {
    uint32_t done = 0;
    file.read(buffer.data(), piece, done);
    bytes.append(buffer.data(), done);
    if (done < piece || file.last_error != fe_none) return bytes;
  }
}

}  // namespace vtest
