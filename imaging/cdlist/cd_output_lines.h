#pragma once
// The lines of the recorder program's output that the system reads, one rule set per command.
// Each function looks at one line (without its "\n"); the output is outside data, so nothing here
// trusts a length or a number it finds.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "imaging/cdlist/recorder_info.h"

namespace backupmedia {

// "-toc": a track line sets lastTrackStart (the last listed wins), the lead-out line leadOut.
void ScanTocLine(std::string_view line, uint32_t& lastTrackStart, uint32_t& leadOut);
// "-atip": true when the line decides the value (0 for a lead-in of -150, else the lead-out).
bool ScanAtipLine(std::string_view line, uint32_t& value);
// "-msinfo": true for the line "<digits>,<digits>".
bool ScanMultiSessionLine(std::string_view line, uint32_t& lastSessionStart,
                          uint32_t& nextWritable);
// "-prcap": fills the record's speed and identification; sets recorder when the line says the
// device writes.
void ScanCapabilityLine(std::string_view line, RecorderInfo& record, bool& recorder);

// Copies [begin, end) without its trailing blanks and NULs, inner NULs as blanks, and a NUL.
void CopyTrimmed(char* destination, const char* begin, const char* end);

// What the burn monitor learns from a running burn: written by the runner thread, read by the
// writer's.
struct BurnFlags {
  std::atomic<bool> burnFreeOn{false};
  std::atomic<bool> fifoLow{false};
};
// A run of burn output that begins at a token start (a line start or after a carriage return).
void ScanBurnOutput(std::string_view text, BurnFlags& flags);

}  // namespace backupmedia
