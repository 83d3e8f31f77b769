#pragma once
// A mover wizard over the scripted engine on the application's headless screen, with a model of
// the journal's marks: a mark command pushes its value, an undo step drops the newest.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "diskadmin/tests/da_fixture.h"
#include "wizards/mover/mover_wizard.h"
#include "wizards/safehold/journal_probe.h"

namespace movertest {

using Sent = DaProcessor::testing::ScriptedEngine::SentCommand;

class MarkJournal : public wizards::JournalProbe {
 public:
  intptr_t lastMarkValue() override { return marks.empty() ? 0 : marks.back(); }
  intptr_t undoPosition() override { return intptr_t(marks.size()); }
  void undoToStart() override {
    marks.clear();
    rewound = true;
  }
  std::vector<intptr_t> marks;
  bool rewound = false;
};

// The base alone: the subclass's steps are not mapped.
class PlainMover : public FXVMoverWizard {
 public:
  explicit PlainMover(FXWindow* owner)
      : FXVMoverWizard(owner, FXUnicodeString(), nullptr, nullptr, nullptr) {}
};

class MoverTest : public datest::DaTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The wizard, made on first use.
  PlainMover& wizard();
  // The commands sent since the last call, and forgets them.
  std::vector<Sent> take();

  MarkJournal journal;
  std::unique_ptr<PlainMover> made;
};

}  // namespace movertest
