// Finish of the add-disk wizard over the scripted engine: after the commit an information box says
// the disk is prepared; when the engine reports that the computer needs a restart (query 248) the
// box also says so and the machine is halted after the box was answered, through the graphics
// layer's command runner, which the test records, after the disks were flushed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "disk/da_ids.h"
#include "diskadmin/tests/da_fixture.h"
#include "graphics/testing/command_recorder.h"
#include "toolkit/windows/root_window.h"
#include "wizards/adddisk/add_disk_wizard.h"
#include "wizards/framework/halt_after_commit.h"

namespace VELMORA_TEST_FILE {
namespace {

// The halts recorded at each flush of the disks.
std::vector<size_t> haltsAtFlush;

struct RestartCase {
  const char* name;
  intptr_t needsRestart;
  bool halts;
};

class FinishTest : public datest::DaTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(FinishTest, TellsThatTheDiskIsPreparedAndHaltsOnlyWhenARestartIsNeeded) {
  engine.queries[da_qry::kNeedsRestart] = GetParam().needsRestart;
  grtest::ClearRecordedCommands();
  std::vector<std::string> haltsAtBox;
  answerBox = [&](const datest::AskedBox&) {
    haltsAtBox = grtest::RecordedCommands();
    return 1u;
  };
  haltsAtFlush.clear();
  wizards::setDiskFlush([] { haltsAtFlush.push_back(grtest::RecordedCommands().size()); });
  auto* wizard = new FXVAddDiskWizard(da().getRootWindow());
  wizard->create();
  wizard->onFinish();
  wizards::setDiskFlush(nullptr);

  std::u16string expected = CatalogText(FXVAddDiskWizard::PreparedText);
  if (GetParam().halts)
    expected += u"\n\n" + std::u16string(CatalogText(FXVAddDiskWizard::RestartText));
  const std::vector<datest::AskedBox> boxes = askedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, 2u);
  EXPECT_EQ(boxes[0].text, expected);
  EXPECT_TRUE(haltsAtBox.empty());
  EXPECT_EQ(grtest::RecordedCommands(),
            GetParam().halts ? std::vector<std::string>{"halt"} : std::vector<std::string>{});
  EXPECT_EQ(haltsAtFlush, GetParam().halts ? std::vector<size_t>{0} : std::vector<size_t>{})
      << "flushed once, before the halt";
  wizard->destroy();
  delete wizard;
}

INSTANTIATE_TEST_SUITE_P(Restart, FinishTest,
                         ::testing::Values(RestartCase{"NotNeeded", 0, false},
                                           RestartCase{"Needed", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace VELMORA_TEST_FILE
