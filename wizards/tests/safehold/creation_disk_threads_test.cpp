// The safehold's creation with its activation, queued by the management wizard's steps over the
// real engine and committed onto a file-backed disk: a FAT32 type-0xBC partition labelled
// "VELMORA SH" at the disk's end, the room taken from the picked FAT32 volume and not from the
// "VELMORA SVC" partition at the end of the picked list; the activation runs once the partition
// is on the disk. Read back with sfdisk, fsck.fat, mlabel and minfo.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/message_catalogue.h"
#include "disk/da_engine.h"
#include "disk/fs_record.h"
#include "disk/holder.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "fsdrivers/volume_openers.h"
#include "operations/callback.h"
#include "operations/da_commit.h"
#include "operations/da_holder.h"
#include "operations/description_list.h"
#include "operations/engine_seam.h"
#include "testing/checker.h"
#include "wizards/loader/recovery_loader.h"
#include "wizards/safehold/create_vsh_operation.h"
#include "wizards/safehold/manage_operations.h"
#include "wizards/safehold/manage_wizard_callback.h"

namespace safeholdtest {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kSector = 512;
constexpr uint32_t kFat32Start = 1008;
constexpr uint32_t kFat32Size = 100800;
constexpr uint32_t kSvcStart = kFat32Start + kFat32Size;
constexpr uint32_t kSvcSize = 16128;
constexpr uint32_t kDiskSectors = kSvcStart + kSvcSize + 40320;
constexpr uint32_t kSafeholdSize = 70560;  // more than the free space

std::string offset(const std::string& image, uint32_t start) {
  return image + "@@" + std::to_string(uint64_t(start) * kSector);
}

void must(const std::vector<std::string>& argv) {
  vtest::CheckerResult result = vtest::RunChecker(argv, {});
  EXPECT_EQ(result.exit_code, 0) << argv[0] << ": " << result.out << result.err;
}

// What the activation saw of the disk when the replay reached it.
std::function<int(uint32_t, const std::u16string&)> onInstall;

int installer(uint32_t flags, Processor::Progress*, Processor::Messenger*,
              const Processor::String& marker) {
  return onInstall(flags, std::u16string(marker.getBuffer(), size_t(marker.length())));
}

class CreationDiskTest : public dtest::ApplyTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    fsdrivers::RegisterProbes();
  }

  void SetUp() override {
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    for (const char* tool : {"mkfs.fat", "fsck.fat", "mlabel", "minfo"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << "needs " << tool;
  }

  void TearDown() override {
    onInstall = nullptr;
    DaProcessor::ClearDescriptions();
    ApplyTest::TearDown();
  }

  stddisk* makeDisk() {
    const std::string table = "label: dos\nstart=" + std::to_string(kFat32Start) +
                              ", size=" + std::to_string(kFat32Size) +
                              ", type=c\nstart=" + std::to_string(kSvcStart) +
                              ", size=" + std::to_string(kSvcSize) + ", type=6\n";
    stddisk* disk = Disk(table, kDiskSectors, [](const std::string& image) {
      must({"mkfs.fat", "-F", "32", "-s", "1", "--offset=" + std::to_string(kFat32Start), image,
            std::to_string(kFat32Size / 2)});
      must({"mkfs.fat", "-F", "16", "-s", "1", "-n", "VELMORA SVC",
            "--offset=" + std::to_string(kSvcStart), image, std::to_string(kSvcSize / 2)});
    });
    if (disk == nullptr) return nullptr;
    for (holder* node : Partitions(disk)) {
      get_or_create_fs_record(node, nullptr, 1);
      da_command(51, node->get_handle());
      da_command(24, 0);
    }
    return disk;
  }

  void expectFat(const dtest::listed& at, const std::string& label, const std::string& type) {
    SCOPED_TRACE("FAT at " + std::to_string(at.start));
    vtest::CheckerResult check = vtest::RunChecker({"fsck.fat", "-n", Region(0, at.start, at.size)});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    if (!label.empty()) {
      vtest::CheckerResult shown =
          vtest::RunChecker({"mlabel", "-s", "-i", offset(Image(0), at.start), "::"});
      EXPECT_NE(shown.out.find(label), std::string::npos) << shown.out << shown.err;
    }
    vtest::CheckerResult info = vtest::RunChecker({"minfo", "-i", offset(Image(0), at.start), "::"});
    EXPECT_NE(info.out.find("disk type=\"" + type), std::string::npos) << info.out << info.err;
  }
};

TEST_F(CreationDiskTest, CreationWithActivationCommitsTheSafeholdBeforeTheActivationRuns) {
  stddisk* disk = makeDisk();
  ASSERT_NE(disk, nullptr);
  std::vector<holder*> partitions = Partitions(disk);
  ASSERT_EQ(partitions.size(), 2u);
  const auto svc = uint32_t(partitions[1]->get_handle());

  auto operation = std::make_unique<wizards::CreateVSHOperation>(svc, fsdrivers::OpenFatVolume);
  operation->SetTarget(new DaProcessor::DaDisk(uint32_t(computer_->handle), uint32_t(disk->handle)));
  operation->AddPartition(new DaProcessor::DaPartition(uint32_t(partitions[0]->get_handle())));
  operation->AddPartition(new DaProcessor::DaPartition(svc));
  wizards::SafeholdChoices choices;
  choices.subAction = wizards::SafeholdChoices::Create;
  choices.loaderChoice = wizards::SafeholdChoices::MarkerOnly;
  choices.installer = installer;
  choices.operation = std::move(operation);
  ASSERT_TRUE(wizards::planOperation(choices));
  const uint32_t smallest = choices.operation->smallest_size();
  EXPECT_GT(smallest, 0u);
  choices.operation->set_requested_size(uint64_t(kSafeholdSize) * kSector);
  ASSERT_TRUE(wizards::queueOperations(choices));
  const std::vector<dtest::listed> planned = dtest::ModelPartitions(*disk);

  std::vector<std::vector<dtest::listed>> seen;
  std::vector<uint32_t> flags;
  onInstall = [&](uint32_t given, const std::u16string& marker) {
    flags.push_back(given);
    EXPECT_EQ(marker, std::u16string(wizards::kSafeholdMarkerName));
    seen.push_back(dtest::SfdiskPartitions(Image(0)));
    return 1;
  };
  FXVManageWizardCallback callback(nullptr);
  DaProcessor::PushCallback(&callback);
  DaProcessor::Commit commit;
  commit.Begin(false);
  CommitOnWorker();
  commit.End();
  DaProcessor::PopCallback(&callback);

  std::vector<dtest::listed> made = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(flags, std::vector<uint32_t>{0});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], made);
  EXPECT_EQ(made, planned);
  // The labelled partition at the end of the list moved down whole; FAT32 gave the room.
  EXPECT_EQ(made[1].size, kSvcSize);
  EXPECT_LT(made[0].size, kFat32Size);
  EXPECT_EQ(made[2].type, 0xBC);
  // The engine fits the partitions to the disk's cylinder grid.
  EXPECT_LE(made[2].size, kSafeholdSize);
  EXPECT_GE(made[2].size, smallest);
  EXPECT_GT(made[2].start + made[2].size + 16 * 63, kDiskSectors);
  expectFat(made[0], "", "FAT32");
  expectFat(made[1], "VELMORA SVC", "FAT16");
  expectFat(made[2], "VELMORA SH", "FAT32");
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace safeholdtest
