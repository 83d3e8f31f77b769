// The tape archive reader over the drive emulation: the writer's tapes read back, through the
// image reader and in raw spans, and tapes that are not the end of a set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/tape/tape_archive_reader.h"
#include "imaging/tape/tape_archive_writer.h"
#include "imaging/tape/tests/tape_image_support.h"
#include "imaging/tape/tests/tape_test_support.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using vtest::AskLog;
using vtest::PatternBytes;
using vtest::TapeLibrary;
using vtest::TapeScope;
using vtest::Text;

constexpr uint32_t kBlock = 16384;

TEST(TapeArchiveReader, TheWritersTapesRestoreThroughTheImageReader) {
  struct Case {
    const char* what;
    uint64_t capacity;
    uint32_t tapes;
  };
  const Case cases[] = {{"one tape", 0, 1}, {"several tapes", 900 << 10, 3}};
  auto source = vtest::TapeSourceDisk();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tapeemu::TapeSettings settings;
    settings.capacity = c.capacity;
    TapeScope scope;
    TapeLibrary tapes(scope, settings);
    AskLog written;
    vtest::BackUpDisk(CreateTapeArchiveWriter(scope.Record(), tapes.Changer(written)), *source);
    ASSERT_EQ(tapes.Count(), c.tapes);
    ASSERT_EQ(tapes.InDrive(), c.tapes) << "the last tape stays in the drive";

    AskLog read;
    int32_t error = -1;
    std::unique_ptr<ri_file> stream =
        CreateTapeArchiveReader(scope.Record(), tapes.Changer(read), error);
    ASSERT_EQ(error, fe_none);
    std::unique_ptr<BackupImageReader> reader;
    ASSERT_EQ(Text(OpenBackupImageReader(std::move(stream), reader)), Text(nullptr));
    vtest::ExpectDiskRestores(*reader, 0, *source);
    for (const auto& [volume, reason] : read) EXPECT_EQ(reason, 0) << "volume " << volume;
  }
}

// An archive of raw bytes on tapes of capacity bytes; the last tape stays in the drive.
std::string WriteRawSet(TapeScope& scope, TapeLibrary& tapes, size_t size) {
  AskLog log;
  auto writer = CreateTapeArchiveWriter(scope.Record(), tapes.Changer(log));
  const std::string data = PatternBytes(size, 11);
  vtest::WriteAll(*writer, data, 65536);
  writer->flush();
  EXPECT_EQ(writer->last_error, fe_none);
  return data;
}

TEST(TapeArchiveReader, ReadsAnySpanOfASetAndAsksOnlyForTapesItNeeds) {
  tapeemu::TapeSettings settings;
  settings.capacity = 4 * kBlock;
  TapeScope scope;
  TapeLibrary tapes(scope, settings);
  const std::string data = WriteRawSet(scope, tapes, 150000);
  ASSERT_EQ(tapes.Count(), 3u);
  AskLog log;
  std::string lastSeekAtAsk;
  int32_t error = -1;
  auto reader = CreateTapeArchiveReader(
      scope.Record(),
      vtest::Recording(log,
                       [&](uint32_t volume, int32_t reason) {
                         const auto lines = tapeemu::ReadLog(scope.Node());
                         for (auto it = lines.rbegin(); it != lines.rend(); ++it)
                           if (it->rfind("MTSEEK", 0) == 0 || it->rfind("MTREW", 0) == 0) {
                             lastSeekAtAsk = *it;
                             break;
                           }
                         if (reason == 0) tapes.Insert(volume);
                         return 0;
                       }),
      error);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->get_size(), data.size());
  const uint64_t tape3Start = reader->VolumeStart(2);

  // From tape 2 into tape 3, with tape 3 in the drive: tape 3's part comes first.
  std::string piece(20000, '\0');
  reader->seek(tape3Start - 10000);
  uint32_t done = 0;
  reader->read(piece.data(), uint32_t(piece.size()), done);
  EXPECT_EQ(done, piece.size());
  EXPECT_TRUE(piece == data.substr(tape3Start - 10000, 20000));
  EXPECT_EQ(log, (AskLog{{2, 0}}));
  EXPECT_EQ(lastSeekAtAsk, "MTSEEK 0 -> 0") << "tape 3 was read from its first block";

  // The whole stream in odd pieces, then spans that start and end inside blocks.
  reader->seek(0);
  EXPECT_TRUE(vtest::ReadToEnd(*reader, 7777) == data);
  struct Span {
    uint64_t position;
    uint32_t length;
  };
  const Span spans[] = {{0, 1}, {5, 16400}, {16359, 2}, {40000, 60000}, {149990, 100}};
  for (const Span& span : spans) {
    std::string bytes(span.length, '\0');
    reader->seek(span.position);
    reader->read(bytes.data(), span.length, done);
    const std::string expected = data.substr(span.position, span.length);
    EXPECT_EQ(done, expected.size()) << "at " << span.position;
    EXPECT_TRUE(bytes.substr(0, done) == expected) << "at " << span.position;
  }
  EXPECT_EQ(reader->last_error, fe_none);
}

TEST(TapeArchiveReader, ATapeThatIsNotTheLastOfItsSetHasNoTable) {
  tapeemu::TapeSettings settings;
  settings.capacity = 4 * kBlock;
  TapeScope scope;
  TapeLibrary tapes(scope, settings);
  WriteRawSet(scope, tapes, 100000);
  ASSERT_EQ(tapes.Count(), 2u);
  tapes.Insert(1);
  int32_t error = -1;
  EXPECT_EQ(CreateTapeArchiveReader(scope.Record(), nullptr, error), nullptr);
  EXPECT_EQ(error, fe_no_volume_table);

  tapeemu::CreateBlankTape(scope.Node());
  EXPECT_EQ(CreateTapeArchiveReader(scope.Record(), nullptr, error), nullptr);
  EXPECT_EQ(error, fe_not_found) << "a blank tape";
}

TEST(TapeArchiveReader, ACraftedVolumeCountIsRefusedBeforeAnythingIsAllocated) {
  struct Case {
    const char* what;
    uint32_t volumes;
    int32_t error;
  };
  const Case cases[] = {
      {"12 x count wraps in 32 bits", 0x15555556, fe_corrupted},
      {"the largest count", 0xFFFFFFFF, fe_corrupted},
      {"a table just past 16 MiB", (16u << 20) / 12 + 1, fe_corrupted},
      {"a table of 16 MiB: believed, but not found", (16u << 20) / 12, fe_no_volume_table},
      {"volume number 0", 0, fe_corrupted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TapeScope scope;
    TapeVolumeHeader header;
    header.volumeNumber = c.volumes;
    std::string block(kBlock, 'd');
    EncodeTapeHeader(header, reinterpret_cast<uint8_t*>(block.data()));
    tapeemu::TapeContents tape;
    tape.records = {{false, block}, {false, block}, {true, ""}};
    tapeemu::WriteTape(scope.Node(), tape);
    int32_t error = -1;
    EXPECT_EQ(CreateTapeArchiveReader(scope.Record(), nullptr, error), nullptr);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
