// The volume reader on sets made by hand in a real directory: finding a set from any of its
// names in both layouts, refusing what is not a set, and reads, requests and questions across
// volumes.

#include "imaging/fwriter/multi_file_archive_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "files/control_request.h"
#include "files/posix_dir.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/temp_dir.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using vtest::AskLog;
using vtest::MakeVolume;
using vtest::PatternBytes;
using vtest::Recording;
using vtest::U16;
using Files = std::map<std::string, std::string>;

constexpr uint32_t kSetId = 0x5e7;
const std::string kData = PatternBytes(350);  // volumes of 100, 200 and 50 bytes
const std::string kPart1 = kData.substr(0, 100), kPart2 = kData.substr(100, 200),
                  kPart3 = kData.substr(300);

Files NumberedSet() {
  return {{"img1.x", MakeVolume(kNumberedSetMagic, kSetId, 1, kPart1)},
          {"img2.x", MakeVolume(kNumberedSetMagic, kSetId, 2, kPart2)},
          {"img3.x", MakeVolume(kNumberedSetMagic, kSetId, 3, kPart3, {100, 200, 50})}};
}

Files BaseLastSet() {
  return {{"img1.x", MakeVolume(kBaseLastSetMagic, kSetId, 1, kPart1)},
          {"img2.x", MakeVolume(kBaseLastSetMagic, kSetId, 2, kPart2)},
          {"img.x", MakeVolume(kBaseLastSetMagic, kSetId, 3, kPart3, {100, 200, 50}, 7)}};
}

// A first session that ended in volume 2 (its table there), continued in a volume 3 that is
// missing or was cut short.
Files AppendedSet(bool withPartialVolume3) {
  Files files = {{"img1.x", MakeVolume(kNumberedSetMagic, kSetId, 1, kPart1)},
                 {"img2.x", MakeVolume(kNumberedSetMagic, kSetId, 2, kPart2, {100, 200})}};
  if (withPartialVolume3) files["img3.x"] = MakeVolume(kNumberedSetMagic, kSetId, 3, "cut");
  return files;
}

class SetDirectory {
 public:
  explicit SetDirectory(const Files& files) : directory_(temp_.path()) {
    for (const auto& [name, bytes] : files) vtest::WriteFileBytes(temp_ / name, bytes);
  }
  std::unique_ptr<MultiFileArchiveReader> Open(
      const std::string& name, int32_t& error,
      std::unique_ptr<MultiFileArchiveCallBack> callback = nullptr) {
    return CreateMultiFileArchiveReader(directory_, U16(name).c_str(), std::move(callback), error);
  }
  // A failure shows as a missing volume, not as an exception out of a callback.
  void Rename(const std::string& from, const std::string& to) {
    std::error_code ignored;
    std::filesystem::rename(temp_ / from, temp_ / to, ignored);
  }
  std::string operator/(const std::string& name) const { return temp_ / name; }

 private:
  vtest::TempDir temp_;
  posix_dir directory_;
};

std::string ReadAll(MultiFileArchiveReader& reader) {
  reader.seek(0);
  return vtest::ReadToEnd(reader, 50);  // reads that end and start at volume boundaries
}

// ---- Finding the set ----

TEST(MultiFileArchiveReader, FindsTheSetFromAnyOfItsNames) {
  struct Case {
    const char* what;
    Files files;
    const char* name;
    uint32_t volumes;
    std::string data;
  };
  const Case cases[] = {
      {"numbered, by the base name", NumberedSet(), "img.x", 3, kData},
      {"numbered, by volume 1", NumberedSet(), "img1.x", 3, kData},
      {"numbered, by volume 2", NumberedSet(), "img2.x", 3, kData},
      {"numbered, by the last volume", NumberedSet(), "img3.x", 3, kData},
      {"base-last, by the base name", BaseLastSet(), "img.x", 3, kData},
      {"base-last, by volume 2", BaseLastSet(), "img2.x", 3, kData},
      {"base-last, by volume 1", BaseLastSet(), "img1.x", 3, kData},
      {"the last volume missing, an earlier session ended in volume 2", AppendedSet(false), "img.x",
       2, kData.substr(0, 300)},
      {"volume 3 cut short, found by its name", AppendedSet(true), "img3.x", 2,
       kData.substr(0, 300)},
      {"one volume under the base name",
       {{"img.x", MakeVolume(kNumberedSetMagic, kSetId, 1, kPart1, {100})}},
       "img.x",
       1,
       kPart1},
      {"one volume named img1.x",
       {{"img1.x", MakeVolume(kNumberedSetMagic, kSetId, 1, kPart1, {100})}},
       "img1.x",
       1,
       kPart1},
      {"one volume given by a path",
       {{"img.x", MakeVolume(kNumberedSetMagic, kSetId, 1, kPart1, {100})}},
       "./img.x",
       1,
       kPart1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetDirectory directory(c.files);
    int32_t error = -1;
    auto reader = directory.Open(c.name, error);
    ASSERT_EQ(error, fe_none);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->VolumeCount(), c.volumes);
    EXPECT_EQ(reader->get_size(), c.data.size());
    EXPECT_TRUE(ReadAll(*reader) == c.data);
    EXPECT_EQ(reader->last_error, fe_none);
    // Every volume opens again after a release.
    dmnt_request release;
    reader->control(&release);
    EXPECT_FALSE(reader->VolumesOpen());
    EXPECT_TRUE(ReadAll(*reader) == c.data);
  }
}

TEST(MultiFileArchiveReader, RefusesWhatIsNoSetOrNoWholeSet) {
  const std::string numbered2 = MakeVolume(kNumberedSetMagic, kSetId, 2, kPart2);
  struct Case {
    const char* what;
    Files files;
    const char* name;
    int32_t error;
  };
  const Case cases[] = {
      {"a file of 10 bytes", {{"img.x", "0123456789"}}, "img.x", fe_corrupted},
      {"volume number 0",
       {{"img.x", MakeVolume(kNumberedSetMagic, kSetId, 0, kPart1, {100})}},
       "img.x",
       fe_corrupted},
      {"a foreign magic",
       {{"img.x", MakeVolume(0x12345678, kSetId, 1, kPart1, {100})}},
       "img.x",
       fe_corrupted},
      {"neither the name nor volume 1", {}, "img.x", fe_no_volume_table},
      {"img1.x in place of the name is volume 2",
       {{"img1.x", numbered2}},
       "img.x",
       fe_no_volume_table},
      {"no volume has a table",
       {{"img1.x", MakeVolume(kNumberedSetMagic, kSetId, 1, kPart1)}},
       "img1.x",
       fe_no_volume_table},
      {"the volume with a table belongs to another set",
       {{"img1.x", MakeVolume(kNumberedSetMagic, kSetId, 1, kPart1)},
        {"img2.x", MakeVolume(kNumberedSetMagic, kSetId + 1, 2, kPart2, {100, 200})}},
       "img1.x",
       fe_no_volume_table},
      {"the table claims more data than the last volume holds",
       {{"img.x", MakeVolume(kNumberedSetMagic, kSetId, 1, kPart1, {101})}},
       "img.x",
       fe_corrupted},
      {"a table longer than its volume",
       {{"img3.x", MakeVolume(kNumberedSetMagic, kSetId, 3, "", {1})}},
       "img3.x",
       fe_no_volume_table},
      {"volume 2 under a name without its number", {{"foo.x", numbered2}}, "foo.x", fe_corrupted},
      // Answered at once, not after four billion attempts to open the volumes before it.
      {"a made-up volume number with no volume before it",
       {{"img4000000000.x", MakeVolume(kNumberedSetMagic, kSetId, 4000000000u, kPart1)}},
       "img4000000000.x",
       fe_no_volume_table},
      {"a gap between the volume given and the last one with a table",
       {{"img1.x", MakeVolume(kNumberedSetMagic, kSetId, 1, kPart1, {100})},
        {"img3.x", MakeVolume(kNumberedSetMagic, kSetId, 3, kPart3)}},
       "img3.x",
       fe_no_volume_table},
      {"base-last volume 2 without its last volume",
       {{"img2.x", MakeVolume(kBaseLastSetMagic, kSetId, 2, kPart2)}},
       "img2.x",
       fe_no_volume_table},
      {"base-last last volume of another set",
       {{"img2.x", MakeVolume(kBaseLastSetMagic, kSetId, 2, kPart2)},
        {"img.x", MakeVolume(kBaseLastSetMagic, kSetId + 1, 3, kPart3, {100, 200, 50})}},
       "img2.x",
       fe_corrupted},
      {"base-last last volume without a table",
       {{"img2.x", MakeVolume(kBaseLastSetMagic, kSetId, 2, kPart2)},
        {"img.x", MakeVolume(kBaseLastSetMagic, kSetId, 3, kPart3)}},
       "img2.x",
       fe_corrupted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetDirectory directory(c.files);
    int32_t error = -1;
    AskLog log;
    EXPECT_EQ(directory.Open(c.name, error, Recording(log)), nullptr);
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(log.empty()) << "opening asks nobody";
  }
}

TEST(MultiFileArchiveReader, TellsTheTimeOfTheFileUnderTheBaseName) {
  SetDirectory baseLast(BaseLastSet());
  int32_t error = -1;
  auto reader = baseLast.Open("img2.x", error);
  ASSERT_NE(reader, nullptr);
  gftm_request time;
  reader->control(&time);
  struct stat written {};
  ASSERT_EQ(::stat((baseLast / "img.x").c_str(), &written), 0);
  EXPECT_EQ(time.time / 1000, uint64_t(written.st_mtime));

  SetDirectory numbered(NumberedSet());  // no file under the base name
  reader = numbered.Open("img3.x", error);
  ASSERT_NE(reader, nullptr);
  reader->control(&time);
  EXPECT_EQ(time.time, 0u);
}

// ---- Reading ----

TEST(MultiFileArchiveReader, ReadsNothingAtTheEndAndTheLastByteBeforeIt) {
  SetDirectory directory(NumberedSet());
  int32_t error = -1;
  auto reader = directory.Open("img.x", error);
  ASSERT_NE(reader, nullptr);
  char buffer[10];
  uint32_t done = 1;
  EXPECT_EQ(reader->seek(350), 350u);
  reader->read(buffer, 10, done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(reader->last_error, fe_none);
  EXPECT_EQ(reader->seek_from_end(-1), 349u);
  reader->read(buffer, 10, done);
  ASSERT_EQ(done, 1u);
  EXPECT_EQ(buffer[0], kData[349]);
  EXPECT_EQ(reader->seek_relative(0), 350u);
  reader->seek_from_end(-351);  // before the start
  reader->read(buffer, 10, done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(reader->last_error, fe_none);
}

// Volume 3 disappears after the set was opened; a read of 10 bytes from 4 bytes before the end
// of volume 2 delivers those 4 and then asks for volume 3.
TEST(MultiFileArchiveReader, ReadAcrossAMissingVolumeAsksAndStopsWhenCancelled) {
  SetDirectory directory(NumberedSet());
  AskLog log;
  int32_t error = -1;
  auto reader = directory.Open("img.x", error,
                               Recording(log, [](uint32_t, int32_t) { return int(fe_cancelled); }));
  ASSERT_NE(reader, nullptr);
  dmnt_request release;
  reader->control(&release);
  directory.Rename("img3.x", "img3.away");

  char buffer[10] = {};
  uint32_t done = 0;
  reader->seek(296);
  reader->read(buffer, 10, done);
  EXPECT_EQ(done, 4u);
  EXPECT_EQ(reader->last_error, fe_cancelled);
  EXPECT_EQ(std::string(buffer, 4), kData.substr(296, 4));
  EXPECT_EQ(reader->seek_relative(0), 300u);
  EXPECT_EQ(log, (AskLog{{3, fe_not_found}}));
  EXPECT_FALSE(reader->VolumesOpen()) << "released before asking";
}

TEST(MultiFileArchiveReader, ReadGoesOnWhenTheCallbackBringsTheVolumeBack) {
  SetDirectory directory(NumberedSet());
  AskLog log;
  int32_t error = -1;
  auto reader = directory.Open("img.x", error, Recording(log, [&](uint32_t, int32_t) {
                                 directory.Rename("img3.away", "img3.x");
                                 return 0;
                               }));
  ASSERT_NE(reader, nullptr);
  dmnt_request release;
  reader->control(&release);
  directory.Rename("img3.x", "img3.away");
  char buffer[10];
  uint32_t done = 0;
  reader->seek(296);
  reader->read(buffer, 10, done);
  EXPECT_EQ(reader->last_error, fe_none);
  ASSERT_EQ(done, 10u);
  EXPECT_EQ(std::string(buffer, 10), kData.substr(296, 10));
  EXPECT_EQ(log, (AskLog{{3, fe_not_found}}));
}

// Volumes 1 and 3 are open and volume 2 missing: the open volumes are read first, so when the
// user is asked for volume 2 (and swaps media: volume 3 goes away) nothing else is needed.
TEST(MultiFileArchiveReader, ReadServesOpenVolumesBeforeAskingForAMissingOne) {
  SetDirectory directory(NumberedSet());
  AskLog log;
  int32_t error = -1;
  auto reader = directory.Open("img.x", error, Recording(log, [&](uint32_t, int32_t) {
                                 directory.Rename("img2.away", "img2.x");
                                 directory.Rename("img3.x", "img3.away");
                                 return 0;
                               }));
  ASSERT_NE(reader, nullptr);
  dmnt_request release;
  reader->control(&release);
  directory.Rename("img2.x", "img2.away");
  prld_request first(0, 1), last(300, 50);
  reader->control(&first);
  reader->control(&last);
  ASSERT_EQ(reader->last_error, fe_none);

  std::string buffer(350, '\0');
  uint32_t done = 0;
  reader->read(buffer.data(), 350, done);  // one read over the three volumes
  EXPECT_EQ(reader->last_error, fe_none);
  EXPECT_EQ(done, 350u);
  EXPECT_TRUE(buffer == kData);
  EXPECT_EQ(log, (AskLog{{2, fe_not_found}}));
}

TEST(MultiFileArchiveReader, VolumeShorterThanItsTableEntryIsCorrupted) {
  Files files = NumberedSet();
  files["img2.x"] = MakeVolume(kNumberedSetMagic, kSetId, 2, kPart2.substr(0, 150));
  SetDirectory directory(files);
  int32_t error = -1;
  auto reader = directory.Open("img.x", error);
  ASSERT_NE(reader, nullptr);
  std::string buffer(350, '\0');
  uint32_t done = 0;
  reader->read(buffer.data(), 350, done);
  EXPECT_EQ(reader->last_error, fe_corrupted);
  EXPECT_EQ(done, 250u);
  EXPECT_TRUE(buffer.substr(0, 250) == kData.substr(0, 250));
}

// ---- Requests ----

TEST(MultiFileArchiveReader, PreloadOpensTheVolumesOfARangeAndReportsTheOpenRun) {
  SetDirectory directory(NumberedSet());
  int32_t error = -1;
  auto reader = directory.Open("img2.x", error);  // the scan opens volumes 2 and 3
  ASSERT_NE(reader, nullptr);
  gvbn_request run;
  reader->seek(150);
  reader->control(&run);
  EXPECT_EQ(reader->last_error, fe_none);
  EXPECT_EQ(run.offset, 100u);
  EXPECT_EQ(run.length, 250u);

  dmnt_request release;
  reader->control(&release);
  reader->control(&run);
  EXPECT_EQ(run.offset, 100u) << "the volume of the position counts, open or not";
  EXPECT_EQ(run.length, 200u);

  prld_request all(0, 350);
  reader->control(&all);
  reader->seek(0);
  reader->control(&run);
  EXPECT_EQ(run.offset, 0u);
  EXPECT_EQ(run.length, 350u);

  struct Refused {
    uint64_t offset, length;
  };
  for (const Refused r : {Refused{300, 51}, Refused{351, 1}, Refused{uint64_t(-1), 1}}) {
    prld_request bad(r.offset, r.length);
    reader->control(&bad);
    EXPECT_EQ(reader->last_error, fe_end_of_data) << r.offset << "+" << r.length;
    reader->last_error = fe_none;
  }
  prld_request nothing(400, 0);
  reader->control(&nothing);
  EXPECT_EQ(reader->last_error, fe_none);

  reader->seek(350);
  reader->control(&run);
  EXPECT_EQ(reader->last_error, fe_end_of_data);
  reader->last_error = fe_none;

  control_request unknown(files::kSdsc);
  reader->control(&unknown);
  EXPECT_EQ(reader->last_error, fe_not_supported);
}

TEST(MultiFileArchiveReader, PreloadOfAMissingVolumeFailsWithoutAsking) {
  SetDirectory directory(NumberedSet());
  AskLog log;
  int32_t error = -1;
  auto reader = directory.Open("img.x", error, Recording(log));
  ASSERT_NE(reader, nullptr);
  dmnt_request release;
  reader->control(&release);
  directory.Rename("img2.x", "img2.away");
  prld_request range(50, 100);
  reader->control(&range);
  EXPECT_EQ(reader->last_error, fe_not_found);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
