// The clone from the welcome page to Finish over the real engine, the commit replaying the
// journal on its worker while the GUI thread dispatches: a 256 MiB disk with FAT32, ext2 and swap,
// filled with files, cloned with its sizes scaled onto a 512 MiB disk, and with its sizes kept
// onto a 256 MiB disk of another geometry. The real tools read the target back: sfdisk as the
// wizard planned it, the boot code equal, both file systems clean with the same trees, the swap
// area's UUID kept. A copy that fails on a write fault leaves the source disk unwiped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "disk/da_ids.h"
#include "disk/disk_geometry.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"
#include "wizards/clone/clone_wizard.h"
#include "wizards/tests/clone/clone_fixture.h"

namespace clonetest {
namespace VELMORA_TEST_FILE {
namespace {

using Wizard = FXVCloneWizard;

constexpr uint32_t kSourceSectors = 524288;  // 256 MiB
constexpr uint32_t kLargeSectors = 1048576;  // 512 MiB
constexpr uint32_t kFatStart = 2048;
constexpr uint32_t kFatSize = 204800;
constexpr uint32_t kExtStart = 206848;
constexpr uint32_t kExtSize = 204800;
constexpr uint32_t kSwapStart = 411648;
constexpr uint32_t kSwapSize = 65536;

const std::string kSourceTable =
    "label: dos\n"
    "start=2048, size=204800, type=c, bootable\n"
    "start=206848, size=204800, type=83\n"
    "start=411648, size=65536, type=82\n";

// 16 heads of 63 sectors: the geometry the engine gives the source for its size.
constexpr uint32_t kCylinder = 1008;

// Within the engine's rounding: `cylinders` cylinders either way.
bool nearSize(uint32_t made, uint32_t wanted, uint32_t cylinders = 1) {
  return made + cylinders * kCylinder > wanted && made < wanted + cylinders * kCylinder;
}

void run(const std::vector<std::string>& argv) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  ASSERT_EQ(result.exit_code, 0) << argv[0] << ": " << result.err;
}

// The files both file systems are filled with: texts, a binary and a folder.
void makeTree(const std::string& root) {
  run({"mkdir", "-p", root + "/docs/deep"});
  vtest::WriteFileBytes(root + "/readme.txt", "The source disk of the clone.\n");
  vtest::WriteFileBytes(root + "/docs/notes.txt", std::string(5000, 'n'));
  std::string binary;
  for (uint32_t i = 0; i < 300000; ++i) binary.push_back(char((i * 2654435761u) >> 24));
  vtest::WriteFileBytes(root + "/docs/deep/blob.bin", binary);
}

void formatSource(const std::string& image) {
  vtest::TempDir tree;
  makeTree(tree.path());
  run({"mkfs.fat", "--offset=" + std::to_string(kFatStart), "-F", "32", "-n", "CLONEFAT", image,
       std::to_string(kFatSize / 2)});
  const std::string fat = image + "@@" + std::to_string(uint64_t(kFatStart) * 512);
  run({"mcopy", "-s", "-i", fat, tree / "readme.txt", tree / "docs", "::/"});
  run({"mke2fs", "-q", "-F", "-t", "ext2", "-I", "128", "-O", "^resize_inode", "-d", tree.path(), "-E",
       "offset=" + std::to_string(uint64_t(kExtStart) * 512), image,
       std::to_string(kExtSize / 2) + "k"});
  const std::string swap = image + ".swap";
  run({"truncate", "-s", std::to_string(uint64_t(kSwapSize) * 512), swap});
  run({"mkswap", "-q", "-U", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", swap});
  run({"dd", "if=" + swap, "of=" + image, "bs=512", "seek=" + std::to_string(kSwapStart),
       "conv=notrunc", "status=none"});
  run({"rm", "-f", swap});
}

class CloneCommitTest : public CloneTest {
 protected:
  void SetUp() override {
    CloneTest::SetUp();
    haveTools_ = adddisktest::haveTools(
        {"sfdisk", "mkfs.fat", "mke2fs", "mkswap", "mcopy", "debugfs", "fsck.vfat", "e2fsck",
         "blkid", "cmp", "diff"});
    if (!haveTools_) return;
    source = addDisk(kSourceSectors, kSourceTable, formatSource);
    ASSERT_NE(source, nullptr);
  }

  // Finish on the summary: every box answered with its first button.
  void finish() {
    answerBox = [](const datest::AskedBox&) { return 1u; };
    next();
  }

  std::string partitionFile(int index, const dtest::listed& entry) {
    return region(index, entry.start, entry.size);
  }

  // What the tools read of the target against the source.
  void checkTarget(const std::vector<dtest::listed>& planned) {
    const std::vector<dtest::listed> made = dtest::SfdiskPartitions(image(1));
    EXPECT_EQ(made, planned);
    ASSERT_EQ(made.size(), 3u);
    const vtest::CheckerResult boot =
        vtest::RunChecker({"cmp", "-n", "446", image(0), image(1)});
    EXPECT_EQ(boot.exit_code, 0) << boot.out;

    const std::vector<dtest::listed> original = dtest::SfdiskPartitions(image(0));
    const std::string fatSource = partitionFile(0, original[0]);
    const std::string fatTarget = partitionFile(1, made[0]);
    const vtest::CheckerResult fsckFat = vtest::RunChecker({"fsck.vfat", "-n", fatTarget});
    EXPECT_EQ(fsckFat.exit_code, 0) << fsckFat.out;
    const std::string extTarget = partitionFile(1, made[1]);
    const vtest::CheckerResult fsckExt = vtest::RunChecker({"e2fsck", "-fn", extTarget});
    EXPECT_EQ(fsckExt.exit_code, 0) << fsckExt.out;

    vtest::TempDir trees;
    run({"mkdir", trees / "fat-a", trees / "fat-b", trees / "ext-a", trees / "ext-b"});
    run({"mcopy", "-s", "-n", "-i", fatSource, "::/*", trees / "fat-a"});
    run({"mcopy", "-s", "-n", "-i", fatTarget, "::/*", trees / "fat-b"});
    const vtest::CheckerResult fatDiff =
        vtest::RunChecker({"diff", "-r", trees / "fat-a", trees / "fat-b"});
    EXPECT_EQ(fatDiff.exit_code, 0) << fatDiff.out;
    run({"debugfs", "-R", "rdump / " + trees / "ext-a", partitionFile(0, original[1])});
    run({"debugfs", "-R", "rdump / " + trees / "ext-b", extTarget});
    const vtest::CheckerResult extDiff = vtest::RunChecker(
        {"diff", "-r", "-x", "lost+found", trees / "ext-a", trees / "ext-b"});
    EXPECT_EQ(extDiff.exit_code, 0) << extDiff.out;

    const auto uuid = [](const std::string& file) {
      return vtest::RunChecker({"blkid", "-p", "-o", "value", "-s", "UUID", file}).out;
    };
    const std::string swapUuid = uuid(partitionFile(0, original[2]));
    EXPECT_FALSE(swapUuid.empty());
    EXPECT_EQ(uuid(partitionFile(1, made[2])), swapUuid);
  }

  bool haveTools_ = false;
  stddisk* source = nullptr;
};

TEST_F(CloneCommitTest, ScaledOntoALargerDiskInAutomaticMode) {
  if (!haveTools_) return;
  stddisk* target = addDisk(kLargeSectors, "");
  startApplication();
  openClone();
  next();
  next();
  ASSERT_EQ(step(), Wizard::StepOverviewAuto);
  const std::vector<dtest::listed> planned = dtest::ModelPartitions(*target);
  ASSERT_EQ(planned.size(), 3u);
  // The swap area keeps its size (the engine rounds it to its cylinders); the others grow in
  // whole cylinders of the source's geometry.
  EXPECT_TRUE(nearSize(planned[2].size, kSwapSize)) << planned[2].size;
  EXPECT_GT(planned[0].size, 2 * kFatSize);
  EXPECT_GT(planned[1].size, 2 * kExtSize - kCylinder);
  EXPECT_EQ((planned[0].start + planned[0].size) % kCylinder, 0u);
  next();
  ASSERT_EQ(step(), Wizard::StepSummaryAuto);
  EXPECT_EQ(clone().sourceHasLinux, 1);
  finish();

  // The Linux warning came first, the clone's end last.
  const std::vector<datest::AskedBox> asked = boxes();
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked.front().key, u"LinuxWarning");
  EXPECT_EQ(asked.back().text, std::u16string(CatalogText(Wizard::ClonedText)));
  checkTarget(planned);
}

TEST_F(CloneCommitTest, KeptOntoADiskOfAnotherGeometryInManualMode) {
  if (!haveTools_) return;
  stddisk* target = addDisk(kSourceSectors, "");
  ASSERT_NE(target, nullptr);
  // 64 heads of 32 sectors: the source has the engine's own geometry for its size.
  set_geometry(*target, 32, 63);
  ASSERT_NE(target->sectors_per_track, source->sectors_per_track);
  startApplication();
  ASSERT_NO_FATAL_FAILURE(openManualToSourceUse());
  next();
  ASSERT_EQ(step(), Wizard::StepTargetLayoutKeep);
  chooseRadio(Wizard::LayoutKept);
  next();
  ASSERT_EQ(step(), Wizard::StepOverviewKeptKeep);
  // Each partition where it was and as large, give or take the engine's cylinder alignment.
  const std::vector<dtest::listed> planned = dtest::ModelPartitions(*target);
  const std::vector<dtest::listed> original = dtest::SfdiskPartitions(image(0));
  ASSERT_EQ(planned.size(), original.size());
  for (size_t i = 0; i < planned.size(); ++i) {
    // The first partition moves to the first cylinder boundary, the others follow it.
    EXPECT_TRUE(nearSize(planned[i].start, original[i].start, 2)) << i << ": " << planned[i].start;
    EXPECT_TRUE(nearSize(planned[i].size, original[i].size)) << i << ": " << planned[i].size;
  }
  next();
  ASSERT_EQ(step(), Wizard::StepSummary);
  finish();

  // Sizes kept: no Linux warning.
  const std::vector<datest::AskedBox> asked = boxes();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.back().text, std::u16string(CatalogText(Wizard::ClonedText)));
  checkTarget(planned);
}

// The first error of the commit cancels the replay: the source disk is wiped only after its
// partitions were copied, so a copy that fails leaves the source as it was.
TEST_F(CloneCommitTest, AFailedCopyLeavesTheSourceUnwiped) {
  if (!haveTools_) return;
  stddisk* target = addDisk(kLargeSectors, "");
  auto* faulty = dynamic_cast<vtest::FileDisk*>(target);
  ASSERT_NE(faulty, nullptr);
  const std::string sourceSum = vtest::RunChecker({"sha256sum", image(0)}).out.substr(0, 64);
  startApplication();
  ASSERT_NO_FATAL_FAILURE(openManualToSourceUse());
  chooseRadio(Wizard::SourceWiped);
  next();
  ASSERT_EQ(step(), Wizard::StepWipeMethod);
  next();
  ASSERT_EQ(step(), Wizard::StepTargetLayoutKeep);
  next();
  ASSERT_EQ(step(), Wizard::StepOverviewScaledKeep);
  const std::vector<dtest::listed> planned = dtest::ModelPartitions(*target);
  ASSERT_FALSE(planned.empty());
  next();
  ASSERT_EQ(step(), Wizard::StepSummary);
  ASSERT_EQ(countActive(da_cmd::kEraseDisk, 1), 1);
  // Every write into the first copy's sectors fails.
  for (uint32_t sector = planned[0].start; sector < planned[0].start + 64; ++sector)
    faulty->FailWrites(sector);
  finish();

  EXPECT_EQ(vtest::RunChecker({"sha256sum", image(0)}).out.substr(0, 64), sourceSum);
  // No word that the disk was cloned.
  for (const datest::AskedBox& box : boxes())
    EXPECT_NE(box.text, std::u16string(CatalogText(Wizard::ClonedText)));
}

// The rescue medium's sample disk (FAT32 and an ext2 made with mke2fs's defaults, 48 MiB) onto a
// blank disk twice its size in automatic mode.
void formatSample(const std::string& image) {
  run({"mkfs.fat", "-F", "32", "-s", "1", "-n", "MEDIUM", "--offset=2048", image, "36864"});
  run({"mke2fs", "-q", "-F", "-t", "ext2", "-L", "medium", "-E",
       "offset=" + std::to_string(uint64_t(75776) * 512), image, "10240k"});
}

TEST_F(CloneTest, TheSampleDiskScalesOntoTwiceItsSize) {
  if (!adddisktest::haveTools({"mkfs.fat", "mke2fs"})) return;
  addDisk(98304, "label: dos\nstart=2048, size=73728, type=c\nstart=75776, size=20480, type=83\n",
          formatSample);
  stddisk* target = addDisk(196608, "label: dos\n");
  startApplication();
  openClone();
  next();
  next();
  ASSERT_EQ(step(), Wizard::StepOverviewAuto);
  const std::vector<dtest::listed> planned = dtest::ModelPartitions(*target);
  ASSERT_EQ(planned.size(), 2u);
  EXPECT_GT(planned[0].size, 73728u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace clonetest
