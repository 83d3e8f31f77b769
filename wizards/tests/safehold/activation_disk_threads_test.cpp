// The safehold's creation with its F11 activation, queued by the management wizard's steps over
// the real engine on the local computer of file-backed disks (the loader's machine: a data
// partition and free space on the second BIOS disk, the loader's medium), committed on a worker
// with the wizard's callback on top: the replay makes the safehold, then runs the real installer,
// which marks it, copies the loader's files and hooks the first BIOS disk's MBR. Read back with
// sfdisk, fsck.fat, mlabel, mdir and mtype. (What the creation takes from the other partitions
// is creation_disk_threads_test.cpp's.)

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "disk/da_computer.h"
#include "disk/hidden_partition_record.h"
#include "disk/partition_types.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "operations/callback.h"
#include "operations/da_commit.h"
#include "operations/description_list.h"
#include "operations/engine_seam.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"
#include "wizards/safehold/create_vsh_operation.h"
#include "wizards/safehold/manage_operations.h"
#include "wizards/safehold/manage_wizard_callback.h"
#include "wizards/tests/loader/loader_fixture.h"

namespace safeholdtest {
namespace VELMORA_TEST_FILE {
namespace {

class ActivationDiskTest : public loadertest::LoaderDiskTest {
 protected:
  void TearDown() override { DaProcessor::ClearDescriptions(); }

  // Queues with the wizard's callback on the stack, as it is from the wizard's first page on,
  // then commits on a worker; the commit's error code, -1 when queueing failed.
  static int32_t queueAndCommit(const std::function<bool()>& queue) {
    FXVManageWizardCallback callback(nullptr);
    DaProcessor::PushCallback(&callback);
    int32_t error = -1;
    if (queue()) {
      DaProcessor::Commit commit;
      commit.Begin(false);
      std::thread([] { DaProcessor::Engine().CommitJournal(); }).join();
      commit.End();
      error = commit.LastError();
    }
    DaProcessor::PopCallback(&callback);
    return error;
  }

  // The partitions of the first BIOS disk's table, as "start size type" lines.
  std::vector<std::string> bootTable() {
    std::vector<std::string> lines;
    std::string dump = sfdiskDump(bootImage());
    for (size_t at = dump.find("start="); at != std::string::npos; at = dump.find("start=", at + 1))
      lines.push_back(dump.substr(at, dump.find('\n', at) - at));
    return lines;
  }
};

TEST_F(ActivationDiskTest, CreationWithActivationCommitsTheSafeholdTheFilesAndTheHook) {
  loadertest::Layout layout;
  layout.safeholdBits = 32;
  layout.safeholdMade = false;
  ASSERT_NO_FATAL_FAILURE(Build(layout));
  const std::string mbrBefore = sectorOf(bootImage(), 0);
  const std::vector<std::string> tableBefore = bootTable();

  auto operation = std::make_unique<wizards::CreateVSHOperation>();
  operation->SetTarget(new DaProcessor::DaDisk(uint32_t(safeholdDisk()->computer->handle),
                                               uint32_t(safeholdDisk()->handle)));
  wizards::SafeholdChoices choices;
  choices.subAction = wizards::SafeholdChoices::Create;
  choices.loaderChoice = wizards::SafeholdChoices::ActivateLoader;
  choices.operation = std::move(operation);
  ASSERT_TRUE(wizards::planOperation(choices));
  const uint32_t wanted = choices.operation->smallest_size();
  choices.operation->set_requested_size(uint64_t(wanted) * loadertest::kSectorBytes);
  EXPECT_EQ(queueAndCommit([&choices] { return wizards::queueOperations(choices); }), 0);

  const std::vector<dtest::listed> made = dtest::SfdiskPartitions(safeholdImage());
  ASSERT_EQ(made.size(), 2u);
  // The least size fits the free space: the data partition stays where it was.
  EXPECT_EQ(made[0].start, loadertest::kSystemStart);
  EXPECT_EQ(made[0].size, loadertest::kSystemSectors);
  EXPECT_EQ(made[1].type, 0xBC);
  EXPECT_GE(made[1].size, wanted);
  madeSafehold(made[1].start, made[1].size);
  const std::vector<std::string> files = listing(safeholdVolume());
  for (const char* path : {"::/7E2F0537_E793_4461_B7B6_73A47574E9C1", "::/F11.SYS",
                           "::/F11/KERNEL.DAT", "::/F11/F11.CFG", "::/F11/KERN_OEM.DAT"})
    EXPECT_NE(std::find(files.begin(), files.end(), path), files.end()) << path;
  EXPECT_EQ(fileOf(safeholdVolume(), "f11.sys"), mediumFiles["loadmgr.sys"]);
  expectSafeholdClean();
  vtest::CheckerResult label = vtest::RunChecker({"mlabel", "-s", "-i", safeholdVolume(), "::"});
  EXPECT_NE(label.out.find("VELMORA SH"), std::string::npos) << label.out << label.err;

  // The boot sector starts f11.sys; the first BIOS disk's MBR holds the engine's program and the
  // hook naming the safehold on BIOS drive 0x81, its partition entries unchanged.
  const std::string boot = sectorOf(safeholdImage(), safeholdStart());
  EXPECT_EQ(boot.substr(477, 11), "F11     SYS");
  EXPECT_EQ(boot.substr(510), "\x55\xAA");
  const std::string mbr = sectorOf(bootImage(), 0);
  EXPECT_EQ(mbr.substr(0, kMbrCodeBytes),
            std::string(reinterpret_cast<const char*>(kStandardMbrCode), kMbrCodeBytes));
  const hidden_partition_record record =
      read_hidden_partition_record(reinterpret_cast<const uint8_t*>(mbr.data()), false, 63, 254);
  EXPECT_TRUE(record.present && record.valid);
  EXPECT_EQ(record.value, safeholdStart());
  EXPECT_EQ(record.flags[0], 0x81);
  EXPECT_EQ(mbr.substr(446), mbrBefore.substr(446));
  EXPECT_EQ(bootTable(), tableBefore);
}

// The "VELMORA SVC" partition after the system partition on the first BIOS disk: the removal
// takes it out and grows the system partition, the last one before it with a file system, over
// its room.
TEST_F(ActivationDiskTest, RemovingTheLabelledPartitionGrowsTheHeir) {
  loadertest::Layout layout;
  layout.safeholdOnBootDisk = true;
  layout.safeholdLabel = "VELMORA SVC";
  layout.safeholdType = "6";
  ASSERT_NO_FATAL_FAILURE(Build(layout));
  wizards::SafeholdChoices choices;
  choices.subAction = wizards::SafeholdChoices::RemoveLabelledPartition;
  EXPECT_EQ(queueAndCommit([&choices] { return wizards::queueOperations(choices); }), 0);
  const std::vector<std::string> table = bootTable();
  ASSERT_EQ(table.size(), 1u) << sfdiskDump(bootImage());
  const uint32_t size = uint32_t(std::stoul(table[0].substr(table[0].find("size=") + 5)));
  EXPECT_GT(size, loadertest::kSystemSectors + safeholdSectors() / 2) << table[0];
  const uint32_t start = uint32_t(std::stoul(table[0].substr(6)));
  const std::string moved = bootImage() + "@@" + std::to_string(uint64_t(start) * 512);
  EXPECT_EQ(fileOf(moved, "IO.SYS"), "the installed system\n");
  std::ifstream in(bootImage(), std::ios::binary);
  in.seekg(std::streamoff(start) * 512);
  std::string bytes(size_t(size) * 512, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  const std::string region = temp_ / "system.img";
  vtest::WriteFileBytes(region, bytes);
  vtest::CheckerResult check = vtest::RunChecker({"fsck.fat", "-n", region});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}


}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace safeholdtest
