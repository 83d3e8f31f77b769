// The CD archive writer against the fake recorder: the disc checks, reads back through readcd,
// burns, padding after a low fifo, the closing directory session, and whole archives read back by
// isoinfo, xorriso, the image reader and the archive checker.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "files/posix_dir.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/cdimage/cdr_archive_writer.h"
#include "imaging/cdimage/tests/cd_image_test_support.h"
#include "imaging/cdlist/tests/fake_recorder.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/checker.h"
#include "testing/file_disk.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using cdrtest::FakeRecorder;

// A disc with one real session holding one small file, as the writer itself burns it.
void BurnSmallSession(const char16_t* name, const std::string& bytes) {
  CDRArchiveWriter writer(FakeRecorder::Recorder());
  writer.PrepareMedium();
  ASSERT_EQ(writer.last_error, fe_none);
  auto volume = writer.OpenVolume(name, 0, bytes.size());
  ASSERT_NE(volume, nullptr);
  uint32_t done = 0;
  volume->write(bytes.data(), uint32_t(bytes.size()), done);
  volume->flush();
  ASSERT_EQ(volume->last_error, fe_none);
  EXPECT_FALSE(writer.CloseVolume(std::move(volume)));
  ASSERT_EQ(writer.last_error, fe_none);
}

TEST(CDRArchiveWriter, DiscsWithoutRoomAreRejected) {
  struct Case {
    const char* what;
    const char* answers;
    bool withSession;  // a 300-sector session at sector 0: lead-out 300, next writable 11700
    int32_t error;
    uint32_t state;
  };
  const Case cases[] = {
      {"capacity 299", R"("capacity": 299)", false, fe_disk_full, 0},
      {"capacity 300, blank", R"("capacity": 300)", false, fe_none, 1},
      {"lead-in of -150", R"("atip": "leadin150")", false, fe_disk_full, 0},
      {"lead-out within 300", R"("capacity": 599)", true, fe_disk_full, 0},
      {"next writable within 300", R"("capacity": 11999)", true, fe_disk_full, 0},
      {"room after the next writable", R"("capacity": 12000)", true, fe_none, 1},
      {"sessions do not match", R"("capacity": 12000, "fail": {"-msinfo": 1})", true, fe_disk_full,
       0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    FakeRecorder fake;
    if (test.withSession) {
      fake.Answer(R"("capacity": 100000)");
      BurnSmallSession(u"old.bin", std::string(1000, 'o'));
      ASSERT_EQ(fake.Sessions().size(), 1u);
      ASSERT_EQ(fake.Sessions()[0].second, 300u) << "short sessions take 300 sectors";
    }
    fake.Answer(test.answers);
    CDRArchiveWriter writer(FakeRecorder::Recorder());
    writer.PrepareMedium();
    EXPECT_EQ(writer.last_error, test.error);
    EXPECT_EQ(writer.state(), test.state);
    if (test.state == 1) {
      EXPECT_EQ(writer.nextWritable(), test.withSession ? 11700u : 0u);
    }
  }
}

TEST(CDRArchiveWriter, ReadsWholeSectorsThroughReadcd) {
  FakeRecorder fake;
  const std::string bytes = vtest::PatternBytes(4 * 2048, 9);
  fake.PutSession(0, bytes);
  CDRArchiveWriter writer(FakeRecorder::Recorder());
  std::string buffer(3 * 2048, '\0');
  uint32_t done = 7;
  writer.read(buffer.data(), 2047, done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(writer.last_error, fe_none);
  writer.seek(2048);
  writer.read(buffer.data(), uint32_t(buffer.size()) + 100, done);
  EXPECT_EQ(done, 3u * 2048);
  EXPECT_TRUE(buffer == bytes.substr(2048));
  EXPECT_EQ(writer.output().find(bytes.substr(2048, 64)), std::string::npos)
      << "the raw bytes are cut out of the transcript";
  writer.seek(100);
  writer.read(buffer.data(), 2048, done);
  EXPECT_EQ(writer.last_error, fe_not_supported);
  EXPECT_EQ(done, 0u);

  for (const char* answers : {R"("readcd_exit": 1)", R"("readcd_short": 1)"}) {
    SCOPED_TRACE(answers);
    fake.Answer(answers);
    writer.last_error = fe_none;
    writer.seek(0);
    writer.read(buffer.data(), 2048, done);
    EXPECT_EQ(writer.last_error, fe_read);
    EXPECT_EQ(done, 0u);
  }
}

TEST(CDRArchiveWriter, StatesRefuseWhatTheyCannotDo) {
  FakeRecorder fake;
  CDRArchiveWriter writer(FakeRecorder::Recorder());
  EXPECT_FALSE(writer.CloseVolume(nullptr)) << "state 0";
  EXPECT_EQ(writer.last_error, fe_none);
  // Without a medium there is no directory and no burn: every request is refused.
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"OpenVolume", [&] { EXPECT_EQ(writer.OpenVolume(u"a", 0, 10), nullptr); }},
      {"DeleteVolume", [&] { writer.DeleteVolume(u"a"); }},
      {"RenameVolume", [&] { writer.RenameVolume(u"a", u"b"); }},
      {"FinishMedium", [&] { writer.FinishMedium(); }},
      {"flush", [&] { writer.flush(); }},
      {"write",
       [&] {
         uint32_t done = 7;
         writer.write("x", 1, done);
         EXPECT_EQ(done, 0u);
       }},
      {"set_size", [&] { writer.set_size(0); }},
  };
  for (const auto& [what, request] : refused) {
    SCOPED_TRACE(what);
    writer.last_error = fe_none;
    request();
    EXPECT_EQ(writer.last_error, fe_not_supported);
    EXPECT_EQ(writer.state(), 0u);
  }
  EXPECT_TRUE(fake.Calls().empty());

  writer.last_error = fe_none;
  writer.PrepareMedium();
  ASSERT_EQ(writer.state(), 1u);
  writer.flush();
  EXPECT_EQ(writer.last_error, fe_none) << "no burn to end";
  uint32_t done = 7;
  writer.write("x", 1, done);
  EXPECT_EQ(writer.last_error, fe_not_supported) << "no burn to feed";
  writer.last_error = fe_none;
  EXPECT_EQ(writer.OpenVolume(u"a", 20, 10), nullptr);
  EXPECT_EQ(writer.last_error, fe_cannot_create);
  writer.last_error = fe_none;
  writer.DeleteVolume(u"absent");
  EXPECT_EQ(writer.last_error, fe_not_found);
  writer.last_error = fe_none;
  writer.FinishMedium();
  EXPECT_EQ(writer.last_error, fe_none);
  EXPECT_TRUE(fake.Sessions().empty()) << "an unchanged tree burns nothing";
  EXPECT_TRUE(writer.NothingPending());

  writer.ReleaseMedium();
  EXPECT_EQ(writer.state(), 0u);
  EXPECT_EQ(fake.Calls().back(), "cdrecord dev=/dev/sg0 -eject");
}

TEST(CDRArchiveWriter, AnUnboundedVolumeReservesAtMostTwoGigabytesLessASector) {
  FakeRecorder fake;
  fake.Answer(R"("capacity": 2000000)");
  CDRArchiveWriter writer(FakeRecorder::Recorder());
  writer.PrepareMedium();
  auto volume = writer.OpenVolume(u"big.img", 1024, 0x7fffffffffffffff);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(writer.state(), 2u);
  uint32_t done = 0;
  const std::string bytes(5000, 'b');
  volume->write(bytes.data(), uint32_t(bytes.size()), done);
  volume->flush();
  EXPECT_EQ(writer.state(), 1u) << "the builder's flush ends the burn";
  EXPECT_FALSE(writer.CloseVolume(std::move(volume))) << "closed after the flush";
  EXPECT_EQ(cdtest::IsoinfoTree(fake.DiscPath(), {"-J"}),
            (cdtest::Tree{{"/big.img", std::to_string(0x7ffff800)}}));
  EXPECT_FALSE(writer.NothingPending()) << "the true size waits for the closing session";
}

TEST(CDRArchiveWriter, DestroyedDuringABurnEndsTheBurnFirst) {
  FakeRecorder fake;
  fake.Answer(R"("burnfree": "OFF", "fifo": [10])");
  auto writer = std::make_unique<CDRArchiveWriter>(FakeRecorder::Recorder());
  writer->PrepareMedium();
  auto volume = writer->OpenVolume(u"v", 0, 4 << 20);
  ASSERT_NE(volume, nullptr);
  const std::string bytes(3 << 20, 'q');
  uint32_t done = 0;
  volume->write(bytes.data(), uint32_t(bytes.size()), done);
  volume.reset();
  writer.reset();  // the runner thread still watches the output here
  EXPECT_EQ(fake.Sessions().size(), 1u) << "the recorder saw the end of its input";
}

struct PaddingCase {
  const char* answers;
  uint32_t padding;
};

TEST(CDRArchiveWriter, ALowFifoWithoutBurnFreeAsksForPaddingOnce) {
  const PaddingCase cases[] = {
      {R"("burnfree": "OFF", "fifo": [10])", kCDPaddingSize},
      {R"("burnfree": "OFF", "fifo": [10, 25])", 0},
      {R"("burnfree": "ON", "fifo": [10])", 0},
  };
  for (const PaddingCase& test : cases) {
    SCOPED_TRACE(test.answers);
    FakeRecorder fake;
    fake.Answer(test.answers);
    CDRArchiveWriter writer(FakeRecorder::Recorder());
    writer.PrepareMedium();
    auto volume = writer.OpenVolume(u"v", 0, 4 << 20);
    ASSERT_NE(volume, nullptr);
    const std::string bytes(1 << 20, 'p');
    uint32_t done = 0;
    for (int i = 0; i < 2; ++i) volume->write(bytes.data(), uint32_t(bytes.size()), done);
    writer.CloseVolume(std::move(volume));
    EXPECT_EQ(writer.PaddingWanted(), test.padding);
    EXPECT_EQ(writer.PaddingWanted(), 0u);
  }
}

TEST(CDRArchiveWriter, FinishMediumBurnsTheDirectoryOnlyWhenTheDiscIsAsLeft) {
  for (const bool disturbed : {false, true}) {
    SCOPED_TRACE(disturbed ? "another session came between" : "as left");
    FakeRecorder fake;
    fake.Answer(R"("capacity": 100000)");
    CDRArchiveWriter writer(FakeRecorder::Recorder());
    writer.PrepareMedium();
    auto volume = writer.OpenVolume(u"data.img", 0, 1 << 20);
    ASSERT_NE(volume, nullptr);
    const std::string bytes = vtest::PatternBytes(70000, 3);
    uint32_t done = 0;
    volume->write(bytes.data(), uint32_t(bytes.size()), done);
    volume->flush();
    writer.CloseVolume(std::move(volume));
    if (disturbed) fake.PutSession(40000, std::string(2048, 'd'));
    writer.FinishMedium();
    const auto sessions = fake.Sessions();
    if (disturbed) {
      EXPECT_EQ(writer.last_error, fe_disk_full);
      EXPECT_EQ(sessions.size(), 2u);
      continue;
    }
    ASSERT_EQ(writer.last_error, fe_none);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[1].first, sessions[0].second + 11400);
    const std::string last = std::to_string(sessions[1].first);
    const cdtest::Tree tree{{"/data.img", "70000"}};
    EXPECT_EQ(cdtest::IsoinfoTree(fake.DiscPath(), {"-J", "-T", last}), tree);
    EXPECT_EQ(cdtest::XorrisoTree(fake.DiscPath(), sessions[1].first), tree);
    EXPECT_EQ(cdtest::IsoinfoExtract(fake.DiscPath(), "/data.img", sessions[1].first), bytes);
    EXPECT_TRUE(writer.NothingPending());
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
