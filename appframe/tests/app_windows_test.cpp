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

}  // namespace VELMORA_TEST_FILE
