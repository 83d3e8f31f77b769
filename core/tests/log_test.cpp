#include "core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using Processor::FormatArgument;
using Processor::String;

struct Record {
  std::string output;
  int32_t level;
  uint16_t module;
  uint16_t number;
  std::u16string text;
  intptr_t reserved1;
  intptr_t reserved2;

  bool operator==(const Record&) const = default;
};

std::mutex g_records_lock;
std::vector<Record> g_records;

std::vector<Record> TakeRecords() {
  std::lock_guard<std::mutex> hold(g_records_lock);
  return std::exchange(g_records, {});
}

template <const char* kName>
void Recorder(int32_t level, uint16_t module, uint16_t number, const char16_t* text,
              intptr_t reserved1, intptr_t reserved2) {
  std::lock_guard<std::mutex> hold(g_records_lock);
  g_records.push_back({kName, level, module, number, text, reserved1, reserved2});
}

constexpr char kPrimary[] = "primary";
constexpr char kFirst[] = "first";
constexpr char kSecond[] = "second";

// Restores the global level and removes the test's outputs.
class LogTest : public testing::Test {
 protected:
  void SetUp() override { TakeRecords(); }
  void TearDown() override {
    Processor::SetLogLevel(saved_level_);
    Processor::RemoveLogCallback16(Recorder<kFirst>);
    Processor::RemoveLogCallback16(Recorder<kSecond>);
    TakeRecords();
  }

  int32_t saved_level_ = Processor::GetLogLevel();
};

std::u16string Line(int32_t level, uint16_t module, uint16_t number, const char16_t* text,
                    bool line_feed) {
  String out(u"old:");
  const int32_t length = Processor::FormatLogLine(out, level, module, number, text, line_feed);
  EXPECT_EQ(length, out.length());
  return std::u16string(out.getBuffer(), size_t(out.length()));
}

TEST_F(LogTest, LevelsCodesAndLines) {
  EXPECT_EQ(Processor::GetLogLevel(), Processor::kLogInformation);
  const std::pair<int32_t, const char*> letters[] = {{0, "?"}, {1, "D"}, {2, "I"}, {3, "W"},
                                                     {4, "E"}, {5, "E"}, {6, "?"}, {-1, "?"}};
  for (auto [level, letter] : letters) EXPECT_STREQ(Processor::SeverityLetter(level), letter);

  constexpr uint32_t code = Processor::MakeMessageCode(1, 500);
  static_assert(code == 0x000101F4);
  static_assert(Processor::MessageModule(0xABCD1234) == 0xABCD);
  static_assert(Processor::MessageNumber(0xABCD1234) == 0x1234);

  EXPECT_EQ(Line(Processor::kLogWarning, 1, 500, u"Disk busy", true), u"old:W000101F4:Disk busy\n");
  EXPECT_EQ(Line(Processor::kLogDebug, 0xFFFF, 0xABC, u"", false), u"old:DFFFF0ABC:");
}

TEST_F(LogTest, ChannelFiltersThenCallsPrimaryAndRegisteredOutputsInAddressOrder) {
  Processor::LogChannel<char16_t> channel(Recorder<kPrimary>);
  channel.Add(Recorder<kSecond>);
  channel.Add(Recorder<kFirst>);
  channel.Add(Recorder<kSecond>);  // already there: still called once

  channel.Dispatch(2, Processor::kLogDebug, 1, 2, u"dropped", 0, 0);
  EXPECT_TRUE(TakeRecords().empty());

  channel.Dispatch(2, Processor::kLogInformation, 7, 9, u"kept", 11, 12);
  const std::vector<Record> records = TakeRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], (Record{kPrimary, 2, 7, 9, u"kept", 11, 12}));
  const bool first_is_lower =
      std::less<Processor::LogOutput>()(Recorder<kFirst>, Recorder<kSecond>);
  EXPECT_EQ(records[1].output, first_is_lower ? kFirst : kSecond);
  EXPECT_EQ(records[2].output, first_is_lower ? kSecond : kFirst);

  channel.Remove(Recorder<kFirst>);
  channel.Dispatch(2, Processor::kLogError, 7, 9, u"again", 0, 0);
  const std::vector<Record> after = TakeRecords();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].output, kSecond);
}

TEST_F(LogTest, LogMessageFormatsOnlyWithArguments) {
  Processor::AddLogCallback16(Recorder<kFirst>);
  const FormatArgument cells[] = {FormatArgument::Int32(3), FormatArgument::Text(u"sda")};

  Processor::LogMessage(Processor::kLogDebug, 1, 2, 0, u"{0} dropped", cells, 2);
  Processor::LogMessage(Processor::kLogWarning, 4, 5, 99, u"{0} errors on {1}", cells, 2);
  Processor::LogMessage(Processor::kLogInformation, 4, 6, 0, u"{0} errors on {1}", cells, 0);
  Processor::SetLogLevel(Processor::kLogDebug);
  Processor::LogMessage(Processor::kLogDebug, 1, 2, 0, u"now {0}", cells, 1);
  Processor::SetLogLevel(Processor::kLogError);
  Processor::LogSink(Processor::kLogWarning, 1, 2, u"below", 0, 0);

  const std::vector<Record> expected = {
      {kFirst, 3, 4, 5, u"3 errors on sda", 99, 0},
      {kFirst, 2, 4, 6, u"{0} errors on {1}", 0, 0},
      {kFirst, 1, 1, 2, u"now 3", 0, 0},
  };
  EXPECT_EQ(TakeRecords(), expected);
}

// The one argument is a text: what it holds is shown as written, never read as a pattern.
TEST_F(LogTest, LogMessageWithTextTakesItsArgumentAsText) {
  Processor::AddLogCallback16(Recorder<kFirst>);
  const String argument(u"{0} 'a|b' \uF800{1}");
  Processor::LogMessageWithText(Processor::kLogDebug, 1, 1003, 0, u"dropped {0}", argument);
  Processor::LogMessageWithText(Processor::kLogError, 1, 1003, 0, u"No drive {0}.", argument);
  const std::vector<Record> expected = {
      {kFirst, 4, 1, 1003, u"No drive {0} 'a|b' \uF800{1}.", 0, 0},
  };
  EXPECT_EQ(TakeRecords(), expected);
}

// Workers log while the level changes under them.
TEST_F(LogTest, LogsFromSeveralThreads) {
  Processor::AddLogCallback16(Recorder<kFirst>);
  core_test::FinishWithin("logging threads", [] {
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
      workers.emplace_back([worker] {
        const FormatArgument cells[] = {FormatArgument::Int32(worker)};
        for (int i = 0; i < 50; ++i)
          Processor::LogMessage(Processor::kLogWarning, 1, 1, 0, u"worker {0}", cells, 1);
      });
    }
    for (int i = 0; i < 50; ++i) Processor::SetLogLevel(i % 2 ? 2 : 3);
    for (std::thread& worker : workers) worker.join();
  });
  const std::vector<Record> records = TakeRecords();
  EXPECT_EQ(records.size(), 200u);
  for (const Record& record : records) EXPECT_EQ(record.text.substr(0, 7), u"worker ");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
