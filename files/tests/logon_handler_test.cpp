#include "files/logon_handler.h"

#include <gtest/gtest.h>

#include <thread>

namespace VELMORA_TEST_FILE {

namespace {

bool ProcessHandler(i_dir&, const char16_t*) { return true; }
bool ThreadHandler(i_dir&, const char16_t*) { return false; }

// Installs the process-wide handler for a test and puts the previous one back.
class ProcessWide {
 public:
  explicit ProcessWide(LogonHandler handler) : previous_(SetLogonHandler(handler, true)) {}
  ~ProcessWide() { SetLogonHandler(previous_, true); }

 private:
  LogonHandler previous_;
};

TEST(LogonHandler, ProcessWideHandlerIsReplacedAndGivenBack) {
  EXPECT_EQ(GetLogonHandler(), nullptr);
  {
    ProcessWide installed(ProcessHandler);
    EXPECT_EQ(GetLogonHandler(), &ProcessHandler);
    EXPECT_EQ(SetLogonHandler(ThreadHandler, true), &ProcessHandler);
    EXPECT_EQ(SetLogonHandler(ProcessHandler, true), &ThreadHandler);
  }
  EXPECT_EQ(GetLogonHandler(), nullptr);
}

TEST(LogonHandler, ThreadThatSwitchedPromptingOffGetsNullUntilItRestores) {
  ProcessWide installed(ProcessHandler);
  const LogonHandler token = SetLogonHandler(nullptr, false);
  EXPECT_EQ(GetLogonHandler(), nullptr);

  // Another thread still sees the process-wide handler.
  LogonHandler seenElsewhere = nullptr;
  std::thread([&] { seenElsewhere = GetLogonHandler(); }).join();
  EXPECT_EQ(seenElsewhere, &ProcessHandler);

  EXPECT_EQ(SetLogonHandler(token, false), nullptr);
  EXPECT_EQ(GetLogonHandler(), &ProcessHandler);
  // The thread is back to "nothing set": a new process-wide handler reaches it.
  SetLogonHandler(ThreadHandler, true);
  EXPECT_EQ(GetLogonHandler(), &ThreadHandler);
}

TEST(LogonHandler, NestedThreadHandlersUnwindWithTheirTokens) {
  ProcessWide installed(ProcessHandler);
  const LogonHandler outer = SetLogonHandler(ThreadHandler, false);
  EXPECT_EQ(GetLogonHandler(), &ThreadHandler);
  const LogonHandler inner = SetLogonHandler(nullptr, false);
  EXPECT_EQ(inner, &ThreadHandler);
  EXPECT_EQ(GetLogonHandler(), nullptr);
  SetLogonHandler(inner, false);
  EXPECT_EQ(GetLogonHandler(), &ThreadHandler);
  SetLogonHandler(outer, false);
  EXPECT_EQ(GetLogonHandler(), &ProcessHandler);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
