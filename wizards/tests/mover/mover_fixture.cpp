#include "wizards/tests/mover/mover_fixture.h"

#include "disk/da_ids.h"
#include "toolkit/app/app.h"
#include "toolkit/windows/root_window.h"

namespace movertest {

void MoverTest::SetUp() {
  DaTest::SetUp();
  wizards::setJournal(&journal);
  engine.command_effects[da_cmd::kStepMark] = [this](intptr_t mark) {
    journal.marks.push_back(mark);
  };
  engine.command_effects[DaProcessor::testing::kUndoToMark] = [this](intptr_t) {
    if (!journal.marks.empty()) journal.marks.pop_back();
  };
}

void MoverTest::TearDown() {
  made.reset();
  wizards::setJournal(nullptr);
  DaTest::TearDown();
}

PlainMover& MoverTest::wizard() {
  if (!made) made = std::make_unique<PlainMover>(da().getRootWindow());
  return *made;
}

std::vector<Sent> MoverTest::take() {
  std::vector<Sent> sent = engine.Commands();
  engine.ClearCommands();
  return sent;
}

}  // namespace movertest
