// An append cut short. A real appender runs in a child process that kills itself at set points of
// its writes; the archive must then open at its last whole state, pass its own check, restore its
// earlier backup equal, take the next append and satisfy the independent checker. Files laid out
// by hand show that only a whole state that an append mark names is ever opened.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/message_catalogue.h"
#include "core/string.h"
#include "fsproc/fsnone/no_fs_processor.h"
#include "fsproc/generic/memory_guard.h"
#include "imaging/archive/append_mark.h"
#include "imaging/archive/archive_format.h"
#include "imaging/backup/backup_image_appender.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_opener.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/tests/fat_volume.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/partition_archive_fixture.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/host_file.h"
#include "testing/mem_file.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::ErrorText;
using vtest::FatVolume;
using vtest::Text;
using Bytes = std::vector<uint8_t>;

#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

Bytes FileBytes(const std::string& path) { return vtest::ReadFileVector(path); }

void WriteBytes(const std::string& path, const Bytes& bytes) {
  vtest::WriteFileVector(path, bytes);
}

std::string RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = char(random());
  return bytes;
}

// What reaches the log while it lives, with the catalogue loaded and the level at debug.
class LogCapture {
 public:
  struct Line {
    int32_t level;
    std::string text;
  };

  LogCapture() : savedLevel_(Processor::GetLogLevel()) {
    if (!LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE))
      throw std::runtime_error("catalogue not loaded");
    lines().clear();
    Processor::SetLogLevel(Processor::kLogDebug);
    Processor::AddLogCallback16(Collect);
  }
  ~LogCapture() {
    Processor::RemoveLogCallback16(Collect);
    Processor::SetLogLevel(savedLevel_);
  }
  static std::vector<Line>& lines() {
    static std::vector<Line> captured;
    return captured;
  }

 private:
  static void Collect(int32_t level, uint16_t, uint16_t, const char16_t* text, intptr_t, intptr_t) {
    std::string utf8;
    Processor::String(text).toUTF8String(utf8);
    lines().push_back({level, utf8});
  }

  int32_t savedLevel_;
};

std::unique_ptr<BackupImageReader> OpenReader(const std::string& path) {
  std::unique_ptr<BackupImageReader> reader;
  const ErrorText error =
      OpenBackupImageReader(std::make_unique<vtest::HostFile>(path, true), reader);
  if (error) throw std::runtime_error("archive not opened: " + Text(error));
  return reader;
}

// Whether the partition item reads back as the image.
bool ItemHolds(BackupImageReader& reader, uint32_t index, const Bytes& image) {
  std::unique_ptr<simpledisk> stream = reader.OpenPartitionStream(index);
  if (!stream) return false;
  Bytes stored(image.size());
  uint32_t done = 0;
  return stream->sector_op(kSectorRead, 0, stored.data(),
                           uint32_t(image.size() / FatVolume::kSectorSize), done) &&
         stored == image;
}

// ---- A real appender, killed ----

// A host file whose process dies once limit bytes have been written through it: the write that
// crosses the limit puts only the bytes below it into the file.
class KillingFile : public vtest::HostFile {
 public:
  KillingFile(const std::string& path, uint64_t limit) : HostFile(path), limit_(limit) {}

  void write(const void* buffer, uint32_t length, uint32_t& done) override {
    if (written_ + length > limit_) {
      if (limit_ > written_) HostFile::write(buffer, uint32_t(limit_ - written_), done);
      ::kill(::getpid(), SIGKILL);
    }
    HostFile::write(buffer, length, done);
    written_ += done;
  }

 private:
  uint64_t limit_;
  uint64_t written_ = 0;
};

// The volume backed up incrementally into the archive, as the backup job runs it.
ErrorText AppendVolume(std::unique_ptr<rio_file> archive, const FatVolume& volume) {
  std::unique_ptr<BackupImageBuilder> builder;
  if (ErrorText error = OpenBackupImageAppender(std::move(archive), builder)) return error;
  auto disk = volume.Disk();
  resizer::PartitionParameters block = volume.Block(disk.get(), resizer::kFsFat16);
  builder->MarkForIncrement(block, vtest::Placement(true));
  if (ErrorText error = builder->PrepareIncrement()) return error;
  if (ErrorText error =
          builder->BackupPartitionDirect(block, vtest::Placement(true), nullptr, false))
    return error;
  return builder->Close();
}

// Runs the append in a child process that dies once limit bytes are written; whether it died so.
bool AppendKilledAt(const std::string& path, const FatVolume& volume, uint64_t limit) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    AppendVolume(std::make_unique<KillingFile>(path, limit), volume);
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid");
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Where the parts of a finished append lie.
struct RunLayout {
  uint64_t start;  // the earlier end
  uint64_t items;  // the new item blocks
  uint64_t tail;   // the new tail block
  uint64_t end;    // the new end
  std::vector<uint64_t> marks;
};

RunLayout LayoutOf(const Bytes& archive, uint64_t start) {
  const std::span<const uint8_t> bytes(archive);
  resizer::BackupImageOpener opener(std::make_unique<vtest::MemFile>(archive));
  opener.Open();
  const uint32_t tailLength = resizer::DecodeTrailer(bytes.last<resizer::kTrailerSize>());
  RunLayout layout{
      start, opener.ItemsOffset(), archive.size() - 8 - tailLength, archive.size(), {}};
  for (const size_t at : resizer::AppendMarkCandidates(bytes.subspan(start)))
    layout.marks.insert(layout.marks.begin(), start + at);
  return layout;
}

class KilledAppend : public testing::Test {
 protected:
  void SetUp() override {
    if (kUnderThreadSanitizer) GTEST_SKIP() << "fork and a dozen backups: not for ThreadSanitizer";
    for (const char* tool : {"mkfs.fat", "mcopy", "fsck.fat", "diff"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    resizer::RegisterNoFSProcessor();
    volume_ = std::make_unique<FatVolume>(8, 12);
    archive_ = *volume_ / "archive.img";
    FatVolume::Extract(volume_->image(), *volume_ / "before");
    auto disk = volume_->Disk();
    resizer::PartitionParameters block = volume_->Block(disk.get(), resizer::kFsFat16);
    std::unique_ptr<BackupImageBuilder> builder;
    vtest::WriteFileBytes(archive_, "");
    ASSERT_EQ(Text(CreateBackupImageBuilder(std::make_unique<vtest::HostFile>(archive_), builder)),
              Text(nullptr));
    ASSERT_EQ(Text(builder->BackupPartitionDirect(block, vtest::Placement(true), nullptr, false)),
              Text(nullptr));
    ASSERT_EQ(Text(builder->Close()), Text(nullptr));
    base_ = FileBytes(archive_);
    // A file rewritten and a new one: some 5 MiB of chunks that do not compress.
    volume_->Copy("NOISE.BIN", RandomBytes(2 << 20, 7));
    volume_->Copy("NEW.BIN", RandomBytes(3 << 20, 8));
  }

  // The earlier backup, restored, is a sound volume with the files it had.
  void ExpectEarlierBackupRestores(BackupImageReader& reader) {
    const std::string restored = *volume_ / "restored.img";
    volume_->Restore(reader, 1, restored);
    const vtest::CheckerResult fsck = vtest::RunChecker({"fsck.fat", "-n", restored});
    EXPECT_EQ(fsck.exit_code, 0) << fsck.out << fsck.err;
    const std::string tree = *volume_ / "restored";
    vtest::RunTool({"rm", "-rf", tree});
    FatVolume::Extract(restored, tree);
    const vtest::CheckerResult diff = vtest::RunChecker({"diff", "-r", *volume_ / "before", tree});
    EXPECT_EQ(diff.exit_code, 0) << diff.out << diff.err;
  }

  std::unique_ptr<FatVolume> volume_;
  std::string archive_;
  Bytes base_;
  vtest::ScopedWorkerLimit workers_{1};
};

TEST_F(KilledAppend, TheArchiveOpensAtItsLastWholeStateAndTakesTheNextAppend) {
  // A finished run on a copy tells where its parts lie.
  const std::string finished = *volume_ / "finished.img";
  WriteBytes(finished, base_);
  ASSERT_EQ(Text(AppendVolume(std::make_unique<vtest::HostFile>(finished), *volume_)),
            Text(nullptr));
  const RunLayout run = LayoutOf(FileBytes(finished), base_.size());
  ASSERT_GT(run.items - run.start, uint64_t(5) << 20);
  // Marks start the run and follow at least every MiB of chunks.
  ASSERT_FALSE(run.marks.empty());
  EXPECT_EQ(run.marks.front(), run.start);
  for (size_t i = 1; i < run.marks.size(); ++i)
    EXPECT_LT(run.marks[i] - run.marks[i - 1], resizer::kAppendMarkSpacing + (512u << 10));
  EXPECT_LT(run.items - run.marks.back(), resizer::kAppendMarkSpacing + (512u << 10));

  struct KillPoint {
    const char* name;
    uint64_t written;  // bytes of the run in the file when it dies
  };
  const uint64_t length = run.end - run.start;
  const KillPoint points[] = {
      {"before the first write", 0},
      {"after one byte", 1},
      {"inside the first mark", 12},
      {"after 100,000 bytes", 100000},
      {"after 4 MiB", 4 << 20},
      {"half way", length / 2},
      {"just before Close", run.items - run.start},
      {"in the item area", run.items - run.start + 5},
      {"in the tail", run.tail - run.start + 3},
      {"one byte before the end", length - 1},
  };
  for (const KillPoint& point : points) {
    SCOPED_TRACE(point.name);
    WriteBytes(archive_, base_);
    ASSERT_TRUE(AppendKilledAt(archive_, *volume_, point.written));
    ASSERT_EQ(FileBytes(archive_).size(), base_.size() + point.written);
    {
      LogCapture log;
      auto reader = OpenReader(archive_);
      EXPECT_EQ(reader->GetItemCount(), 2u);
      EXPECT_EQ(Text(reader->CheckArchive(nullptr, nullptr)), Text(nullptr));
      ExpectEarlierBackupRestores(*reader);
      std::vector<std::string> notices;
      for (const LogCapture::Line& line : LogCapture::lines())
        if (line.level == Processor::kLogInformation) notices.push_back(line.text);
      if (point.written == 0) {
        EXPECT_TRUE(notices.empty());
      } else {
        ASSERT_EQ(notices.size(), 1u);
        std::string digits = notices[0];
        digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
        EXPECT_NE(digits.find(" " + std::to_string(point.written) + " bytes"), std::string::npos)
            << notices[0];
      }
    }
    ASSERT_EQ(Text(AppendVolume(std::make_unique<vtest::HostFile>(archive_), *volume_)),
              Text(nullptr));
    EXPECT_EQ(FileBytes(archive_).size(), run.end) << "the unfinished run was not cut off";
    auto reader = OpenReader(archive_);
    ASSERT_EQ(reader->GetItemCount(), 4u);
    EXPECT_TRUE(ItemHolds(*reader, 3, FileBytes(volume_->image())));
    const vtest::CheckerResult whole = vtest::RunArchiveCheck(
        {archive_, "--sector-size", "512", "--expect-items", "set,partition,set,partition"});
    EXPECT_EQ(whole.exit_code, 0) << whole.out << whole.err;
  }
}

// ---- Files laid out by hand ----

constexpr uint32_t kSmallSectors = 64;

// A small whole archive of one partition item, protected when a password is given.
Bytes SmallArchive(const char* password = nullptr) {
  auto file = std::make_unique<vtest::MemFile>();
  vtest::MemFile& medium = *file;
  vtest::PartitionArchiveBuilder builder(std::move(file));
  builder.AddPartition(vtest::RawPartitionBlock(512, kSmallSectors), vtest::Placement(true), {},
                       vtest::PatternSectors(kSmallSectors, 1), std::vector<bool>(8, true));
  if (password && !builder.SetPassword(password, uint32_t(std::strlen(password))))
    throw std::runtime_error("no password set");
  if (ErrorText error = builder.Close()) throw std::runtime_error("not closed: " + Text(error));
  return medium.bytes();
}

void AppendMark(Bytes& file, uint64_t stateEnd) {
  const auto mark = resizer::EncodeAppendMark({file.size(), stateEnd});
  file.insert(file.end(), mark.begin(), mark.end());
}

void AppendNoise(Bytes& file, size_t count, uint32_t seed) {
  const std::string noise = RandomBytes(count, seed);
  file.insert(file.end(), noise.begin(), noise.end());
}

// file followed by a run cut short: its first mark, naming stateEnd, and noise.
Bytes WithCutRun(Bytes file, uint64_t stateEnd, size_t noise, uint32_t seed) {
  AppendMark(file, stateEnd);
  AppendNoise(file, noise, seed);
  return file;
}

// Bytes of the trailer and tail of an archive that a planted fake takes over: a trailer whose
// length word points back at a run of noise.
void AppendFakeTrailer(Bytes& file, uint32_t tailLength) {
  AppendNoise(file, tailLength, 9);
  for (const uint32_t word : {tailLength, resizer::kArchiveMagic})
    for (int shift = 0; shift < 32; shift += 8) file.push_back(uint8_t(word >> shift));
}

struct Opened {
  std::string error;  // "(success)" when opened
  uint64_t size = 0;  // the archive's size as opened
  uint64_t dropped = 0;
  bool isProtected = false;
};

Opened OpenBytes(const Bytes& file, bool volumeSet = false) {
  auto medium = std::make_unique<vtest::MemFile>(file);
  if (volumeSet)
    medium->on_control = [](control_request* request) { return request->code == files::kGvbn; };
  resizer::BackupImageOpener opener(std::move(medium));
  Opened opened;
  opened.error = Text(resizer::RunGuarded([&] { opener.Open(); }));
  opened.size = opener.ArchiveSize();
  opened.dropped = opener.DroppedBytes();
  opened.isProtected = opener.IsProtected();
  return opened;
}

TEST(InterruptedAppend, OnlyAWholeStateThatAMarkNamesIsOpened) {
  const Bytes whole = SmallArchive();
  const uint64_t end = whole.size();
  struct Case {
    const char* name;
    std::function<Bytes()> file;
    const char* error;
    uint64_t dropped;  // when opened
  };
  const Case cases[] = {
      {"a whole archive", [&] { return whole; }, "(success)", 0},
      {"a run cut after its first mark", [&] { return WithCutRun(whole, end, 5000, 1); },
       "(success)", 5032},
      {"a run whose marks follow one another",
       [&] { return WithCutRun(WithCutRun(whole, end, 3 << 20, 2), end, 100, 3); }, "(success)",
       (3 << 20) + 100 + 64},
      {"noise and no trailer anywhere",
       [] {
         Bytes file;
         AppendNoise(file, 4096, 4);
         return file;
       },
       "Image corrupted", 0},
      {"noise after a mark that names no trailer",
       [] {
         Bytes file;
         AppendNoise(file, 4096, 5);
         return WithCutRun(file, 1000, 100, 6);
       },
       "Image corrupted", 0},
      {"an earlier archive followed by noise without a mark",
       [&] {
         Bytes file = whole;
         AppendNoise(file, 5000, 7);
         return file;
       },
       "Image corrupted", 0},
      {"the only earlier trailer damaged",
       [&] {
         Bytes file = whole;
         file[end - 1] ^= 0x40;
         return WithCutRun(file, end, 5000, 8);
       },
       "Image corrupted", 0},
      {"the earlier item blocks damaged",
       [&] {
         Bytes file = whole;
         resizer::BackupImageOpener opener(std::make_unique<vtest::MemFile>(whole));
         opener.Open();
         file[opener.ItemsOffset()] = 0xFF;  // the first block's length
         file[opener.ItemsOffset() + 1] = 0xFF;
         return WithCutRun(file, end, 5000, 9);
       },
       "Image corrupted", 0},
      {"a fake trailer in the run's data, named by a planted mark",
       [&] {
         Bytes file = WithCutRun(whole, end, 5000, 10);
         AppendFakeTrailer(file, 300);
         return WithCutRun(file, file.size(), 100, 11);
       },
       "(success)", 5032 + 308 + 132},
      {"a mark copied away from its place",
       [&] {
         Bytes file = whole;
         const auto mark = resizer::EncodeAppendMark({end, end});
         AppendNoise(file, 10, 12);
         file.insert(file.end(), mark.begin(), mark.end());
         AppendNoise(file, 5000, 13);
         return file;
       },
       "Image corrupted", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = c.file();
    const Opened opened = OpenBytes(file);
    EXPECT_EQ(opened.error, c.error);
    if (opened.error != "(success)") continue;
    EXPECT_EQ(opened.dropped, c.dropped);
    EXPECT_EQ(opened.size, file.size() - c.dropped);
  }
}

TEST(InterruptedAppend, AProtectedArchiveOpensWithTheCheckOfItsWholeState) {
  const Bytes whole = SmallArchive("secret");
  const uint64_t end = whole.size();
  const Bytes file = WithCutRun(whole, end, 1000, 1);
  resizer::BackupImageOpener opener(std::make_unique<vtest::MemFile>(file));
  opener.Open();
  EXPECT_EQ(opener.ArchiveSize(), end);
  ASSERT_TRUE(opener.IsProtected());
  EXPECT_FALSE(opener.CheckPassword("wrong", 5));
  ASSERT_TRUE(opener.CheckPassword("secret", 6));
  EXPECT_EQ(opener.ItemCount(), 2u);
}

// The calls a host file receives that put bytes on disk, in order.
class CallLog : public vtest::HostFile {
 public:
  CallLog(const std::string& path, std::vector<std::string>& calls)
      : HostFile(path), calls_(calls) {}

  uint64_t seek(uint64_t position) override {
    calls_.push_back("seek " + std::to_string(position));
    return HostFile::seek(position);
  }
  void write(const void* buffer, uint32_t length, uint32_t& done) override {
    calls_.push_back("write " + std::to_string(length));
    HostFile::write(buffer, length, done);
  }
  void flush() override {
    calls_.push_back("flush");
    HostFile::flush();
  }

 private:
  std::vector<std::string>& calls_;
};

TEST(InterruptedAppend, TheEarlierStateAndTheFirstMarkAreOnDiskBeforeTheRunsData) {
  resizer::RegisterNoFSProcessor();
  vtest::TempDir dir;
  const std::string path = dir / "archive.img";
  const Bytes whole = SmallArchive();
  WriteBytes(path, whole);
  std::vector<std::string> calls;
  std::unique_ptr<BackupImageBuilder> builder;
  ASSERT_EQ(Text(OpenBackupImageAppender(std::make_unique<CallLog>(path, calls), builder)),
            Text(nullptr));
  calls.clear();
  auto disk = vtest::FileDisk::InMemory(kSmallSectors, 512);
  disk->memory()->bytes() = vtest::PatternSectors(kSmallSectors, 2);
  resizer::PartitionParameters block =
      vtest::TestPartitionBlock(disk.get(), 512, kSmallSectors, resizer::kFsNone);
  ASSERT_EQ(Text(builder->BackupPartitionDirect(block, vtest::Placement(true), nullptr, false)),
            Text(nullptr));
  ASSERT_EQ(Text(builder->Close()), Text(nullptr));
  const std::vector<std::string> first(calls.begin(), calls.begin() + 5);
  EXPECT_EQ(first,
            (std::vector<std::string>{"flush", "seek " + std::to_string(whole.size()), "write 32",
                                      "flush", "seek " + std::to_string(whole.size() + 32)}));
  EXPECT_EQ(calls.back(), "flush");
  EXPECT_EQ(OpenBytes(FileBytes(path)).dropped, 0u);
}

// A volume set finds its own state before an interrupted append; its stream is not searched.
TEST(InterruptedAppend, AVolumeSetStreamIsNotSearched) {
  const Bytes whole = SmallArchive();
  const Bytes file = WithCutRun(whole, whole.size(), 1000, 1);
  EXPECT_EQ(OpenBytes(file, true).error, "Image corrupted");
  EXPECT_EQ(OpenBytes(file, false).error, "(success)");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
