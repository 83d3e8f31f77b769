#include "wizards/tests/clone/clone_fixture.h"

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/stddisk.h"
#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_dialog.h"
#include "toolkit/windows/root_window.h"
#include "wizards/clone/clone_wizard.h"
#include "wizards/safehold/journal_probe.h"

namespace clonetest {

void CloneTest::TearDown() {
  // The rewind relocks the disks' volumes through the engine's callbacks: not with the GUI held.
  FXVelmoraApp::withGuiGivenUp([] { wizards::journal().undoToStart(); });
  AddDiskTest::TearDown();
}

FXVCloneWizard& CloneTest::openClone() {
  return static_cast<FXVCloneWizard&>(openMover(new FXVCloneWizard(da().getRootWindow())));
}

void CloneTest::openManualToSourceUse() {
  openClone();
  next();
  ASSERT_EQ(step(), FXVCloneWizard::StepMode);
  chooseRadio(FXVCloneWizard::ModeManual);
  next();
  ASSERT_EQ(step(), FXVCloneWizard::StepSourceManual);
  next();
  ASSERT_EQ(step(), FXVCloneWizard::StepTargetManual);
  next();
  ASSERT_EQ(step(), FXVCloneWizard::StepSourceUse);
}

FXVCloneWizard& CloneTest::clone() { return static_cast<FXVCloneWizard&>(mover()); }

void CloneTest::pressNext() {
  turn();
  clone().handle(&clone(), fxsel(MsgCommand, FXVWizardDialog::IdNext), nullptr);
  turn();
}

void CloneTest::refreshControls() {
  turn();
  clone().onPageUpdate(nullptr, step(), nullptr);
}

intptr_t CloneTest::handleOf(stddisk* disk) { return disk != nullptr ? disk->handle : 0; }

std::vector<JournalEntry> CloneTest::activeJournal() {
  std::vector<JournalEntry> entries;
  for (journal_node* node = da_engine.journal_first; node != nullptr && node != da_engine.undo_mark;
       node = node->next)
    entries.emplace_back(node->code, node->value);
  return entries;
}

std::vector<intptr_t> CloneTest::activeMarks() {
  std::vector<intptr_t> marks;
  for (const JournalEntry& entry : activeJournal())
    if (entry.first == kMarkCode) marks.push_back(entry.second);
  return marks;
}

int CloneTest::countActive(int code) {
  int count = 0;
  for (const JournalEntry& entry : activeJournal())
    if (entry.first == code) ++count;
  return count;
}

int CloneTest::countActive(int code, intptr_t value) {
  int count = 0;
  for (const JournalEntry& entry : activeJournal())
    if (entry.first == code && entry.second == value) ++count;
  return count;
}

}  // namespace clonetest
