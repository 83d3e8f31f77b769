#include "app/tests/archive/location_fixture.h"

#include <gtest/gtest.h>

#include "core/size_formats.h"
#include "disk/da_journal.h"
#include "fsproc/generic/processor_groups.h"
#include "operations/tests/fat_volume.h"
#include "testing/temp_dir.h"

namespace locationtest {

void HeldApp::startWithIcons() {
  start();
  for (const char* icon : {"icon_velmora_safehold", "icon_drive_tape"})
    for (const char* size : {"_16.png", "_32.png", "_48.png"}) {
      const std::string name = std::string(icon) + size;
      addResource(name, ArtBytes(name));
    }
  ASSERT_TRUE(Processor::InitSizeFormats());
}

void HeldApp::stop() {
  Processor::FreeSizeFormats();
  HeldApplication::stop();
}

void MakeSafeholdComputer(std::optional<dtest::ImageComputer>& computer, uint32_t signature) {
  const std::string table = "start=2048, size=8192, type=6\nstart=" +
                            std::to_string(kSafeholdStart) +
                            ", size=" + std::to_string(kSafeholdSectors) + ", type=bc\n";
  RegisterFSProcessors();
  computer.emplace(dtest::ImageComputer::kLocal);
  ASSERT_NE(computer->AddDisk(table, signature, 0x80, kSafeholdDiskSectors), nullptr);
  DaProcessor::testing::FormatFatVolume(computer->image(0), 2048, 8192, 16, "SOURCE");
  DaProcessor::testing::FormatFatVolume(computer->image(0), kSafeholdStart, kSafeholdSectors, 32,
                                        "VELMORA SH");
  computer->Refresh();
  da_refresh();
}

std::string ArtBytes(const std::string& name) {
  return vtest::ReadFileBytes(std::string(VELMORA_BROWSER_ART) + "/" + name);
}

std::u16string Text16(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

}  // namespace locationtest
