#include "imaging/cdlist/cdr_writer.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "imaging/cdlist/cd_output_lines.h"

namespace backupmedia {

CDRWriter::CDRWriter(const RecorderInfo& recorder)
    : device_(recorder.device.data(), strnlen(recorder.device.data(), recorder.device.size())) {}

bool CDRWriter::RunText(const char* option) { return Run({"cdrecord", device_, option}, kText); }

bool CDRWriter::StartBurn() {
  return Run({"cdrecord", device_, "driveropts=burnfree", "-v", "-tao", "-multi", "-data", "-"},
             kFeed);
}

void CDRWriter::Eject() {
  if (RunText("-eject")) Finish();
}

void CDRWriter::ReadToc(uint32_t& lastTrackStart, uint32_t& leadOut) {
  lastTrackStart = leadOut = 0;
  if (!RunText("-toc")) return;
  for (std::string_view line; NextLine(line);) ScanTocLine(line, lastTrackStart, leadOut);
  Finish();
}

uint32_t CDRWriter::ReadCapacity() {
  uint32_t value = kUnknownCapacity;
  if (RunText("-atip")) {
    for (std::string_view line; NextLine(line);)
      if (ScanAtipLine(line, value)) break;
    Finish();
  }
  return value > kLeadOutMargin ? value - kLeadOutMargin : 0;
}

void CDRWriter::ReadMultiSession(uint32_t& lastSessionStart, uint32_t& nextWritable) {
  lastSessionStart = nextWritable = 0;
  if (!RunText("-msinfo")) return;
  for (std::string_view line; NextLine(line);)
    if (ScanMultiSessionLine(line, lastSessionStart, nextWritable)) break;
  Finish();
}

bool CDRWriter::ReadSectors(uint32_t first, uint32_t count, size_t& dataStart) {
  dataStart = output_.size();
  char range[40];
  snprintf(range, sizeof range, "sectors=%u-%u", first, first + count);
  if (!Run({"readcd", device_, "-s", range, "f=-"}, kRaw)) return false;
  dataStart = output_.size();
  return Finish();
}

}  // namespace backupmedia
