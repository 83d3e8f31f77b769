// The targets' archives on their media: a file target's new and appended archives read back and
// restored, a recorder's archive on the fake recorder's disc listed by xorriso, and a tape's
// sessions ended by their file marks on the emulated drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "files/posix_dir.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/cdimage/tests/cd_image_test_support.h"
#include "imaging/cdlist/tests/fake_recorder.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/tape/tape_archive_reader.h"
#include "imaging/tape/tests/tape_scope.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "operations/backup_job.h"
#include "operations/backup_target.h"
#include "operations/catalogue_texts.h"
#include "operations/sealbrook_backup.h"
#include "operations/tests/scripted_engine.h"
#include "operations/tests/scripted_job.h"
#include "operations/tests/test_messenger.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::LogCapture;
using testing::ScriptedEngine;
using testing::ScriptedJob;
using vtest::FileDisk;

constexpr uint32_t kSourceSectors = 2048;

// A disk of random sectors in a host file.
struct SourceDisk {
  SourceDisk(const vtest::TempDir& dir, const std::string& name, uint32_t seed) : path(dir / name) {
    vtest::WriteFileBytes(path, vtest::PatternBytes(size_t(kSourceSectors) * 512, seed));
    disk = FileDisk::OpenImage(path, 512, true);
  }
  std::string path;
  std::unique_ptr<FileDisk> disk;
};

// Opens the target's archive (appending when incremental) and backs the whole source disk up
// into it. incremental comes back as the target left it.
void BackUp(TargetId& target, Backup& job, SourceDisk& source, bool& incremental) {
  int32_t result = 0;
  std::unique_ptr<o_file> output = target.OpenOutput(incremental, job, kNoSplit, result);
  ASSERT_NE(output, nullptr) << "result " << result;
  BackupImageBuilder* builder = target.MakeImage(std::move(output), incremental);
  ASSERT_NE(builder, nullptr);
  ASSERT_EQ(target.Image(), builder);
  const BackupImageBuilder::SectorRange whole{0, kSourceSectors};
  const resizer::ErrorText backed_up =
      builder->BackupHardDisk(vtest::TestDiskParameters(*source.disk), source.disk.get(), &whole, 1,
                              nullptr, nullptr, true);
  ASSERT_EQ(backed_up, nullptr) << vtest::Text(backed_up);
  const resizer::ErrorText closed = builder->Close();
  ASSERT_EQ(closed, nullptr) << vtest::Text(closed);
  target.TakeImage().reset();
}

// The disk items of the archive, each restored and compared with its source, in order.
void ExpectRestores(std::unique_ptr<ri_file> stream, const std::vector<SourceDisk*>& sources) {
  ASSERT_NE(stream, nullptr);
  std::unique_ptr<BackupImageReader> reader;
  const resizer::ErrorText opened = OpenBackupImageReader(std::move(stream), reader);
  ASSERT_EQ(opened, nullptr) << vtest::Text(opened);
  size_t next = 0;
  for (uint32_t item = 0; item < reader->GetItemCount(); ++item) {
    if (reader->GetItemKind(item) != 2) continue;
    ASSERT_LT(next, sources.size());
    auto restored = FileDisk::InMemory(kSourceSectors);
    const resizer::ErrorText error = reader->RestoreDisk(item, restored.get(), nullptr, nullptr);
    ASSERT_EQ(error, nullptr) << vtest::Text(error);
    EXPECT_TRUE(restored->Peek(0, kSourceSectors) == sources[next]->disk->Peek(0, kSourceSectors))
        << "disk item " << next;
    ++next;
  }
  EXPECT_EQ(next, sources.size());
}

TEST(BackupMediaTargets, AFileArchiveIsMadeAndThenAppendedTo) {
  ScriptedEngine engine;
  LogCapture log;
  vtest::TempDir temp;
  SourceDisk first(temp, "first.img", 61);
  SourceDisk second(temp, "second.img", 62);
  const std::string archives = temp / "archives";
  std::filesystem::create_directory(archives);
  Backup job;

  TargetFile created(std::make_unique<posix_dir>(archives), u"disk.img");
  bool incremental = false;
  BackUp(created, job, first, incremental);
  TargetFile appended(std::make_unique<posix_dir>(archives), u"disk.img");
  incremental = true;
  BackUp(appended, job, second, incremental);
  EXPECT_TRUE(incremental) << "the existing archive took the append";
  EXPECT_EQ(log.Numbers(), std::vector<uint16_t>{});

  posix_dir directory(archives);
  int32_t error = -1;
  auto stream = backupmedia::CreateMultiFileArchiveReader(directory, u"disk.img", nullptr, error);
  ASSERT_EQ(error, fe_none);
  ExpectRestores(std::move(stream), {&first, &second});
}

TEST(BackupMediaTargets, ARecorderBurnsTheArchiveAsASession) {
  for (const char* tool : {"xorriso"})
    if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
  ScriptedEngine engine;
  LogCapture log;
  cdrtest::FakeRecorder fake;
  fake.Answer(R"("capacity": 100000)");
  vtest::TempDir temp;
  SourceDisk source(temp, "source.img", 63);
  Backup job;

  TargetCDRecorder target(cdrtest::FakeRecorder::Recorder(), u"weekly.img");
  // No drive to read the disc through: the base job refuses a new archive, a job that answers
  // event 17 with 0 gets one.
  bool incremental = true;
  int32_t result = 0;
  EXPECT_EQ(target.OpenOutput(incremental, job, kNoSplit, result), nullptr);
  EXPECT_NE(result, 0);
  EXPECT_TRUE(incremental);
  EXPECT_EQ(log.Numbers(), std::vector<uint16_t>{kLogOutputNotOpened});
  ScriptedJob taking;
  taking.answers[kAppendImpossible] = 0;
  BackUp(target, taking, source, incremental);
  EXPECT_FALSE(incremental);
  EXPECT_EQ(taking.asked, std::vector<int32_t>{kAppendImpossible});
  EXPECT_EQ(log.Numbers(), (std::vector<uint16_t>{kLogOutputNotOpened, kLogAppendImpossible}));
  const auto sessions = fake.Sessions();
  ASSERT_FALSE(sessions.empty());
  const cdtest::Tree listed = cdtest::XorrisoTree(fake.DiscPath(), sessions.back().first);
  ASSERT_EQ(listed.count("/weekly.img"), 1u) << "the disc lists the archive";
  EXPECT_GT(std::stoull(listed.at("/weekly.img")), 0u);
}

TEST(BackupMediaTargets, ATapeTakesANewArchiveAndAnAppendedSession) {
  ScriptedEngine engine;
  vtest::TapeScope scope;
  vtest::TempDir temp;
  SourceDisk first(temp, "first.img", 64);
  SourceDisk second(temp, "second.img", 65);
  Backup job;

  TargetTape created(scope.Record(), u"");
  bool incremental = false;
  BackUp(created, job, first, incremental);
  auto marks = [&] {
    size_t count = 0;
    for (const auto& record : tapeemu::ReadTape(scope.Node()).records) count += record.fileMark;
    return count;
  };
  EXPECT_EQ(marks(), 1u) << "the archive ends with a file mark";

  TargetTape appended(scope.Record(), u"");
  incremental = true;
  BackUp(appended, job, second, incremental);
  EXPECT_TRUE(incremental);
  EXPECT_EQ(marks(), 2u) << "the appended session ends with a file mark of its own";
}

// The application's job over a tape that holds another archive: after the first tape is taken,
// the user's "append" (Retry) goes to the tape writer as 11, which looks at the tape again and
// asks again; OK then writes over it.
TEST(BackupMediaTargets, TheApplicationsJobAnswersAppendWith11OnATapeInUse) {
  ScriptedEngine engine;
  vtest::TapeScope scope;
  vtest::TempDir temp;
  SourceDisk first(temp, "first.img", 66);
  SourceDisk second(temp, "second.img", 67);
  Backup plain;
  TargetTape earlier(scope.Record(), u"");
  bool incremental = false;
  BackUp(earlier, plain, first, incremental);

  struct AnswerLog : Sealbrook::Backup {
    int32_t WriteEvent(intptr_t argument, int32_t event) override {
      const int32_t answer = Sealbrook::Backup::WriteEvent(argument, event);
      answers.push_back({event, answer});
      return answer;
    }
    std::vector<std::pair<int32_t, int32_t>> answers;
  } job;
  testing::ScriptedMessenger messenger;
  job.SetDelegate(&messenger);
  messenger.answers = {Processor::kButtonOk, Processor::kButtonRetry, Processor::kButtonOk,
                       Processor::kButtonOk};
  ASSERT_TRUE(job.SetTargetDevice(scope.Record(), u""));
  incremental = false;
  BackUp(*job.Target(), job, second, incremental);

  const auto asked = messenger.Asked();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].code, Processor::MakeMessageCode(100, 3)) << "the first tape";
  EXPECT_EQ(asked[1].code, Processor::MakeMessageCode(100, 109));
  EXPECT_EQ(asked[2].code, Processor::MakeMessageCode(100, 109));
  const std::vector<std::pair<int32_t, int32_t>> answers = {{0, 0}, {19, 11}, {19, 0}};
  EXPECT_EQ(job.answers, answers) << "OK, append, then write over it";
  int32_t error = 0;
  ExpectRestores(backupmedia::CreateTapeArchiveReader(scope.Record(), nullptr, error), {&second});
}

// A drive that cannot be opened: the job decides whether a new archive is tried, and the failure
// is logged with the tape's own text.
TEST(BackupMediaTargets, ATapeThatCannotBeOpenedLogsItsOwnText) {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  struct Case {
    const char* what;
    std::map<int32_t, int32_t> answers;
    bool incremental;  // the flag afterwards
    std::vector<uint16_t> logged;
  };
  const Case cases[] = {
      {"new archive refused", {}, true, {kLogOutputNotOpened}},
      {"new archive taken",
       {{kAppendImpossible, 0}},
       false,
       {kLogAppendImpossible, kLogOutputNotOpened}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ScriptedEngine engine;
    LogCapture log;
    vtest::TapeScope scope;
    backupmedia::RecorderInfo missing = scope.Record();
    missing.device.fill(0);
    std::string("/dev/tapes/gone/mtn").copy(missing.device.data(), missing.device.size() - 1);
    TargetTape target(missing, u"weekly");
    ScriptedJob job;
    job.answers = test.answers;
    bool incremental = true;
    int32_t result = 0;
    EXPECT_EQ(target.OpenOutput(incremental, job, kNoSplit, result), nullptr);
    EXPECT_EQ(incremental, test.incremental);
    EXPECT_EQ(job.asked, std::vector<int32_t>{kAppendImpossible});
    const std::vector<testing::LoggedLine> lines = log.Lines();
    ASSERT_EQ(log.Numbers(), test.logged);
    EXPECT_EQ(lines.back().level, Processor::kLogError);
    std::vector<Processor::FormatArgument> name;
    name.push_back(Processor::FormatArgument::Text(u"weekly"));
    EXPECT_EQ(lines.back().text, FormatCatalogPattern(859, name)) << "the tape's text";
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
