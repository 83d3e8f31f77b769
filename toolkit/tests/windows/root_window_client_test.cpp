// The root window's MDI client, which frames the top-level windows: its make, size and colour,
// the window menu's commands routed to it, the order in which destroying the root takes the
// windows down, and the root's input during a modal loop.

#include <gtest/gtest.h>

#include <functional>

#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/mdi/mdi_client.h"
#include "toolkit/tests/windows/top_window_fixture.h"
#include "toolkit/windows/root_mdi_client.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;

// Destroying it notes whether the root MDI client still had its platform window.
class DestroyProbe : public toptest::ProbeWindow {
 public:
  using ProbeWindow::ProbeWindow;
  void destroy() override {
    FXMDIClient* client = getApp()->getCore()->getRootMDIClient();
    toptest::journal.push_back(name() + (client->hasPlatformWindow() ? " before" : " after"));
    ProbeWindow::destroy();
  }
};

// Runs a step from the loop as a chore.
class Step : public FXObject {
 public:
  explicit Step(std::function<void()> run) : run(std::move(run)) {}
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    run();
    return 1;
  }
  std::function<void()> run;
};

class RootClient : public toptest::TopWindowTest {
 protected:
  DestroyProbe* shownProbe(const char16_t* title, int32_t x, int32_t y) {
    auto* window =
        new DestroyProbe(&application(), FXUnicodeString::fromUtf16(title), nullptr, nullptr,
                         toptest::kAllDecorations, x, y, 200, 100, 0, 0, 0, 0, 0, 0);
    window->create();
    window->showPlaced(FXTopWindow::PlaceAsIs);
    settle();
    return window;
  }
};

TEST_F(RootClient, CoversTheScreenWithoutScrollingWhateverTheRootIsAsked) {
  FXMDIClient* client = rootClient();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->getParent(), root());
  EXPECT_NE(dynamic_cast<FXRootMDIClient*>(client), nullptr);
  EXPECT_EQ(client->getOptions() & 0x78000u, 0x78000u);
  EXPECT_EQ(client->getBackColor().getColor(), 0xFFA56E3Au);
  root()->move(10, 10);
  root()->position(5, 5, 20, 20);
  root()->resize(30, 30);
  EXPECT_EQ(rectOf(root()), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(rectOf(client), (Rect{0, 0, 800, 600}));
}

TEST_F(RootClient, WithThePlainThemeTheDesktopIsTheClientsColour) {
  themeOption = "2";
  open(toptest::kScreen800x32);
  settle();
  EXPECT_EQ(screenColour(5, 5), 0xA56E3Au);
  EXPECT_EQ(screenColour(795, 595), 0xA56E3Au);
}

TEST_F(RootClient, TheWindowMenusCommandsReachTheClientThroughTheRoot) {
  DestroyProbe* first = shownProbe(u"First", 300, 300);
  DestroyProbe* second = shownProbe(u"Second", 100, 50);
  EXPECT_EQ(root()->handle(nullptr, fxsel(MsgCommand, FXWindow::IdMdiCascade), nullptr), 1);
  settle();
  const Rect a = rectOf(first->getFrame());
  const Rect b = rectOf(second->getFrame());
  EXPECT_EQ(b.x - a.x, rootClient()->getCascadeX());
  EXPECT_EQ(b.y - a.y, rootClient()->getCascadeY());
  // Past the client's range: the document commands are not passed on.
  for (uint32_t identifier : {FXWindow::IdMdiPrev + 1, uint32_t(FXWindow::IdMdiCloseDocument),
                              uint32_t(FXWindow::IdMdiCloseAll)}) {
    EXPECT_EQ(root()->handle(nullptr, fxsel(MsgCommand, identifier), nullptr), 0) << identifier;
    EXPECT_NE(first->getFrame(), nullptr);
  }
}

TEST_F(RootClient, DestroyingTheRootTakesTheWindowsDownBeforeTheirClient) {
  DestroyProbe* first = shownProbe(u"First", 10, 10);
  shownProbe(u"Second", 300, 200);
  // Made after the client: the client would come first in the root's list.
  EXPECT_EQ(root()->getFirst(), rootClient());
  toptest::journal.clear();
  root()->destroy();
  EXPECT_EQ(toptest::journal, (std::vector<std::string>{"First before", "Second before"}));
  EXPECT_EQ(root()->getLast(), rootClient());
  EXPECT_FALSE(rootClient()->hasPlatformWindow());
  EXPECT_EQ(rootClient()->getMDIChildFirst(), nullptr);
  EXPECT_EQ(first->getFrame(), nullptr);
  EXPECT_EQ(GrRootWindow()->firstChild(), nullptr);
  // Made again, the root frames the windows again.
  root()->create();
  EXPECT_NE(first->getFrame(), nullptr);
  EXPECT_EQ(first->getFrame()->getParent(), rootClient());
}

TEST_F(RootClient, TheRootTakesInputDuringAModalLoop) {
  DestroyProbe* main = shownProbe(u"Main", 10, 10);
  DestroyProbe* dialog = shownProbe(u"Dialog", 300, 200);
  bool rootAllowed = false, clientAllowed = false, mainAllowed = true;
  Step step([&] {
    rootAllowed = core().isModalAllowed(root());
    clientAllowed = core().isModalAllowed(rootClient());
    mainAllowed = core().isModalAllowed(main);
    app->stopModal(dialog, 3);
  });
  app->addChore(&step, 0);
  EXPECT_EQ(app->runModalFor(dialog), 3);
  EXPECT_TRUE(rootAllowed);
  EXPECT_TRUE(clientAllowed);
  EXPECT_FALSE(mainAllowed);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
