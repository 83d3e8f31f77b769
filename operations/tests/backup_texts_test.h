#pragma once
// The base of the backup job's test suites: the job's summaries and logs need the message
// catalogue and the size formats, loaded once per suite.
#include <gtest/gtest.h>

#include "core/message_catalogue.h"
#include "core/size_formats.h"

namespace DaProcessor::testing {

class BackupTextsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    ASSERT_TRUE(Processor::InitSizeFormats());
  }
  static void TearDownTestSuite() { Processor::FreeSizeFormats(); }
};

}  // namespace DaProcessor::testing
