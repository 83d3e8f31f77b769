// Number texts and case rules depend on the C and ICU locales: every toolkit test program runs
// under the same pinned pair, whatever the machine's settings.

#include <clocale>

#include <gtest/gtest.h>
#include <unicode/locid.h>

namespace {

class PinnedLocale : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en", "US"), status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  }
};

// Registered during static initialisation: the test programs keep GoogleTest's own main.
testing::Environment* const pinnedLocale = testing::AddGlobalTestEnvironment(new PinnedLocale);

}  // namespace
