// The tape archive appender over the drive emulation: the gap it reports, and archives continued
// on their last tape (and onto a new one) that read back with both backups.

#include <gtest/gtest.h>

#include <string>

#include "imaging/backup/backup_image_appender.h"
#include "imaging/tape/tape_archive_appender.h"
#include "imaging/tape/tape_archive_reader.h"
#include "imaging/tape/tape_archive_writer.h"
#include "imaging/tape/tests/tape_image_support.h"
#include "imaging/tape/tests/tape_test_support.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using vtest::AskLog;
using vtest::TapeLibrary;
using vtest::TapeScope;
using vtest::Text;

constexpr uint32_t kBlock = 16384;

TEST(TapeArchiveAppender, ReportsTheGapToItsWritePositionOnceBeforeItWrites) {
  TapeScope scope;
  {
    auto writer = CreateTapeArchiveWriter(scope.Record(), nullptr);
    vtest::WriteAll(*writer, vtest::PatternBytes(100));
    writer->flush();
    ASSERT_EQ(writer->last_error, fe_none);
  }
  int32_t error = -1;
  auto appender = CreateTapeArchiveAppender(scope.Record(), nullptr, nullptr, error);
  ASSERT_EQ(error, fe_none);
  EXPECT_EQ(appender->get_size(), 100u);
  EXPECT_EQ(appender->AppendBlock(), 2u) << "after the mark";
  uint32_t done = 1;
  appender->write("x", 1, done);
  EXPECT_EQ(appender->last_error, fe_not_supported) << "the gap is not collected yet";
  EXPECT_EQ(done, 0u);
  appender->last_error = fe_none;
  for (uint32_t expected : {2 * kBlock - 24 - 100, 0u}) {
    wpad_request padding;
    appender->control(&padding);
    EXPECT_EQ(padding.count, expected);
    EXPECT_EQ(appender->last_error, fe_not_supported) << "no padding offered";
    appender->last_error = fe_none;
  }
  appender->write("x", 1, done);
  EXPECT_EQ(appender->last_error, fe_none);
  char byte;
  appender->read(&byte, 1, done);
  EXPECT_EQ(appender->last_error, fe_not_supported) << "no reading once writing has begun";
}

TEST(TapeArchiveAppender, WritesOnTheLastTapeAfterReadingAnotherOne) {
  tapeemu::TapeSettings settings;
  settings.capacity = 4 * kBlock;
  TapeScope scope;
  TapeLibrary tapes(scope, settings);
  const std::string data = vtest::PatternBytes(100000, 12);
  AskLog written;
  {
    auto writer = CreateTapeArchiveWriter(scope.Record(), tapes.Changer(written));
    vtest::WriteAll(*writer, data);
    writer->flush();
    ASSERT_EQ(writer->last_error, fe_none);
  }
  ASSERT_EQ(tapes.Count(), 2u);
  const tapeemu::TapeContents firstTape = tapes.Contents(1);
  AskLog asked;
  const std::string more = vtest::PatternBytes(1000, 13);
  {
    int32_t error = -1;
    auto appender = CreateTapeArchiveAppender(scope.Record(), tapes.Changer(asked), nullptr, error);
    ASSERT_EQ(error, fe_none);
    std::string start(10, '\0');
    uint32_t done = 0;
    appender->read(start.data(), 10, done);
    EXPECT_EQ(start, data.substr(0, 10));
    ASSERT_EQ(tapes.InDrive(), 1u);
    wpad_request padding;
    appender->control(&padding);
    appender->last_error = fe_none;
    vtest::WriteAll(*appender, more);
    appender->flush();
    EXPECT_EQ(appender->last_error, fe_none);
  }
  EXPECT_EQ(asked, (AskLog{{1, 0}, {2, 0}})) << "the last tape is asked for before writing";
  const tapeemu::TapeContents after = tapes.Contents(1);
  EXPECT_EQ(after.records.size(), firstTape.records.size());
  EXPECT_TRUE(vtest::FirstFile(after) == vtest::FirstFile(firstTape)) << "tape 1 is untouched";

  int32_t error = -1;
  auto reader = CreateTapeArchiveReader(scope.Record(), tapes.Changer(asked), error);
  ASSERT_EQ(error, fe_none);
  // The gap between the two (the old tail and its mark) is never read.
  std::string earlier(data.size(), '\0'), later(more.size(), '\0');
  uint32_t done = 0;
  reader->read(earlier.data(), uint32_t(earlier.size()), done);
  reader->seek_from_end(-int64_t(more.size()));
  reader->read(later.data(), uint32_t(later.size()), done);
  EXPECT_EQ(reader->last_error, fe_none);
  EXPECT_TRUE(earlier == data);
  EXPECT_TRUE(later == more);
}

// Backs disk up into the archive on the drive, continuing it.
void AppendDisk(TapeScope& scope, std::unique_ptr<MultiFileArchiveCallBack> writerCallback,
                vtest::FileDisk& disk, const char* expected) {
  int32_t error = -1;
  auto appender =
      CreateTapeArchiveAppender(scope.Record(), nullptr, std::move(writerCallback), error);
  ASSERT_EQ(error, fe_none);
  std::unique_ptr<BackupImageBuilder> builder;
  ASSERT_EQ(Text(OpenBackupImageAppender(std::move(appender), builder)), Text(nullptr));
  const BackupImageBuilder::SectorRange whole{0, vtest::kTapeTestSectors};
  resizer::ErrorText result = builder->BackupHardDisk(vtest::TestDiskParameters(disk), &disk,
                                                      &whole, 1, nullptr, nullptr, true);
  if (!result) result = builder->Close();
  EXPECT_EQ(Text(result), expected);
}

std::unique_ptr<BackupImageReader> OpenImage(TapeScope& scope, TapeLibrary& tapes, AskLog& log) {
  int32_t error = -1;
  std::unique_ptr<ri_file> stream =
      CreateTapeArchiveReader(scope.Record(), tapes.Changer(log), error);
  EXPECT_EQ(error, fe_none);
  std::unique_ptr<BackupImageReader> reader;
  EXPECT_EQ(Text(OpenBackupImageReader(std::move(stream), reader)), Text(nullptr));
  return reader;
}

TEST(TapeArchiveAppender, AContinuedArchiveReadsBothBackups) {
  struct Case {
    const char* what;
    uint64_t capacity;
    uint32_t tapes;
  };
  const Case cases[] = {{"on its one tape", 0, 1}, {"onto a second tape", 3 << 20, 2}};
  auto first = vtest::TapeSourceDisk(7);
  auto second = vtest::TapeSourceDisk(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tapeemu::TapeSettings settings;
    settings.capacity = c.capacity;
    TapeScope scope;
    TapeLibrary tapes(scope, settings);
    AskLog log;
    vtest::BackUpDisk(CreateTapeArchiveWriter(scope.Record(), tapes.Changer(log)), *first);
    ASSERT_EQ(tapes.Count(), 1u);
    AppendDisk(scope, tapes.Changer(log), *second, "(success)");
    EXPECT_EQ(tapes.Count(), c.tapes);

    AskLog read;
    auto reader = OpenImage(scope, tapes, read);
    ASSERT_NE(reader, nullptr);
    vtest::ExpectDiskRestores(*reader, 0, *first);
    vtest::ExpectDiskRestores(*reader, 1, *second);
  }
}

TEST(TapeArchiveAppender, AnAppendThatRunsOutOfTapesLeavesTheEarlierArchiveReadable) {
  tapeemu::TapeSettings settings;
  settings.capacity = 3 << 20;
  TapeScope scope;
  TapeLibrary tapes(scope, settings);
  auto first = vtest::TapeSourceDisk(7);
  vtest::BackUpDisk(CreateTapeArchiveWriter(scope.Record(), nullptr), *first);
  AskLog log;
  auto second = vtest::TapeSourceDisk(8);
  AppendDisk(scope, vtest::Recording(log, [](uint32_t, int32_t) { return fe_cancelled; }), *second,
             "Operation canceled by user");
  EXPECT_EQ(log, (AskLog{{2, 0}})) << "asked for a second tape, and cancelled";
  EXPECT_EQ(tapes.Count(), 1u);

  AskLog read;
  auto reader = OpenImage(scope, tapes, read);
  ASSERT_NE(reader, nullptr);
  vtest::ExpectDiskRestores(*reader, 0, *first);
  EXPECT_EQ(read, AskLog{});
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
