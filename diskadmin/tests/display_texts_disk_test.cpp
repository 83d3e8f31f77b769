// Labels and serial numbers of real file systems: FAT32, ext2 and NTFS made by their own tools in
// an sfdisk image, read through the real engine by the display texts and the holder items, and
// compared with what blkid reads from the same sectors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/holder.h"
#include "disk/stddisk.h"
#include "disk/tests/image_computer.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_items.h"
#include "diskadmin/tests/items_fixture.h"
#include "fsproc/generic/processor_groups.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"

namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kDiskSectors = 131072;
constexpr uint32_t kVolumeSectors = 32768;
constexpr uint32_t kFatStart = 2048;
constexpr uint32_t kExtStart = 34816;
constexpr uint32_t kNtfsStart = 67584;
const char kTable[] =
    "start=2048, size=32768, type=c\n"
    "start=34816, size=32768, type=83\n"
    "start=67584, size=32768, type=7\n";

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

std::string ascii(const FXUnicodeString& text) {
  std::string out;
  for (char16_t unit : datest::units(text)) out += char(unit);
  return out;
}

// blkid's LABEL and UUID of the volume at the sector.
std::map<std::string, std::string> blkidValues(const std::string& image, uint32_t start) {
  vtest::CheckerResult probed = vtest::RunChecker(
      {"blkid", "-p", "-o", "export", "-O", std::to_string(uint64_t(start) * 512), image});
  std::map<std::string, std::string> values;
  std::istringstream lines(probed.out);
  for (std::string line; std::getline(lines, line);) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Export values escape blanks and other specials with a backslash.
    std::string value;
    for (size_t i = equals + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value += line[i];
    }
    values[line.substr(0, equals)] = value;
  }
  return values;
}

void run(const std::vector<std::string>& argv) {
  vtest::CheckerResult made = vtest::RunChecker(argv);
  ASSERT_EQ(made.exit_code, 0) << argv[0] << ": " << made.err;
}

class DisplayTextsDiskTest : public datest::TextsTest {
 protected:
  void SetUp() override {
    TextsTest::SetUp();
    for (const char* tool : {"sfdisk", "mkfs.fat", "mke2fs", "mkntfs", "blkid"})
      if (!vtest::HaveTool(tool)) return vtest::MachineLacks(tool);
    RegisterFSProcessors();
    computer_.emplace(dtest::ImageComputer::kOther);
    disk_ = computer_->AddDisk(kTable, 0x5eed0002, -1, kDiskSectors);
    ASSERT_NE(disk_, nullptr);
    const std::string image = computer_->image(0);
    const std::string half = std::to_string(kVolumeSectors / 2);
    run({"mkfs.fat", "-F", "32", "-s", "1", "-n", "FAT LABEL", "--offset",
         std::to_string(kFatStart), image, half});
    // The ext2 processor reads 128-byte inodes without a resize inode.
    run({"mke2fs", "-q", "-F", "-t", "ext2", "-I", "128", "-O", "^resize_inode", "-L", "ext label",
         "-E", "offset=" + std::to_string(uint64_t(kExtStart) * 512), image, half + "k"});
    const std::string volume = image + ".ntfs";
    run({"truncate", "-s", std::to_string(uint64_t(kVolumeSectors) * 512), volume});
    run({"mkntfs", "-F", "-Q", "-q", "-p", std::to_string(kNtfsStart), "-L", "NTFS Label", volume});
    run({"dd", "if=" + volume, "of=" + image, "bs=512", "seek=" + std::to_string(kNtfsStart),
         "conv=notrunc", "status=none"});
    computer_->Refresh();
    da_command(23, 0);  // scan the file systems the images now hold
  }

  // The engine's selection as the screens see it.
  std::vector<intptr_t> selection() {
    return {da_query(36), da_query(42), da_query(50), da_query(126), da_query(134), da_query(137)};
  }

  std::optional<dtest::ImageComputer> computer_;
  stddisk* disk_ = nullptr;
};

TEST_F(DisplayTextsDiskTest, LabelsAndSerialsAgreeWithBlkid) {
  if (!computer_) return;
  // blkid writes an NTFS serial as one 64-bit number, without the word separators.
  struct Case {
    uint32_t start;
    int kind;
    bool blkidSeparates;
  } cases[] = {{kFatStart, 9, true}, {kExtStart, 4, true}, {kNtfsStart, 6, false}};
  da_command(36, computer_->computer()->handle);
  std::unique_ptr<FXVDaComputer> root = std::make_unique<FXVDaComputer>();
  da_command(42, disk_->handle);
  FXVDaDisk diskItem(root.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const std::map<std::string, std::string> expected = blkidValues(computer_->image(0), c.start);
    ASSERT_TRUE(expected.count("UUID")) << "blkid found no volume";
    da_command(42, disk_->handle);
    da_command(48, c.start);
    EXPECT_EQ(da_query(82), c.kind);
    std::string serial = upper(ascii(volumeSerialText()));
    if (!c.blkidSeparates) std::erase(serial, '-');
    EXPECT_EQ(serial, upper(expected.at("UUID")));
    EXPECT_EQ(ascii(volumeLabelText()), expected.at("LABEL"));

    // The holder item reads the same label from any selection and leaves that selection alone.
    FXVDaHolder item(&diskItem);
    da_command(50, 0);
    const std::vector<intptr_t> caller = selection();
    item.load();
    EXPECT_EQ(selection(), caller);
    EXPECT_EQ(item.kind, FXVDaBrowserItem::KindPrimary);
    EXPECT_EQ(ascii(item.labelText), expected.at("LABEL"));
    EXPECT_EQ(item.startSector, c.start);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
