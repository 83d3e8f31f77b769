// Finish of the F11 activation wizard over the scripted engine, in mode 1: the commit replays the
// queued activation on the commit's worker, which runs the installer. A run that succeeds ends
// without a word; when the engine reports an error the wizard shows the commit's error text,
// which the commit road only stores.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wizards/tests/activate/activate_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using activatetest::ActivateTest;

struct FinishCase {
  const char* name;
  int installerAnswer;
  // The error the engine reports during the replay; 0 none.
  int engineError;
};

class FinishTest : public ActivateTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishTest, AFailedCommitShowsItsErrorText) {
  machine.safehold = 0x51;
  next();
  ASSERT_EQ(page(), FXVActivateF11Wizard::PageSummary);
  const std::vector<intptr_t> queued = journal.operations();
  ASSERT_EQ(queued.size(), 1u);
  DaProcessor::testing::ScriptedEngine::Entry entry;
  entry.code = 67;
  entry.user_operation_id = int(queued[0]);
  if (const int code = GetParam().engineError; code != 0) {
    entry.events = [code](const DaProcessor::EngineHooks& hooks) {
      hooks.error(0, 0, 5, code, reinterpret_cast<intptr_t>("write failed"), 0);
    };
  }
  engine.journal = {entry};
  safeholdtest::installerAnswer = GetParam().installerAnswer;
  wizard().onFinish();

  ASSERT_EQ(safeholdtest::installCalls.size(), 1u);
  EXPECT_EQ(safeholdtest::installCalls[0].flags, 1u);
  EXPECT_EQ(safeholdtest::installCalls[0].marker, u"7E2F0537_E793_4461_B7B6_73A47574E9C1");
  const std::vector<datest::AskedBox> boxes = askedBoxes();
  if (GetParam().engineError == 0) {
    EXPECT_EQ(da().getResultWord(), 0);
    EXPECT_TRUE(boxes.empty());
    return;
  }
  ASSERT_EQ(da().getResultWord(), GetParam().engineError);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, 1u);
  EXPECT_EQ(boxes[0].text, datest::text(da().errorText(da().getResultWord(), nullptr)));
}

INSTANTIATE_TEST_SUITE_P(Installer, FinishTest,
                         ::testing::Values(FinishCase{"Succeeds", 1, 0},
                                           FinishCase{"EngineError", 1, 17}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace VELMORA_TEST_FILE
