// The backup script over the scripted engine: the reader's value forms and vocabulary, what a
// backup list may set, and the writer's parts and their order, read back through the XML script.
#include "operations/backup_script.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "core/size_formats.h"
#include "core/unique_identifier.h"
#include "documents/xml_node.h"
#include "documents/xml_script.h"
#include "files/posix_dir.h"
#include "operations/backup_job.h"
#include "operations/tests/scripted_engine.h"
#include "operations/tests/test_messenger.h"
#include "testing/temp_dir.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using Processor::String;
using testing::LogCapture;
using testing::ScriptedEngine;

// A source that names itself by a fixed text.
class NamedItem : public Processor::BrowserItem {
 public:
  explicit NamedItem(std::u16string name) : name_(std::move(name)) {}
  int Compare(const Processor::BrowserItem* other) const override {
    const auto* named = dynamic_cast<const NamedItem*>(other);
    return named && named->name_ == name_ ? 1 : 0;
  }
  NamedItem* Clone() const override { return new NamedItem(*this); }
  bool GetText(String& text) override {
    text = String(name_.data(), int32_t(name_.size()));
    return true;
  }

 private:
  std::u16string name_;
};

std::string Utf8(const String& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// "name[key=value ...]" of the element, children after the root on their own; the identifier's
// value is left out.
std::string Describe(const XMLNode& root) {
  auto element = [](const XMLNode& node) {
    std::string text = node.name + "[";
    for (const auto& [key, value] : node.attributes)
      text += key + "=" + (key == "uuid" ? std::string("*") : Utf8(value)) + " ";
    return text + "]";
  };
  std::string text = element(root);
  for (const auto& child : root.children) text += " " + element(*child);
  return text;
}

class BackupScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    ASSERT_TRUE(Processor::InitSizeFormats());
    // A local computer with one disk and no partition: no backup place, no drive letter.
    engine_.queries[36] = 1;
  }

  void TearDown() override { Processor::FreeSizeFormats(); }

  bool Feed(const char* section, const char* key, const char16_t* value) {
    return script_.Pair(section, key, String(value));
  }

  // The job written into a fresh document.
  std::unique_ptr<XMLNode> Written(bool expect_success = true) {
    auto root = std::make_unique<XMLNode>("backup");
    Processor::XMLScript writer(&script_);
    EXPECT_EQ(writer.StoreInto(root.get()), expect_success);
    return root;
  }

  void AddSources(std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) {
      NamedItem item(name);
      job_.AddSource(&item);
    }
  }

  ScriptedEngine engine_;
  Backup job_;
  BackupScript script_{&job_};
};

TEST_F(BackupScriptTest, BooleansAreTrueOnlyForOneOnAndTrueInAnyCase) {
  const struct {
    const char16_t* value;
    bool expected;
  } cases[] = {{u"TRUE", true}, {u"On", true},   {u"1", true},   {u"true", true},
               {u"yes", false}, {u"2", false},   {u"", false},   {u"false", false},
               {u"0", false},   {u" on", false}, {u"onx", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(String(c.value)));
    // Start from the opposite of the expected value, so each key must be set.
    job_.SetIncremental(!c.expected);
    job_.SetIncludeSafehold(!c.expected);
    job_.SetIncrementalAllowed(!c.expected);
    job_.SetTapeOverwriteAllowed(!c.expected);
    for (const char* key :
         {"incremental", "backup_velmora_svc", "incremental_allow", "overwrite_tape_allow"})
      EXPECT_TRUE(Feed("options", key, c.value)) << key;
    EXPECT_EQ(job_.Incremental(), c.expected);
    EXPECT_EQ(job_.IncludeSafehold(), c.expected);
    EXPECT_EQ(job_.IncrementalAllowed(), c.expected);
    EXPECT_EQ(job_.TapeOverwriteAllowed(), c.expected);
  }
}

TEST_F(BackupScriptTest, CompressionNamesAndTheirLevels) {
  const struct {
    const char16_t* value;
    int32_t level;
  } cases[] = {{u"none", 0},    {u"NONE", 0}, {u"normal", 1}, {u"high", 2}, {u"High", 2},
               {u"Maximum", 3}, {u"fast", 1}, {u"", 1},       {u"max", 1}};
  for (const auto& c : cases) {
    job_.SetCompression(-7);
    EXPECT_TRUE(Feed("options", "compression", c.value));
    EXPECT_EQ(job_.Compression(), c.level) << Utf8(String(c.value));
  }
  // The writer names each level and calls any other one normal.
  for (int32_t level : {0, 1, 2, 3, 7, -1}) {
    SCOPED_TRACE(level);
    AddSources({u"one"});
    job_.SetTargetSafehold();
    job_.SetCompression(level);
    std::unique_ptr<XMLNode> root = Written();
    XMLNode* options = root->FindChild("options");
    ASSERT_NE(options, nullptr);
    const char16_t* names[] = {u"none", u"normal", u"high", u"maximum"};
    EXPECT_EQ(options->attributes["compression"],
              String(level >= 0 && level <= 3 ? names[level] : u"normal"));
  }
}

TEST_F(BackupScriptTest, SplitSizesAreReadBySizeAndRoundTripInTheLocalesFormat) {
  const struct {
    const char16_t* value;
    int64_t bytes;
  } cases[] = {{u"650 MB", 650LL << 20}, {u"650M", 650LL << 20}, {u"1.5 K", 1536},
               {u"8388608", 8388608},    {u"4 GB", 4LL << 30},   {u"0.9", 0}};
  for (const auto& c : cases) {
    job_.SetSplitSize(kNoSplit);
    EXPECT_TRUE(Feed("options", "split", c.value));
    EXPECT_EQ(job_.SplitSize(), c.bytes) << Utf8(String(c.value));
  }

  const icu::Locale saved = icu::Locale::getDefault();
  for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
    SCOPED_TRACE(locale);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(locale), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // The size parser takes the locale's number format when the formats are made.
    Processor::FreeSizeFormats();
    ASSERT_TRUE(Processor::InitSizeFormats());
    Backup written;
    NamedItem item(u"one");
    written.AddSource(&item);
    written.SetTargetSafehold();
    written.SetSplitSize(5000000123LL);
    BackupScript writer_script(&written);
    XMLNode root("backup");
    Processor::XMLScript writer(&writer_script);
    ASSERT_TRUE(writer.StoreInto(&root));
    const String split = root.FindChild("options")->attributes["split"];
    job_.SetSplitSize(kNoSplit);
    EXPECT_TRUE(script_.Pair("options", "split", split));
    EXPECT_EQ(job_.SplitSize(), 5000000123LL) << Utf8(split);
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(saved, status);
}

TEST_F(BackupScriptTest, TextsHeaderAndPasswordsAreTakenAsTheyCome) {
  EXPECT_TRUE(Feed("", "uuid", u"0a1b2c3d-0000-4000-8000-000000000001"));
  EXPECT_TRUE(Feed("display", "name", u"Weekly"));
  EXPECT_TRUE(Feed("options", "description", u"Before the update"));
  EXPECT_TRUE(Feed("options", "password", u"plain \u00e4 text"));
  EXPECT_TRUE(Feed("target", "username", u"operator"));
  EXPECT_TRUE(Feed("target", "password", u"share secret"));
  String text;
  EXPECT_EQ(job_.GetIdentifier(text), 36);
  EXPECT_EQ(text, u"0a1b2c3d-0000-4000-8000-000000000001");
  EXPECT_GT(job_.GetDisplayName(text), 0);
  EXPECT_EQ(text, u"Weekly");
  ASSERT_TRUE(job_.GetDescription(text));
  EXPECT_EQ(text, u"Before the update");
  ASSERT_TRUE(job_.GetPassword(text));
  EXPECT_EQ(text, u"plain \u00e4 text");
  ASSERT_TRUE(job_.GetTargetUserName(text));
  EXPECT_EQ(text, u"operator");
  ASSERT_TRUE(job_.GetTargetPassword(text));
  EXPECT_EQ(text, u"share secret");

  // The encoded forms come back as the texts they encode.
  Backup encoded;
  BackupScript reader(&encoded);
  String form;
  ASSERT_TRUE(job_.GetEncodedPassword(form));
  EXPECT_NE(form, u"plain \u00e4 text");
  EXPECT_TRUE(reader.Pair("options", "password", form));
  ASSERT_TRUE(job_.GetEncodedTargetUserName(form));
  EXPECT_TRUE(reader.Pair("target", "username", form));
  ASSERT_TRUE(encoded.GetPassword(text));
  EXPECT_EQ(text, u"plain \u00e4 text");
  ASSERT_TRUE(encoded.GetTargetUserName(text));
  EXPECT_EQ(text, u"operator");
}

TEST_F(BackupScriptTest, UnknownKeysAndSectionsAndVersionAreAcceptedAndIgnored) {
  for (const char* section : {"", "source", "target", "options", "display", "other"})
    EXPECT_TRUE(Feed(section, "version", u"9.9")) << section;
  EXPECT_TRUE(Feed("options", "Compression", u"none")) << "keys are case-sensitive";
  EXPECT_EQ(job_.Compression(), 1);
  EXPECT_TRUE(Feed("Options", "compression", u"none"));
  EXPECT_EQ(job_.Compression(), 1);
  EXPECT_TRUE(Feed("source", "unknown", u"x"));
  String sources_text;
  SourceList sources;
  EXPECT_FALSE(job_.CopySources(sources));
}

TEST_F(BackupScriptTest, SourcesThatNameNothingAreRefusedUnlessErrorsAreIgnored) {
  LogCapture log;
  EXPECT_FALSE(Feed("source", "letter", u"")) << "letter 0xFFFF names no partition";
  EXPECT_FALSE(Feed("source", "letter", u"Q"));
  EXPECT_FALSE(Feed("source", "disk", u"12"));
  EXPECT_FALSE(Feed("source", "place", u"0"));
  EXPECT_EQ(log.Numbers(), (std::vector<uint16_t>{1003, 1003, 1017, 1014}));
  const std::vector<testing::LoggedLine> lines = log.Lines();
  EXPECT_NE(Utf8(lines[2].text).find("12"), std::string::npos) << Utf8(lines[2].text);

  script_.set_ignore_errors(true);
  EXPECT_TRUE(Feed("source", "disk", u"12"));
  EXPECT_TRUE(Feed("source", "place", u"0"));
  SourceList sources;
  EXPECT_FALSE(job_.CopySources(sources));
}

// A script whose engine does not start.
class EnginelessScript : public BackupScript {
 public:
  using BackupScript::BackupScript;
  bool InitEngine() override { return false; }
};

TEST_F(BackupScriptTest, KeysThatNeedTheEngineFailWhenItDoesNotStart) {
  EnginelessScript script(&job_);
  LogCapture log;
  const struct {
    const char* section;
    const char* key;
    const char16_t* value;
    bool accepted;
  } cases[] = {{"source", "letter", u"C", false},
               {"source", "disk", u"0", false},
               {"source", "strid", u"part_type(06)num(1)", false},
               {"source", "place", u"0", false},
               {"target", "place", u"0", false},
               {"target", "username", u"operator", true},
               {"options", "compression", u"high", true},
               {"display", "name", u"Weekly", true}};
  for (const auto& c : cases)
    EXPECT_EQ(script.Pair(c.section, c.key, String(c.value)), c.accepted)
        << c.section << "." << c.key;
  EXPECT_EQ(log.Numbers(), std::vector<uint16_t>{1017}) << "a disk key tells why it failed";
  EXPECT_EQ(job_.Target(), nullptr) << "no safehold fallback without the engine";
  EXPECT_EQ(job_.Compression(), 2);
}

TEST_F(BackupScriptTest, AFileTargetNeedsADirectoryToOpen) {
  // No mount manager runs here, so the computer directory opens no path.
  EXPECT_FALSE(Feed("target", "file", u"C:\\images\\disk.vrk"));
  EXPECT_EQ(job_.Target(), nullptr);
}

TEST_F(BackupScriptTest, APlaceTargetWithoutPlaceFallsBackToTheSafehold) {
  LogCapture log;
  EXPECT_TRUE(Feed("target", "place", u"0"));
  EXPECT_EQ(log.Numbers(), std::vector<uint16_t>{1014});
  EXPECT_TRUE(job_.TargetIsSafehold());
  EXPECT_EQ(job_.TargetValue(), 0);
}

TEST_F(BackupScriptTest, AListSetsOnlyItsHeaderDisplayNameAndSources) {
  script_.set_reading_list(true);
  LogCapture log;
  EXPECT_TRUE(Feed("", "uuid", u"list-id"));
  EXPECT_TRUE(Feed("display", "name", u"From the list"));
  EXPECT_TRUE(Feed("target", "cdrw", u"ATA:1,0,0"));
  EXPECT_TRUE(Feed("target", "file", u"/etc/passwd"));
  EXPECT_TRUE(Feed("target", "place", u"0"));
  EXPECT_TRUE(Feed("options", "compression", u"none"));
  EXPECT_TRUE(Feed("options", "password", u"from a list"));
  EXPECT_FALSE(Feed("source", "place", u"0")) << "a list may not name a place's list";
  EXPECT_TRUE(log.Numbers().empty()) << "no recorder listing, no place lookup";
  EXPECT_EQ(job_.Target(), nullptr);
  EXPECT_EQ(job_.Compression(), 1);
  String text;
  EXPECT_FALSE(job_.GetPassword(text));
  EXPECT_EQ(job_.GetIdentifier(text), 7);
  EXPECT_GT(job_.GetDisplayName(text), 0);
}

TEST_F(BackupScriptTest, StoreWritesHeaderSourcesTargetAndOptionsInOrderWithoutPasswords) {
  AddSources({u"part_type(06)num(1)", u"part_type(0c)num(2)"});
  job_.SetTargetSafehold();
  std::unique_ptr<XMLNode> root = Written();
  EXPECT_EQ(Describe(*root),
            "backup[uuid=* version=1.0 ] source[strid=part_type(06)num(1) ] "
            "source[strid=part_type(0c)num(2) ] target[place=0 ] "
            "options[backup_velmora_svc=false compression=normal ]");
  String identifier;
  ASSERT_EQ(job_.GetIdentifier(identifier), 36);
  EXPECT_EQ(root->attributes["uuid"], identifier);

  job_.SetDisplayName(u"Nightly");
  job_.SetDescription(u"All of it");
  job_.SetPassword(u"archive secret");
  job_.SetSplitSize(8388608);
  job_.SetIncrementalAllowed(false);
  job_.SetIncludeSafehold(true);
  job_.SetIncremental(true);
  job_.SetTapeOverwriteAllowed(true);
  job_.SetCompression(3);
  vtest::TempDir folder;
  posix_dir directory(folder.path() + "/");
  ASSERT_TRUE(job_.SetTargetFile(u"archive.vrk", &directory));
  job_.SetTargetUserName(u"operator");
  job_.SetTargetPassword(u"share secret");
  root = Written();
  String location;
  ASSERT_TRUE(job_.TargetLocation(location));
  String user;
  ASSERT_TRUE(job_.GetEncodedTargetUserName(user));
  EXPECT_EQ(
      Describe(*root),
      "backup[uuid=* version=1.0 ] display[name=Nightly ] "
      "source[strid=part_type(06)num(1) ] source[strid=part_type(0c)num(2) ] "
      "target[file=" +
          Utf8(location) + " username=" + Utf8(user) +
          " ] "
          "options[backup_velmora_svc=true compression=maximum description=All of it "
          "incremental=true incremental_allow=false overwrite_tape_allow=true split=8388608 ]");
}

TEST_F(BackupScriptTest, StoreWritesADevicesLocationAsCdrw) {
  AddSources({u"one"});
  for (uint32_t kind : {backupmedia::kCdRecorder, backupmedia::kTapeDrive}) {
    SCOPED_TRACE(kind);
    backupmedia::RecorderInfo device{};
    device.kind = kind;
    const std::string path = kind == backupmedia::kTapeDrive ? "/dev/nst0" : "dev=/dev/sg1";
    path.copy(device.device.data(), device.device.size() - 1);
    ASSERT_TRUE(job_.SetTargetDevice(device, u"weekly"));
    String location;
    ASSERT_TRUE(job_.TargetLocation(location));
    std::unique_ptr<XMLNode> root = Written();
    XMLNode* target = root->FindChild("target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->attributes, (std::map<std::string, String>{{"cdrw", location}}));
  }
}

TEST_F(BackupScriptTest, EachNewJobGetsItsOwnIdentifier) {
  Backup other;
  String first, second;
  ASSERT_EQ(job_.GetIdentifier(first), 36);
  ASSERT_EQ(other.GetIdentifier(second), 36);
  EXPECT_NE(first, second);
  String again;
  job_.GetIdentifier(again);
  EXPECT_EQ(again, first) << "a job keeps the identifier it was given";
}

TEST_F(BackupScriptTest, StoreFailsWithoutSourceOrTargetAndKeepsAnOptionsSection) {
  job_.SetTargetSafehold();
  Written(false);
  AddSources({u"one"});
  job_.ClearTarget();
  Written(false);

  job_.SetTargetSafehold();
  job_.SetCompression(0);
  XMLNode root("backup");
  auto kept = std::make_unique<XMLNode>("options");
  kept->attributes["compression"] = u"high";
  kept->attributes["custom"] = u"kept";
  root.InsertChild(root.texts.size(), std::move(kept));
  Processor::XMLScript writer(&script_);
  ASSERT_TRUE(writer.StoreInto(&root));
  EXPECT_EQ(Describe(root),
            "backup[uuid=* version=1.0 ] options[compression=high custom=kept ] "
            "source[strid=one ] target[place=0 ]");
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
