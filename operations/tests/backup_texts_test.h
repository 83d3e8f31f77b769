#pragma once
// The base of the backup job's test suites: the job's summaries and logs need the message
// catalogue and the size formats, loaded once per suite. Archive comments are BOCU-1 bytes.
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <string>

#include "core/message_catalogue.h"
#include "core/size_formats.h"
#include "core/string.h"

namespace DaProcessor::testing {

// The UTF-8 form of a comment's BOCU-1 bytes.
inline std::string Bocu1Decoded(const std::string& bytes) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("BOCU-1", &status);
  std::u16string units(bytes.size() + 1, u'\0');
  const int32_t length = ucnv_toUChars(converter, units.data(), int32_t(units.size()), bytes.data(),
                                       int32_t(bytes.size()), &status);
  ucnv_close(converter);
  std::string utf8;
  Processor::String(units.data(), length).toUTF8String(utf8);
  return utf8;
}

class BackupTextsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    ASSERT_TRUE(Processor::InitSizeFormats());
  }
  static void TearDownTestSuite() { Processor::FreeSizeFormats(); }
};

}  // namespace DaProcessor::testing
