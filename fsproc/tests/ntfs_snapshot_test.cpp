// The snapshot of a volume in use: a copy-on-write double writes the changes of a real
// ntfs-3g session into the live image while the processor reads it, reporting each watched
// unit before it overwrites it; the model must be the volume's before the writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "disk/snapshot_volume.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "fsproc/tests/thrown_message.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessage;
using resizer::Bitmap;

// The live volume with pending writes. Each next_unit_to_preserve call lands one write: a
// watched unit is reported first and then overwritten without a copy (the reader had its turn);
// any other sector keeps its old contents for the reader, as a snapshot device does.
class CowDouble : public snapshot_volume {
 public:
  CowDouble(vtest::FileDisk& live, std::vector<std::pair<uint32_t, std::vector<uint8_t>>> writes)
      : live_(live), writes_(std::move(writes)) {
    sector_size = 512;
    last_sector = live.last_sector;
  }

  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    done = 0;
    if (op != kSectorRead) return false;
    auto* out = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < count; ++i) {
      const auto kept = preserved_.find(first + i);
      const std::vector<uint8_t> bytes =
          kept != preserved_.end() ? kept->second : live_.Peek(first + i);
      std::copy(bytes.begin(), bytes.end(), out + size_t{i} * 512);
    }
    done = count;
    return true;
  }

  bool start_snapshot(uint32_t first, uint32_t sectorsPerUnit, uint32_t unitCount, uint32_t bits,
                      const uint32_t* words) override {
    started_ = first == 0 && bits == unitCount;
    unitSectors_ = sectorsPerUnit;
    watched_.Allocate(bits);
    std::copy(words, words + watched_.WordCount(), watched_.Words());
    return true;
  }

  bool next_unit_to_preserve(uint32_t& unit) override {
    unit = kNoUnit;
    while (next_ < writes_.size()) {
      const auto& [sector, bytes] = writes_[next_];
      const uint32_t u = sector / unitSectors_;
      if (watched_.Test(u) && !reported_.count(u)) {
        reported_.insert(u);
        unit = u;
        ++kept_;
        return true;
      }
      if (!watched_.Test(u) && !preserved_.count(sector)) preserved_[sector] = live_.Peek(sector);
      live_.Poke(sector, bytes);
      ++next_;
    }
    return true;
  }

  bool last_failure_was_read_error() override { return true; }
  bool take_snapshot(uint64_t& stamp) override {
    stamp = 1;
    return true;
  }
  bool readable_in_place() override { return false; }
  bool has_stamp() override { return true; }
  uint32_t sectors_per_unit() override { return unitSectors_; }
  uint32_t transfer_capacity() override { return 1u << 20; }
  void* allocate_transfer_buffer(size_t) override { return nullptr; }

  bool started_ = false;
  uint32_t kept_ = 0;
  size_t next_ = 0;
  size_t WriteCount() const { return writes_.size(); }

 private:
  vtest::FileDisk& live_;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> writes_;
  std::map<uint32_t, std::vector<uint8_t>> preserved_;
  std::set<uint32_t> reported_;
  Bitmap watched_;
  uint32_t unitSectors_ = 1;
};

TEST(NtfsSnapshot, WritesDuringTheSnapshotLeaveTheVolumeBeforeThem) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, setfattr or FUSE is not available";
  const std::string& filled = ntfs_test::FilledVolume(4096);
  ASSERT_FALSE(filled.empty());
  vtest::TempDir dir;
  const std::string before = ntfs_test::CopyOf(dir, filled, "before.img");
  const std::string after = ntfs_test::CopyOf(dir, filled, "after.img");
  ASSERT_TRUE(ntfs_test::RunInMount(after, R"(
    i=0; while [ $i -lt 150 ]; do echo "new $i" > big/new_$i.txt; i=$((i + 1)); done
    rm -f big/more_1*.bin sub/link1.bin; head -c 90000 /dev/urandom > grown.bin; mkdir newdir)"));

  // The writes of the session, sector by sector, in ascending order.
  auto live = vtest::FileDisk::OpenImage(ntfs_test::CopyOf(dir, filled, "live.img"), 512, false);
  auto beforeDisk = vtest::FileDisk::OpenImage(before, 512, true);
  auto afterDisk = vtest::FileDisk::OpenImage(after, 512, true);
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> writes;
  for (uint32_t s = 0; s <= beforeDisk->last_sector; s += 64) {
    const auto a = beforeDisk->Peek(s, 64);
    const auto b = afterDisk->Peek(s, 64);
    if (a == b) continue;
    for (uint32_t i = 0; i < 64; ++i) {
      if (!std::equal(a.begin() + i * 512, a.begin() + (i + 1) * 512, b.begin() + i * 512)) {
        writes.emplace_back(s + i,
                            std::vector<uint8_t>(b.begin() + i * 512, b.begin() + (i + 1) * 512));
      }
    }
  }
  ASSERT_GT(writes.size(), 50u);

  CowDouble snapshot(*live, writes);
  resizer::NTFSProcessor shot;
  shot.SetPlacement(&snapshot, 512, 0, snapshot.last_sector + 1, nullptr, nullptr, nullptr);
  shot.ReadSuperblock();
  ASSERT_EQ(ThrownMessage([&] { shot.CreateSnapshot(); }), nullptr);
  EXPECT_TRUE(snapshot.started_);
  EXPECT_GT(snapshot.kept_, 0u);
  EXPECT_EQ(snapshot.next_, snapshot.WriteCount());

  auto reference = ntfs_test::Open(before);
  reference.volume->ReadSuperblock();
  reference.volume->ReadControlStructures(0, nullptr);
  auto quick = ntfs_test::Open(before);
  quick.volume->ReadSuperblock();
  quick.volume->ReadControlStructures(1, nullptr);
  EXPECT_EQ(shot.freeBlocks, reference.volume->freeBlocks);
  EXPECT_EQ(shot.fileCount, reference.volume->fileCount);
  EXPECT_EQ(shot.directoryCount, reference.volume->directoryCount);
  EXPECT_EQ(shot.fileBytes, reference.volume->fileBytes);
  EXPECT_EQ(shot.extraLinks, reference.volume->extraLinks);
  EXPECT_EQ(shot.freeRecords, reference.volume->freeRecords);
  EXPECT_EQ(shot.requiredClusters, reference.volume->requiredClusters);
  EXPECT_EQ(shot.logClusters, reference.volume->logClusters);
  EXPECT_EQ(shot.flags, reference.volume->flags);
  Bitmap used;
  shot.GetBitmap(used);
  ASSERT_EQ(used.Size(), quick.volume->clusterBitmap.Size());
  EXPECT_TRUE(std::equal(used.Words(), used.Words() + used.WordCount(),
                         quick.volume->clusterBitmap.Words()));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
