// The backup targets without media: their kind answers, the logon of network folders, the
// location texts, and the file target's append attempts with the job's answers to the events.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/message_catalogue.h"
#include "files/control_request.h"
#include "files/file_error.h"
#include "files/posix_dir.h"
#include "imaging/fwriter/recorder_location.h"
#include "operations/backup_callbacks.h"
#include "operations/backup_job.h"
#include "operations/backup_place.h"
#include "operations/backup_target.h"
#include "operations/da_holder.h"
#include "operations/tests/scripted_engine.h"
#include "operations/tests/scripted_job.h"
#include "operations/tests/test_messenger.h"
#include "testing/null_dir.h"
#include "testing/temp_dir.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::LogCapture;
using testing::ScriptedEngine;
using testing::ScriptedJob;

// A directory of a chosen kind. It records the logon requests it gets and answers them with a
// chosen code; its openings fail with scripted codes and then, when it has one, reach a real
// directory.
class FakeDirectory : public vtest::NullDir<rio_dir> {
 public:
  explicit FakeDirectory(int32_t kind, std::string real = {})
      : kind_(kind), real_(std::move(real)) {}

  struct Logon {
    std::u16string user;
    std::u16string password;
    bool operator==(const Logon&) const = default;
  };

  int32_t kind() override { return kind_; }
  const char16_t* get_path() override { return u"N:\\backups\\"; }
  void control(control_request* request) override {
    if (request->code != files::kSpwd) return rio_dir::control(request);
    const auto* logon = static_cast<const spwd_request*>(request);
    logons.push_back(
        {logon->user ? logon->user : u"(null)", logon->password ? logon->password : u"(null)"});
    last_error = logon_answer;
  }
  std::unique_ptr<i_dir> open_dir(const char16_t*) override { return nullptr; }
  std::unique_ptr<i_dir> open_dir_by_id(const file_identifier&) override { return nullptr; }
  std::unique_ptr<i_dir> open_path(const char16_t** path) override {
    if (!open_errors.empty() || real_.empty()) {
      last_error = open_errors.empty() ? fe_cannot_open : open_errors.front();
      if (!open_errors.empty()) open_errors.pop_front();
      return nullptr;
    }
    return posix_dir(real_).open_path(path);
  }

  int32_t logon_answer = fe_none;
  std::vector<Logon> logons;
  std::deque<int32_t> open_errors;

 private:
  int32_t kind_;
  std::string real_;
};

backupmedia::RecorderInfo DeviceRecord(uint32_t kind) {
  backupmedia::RecorderInfo record{};
  record.kind = kind;
  const std::string device = kind == backupmedia::kTapeDrive ? "/dev/nst0" : "dev=/dev/sg1";
  device.copy(record.device.data(), record.device.size() - 1);
  std::u16string(u"E:\\").copy(record.drivePath.data(), 3);
  std::string("VELMORA").copy(record.vendor.data(), 7);
  std::string("WRITER").copy(record.product.data(), 6);
  return record;
}

std::string Narrow(const Processor::String& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

TEST(BackupTargets, KindAnswers) {
  struct Case {
    const char* what;
    std::unique_ptr<TargetId> target;
    // local, removable, network, device, tape, CD, safehold, folder
    std::string answers;
  };
  auto file = [](int32_t kind) {
    return std::make_unique<TargetFile>(std::make_unique<FakeDirectory>(kind), u"a.img");
  };
  Case cases[] = {
      {"floppy", file(dk_floppy), "01000000"},
      {"removable", file(dk_removable_scsi), "01000000"},
      {"local", file(dk_local), "10000000"},
      {"share", file(dk_share_dir), "00100000"},
      {"CD-ROM", file(dk_cdrom), "00000100"},
      {"CD recorder folder", file(dk_cd_recorder), "00000100"},
      {"tape folder", file(dk_tape), "00001000"},
      {"plain folder", file(dk_default), "00000001"},
      {"computer root", file(dk_computer), "00000000"},
      {"recorder", std::make_unique<TargetCDRecorder>(DeviceRecord(backupmedia::kCdRecorder), u"a"),
       "00010100"},
      {"tape", std::make_unique<TargetTape>(DeviceRecord(backupmedia::kTapeDrive), u"a"),
       "00011000"},
      {"safehold", std::make_unique<TargetHidden>(nullptr, 7), "00000010"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const TargetId& target = *test.target;
    std::string answers;
    for (bool answer :
         {target.IsLocal(), target.IsRemovable(), target.IsNetwork(), target.HasDevice(),
          target.IsTape(), target.IsCD(), target.IsSafehold(), target.IsFolder()})
      answers += answer ? '1' : '0';
    EXPECT_EQ(answers, test.answers);
    EXPECT_EQ(target.HasDevice(), target.DeviceRecord() != nullptr);
    EXPECT_EQ(target.Value(), target.IsSafehold() ? 7 : 0);
  }
}

TEST(BackupTargets, OnlyNetworkAndPlainFoldersAreLoggedOnTo) {
  struct Case {
    int32_t kind;
    int32_t answer;
    bool asked;
    bool connected;
  };
  const Case cases[] = {
      {dk_local, fe_cannot_open, false, true},     {dk_removable_scsi, fe_read, false, true},
      {dk_share_dir, fe_none, true, true},         {dk_share_dir, fe_not_supported, true, true},
      {dk_share_dir, fe_cannot_open, true, false}, {dk_default, fe_not_supported, true, true},
  };
  LogCapture log;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.kind);
    SCOPED_TRACE(test.answer);
    auto directory = std::make_unique<FakeDirectory>(test.kind);
    FakeDirectory& fake = *directory;
    fake.logon_answer = test.answer;
    TargetFile target(std::move(directory), u"a.img");
    EXPECT_EQ(target.Connect(u"operator", u"s3cret-pw"), test.connected);
    const std::vector<FakeDirectory::Logon> expected{{u"operator", u"s3cret-pw"}};
    EXPECT_EQ(fake.logons, test.asked ? expected : std::vector<FakeDirectory::Logon>{});
    EXPECT_EQ(fake.last_error, fe_none) << "the answer is taken and cleared";
  }
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(Narrow(line.text).find("s3cret"), std::string::npos) << Narrow(line.text);
    EXPECT_EQ(Narrow(line.text).find("operator"), std::string::npos) << Narrow(line.text);
  }

  auto directory = std::make_unique<FakeDirectory>(dk_share_dir);
  FakeDirectory& fake = *directory;
  fake.logon_answer = fe_not_supported;
  Backup job;
  job.SetTarget(std::make_unique<TargetFile>(std::move(directory), u"a.img"));
  EXPECT_TRUE(job.ConnectTarget());
  EXPECT_EQ(fake.logons, (std::vector<FakeDirectory::Logon>{{u"(null)", u"(null)"}}))
      << "empty credentials go as null texts";
  job.SetTargetUserName(u"operator");
  job.SetTargetPassword(u"s3cret-pw");
  EXPECT_TRUE(job.ConnectTarget());
  EXPECT_EQ(fake.logons.back(), (FakeDirectory::Logon{u"operator", u"s3cret-pw"}));
}

TEST(BackupTargets, APreparedJobLogsNoCredentials) {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  for (int32_t answer : {fe_cannot_open, fe_not_supported}) {
    SCOPED_TRACE(answer);
    ScriptedEngine engine;
    LogCapture log;
    vtest::TempDir temp;
    auto directory = std::make_unique<FakeDirectory>(dk_share_dir, temp.path());
    directory->logon_answer = answer;
    Backup job;
    const DaPartition source(5);
    ASSERT_TRUE(job.AddSource(&source));
    job.SetTarget(std::make_unique<TargetFile>(std::move(directory), u"a.img"));
    job.SetTargetUserName(u"operator");
    job.SetTargetPassword(u"s3cret-pw");
    job.SetPassword(u"archive-pw");
    EXPECT_EQ(job.Prepare(0), answer == fe_not_supported);
    const std::vector<uint16_t> expected{answer == fe_not_supported ? uint16_t(1008)
                                                                    : uint16_t(1015)};
    EXPECT_EQ(log.Numbers(), expected);
    for (const auto& line : log.Lines()) {
      const std::string text = Narrow(line.text);
      EXPECT_NE(text.find("a.img"), std::string::npos) << "the location is named: " << text;
      for (const char* secret : {"operator", "s3cret", "archive-pw"})
        EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
  }
}

TEST(BackupTargets, LocationTexts) {
  Processor::String text;
  TargetFile file(std::make_unique<FakeDirectory>(dk_share_dir), u"disk.img");
  ASSERT_TRUE(file.LocationText(text));
  EXPECT_EQ(Narrow(text), "N:\\backups\\disk.img");

  const auto recorder = DeviceRecord(backupmedia::kCdRecorder);
  TargetCDRecorder cd(recorder, u"weekly");
  ASSERT_TRUE(cd.LocationText(text));
  const std::u16string location = backupmedia::FormatRecorderLocation(recorder);
  ASSERT_FALSE(location.empty());
  EXPECT_EQ(text, Processor::String(location.data(), int32_t(location.size())) + u"weekly");

  const auto drive = DeviceRecord(backupmedia::kTapeDrive);
  TargetTape tape(drive, u"weekly");
  ASSERT_TRUE(tape.LocationText(text));
  const std::u16string tape_location = backupmedia::FormatRecorderLocation(drive);
  EXPECT_EQ(text, Processor::String(tape_location.data(), int32_t(tape_location.size())))
      << "a tape's location leaves the name out";

  TargetHidden safehold(nullptr, 0);
  text = u"kept";
  EXPECT_FALSE(safehold.LocationText(text));
  EXPECT_EQ(text, u"kept");
  EXPECT_FALSE(safehold.GetName(text));
}

TEST(BackupTargets, FileAppendAttemptsFollowTheJobsAnswers) {
  struct Case {
    const char* what;
    std::deque<int32_t> open_errors;
    std::map<int32_t, int32_t> answers;
    std::vector<int32_t> asked;
    bool output;       // a new archive was started
    bool incremental;  // the flag afterwards
    bool cancelled;    // engine command 107 with 1
    std::vector<uint16_t> logged;
  };
  const Case cases[] = {
      {"17 taken", {17}, {{17, 0}}, {17}, true, false, false, {1016}},
      {"17 refused", {17}, {}, {17}, false, true, false, {1001}},
      {"11 retried, then 17 taken",
       {11, 11, 17},
       {{11, 0}, {17, 0}},
       {11, 11, 17},
       true,
       false,
       false,
       {1016}},
      {"11 refused", {11}, {}, {11}, false, true, true, {}},
      {"another code refused", {7}, {}, {19}, false, true, true, {}},
      {"another code taken", {7}, {{19, 0}, {17, 0}}, {19, 17}, true, false, false, {1016}},
      {"another code, new archive refused", {13}, {{19, 0}}, {19, 17}, false, true, false, {1001}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ScriptedEngine engine;
    LogCapture log;
    vtest::TempDir temp;
    auto directory = std::make_unique<FakeDirectory>(dk_local, temp.path());
    directory->open_errors = test.open_errors;
    TargetFile target(std::move(directory), u"disk.img");
    ScriptedJob job;
    job.answers = test.answers;
    bool incremental = true;
    int32_t result = -1;
    std::unique_ptr<o_file> output = target.OpenOutput(incremental, job, kNoSplit, result);
    EXPECT_EQ(output != nullptr, test.output);
    EXPECT_EQ(incremental, test.incremental);
    EXPECT_EQ(result, test.open_errors.back());
    EXPECT_EQ(job.asked, test.asked);
    const bool cancelled =
        engine.Commands() == std::vector<ScriptedEngine::SentCommand>{{da_cmd::kCancel, 1}};
    EXPECT_EQ(cancelled, test.cancelled);
    EXPECT_EQ(log.Numbers(), test.logged);
    output.reset();
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()))
        << "an archive never written leaves nothing";
  }
}

// The media ask through their callback interface, with the 1-based volume; a write callback
// reaches the job's WriteEvent, a read callback its ReadEvent.
TEST(BackupTargets, TheMediaCallbacksAskTheJobsEvents) {
  ScriptedJob job;
  job.answers = {{fe_cannot_open, 0}};
  const std::unique_ptr<MultiFileArchiveCallBack> writing =
      std::make_unique<BackupWriteCallback>(&job);
  const std::unique_ptr<MultiFileArchiveCallBack> reading =
      std::make_unique<BackupReadCallback>(&job);
  EXPECT_EQ(writing->Ask(2, kAppendFailed), kAppendFailed);
  EXPECT_EQ(reading->Ask(3, fe_cannot_open), 0);
  EXPECT_EQ(job.asked, std::vector<int32_t>{kAppendFailed});
  EXPECT_EQ(job.read_asked, (std::vector<std::pair<intptr_t, int32_t>>{{3, fe_cannot_open}}));
}

TEST(BackupTargets, AFailedNewFileLogsTheNameAndTheCode) {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  ScriptedEngine engine;
  LogCapture log;
  TargetFile target(std::make_unique<FakeDirectory>(dk_local), u"disk.img");
  ScriptedJob job;
  bool incremental = false;
  int32_t result = 0;
  EXPECT_EQ(target.OpenOutput(incremental, job, kNoSplit, result), nullptr);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].number, kLogOutputNotOpened);
  EXPECT_EQ(lines[0].level, Processor::kLogError);
  EXPECT_NE(Narrow(lines[0].text).find("disk.img"), std::string::npos) << Narrow(lines[0].text);
}

TEST(BackupTargets, TheSafeholdMarksItsPlaceInsideASavedSelection) {
  ScriptedEngine engine;
  TargetHidden without(nullptr, 0);
  without.MarkPlace();
  EXPECT_TRUE(engine.Commands().empty()) << "no place, nothing to mark";

  const BackupPlace place(0, 77);
  TargetHidden target(&place, 1);
  ASSERT_NE(target.Place(), nullptr);
  EXPECT_TRUE(target.Place()->IsSame(&place));
  target.MarkPlace();
  std::vector<ScriptedEngine::SentCommand> commands = engine.Commands();
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands.front(), (ScriptedEngine::SentCommand{60, 139})) << "selection saved";
  EXPECT_EQ(commands.back(), (ScriptedEngine::SentCommand{59, 139})) << "and restored";
  commands.erase(commands.begin(), commands.end() - 3);
  EXPECT_EQ(commands, (std::vector<ScriptedEngine::SentCommand>{{51, 77}, {104, 3}, {59, 139}}));
}

TEST(BackupTargets, ASafeholdWithoutAnyPlaceFails) {
  ScriptedEngine engine;  // a computer whose partition walk finds nothing
  LogCapture log;
  TargetHidden target(nullptr, 0);
  Backup job;
  bool incremental = true;
  int32_t result = 0;
  std::unique_ptr<o_file> marker = target.OpenOutput(incremental, job, kNoSplit, result);
  ASSERT_NE(marker, nullptr) << "opening waits for the image";
  EXPECT_EQ(target.MakeImage(std::move(marker), incremental), nullptr);
  EXPECT_EQ(target.Image(), nullptr);
  EXPECT_EQ(target.Place(), nullptr);
  EXPECT_EQ(log.Numbers(), std::vector<uint16_t>{kLogNoBackupPlace});
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
