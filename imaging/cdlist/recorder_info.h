#pragma once
// One recording device: a CD/DVD drive listed by the mount manager, a CD/DVD recorder confirmed
// by the recorder program, or a tape drive. Backup targets keep their own copy of the chosen
// record; records are copied whole.

#include <array>
#include <cstdint>
#include <list>

#include "files/dir_kind.h"

namespace backupmedia {

// Kinds, in the directory-kind numbering.
inline constexpr uint32_t kListedDevice = dk_cdrom;  // a CD/DVD drive's SCSI generic device
inline constexpr uint32_t kCdRecorder = dk_cd_recorder;
inline constexpr uint32_t kTapeDrive = dk_tape;

struct RecorderInfo {
  uint32_t kind = 0;
  std::array<char, 56> device{};         // "dev=" + generic SCSI path, or the tape device path
  std::array<char16_t, 50> drivePath{};  // drive letter, colon, backslash
  uint8_t noDrivePath = 0;               // the location string leaves drivePath out
  std::array<char, 9> vendor{};
  std::array<char, 17> product{};
  std::array<char, 5> revision{};
  uint32_t writeSpeed = 0;  // kB/s, 0 when not reported
};

// The caller's list of records.
using RecorderList = std::list<RecorderInfo>;

}  // namespace backupmedia
