// The volume writer over a real directory (volume sizes, names, tables, the callback's questions,
// cleanup) and over a file space double where a medium must refuse, fail or pad.

#include "imaging/fwriter/multi_file_archive_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/control_request.h"
#include "files/posix_dir.h"
#include "imaging/fwriter/file_space.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/temp_dir.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using vtest::AskLog;
using vtest::ParseVolume;
using vtest::PatternBytes;
using vtest::Recording;

std::set<std::string> FilesIn(const std::string& path) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    names.insert(entry.path().filename());
  return names;
}

// Writes the bytes in pieces of the given size; false when a piece is not taken whole.
bool WriteInPieces(o_file& file, const std::string& bytes, size_t piece) {
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const auto length = uint32_t(std::min(piece, bytes.size() - at));
    uint32_t done = 0;
    file.write(bytes.data() + at, length, done);
    if (done != length || file.last_error != fe_none) return false;
  }
  return true;
}

std::unique_ptr<MultiFileArchiveWriter> LocalWriter(const std::string& path, uint64_t limit,
                                                    uint32_t bufferSize, AskLog& log) {
  return std::make_unique<MultiFileArchiveWriter>(
      CreateFileSpace(std::make_unique<posix_dir>(path), limit), u"img.x", Recording(log),
      bufferSize);
}

// ---- Volume sizes and tables in a real directory ----

struct SplitCase {
  const char* what;
  size_t archiveSize;
  uint64_t limit;
  std::vector<size_t> volumeSizes;  // one volume: renamed to the base name
  std::vector<uint64_t> table;
};

const SplitCase kSplitCases[] = {
    {"a small archive", 100, kNoVolumeLimit, {124}, {100}},
    {"volumes end at the limit", 5000, 2000, {2000, 2000, 1064}, {1988, 1988, 1024}},
    {"the tail does not fit: the last volume holds the table only",
     5956,
     2000,
     {2000, 2000, 2000, 48},
     {1988, 1988, 1980, 0}},
    {"the tail does not fit: the last volume holds two bytes of data",
     5966,
     2000,
     {2000, 2000, 2000, 50},
     {1988, 1988, 1988, 2}},
    {"a limit below the minimum volume size", 3000, 1000, {1024, 1024, 1016}, {1012, 1012, 976}},
    {"an empty archive", 0, kNoVolumeLimit, {24}, {0}},
};

// The archive is written through the factory's 4 MiB buffer and through small ones, in pieces of
// odd sizes, so volumes change during writes as well as while finishing.
TEST(MultiFileArchiveWriter, SplitsAnArchiveIntoVolumesEndingWithTheTable) {
  for (const SplitCase& c : kSplitCases) {
    for (uint32_t bufferSize : {0u, 4096u, 700u, 64u}) {
      SCOPED_TRACE(std::string(c.what) + ", buffer " + std::to_string(bufferSize));
      vtest::TempDir temp;
      AskLog log;
      const std::string archive = PatternBytes(c.archiveSize);
      {
        posix_dir directory(temp.path());
        std::unique_ptr<o_file> writer =
            bufferSize == 0
                ? CreateMultiFileArchiveWriter(directory, u"img.x", Recording(log), c.limit)
                : LocalWriter(temp.path(), c.limit, bufferSize, log);
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(WriteInPieces(*writer, archive, 333));
        writer->flush();
        ASSERT_EQ(writer->last_error, fe_none);
      }
      EXPECT_EQ(log, (AskLog{{1, 0}})) << "asked only before volume 1";

      const auto count = uint32_t(c.volumeSizes.size());
      auto nameOf = [&](uint32_t n) {
        return count == 1 ? "img.x" : "img" + std::to_string(n) + ".x";
      };
      std::set<std::string> names;
      for (uint32_t n = 1; n <= count; ++n) names.insert(nameOf(n));
      ASSERT_EQ(FilesIn(temp.path()), names);

      std::vector<vtest::ParsedVolume> volumes;
      for (uint32_t n = 1; n <= count; ++n) {
        const std::string bytes = vtest::ReadFileBytes(temp / nameOf(n));
        EXPECT_EQ(bytes.size(), c.volumeSizes[n - 1]) << "volume " << n;
        volumes.push_back(ParseVolume(bytes, n == count ? count : 0));
        EXPECT_EQ(volumes.back().header.magic, kNumberedSetMagic);
        EXPECT_EQ(volumes.back().header.volumeNumber, n);
        EXPECT_EQ(volumes.back().header.setId, volumes.front().header.setId);
      }
      ASSERT_TRUE(volumes.back().trailer);
      ASSERT_EQ(volumes.back().table, c.table);
      std::string joined;
      for (uint32_t n = 0; n < count; ++n) joined += volumes[n].body.substr(0, c.table[n]);
      EXPECT_TRUE(joined == archive) << "the data parts make the archive";
    }
  }
}

TEST(MultiFileArchiveWriter, WritingAfterFinishFailsAndChangesNothing) {
  vtest::TempDir temp;
  AskLog log;
  posix_dir directory(temp.path());
  auto writer = CreateMultiFileArchiveWriter(directory, u"img.x", Recording(log), kNoVolumeLimit);
  ASSERT_NE(writer, nullptr);
  ASSERT_TRUE(WriteInPieces(*writer, PatternBytes(100), 100));
  writer->flush();
  ASSERT_EQ(writer->last_error, fe_none);
  const std::string finished = vtest::ReadFileBytes(temp / "img.x");

  uint32_t done = 1;
  writer->write("more", 4, done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(writer->last_error, fe_not_supported);
  writer->last_error = fe_none;
  writer->flush();  // finishing again does nothing
  EXPECT_EQ(writer->last_error, fe_none);
  writer.reset();
  EXPECT_EQ(vtest::ReadFileBytes(temp / "img.x"), finished);
  EXPECT_EQ(log.size(), 1u);
}

TEST(MultiFileArchiveWriter, FileSpaceTakesNoPaddingRequest) {
  vtest::TempDir temp;
  AskLog log;
  posix_dir directory(temp.path());
  auto writer = CreateMultiFileArchiveWriter(directory, u"img.x", Recording(log), kNoVolumeLimit);
  ASSERT_NE(writer, nullptr);
  wpad_request padding;
  padding.count = 7;
  writer->control(&padding);
  EXPECT_EQ(writer->last_error, fe_not_supported);
  EXPECT_EQ(padding.count, 0u);
}

TEST(MultiFileArchiveWriter, CancelAtTheFirstQuestionCreatesNothing) {
  vtest::TempDir temp;
  AskLog log;
  auto writer = std::make_unique<MultiFileArchiveWriter>(
      CreateFileSpace(std::make_unique<posix_dir>(temp.path()), kNoVolumeLimit), u"img.x",
      Recording(log, [](uint32_t, int32_t) { return int(fe_cancelled); }), 64);
  EXPECT_FALSE(WriteInPieces(*writer, PatternBytes(200), 200));
  EXPECT_EQ(writer->last_error, fe_cancelled);
  writer.reset();
  EXPECT_EQ(log, (AskLog{{1, 0}}));
  EXPECT_TRUE(FilesIn(temp.path()).empty());
}

TEST(MultiFileArchiveWriter, StaleArchiveUnderTheBaseNameIsReplaced) {
  vtest::TempDir temp;
  vtest::WriteFileBytes(temp / "img.x",
                        "an old single-volume archive, longer than the new one will be");
  AskLog log;
  {
    posix_dir directory(temp.path());
    auto writer = CreateMultiFileArchiveWriter(directory, u"img.x", Recording(log), 2000);
    ASSERT_TRUE(WriteInPieces(*writer, PatternBytes(3000), 3000));
    writer->flush();
    ASSERT_EQ(writer->last_error, fe_none);
  }
  EXPECT_EQ(FilesIn(temp.path()), (std::set<std::string>{"img1.x", "img2.x"}));
}

// Limit 2000 and a 1000-byte buffer: the 3000 bytes fill volume 1 and open volume 2. Files of
// other names stay.
TEST(MultiFileArchiveWriter, DestroyedUnfinishedDeletesTheVolumesItWrote) {
  vtest::TempDir temp;
  vtest::WriteFileBytes(temp / "other.x", "not ours");
  AskLog log;
  auto writer = LocalWriter(temp.path(), 2000, 1000, log);
  ASSERT_TRUE(WriteInPieces(*writer, PatternBytes(3000), 500));
  ASSERT_EQ(FilesIn(temp.path()), (std::set<std::string>{"img1.x", "img2.x", "other.x"}));
  writer.reset();
  EXPECT_EQ(FilesIn(temp.path()), (std::set<std::string>{"other.x"}));
}

// ---- Over a file space double ----

// Volumes in memory. Each volume opened takes at most the next capacity in line (then comes up
// short without an error), or fails with writeError once it holds failAt bytes.
struct Medium {
  std::map<std::u16string, std::string> files;
  std::vector<std::string> events;
  std::vector<uint64_t> capacities;  // per opened volume, in order; unlimited past the list
  uint64_t failAt = UINT64_MAX;
  int32_t writeError = fe_write;
  uint32_t blockSize = 1;
  uint32_t paddingWanted = 0;
  size_t opened = 0;
};

std::string Narrow(const char16_t* name) {
  return std::string(name, name + std::char_traits<char16_t>::length(name));
}

class MemoryVolume : public o_file {
 public:
  MemoryVolume(Medium& medium, std::u16string name, uint64_t capacity)
      : medium_(medium), name_(std::move(name)), capacity_(capacity) {}
  void write(const void* buffer, uint32_t length, uint32_t& done) override {
    std::string& file = medium_.files[name_];
    done = uint32_t(
        std::min<uint64_t>(length, capacity_ - std::min<uint64_t>(capacity_, file.size())));
    if (file.size() + done > medium_.failAt) {
      done = uint32_t(medium_.failAt - std::min<uint64_t>(medium_.failAt, file.size()));
      last_error = medium_.writeError;
    }
    file.append(static_cast<const char*>(buffer), done);
  }
  bool Full() const { return medium_.files[name_].size() >= capacity_; }

 private:
  Medium& medium_;
  std::u16string name_;
  uint64_t capacity_;
};

class MemorySpace : public ExtendedFileSpace {
 public:
  explicit MemorySpace(Medium& medium) : medium_(medium) {}
  void PrepareMedium() override { medium_.events.push_back("prepare"); }
  void FinishMedium() override { medium_.events.push_back("finish"); }
  void ReleaseMedium() override { medium_.events.push_back("release"); }
  std::unique_ptr<o_file> OpenVolume(const char16_t* name, uint64_t, uint64_t) override {
    medium_.events.push_back("open " + Narrow(name));
    const uint64_t capacity = medium_.opened < medium_.capacities.size()
                                  ? medium_.capacities[medium_.opened]
                                  : UINT64_MAX;
    ++medium_.opened;
    medium_.files[name].clear();
    return std::make_unique<MemoryVolume>(medium_, name, capacity);
  }
  bool CloseVolume(std::unique_ptr<o_file> volume) override {
    const bool full = static_cast<MemoryVolume&>(*volume).Full();
    medium_.events.push_back(full ? "close full" : "close");
    return full;
  }
  void DeleteVolume(const char16_t* name) override {
    medium_.events.push_back("delete " + Narrow(name));
    if (medium_.files.erase(name) == 0) last_error = fe_not_found;
  }
  void RenameVolume(const char16_t* oldName, const char16_t* newName) override {
    medium_.events.push_back("rename " + Narrow(oldName) + " " + Narrow(newName));
    auto node = medium_.files.extract(oldName);
    node.key() = newName;
    medium_.files.insert(std::move(node));
  }
  uint32_t BlockSize() override { return medium_.blockSize; }
  bool CanPad() override { return medium_.paddingWanted > 0; }
  uint32_t PaddingWanted() override { return medium_.paddingWanted; }

 private:
  Medium& medium_;
};

std::unique_ptr<MultiFileArchiveWriter> MemoryWriter(Medium& medium, AskLog& log,
                                                     uint32_t bufferSize = 4096) {
  return std::make_unique<MultiFileArchiveWriter>(std::make_unique<MemorySpace>(medium), u"img.x",
                                                  Recording(log), bufferSize);
}

TEST(MultiFileArchiveWriter, FirstVolumeRefusedAsFullIsDeletedAndAskedForAgain) {
  Medium medium;
  medium.capacities = {500};  // fewer than 1024 bytes: no usable volume
  AskLog log;
  auto writer = MemoryWriter(medium, log);
  const std::string archive = PatternBytes(5000);
  ASSERT_TRUE(WriteInPieces(*writer, archive, 5000));
  writer->flush();
  ASSERT_EQ(writer->last_error, fe_none);
  EXPECT_EQ(log, (AskLog{{1, 0}, {1, fe_disk_full}}));
  EXPECT_EQ(medium.events, (std::vector<std::string>{
                               "release", "prepare", "delete img.x", "open img1.x", "close full",
                               "delete img1.x", "release", "prepare", "delete img.x", "open img1.x",
                               "close", "rename img1.x img.x", "finish"}));
  ASSERT_EQ(medium.files.size(), 1u);
  const vtest::ParsedVolume volume = ParseVolume(medium.files[u"img.x"], 1);
  EXPECT_EQ(volume.table, std::vector<uint64_t>{5000});
  EXPECT_TRUE(volume.body.substr(0, 5000) == archive);
}

TEST(MultiFileArchiveWriter, FailureOnAVolumeHoldingDataEndsTheWriteAndDestructionCleansUp) {
  Medium medium;
  medium.failAt = 3000;
  AskLog log;
  auto writer = MemoryWriter(medium, log, 1024);
  EXPECT_FALSE(WriteInPieces(*writer, PatternBytes(8000), 8000));
  EXPECT_EQ(writer->last_error, fe_write);
  EXPECT_EQ(log, (AskLog{{1, 0}})) << "no question after a failure on a volume with data";
  EXPECT_EQ(medium.files.count(u"img1.x"), 1u) << "kept until the writer goes";
  writer->last_error = fe_none;
  writer.reset();
  EXPECT_TRUE(medium.files.empty());
}

// Block size 512, buffer 4096: 5000 bytes leave one block written and 916 bytes buffered. Of
// 1000 bytes of padding wanted, 620 complete the buffer to three blocks, which are written; the
// remaining 380 would not make a whole block.
TEST(MultiFileArchiveWriter, PaddingGoesOutInWholeBlocksAndCountsWhatReachedTheMedium) {
  Medium medium;
  medium.blockSize = 512;
  medium.paddingWanted = 1000;
  AskLog log;
  auto writer = MemoryWriter(medium, log);
  wpad_request early;
  writer->control(&early);
  EXPECT_EQ(early.count, 0u) << "no volume open yet";

  const std::string archive = PatternBytes(5000);
  ASSERT_TRUE(WriteInPieces(*writer, archive, 5000));
  wpad_request padding;
  writer->control(&padding);
  ASSERT_EQ(writer->last_error, fe_none);
  EXPECT_EQ(padding.count, 620u);
  EXPECT_EQ(medium.files[u"img1.x"].size(), 4096u + 1536u);

  writer->flush();
  ASSERT_EQ(writer->last_error, fe_none);
  const std::string& bytes = medium.files[u"img.x"];
  EXPECT_EQ(bytes.size() % 512, 0u);
  const vtest::ParsedVolume volume = ParseVolume(bytes, 1);
  ASSERT_TRUE(volume.trailer);
  EXPECT_EQ(volume.table, std::vector<uint64_t>{5620});
  EXPECT_TRUE(volume.body.substr(0, 5620) == archive + std::string(620, '\0'));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
