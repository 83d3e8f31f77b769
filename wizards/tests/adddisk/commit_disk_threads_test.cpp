// The add-disk wizard from its welcome page to Finish over the real engine: a blank 1 GiB image is
// cut into a labelled FAT32 partition, an ext2 partition and a swap area, one pass of the loop
// each, and the commit writes them (the engine replays the journal on the commit's worker while
// the GUI thread dispatches). sfdisk, fsck.vfat, e2fsck and blkid read the image back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "appframe/wizard/wizard_subitem.h"
#include "core/message_catalogue.h"
#include "disk/tests/disk_fixture.h"
#include "testing/checker.h"
#include "wizards/adddisk/add_disk_wizard.h"
#include "wizards/tests/adddisk/add_disk_fixture.h"

namespace adddisktest {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kSmallDisk = 131072;  // 64 MiB
constexpr uint32_t kBlankDisk = 2097152;  // 1 GiB
constexpr int64_t kMiB = 1 << 20;
constexpr char16_t kLabel[] = u"VELMORADATA";
constexpr char16_t kExtLabel[] = u"velmora-linux";

bool isExtended(uint8_t type) { return type == 0x05 || type == 0x0f || type == 0x85; }

// The partitions that hold data, in table order.
std::vector<dtest::listed> dataPartitions(const std::string& image) {
  std::vector<dtest::listed> all = dtest::SfdiskPartitions(image);
  all.erase(std::remove_if(all.begin(), all.end(),
                           [](const dtest::listed& entry) { return isExtended(entry.type); }),
            all.end());
  return all;
}

class AddDiskCommitTest : public AddDiskTest {
 protected:
  // One pass of the loop from the loop page: the kind, primary when the engine lets the user
  // choose, the size (0: all the free space) and the label (empty: the kind has none).
  void createPartition(int32_t fsKind, int64_t bytes, const std::u16string& label) {
    ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
    ASSERT_EQ(wizard().createPartition, 1);
    next();
    ASSERT_EQ(step(), FXVAddDiskWizard::StepFreeRegion);
    next();
    ASSERT_EQ(step(), FXVAddDiskWizard::StepFsKind);
    chooseRadio(fsKind);
    next();
    ASSERT_EQ(step(), FXVAddDiskWizard::StepPartitionType);
    if (wizard().typeFixed == 0) chooseRadio(1);
    next();
    ASSERT_EQ(step(), FXVAddDiskWizard::StepSize);
    if (bytes != 0) setSizeBytes(bytes);
    next();
    if (!label.empty()) {
      ASSERT_EQ(step(), FXVAddDiskWizard::StepLabel);
      typeLabel(label);
      next();
    }
    ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
  }

  // Leaves the loop page with its check box cleared.
  void endLoop() {
    ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
    if (wizard().createPartition != 0) {
      FXVWizardBaseSubitem* box = findSubitem([this](FXVWizardBaseSubitem& subitem) {
        return subitem.valuePointer == &wizard().createPartition && subitem.widget != nullptr;
      });
      ASSERT_NE(box, nullptr);
      click(box->widget);
    }
    ASSERT_EQ(wizard().createPartition, 0);
    next();
  }

  // The file of the partition's sectors on the blank disk.
  std::string partitionFile(const dtest::listed& partition) {
    return region(1, partition.start, partition.size);
  }

  vtest::CheckerResult blkid(const std::string& file, const char* tag) {
    return vtest::RunChecker({"blkid", "-p", "-o", "value", "-s", tag, file});
  }
};

TEST_F(AddDiskCommitTest, ABlankDiskGetsLabelledFat32Ext2AndSwap) {
  if (!haveTools({"sfdisk", "fsck.vfat", "e2fsck", "blkid"})) return;
  addDisk(kSmallDisk, "label: dos\nstart=2048, size=65536, type=83\n");
  addDisk(kBlankDisk, "");
  startApplication();
  openWizard();
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepDisk);
  next();
  createPartition(9, 300 * kMiB, kLabel);
  createPartition(4, 400 * kMiB, kExtLabel);
  createPartition(10, 0, u"");
  endLoop();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepSummary);
  answerBox = [](const datest::AskedBox&) { return 1u; };
  next();

  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(boxes().back().text, std::u16string(CatalogText(FXVAddDiskWizard::PreparedText)));
  // sfdisk's dump lists the three partitions and nothing else.
  const vtest::CheckerResult dump = vtest::RunChecker({"sfdisk", "-d", image(1)});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  size_t lines = 0;
  for (size_t at = dump.out.find("start="); at != std::string::npos;
       at = dump.out.find("start=", at + 1))
    ++lines;
  EXPECT_EQ(lines, 3u) << dump.out;
  const std::vector<dtest::listed> made = dataPartitions(image(1));
  ASSERT_EQ(made.size(), 3u);
  EXPECT_TRUE(made[0].type == 0x0b || made[0].type == 0x0c) << int(made[0].type);
  EXPECT_EQ(made[1].type, 0x83);
  EXPECT_EQ(made[2].type, 0x82);
  // The other disk is untouched.
  EXPECT_EQ(dataPartitions(image(0)), (std::vector<dtest::listed>{{2048, 65536, 0x83}}));

  const std::string fat = partitionFile(made[0]);
  const vtest::CheckerResult fatCheck = vtest::RunChecker({"fsck.vfat", "-n", fat});
  EXPECT_EQ(fatCheck.exit_code, 0) << fatCheck.out << fatCheck.err;
  EXPECT_EQ(blkid(fat, "TYPE").out, "vfat\n");
  EXPECT_EQ(blkid(fat, "LABEL").out, "VELMORADATA\n");
  const std::string ext2 = partitionFile(made[1]);
  const vtest::CheckerResult extCheck = vtest::RunChecker({"e2fsck", "-fn", ext2});
  EXPECT_EQ(extCheck.exit_code, 0) << extCheck.out << extCheck.err;
  EXPECT_EQ(blkid(ext2, "TYPE").out, "ext2\n");
  EXPECT_EQ(blkid(ext2, "LABEL").out, "velmora-linux\n");
  EXPECT_EQ(blkid(partitionFile(made[2]), "TYPE").out, "swap\n");
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace adddisktest
