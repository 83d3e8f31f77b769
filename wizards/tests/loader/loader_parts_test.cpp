// The installer's parts without disks: the boot-sector rewrite over built sectors, and the file
// copies between local folders with a target that takes fewer bytes than it is given.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/byte_order.h"
#include "files/file_error.h"
#include "files/posix_dir.h"
#include "fsproc/fat/fat_boot_templates.h"
#include "testing/temp_dir.h"
#include "wizards/loader/loader_boot_sector.h"
#include "wizards/loader/loader_files.h"

namespace VELMORA_TEST_FILE {
namespace {

using namespace wizards;

// A boot sector with a recognisable parameter block: every byte its offset's low bits.
std::string BootSector(bool fat16, uint16_t bytesPerSector, bool signature) {
  std::string sector(512, '\0');
  for (size_t i = 0; i < 512; ++i) sector[i] = char(i * 7);
  Processor::StoreLe<uint16_t>(sector.data() + 11, bytesPerSector);
  Processor::StoreLe<uint16_t>(sector.data() + 22, fat16 ? 32 : 0);
  sector[510] = signature ? char(0x55) : 0;
  sector[511] = signature ? char(0xAA) : 0;
  return sector;
}

TEST(LoaderBootSector, TakesTheTemplateAroundTheParameterBlockOnlyOfAFatBootSector) {
  struct Case {
    const char* name;
    bool fat16;
    uint16_t bytesPerSector;
    bool signature;
    int fsKind;
    uint32_t diskSectorSize;
    bool patched;
  };
  const Case cases[] = {
      {"FAT16", true, 512, true, kFsKindFat16, 512, true},
      {"FAT32", false, 512, true, kFsKindFat32, 512, true},
      {"FAT32 on 4096-byte sectors", false, 4096, true, kFsKindFat32, 4096, true},
      {"no signature", true, 512, false, kFsKindFat16, 512, false},
      {"sector size differs from the disk's", true, 512, true, kFsKindFat16, 4096, false},
      {"not FAT16 or FAT32", true, 512, true, 6, 512, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = BootSector(c.fat16, c.bytesPerSector, c.signature);
    std::string sector = before;
    EXPECT_EQ(patchLoaderBootSector(reinterpret_cast<uint8_t*>(sector.data()), c.diskSectorSize,
                                    c.fsKind),
              c.patched);
    if (!c.patched) {
      EXPECT_EQ(sector, before);
      continue;
    }
    const auto* code = reinterpret_cast<const char*>(resizer::fat::BootTemplate(
        c.fat16 ? resizer::fat::BootSet::kFat16 : resizer::fat::BootSet::kFat32, 6));
    const size_t taken = c.fat16 ? 62 : 90;
    EXPECT_EQ(sector.substr(0, 11), std::string(code, 11));
    EXPECT_EQ(sector.substr(11, taken - 11), before.substr(11, taken - 11));
    EXPECT_EQ(sector.substr(taken, 477 - taken), std::string(code + taken, 477 - taken));
    EXPECT_EQ(sector.substr(477, 11), "F11     SYS");
    EXPECT_EQ(sector.substr(488), std::string(code + 488, 24));
  }
}

// A file that takes at most `room` bytes and reports no error of its own.
class ShortFile : public o_file {
 public:
  explicit ShortFile(uint32_t room) : room_(room) {}
  void write(const void*, uint32_t length, uint32_t& done) override {
    done = std::min(length, room_);
    room_ -= done;
  }

 private:
  uint32_t room_;
};

TEST(LoaderFiles, CopiesReplaceOldTargetsAndAShortWriteIsError4) {
  vtest::TempDir temp;
  std::filesystem::create_directories(temp / "from");
  std::filesystem::create_directories(temp / "to");
  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 13 + i / 251);
  vtest::WriteFileBytes(temp / "from/kernel.dat", big);
  vtest::WriteFileBytes(temp / "from/f11.cfg", "short\n");
  vtest::WriteFileBytes(temp / "to/f11.cfg", std::string(5000, 'x'));
  posix_dir from(temp / "from");
  posix_dir to(temp / "to");

  EXPECT_EQ(copyFileBetweenDirs(to, u"kernel.dat", from, u"kernel.dat"), fe_none);
  EXPECT_EQ(vtest::ReadFileBytes(temp / "to/kernel.dat"), big) << "several buffers' worth";
  EXPECT_EQ(copyFileBetweenDirs(to, u"f11.cfg", from, u"f11.cfg"), fe_none);
  EXPECT_EQ(vtest::ReadFileBytes(temp / "to/f11.cfg"), "short\n") << "an old target is cut";
  EXPECT_NE(copyFileBetweenDirs(to, u"gone.dat", from, u"gone.dat"), fe_none);
  EXPECT_EQ(from.last_error, fe_none) << "the error is handed back and cleared";

  std::unique_ptr<si_file> source = from.open_file(u"kernel.dat", false);
  ASSERT_NE(source, nullptr);
  ShortFile target(70000);
  EXPECT_EQ(copyStream(target, *source), fe_disk_full);
  EXPECT_EQ(target.last_error, fe_none);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
