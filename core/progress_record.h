#pragma once
// The progress of a long run, as a worker posts it and the GUI reads it back: the same record
// carries the fields to store (write) and the fields wanted and delivered (read), each field
// marked by its flag bit.

#include <cstdint>

#include "core/string.h"

namespace Processor {

enum ProgressField : uint32_t {
  kProgressOverallTotal = 0x1,
  kProgressOverallDone = 0x2,
  kProgressStepTotal = 0x4,
  kProgressStepDone = 0x8,
  kProgressStepText = 0x10,
  kProgressStatusText = 0x20,
  kProgressRunning = 0x40,
  kProgressState = 0x80,
  kProgressStepMode = 0x100,
  kProgressExtraText = 0x200,
  kProgressStartTime = 0x400,
  kProgressExtraValue = 0x800,
};
// Read only what changed since the record's revision.
inline constexpr uint32_t kProgressChangedOnly = 0x10000000;

enum RunState : uint32_t {
  kRunIdle = 0,
  kRunStarted = 2,
  kRunCancelled = 4,
  kRunEnded = 5,
  kRunFailed = 6,
};

constexpr bool IsFinalRunState(uint32_t state) {
  return state == kRunCancelled || state == kRunEnded || state == kRunFailed;
}

enum StepMode : uint32_t {
  kStepWithoutProgress = 1,
  kStepWithProgress = 2,
};

struct ProgressRecord {
  uint32_t flags = 0;
  // Read: in, the revision the caller last got (with kProgressChangedOnly); out, the newest
  // revision delivered.
  uint32_t revision = 0;
  uint32_t state = kRunIdle;
  uint32_t stepMode = 0;
  uint32_t overallTotal = 0;  // weight units
  uint32_t overallDone = 0;
  uint32_t stepTotal = 0;
  uint32_t stepDone = 0;
  uint8_t running = 0;
  uint32_t startTime = 0;  // write: seconds since 1970; read: seconds elapsed since then
  String stepText;
  String statusText;
  String extraText;
  uint32_t extraValue = 0;
};

}  // namespace Processor
