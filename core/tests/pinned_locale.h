#pragma once
// Pins ICU's default locale for a test so that number and date texts are predictable, and puts
// the previous default back afterwards.

#include <gtest/gtest.h>
#include <unicode/locid.h>

namespace core_test {

class PinnedLocale {
 public:
  explicit PinnedLocale(const char* name) : previous_(icu::Locale::getDefault()) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(name), status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  }
  ~PinnedLocale() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(previous_, status);
  }
  PinnedLocale(const PinnedLocale&) = delete;
  PinnedLocale& operator=(const PinnedLocale&) = delete;

 private:
  icu::Locale previous_;
};

}  // namespace core_test
