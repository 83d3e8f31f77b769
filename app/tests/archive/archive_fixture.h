#pragma once
// Archives written at test time by the image builder into a folder of the test's own, and the real
// engine over an empty computer of the test's own for them to be attached to.

#include <cstdint>
#include <string>

#include "disk/tests/apply_fixture.h"
#include "imaging/fwriter/multi_file_archive_writer.h"

namespace archivetest {

// Sectors of the imaged disk: 1 MiB of pattern bytes, three volumes of 400 kB.
inline constexpr uint32_t kDiskSectors = 2048;
inline constexpr uint64_t kThreeVolumes = 400000;

// Writes an archive of a 1 MiB disk as the volumes of name in folder (made when missing); no
// password for null, no comment when empty (else its bytes as the archive keeps them).
void MakeArchive(const std::string& folder, const std::u16string& name, const char* password,
                 const std::string& comment = "",
                 uint64_t volumeLimit = backupmedia::kNoVolumeLimit);

// The engine over an empty computer of the test's own, started before the application.
class HeldEngine : public dtest::ApplyTest {
 public:
  using ApplyTest::SetUp;
  using ApplyTest::TearDown;
  void TestBody() override {}
  intptr_t computerHandle() const;
};

}  // namespace archivetest
