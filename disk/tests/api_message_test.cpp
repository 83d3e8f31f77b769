#include "disk/api_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/da_engine.h"
#include "disk/engine_hooks.h"

namespace VELMORA_TEST_FILE {

namespace {

std::vector<std::vector<intptr_t>> errors;
std::string reported_text;

int RecordError(int disk, int partition, int operation, int code, intptr_t text, uint8_t flag) {
  errors.push_back({disk, partition, operation, code, flag});
  reported_text = reinterpret_cast<const char*>(text);
  return 0;
}

// A failure is reported once with the caller's words; a cancel only stops the commit.
TEST(ApiMessage, CancelStopsSilentlyOtherFailuresAreReported) {
  struct Case {
    const char* message;
    bool reported;
    bool cancel;
    int error;
  };
  const Case cases[] = {
      {nullptr, false, false, kDaNoError},
      {"\042Operation canceled by user", false, true, kDaNoError},
      {"\010Image corrupted", true, false, kDaExecutionFailed},
  };
  ErrorHook saved = get_hook_error();
  set_hook_error(RecordError);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message + 1 : "(null)");
    errors.clear();
    da_set_cancel(false);
    da_engine.last_error = kDaNoError;
    EXPECT_EQ(report_api_message(c.message, 5, 221, 3, kDaExecutionFailed), c.reported);
    EXPECT_EQ(da_cancel_requested(), c.cancel);
    EXPECT_EQ(da_engine.last_error, c.error);
    if (!c.reported) {
      EXPECT_TRUE(errors.empty());
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (std::vector<intptr_t>{5, 221, 3, 8, 0}));
    EXPECT_EQ(reported_text, "Image corrupted");
  }
  set_hook_error(saved);
  da_set_cancel(false);
  da_engine.last_error = kDaNoError;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
