#pragma once
// The dialogs' commit tests: the application held beside the engine over a writable file-backed
// disk and a dialog the test deletes at the end; the reading of a commit's progress record as a
// status row shows it comes with the committing item.

#include <gtest/gtest.h>

#include <cstdint>

#include "appframe/tests/app_fixture.h"
#include "disk/tests/apply_fixture.h"
#include "operations/tests/test_messenger.h"
#include "widgets/tests/operation/commit_item.h"

class FXDialogBox;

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

}  // namespace optest
