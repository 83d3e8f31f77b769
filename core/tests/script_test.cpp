#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/argv_script.h"
#include "core/log.h"
#include "core/message_catalogue.h"
#include "core/operation.h"
#include "core/process_guid.h"
#include "core/size_control.h"
#include "core/size_formats.h"
#include "core/tests/pinned_locale.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace Processor;

struct Pair {
  std::string section;
  std::string name;
  std::u16string value;
  bool operator==(const Pair&) const = default;
};

void PrintTo(const Pair& pair, std::ostream* out) {
  *out << "(" << pair.section << ", " << pair.name << ", " << testing::PrintToString(pair.value)
       << ")";
}

// Records every pair offered to it and refuses the one name it was given.
class RecordingProcessor : public PairProcessor {
 public:
  RecordingProcessor() = default;
  explicit RecordingProcessor(std::string refused) : refused_(std::move(refused)) {}

  bool Process(std::string_view section, std::string_view name, const String& value) override {
    offered.push_back({std::string(section), std::string(name),
                       std::u16string(value.getBuffer(), size_t(value.length()))});
    return name != refused_;
  }
  bool Store(BaseScript&) override { return true; }

  std::vector<Pair> offered;

 private:
  std::optional<std::string> refused_;
};

std::vector<Pair> RunArgs(const std::vector<const char*>& arguments, bool expected_result = true) {
  RecordingProcessor processor;
  ArgvScript script(&processor);
  EXPECT_EQ(script.ProcessArgs(int(arguments.size()), arguments.data()), expected_result);
  return processor.offered;
}

Pair P(const char* name, const char16_t* value) { return {"", name, value}; }

TEST(ArgvScript, DeliversSlashOptionPairs) {
  struct Case {
    std::vector<const char*> arguments;
    std::vector<Pair> pairs;
  };
  const Case cases[] = {
      {{"/a:1", "/b:", "2", "/c", "x"}, {P("a", u"1"), P("b", u"2"), P("c", u""), P("", u"x")}},
      {{"/a:", "/b:3"}, {P("a", u""), P("b", u"3")}},
      {{"/a:"}, {P("a", u"")}},
      {{"/a:", "/b"}, {P("a", u""), P("b", u"")}},
      {{"/a", "1"}, {P("a", u""), P("", u"1")}},
      {{"/a:b:c"}, {P("a", u"b:c")}},
      {{"/"}, {P("", u"")}},
      {{"/:v"}, {P("", u"v")}},
      {{"x", "y"}, {P("", u"x"), P("", u"y")}},
      {{"/a:1 2", "/b: x"}, {P("a", u"1 2"), P("b", u" x")}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(RunArgs(c.arguments), c.pairs);
  }
}

TEST(ArgvScript, StripsTheQuotesOfAQuotedValue) {
  struct Case {
    const char* argument;
    const char16_t* value;
  };
  const Case cases[] = {
      {"/v:\"x\"", u"x"}, {"/v:\"a b\"", u"a b"}, {"/v:\"", u""},
      {"/v:\"\"", u""},   {"/v:\"abc", u"ab"},  // the last unit goes whatever it is
      {"/v:x\"", u"x\""}, {"/v:", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunArgs({c.argument}), std::vector<Pair>{P("v", c.value)}) << c.argument;
  }
  EXPECT_EQ(RunArgs({"/v:", "\"next one\""}), std::vector<Pair>{P("v", u"next one")});
}

struct LogRecord {
  int32_t level;
  uint16_t module;
  uint16_t number;
  std::u16string text;
};

std::vector<LogRecord> g_log;

void RecordLog(int32_t level, uint16_t module, uint16_t number, const char16_t* text, intptr_t,
               intptr_t) {
  g_log.push_back({level, module, number, text});
}

class ScriptLogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    g_log.clear();
    AddLogCallback16(RecordLog);
  }
  void TearDown() override {
    RemoveLogCallback16(RecordLog);
    g_log.clear();
  }
};

TEST_F(ScriptLogTest, ARefusedPairStopsDeliveryAndIsLogged) {
  RecordingProcessor processor("b");
  ArgvScript script(&processor);
  const char* arguments[] = {"/a:1", "/b:\"2\"", "/c:3"};
  EXPECT_FALSE(script.ProcessArgs(3, arguments));
  EXPECT_EQ(processor.offered, (std::vector<Pair>{P("a", u"1"), P("b", u"2")}));

  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_EQ(g_log[0].level, kLogWarning);
  EXPECT_EQ(g_log[0].module, 1);
  EXPECT_EQ(g_log[0].number, 100);
  EXPECT_NE(g_log[0].text.find(u"\"b\""), std::u16string::npos) << "the name";
  EXPECT_NE(g_log[0].text.find(u"\"2\""), std::u16string::npos) << "the unquoted value";
}

TEST_F(ScriptLogTest, ASecretValueNeverReachesTheLog) {
  for (const char* name : {"Password", "user"}) {
    g_log.clear();
    RecordingProcessor processor(name);
    ArgvScript script(&processor);
    EXPECT_FALSE(script.ProcessPair(name, String(u"hunter2")));
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].text.find(u"hunter2"), std::u16string::npos) << g_log[0].text.size();
    EXPECT_NE(g_log[0].text.find(kHiddenLogValue), std::u16string::npos);
  }
}

TEST(ArgvScript, SecretNamesAreFoundInAnyCase) {
  for (const char* name : {"password", "PASSWD", "NetPwd", "user_name", "UserName", "Login",
                           "share_secret", "passphrase"}) {
    EXPECT_TRUE(IsSecretPairName(name)) << name;
  }
  for (const char* name : {"", "name", "path", "compression", "process_guid", "volume_size"}) {
    EXPECT_FALSE(IsSecretPairName(name)) << name;
  }
}

TEST(BaseScript, OffersPairsInAddressOrderAndStopsAtTheFirstRefusal) {
  RecordingProcessor processors[2] = {RecordingProcessor("x"), RecordingProcessor()};
  {
    ArgvScript script(BaseScript::ProcessorSet{&processors[1], &processors[0]});
    EXPECT_EQ(processors[0].GetOwner(), &script);
    EXPECT_EQ(processors[1].GetOwner(), &script);
    EXPECT_TRUE(script.Process("s", "a", String(u"1")));
    EXPECT_FALSE(script.Process("s", "x", String(u"2")));
    EXPECT_TRUE(script.Store(script));
    // Without a document there is nothing to find or change.
    EXPECT_EQ(script.FindFirst("a"), nullptr);
    EXPECT_EQ(script.FindFrom(nullptr, ""), nullptr);
    EXPECT_EQ(script.AddElement("a"), nullptr);
  }
  EXPECT_EQ(processors[0].offered, (std::vector<Pair>{{"s", "a", u"1"}, {"s", "x", u"2"}}));
  EXPECT_EQ(processors[1].offered, (std::vector<Pair>{{"s", "a", u"1"}}));
  EXPECT_EQ(processors[0].GetOwner(), nullptr) << "no dangling owner after the script is gone";

  ArgvScript empty(nullptr);
  EXPECT_TRUE(empty.Process("", "a", String(u"1")));
}

class ProcessGuidTest : public testing::Test {
 protected:
  void TearDown() override { SetProcessGuid(saved_); }
  String saved_ = processGuid;
};

TEST_F(ProcessGuidTest, SetOnlyByItsOwnPair) {
  SetProcessGuid(String());
  String out(u"old");
  EXPECT_EQ(GetProcessGuid(out), 0) << "nothing makes a GUID by itself";
  EXPECT_TRUE(out.isEmpty());

  PairProcessGUID processor;
  ArgvScript script(&processor);
  const char* arguments[] = {"/process_guid:{1234}", "/process_guidx:no", "/other:1"};
  EXPECT_TRUE(script.ProcessArgs(3, arguments));
  EXPECT_EQ(GetProcessGuid(out), 6);
  EXPECT_EQ(out, String(u"{1234}"));
  EXPECT_TRUE(processor.Process("any section", "process_guid", String(u"g")));
  EXPECT_EQ(processGuid, String(u"g"));
  EXPECT_TRUE(processor.Store(script));
}

// Holds the value that SizeControl only shows and parses.
class NumberSizeControl : public SizeControl {
 public:
  using SizeControl::SizeControl;
  long double GetNumber() override { return value; }
  void SetNumber(long double number) override { value = number; }
  long double value = 0;
};

TEST(SizeControl, StepsByTheMinimumOrByAFractionOfTheValue) {
  struct Case {
    uint32_t flags;
    double value;
    int32_t step;
  };
  const Case cases[] = {
      {0, 1000, 1},
      {SizeControl::kStepByFraction, 1000, 50},
      {SizeControl::kStepByFraction, -30, 1},  // -1.5 truncates to -1, made positive
      {SizeControl::kStepByFraction, -1000, 50},
      {SizeControl::kStepByFraction, 19, 0},
      {SizeControl::kStepByFraction, 0, 0},
      // 5 % of 2^40 has low 32 bits that read as -858993460.
      {SizeControl::kStepByFraction, 1099511627776.0, 858993460},
  };
  for (const Case& c : cases) {
    NumberSizeControl control(nullptr, c.flags);
    EXPECT_EQ(control.GetStep(c.value), c.step) << c.flags << " " << c.value;
  }
}

class RecordingOperation : public Operation {
 public:
  void ControlChanged(Control* control, int32_t value) override {
    changes.push_back({control, value});
  }
  std::vector<std::pair<Control*, int32_t>> changes;
};

TEST(SizeControl, ShowsAndReadsSizeTexts) {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  core_test::PinnedLocale locale("en_US");
  ASSERT_TRUE(InitSizeFormats());
  RecordingOperation owner;
  NumberSizeControl control(&owner, 0);
  EXPECT_EQ(control.unit(), 0u);

  control.value = 1536;
  String text;
  const int32_t length = control.GetText(text);
  EXPECT_EQ(length, text.length());
  EXPECT_EQ(text, String(u"1.5 KB"));
  EXPECT_EQ(control.unit(), 1u);
  EXPECT_EQ(control.decimals(), 3u);  // four significant digits; the format drops the zeros

  control.SetText(String(u"2 MB"));
  EXPECT_EQ(control.value, 2.0L * 1024 * 1024);
  ASSERT_EQ(owner.changes.size(), 1u);
  EXPECT_EQ(owner.changes[0], std::make_pair(static_cast<Control*>(&control), 0));
  FreeSizeFormats();
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
