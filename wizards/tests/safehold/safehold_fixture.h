#pragma once
// The safehold steps over the scripted engine: a model of the journal as groups under their marks
// (a mark opens a group, a user operation's entry joins the newest, an undo step drops the
// newest), an installer that records its calls, and a size operation that queues one marked
// group. Each test's activations leave the user-operation registry with the fixture.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "operations/size_operation.h"
#include "operations/tests/scripted_engine.h"
#include "wizards/safehold/activate_op.h"
#include "wizards/safehold/journal_probe.h"

namespace safeholdtest {

using DaProcessor::testing::ScriptedEngine;
using Sent = ScriptedEngine::SentCommand;

struct Group {
  intptr_t mark = 0;
  // The user operations' ids journaled under the mark.
  std::vector<intptr_t> operations;
};

class JournalModel : public wizards::JournalProbe {
 public:
  explicit JournalModel(ScriptedEngine& engine);
  ~JournalModel() override;
  intptr_t lastMarkValue() override;
  intptr_t undoPosition() override;
  // The marks of the groups, as texts where they are the safehold steps' own.
  std::vector<std::u16string> marks() const;
  // Every activation id still in the journal, oldest first.
  std::vector<intptr_t> operations() const;

  std::vector<Group> groups;
  // Every id ever journaled, so the test can free the operations.
  std::vector<intptr_t> queued;
};

struct InstallCall {
  uint32_t flags = 0;
  bool progress = false;
  bool errors = false;
  std::u16string marker;
};

// What the recording installer answers, and the calls it received.
extern int installerAnswer;
extern std::vector<InstallCall> installCalls;
int recordingInstaller(uint32_t flags, Processor::Progress* progress, Processor::Messenger* errors,
                       const Processor::String& markerText);

// Queues one group under "MARK", planned when accept is set.
class MarkingOperation : public DaProcessor::SizeOperation {
 public:
  bool Prepare() override;
  bool ComputeLimits() override { return accept; }
  bool accept = true;
};

class SafeholdTest : public ::testing::Test {
 protected:
  SafeholdTest();
  ~SafeholdTest() override;

  // The commands sent since the last call, and forgets them.
  std::vector<Sent> take();

  ScriptedEngine engine;
  JournalModel journal{engine};
};

}  // namespace safeholdtest
