// The windows the application makes through the widgets' makers, and what create and destroy
// install: the keyboard indicator, the busy windows, popup help and the global hooks.
#include <gtest/gtest.h>

#include <vector>

#include "appframe/tests/app_fixture.h"
#include "core/message_catalogue.h"
#include "files/logon_handler.h"
#include "graphics/smart_keyboard.h"
#include "graphics/tests/kbd_fixture.h"
#include "testing/mem_file.h"
#include "toolkit/windows/root_window.h"

namespace VELMORA_TEST_FILE {

// The application with a keyboard of the given layouts in place before it is created.
class KeyboardIndicatorTest : public apptest::AppTest {
 protected:
  // The screen's close deletes the current keyboard: its own goes back first.
  void TearDown() override {
    GrKeyboard::current = previous;
    AppTest::TearDown();
  }
  void createWithLayouts(const std::vector<KBD::Layout>& layouts) {
    previous = GrKeyboard::current;
    vtest::MemFile file(KBD::FileBytes(layouts));
    ASSERT_TRUE(keyboard.loadLayoutsFromStream(&file));
    GrKeyboard::current = &keyboard;
    createApplication();
  }
  GrKeyboard* previous = nullptr;
  GrSmartKeyboard keyboard;
};

TEST_F(KeyboardIndicatorTest, TwoLayoutsPutItFlushBottomRight) {
  createWithLayouts({grtest::FixtureLayout(u"One", 'a'), grtest::FixtureLayout(u"Two", 'q')});
  ASSERT_EQ(apptest::made().indicators.size(), 1u);
  apptest::IndicatorDouble* indicator = apptest::made().indicators[0];
  EXPECT_EQ(indicator->getParent(), application().getRootWindow());
  EXPECT_EQ(indicator->identifier, 12308u);
  EXPECT_EQ(indicator->getX(), 640 - 70);
  EXPECT_EQ(indicator->getY(), 480 - 18);
  EXPECT_EQ(indicator->getWidth(), 70);
  EXPECT_EQ(indicator->getHeight(), 18);
  EXPECT_TRUE(indicator->isShown());
  EXPECT_NE(indicator->id(), nullptr);
}

TEST_F(KeyboardIndicatorTest, OneLayoutMakesNone) {
  createWithLayouts({grtest::FixtureLayout(u"One", 'a')});
  EXPECT_TRUE(apptest::made().indicators.empty());
}

using BusyWindowTest = apptest::AppTest;

TEST_F(BusyWindowTest, SplashWithItsPictureElseProgressDialog) {
  createApplication();
  const FXUnicodeString title = FXUnicodeString::fromUtf16(CatalogText(361));
  ASSERT_FALSE(title.empty());
  {
    std::unique_ptr<FXVProgressBase> busy(application().createSplashWindow());
    ASSERT_EQ(apptest::made().busyWindows.size(), 1u);
    apptest::BusyDouble* window = apptest::made().busyWindows[0];
    EXPECT_EQ(window->image, nullptr);
    EXPECT_EQ(window->options, 0x20220000u);
    EXPECT_TRUE(window->title == title);
  }
  addResource("splash.png", apptest::PngBytes(5, 3));
  std::unique_ptr<FXVProgressBase> busy(application().createSplashWindow());
  ASSERT_EQ(apptest::made().busyWindows.size(), 1u);
  apptest::BusyDouble* window = apptest::made().busyWindows[0];
  ASSERT_NE(window->image, nullptr);
  EXPECT_EQ(window->image->getWidth(), 5);
  EXPECT_EQ(window->options, 0x1000000u);
  EXPECT_TRUE(window->title == title);
}

// Ends the help popup's loop from inside it: by hiding the popup or by stopping the loop.
class PopupCloser : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    FXWindow* popup = apptest::made().helpPopups.back()->window();
    if (stop)
      popup->getApp()->stopModal(popup, 1);
    else
      popup->hide();
    return 1;
  }
  bool stop = false;
};

using HelpTest = apptest::AppTest;

TEST_F(HelpTest, PopupAnswersTrueOnlyWhenItsLoopEndsWithZero) {
  createApplication();
  FXWindow* asking = application().getRootWindow();
  struct PopupCase {
    bool stop;
    bool answer;
  };
  for (const PopupCase& popupCase : {PopupCase{false, true}, PopupCase{true, false}}) {
    PopupCloser closer;
    closer.stop = popupCase.stop;
    apptest::made().onHelpPopup = [](apptest::HelpPopupDouble& popup) { popup.stayShown = true; };
    application().addChore(&closer, 1, nullptr, nullptr, false);
    FXVHelpRequest request;
    request.flags = FXVHelpRequest::FlagPopup;
    request.window = asking;
    request.text = u"Some help";
    request.x = 12;
    request.y = 34;
    EXPECT_EQ(application().displayHelp(request), popupCase.answer) << popupCase.stop;
    EXPECT_EQ(apptest::made().popupX, 12);
    EXPECT_EQ(apptest::made().popupY, 34);
  }
}

FXUnicodeString seenTopic;

TEST_F(HelpTest, OtherRequestsGoToTheHandlerWithTheApplicationsTopic) {
  createApplication();
  FXVHelpRequest request;
  request.window = application().getRootWindow();
  EXPECT_FALSE(application().hasHelp());
  EXPECT_FALSE(application().displayHelp(request));
  application().setHelp(FXUnicodeString::fromUtf16(u"index"), [](const FXVHelpRequest& given) {
    seenTopic = given.topic;
    return true;
  });
  EXPECT_TRUE(application().hasHelp());
  EXPECT_TRUE(application().displayHelp(request));
  EXPECT_TRUE(seenTopic == FXUnicodeString::fromUtf16(u"index"));
  request.topic = FXUnicodeString::fromUtf16(u"own");
  EXPECT_TRUE(application().displayHelp(request));
  EXPECT_TRUE(seenTopic == FXUnicodeString::fromUtf16(u"own"));
}

bool earlierHandler(i_dir&, const char16_t*) { return false; }

// The hooks belong to the application between create and destroy.
TEST_F(HelpTest, CreateInstallsAndDestroyRemovesTheGlobalHooks) {
  const LogonHandler before = SetLogonHandler(&earlierHandler, true);
  EXPECT_EQ(FXVelmoraApp::current(), nullptr);
  createApplication();
  EXPECT_EQ(FXVelmoraApp::current(), &application());
  EXPECT_NE(GetLogonHandler(), &earlierHandler);
  EXPECT_NE(GetLogonHandler(), nullptr);
  application().destroy();
  created = false;
  EXPECT_EQ(FXVelmoraApp::current(), nullptr);
  EXPECT_EQ(GetLogonHandler(), &earlierHandler);
  SetLogonHandler(before, true);
}

// A progress display that keeps what it was told.
class RecordingProgress : public QuietProgressDisplay {
 public:
  void setPosition(int32_t given) override { position = given; }
  void setText(const Processor::String& given) override { text = given; }
  bool isEnabled() override { return true; }
  int32_t position = -1;
  Processor::String text;
};

using ProgressSinkTest = apptest::AppTest;

// The engines report through the core's interface; the displays see the record.
TEST_F(ProgressSinkTest, CoreRecordsReachTheProgressDisplays) {
  createApplication();
  RecordingProgress display;
  application().addProgressListener(&display);
  Processor::Progress& sink = application();
  Processor::Progress::Record record;
  record.flags = Processor::Progress::TextPresent | Processor::Progress::PositionPresent |
                 ProgressNoEvents;
  record.position = 40;
  record.text = u"Copying";
  EXPECT_TRUE(sink.progress(record));
  EXPECT_EQ(display.position, 40);
  EXPECT_EQ(display.text, Processor::String(u"Copying"));
  application().removeProgressListener(&display);
}

// A chore payload that counts its deletions.
class CountedParam : public FXVelmoraApp::choreParam {
 public:
  explicit CountedParam(int& deleted) : deleted(deleted) {}
  ~CountedParam() override { ++deleted; }
  int& deleted;
};

using WindowDestroyedTest = apptest::AppTest;

// A window that goes takes its queued chores with it: none reaches the freed window.
TEST_F(WindowDestroyedTest, QueuedChoresOfTheWindowAreDropped) {
  createApplication();
  int deleted = 0;
  auto* window = new apptest::DialogWindow(&application(), nullptr);
  window->create();
  application().addChore(window, 1, new CountedParam(deleted), nullptr, false);
  application().addChore(window, 2, new CountedParam(deleted), nullptr, false);
  delete window;
  EXPECT_EQ(deleted, 2);
  FXVelmoraApp::ChoreRecord chore;
  EXPECT_FALSE(application().takeChore(chore));
}

// The busy window goes before the window that owns it, and with the application's destroy.
TEST_F(WindowDestroyedTest, BusyWindowGoesWithItsOwnerAndWithDestroy) {
  createApplication();
  auto* top = new apptest::DialogWindow(&application(), nullptr);
  top->create();
  top->show();
  application().setActiveWindow(top);
  ASSERT_EQ(application().getActiveWindow(true), top);
  EXPECT_EQ(application().beginBusy(), 1);
  ASSERT_EQ(apptest::made().busyWindows.size(), 1u);
  EXPECT_EQ(apptest::made().busyWindows[0]->getOwner(), top);
  delete top;
  EXPECT_TRUE(apptest::made().busyWindows.empty());
  EXPECT_EQ(application().busyWindow(), nullptr);
  EXPECT_EQ(application().endBusy(0), 0);

  EXPECT_EQ(application().beginBusy(), 1);
  ASSERT_EQ(apptest::made().busyWindows.size(), 1u);
  application().destroy();
  created = false;
  EXPECT_TRUE(apptest::made().busyWindows.empty());
  EXPECT_EQ(application().busyWindow(), nullptr);
}

}  // namespace VELMORA_TEST_FILE
