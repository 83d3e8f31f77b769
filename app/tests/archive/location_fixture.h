#pragma once
// The location browsers' tests: the application on the headless screen, held beside a disk or
// tape fixture, with the browsers' icons from the source tree in its resource folder and the size
// formats loaded.

#include <cstdint>
#include <optional>
#include <string>

#include "appframe/tests/app_fixture.h"
#include "disk/tests/image_computer.h"

namespace locationtest {

class HeldApp : public apptest::HeldApplication {
 public:
  // Starts the application with the browsers' item icons among its resources.
  void startWithIcons();
  void stop();
};

// The safehold's disk: a FAT16 "SOURCE" partition, then the FAT32 safehold.
inline constexpr uint32_t kSafeholdDiskSectors = 92160;
inline constexpr uint32_t kSafeholdStart = 10240;
inline constexpr uint32_t kSafeholdSectors = 73728;

// Registers the file systems and makes the engine's local computer (under a fixture root) of
// one image disk, partitioned by sfdisk with the label-id signature and formatted by mkfs.fat
// as above, the safehold labelled "VELMORA SH"; the engine refreshed. The callers skip
// without sfdisk and mkfs.fat.
void MakeSafeholdComputer(std::optional<dtest::ImageComputer>& computer, uint32_t signature);

// The bytes of a picture of app/browsers/art.
std::string ArtBytes(const std::string& name);
std::u16string Text16(const FXUnicodeString& text);

}  // namespace locationtest
