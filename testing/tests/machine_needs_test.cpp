// The helpers that decide a test cannot run here: a developer's run skips quietly, a run with
// VELMORA_NO_SKIP fails with what is missing.
#include "testing/machine_needs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

// Sets VELMORA_NO_SKIP for the scope (null: unset) and puts the previous value back.
class NoSkipSetting {
 public:
  explicit NoSkipSetting(const char* value) {
    if (const char* old = ::getenv(vtest::kNoSkipVariable)) saved_ = old;
    if (value) {
      ::setenv(vtest::kNoSkipVariable, value, 1);
    } else {
      ::unsetenv(vtest::kNoSkipVariable);
    }
  }
  ~NoSkipSetting() {
    if (saved_) {
      ::setenv(vtest::kNoSkipVariable, saved_->c_str(), 1);
    } else {
      ::unsetenv(vtest::kNoSkipVariable);
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST(MachineNeedsTest, AMissingToolFailsOnlyWhereSkipsAreForbidden) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "0"}) {
    NoSkipSetting setting(value);
    EXPECT_FALSE(vtest::SkipsFail()) << (value ? value : "unset");
    EXPECT_FALSE(vtest::HaveTool("no-such-tool-here"));
  }
  NoSkipSetting setting("1");
  EXPECT_TRUE(vtest::SkipsFail());
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(vtest::HaveTool("no-such-tool-here")),
                          "lacks the tool no-such-tool-here");
  EXPECT_TRUE(vtest::HaveTool("sh")) << "a tool that is there is no failure";
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
