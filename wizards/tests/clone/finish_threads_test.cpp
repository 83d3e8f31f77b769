// Finish of the clone wizard over the scripted engine. The Linux warning comes before the commit
// when Linux file systems move with sizes that change (automatic mode, or a layout that is not
// kept); declined, nothing is committed. After the commit a box says the disk is cloned; when the
// engine reports that the computer needs a restart (query 248) the box says so too, and the
// machine is halted only after the box, through the graphics layer's command runner, which the
// test records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "disk/da_ids.h"
#include "diskadmin/tests/da_fixture.h"
#include "graphics/testing/command_recorder.h"
#include "toolkit/windows/root_window.h"
#include "wizards/clone/clone_wizard.h"

namespace VELMORA_TEST_FILE {
namespace {

using Wizard = FXVCloneWizard;

struct FinishCase {
  const char* name;
  int32_t cloneMode;
  int32_t targetLayout;
  uint8_t sourceHasLinux;
  uint32_t warningAnswer;
  intptr_t needsRestart;
  bool warns;
  bool commits;
  bool halts;
};

class FinishTest : public datest::DaTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishTest, WarnsOfLinuxThenCommitsAndHaltsOnlyAfterTheEndWhenAsked) {
  const FinishCase& c = GetParam();
  engine.queries[da_qry::kNeedsRestart] = c.needsRestart;
  grtest::ClearRecordedCommands();
  std::vector<std::string> haltsAtBox;
  answerBox = [&](const datest::AskedBox& box) {
    if (box.key == u"LinuxWarning") return c.warningAnswer;
    haltsAtBox = grtest::RecordedCommands();
    return 1u;
  };
  auto* wizard = new Wizard(da().getRootWindow());
  wizard->create();
  wizard->cloneMode = c.cloneMode;
  wizard->targetLayout = c.targetLayout;
  wizard->sourceHasLinux = c.sourceHasLinux;
  wizard->onFinish();

  std::vector<datest::AskedBox> boxes = askedBoxes();
  if (c.warns) {
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().key, u"LinuxWarning");
    boxes.erase(boxes.begin());
  }
  std::u16string ended = CatalogText(Wizard::ClonedText);
  if (c.halts) ended += u"\n\n" + std::u16string(CatalogText(Wizard::RestartText));
  if (c.commits) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, 2u);
    EXPECT_EQ(boxes[0].text, ended);
  } else {
    EXPECT_TRUE(boxes.empty());
  }
  EXPECT_TRUE(haltsAtBox.empty());
  EXPECT_EQ(grtest::RecordedCommands(),
            c.halts ? std::vector<std::string>{"halt"} : std::vector<std::string>{});
  wizard->destroy();
  delete wizard;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishTest,
    ::testing::Values(
        FinishCase{"AutomaticWithLinux", 0, 1, 1, 1, 0, true, true, false},
        FinishCase{"AutomaticWithoutLinux", 0, 1, 0, 1, 0, false, true, false},
        FinishCase{"KeptWithLinux", 1, 0, 1, 1, 0, false, true, false},
        FinishCase{"ByHandWithLinux", 1, 2, 1, 1, 0, true, true, false},
        FinishCase{"WarningDeclined", 1, 1, 1, 2, 1, true, false, false},
        FinishCase{"RestartNeeded", 1, 0, 0, 1, 1, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace VELMORA_TEST_FILE
