#pragma once
// The clone wizard on the headless screen over the real engine, on the add-disk wizard's
// fixture: file-backed disks that the test lists, the user's clicks and keys through the input
// queue, message boxes recorded and answered by the test. Adds what the clone's tests read: the
// wizard as a clone, the disks' engine handles and the journal's active entries.

#include <cstdint>
#include <utility>
#include <vector>

#include "wizards/tests/adddisk/add_disk_fixture.h"

class FXVCloneWizard;

namespace clonetest {

// One journaled command: its code and value.
using JournalEntry = std::pair<int, intptr_t>;

class CloneTest : public adddisktest::AddDiskTest {
 protected:
  // Takes what the wizard left queued out of the journal before the engine goes: the engine's
  // shutdown drops the file-system records before the disks whose queued copies use them.
  void TearDown() override;
  FXVCloneWizard& openClone();
  // Opens the wizard and takes the manual road to the source disk's use page.
  void openManualToSourceUse();
  FXVCloneWizard& clone();
  // The disk's engine handle.
  static intptr_t handleOf(stddisk* disk);
  // The journal's entries before the undo position, in order: what a commit would replay.
  static std::vector<JournalEntry> activeJournal();
  // The values of the marks among them, in order.
  static std::vector<intptr_t> activeMarks();
  // How many active entries have the code (and the value, when given).
  static int countActive(int code);
  static int countActive(int code, intptr_t value);
  // Next as the keyboard would give it while the button is disabled: the wizard's own checks.
  void pressNext();
  // The page's controls set as the GUI-update walk would set them.
  void refreshControls();
};

}  // namespace clonetest
