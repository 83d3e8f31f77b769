#pragma once
// The dialogs' commit tests: the application held beside the engine over a writable file-backed
// disk, a dialog the test deletes at the end, and the reading of a commit's progress record as a
// status row shows it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "appframe/tests/app_fixture.h"
#include "disk/tests/apply_fixture.h"
#include "operations/tests/test_messenger.h"
#include "toolkit/text/unicode_string.h"

class FXDialogBox;

namespace Processor {
class Commit;
}

namespace optest {

class CommitTest : public dtest::ApplyTest {
 protected:
  static constexpr uint32_t DiskSectors = 65536;

  // The disk is read before the application holds the GUI.
  void SetUp() override;
  // Destroys and deletes the dialog the test made, then stops the application.
  void TearDown() override;

  apptest::HeldApplication app;
  stddisk* disk = nullptr;
  DaProcessor::testing::ScriptedMessenger messenger;
  FXDialogBox* ownedDialog = nullptr;
};

// What changed in a commit's record since the last read: the step's text, and the overall share
// in percent when the overall values changed and their total is known.
class ProgressFeed {
 public:
  struct Changes {
    std::optional<FXUnicodeString> text;
    std::optional<uint32_t> percent;
  };
  Changes read(Processor::Commit& commit);

 private:
  uint32_t revision = 0;
  uint32_t overallDone = 0;
  uint32_t overallTotal = 0;
};

}  // namespace optest
