#pragma once
// The recorder operations of one drive, each a run of "cdrecord" with the drive's "dev="
// argument: burn a session fed from standard input, eject, and read the table of contents, the
// capacity and the multi-session information. The parsers report what they did not find through
// their start values, not whether the program succeeded.

#include <cstdint>
#include <string>

#include "imaging/cdlist/cd_record.h"
#include "imaging/cdlist/recorder_info.h"

namespace backupmedia {

// Sectors of a disc whose capacity cannot be read, before the lead-out margin is taken off.
inline constexpr uint32_t kUnknownCapacity = 333000;
inline constexpr uint32_t kLeadOutMargin = 152;

class CDRWriter : public CDRecord {
 public:
  explicit CDRWriter(const RecorderInfo& recorder);

  // A multi-session, track-at-once data burn fed through WriteInput; Finish ends it.
  bool StartBurn();
  void Eject();
  // Both 0 unless found; the last track listed wins.
  void ReadToc(uint32_t& lastTrackStart, uint32_t& leadOut);
  // Usable sectors: the ATIP lead-out less 152, 0 for a lead-in of -150.
  uint32_t ReadCapacity();
  // Both 0 unless found.
  void ReadMultiSession(uint32_t& lastSessionStart, uint32_t& nextWritable);
  // Runs "readcd" for sectors [first, first + count) in raw mode and finishes it; true when it
  // exited with status 0. The raw bytes stand in the transcript from dataStart on.
  bool ReadSectors(uint32_t first, uint32_t count, size_t& dataStart);

  const std::string& device() const { return device_; }

 private:
  bool RunText(const char* option);

  std::string device_;
};

}  // namespace backupmedia
