#pragma once
// The F11 activation wizard on the headless screen over the scripted engine: the probes of the
// recovery loader and the safehold answer from the fixture's table, the journal is modelled as
// groups under their marks (the safehold tests' model, with the rewind to its start), and the
// activations run the recording installer. Each test's activations leave the user-operation
// registry with the fixture. GUI thread, except a commit's replay.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "diskadmin/tests/da_fixture.h"
#include "wizards/activate/activate_f11_wizard.h"
#include "wizards/tests/safehold/safehold_fixture.h"

namespace activatetest {

// What the probes answer.
struct Machine {
  bool loaderFiles = true;
  uint32_t safehold = 0;
  uint32_t labelled = 0;
  bool biosNumber = true;
  bool bootManager = false;
  // The disks of the computer, each (volume container, probed kind); none: no disks.
  struct Disk {
    bool volumeContainer = false;
    bool probed = false;
  };
  std::vector<Disk> disks{Disk{}};
};

class RewindingJournal : public safeholdtest::JournalModel {
 public:
  using JournalModel::JournalModel;
  void undoToStart() override {
    groups.clear();
    ++rewinds;
  }
  int rewinds = 0;
};

class ActivateTest : public datest::DaTest {
 protected:
  ActivateTest();
  ~ActivateTest() override;
  void SetUp() override;
  void TearDown() override;

  // The wizard, made and created on first use: on its first page.
  FXVActivateF11Wizard& wizard();
  // Destroys and deletes it, as the verb does.
  void closeWizard();
  void next();
  void back();
  int32_t page() { return wizard().getCurrentPageId(); }
  // The options of every activation still in the journal, oldest first.
  std::vector<uint32_t> queuedActivations();

  Machine machine;
  RewindingJournal journal{engine};
  std::unique_ptr<FXVActivateF11Wizard> made;

 private:
  void scriptDisks();
  size_t diskAt = 0;
};

}  // namespace activatetest
