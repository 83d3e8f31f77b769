// The headless screen as the toolkit's tests use it: the screen opens in each headless mode with
// the made fonts and keyboard layouts, drawing reaches the captured image, and a key and a click
// posted into the graphics layer's wait come back from it in order; the screen keeps to a system
// root of its own and records system programs.

#include "graphics/testing/headless_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/system_root.h"
#include "graphics/event_wait.h"
#include "graphics/fonts.h"
#include "graphics/input_event.h"
#include "graphics/keyboard.h"
#include "graphics/screen.h"
#include "graphics/testing/command_recorder.h"
#include "graphics/window.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr GrTimeout kPoll{0, 0};

class HeadlessScreenUse : public ::testing::TestWithParam<grtest::HeadlessMode> {
 protected:
  ~HeadlessScreenUse() override { grtest::CloseHeadlessScreen(); }
};

// What the wait gives, exposes left out, until it has nothing more.
std::vector<GrInputEvent> TakeInput() {
  std::vector<GrInputEvent> taken;
  GrInputEvent event;
  while (GrWaitEvent(&event, &kPoll)) {
    if (event.code != GrEventExpose) taken.push_back(event);
  }
  return taken;
}

TEST_P(HeadlessScreenUse, OpensInItsModeWithTheMadeFontsAndLayouts) {
  const grtest::HeadlessMode& mode = GetParam();
  ASSERT_TRUE(grtest::OpenHeadlessScreen(mode));
  EXPECT_EQ(grScreen.width, mode.width);
  EXPECT_EQ(grScreen.height, mode.height);
  EXPECT_EQ(grScreen.depth, mode.depth());
  ASSERT_NE(GrKeyboard::current, nullptr);
  EXPECT_EQ(GrKeyboard::current->layoutCount(), 2);
  const std::unique_ptr<GrFont> font = GrCreateFont("helvetica", 120, 0, 400, 0, 1);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->isLoaded());
  EXPECT_GT(font->getHeight(), 10);
  GrRegion corner;
  corner.setRect(mode.width - 1, mode.height - 1, mode.width, mode.height);
  grScreen.screenContext->setForeground(0xFFFFFF);
  grScreen.screenContext->fillRegion(corner);
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  const grtest::Format& format = grtest::HeadlessFormat(mode);
  EXPECT_EQ(shown->pixel(mode.width - 1, mode.height - 1), format.pack(0xFFFFFF));
  EXPECT_EQ(shown->pixel(0, 0), format.pack(0));
}

TEST_P(HeadlessScreenUse, APostedKeyAndClickComeBackInOrder) {
  const grtest::HeadlessMode& mode = GetParam();
  ASSERT_TRUE(grtest::OpenHeadlessScreen(mode));
  GrInputEvent key;
  key.code = GrEventKeyPress;
  key.keysym = 'q';
  key.characterCount = 1;
  key.firstCharacter = 'q';
  GrInputEvent press;
  press.code = GrEventLeftPress;
  press.x = mode.width / 2;
  press.y = mode.height / 3;
  GrInputEvent release = press;
  release.code = GrEventLeftRelease;
  for (const GrInputEvent& event : {key, press, release}) GrPostInputEvent(event);
  const std::vector<GrInputEvent> taken = TakeInput();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].code, GrEventKeyPress);
  EXPECT_EQ(taken[0].keysym, 'q');
  EXPECT_EQ(taken[0].firstCharacter, 'q');
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(taken[i].code, i == 1 ? GrEventLeftPress : GrEventLeftRelease);
    EXPECT_EQ(taken[i].x * 10000 + taken[i].y, press.x * 10000 + press.y);
    EXPECT_EQ(taken[i].window, GrRootWindow());
  }
  EXPECT_FALSE(GrEventPending());
}

// No mouse: the screen runs over an empty root of its own unless the test set one, and close
// puts the process's root back. System programs are only recorded.
class HeadlessScreenRoot : public ::testing::Test {
 protected:
  ~HeadlessScreenRoot() override {
    grtest::CloseHeadlessScreen();
    Processor::SetSystemRoot("/");
  }
};

TEST_F(HeadlessScreenRoot, IsItsOwnUnlessTheTestSetOne) {
  ASSERT_TRUE(grtest::OpenHeadlessScreen(grtest::kHeadless8));
  const std::string own = Processor::SystemRoot();
  EXPECT_NE(own, "/");
  EXPECT_TRUE(std::filesystem::is_empty(own));
  EXPECT_TRUE(GrHalt());
  EXPECT_EQ(grtest::RecordedCommands(), std::vector<std::string>{"halt"});
  grtest::CloseHeadlessScreen();
  EXPECT_EQ(Processor::SystemRoot(), "/");
  EXPECT_FALSE(std::filesystem::exists(own));
  Processor::SetSystemRoot(own);
  ASSERT_TRUE(grtest::OpenHeadlessScreen(grtest::kHeadless8));
  EXPECT_EQ(Processor::SystemRoot(), own);
  grtest::CloseHeadlessScreen();
  EXPECT_EQ(Processor::SystemRoot(), own);
}

INSTANTIATE_TEST_SUITE_P(Modes, HeadlessScreenUse, ::testing::ValuesIn(grtest::kHeadlessModes),
                         grtest::HeadlessModeName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
