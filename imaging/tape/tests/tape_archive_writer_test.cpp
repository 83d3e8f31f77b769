// The tape archive writer over the drive emulation: the layout of one and several tapes, and the
// questions asked before a tape is written over.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "imaging/tape/tape_archive_writer.h"
#include "imaging/tape/tests/tape_test_support.h"

namespace backupmedia {
namespace {

using vtest::AskLog;
using vtest::PatternBytes;
using vtest::TapeLibrary;
using vtest::TapeScope;

constexpr uint32_t kBlock = 16384;

TEST(TapeArchiveWriter, ASmallArchiveFillsOneBlockWithItsTableAndEndsWithAMark) {
  TapeScope scope;
  TapeLibrary tapes(scope);
  AskLog log;
  auto writer = CreateTapeArchiveWriter(scope.Record(), tapes.Changer(log));
  ASSERT_NE(writer, nullptr);
  const std::string data = PatternBytes(100);
  vtest::WriteAll(*writer, data);
  writer->flush();
  EXPECT_EQ(writer->last_error, fe_none);
  uint32_t done = 1;
  writer->write(data.data(), 10, done);
  EXPECT_EQ(writer->last_error, fe_not_supported) << "nothing after the end";
  EXPECT_EQ(done, 0u);
  writer.reset();

  EXPECT_EQ(log, (AskLog{{1, 0}})) << "a blank tape is taken without a further question";
  const tapeemu::TapeContents tape = tapes.Contents(1);
  EXPECT_EQ(tape.position, 0u) << "rewound";
  EXPECT_EQ(tape.blockSize, kBlock);
  ASSERT_EQ(tape.records.size(), 2u);
  EXPECT_TRUE(tape.records[1].fileMark);
  const std::string& block = tape.records[0].data;
  ASSERT_EQ(block.size(), kBlock);
  const vtest::TapeVolume volume = vtest::ParseTapeVolume(block, 1);
  EXPECT_EQ(volume.header.magic, kTapeVolumeMagic);
  EXPECT_EQ(volume.header.length, 24);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(block.data() + 6), 0);
  EXPECT_EQ(volume.header.volumeNumber, 1u);
  EXPECT_EQ(block.substr(24, 100), data);
  EXPECT_EQ(block.substr(124, 16224), std::string(16224, '\0'));
  ASSERT_EQ(volume.table.size(), 1u);
  EXPECT_EQ(volume.table[0].volumeId, volume.header.volumeId);
  EXPECT_EQ(volume.table[0].size, 100u);
  std::string reversed = block.substr(0, 24);
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(block.substr(kBlock - 24), reversed);
}

// The first block of an archive of another set.
std::string OtherSetTape(TapeScope& scope) {
  auto writer = CreateTapeArchiveWriter(scope.Record(), nullptr);
  vtest::WriteAll(*writer, PatternBytes(5000, 3));
  writer->flush();
  EXPECT_EQ(writer->last_error, fe_none);
  writer.reset();
  return tapeemu::ReadTape(scope.Node()).records.at(0).data;
}

TEST(TapeArchiveWriter, AsksBeforeWritingOverATapeThatIsNotBlank) {
  struct Case {
    const char* what;
    bool otherSet;
    std::vector<tapeemu::TapeRecord> records;
    std::vector<uint32_t> readErrors;
    int answer;  // to the second question
    AskLog asked;
    int32_t error;
  };
  const Case cases[] = {
      {"another set, written over", true, {}, {}, 0, {{1, 0}, {1, 19}}, fe_none},
      {"another set, kept", true, {}, {}, 15, {{1, 0}, {1, 19}}, 15},
      {"foreign data", false, {{false, std::string(100, 'f')}}, {}, 0, {{1, 0}, {1, 13}}, fe_none},
      {"a mark first", false, {{true, ""}, {false, "x"}}, {}, 0, {{1, 0}, {1, 13}}, fe_none},
      {"a read error",
       false,
       {{false, std::string(kBlock, 'r')}},
       {0},
       0,
       {{1, 0}, {1, 13}},
       fe_none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TapeScope scope;
    tapeemu::TapeContents before;
    before.settings.readErrors = c.readErrors;
    before.records = c.records;
    if (c.otherSet) before.records = {{false, OtherSetTape(scope)}, {true, ""}};
    tapeemu::WriteTape(scope.Node(), before);
    AskLog log;
    auto writer = CreateTapeArchiveWriter(scope.Record(),
                                          vtest::Recording(log, [&](uint32_t, int32_t reason) {
                                            return reason == 0 ? 0 : c.answer;
                                          }));
    ASSERT_NE(writer, nullptr);
    const std::string data = PatternBytes(40000, 9);
    vtest::WriteAll(*writer, data);
    writer->flush();
    EXPECT_EQ(writer->last_error, c.error);
    writer.reset();
    EXPECT_EQ(log, c.asked);
    const tapeemu::TapeContents after = tapeemu::ReadTape(scope.Node());
    if (c.error != fe_none) {
      EXPECT_EQ(after.records.size(), before.records.size()) << "the tape is left as it was";
      EXPECT_EQ(after.records.at(0).data, before.records.at(0).data);
      continue;
    }
    const vtest::TapeVolume volume = vtest::ParseTapeVolume(vtest::FirstFile(after), 1);
    EXPECT_EQ(volume.header.volumeNumber, 1u);
    EXPECT_EQ(volume.reversed.volumeId, volume.header.volumeId);
    EXPECT_EQ(vtest::FirstFile(after).substr(24, data.size()), data);
    if (c.otherSet) {
      EXPECT_NE(volume.header.setId,
                vtest::ParseTapeVolume(before.records[0].data, 1).header.setId);
    }
  }
}

TEST(TapeArchiveWriter, AnEarlierTapeOfTheSetIsNeverWrittenOver) {
  tapeemu::TapeSettings small;
  small.capacity = 2 * kBlock;
  TapeScope scope;
  TapeLibrary tapes(scope, small);
  AskLog log;
  // The user leaves tape 1 in the drive when tape 2 is asked for, then changes it.
  auto writer = CreateTapeArchiveWriter(scope.Record(),
                                        vtest::Recording(log, [&](uint32_t volume, int32_t reason) {
                                          if (volume == 1 || reason == fe_disk_full)
                                            tapes.Insert(volume);
                                          return 0;
                                        }));
  const std::string data = PatternBytes(50000, 4);
  vtest::WriteAll(*writer, data);
  writer->flush();
  EXPECT_EQ(writer->last_error, fe_none);
  writer.reset();
  EXPECT_EQ(log, (AskLog{{1, 0}, {2, 0}, {2, 4}}));
  EXPECT_EQ(tapes.Contents(1).records.size(), 2u) << "tape 1 keeps its two blocks";
  const vtest::TapeVolume second = vtest::ParseTapeVolume(vtest::FirstFile(tapes.Contents(2)), 2);
  EXPECT_EQ(second.header.volumeNumber, 2u);
  ASSERT_EQ(second.table.size(), 2u);
  EXPECT_EQ(second.table[0].size, 2 * kBlock - 24);
  EXPECT_EQ(second.table[1].size, data.size() - (2 * kBlock - 24));
}

TEST(TapeArchiveWriter, SmallTapesSpreadAnArchiveOverVolumesWithTheirOwnIds) {
  tapeemu::TapeSettings small;
  small.capacity = 5 * kBlock;
  TapeScope scope;
  TapeLibrary tapes(scope, small);
  AskLog log;
  auto writer = CreateTapeArchiveWriter(scope.Record(), tapes.Changer(log));
  const std::string data = PatternBytes(300000, 5);
  vtest::WriteAll(*writer, data, 70000);
  writer->flush();
  ASSERT_EQ(writer->last_error, fe_none);
  writer.reset();
  const uint32_t count = tapes.Count();
  ASSERT_EQ(count, 4u);
  AskLog expected;
  for (uint32_t v = 1; v <= count; ++v) expected.emplace_back(v, 0);
  EXPECT_EQ(log, expected);

  const std::string lastFile = vtest::FirstFile(tapes.Contents(count));
  const vtest::TapeVolume last = vtest::ParseTapeVolume(lastFile, count);
  ASSERT_EQ(last.table.size(), count);
  std::set<uint32_t> ids;
  std::string joined;
  for (uint32_t v = 1; v <= count; ++v) {
    const tapeemu::TapeContents tape = tapes.Contents(v);
    const std::string file = vtest::FirstFile(tape);
    const TapeVolumeHeader header = vtest::ParseTapeVolume(file, 0).header;
    EXPECT_EQ(header.volumeNumber, v);
    EXPECT_EQ(header.setId, last.header.setId);
    EXPECT_EQ(header.volumeId, last.table[v - 1].volumeId);
    ids.insert(header.volumeId);
    EXPECT_EQ(tape.records.back().fileMark, v == count) << "only the last tape has a mark";
    joined += file.substr(24, last.table[v - 1].size);
  }
  EXPECT_EQ(ids.size(), count) << "a new volume id for every tape";
  EXPECT_TRUE(joined == data);
}

}  // namespace
}  // namespace backupmedia

namespace backupmedia {
namespace {

TEST(TapeArchiveWriter, WithoutACallbackAFullTapeEndsTheWriter) {
  // No one can change the tape: the next volume would find this set's first tape again.
  tapeemu::TapeSettings small;
  small.capacity = 2 * kBlock;
  TapeScope scope(small);
  auto writer = CreateTapeArchiveWriter(scope.Record(), nullptr);
  vtest::WriteAll(*writer, PatternBytes(50000, 6));
  writer->flush();
  EXPECT_EQ(writer->last_error, fe_disk_full);
  writer.reset();
  const tapeemu::TapeContents tape = tapeemu::ReadTape(scope.Node());
  ASSERT_EQ(tape.records.size(), 2u) << "the first volume is kept";
  EXPECT_EQ(vtest::ParseTapeVolume(tape.records[0].data, 0).header.volumeNumber, 1u);
}

}  // namespace
}  // namespace backupmedia
