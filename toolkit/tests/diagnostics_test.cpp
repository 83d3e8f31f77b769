#include "toolkit/core/diagnostics.h"

#include <gtest/gtest.h>

namespace {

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
