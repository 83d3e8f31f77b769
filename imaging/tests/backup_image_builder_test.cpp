// The image builder writing whole-disk archives into an in-memory medium, read back by the
// independent checker (archive_check.py) and by the format's own decoders where a test needs the
// chunk maps themselves.

#include "imaging/backup/backup_image_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/md5_crypt.h"
#include "files/control_request.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/record.h"
#include "imaging/backup/file_error_message.h"
#include "imaging/tests/imaging_test_support.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/mem_file.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::ErrorText;
using vtest::Text;
using Range = BackupImageBuilder::SectorRange;

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kDiskSectors = (64u << 20) / kSectorSize;

// ---- The source disk: 64 MiB of random, text-like, stamped and never-written (sparse) MiBs ----

void FillMiB(uint32_t mib, std::vector<uint8_t>& bytes) {
  std::mt19937_64 random(mib);
  switch (mib % 4) {
    case 0:
      for (size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t value = random();
        std::memcpy(&bytes[i], &value, 8);
      }
      break;
    case 1: {
      static const char* const kWords[] = {"disk ", "sector ", "the ", "image ", "\n", "of "};
      size_t at = 0;
      while (at < bytes.size()) {
        const char* word = kWords[random() % std::size(kWords)];
        for (; *word && at < bytes.size(); ++word) bytes[at++] = uint8_t(*word);
      }
      break;
    }
    case 2:  // a hole: never written, reads as zeros
      break;
    case 3:
      for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t stamp = uint32_t(mib << 20 | i) * 2654435761u;
        std::memcpy(&bytes[i], &stamp, 4);
      }
      break;
  }
}

class SourceImage {
 public:
  SourceImage() : path_(dir_ / "disk.img") {
    std::ofstream(path_, std::ios::binary).close();
    if (::truncate(path_.c_str(), off_t(kDiskSectors) * kSectorSize) != 0)
      throw std::runtime_error("truncate");
    std::fstream out(path_, std::ios::binary | std::ios::in | std::ios::out);
    std::vector<uint8_t> bytes(1 << 20);
    for (uint32_t mib = 0; mib < 64; ++mib) {
      if (mib % 4 == 2) continue;
      FillMiB(mib, bytes);
      out.seekp(std::streamoff(mib) << 20);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    if (!out) throw std::runtime_error("cannot write the source image");
  }
  const std::string& path() const { return path_; }

 private:
  vtest::TempDir dir_;
  std::string path_;
};

const SourceImage& Image() {
  static const SourceImage image;
  return image;
}

std::unique_ptr<vtest::FileDisk> OpenSource() {
  auto disk = vtest::FileDisk::OpenImage(Image().path(), kSectorSize, true);
  if (!disk) throw std::runtime_error("cannot open the source image");
  return disk;
}

// ---- Builder over an in-memory medium ----

struct Builder {
  std::unique_ptr<BackupImageBuilder> builder;
  vtest::MemFile* medium = nullptr;  // owned by the builder
};

Builder NewBuilder(const std::function<void(vtest::MemFile&)>& prepare = {}) {
  auto file = std::make_unique<vtest::MemFile>();
  Builder made;
  made.medium = file.get();
  if (prepare) prepare(*made.medium);
  ErrorText error = CreateBackupImageBuilder(std::move(file), made.builder);
  if (error) throw std::runtime_error("builder not created: " + Text(error));
  return made;
}

std::vector<std::pair<uint32_t, uint32_t>> progressCalls;

int RecordProgress(uint32_t done, uint32_t total) {
  progressCalls.emplace_back(done, total);
  return 0;
}

ErrorText Backup(BackupImageBuilder& builder, simpledisk& source, const std::vector<Range>& ranges,
                 const resizer::CancelFlag* cancel = nullptr, bool lockSource = false) {
  return builder.BackupHardDisk(vtest::TestDiskParameters(source), &source, ranges.data(),
                                uint32_t(ranges.size()), cancel, RecordProgress, lockSource);
}

// "a-b,c-d" of the sectors the ranges name, worked out sector by sector.
std::string ExpectedSectors(const std::vector<Range>& ranges) {
  std::vector<bool> stored(kDiskSectors);
  for (const Range& range : ranges)
    for (uint32_t s = range.start; s < range.start + range.count; ++s) stored[s] = true;
  std::string text;
  for (uint32_t s = 0; s < kDiskSectors;) {
    if (!stored[s]) {
      ++s;
      continue;
    }
    uint32_t end = s;
    while (end + 1 < kDiskSectors && stored[end + 1]) ++end;
    if (!text.empty()) text += ',';
    text += std::to_string(s);
    text += '-';
    text += std::to_string(end);
    s = end + 1;
  }
  return text;
}

// Runs archive_check.py on the archive with the source image and the given expectations.
vtest::CheckerResult Check(const std::vector<uint8_t>& archive,
                           const std::vector<std::string>& expectations) {
  vtest::TempDir dir;
  const std::string path = dir / "archive.img";
  vtest::WriteFileVector(path, archive);
  std::vector<std::string> arguments = {path, "--source", Image().path(), "--sector-size", "512"};
  arguments.insert(arguments.end(), expectations.begin(), expectations.end());
  return vtest::RunArchiveCheck(arguments);
}

// ---- Reading the archive back with the format's decoders ----

resizer::ArchiveTail TailOf(const std::vector<uint8_t>& archive) {
  const uint32_t length = resizer::DecodeTrailer(std::span<const uint8_t, resizer::kTrailerSize>(
      archive.data() + archive.size() - resizer::kTrailerSize, resizer::kTrailerSize));
  return resizer::DecodeTail(
      std::span(archive).subspan(archive.size() - resizer::kTrailerSize - length, length));
}

struct DiskMap {
  uint64_t offset = 0;
  std::vector<resizer::DiskChunkEntry> chunks;
};

// The chunk map of every disk item, in item order.
std::vector<DiskMap> DiskMapsOf(const std::vector<uint8_t>& archive) {
  const resizer::ArchiveTail tail = TailOf(archive);
  std::vector<DiskMap> maps;
  resizer::ForEachItemBlock(std::span(archive).subspan(tail.itemsOffset, tail.itemsLength),
                            [&](std::span<const uint8_t> block) {
                              resizer::RecordReader records;
                              records.Parse(block.data(), block.size());
                              if (!records.Find(resizer::archive_id::kDiskMarker)) return;
                              uint64_t offset = 0;
                              uint32_t length = 0;
                              records.GetInteger(resizer::archive_id::kMapOffset, offset);
                              records.GetInteger(resizer::archive_id::kMapLength, length);
                              DiskMap map{offset, {}};
                              resizer::DiskMapHeader header{};
                              resizer::DecodeDiskChunkMap(
                                  std::span(archive).subspan(offset, length), header, map.chunks);
                              maps.push_back(std::move(map));
                            });
  return maps;
}

// ---- Archives the checker accepts ----

std::vector<Range> RandomRanges(uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Range> ranges;
  for (int i = 0; i < 150; ++i) {
    const uint32_t start = random() % kDiskSectors;
    const uint32_t count = std::min<uint32_t>(random() % 200, kDiskSectors - start);
    ranges.push_back({start, count});
    const uint32_t overlapStart = start + count / 2;
    if (i % 10 == 0) ranges.push_back({overlapStart, std::min(count, kDiskSectors - overlapStart)});
  }
  ranges.push_back({kDiskSectors - 3, 3});  // the disk's last sectors
  return ranges;
}

struct DiskCase {
  const char* name;
  std::vector<Range> ranges;
  uint32_t chunkSize;
};

class BuilderArchivesPassTheChecker : public testing::TestWithParam<int> {};

// One archive holds a disk item per range set, each with its own chunk size.
TEST_P(BuilderArchivesPassTheChecker, ForEveryRangeSetWithAndWithoutProtection) {
  const int method = GetParam();
  const std::vector<DiskCase> disks = {
      {"engine ranges", {{100, 10}, {105, 10}, {0, 5}, {200, 0}}, 0x40000},
      {"random ranges", RandomRanges(uint32_t(method) + 1), 0x8000},
      {"no range", {}, 0x40000},
  };
  for (bool protect : {false, true}) {
    SCOPED_TRACE(protect ? "password and comment" : "plain");
    Builder made = NewBuilder();
    if (protect) {
      ASSERT_TRUE(made.builder->SetPassword("secret", 6));
      ASSERT_EQ(Text(made.builder->SetComment("Nightly backup of disk 1")), Text(nullptr));
    }
    std::vector<std::string> expectations = {"--expect-items", "set,disk,disk,disk",
                                             protect ? "--expect-password" : "--expect-no-password",
                                             "--expect-comment",
                                             protect ? "Nightly backup of disk 1" : ""};
    if (protect) expectations.insert(expectations.end(), {"--password", "secret"});
    for (const DiskCase& disk : disks) {
      SCOPED_TRACE(disk.name);
      BackupImageBuilder::Parameters options;
      made.builder->GetOptions(options);
      options.compressionMethod = method;
      options.chunkSize = disk.chunkSize;
      made.builder->SetOptions(options);
      auto source = OpenSource();
      progressCalls.clear();
      ASSERT_EQ(Text(Backup(*made.builder, *source, disk.ranges)), Text(nullptr));
      if (disk.ranges.empty()) {
        EXPECT_TRUE(progressCalls.empty());
      }
      expectations.insert(expectations.end(),
                          {"--expect-sector-ranges", ExpectedSectors(disk.ranges)});
    }
    ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));

    vtest::CheckerResult result = Check(made.medium->bytes(), expectations);
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("archive ok"), std::string::npos) << result.out << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, BuilderArchivesPassTheChecker, testing::Values(0, 1, 5, 11));

TEST(BuilderDisk, MergesRangesAndCountsProgressAgainstTheMergedTotal) {
  Builder made = NewBuilder();
  auto source = OpenSource();
  progressCalls.clear();
  ASSERT_EQ(Text(Backup(*made.builder, *source, {{100, 10}, {105, 10}, {0, 5}, {200, 0}})),
            Text(nullptr));
  std::vector<std::pair<uint32_t, uint32_t>> expected = {{0, 20}, {5, 20}, {20, 20}};
  EXPECT_EQ(progressCalls, expected);
  // Two reads: the merged ranges, in sector order.
  std::vector<vtest::FileDisk::Call> reads = {{kSectorRead, 0, 5}, {kSectorRead, 100, 15}};
  EXPECT_EQ(source->calls(), reads);
}

TEST(BuilderDisk, ChunksHoldSectorsPerChunkRecordsAndTheRestGoesToALastChunk) {
  struct Case {
    uint32_t sectors;
    std::vector<uint32_t> chunkRecords;
  };
  const Case cases[] = {{16, {8, 8}}, {17, {8, 8, 1}}, {1, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sectors);
    Builder made = NewBuilder();
    // Stored chunks, so that the sizes tell the record counts: records x (4 + 512) + 4.
    made.builder->SetOptions({0, 8 * kSectorSize, 1, 1});
    auto source = OpenSource();
    ASSERT_EQ(Text(Backup(*made.builder, *source, {{1000, c.sectors}})), Text(nullptr));
    ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));
    const std::vector<DiskMap> maps = DiskMapsOf(made.medium->bytes());
    ASSERT_EQ(maps.size(), 1u);
    std::vector<uint32_t> records;
    std::vector<uint32_t> firstSectors;
    for (const auto& chunk : maps[0].chunks) {
      records.push_back((chunk.storedSize - 4) / (4 + kSectorSize));
      firstSectors.push_back(chunk.firstSector);
    }
    EXPECT_EQ(records, c.chunkRecords);
    EXPECT_EQ(firstSectors[0], 1000u);
    if (firstSectors.size() > 1) {
      EXPECT_EQ(firstSectors[1], 1008u);
    }
  }
}

TEST(BuilderDisk, RefusesMoreSectorsThanAnItemCanCount) {
  Builder made = NewBuilder();
  auto source = OpenSource();
  progressCalls.clear();
  // Every sector of a disk of 2^32 sectors: the u32 count and progress total would wrap to 0.
  EXPECT_EQ(Text(Backup(*made.builder, *source, {{0, 0xFFFFFFFF}, {0xFFFFFFFF, 1}})),
            "Internal error: too many sectors");
  EXPECT_TRUE(source->calls().empty());
  EXPECT_TRUE(progressCalls.empty());
}

// ---- The medium's requests ----

TEST(BuilderMedium, PaddingReportedByWpadShiftsEveryLaterOffset) {
  const std::vector<Range> ranges = {{0, 40}, {5000, 30}, {9000, 50}};
  auto build = [&](bool pad, std::vector<uint32_t>& reported, int& requests) {
    Builder made = NewBuilder([&](vtest::MemFile& medium) {
      medium.on_control = [&, pad, file = &medium](control_request* request) {
        if (request->code != files::kWpad) return false;
        ++requests;
        if (!pad) return false;  // not supported
        // The medium's own filler goes into the stream, as a volume header would.
        const uint32_t filler = 1 + uint32_t(requests * 37) % 500;
        std::vector<uint8_t> bytes(filler, 0xEE);
        uint32_t done = 0;
        file->write(bytes.data(), filler, done);
        static_cast<wpad_request*>(request)->count = filler;
        reported.push_back(filler);
        return true;
      };
    });
    made.builder->SetOptions({1, 16 * kSectorSize, 1, 1});
    auto source = OpenSource();
    EXPECT_EQ(Text(Backup(*made.builder, *source, ranges)), Text(nullptr));
    EXPECT_EQ(Text(made.builder->Close()), Text(nullptr));
    EXPECT_EQ(made.builder->ReportsPadding(), pad);
    return made;
  };
  std::vector<uint32_t> none, reported;
  int plainRequests = 0, paddedRequests = 0;
  Builder plain = build(false, none, plainRequests);
  Builder padded = build(true, reported, paddedRequests);

  const DiskMap plainMap = DiskMapsOf(plain.medium->bytes()).at(0);
  const DiskMap paddedMap = DiskMapsOf(padded.medium->bytes()).at(0);
  EXPECT_EQ(plainRequests, 1) << "a medium that does not pad is asked once";
  ASSERT_EQ(paddedMap.chunks.size(), plainMap.chunks.size());
  ASSERT_EQ(reported.size(), plainMap.chunks.size() + 1)
      << "asked at creation and after every chunk";
  uint64_t shift = 0;
  for (size_t i = 0; i < plainMap.chunks.size(); ++i) {
    shift += reported[i];
    EXPECT_EQ(paddedMap.chunks[i].offset, plainMap.chunks[i].offset + shift) << "chunk " << i;
    EXPECT_EQ(paddedMap.chunks[i].storedSize, plainMap.chunks[i].storedSize);
  }
  EXPECT_EQ(paddedMap.offset, plainMap.offset + shift + reported.back());

  vtest::CheckerResult result =
      Check(padded.medium->bytes(), {"--expect-sector-ranges", ExpectedSectors(ranges)});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
}

TEST(BuilderMedium, SourceLockIsOfferedWithdrawnAndItsRefusalReported) {
  struct Case {
    const char* name;
    int32_t answer;  // to the offer of a lock
    ErrorText backup;
  };
  const Case cases[] = {
      {"accepted", fe_none, nullptr},
      {"not supported", fe_not_supported, nullptr},
      {"failed", fe_write, resizer::kWriteError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Mutex*> offers;
    Builder made = NewBuilder([&](vtest::MemFile& medium) {
      medium.on_control = [&, file = &medium](control_request* request) {
        if (request->code != files::kSwlk) return false;
        offers.push_back(static_cast<swlk_request*>(request)->lock);
        file->last_error = offers.back() ? c.answer : fe_none;
        return true;
      };
    });
    auto source = OpenSource();
    EXPECT_EQ(Backup(*made.builder, *source, {{0, 10}}, nullptr, true), c.backup);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_NE(offers[0], nullptr);
    // A later backup without the lock withdraws a lock the medium took, and only then.
    EXPECT_EQ(Text(Backup(*made.builder, *source, {{20, 10}}, nullptr, false)), Text(nullptr));
    const size_t expected = c.answer == fe_none ? 2 : 1;
    ASSERT_EQ(offers.size(), expected);
    if (expected == 2) {
      EXPECT_EQ(offers[1], nullptr);
    }
  }
}

TEST(BuilderMedium, CommentGoesToTheMediumAndTheTail) {
  struct Case {
    const char* name;
    int32_t answer;  // to "SDSC"
    ErrorText result;
    std::string tailComment;
  };
  const Case cases[] = {
      {"taken", fe_none, nullptr, "Weekly"},
      {"not supported", fe_not_supported, nullptr, "Weekly"},
      {"failed", fe_write, resizer::kWriteError, "Weekly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> described;
    Builder made = NewBuilder([&](vtest::MemFile& medium) {
      medium.on_control = [&, file = &medium](control_request* request) {
        if (request->code != files::kSdsc) return false;
        const char* text = static_cast<sdsc_request*>(request)->comment;
        described.push_back(text ? text : "(null)");
        file->last_error = c.answer;
        return true;
      };
    });
    EXPECT_EQ(made.builder->SetComment("Weekly"), c.result);
    EXPECT_EQ(described, std::vector<std::string>{"Weekly"});
    auto source = OpenSource();
    ASSERT_EQ(Text(Backup(*made.builder, *source, {{0, 1}})), Text(nullptr));
    ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));
    EXPECT_EQ(TailOf(made.medium->bytes()).comment.value_or(""), c.tailComment);
  }
}

TEST(BuilderComment, ClearingAndAByteOrderMarkLeaveTheTailWithoutOne) {
  Builder made = NewBuilder();
  EXPECT_EQ(made.builder->SetComment("first"), nullptr);
  EXPECT_EQ(made.builder->SetComment(""), nullptr);
  // Readers take a tail comment starting FF FE for damage, so the builder refuses it up front.
  ErrorText refused = made.builder->SetComment(
      "\xFF\xFE"
      "a wide-looking comment");
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(resizer::ErrorCode(refused), 1);
  EXPECT_EQ(Text(refused).rfind("Internal error: ", 0), 0u) << Text(refused);
  EXPECT_EQ(made.builder->SetComment("\xFF"
                                     "alone is fine"),
            nullptr);
  // The tail's comment record holds at most 32767 bytes; a longer one is refused before any backup.
  EXPECT_EQ(made.builder->SetComment(std::string(0x7FFF, 'c').c_str()), nullptr);
  EXPECT_NE(made.builder->SetComment(std::string(0x8000, 'c').c_str()), nullptr);
  EXPECT_EQ(made.builder->SetComment(nullptr), nullptr);
  auto source = OpenSource();
  ASSERT_EQ(Text(Backup(*made.builder, *source, {{0, 1}})), Text(nullptr));
  ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));
  EXPECT_FALSE(TailOf(made.medium->bytes()).comment.has_value());
}

TEST(BuilderPassword, CheckRecordOpensWithThePasswordAndAnEmptyOneClearsIt) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "set, then cleared" : "set");
    Builder made = NewBuilder();
    ASSERT_TRUE(made.builder->SetPassword("open sesame", 11));
    if (clear) {
      ASSERT_TRUE(made.builder->SetPassword("", 0));
    }
    auto source = OpenSource();
    ASSERT_EQ(Text(Backup(*made.builder, *source, {{0, 1}})), Text(nullptr));
    ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));
    const resizer::ArchiveTail tail = TailOf(made.medium->bytes());
    ASSERT_EQ(tail.passwordProtected, !clear);
    if (clear) continue;
    auto check = tail.passwordCheck;
    Processor::Md5CryptHash(check.data(), "open sesame", 11);
    EXPECT_EQ(check, tail.passwordCheck) << "salt and digest of the password";
    Processor::Md5CryptHash(check.data(), "open sesamE", 11);
    EXPECT_NE(check, tail.passwordCheck);
  }
}

// ---- Failures ----

TEST(BuilderClose, AnEmptyBuilderMakesNoArchive) {
  Builder made = NewBuilder();
  EXPECT_EQ(Text(made.builder->Close()), "Internal error: can't create empty archive");
  EXPECT_TRUE(made.medium->bytes().empty());
}

TEST(BuilderCreate, RefusesAMissingOrFailedMedium) {
  std::unique_ptr<BackupImageBuilder> builder;
  EXPECT_EQ(CreateBackupImageBuilder(nullptr, builder), resizer::kWriteError);
  EXPECT_EQ(builder, nullptr);

  struct Case {
    const char* name;
    int32_t pending;     // the file's error when handed over
    int32_t wpadAnswer;  // to the first "WPAD"
    ErrorText expected;
  };
  const Case cases[] = {
      {"pending disk full", fe_disk_full, fe_none, resizer::kDiskIsFull},
      {"pending write error", fe_write, fe_none, resizer::kWriteError},
      {"padding query fails", fe_none, fe_no_memory, resizer::kNotEnoughMemory},
      {"padding query not supported", fe_none, fe_not_supported, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = std::make_unique<vtest::MemFile>();
    file->last_error = c.pending;
    file->on_control = [&, raw = file.get()](control_request* request) {
      if (request->code == files::kWpad) raw->last_error = c.wpadAnswer;
      return request->code == files::kWpad;
    };
    EXPECT_EQ(CreateBackupImageBuilder(std::move(file), builder), c.expected);
    EXPECT_EQ(builder != nullptr, c.expected == nullptr);
    builder.reset();
  }
}

TEST(BuilderFailures, OfTheMediumAreReportedWhereTheyHappen) {
  struct Case {
    const char* name;
    std::function<void(vtest::MemFile&)> fault;
    bool duringClose;  // the fault is set after the backup
    ErrorText expected;
  };
  const Case cases[] = {
      {"full during the backup", [](vtest::MemFile& m) { m.faults().capacity = 100000; }, false,
       resizer::kDiskIsFull},
      {"full at the tail", [](vtest::MemFile& m) { m.faults().capacity = m.bytes().size() + 10; },
       true, resizer::kDiskIsFull},
      {"write fails", [](vtest::MemFile& m) { m.faults().write_fails_at = 70000; }, false,
       resizer::kWriteError},
      {"volume cancelled",
       [](vtest::MemFile& m) {
         m.faults().write_fails_at = 70000;
         m.faults().write_error = fe_cancelled;
       },
       false, resizer::kOperationCanceled},
      {"no memory at the tail",
       [](vtest::MemFile& m) {
         m.faults().write_fails_at = m.bytes().size();
         m.faults().write_error = fe_no_memory;
       },
       true, resizer::kNotEnoughMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Builder made = NewBuilder();
    made.builder->SetOptions({0, 0x40000, 1, 1});
    if (!c.duringClose) c.fault(*made.medium);
    auto source = OpenSource();
    ErrorText backup = Backup(*made.builder, *source, {{0, 2000}});
    if (c.duringClose) {
      ASSERT_EQ(backup, nullptr);
      c.fault(*made.medium);
      ErrorText closed = made.builder->Close();
      EXPECT_EQ(closed, c.expected) << Text(closed);
    } else {
      EXPECT_EQ(backup, c.expected) << Text(backup);
    }
  }
}

TEST(BuilderFailures, FileErrorsBecomeTheEngineMessages) {
  const struct {
    int32_t error;
    ErrorText whenWriting;
    ErrorText whenReading;
  } cases[] = {
      {fe_disk_full, resizer::kDiskIsFull, resizer::kDiskIsFull},
      {fe_no_memory, resizer::kNotEnoughMemory, resizer::kNotEnoughMemory},
      {fe_corrupted, resizer::kWriteError, resizer::kImageCorrupted},
      {fe_cancelled, resizer::kOperationCanceled, resizer::kOperationCanceled},
      {fe_write, resizer::kWriteError, resizer::kReadError},
      {fe_not_ready, resizer::kWriteError, resizer::kReadError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(resizer::FileErrorMessage(c.error, resizer::kWriteError), c.whenWriting);
    EXPECT_EQ(resizer::FileErrorMessage(c.error, resizer::kReadError), c.whenReading);
  }
}

TEST(BuilderFailures, OfTheSourceAndForeignExceptions) {
  struct Case {
    const char* name;
    std::function<void(vtest::FileDisk&, resizer::DiskParameters&)> fault;
    ErrorText expected;  // null: compare the text
    const char* text;
  };
  const Case cases[] = {
      {"unreadable sector", [](vtest::FileDisk& d, resizer::DiskParameters&) { d.FailReads(150); },
       resizer::kReadError, nullptr},
      {"sector size differs",
       [](vtest::FileDisk&, resizer::DiskParameters& p) { p.sectorSize = 4096; }, nullptr,
       "Internal error: sector size does not match in BackupHardDisk"},
      {"foreign exception",
       [](vtest::FileDisk& d, resizer::DiskParameters&) {
         d.on_device_op = [](const vtest::FileDisk::Call&, const void*) {
           throw std::logic_error("device");
         };
       },
       resizer::kUnhandledException, nullptr},
      {"allocation failure",
       [](vtest::FileDisk& d, resizer::DiskParameters&) {
         d.on_device_op = [](const vtest::FileDisk::Call&, const void*) { throw std::bad_alloc(); };
       },
       resizer::kNotEnoughMemory, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Builder made = NewBuilder();
    auto source = OpenSource();
    resizer::DiskParameters parameters = vtest::TestDiskParameters(*source);
    c.fault(*source, parameters);
    const Range ranges[] = {{0, 300}};
    ErrorText result =
        made.builder->BackupHardDisk(parameters, source.get(), ranges, 1, nullptr, nullptr, false);
    if (c.expected) {
      EXPECT_EQ(result, c.expected) << Text(result);
    } else {
      EXPECT_EQ(Text(result), c.text);
    }
  }
}

TEST(BuilderFailures, AForeignExceptionFromTheMediumIsUnhandled) {
  Builder made = NewBuilder([](vtest::MemFile& medium) {
    medium.on_control = [](control_request* request) -> bool {
      if (request->code == files::kSdsc) throw std::runtime_error("medium");
      return false;
    };
  });
  EXPECT_EQ(made.builder->SetComment("x"), resizer::kUnhandledException);
}

TEST(BuilderCancel, StopsAfterThePieceBeingRead) {
  struct Case {
    const char* name;
    uint32_t cancelAtSector;  // the flag is raised while this sector is read
    uint32_t lastReadFirst;   // the first sector of the last read
  };
  const Case cases[] = {{"first piece", 0, 0},
                        {"inside a later piece", 1000, 945},
                        {"last sector of a piece", 1007, 945}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Builder made = NewBuilder();
    auto source = OpenSource();
    resizer::CancelFlag cancel{0};
    source->on_device_op = [&](const vtest::FileDisk::Call& call, const void*) {
      if (call.first <= c.cancelAtSector && c.cancelAtSector < call.first + call.count) cancel = 1;
    };
    EXPECT_EQ(Backup(*made.builder, *source, {{0, 20000}}, &cancel), resizer::kOperationCanceled);
    ASSERT_FALSE(source->calls().empty());
    EXPECT_EQ(source->calls().back().first, c.lastReadFirst);
    EXPECT_LE(source->calls().back().count, 63u);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
