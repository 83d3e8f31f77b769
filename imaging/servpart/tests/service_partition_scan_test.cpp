// The scan of the safehold's root, the most recent and the oldest archive, and the deletions
// that make room for a new archive. The archives here are empty files: only names matter.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/posix_dir.h"
#include "imaging/servpart/service_partition_archives.h"
#include "imaging/servpart/service_partition_name.h"
#include "testing/temp_dir.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

std::string Narrow(const std::u16string& name) { return std::string(name.begin(), name.end()); }

std::set<std::string> FilesIn(const std::string& path) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    names.insert(entry.path().filename());
  return names;
}

class SafeholdRoot : public testing::Test {
 protected:
  void Put(const std::string& name) { vtest::WriteFileBytes(temp_ / name, ""); }
  void PutArchive(uint32_t index, uint32_t number = 0) {
    Put(Narrow(MakeServicePartitionName(index, number)));
  }
  // A scanned state for writing over the root; released by the test's end.
  ServicePartitionArchives& Scan() {
    state_.reset(ServicePartitionArchives::ForWriting(&root_));
    EXPECT_TRUE(ScanServicePartition(*state_, state_->directory()));
    return *state_;
  }
  std::set<std::string> Files() const { return FilesIn(temp_.path()); }

  vtest::TempDir temp_;
  posix_dir root_{temp_.path()};
  ServicePartitionArchivesHold state_;
};

TEST_F(SafeholdRoot, ScanGroupsVolumesByArchiveAndIgnoresOtherNames) {
  for (const char* name :
       {"AAA.VRK", "aab1.vrk", "AAB2.VRK", "AB.VRK", "AAC0.VRK", "AAD.VRK.BAK", "notes.txt"})
    Put(name);
  std::filesystem::create_directory(temp_ / "sub");
  ServicePartitionArchives& state = Scan();
  const std::map<uint32_t, std::set<uint32_t>> expected = {{0, {0}}, {1, {1, 2}}};
  EXPECT_EQ(state.archives, expected);
}

TEST_F(SafeholdRoot, ScanOfARootThatCannotBeListedFails) {
  ServicePartitionArchivesHold state(ServicePartitionArchives::ForListing());
  EXPECT_FALSE(ScanServicePartition(*state, nullptr));
  posix_dir missing(temp_ / "missing");
  EXPECT_FALSE(ScanServicePartition(*state, &missing));
}

// The current archive lies before the largest gap; the oldest is the first one after it.
TEST(SafeholdOrder, CurrentIsBeforeTheLargestGapAndTheOldestFollowsIt) {
  struct Case {
    std::vector<uint32_t> indices;
    uint32_t current;
    int oldest;  // -1: nothing may be deleted
  };
  const Case cases[] = {
      {{}, 0, -1},
      {{5}, 5, -1},
      {{0, 1, 2, 17575}, 2, 17575},
      {{3, 4, 5}, 5, 3},
      {{100, 9000}, 100, 9000},
      {{0, 10, 20}, 20, 0},                // the wrap gap is the largest
      {{0, 5000, 10000, 15000}, 0, 5000},  // equal gaps: the first wins
      {{17570, 17575, 2, 4}, 4, 17570},    // wrapped round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.indices));
    vtest::TempDir temp;
    for (uint32_t index : c.indices)
      vtest::WriteFileBytes(temp / Narrow(MakeServicePartitionName(index, 0)), "");
    posix_dir root(temp.path());
    ServicePartitionArchivesHold state(ServicePartitionArchives::ForWriting(&root));
    ASSERT_TRUE(ScanServicePartition(*state, state->directory()));
    EXPECT_EQ(state->current, c.current);
    const std::set<std::string> before = FilesIn(temp.path());
    ASSERT_EQ(DeleteOldestServicePartitionArchive(*state), c.oldest >= 0);
    if (c.oldest < 0) {
      EXPECT_EQ(FilesIn(temp.path()), before);
      continue;
    }
    std::set<std::string> after = before;
    after.erase(Narrow(MakeServicePartitionName(uint32_t(c.oldest), 0)));
    EXPECT_EQ(FilesIn(temp.path()), after);
    EXPECT_EQ(state->archives.count(uint32_t(c.oldest)), 0u);
  }
}

TEST_F(SafeholdRoot, DeletingAnArchiveRemovesEveryVolumeAndToleratesOnesAlreadyGone) {
  PutArchive(0);
  PutArchive(1, 1);
  PutArchive(1, 2);
  PutArchive(1, 3);
  ServicePartitionArchives& state = Scan();
  std::filesystem::remove(temp_ / "AAB2.VRK");
  ASSERT_TRUE(DeleteServicePartitionArchive(state, 1));
  EXPECT_EQ(Files(), (std::set<std::string>{"AAA.VRK"}));
  EXPECT_EQ(state.archives.count(1), 0u);
}

TEST_F(SafeholdRoot, AVolumeThatCannotBeDeletedStopsTheNewArchive) {
  PutArchive(0);
  std::filesystem::create_directory(temp_ / "AAB.VRK");  // unlink refuses a directory
  ServicePartitionArchives& state = Scan();
  ASSERT_EQ(state.current, 1u);
  state.current = 17575;  // AAA and AAB lie ahead of the next archive
  EXPECT_EQ(CreateServicePartitionArchive(state), nullptr);
  EXPECT_EQ(Files(), (std::set<std::string>{"AAB.VRK"})) << "AAA went first, nothing was written";
}

// Creating after current 17575 starts at AAA and clears the half circle ahead: 0 to 8787.
TEST_F(SafeholdRoot, ANewArchiveAfterTheLastIndexWrapsToAAAAndClearsTheHalfCircleAhead) {
  for (uint32_t index : {4000u, 8000u, 8787u, 8788u, 12000u, 16000u, 17575u}) PutArchive(index);
  PutArchive(8000, 2);
  ServicePartitionArchives& state = Scan();
  ASSERT_EQ(state.current, 17575u);

  std::unique_ptr<o_file> writer = CreateServicePartitionArchive(state);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(state.current, 0u);
  const std::string data(100, 'x');
  uint32_t done = 0;
  writer->write(data.data(), uint32_t(data.size()), done);
  writer->flush();
  ASSERT_EQ(writer->last_error, fe_none);

  std::set<std::string> expected = {"AAA.VRK"};
  for (uint32_t index : {8788u, 12000u, 16000u, 17575u})
    expected.insert(Narrow(MakeServicePartitionName(index, 0)));
  EXPECT_EQ(Files(), expected);
}

TEST_F(SafeholdRoot, ANewArchiveFollowsTheCurrentOneWithoutDeletingBehindIt) {
  PutArchive(0);
  PutArchive(1);
  ServicePartitionArchives& state = Scan();
  std::unique_ptr<o_file> writer = CreateServicePartitionArchive(state);
  ASSERT_NE(writer, nullptr);
  writer->flush();
  EXPECT_EQ(state.current, 2u);
  EXPECT_EQ(Files(), (std::set<std::string>{"AAA.VRK", "AAB.VRK", "AAC.VRK"}));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
