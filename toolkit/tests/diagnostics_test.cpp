#include "toolkit/core/diagnostics.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "graphics/event_wait.h"
#include "graphics/screen.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int kScreenState = 3;

// Reports, when the process aborts, whether the screen was given back by then.
void reportScreenOnAbort(int) {
  const char* text = grScreen.open ? "screen still open\n" : "screen closed\n";
  ssize_t written = write(STDERR_FILENO, text, __builtin_strlen(text));
  _exit(written > 0 ? kScreenState : 1);
}

// A screen as far as closing it is concerned: open, with the GUI lock held by this thread.
void fatalOnAnOpenScreen() {
  GrLockGui();
  grScreen.open = true;
  signal(SIGABRT, reportScreenOnAbort);
  fxfatal("%s::setFont: NULL font specified.", "FXLabel");
}

// Each report is checked against the whole of standard error, so that a missing or doubled
// newline shows.
TEST(DiagnosticsDeathTest, FatalReportsPrintTheExactTextAndAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      fxfatal("%s::create: trying to create window before creating parent window.\n", "FXWindow"),
      "^FXWindow::create: trying to create window before creating parent window\\.\n$");
  EXPECT_DEATH(fxfatal("%s::setFont: NULL font specified.", "FXLabel"),
               "^FXLabel::setFont: NULL font specified\\.\n$");
  EXPECT_DEATH(fxassertfail("x > 0", "window.cpp", 42),
               "^window\\.cpp:42: FXASSERT\\(x > 0\\) failed\\.\n$");
}

TEST(DiagnosticsDeathTest, FatalReportsGiveTheConsoleBackFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(fatalOnAnOpenScreen(), testing::ExitedWithCode(kScreenState),
              "^FXLabel::setFont: NULL font specified\\.\nscreen closed\n$");
}

TEST(DiagnosticsTest, WarningsEndInOneNewlineAndReturn) {
  struct Case {
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {"%s::setItemText: index out of range.", "FXList::setItemText: index out of range.\n"},
      {"%s::setItemText: index out of range.\n", "FXList::setItemText: index out of range.\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    fxwarn(c.format, "FXList");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.format;
  }
}

TEST(DiagnosticsTest, MessagesPrintAsGiven) {
  testing::internal::CaptureStderr();
  fxmessage("%d parts", 3);
  fxmessage("; done\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "3 parts; done\n");
}

TEST(DiagnosticsTest, TracesPrintOnlyBelowTheTraceLevel) {
  struct Case {
    uint32_t traceLevel;
    std::string expected;
  };
  const Case cases[] = {
      {0, ""},
      {3, "level 0\nlevel 1\nlevel 2\n"},
      // The comparison is unsigned: no level is below 0, and every level but the top is below it.
      {0xFFFFFFFFu, "level 0\nlevel 1\nlevel 2\nlevel 3\n"},
  };
  for (const Case& c : cases) {
    fxTraceLevel = c.traceLevel;
    testing::internal::CaptureStderr();
    for (uint32_t level = 0; level < 4; ++level) fxtrace(level, "level %u\n", level);
    fxtrace(0xFFFFFFFFu, "top\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.traceLevel;
  }
  fxTraceLevel = 0;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
