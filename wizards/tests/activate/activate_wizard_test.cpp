// The F11 activation wizard over the scripted engine: the road that leaving the first page takes
// for each machine (the message that keeps the user there, or the activation queued), going back
// and forth over the summary, and Cancel's rewind of the journal.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "disk/da_ids.h"
#include "wizards/tests/activate/activate_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using activatetest::ActivateTest;
using activatetest::Machine;
using Mode = FXVActivateF11Wizard::Mode;
using Sent = DaProcessor::testing::ScriptedEngine::SentCommand;

constexpr uint32_t kSafehold = 0x51;
constexpr uint32_t kLabelled = 0x52;
constexpr uint32_t kByLabel = wizards::ActivateOp::ByLabel;

struct LeaveCase {
  const char* name;
  Machine machine;
  uint32_t answer;  // to a question
  // The box shown (kind, slot), 0 for none; where Next leads; the activations queued.
  uint32_t boxKind;
  int boxSlot;
  int32_t page;
  int32_t mode;
  std::vector<uint32_t> activations;
};

Machine with(void (*change)(Machine&)) {
  Machine machine;
  change(machine);
  return machine;
}

const LeaveCase kLeaveCases[] = {
    {"LoaderFilesNowhereComeFirst",
     with([](Machine& m) { m.loaderFiles = false; m.safehold = kSafehold; m.biosNumber = false; }), 0,
     1, 1453, 1, Mode::ActivateSafehold, {}},
    {"SafeholdWithoutBiosNumber",
     with([](Machine& m) { m.safehold = kSafehold; m.biosNumber = false; }), 0, 1, 1476, 1,
     Mode::ActivateSafehold, {}},
    {"SafeholdGoesToTheSummary", with([](Machine& m) { m.safehold = kSafehold; }), 0, 0, 0, 5,
     Mode::ActivateSafehold, {0}},
    {"BootManagerYes", with([](Machine& m) { m.safehold = kSafehold; m.bootManager = true; }), 4, 3,
     2539, 5, Mode::ActivateSafehold, {0}},
    {"BootManagerNo", with([](Machine& m) { m.safehold = kSafehold; m.bootManager = true; }), 8, 3,
     2539, 1, Mode::ActivateSafehold, {}},
    {"SafeholdWinsOverTheLabel",
     with([](Machine& m) { m.safehold = kSafehold; m.labelled = kLabelled; }), 0, 0, 0, 5,
     Mode::ActivateSafehold, {0}},
    {"LabelledPartition", with([](Machine& m) { m.labelled = kLabelled; }), 0, 0, 0, 5,
     Mode::ActivateLabelled, {kByLabel}},
    {"LabelledPartitionWithoutBiosNumber",
     with([](Machine& m) { m.labelled = kLabelled; m.biosNumber = false; }), 0, 1, 1476, 1,
     Mode::ActivateSafehold, {}},
    {"NoDisks", with([](Machine& m) { m.disks.clear(); }), 0, 1, 1455, 1, Mode::ActivateSafehold,
     {}},
    {"NoUsableDisk",
     with([](Machine& m) { m.disks = {{true, false}, {false, true}}; }), 0, 1, 1456, 1,
     Mode::ActivateSafehold, {}},
};

class LeaveTest : public ActivateTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, TheFirstPageChoosesTheRoad) {
  const LeaveCase& c = GetParam();
  machine = c.machine;
  answerBox = [&](const datest::AskedBox&) { return c.answer; };
  ASSERT_EQ(page(), FXVActivateF11Wizard::PageIntroduction);
  EXPECT_FALSE(wizard().isEngineStarted());
  next();
  EXPECT_TRUE(wizard().isEngineStarted());
  const std::vector<datest::AskedBox> boxes = askedBoxes();
  if (c.boxKind == 0) {
    EXPECT_TRUE(boxes.empty());
  } else {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, c.boxKind);
    EXPECT_EQ(boxes[0].text, datest::catalogueText(c.boxSlot));
  }
  EXPECT_EQ(page(), c.page);
  EXPECT_EQ(wizard().getMode(), c.mode);
  EXPECT_EQ(queuedActivations(), c.activations);
}

INSTANTIATE_TEST_SUITE_P(Machines, LeaveTest, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first usable disk sends the user to the management wizard to create a safehold; the page
// decision is asked alone, so the nested wizard's own start stays out of this test.
TEST_F(ActivateTest, WithoutSafeholdAUsableDiskLeadsToTheCreation) {
  machine.disks = {{true, false}, {false, false}};
  EXPECT_EQ(wizard().canGoForward(FXVActivateF11Wizard::PageManage), 1);
  EXPECT_EQ(wizard().getMode(), Mode::CreateSafehold);
  EXPECT_TRUE(askedBoxes().empty());
  EXPECT_TRUE(queuedActivations().empty());
}

// Going back from the summary takes the activation out to and including its mark; Next queues
// exactly one again, whatever came before it in the journal.
TEST_F(ActivateTest, BackAndNextOverTheSummaryKeepOneActivation) {
  machine.safehold = kSafehold;
  engine.Command(da_cmd::kStepMark, 7);
  next();
  ASSERT_EQ(page(), FXVActivateF11Wizard::PageSummary);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    back();
    EXPECT_EQ(page(), FXVActivateF11Wizard::PageIntroduction);
    EXPECT_EQ(journal.marks(), std::vector<std::u16string>{u"#7"});
    next();
    EXPECT_EQ(page(), FXVActivateF11Wizard::PageSummary);
    EXPECT_EQ(journal.marks(), (std::vector<std::u16string>{u"#7", wizards::kActivateMark}));
    EXPECT_EQ(queuedActivations(), std::vector<uint32_t>{0});
  }
}

// Cancel before the engine was opened leaves the journal alone; after it, everything the wizard
// queued goes, with the engine's lock keeping switched back off.
TEST_F(ActivateTest, CancelRewindsTheJournalOnceTheEngineWasOpened) {
  wizard();
  closeWizard();
  EXPECT_EQ(journal.rewinds, 0);

  machine.safehold = kSafehold;
  next();
  ASSERT_EQ(queuedActivations().size(), 1u);
  engine.ClearCommands();
  closeWizard();
  EXPECT_EQ(journal.rewinds, 1);
  EXPECT_TRUE(journal.groups.empty());
  const std::vector<Sent> sent = engine.Commands();
  EXPECT_NE(std::find(sent.begin(), sent.end(), Sent(da_cmd::kKeepLocks, 0)), sent.end());
}

// A refused queueing keeps the user on the page the summary would have been reached from.
TEST_F(ActivateTest, ARefusedQueueingStaysOnThePage) {
  machine.safehold = kSafehold;
  struct Refusing : FXVActivateF11Wizard {
    using FXVActivateF11Wizard::FXVActivateF11Wizard;
    bool queueActivation() override { return false; }
  };
  made = std::make_unique<Refusing>(da().getRootWindow());
  made->getProbes() = FXVActivationProbes{};
  FXVActivationProbes& probes = made->getProbes();
  probes.canInstall = [] { return true; };
  probes.findSafehold = [] { return kSafehold; };
  probes.findLabelled = [] { return uint32_t(0); };
  probes.bootManagerOwnsHook = [] { return false; };
  made->create();
  next();
  EXPECT_EQ(page(), FXVActivateF11Wizard::PageIntroduction);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
