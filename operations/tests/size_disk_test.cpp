// The size operations over the real engine and a file-backed disk of FAT16, raw and FAT32
// partitions: planned, applied through their own commit on a worker thread, and read back with
// sfdisk, fsck.fat, mtools and cmp.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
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
#include "operations/create_partition.h"
#include "operations/da_commit.h"
#include "operations/da_holder.h"
#include "operations/decrease.h"
#include "operations/engine_seam.h"
#include "operations/increase.h"
#include "operations/service_partition.h"
#include "testing/checker.h"

namespace dtest {
void PrintTo(const listed& p, std::ostream* out) {
  *out << "[" << p.start << "+" << p.size << " type " << std::hex << int(p.type) << std::dec << "]";
}
}  // namespace dtest

namespace DaProcessor {
namespace {

constexpr uint32_t kSector = 512;
constexpr uint32_t kCylinder = 16 * 63;
// FAT16 with a tree, raw seeded bytes, FAT32 with a tree, then free space.
constexpr uint32_t kFat16Start = 1008;
constexpr uint32_t kFat16Size = 16128;
constexpr uint32_t kRawStart = 17136;
constexpr uint32_t kRawSize = 2016;
constexpr uint32_t kFat32Start = 19152;
constexpr uint32_t kFat32Size = 100800;
constexpr uint32_t kFreeStart = kFat32Start + kFat32Size;
constexpr uint32_t kDiskSectors = kFreeStart + 40320;

std::string Offset(const std::string& image, uint32_t start) {
  return image + "@@" + std::to_string(uint64_t(start) * kSector);
}

void Must(const std::vector<std::string>& argv, const std::string& input = {}) {
  vtest::CheckerResult result = vtest::RunChecker(argv, input);
  EXPECT_EQ(result.exit_code, 0) << argv[0] << ": " << result.out << result.err;
}

void FillRandom(const std::string& image, uint32_t start, uint32_t sectors, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size_t(sectors) * kSector, '\0');
  for (char& byte : bytes) byte = char(random());
  std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(std::streamoff(start) * kSector);
  file.write(bytes.data(), std::streamsize(bytes.size()));
}

// A small tree of seeded files under dir.
void MakeTree(const std::filesystem::path& dir, uint32_t seed) {
  std::mt19937 random(seed);
  std::filesystem::create_directories(dir / "SUB" / "DEEP");
  const char* names[] = {"A.TXT", "SUB/B.BIN", "SUB/DEEP/C.BIN", "D.BIN"};
  for (const char* name : names) {
    std::string bytes(1000 + random() % 60000, '\0');
    for (char& byte : bytes) byte = char(random());
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
}

class SizeDiskTest : public dtest::ApplyTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    fsdrivers::RegisterProbes();
  }

  void SetUp() override {
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    for (const char* tool : {"mkfs.fat", "fsck.fat", "mcopy", "mlabel", "minfo", "cmp", "diff"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << "needs " << tool;
    tree_ = dir_ / "tree";
    MakeTree(tree_, 11);
  }

  // The fixture disk, its file systems known to the engine.
  stddisk* ThreePartitions() {
    const std::string table =
        "label: dos\nstart=" + std::to_string(kFat16Start) +
        ", size=" + std::to_string(kFat16Size) + ", type=6\nstart=" + std::to_string(kRawStart) +
        ", size=" + std::to_string(kRawSize) + ", type=da\nstart=" + std::to_string(kFat32Start) +
        ", size=" + std::to_string(kFat32Size) + ", type=c\n";
    stddisk* disk = Disk(table, kDiskSectors, [&](const std::string& image) {
      Must({"mkfs.fat", "-F", "16", "-s", "1", "--offset=" + std::to_string(kFat16Start), image,
            std::to_string(kFat16Size / 2)});
      Must({"mkfs.fat", "-F", "32", "-s", "1", "--offset=" + std::to_string(kFat32Start), image,
            std::to_string(kFat32Size / 2)});
      for (uint32_t start : {kFat16Start, kFat32Start})
        Must({"mcopy", "-s", "-i", Offset(image, start), (tree_ / "A.TXT").string(),
              (tree_ / "SUB").string(), (tree_ / "D.BIN").string(), "::/"});
      FillRandom(image, kRawStart, kRawSize, 5);
    });
    if (disk == nullptr) return nullptr;
    // As the file-system scan leaves them: recorded and probed, so that the engine knows what
    // each volume's contents need.
    for (holder* node : Partitions(disk)) {
      get_or_create_fs_record(node, nullptr, 1);
      da_command(51, node->get_handle());
      da_command(24, 0);
    }
    raw_ = Sectors(kRawStart, kRawSize);
    return disk;
  }

  std::string Sectors(uint32_t start, uint32_t count) {
    std::ifstream in(Image(0), std::ios::binary);
    in.seekg(std::streamoff(start) * kSector);
    std::string bytes(size_t(count) * kSector, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
  }

  // The partitions as the engine's model shows them now.
  static std::vector<dtest::listed> Modelled(stddisk* disk) {
    return dtest::ModelPartitions(*disk);
  }

  // The FAT volume at start is clean and holds the original tree.
  void ExpectFatIntact(const dtest::listed& at) {
    SCOPED_TRACE("FAT at " + std::to_string(at.start));
    vtest::CheckerResult check =
        vtest::RunChecker({"fsck.fat", "-n", Region(0, at.start, at.size)});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    std::filesystem::path copy = dir_ / ("copy" + std::to_string(at.start));
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    Must({"mcopy", "-s", "-n", "-i", Offset(Image(0), at.start), "::/A.TXT", "::/SUB", "::/D.BIN",
          copy.string()});
    Must({"diff", "-r", tree_.string(), copy.string()});
  }

  // A freshly made FAT volume: clean, with the label.
  void ExpectCleanAndLabelled(const dtest::listed& at, const std::string& label) {
    vtest::CheckerResult check =
        vtest::RunChecker({"fsck.fat", "-n", Region(0, at.start, at.size)});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    vtest::CheckerResult shown =
        vtest::RunChecker({"mlabel", "-s", "-i", Offset(Image(0), at.start), "::"});
    EXPECT_NE(shown.out.find(label), std::string::npos) << shown.out << shown.err;
  }

  // The FAT type the volume's boot sector names, as minfo reads it.
  void ExpectFatType(const dtest::listed& at, const std::string& type) {
    vtest::CheckerResult info =
        vtest::RunChecker({"minfo", "-i", Offset(Image(0), at.start), "::"});
    EXPECT_NE(info.out.find("disk type=\"" + type), std::string::npos) << info.out << info.err;
  }

  static DaPartition* PartitionItem(stddisk* disk, int i) {
    return new DaPartition(uint32_t(Partitions(disk)[size_t(i)]->get_handle()));
  }

  std::filesystem::path tree_;
  std::string raw_;
};

enum class Kind { kIncrease, kDecrease };

struct SizeCase {
  const char* name;
  Kind kind;
  int target;
  std::vector<int> listed;
  uint32_t requested;
  // How each partition's size changes: -1 smaller, 1 larger (the target's is exact), 0 not
  // smaller (a partition that only moves may take the few sectors up to its neighbour).
  std::vector<int> change;
};

const SizeCase kSizeCases[] = {
    {"FAT16 grows, FAT32 shrinks and moves", Kind::kIncrease, 0, {2}, 70560, {1, 0, -1}},
    {"FAT32 shrinks, FAT16 takes the room", Kind::kDecrease, 2, {0}, 80640, {1, 0, -1}},
    {"FAT32 grows into free space", Kind::kIncrease, 2, {}, 120960, {0, 0, 1}},
    {"FAT16 shrinks alone", Kind::kDecrease, 0, {}, 10080, {-1, 0, 0}},
};

class SizeCaseTest : public SizeDiskTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeCaseTest, TheAppliedLayoutIsThePlannedOneAndNothingIsLost) {
  const SizeCase& c = GetParam();
  stddisk* disk = ThreePartitions();
  ASSERT_TRUE(disk);
  std::vector<dtest::listed> before = dtest::SfdiskPartitions(Image(0));
  std::unique_ptr<SizeOperation> operation;
  if (c.kind == Kind::kIncrease) {
    operation = std::make_unique<Increase>();
  } else {
    operation = std::make_unique<Decrease>();
  }
  operation->SetTarget(PartitionItem(disk, c.target));
  for (int i : c.listed) operation->AddPartition(PartitionItem(disk, i));
  ASSERT_TRUE(operation->ComputeLimits());
  EXPECT_LE(operation->smallest_size(), c.requested);
  EXPECT_GE(operation->largest_size(), c.requested);
  operation->set_requested_size(uint64_t(c.requested) * kSector);
  ASSERT_TRUE(operation->Prepare());
  Engine().Command(da_cmd::kFinishPending, 0);
  std::vector<dtest::listed> planned = Modelled(disk);
  std::thread worker([&] { operation->Apply(); });
  worker.join();
  EXPECT_FALSE(operation->planned());
  std::vector<dtest::listed> made = dtest::SfdiskPartitions(Image(0));
  EXPECT_EQ(made, planned);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[size_t(c.target)].size, c.requested);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("partition " + std::to_string(i));
    if (c.change[i] == 0) {
      EXPECT_GE(made[i].size, before[i].size);
    } else {
      EXPECT_EQ(made[i].size > before[i].size ? 1 : -1, c.change[i]);
    }
    if (i > 0) {
      EXPECT_GE(made[i].start, made[i - 1].start + made[i - 1].size);
    }
  }
  EXPECT_LE(made[2].start + made[2].size, kDiskSectors);
  ExpectFatIntact(made[0]);
  ExpectFatIntact(made[2]);
  EXPECT_EQ(Sectors(made[1].start, kRawSize), raw_);
}

INSTANTIATE_TEST_SUITE_P(Applied, SizeCaseTest, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

constexpr uint32_t kServiceSize = 70560;

// The service partition cut at the disk's end out of the free space and both FAT volumes of the
// three partitions, sized by pick from the engine's limits, committed: the table on disk is the
// planned one, the moved volumes are clean and whole, the raw bytes unchanged. The partitions as
// made.
class ServiceDiskTest : public SizeDiskTest {
 protected:
  std::vector<dtest::listed> CommitService(
      CreateServicePartition& create, stddisk* disk,
      const std::function<uint32_t(const SizeOperation&)>& pick) {
    create.SetTarget(new DaDisk(uint32_t(computer_->handle), uint32_t(disk->handle)));
    create.AddPartition(PartitionItem(disk, 0));
    create.AddPartition(PartitionItem(disk, 2));
    if (!create.ComputeLimits()) {
      ADD_FAILURE() << "no limits";
      return {};
    }
    const uint32_t wanted = pick(create);
    SCOPED_TRACE("size " + std::to_string(wanted));
    EXPECT_LE(create.smallest_size(), wanted);
    EXPECT_GE(create.largest_size(), wanted);
    create.set_requested_size(uint64_t(wanted) * kSector);
    if (!create.Prepare()) {
      ADD_FAILURE() << "not planned";
      return {};
    }
    std::vector<dtest::listed> planned = Modelled(disk);
    std::thread([&] { create.Apply(); }).join();
    std::vector<dtest::listed> made = dtest::SfdiskPartitions(Image(0));
    EXPECT_EQ(made, planned);
    if (made.size() != 4u) {
      ADD_FAILURE() << made.size() << " partitions";
      return made;
    }
    const dtest::listed service = made[3];
    EXPECT_EQ(service.type, kServicePartitionType);
    // The engine fits the end to the disk's cylinder grid.
    EXPECT_LE(service.size, wanted);
    EXPECT_GE(service.size + kCylinder, wanted);
    EXPECT_GT(service.start + service.size + kCylinder, kDiskSectors);
    EXPECT_LE(service.start + service.size, kDiskSectors);
    ExpectFatIntact(made[0]);
    ExpectFatIntact(made[2]);
    EXPECT_EQ(Sectors(made[1].start, kRawSize), raw_);
    ExpectCleanAndLabelled(service, "VELMORA SH");
    ExpectFatType(service, "FAT32");
    return made;
  }
};

// Known as the program's own once the marker is there, then deleted with its room handed back.
TEST_F(ServiceDiskTest, ServicePartitionIsMadeCheckedAndGivenBack) {
  stddisk* disk = ThreePartitions();
  ASSERT_TRUE(disk);
  CreateServicePartition create(fsdrivers::OpenFatVolume);
  const std::vector<dtest::listed> made =
      CommitService(create, disk, [](const SizeOperation&) { return kServiceSize; });
  ASSERT_EQ(made.size(), 4u);
  const dtest::listed service = made[3];

  EXPECT_FALSE(create.Verify());
  Must({"mcopy", "-i", Offset(Image(0), service.start), "-",
        "::/7E2F0537_E793_4461_B7B6_73A47574E9C1"},
       "");
  EXPECT_TRUE(create.Verify());

  DeleteServicePartition remove;
  std::vector<holder*> partitions = Partitions(disk);
  ASSERT_EQ(partitions.size(), 4u);
  remove.SetTarget(new DaPartition(uint32_t(partitions[3]->get_handle())));
  remove.AddPartition(PartitionItem(disk, 2));
  ASSERT_TRUE(remove.Prepare());
  const std::vector<dtest::listed> planned = Modelled(disk);
  std::thread([&] { remove.Apply(); }).join();
  std::vector<dtest::listed> left = dtest::SfdiskPartitions(Image(0));
  EXPECT_EQ(left, planned);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_GT(left[2].size, made[2].size + kServiceSize - 2016);
  ExpectFatIntact(left[0]);
  ExpectFatIntact(left[2]);
}

// The least size and the largest: the shrunk volumes must still reach their planned places
// once they have moved down, and the new partition the disk's end.
class ServiceExtremesTest : public ServiceDiskTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ServiceExtremesTest, TheCommittedLayoutIsThePlannedOne) {
  stddisk* disk = ThreePartitions();
  ASSERT_TRUE(disk);
  CreateServicePartition create(fsdrivers::OpenFatVolume);
  const bool largest = GetParam();
  CommitService(create, disk, [&](const SizeOperation& operation) {
    return largest ? operation.largest_size() : operation.smallest_size();
  });
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServiceExtremesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Largest" : "Least"; });

// Create on the free space after the three partitions: FAT32, the default kind, is too large
// for it, so the next kind of the list, FAT12/16, is taken; the label comes through the label
// control, and a commit makes the partition.
TEST_F(SizeDiskTest, CreateTakesTheFirstKindThatFitsAndRecordsItLabelled) {
  stddisk* disk = ThreePartitions();
  ASSERT_TRUE(disk);
  FsManager manager;
  Create create(&manager);
  Engine().Command(da_cmd::kSelectDisk, disk->handle);
  Engine().Command(da_cmd::kSelectBySector, kFreeStart);
  ASSERT_TRUE(create.ChooseFileSystem());
  EXPECT_EQ(Engine().Query(da_qry::kFsType), 8);
  create.FindControl(kCreateLabelControl)->SetText(u"NEW ONE");
  create.Record();

  Commit commit;
  commit.Begin(false);
  std::thread([] { Engine().CommitJournal(); }).join();
  commit.End();
  EXPECT_EQ(commit.EndState(), 5u);
  std::vector<dtest::listed> made = dtest::SfdiskPartitions(Image(0));
  // The engine's default there is a logical partition, inside an extended one.
  ASSERT_EQ(made.size(), 5u);
  const dtest::listed created = made[4];
  EXPECT_GE(created.start, kFreeStart);
  EXPECT_LE(created.start + created.size, kDiskSectors);
  EXPECT_TRUE(created.type == 0x06 || created.type == 0x0E) << int(created.type);
  ExpectCleanAndLabelled(created, "NEW ONE");
  ExpectFatType(created, "FAT16");
  ExpectFatIntact(made[0]);
  ExpectFatIntact(made[2]);
}

// Cancels the run at its k-th progress record, from the engine's own thread.
class CancelAt : public Commit {
 public:
  explicit CancelAt(int k) : k_(k) {}
  void OnProgress(uint32_t done, uint32_t total) override {
    Commit::OnProgress(done, total);
    if (++records == k_) Cancel();
  }
  int records = 0;

 private:
  int k_;
};

// An Increase that moves the raw partition and moves and shrinks the FAT32 volume, cancelled at
// points spread over the run: whatever was done, the table reads back valid and every FAT volume
// is clean with its whole tree, the raw bytes unchanged.
TEST_F(SizeDiskTest, CancelAtAnyPointLosesNothing) {
  // A whole run gives 25 progress records; a cancel takes effect before the next journal entry.
  for (int k : {1, 7, 13, 19, 24}) {
    SCOPED_TRACE("cancelled at progress record " + std::to_string(k));
    if (k != 1) {
      TearDown();
      SetUp();
    }
    stddisk* disk = ThreePartitions();
    ASSERT_TRUE(disk);
    Increase increase;
    increase.SetTarget(PartitionItem(disk, 0));
    increase.AddPartition(PartitionItem(disk, 2));
    ASSERT_TRUE(increase.ComputeLimits());
    increase.set_requested_size(uint64_t(70560) * kSector);
    ASSERT_TRUE(increase.Prepare());
    CancelAt commit(k);
    commit.Begin(false);
    std::thread([] { Engine().CommitJournal(); }).join();
    commit.End();
    EXPECT_EQ(commit.EndState(), 4u);
    vtest::CheckerResult dump = vtest::RunChecker({"sfdisk", "-d", Image(0)});
    EXPECT_EQ(dump.exit_code, 0) << dump.err;
    std::vector<dtest::listed> made = dtest::SfdiskPartitions(Image(0));
    ASSERT_EQ(made.size(), 3u);
    ExpectFatIntact(made[0]);
    ExpectFatIntact(made[2]);
    EXPECT_EQ(Sectors(made[1].start, kRawSize), raw_);
  }
}

// The service partition on free space alone: at its least size and at a larger one, on a disk of
// whole cylinders and on one whose partial tail cylinder is a free block too small for it.
struct ServiceFitCase {
  const char* name;
  uint32_t disk_sectors;
  uint32_t used_start;
  bool largest;  // the most the engine offers, else the least
};

const ServiceFitCase kServiceFitCases[] = {
    {"LeastOnWholeCylinders", 81 * kCylinder, kFat16Start, false},
    {"LargestOnWholeCylinders", 81 * kCylinder, kFat16Start, true},
    {"LeastWithPartialTail", 81920, kFat16Start, false},
    {"LargestWithPartialTail", 81920, kFat16Start, true},
    {"LeastAfterMiBAligned", 81920, 2048, false},
    {"LargestAfterMiBAligned", 81920, 2048, true},
};

class ServiceFitTest : public SizeDiskTest, public ::testing::WithParamInterface<ServiceFitCase> {};

TEST_P(ServiceFitTest, ServicePartitionFitsInTheFreeSpace) {
  const ServiceFitCase& c = GetParam();
  constexpr uint32_t kUsedEnd = 10240;
  const std::string table = "label: dos\nstart=" + std::to_string(c.used_start) +
                            ", size=" + std::to_string(kUsedEnd - c.used_start) + ", type=6\n";
  stddisk* disk = Disk(table, c.disk_sectors, [&](const std::string& image) {
    Must({"mkfs.fat", "-F", "16", "-s", "1", "--offset=" + std::to_string(c.used_start), image,
          std::to_string((kUsedEnd - c.used_start) / 2)});
  });
  ASSERT_TRUE(disk);
  CreateServicePartition create(fsdrivers::OpenFatVolume);
  create.SetTarget(new DaDisk(uint32_t(computer_->handle), uint32_t(disk->handle)));
  ASSERT_TRUE(create.ComputeLimits());
  uint32_t wanted = c.largest ? create.largest_size() : create.smallest_size();
  create.set_requested_size(uint64_t(wanted) * kSector);
  ASSERT_TRUE(create.Prepare());
  std::thread([&] { create.Apply(); }).join();
  std::vector<dtest::listed> made = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(made.size(), 2u);
  const dtest::listed service = made[1];
  EXPECT_EQ(service.type, kServicePartitionType);
  EXPECT_GE(service.start, made[0].start + made[0].size);
  EXPECT_LE(service.start + service.size, c.disk_sectors);
  EXPECT_GE(service.size + kCylinder, wanted);
  ExpectCleanAndLabelled(service, "VELMORA SH");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServiceFitTest, ::testing::ValuesIn(kServiceFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace DaProcessor
