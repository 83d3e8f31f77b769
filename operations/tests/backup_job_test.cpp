// The backup job over the scripted engine: its tables, the builder's set-up, the marks, the
// summary and the run's outcome, with a target that holds a recording builder.
#include "operations/backup_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/markup.h"
#include "disk/backup_sink.h"
#include "files/posix_dir.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/cdlist/cd_recorder_list.h"
#include "imaging/cdlist/tests/fake_recorder.h"
#include "imaging/fwriter/recorder_location.h"
#include "operations/backup_place.h"
#include "operations/backup_target.h"
#include "operations/callback.h"
#include "operations/callback_delegator.h"
#include "operations/catalogue_texts.h"
#include "operations/da_commit.h"
#include "operations/da_holder.h"
#include "operations/partition_texts.h"
#include "operations/sealbrook_backup.h"
#include "operations/sealbrook_backup_callback.h"
#include "operations/tests/backup_texts_test.h"
#include "operations/tests/scripted_engine.h"
#include "operations/tests/test_messenger.h"
#include "testing/temp_dir.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using Processor::String;
using testing::Bocu1Decoded;
using testing::LogCapture;
using testing::ScriptedEngine;
using testing::ScriptedMessenger;

constexpr int kAnnounce = 105;
constexpr int kRun = 100;
constexpr int kMarkPartition = 104;
constexpr uint32_t kSafehold = 7;

// What the job did to its builder.
struct BuilderLog {
  std::vector<std::string> passwords;  // "<null>" for a call without data
  std::vector<std::string> comments;
  BackupImageBuilder::Parameters options;
  bool options_set = false;
  bool destroyed = false;
  int logons = 0;  // of the target that holds the builder
};

class RecordingBuilder : public BackupImageBuilder {
 public:
  RecordingBuilder(BuilderLog& log, bool take_password) : log_(log), take_(take_password) {}
  ~RecordingBuilder() override { log_.destroyed = true; }

  bool SetPassword(const char* text, uint32_t length) override {
    log_.passwords.push_back(text == nullptr ? "<null>" : std::string(text, length));
    return take_;
  }
  resizer::ErrorText SetComment(const char* text) override {
    log_.comments.emplace_back(text);
    return nullptr;
  }
  void GetOptions(Parameters& options) const override { options = log_.options; }
  void SetOptions(const Parameters& options) override {
    log_.options = options;
    log_.options_set = true;
  }
  bool MarkForIncrement(const resizer::PartitionParameters&,
                        const resizer::PartitionPlacement&) override {
    return false;
  }
  resizer::ErrorText PrepareIncrement() override { return nullptr; }
  resizer::ErrorText BackupHardDisk(const resizer::DiskParameters&, simpledisk*, const SectorRange*,
                                    uint32_t, const resizer::CancelFlag*, resizer::ProgressCallback,
                                    bool) override {
    return nullptr;
  }
  resizer::ErrorText BackupPartitionDirect(resizer::PartitionParameters&,
                                           const resizer::PartitionPlacement&,
                                           resizer::ProgressCallback, bool) override {
    return nullptr;
  }
  resizer::ErrorText BackupPartition(snapshot_volume*, resizer::PartitionParameters&,
                                     const resizer::PartitionPlacement&, resizer::ProgressCallback,
                                     bool) override {
    return nullptr;
  }
  resizer::ErrorText Close() override { return nullptr; }
  bool ReportsPadding() const override { return false; }
  o_file* GetOutputFile() const override { return nullptr; }
  void SetUserFlag(uint8_t) override {}
  uint8_t GetUserFlag() const override { return 0; }

 private:
  BuilderLog& log_;
  bool take_;
};

// A local folder target whose archive is open from the start.
class OpenTarget : public TargetId {
 public:
  OpenTarget(BuilderLog& log, bool take_password = true) : TargetId(u"job.vrk"), log_(log) {
    KeepImage(std::make_unique<RecordingBuilder>(log, take_password));
  }
  bool Connect(const String&, const String&) override {
    ++log_.logons;
    return true;
  }
  bool LocationText(String& out) override {
    out = u"/backups/job.vrk";
    return true;
  }
  bool IsLocal() const override { return true; }
  bool IsRemovable() const override { return false; }
  bool IsNetwork() const override { return false; }
  bool HasDevice() const override { return false; }
  bool IsTape() const override { return false; }
  bool IsCD() const override { return false; }
  bool IsSafehold() const override { return false; }
  std::unique_ptr<o_file> OpenOutput(bool&, Backup&, int64_t, int32_t&) override { return nullptr; }

 private:
  BuilderLog& log_;
};

class BackupJobTest : public testing::BackupTextsTest {
 protected:
  void SetUp() override {
    // Partition kSafehold is a safehold: type 0xBC, a FAT32 label "VELMORA SH".
    engine_.command_effects[51] = [this](intptr_t value) { selected_ = uint32_t(value); };
    engine_.query_functions[51] = [this] { return intptr_t(selected_); };
    engine_.query_functions[65] = [this] { return selected_ == kSafehold ? 0xBC : 0x06; };
    engine_.query_functions[82] = [] { return intptr_t(9); };
    engine_.query_functions[52] = [] { return reinterpret_cast<intptr_t>("VELMORA SH "); };
    engine_.command_effects[kRun] = [](intptr_t sink) {
      delete reinterpret_cast<backup_sink*>(sink);
    };
  }

  // A job with one ordinary partition and an open target.
  void Fill(Backup& job, bool take_password = true) {
    DaPartition partition(3);
    job.AddSource(&partition);
    job.SetTarget(std::make_unique<OpenTarget>(log_, take_password));
  }

  std::vector<intptr_t> Marks() {
    std::vector<intptr_t> marks;
    for (auto [code, value] : engine_.Commands())
      if (code == kMarkPartition) marks.push_back(value);
    return marks;
  }

  ScriptedEngine engine_;
  uint32_t selected_ = 0;
  BuilderLog log_;
};

TEST_F(BackupJobTest, CompressionLevelsGiveTheArchiveCodes) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 5}, {3, 11}, {7, 3}, {-1, 3}};
  Backup job;
  for (auto [level, code] : cases) {
    job.SetCompression(level);
    EXPECT_EQ(job.CompressionCode(), code) << "level " << level;
  }
}

// A started engine without a local computer gets one; a started engine with one is left alone.
TEST_F(BackupJobTest, InitEngineMakesSureOfALocalComputer) {
  struct Case {
    int init_flags;
    intptr_t computer;
    std::vector<int> commands;
  };
  const Case cases[] = {{0x200, 0, {7, 19}}, {0x200, 5, {7}}, {0, 0, {}}};
  for (const Case& c : cases) {
    engine_.ClearCommands();
    engine_.init_flags = c.init_flags;
    engine_.queries[36] = c.computer;
    Backup job;
    EXPECT_TRUE(job.InitEngine());
    std::vector<int> codes;
    for (auto [code, value] : engine_.Commands()) codes.push_back(code);
    EXPECT_EQ(codes, c.commands) << c.init_flags << " " << c.computer;
  }
}

// An engine not yet started is started with the job's flags, once.
TEST(BackupJobEngineTest, AnEngineNotStartedIsStartedWithTheJobsFlags) {
  class UnstartedEngine : public ScriptedEngine {
   public:
    bool IsStarted() override { return !starts.empty(); }
    bool Start(int flags) override {
      starts.push_back(flags);
      return true;
    }
    std::vector<int> starts;
  };
  Backup job;
  Sealbrook::Backup application;
  const std::pair<Backup*, int> cases[] = {{&job, 0x8}, {&application, 0x18}};
  for (auto [which, flags] : cases) {
    UnstartedEngine engine;
    EXPECT_TRUE(which->InitEngine());
    EXPECT_TRUE(which->InitEngine());
    EXPECT_EQ(engine.starts, std::vector<int>{flags});
    EXPECT_TRUE(engine.Commands().empty());
  }
}

TEST_F(BackupJobTest, PrepareSetsUpTheBuilder) {
  Backup job;
  Fill(job);
  job.SetCompression(2);
  job.SetIncrementalAllowed(false);
  ASSERT_TRUE(job.Prepare(0));
  EXPECT_EQ(log_.logons, 1);
  // No password: set-password without data; no description: no comment.
  EXPECT_EQ(log_.passwords, std::vector<std::string>{"<null>"});
  EXPECT_TRUE(log_.comments.empty());
  ASSERT_TRUE(log_.options_set);
  EXPECT_EQ(log_.options.compressionMethod, 5);
  EXPECT_EQ(log_.options.digests, 0);

  BuilderLog second;
  Backup described;
  DaPartition partition(3);
  described.AddSource(&partition);
  described.SetTarget(std::make_unique<OpenTarget>(second));
  described.SetDescription(u"Wöchentlich \u65E5\u672C");
  described.SetPassword(u"s\u00E9same");
  ASSERT_TRUE(described.Prepare(0));
  EXPECT_EQ(second.passwords, std::vector<std::string>{"s\xC3\xA9same"});
  ASSERT_EQ(second.comments.size(), 1u);
  EXPECT_EQ(Bocu1Decoded(second.comments[0]), "Wöchentlich \u65E5\u672C");
  EXPECT_EQ(second.options.digests, 1);
}

// 256 UTF-8 bytes are taken whole; one character more is refused, never cut.
TEST_F(BackupJobTest, PasswordsOverTheArchiveLimitAreRefused) {
  const std::pair<int, bool> cases[] = {{128, true}, {129, false}};
  for (auto [characters, taken] : cases) {
    BuilderLog log;
    Backup job;
    DaPartition partition(3);
    job.AddSource(&partition);
    job.SetTarget(std::make_unique<OpenTarget>(log));
    job.SetPassword(String(std::u16string(size_t(characters), u'\u00E9').c_str()));
    LogCapture capture;
    EXPECT_EQ(job.Prepare(0), taken) << characters;
    const auto numbers = capture.Numbers();
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 1018), taken ? 0 : 1) << characters;
    EXPECT_EQ(log.passwords.size(), taken ? 1u : 0u) << characters;
  }
}

TEST_F(BackupJobTest, ARefusedPasswordFailsWith1018) {
  Backup job;
  Fill(job, /*take_password=*/false);
  job.SetPassword(u"secret");
  LogCapture capture;
  EXPECT_FALSE(job.Prepare(0));
  EXPECT_EQ(capture.Numbers(), std::vector<uint16_t>{1018});
}

TEST_F(BackupJobTest, PrepareWithAnOpenArchiveOnlyMarksAndSummarises) {
  Backup job;
  Fill(job);
  LogCapture capture;
  ASSERT_TRUE(job.Prepare(1));
  EXPECT_EQ(log_.logons, 0);
  EXPECT_TRUE(log_.passwords.empty());
  EXPECT_FALSE(log_.options_set);
  EXPECT_EQ(capture.Numbers(), std::vector<uint16_t>{1008});
}

TEST_F(BackupJobTest, MarksCountOnlyWhenTheyInclude) {
  struct Case {
    std::vector<uint32_t> partitions;
    bool include_safehold;
    std::vector<intptr_t> marks;
    bool prepared;
  };
  const Case cases[] = {
      {{3}, false, {1}, true},
      {{kSafehold}, true, {1}, true},
      // Only the safehold, kept out: nothing would be imaged.
      {{kSafehold}, false, {3}, false},
      {{kSafehold, 3}, false, {3, 1}, true},
  };
  for (const Case& c : cases) {
    engine_.ClearCommands();
    Backup job;
    for (uint32_t handle : c.partitions) {
      DaPartition partition(handle);
      job.AddSource(&partition);
    }
    job.SetIncludeSafehold(c.include_safehold);
    job.SetTarget(std::make_unique<OpenTarget>(log_));
    LogCapture capture;
    EXPECT_EQ(job.Prepare(1), c.prepared);
    EXPECT_EQ(Marks(), c.marks);
    if (!c.prepared) {
      EXPECT_EQ(capture.Numbers(), std::vector<uint16_t>{1005});
    }
  }
}

TEST_F(BackupJobTest, NoTargetFailsWith1012) {
  Backup job;
  DaPartition partition(3);
  job.AddSource(&partition);
  LogCapture capture;
  EXPECT_FALSE(job.Prepare(0));
  EXPECT_EQ(capture.Numbers(), std::vector<uint16_t>{1012});
}

TEST_F(BackupJobTest, SourcesKeepOneEntryPerObject) {
  Backup job;
  DaPartition first(3);
  EXPECT_TRUE(job.AddSource(&first));
  EXPECT_TRUE(job.AddSource(&first));
  EXPECT_EQ(job.Sources().size(), 1u);

  // Taken items join or, when present, are deleted (ASan sees a leak otherwise).
  SourceList more{new DaPartition(3), new DaPartition(4), nullptr};
  EXPECT_TRUE(job.AddSources(more, true));
  EXPECT_EQ(job.Sources().size(), 2u);
  SourceList copied;
  EXPECT_TRUE(job.CopySources(copied));
  EXPECT_EQ(copied.size(), 2u);

  job.SetIncludeSafehold(true);
  job.ClearSources();
  EXPECT_TRUE(job.Sources().empty());
  EXPECT_FALSE(job.IncludeSafehold());
  SourceList none;
  EXPECT_FALSE(job.CopySources(none));
}

// A letter names a partition each time it is given: no duplicate check.
TEST_F(BackupJobTest, ALetterAddsItsPartitionEachTime) {
  int at = -1;
  engine_.command_effects[50] = [&](intptr_t) { at = -1; };
  engine_.command_effects[29] = [&](intptr_t) { ++at; };
  engine_.query_functions[50] = [&] { return at == 0 ? 1 : 0; };
  engine_.query_functions[231] = [&] { return at == 0 ? 1 : 0; };
  engine_.query_functions[54] = [&] { return at == 0 ? intptr_t(u'D') : 0; };
  engine_.query_functions[51] = [] { return intptr_t(3); };
  Backup job;
  EXPECT_TRUE(job.AddSourceByLetter(u'd'));
  EXPECT_TRUE(job.AddSourceByLetter(u'D'));
  ASSERT_EQ(job.Sources().size(), 2u);
  EXPECT_TRUE(job.Sources()[0]->IsSame(job.Sources()[1].get()));
}

// A place whose list cannot be read adds nothing.
TEST_F(BackupJobTest, AnUnreadablePlaceListFailsWith1011) {
  Backup job;
  BackupPlace place(kPlaceOnPartition, 99);
  LogCapture capture;
  EXPECT_FALSE(job.AddSourcesFromPlace(place));
  EXPECT_EQ(capture.Numbers(), std::vector<uint16_t>{1011});
  EXPECT_TRUE(job.Sources().empty());
}

// A source that names nothing is logged with what named it.
TEST_F(BackupJobTest, SourcesThatNameNothingAreLoggedWithTheirName) {
  Backup job;
  LogCapture capture;
  EXPECT_FALSE(job.AddSourceByLetter(u'Q'));
  EXPECT_FALSE(job.AddSourceById(u"part_type(bc)num(9)"));
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, 1003);
  EXPECT_NE(lines[0].text.indexOf(u"Q"), -1);
  EXPECT_EQ(lines[1].number, 1004);
  EXPECT_NE(lines[1].text.indexOf(u"part_type(bc)num(9)"), -1);
  EXPECT_TRUE(job.Sources().empty());
}

// The summary says whether a password is set, never what it is.
TEST_F(BackupJobTest, SummaryNamesTheOptionsButNoSecret) {
  Backup job;
  Fill(job);
  job.SetPassword(u"hunter2");
  job.SetTargetUserName(u"operator7");
  job.SetTargetPassword(u"letmein");
  job.SetDescription(u"nightly");
  LogCapture capture;
  ASSERT_TRUE(job.Prepare(0));
  String summary;
  ASSERT_GT(job.SummaryText(summary), 0);
  for (const auto& line : capture.Lines()) {
    for (const char16_t* secret : {u"hunter2", u"operator7", u"letmein"})
      EXPECT_EQ(line.text.indexOf(secret), -1);
  }
  EXPECT_NE(summary.indexOf(u"/backups/job.vrk"), -1);
  EXPECT_NE(summary.indexOf(u"nightly"), -1);
  EXPECT_NE(summary.indexOf(u"password set 1"), -1);
  // One volume: no split size in the text; a split size is named.
  EXPECT_EQ(summary.indexOf(u"volumes of"), -1);
  job.SetSplitSize(8 << 20);
  job.SummaryText(summary);
  std::string text;
  EXPECT_NE(summary.indexOf(u"volumes of 8"), -1) << summary.toUTF8String(text);
}

// Any other item names itself.
class NamedItem : public Processor::BrowserItem {
 public:
  explicit NamedItem(const char16_t* name) : name_(name) {}
  int Compare(const Processor::BrowserItem* other) const override { return other == this ? 1 : 0; }
  NamedItem* Clone() const override { return new NamedItem(*this); }
  bool GetText(String& text) override {
    text = name_;
    return true;
  }

 private:
  String name_;
};

// A source is named by the first kind that fits: a partition by its short name (whatever query
// 14 says), a disk the engine flags as "no disk", another disk by its number, anything else by
// its own text; the summary lists them in order.
TEST_F(BackupJobTest, SourcesAreNamedByTheFirstKindThatFits) {
  engine_.query_functions[54] = [this] { return selected_ == 3 ? intptr_t(u'D') : 0; };
  engine_.queries[43] = 2;
  DaPartition partition(3);
  DaDisk disk(1, 12);
  NamedItem other(u"elsewhere");
  const String no_disk(CatalogTextOrEmpty(654));
  const struct {
    Processor::BrowserItem* item;
    intptr_t flagged;
    String text;
  } cases[] = {
      {&partition, 1, u"D:"},
      {&disk, 1, no_disk},
      {&disk, 0, u"Disk 2"},
      {&other, 1, u"elsewhere"},
  };
  Backup job;
  for (const auto& c : cases) {
    engine_.queries[14] = c.flagged;
    String text;
    EXPECT_TRUE(job.SourceText(text, c.item));
    std::string utf8;
    EXPECT_EQ(text, c.text) << text.toUTF8String(utf8);
  }

  engine_.queries[14] = 0;
  job.AddSource(&partition);
  job.AddSource(&disk);
  job.AddSource(&other);
  String summary;
  job.SummaryText(summary);
  std::string utf8;
  EXPECT_EQ(summary.indexOf(u"Backup of D:, Disk 2, elsewhere to "), 0)
      << summary.toUTF8String(utf8);
}

// A setter that makes a target drops the old one, even when its path does not open; a device
// record of another kind keeps the old one. Without a target every question is answered no.
TEST_F(BackupJobTest, TargetSettersReplaceTheOldTarget) {
  vtest::TempDir temp;
  posix_dir folder(temp.path() + "/");
  Backup job;
  ASSERT_TRUE(job.SetTargetFile(u"job.vrk", &folder));
  String name;
  ASSERT_TRUE(job.TargetName(name));
  EXPECT_EQ(name, String(u"job.vrk"));
  backupmedia::RecorderInfo device;
  device.kind = 133;
  EXPECT_FALSE(job.SetTargetDevice(device, u"weekly"));
  ASSERT_TRUE(job.TargetName(name));
  EXPECT_EQ(name, String(u"job.vrk"));
  EXPECT_FALSE(job.GetTargetDevice(device));

  // The computer directory (no drive is mounted here).
  EXPECT_FALSE(job.SetTargetFile(u"Q:\\missing\\job.vrk", nullptr));
  EXPECT_EQ(job.Target(), nullptr);

  device.kind = backupmedia::kCdRecorder;
  std::snprintf(device.device.data(), device.device.size(), "dev=/dev/sg4");
  ASSERT_TRUE(job.SetTargetDevice(device, u"weekly"));
  EXPECT_TRUE(job.TargetIsCD());
  backupmedia::RecorderInfo copied;
  ASSERT_TRUE(job.GetTargetDevice(copied));
  EXPECT_STREQ(copied.device.data(), "dev=/dev/sg4");
  ASSERT_TRUE(job.TargetName(name));
  EXPECT_EQ(name, String(u"weekly"));

  ASSERT_TRUE(job.SetTargetSafehold());
  EXPECT_TRUE(job.TargetIsSafehold());
  EXPECT_FALSE(job.GetTargetDevice(copied));
  EXPECT_EQ(job.GetTargetPlace(), nullptr);

  job.ClearTarget();
  EXPECT_FALSE(job.TargetIsSafehold() || job.TargetIsLocal() || job.TargetHasDevice() ||
               job.TargetName(name) || job.TargetLocation(name) || job.ConnectTarget());
  EXPECT_EQ(job.TargetValue(), 0);
  EXPECT_EQ(job.GetTargetPlace(), nullptr);
  EXPECT_EQ(job.GetImage(), nullptr);
  String text;
  EXPECT_FALSE(job.TargetText(text));
}

void OneDrive(backupmedia::RecorderList& list) {
  backupmedia::RecorderInfo drive = cdrtest::FakeRecorder::Recorder();
  drive.kind = backupmedia::kListedDevice;
  list.push_back(drive);
}

// The drives are listed once; a stored location picks the one it names and the text after it
// names the archive. A location that names no listed drive is logged as given.
TEST_F(BackupJobTest, ALocationPicksTheDriveItNames) {
  backupmedia::SetRecorderDeviceSource(OneDrive);
  cdrtest::FakeRecorder fake;
  fake.Answer(R"("prcap": {"dev=/dev/sg0": "Does write CD-R media\n"})");
  const std::u16string drive =
      backupmedia::FormatRecorderLocation(cdrtest::FakeRecorder::Recorder());
  Backup job;
  ASSERT_TRUE(job.SetTargetDeviceByLocation(String((drive + u"weekly").c_str())));
  backupmedia::SetRecorderDeviceSource(nullptr);
  EXPECT_TRUE(job.TargetIsCD());
  backupmedia::RecorderInfo record;
  ASSERT_TRUE(job.GetTargetDevice(record));
  EXPECT_STREQ(record.device.data(), "dev=/dev/sg0");
  String name;
  ASSERT_TRUE(job.TargetName(name));
  EXPECT_EQ(name, String(u"weekly"));

  const String tape(u"\\taperecorder\\/dev/nst0|/dev/nst0|HP\\Ultrium|weekly");
  LogCapture capture;
  EXPECT_FALSE(job.SetTargetDeviceByLocation(tape));
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].number, 1010);
  EXPECT_NE(lines[0].text.indexOf(tape), -1);
  EXPECT_TRUE(job.TargetIsCD()) << "the old target stays";
}

// A new password goes to the open archive at once, and only there.
TEST_F(BackupJobTest, ChangePasswordNeedsAnOpenArchive) {
  Backup job;
  EXPECT_FALSE(job.ChangePassword(u"first"));
  Fill(job);
  EXPECT_TRUE(job.ChangePassword(u"second"));
  EXPECT_EQ(log_.passwords, std::vector<std::string>{"second"});
  String password;
  ASSERT_TRUE(job.GetPassword(password));
  EXPECT_EQ(password, String(u"second"));
  job.ReleaseImage();
  EXPECT_FALSE(job.ChangePassword(u"third"));
  EXPECT_EQ(log_.passwords.size(), 1u);

  BuilderLog refusing;
  Backup other;
  other.SetTarget(std::make_unique<OpenTarget>(refusing, false));
  EXPECT_FALSE(other.ChangePassword(u"second"));
}

// Each option has its place in the summary; the volume size only for a target on a file system
// that is split.
TEST_F(BackupJobTest, TheSummaryPutsEachOptionInItsPlace) {
  engine_.query_functions[54] = [this] { return selected_ == 3 ? intptr_t(u'D') : 0; };
  struct Case {
    const char* name;
    bool incremental, allowed;
    int32_t level;
    const char16_t* description;
    bool on_device;
    int64_t split;
    const char16_t* expected;  // the whole text, or its start when it ends in "volumes of "
  };
  const Case cases[] = {
      {"defaults", false, true, 1, u"", false, kNoSplit,
       u"Backup of D: to /backups/job.vrk; password set 0; new archive; later increments "
       u"allowed; compression level 1."},
      {"all set", true, false, 3, u"it's {0} a|b #1", false, 8 << 20,
       u"Backup of D: to /backups/job.vrk, comment \"it's {0} a|b #1\"; password set 1; "
       u"incremental "
       u"backup; later increments not allowed; compression level 3; volumes of "},
      {"a device", false, true, 0, u"", true, 8 << 20, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Backup job;
    Fill(job);
    if (c.on_device) {
      backupmedia::RecorderInfo recorder;
      recorder.kind = backupmedia::kCdRecorder;
      ASSERT_TRUE(job.SetTargetDevice(recorder, u"weekly"));
    }
    job.SetIncremental(c.incremental);
    job.SetIncrementalAllowed(c.allowed);
    job.SetCompression(c.level);
    job.SetDescription(c.description);
    job.SetPassword(c.description);
    job.SetSplitSize(c.split);
    String summary;
    const int32_t length = job.SummaryText(summary);
    EXPECT_EQ(length, summary.length());
    std::string text;
    summary.toUTF8String(text);
    if (c.expected == nullptr) {
      EXPECT_EQ(summary.indexOf(u"volumes of"), -1) << text;
      EXPECT_TRUE(summary.endsWith(u"compression level 0.")) << text;
    } else if (String(c.expected).endsWith(u"volumes of ")) {
      EXPECT_TRUE(summary.startsWith(c.expected)) << text;
      EXPECT_GT(summary.length(), String(c.expected).length() + 1) << text;
    } else {
      EXPECT_EQ(summary, String(c.expected)) << text;
    }
  }
}

TEST_F(BackupJobTest, EncodedTextsRoundTrip) {
  Backup job;
  String encoded;
  EXPECT_FALSE(job.GetEncodedPassword(encoded));
  job.SetPassword(u"p\u00E4ss");
  ASSERT_TRUE(job.GetEncodedPassword(encoded));
  EXPECT_EQ(encoded.indexOf(u"p\u00E4ss"), -1);
  Backup other;
  ASSERT_TRUE(other.SetEncodedPassword(encoded));
  String password;
  ASSERT_TRUE(other.GetPassword(password));
  EXPECT_EQ(password, String(u"p\u00E4ss"));
  EXPECT_FALSE(other.SetEncodedPassword(u""));
  EXPECT_FALSE(other.SetEncodedPassword(u"not encoded"));

  job.SetTargetUserName(u"admin");
  ASSERT_TRUE(job.GetEncodedTargetUserName(encoded));
  ASSERT_TRUE(other.SetEncodedTargetUserName(encoded));
  String user;
  ASSERT_TRUE(other.GetTargetUserName(user));
  EXPECT_EQ(user, String(u"admin"));
}

TEST_F(BackupJobTest, IdentifiersAreMadeOnceInTheirForm) {
  Backup job;
  String first;
  ASSERT_EQ(job.GetIdentifier(first), 36);
  std::string text;
  first.toUTF8String(text);
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23)
      EXPECT_EQ(text[i], '-') << text;
    else
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(text[i]))) << text;
  }
  String again;
  job.GetIdentifier(again);
  EXPECT_EQ(again, first);
  Backup other;
  String different;
  other.GetIdentifier(different);
  EXPECT_NE(different, first);
}

// The run succeeds only when the engine took the builder and reported no error.
TEST_F(BackupJobTest, ExecuteSucceedsOnlyWhenTheHandOverDid) {
  for (int answer : {1, 0}) {
    engine_.ClearCommands();
    engine_.command_answers[kRun] = answer;
    Backup job;
    Fill(job);
    ASSERT_TRUE(job.Prepare(0));
    Commit commit;
    EXPECT_EQ(job.Execute(&commit), answer != 0);
    EXPECT_TRUE(log_.destroyed);
    EXPECT_EQ(job.GetImage(), nullptr);
    std::vector<int> codes;
    for (auto [code, value] : engine_.Commands())
      if (code == kAnnounce || code == kRun) codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<int>{kAnnounce, kRun}));
    log_ = {};
  }
}

TEST_F(BackupJobTest, ACancelBeforeTheRunKeepsTheBuilderFromTheEngine) {
  engine_.command_answers[kRun] = 1;
  Backup job;
  Fill(job);
  ASSERT_TRUE(job.Prepare(0));
  Commit commit;
  commit.Cancel();
  EXPECT_FALSE(job.Execute(&commit));
  EXPECT_TRUE(log_.destroyed);
  for (auto [code, value] : engine_.Commands())
    if (code == kRun) {
      EXPECT_EQ(value, 0);
    }
}

TEST_F(BackupJobTest, ExecuteNeedsAnOpenArchive) {
  Backup job;
  EXPECT_FALSE(job.Execute(nullptr));
  Fill(job);
  job.ReleaseImage();
  EXPECT_TRUE(log_.destroyed);
  EXPECT_FALSE(job.Execute(nullptr));
}

// A folder target on a removable drive: its media are asked for.
class RemovableTarget : public OpenTarget {
 public:
  using OpenTarget::OpenTarget;
  bool IsRemovable() const override { return true; }
};

enum class Kind { kFolder, kRemovable, kTape, kRecorder, kSafehold };

// What one question of the job looked like.
struct Question {
  uint32_t code;
  int text;
  String detail;
  uint32_t flags;
};

String Slot(int slot) { return String(CatalogTextOrEmpty(slot)); }

// The catalogue pattern with integer arguments, as the job fills its details.
String WithNumbers(int slot, std::initializer_list<int64_t> numbers) {
  std::vector<Processor::FormatArgument> arguments;
  for (int64_t number : numbers) arguments.push_back(Processor::FormatArgument::Int64(number));
  return FormatCatalogPattern(slot, arguments);
}

class SealbrookBackupTest : public BackupJobTest {
 protected:
  void Target(Kind kind) {
    backupmedia::RecorderInfo device;
    switch (kind) {
      case Kind::kFolder: job.SetTarget(std::make_unique<OpenTarget>(log_)); break;
      case Kind::kRemovable: job.SetTarget(std::make_unique<RemovableTarget>(log_)); break;
      case Kind::kTape:
        device.kind = backupmedia::kTapeDrive;
        ASSERT_TRUE(job.SetTargetDevice(device, u"weekly"));
        break;
      case Kind::kRecorder:
        device.kind = backupmedia::kCdRecorder;
        ASSERT_TRUE(job.SetTargetDevice(device, u"weekly"));
        break;
      case Kind::kSafehold: ASSERT_TRUE(job.SetTargetSafehold()); break;
    }
  }

  // The last medium back to 0 as at a run's start: a new volume on a fixed folder asks nothing
  // and is still remembered.
  void Restart() {
    Target(Kind::kFolder);
    const size_t before = messenger.Asked().size();
    EXPECT_EQ(job.WriteEvent(0, 0), 0);
    EXPECT_EQ(messenger.Asked().size(), before);
    EXPECT_EQ(job.LastMedium(), 0u);
  }

  Sealbrook::Backup job;
  ScriptedMessenger messenger;
};

struct WriteRow {
  const char* name;
  Kind target;
  bool overwrite;
  int32_t number;
  int32_t event;
  uint32_t pressed;
  int32_t answer;
  // Null: nothing is asked.
  std::optional<Question> question;
};

// Each row of the write side's table, on a job whose last medium was 0 (previous 0) unless the row
// follows another with the same target.
TEST_F(SealbrookBackupTest, TheWriteSideAsksByTargetAndEventRowByRow) {
  using Processor::MakeMessageCode;
  const WriteRow rows[] = {
      {"safehold full", Kind::kSafehold, false, 1, 4, 0x20, 15,
       Question{MakeMessageCode(100, 113), 141, Slot(140), 0x31}},
      {"damaged tape: overwrite", Kind::kTape, false, 1, 13, 0x20, 0,
       Question{MakeMessageCode(100, 110), 154, Slot(153), 0x20234}},
      {"damaged tape: append", Kind::kTape, false, 1, 13, 0x200, 11,
       Question{MakeMessageCode(100, 110), 154, Slot(153), 0x20234}},
      {"damaged tape: cancel", Kind::kTape, false, 1, 13, 0x20000, 15,
       Question{MakeMessageCode(100, 110), 154, Slot(153), 0x20234}},
      {"tape in use, overwriting allowed", Kind::kTape, true, 1, 19, 0, 0, std::nullopt},
      {"tape in use: append", Kind::kTape, false, 1, 19, 0x200, 11,
       Question{MakeMessageCode(100, 109), 150, WithNumbers(149, {0, 0}), 0x20234}},
      {"medium in use: yes", Kind::kFolder, false, 0, 19, 0x40, 0,
       Question{MakeMessageCode(100, 108), 146, Slot(145), 0xd3}},
      {"medium in use: no", Kind::kFolder, false, 0, 19, 0x80, 15,
       Question{MakeMessageCode(100, 108), 146, Slot(145), 0xd3}},
      {"no archive: retry", Kind::kFolder, false, 0, 11, 0x200, 0,
       Question{MakeMessageCode(100, 112), 148, Slot(147), 0x20214}},
      {"no archive: cancel", Kind::kFolder, false, 0, 11, 0x20000, 15,
       Question{MakeMessageCode(100, 112), 148, Slot(147), 0x20214}},
      {"new archive on the first medium", Kind::kFolder, false, 0, 17, 0, 0, std::nullopt},
      {"new volume on a fixed folder", Kind::kFolder, false, 5, 0, 0, 0, std::nullopt},
      {"first CD", Kind::kRecorder, false, 1, 0, 0x20, 0,
       Question{MakeMessageCode(100, 3), 1239, Slot(1236), 0x20032}},
      {"first tape", Kind::kTape, false, 1, 0, 0x20000, 15,
       Question{MakeMessageCode(100, 3), 1239, Slot(1237), 0x20032}},
      {"first tape, overwriting allowed", Kind::kTape, true, 1, 0, 0, 0, std::nullopt},
      {"first removable medium", Kind::kRemovable, false, 1, 0, 0x20, 0,
       Question{MakeMessageCode(100, 3), 1239, Slot(1238), 0x20032}},
      {"other event on a fixed folder", Kind::kFolder, false, 3, 7, 0x200, 0,
       Question{MakeMessageCode(4, 7), 2518, Slot(883), 0x20211}},
      {"other event on a medium", Kind::kRemovable, false, 3, 7, 0x20000, 15,
       Question{MakeMessageCode(4, 7), 2518, WithNumbers(2529, {3}), 0x20211}},
      {"bare event on a medium", Kind::kRemovable, false, 3, 16, 0x200, 0,
       Question{MakeMessageCode(4, 16), 2512, String(), 0x20211}},
      {"unknown event", Kind::kFolder, false, 3, 25, 0x200, 0,
       Question{MakeMessageCode(4, 25), 2526, Slot(883), 0x20211}},
  };
  job.SetDelegate(&messenger);
  for (const WriteRow& row : rows) {
    SCOPED_TRACE(row.name);
    Restart();
    Target(row.target);
    job.SetTapeOverwriteAllowed(row.overwrite);
    const size_t before = messenger.Asked().size();
    messenger.answers = {row.pressed};
    EXPECT_EQ(job.WriteEvent(row.number, row.event), row.answer);
    EXPECT_EQ(job.LastMedium(), uint32_t(row.number));
    const auto asked = messenger.Asked();
    if (!row.question) {
      EXPECT_EQ(asked.size(), before);
      continue;
    }
    ASSERT_EQ(asked.size(), before + 1);
    const Processor::Message& message = asked.back();
    EXPECT_EQ(message.code, row.question->code);
    EXPECT_EQ(message.text, Slot(row.question->text));
    EXPECT_FALSE(message.text.isEmpty());
    EXPECT_EQ(message.details, row.question->detail);
    EXPECT_EQ(message.flags, row.question->flags);
    EXPECT_EQ(message.customLabels, row.question->code == Processor::MakeMessageCode(100, 3)
                                        ? Slot(1507)
                                        : String());
  }
}

// The new-medium question after the first names the previous medium in its detail, by device.
TEST_F(SealbrookBackupTest, FollowingMediaNameThePreviousOne) {
  const std::pair<Kind, int> kinds[] = {
      {Kind::kRecorder, 1245}, {Kind::kTape, 1246}, {Kind::kRemovable, 1247}};
  job.SetDelegate(&messenger);
  for (auto [kind, detail] : kinds) {
    SCOPED_TRACE(detail);
    Restart();
    Target(kind);
    messenger.answers = {0x20, 0x20};
    EXPECT_EQ(job.WriteEvent(1, 0), 0);
    EXPECT_EQ(job.WriteEvent(2, 0), 0);
    const Processor::Message next = messenger.Asked().back();
    EXPECT_EQ(next.code, Processor::MakeMessageCode(100, 4));
    EXPECT_EQ(next.text, Slot(1248));
    EXPECT_EQ(next.details, WithNumbers(detail, {1}));
    EXPECT_NE(next.details.indexOf(u"1"), -1);
  }
}

TEST_F(SealbrookBackupTest, TheReadSideAsksWithTheEventsTextAndTheVolume) {
  struct ReadRow {
    int32_t event;
    uint32_t pressed;
    int32_t answer;
    uint32_t flags;
    String text;
  };
  const String volume = WithNumbers(2529, {1234});
  const ReadRow rows[] = {
      {17, 0x200, 0, 0x20204, WithNumbers(2519, {1234})},
      {16, 0x20000, 15, 0x20201, Slot(2512)},
      {25, 0x200, 0, 0x20201, Slot(2526) + volume},
      {1, 0x20, 15, 0x20201, Slot(2522) + volume},
  };
  Target(Kind::kFolder);
  job.SetDelegate(&messenger);
  for (const ReadRow& row : rows) {
    SCOPED_TRACE(row.event);
    messenger.answers = {row.pressed};
    EXPECT_EQ(job.ReadEvent(1234, row.event), row.answer);
    const Processor::Message message = messenger.Asked().back();
    EXPECT_EQ(message.code, 0u);
    EXPECT_EQ(message.flags, row.flags);
    EXPECT_EQ(message.text, row.text);
    EXPECT_TRUE(message.details.isEmpty());
  }
}

TEST_F(SealbrookBackupTest, EventTextsFollowTheApplicationsTable) {
  const int slots[] = {0,    2522, 2514, 2528, 2513, 2525, 2520, 2518, 2523, 2524, 2511,
                       2517, 2521, 2510, 2527, 2509, 2512, 2515, 2516, 2508};
  EXPECT_TRUE(job.EventText(0).isEmpty());
  for (int event = 1; event <= 19; ++event) {
    EXPECT_EQ(job.EventText(event), Slot(slots[event])) << event;
    EXPECT_FALSE(job.EventText(event).isEmpty()) << event;
  }
  EXPECT_EQ(job.EventText(20), Slot(2526));
  EXPECT_EQ(job.EventText(-1), Slot(2526));
  EXPECT_EQ(job.EngineFlags(), 0x18);
}

// The target in words: the safehold, a device by kind with its name or vendor and the path on it,
// and a folder by its own text.
TEST_F(SealbrookBackupTest, TheTargetIsDescribedByKindDeviceAndPath) {
  String text;
  EXPECT_FALSE(job.TargetText(text));
  Target(Kind::kFolder);
  ASSERT_TRUE(job.TargetText(text));
  EXPECT_EQ(text, String(u"/backups/job.vrk"));
  Target(Kind::kSafehold);
  ASSERT_TRUE(job.TargetText(text));
  EXPECT_EQ(text, Slot(136));

  backupmedia::RecorderInfo tape;
  tape.kind = backupmedia::kTapeDrive;
  const std::u16string path = u"/dev/nst0\\";
  std::copy(path.begin(), path.end(), tape.drivePath.begin());
  ASSERT_TRUE(job.SetTargetDevice(tape, u""));
  ASSERT_TRUE(job.TargetText(text));
  EXPECT_EQ(text, Slot(909) + u" (/dev/nst0)");

  backupmedia::RecorderInfo recorder;
  recorder.kind = backupmedia::kCdRecorder;
  std::strcpy(recorder.vendor.data(), "ACME");
  std::strcpy(recorder.product.data(), "Burner 9");
  ASSERT_TRUE(job.SetTargetDevice(recorder, u"week.vrk"));
  ASSERT_TRUE(job.TargetText(text));
  EXPECT_EQ(text, Slot(877) + u" (ACME Burner 9)\\week.vrk");
}

// A commit that notes the error calls forwarded to it.
class ForwardedCommit : public Commit {
 public:
  void OnOperationError(int disk, int partition, int command, int code, intptr_t text,
                        uint8_t flag) override {
    forwarded.push_back({disk, partition, command, code, int(text), int(flag)});
  }
  std::vector<std::vector<int>> forwarded;
};

String ErrorWords(int code) {
  String text;
  ErrorText(text, code, nullptr);
  return text;
}

String WithText(int slot, const String& argument) {
  std::vector<Processor::FormatArgument> arguments;
  arguments.push_back(Processor::FormatArgument::Text(argument));
  return FormatCatalogPattern(slot, arguments);
}

// The backup's callback tells the user of each engine error by its code, cancels when told to,
// and always passes the call on unchanged.
TEST_F(BackupJobTest, TheBackupCallbackAsksForEngineErrorsAndAlwaysForwards) {
  struct ErrorRow {
    int partition;
    int code;
    bool mayGoOn;
    String text;  // before the go-on line
  };
  String partitionName;
  PartitionText(partitionName, 5);
  const ErrorRow rows[] = {
      {5, 33, true, WithText(2073, Processor::LiteralMarkup(partitionName))},
      {0, 33, true, ErrorWords(33)},
      {5, 3, false, Slot(2043)},
      {5, 21, false, Slot(140)},
      {5, 4, true, Slot(2044)},
      {5, 5, true, WithText(799, ErrorWords(5))},
      {5, 30, false, WithText(799, ErrorWords(30))},
      {5, 31, false, ErrorWords(31)},
  };
  for (const ErrorRow& row : rows) {
    SCOPED_TRACE(row.code);
    ForwardedCommit commit;
    ScriptedMessenger messenger;
    commit.SetDelegate(&messenger);
    Sealbrook::BackupCallback callback(commit);
    messenger.answers = {Processor::kButtonOk};
    callback.OnOperationError(1, row.partition, 9, row.code, 0, row.mayGoOn ? 1 : 0);
    ASSERT_EQ(messenger.Asked().size(), 1u);
    const Processor::Message message = messenger.Asked()[0];
    EXPECT_FALSE(row.text.isEmpty());
    if (row.mayGoOn) {
      EXPECT_EQ(message.text, row.text + Slot(759));
      EXPECT_EQ(message.flags, 0x20034u);
      EXPECT_EQ(message.code, 0u);
    } else {
      EXPECT_EQ(message.text, row.text);
      EXPECT_EQ(message.flags, 0x11u);
      EXPECT_EQ(message.code, Processor::MakeMessageCode(7, uint16_t(row.code)));
    }
    EXPECT_FALSE(commit.IsCancelled());
    EXPECT_EQ(commit.forwarded,
              (std::vector<std::vector<int>>{{1, row.partition, 9, row.code, 0, row.mayGoOn}}));
  }
}

TEST_F(BackupJobTest, TheBackupCallbackCancelsOnARefusalOrTheEnginesCancel) {
  ForwardedCommit commit;
  ScriptedMessenger messenger;
  commit.SetDelegate(&messenger);
  Sealbrook::BackupCallback callback(commit);
  messenger.answers = {Processor::kButtonCancel};
  callback.OnOperationError(1, 5, 9, 12, 0, 1);
  EXPECT_TRUE(commit.IsCancelled()) << "a skippable error refused";
  callback.OnOperationError(1, 5, 9, 12, 0, 0);
  EXPECT_EQ(messenger.Asked().size(), 1u) << "nothing asked once cancelled";
  EXPECT_EQ(commit.forwarded.size(), 2u);

  ForwardedCommit other;
  other.SetDelegate(&messenger);
  Sealbrook::BackupCallback second(other);
  second.onError(1, 5, 9, 34, 0, 0);
  EXPECT_TRUE(other.IsCancelled());
  EXPECT_EQ(messenger.Asked().size(), 1u) << "the engine's cancel asks nothing";
  EXPECT_EQ(other.forwarded.size(), 1u);
}

TEST_F(BackupJobTest, TheApplicationsJobRunsWithItsCallbackOnTheStack) {
  Commit commit;
  bool delegates_to_commit = false;
  engine_.command_effects[kRun] = [&](intptr_t sink) {
    auto* callback = dynamic_cast<Sealbrook::BackupCallback*>(TopCallback());
    delegates_to_commit = callback != nullptr && &callback->Delegate() == &commit;
    delete reinterpret_cast<backup_sink*>(sink);
  };
  engine_.command_answers[kRun] = 1;
  Sealbrook::Backup job;
  Fill(job);
  ASSERT_TRUE(job.Prepare(0));
  EXPECT_TRUE(job.Execute(&commit));
  EXPECT_TRUE(delegates_to_commit);
  EXPECT_EQ(dynamic_cast<CallbackDelegator*>(TopCallback()), nullptr);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
