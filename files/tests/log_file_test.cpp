#include "files/log_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/log.h"
#include "testing/mem_file.h"

namespace VELMORA_TEST_FILE {

namespace {

std::vector<uint8_t> Utf16Le(const std::u16string& text) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : text) {
    bytes.push_back(uint8_t(unit & 0xFF));
    bytes.push_back(uint8_t(unit >> 8));
  }
  return bytes;
}

TEST(LogFile, WritesUtf16LeAndReportsShortWrites) {
  vtest::MemFile file;
  Processor::LogToFile(file, Processor::kLogWarning, 1, 500, u"Disk \u00E9\u20AC");
  EXPECT_EQ(file.last_error, fe_none);
  EXPECT_EQ(file.bytes(), Utf16Le(u"W000101F4:Disk \u00E9\u20AC\n"));

  // A medium that takes fewer bytes without saying why is full.
  vtest::MemFile short_file;
  short_file.faults().capacity = 6;
  short_file.faults().disk_full_error = fe_none;
  Processor::LogToFile(short_file, Processor::kLogError, 1, 1, u"lost");
  EXPECT_EQ(short_file.last_error, fe_disk_full);
  EXPECT_EQ(short_file.bytes().size(), 6u);

  // The file's own error stays.
  vtest::MemFile failing;
  failing.faults().write_fails_at = 0;
  Processor::LogToFile(failing, Processor::kLogError, 1, 1, u"lost");
  EXPECT_EQ(failing.last_error, fe_write);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
