// Block copies between two devices read the next batch while writers write the last one. Such a
// copy must write what the same copy writes on one device, where every batch is written at once,
// in order, on the calling thread: the target regions are compared byte by byte (time stamps of
// the copies' own seconds aside), for each processor that hands its batches to the write-behind,
// and the target must be flushed after its last write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/tests/pattern.h"
#include "fsproc/tests/region_record.h"
#include "fsproc/xfs/xfs_processor.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::Region;
using resizer::ErrorText;
using resizer::PartitionParameters;
constexpr auto Record = fsproc_test::RegionRecord;
constexpr uint32_t kSector = 512;

using fsproc_test::Pattern;

std::string RunTool(const std::vector<std::string>& argv) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  return result.exit_code == 0 ? "" : argv[0] + ": " + result.out + result.err;
}

// A few files, one larger than several batches, in folder.
std::string WriteTree(const std::string& folder) {
  std::filesystem::create_directories(folder + "/sub");
  for (int i = 0; i < 30; ++i)
    vtest::WriteFileBytes(folder + "/file" + std::to_string(i), Pattern(2000 + 1013 * i, i));
  vtest::WriteFileBytes(folder + "/sub/big", Pattern(9 << 20, 77));
  return folder;
}

// An empty (sparse) image file of sectors.
std::string EmptyImage(const std::string& path, uint64_t sectors) {
  vtest::WriteFileBytes(path, "");
  std::filesystem::resize_file(path, sectors * kSector);
  return path;
}

struct Kind {
  const char* name;
  uint32_t type;
  uint32_t sectors;
  std::vector<const char*> tools;
  void (*registerProcessor)();
  // Makes the filled volume at image (sectors long already); an empty text on success.
  std::function<std::string(const std::string& image, const std::string& work)> make;
};

const Kind kKinds[] = {
    {"Ext3",
     resizer::kFsExt3,
     65536,
     {"mke2fs"},
     resizer::RegisterExt3fsProcessor,
     [](const std::string& image, const std::string& work) {
       return RunTool({"mke2fs", "-q", "-F", "-t", "ext3", "-I", "128", "-O",
                       "^resize_inode,^dir_nlink,^extra_isize,^huge_file,^metadata_csum,^64bit,"
                       "^flex_bg,^extent",
                       "-b", "1024", "-d", WriteTree(work + "/tree"), image});
     }},
    {"Fat16",
     resizer::kFsFat16,
     65536,
     {"mkfs.fat", "mcopy"},
     resizer::RegisterFATProcessors,
     [](const std::string& image, const std::string& work) {
       std::string failed = RunTool({"mkfs.fat", "-F", "16", "-s", "4", image});
       if (failed.empty()) {
         failed = RunTool({"env", "MTOOLS_SKIP_CHECK=1", "mcopy", "-s", "-i", image,
                           WriteTree(work + "/tree"), "::/"});
       }
       return failed;
     }},
    {"Ntfs",
     resizer::kFsNtfs,
     65536,
     {"mkntfs"},
     resizer::RegisterNTFSProcessor,
     [](const std::string& image, const std::string&) {
       return RunTool({"mkntfs", "-F", "-Q", "-q", "-c", "4096", image});
     }},
    {"Xfs",
     resizer::kFsXfs,
     614400,
     {"mkfs.xfs"},
     resizer::RegisterXFSProcessor,
     [](const std::string& image, const std::string&) {
       return RunTool(
           {"mkfs.xfs", "-q", "-f", "-m", "crc=0", "-n", "ftype=0", "-s", "size=512", image});
     }},
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// Seconds from first to last: the copies' time stamps.
struct TimeWindow {
  std::time_t first;
  std::time_t last;
  bool Holds(uint32_t stamp) const { return stamp >= first && stamp <= last; }
};

uint32_t Word(const std::vector<char>& bytes, size_t at) {
  uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, 4);  // little-endian hosts only, as the processors
  return word;
}

// The first byte offset at which count bytes from offset (a multiple of 4) differ between two
// files, or -1. An aligned 32-bit word that holds a time stamp of the window in both files may
// differ: the two copies need not run within one second.
int64_t FirstDifference(const std::string& a, const std::string& b, uint64_t offset, uint64_t count,
                        TimeWindow window) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  fa.seekg(std::streamoff(offset));
  fb.seekg(std::streamoff(offset));
  std::vector<char> ba(1 << 20), bb(1 << 20);
  for (uint64_t done = 0; done < count;) {
    const auto n = std::streamsize(std::min<uint64_t>(ba.size(), count - done));
    if (!fa.read(ba.data(), n) || !fb.read(bb.data(), n)) return int64_t(offset + done);
    // memcmp first: the test code is built without optimisation.
    for (size_t at = 0; std::memcmp(ba.data() + at, bb.data() + at, size_t(n) - at) != 0;) {
      at =
          size_t(std::mismatch(ba.begin() + long(at), ba.begin() + n, bb.begin() + long(at)).first -
                 ba.begin());
      at -= at % 4;
      if (at + 4 > size_t(n) || !window.Holds(Word(ba, at)) || !window.Holds(Word(bb, at)))
        return int64_t(offset + done + at);
      at += 4;
    }
    done += uint64_t(n);
  }
  return -1;
}

std::string Copy(vtest::FileDisk& from, vtest::FileDisk& to, uint32_t type, uint32_t sectors) {
  PartitionParameters source = Record(from, Region{0, sectors});
  source.fsType = type;
  if (ErrorText failed = resizer::GetPartitionParameters(source))
    return resizer::ErrorDescription(failed);
  PartitionParameters target = Record(to, Region{sectors, sectors});
  resizer::FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = type;
  uint8_t changed = 0;
  const ErrorText failed = resizer::CopyPartition(target, source, format, &changed);
  return failed ? resizer::ErrorDescription(failed) : "";
}

class BlockCopyApart : public testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    for (const char* tool : GetParam().tools)
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " missing";
    GetParam().registerProcessor();
  }
  vtest::TempDir dir;
};

// The copy onto the second half of one image and the copy into another image's second half.
TEST_P(BlockCopyApart, WritesTheBytesOfTheCopyOnOneDevice) {
  const Kind& kind = GetParam();
  const std::string volume = EmptyImage(dir / "volume.img", kind.sectors);
  ASSERT_EQ(kind.make(volume, dir.path()), "");
  const std::string one = dir / "one.img";
  const std::string two = dir / "two.img";
  ASSERT_EQ(RunTool({"cp", "--sparse=always", volume, one}), "");
  std::filesystem::resize_file(one, uint64_t{2} * kind.sectors * kSector);
  EmptyImage(two, uint64_t{2} * kind.sectors);
  TimeWindow window{std::time(nullptr), 0};
  {
    auto disk = vtest::FileDisk::OpenImage(one);
    ASSERT_TRUE(disk);
    ASSERT_EQ(Copy(*disk, *disk, kind.type, kind.sectors), "");
  }
  std::set<std::thread::id> writers;  // the disk calls its hook under its request lock
  auto source = vtest::FileDisk::OpenImage(volume, kSector, true);
  auto target = vtest::FileDisk::OpenImage(two);
  ASSERT_TRUE(source && target);
  target->on_device_op = [&](const vtest::FileDisk::Call& call, const void*) {
    if (call.op == kSectorWrite) writers.insert(std::this_thread::get_id());
  };
  ASSERT_EQ(Copy(*source, *target, kind.type, kind.sectors), "");
  window.last = std::time(nullptr);
  target->on_device_op = nullptr;
  EXPECT_GE(target->flushes(), 1u);
  EXPECT_EQ(target->written_before_last_flush(), target->sectors_written());
  target.reset();

  EXPECT_EQ(FirstDifference(one, two, uint64_t{kind.sectors} * kSector,
                            uint64_t{kind.sectors} * kSector, window),
            -1);
  // The batches went to writers of their own.
  EXPECT_TRUE(writers.size() > 1 || !writers.contains(std::this_thread::get_id()));
}

// A write that fails half-way through the copy between two devices: the copy ends with the write
// error, whichever writer met it and however many parts were still queued, and the target is not
// flushed as a finished copy would be.
TEST_P(BlockCopyApart, AWriteThatFailsHalfWayEndsTheCopyWithTheWriteError) {
  const Kind& kind = GetParam();
  const std::string volume = EmptyImage(dir / "volume.img", kind.sectors);
  ASSERT_EQ(kind.make(volume, dir.path()), "");
  auto source = vtest::FileDisk::OpenImage(volume, kSector, true);
  ASSERT_TRUE(source);
  // The sectors a sound copy writes, in the order the writers reach them.
  std::vector<uint32_t> written;
  {
    auto target = vtest::FileDisk::OpenImage(EmptyImage(dir / "sound.img", 2 * kind.sectors));
    ASSERT_TRUE(target);
    target->on_device_op = [&](const vtest::FileDisk::Call& call, const void*) {
      if (call.op == kSectorWrite) written.push_back(call.first);
    };
    ASSERT_EQ(Copy(*source, *target, kind.type, kind.sectors), "");
  }
  ASSERT_GT(written.size(), 2u);
  std::sort(written.begin(), written.end());
  auto target = vtest::FileDisk::OpenImage(EmptyImage(dir / "failed.img", 2 * kind.sectors));
  ASSERT_TRUE(target);
  target->FailWrites(written[written.size() / 2]);
  EXPECT_EQ(Copy(*source, *target, kind.type, kind.sectors),
            resizer::ErrorDescription(resizer::kWriteError));
  EXPECT_EQ(target->flushes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Processors, BlockCopyApart, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) { return info.param.name; });

}  // namespace

}  // namespace VELMORA_TEST_FILE
