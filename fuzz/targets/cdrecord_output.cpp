// The recorder program's output over any bytes: every line read by the TOC, ATIP, multi-session
// and capability rules, and the whole text by the burn monitor, as the CD writer reads what
// "cdrecord" prints about the drive and the disc.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "imaging/cdlist/cd_output_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  uint32_t track = 0;
  uint32_t leadOut = 0;
  uint32_t value = 0;
  backupmedia::RecorderInfo record;
  bool recorder = false;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    backupmedia::ScanTocLine(line, track, leadOut);
    (void)backupmedia::ScanAtipLine(line, value);
    (void)backupmedia::ScanMultiSessionLine(line, track, leadOut);
    backupmedia::ScanCapabilityLine(line, record, recorder);
    start = end + 1;
  }
  backupmedia::BurnFlags flags;
  backupmedia::ScanBurnOutput(text, flags);
  return 0;
}
