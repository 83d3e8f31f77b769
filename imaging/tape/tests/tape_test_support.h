#pragma once
// What the tape archive tests share: a library of tapes for one drive, changed by the volume
// callback as a user would, and the pieces of a tape read back from the emulation.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "imaging/tape/tape_volume.h"
#include "imaging/tape/tests/tape_scope.h"
#include "imaging/tests/volume_set_test_support.h"

namespace vtest {

// Tapes 1, 2, ... of one drive; tape 1 starts in the drive. New tapes are blank with the
// settings given.
class TapeLibrary {
 public:
  explicit TapeLibrary(TapeScope& scope, const tapeemu::TapeSettings& settings = {})
      : scope_(scope), settings_(settings) {
    tapeemu::CreateBlankTape(scope.Node(), settings);
  }
  uint32_t InDrive() const { return inDrive_; }
  void Insert(uint32_t tape) {
    if (tape == inDrive_) return;
    const std::string incoming = File(tape);
    if (!known_.count(tape)) tapeemu::CreateBlankTape(incoming, settings_);
    known_.insert(tape);
    tapeemu::ChangeTape(scope_.Node(), incoming, File(inDrive_));
    inDrive_ = tape;
  }
  // The tape's contents, wherever it is.
  tapeemu::TapeContents Contents(uint32_t tape) const {
    return tapeemu::ReadTape(tape == inDrive_ ? scope_.Node() : File(tape));
  }
  uint32_t Count() const { return uint32_t(known_.size()); }
  // Answers every question with answer after putting the tape of the volume asked for in the
  // drive when the reason is 0.
  std::unique_ptr<MultiFileArchiveCallBack> Changer(AskLog& log, int answer = 0) {
    return Recording(log, [this, answer](uint32_t volume, int32_t reason) {
      if (reason == 0) Insert(volume);
      return answer;
    });
  }

 private:
  std::string File(uint32_t tape) const { return scope_.Path("tape" + std::to_string(tape)); }

  TapeScope& scope_;
  tapeemu::TapeSettings settings_;
  uint32_t inDrive_ = 1;
  std::set<uint32_t> known_{1};
};

// The data blocks of a tape's first file, joined.
inline std::string FirstFile(const tapeemu::TapeContents& tape) {
  std::string bytes;
  for (const tapeemu::TapeRecord& record : tape.records) {
    if (record.fileMark) break;
    bytes += record.data;
  }
  return bytes;
}

// A tape volume taken apart: its header, and for the last tape of n volumes its table.
struct TapeVolume {
  backupmedia::TapeVolumeHeader header;
  backupmedia::TapeVolumeHeader reversed;
  std::vector<backupmedia::TapeVolumeEntry> table;
};

inline TapeVolume ParseTapeVolume(const std::string& bytes, uint32_t entries) {
  TapeVolume volume;
  if (bytes.size() < 24 + 12 * entries + 24) return volume;
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  volume.header = backupmedia::DecodeTapeHeader(at);
  volume.reversed = backupmedia::DecodeReversedTapeHeader(at + bytes.size() - 24);
  for (uint32_t i = 0; i < entries; ++i)
    volume.table.push_back(
        backupmedia::DecodeTapeEntry(at + bytes.size() - 24 - 12 * (entries - i)));
  return volume;
}

// Writes bytes through an o_file in pieces.
inline void WriteAll(o_file& file, const std::string& bytes, uint32_t piece = 100000) {
  for (size_t at = 0; at < bytes.size() && file.last_error == fe_none; at += piece) {
    uint32_t done = 0;
    const auto length = uint32_t(std::min<size_t>(piece, bytes.size() - at));
    file.write(bytes.data() + at, length, done);
  }
}

}  // namespace vtest
