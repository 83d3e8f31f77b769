#include "testing/machine_needs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace vtest {

bool SkipsFail() {
  const char* value = std::getenv(kNoSkipVariable);
  return value && *value && std::string_view(value) != "0";
}

void MachineLacks(const std::string& what) {
  if (SkipsFail())
    ADD_FAILURE() << "this machine lacks " << what << ", and " << kNoSkipVariable
                  << " forbids skipping the test";
}

bool HaveRoot() {
  if (::geteuid() == 0) return true;
  MachineLacks("root");
  return false;
}

}  // namespace vtest
