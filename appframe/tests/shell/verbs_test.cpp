// The verb registry and the window's dispatch, driven as the entries drive them: commands and
// update requests with a verb's id, clicks on a button, double clicks on category items.

#include <gtest/gtest.h>

#include "appframe/shell/shell_browser.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/tests/shell/shell_fixture.h"
#include "toolkit/controls/button.h"
#include "toolkit/core/message_types.h"
#include "toolkit/layout/packer.h"
#include "toolkit/menus/menu_caption.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"

namespace VELMORA_TEST_FILE {

using shelltest::EntryRecorder;
using shelltest::HandlerLog;
using shelltest::RecordingHandler;
using shelltest::ShellTest;
using shelltest::Text;

constexpr uint32_t kPlainWindow = 0x00fe0000;

TEST_F(ShellTest, BuiltInVerbsHoldTheirIdsAndTheFirstNewVerbGets76) {
  makeWindow(kPlainWindow);
  const std::pair<const char*, int32_t> expected[] = {
      {"toggle_statusbar", 68}, {"toggle_taskbar", 69}, {"about", 20072},
      {"help_context", 20073},  {"web_support", 20074}, {"web_product", 20075},
      {"user_manual", 20076},   {"exit", 20077},
  };
  for (const auto& [verb, id] : expected) {
    EXPECT_EQ(window->findVerbId(verb), id) << verb;
    EXPECT_TRUE(window->hasVerb(id)) << verb;
  }
  EXPECT_TRUE(window->isVerbForwarded(68));
  EXPECT_FALSE(window->isVerbForwarded(20072));
  EXPECT_EQ(window->executeVerb("never_registered"), 0);
  EXPECT_EQ(window->findVerbId("never_registered"), 0);
  EXPECT_EQ(window->getVerbId("start"), 76);
  EXPECT_EQ(window->getVerbId("start"), 76);
  EXPECT_TRUE(window->hasVerb(76));
  EXPECT_FALSE(window->hasVerb(77));
  // A menu asked for an unknown name allocates its id and falls back to the default pane.
  EXPECT_EQ(window->getVerbMenu("settings"), nullptr);
  EXPECT_EQ(window->findVerbId("settings"), 77);
}

TEST_F(ShellTest, NewIdsStepOverIdsSetByNameAndStopBeforeTheFixedCommands) {
  makeWindow(kPlainWindow);
  window->setVerbId("pinned", 77);
  EXPECT_EQ(window->getVerbId("first"), 78);  // 68 + 9 names would be 77, which is taken
  EXPECT_EQ(*window->findVerbName(77), "pinned");
  window->setVerbId("pinned", 90);
  EXPECT_EQ(window->findVerbName(77), nullptr);
  for (int32_t i = 0; window->findVerbId("filler" + std::to_string(i)) == 0 && i < 30000; ++i)
    if (window->getVerbId("filler" + std::to_string(i)) == 0) break;
  EXPECT_EQ(window->getVerbId("one_too_many"), 0);
  EXPECT_TRUE(window->hasVerb(20068));
  EXPECT_EQ(*window->findVerbName(20072), "about");
}

// A handler's answer decides whether the shell browser hears of a change of its current item.
TEST_F(ShellTest, HandlerResultsReachTheBrowserOnlyWhenNonZero) {
  struct Case {
    int32_t answer;
    int32_t handled;
    bool browserTold;
  } const cases[] = {{0, 0, false}, {1, 1, true}, {7, 1, true}};
  for (const Case& c : cases) {
    makeWindow(kPlainWindow);
    HandlerLog& log = newLog();
    window->addVerb("start", new RecordingHandler(log, c.answer));
    const uint32_t before = window->getShellBrowser()->getPendingMask();
    EXPECT_EQ(window->executeVerb("start"), c.handled) << c.answer;
    EXPECT_EQ(log.executed, 1);
    const bool told = (window->getShellBrowser()->getPendingMask() & ~before & 0x400) != 0;
    EXPECT_EQ(told, c.browserTold) << c.answer;
  }
}

TEST_F(ShellTest, ANewHandlerDeletesTheOldOneAndTheWindowDeletesTheLast) {
  makeWindow(kPlainWindow);
  HandlerLog& first = newLog();
  HandlerLog& second = newLog();
  window->addVerb("start", new RecordingHandler(first, 1));
  window->addVerb("start", new RecordingHandler(second, 1));
  EXPECT_TRUE(first.deleted);
  EXPECT_FALSE(second.deleted);
  delete window;
  window = nullptr;
  EXPECT_TRUE(second.deleted);
}

TEST_F(ShellTest, AToolbarButtonClickedRunsItsVerbsHandler) {
  makeWindow();
  HandlerLog& log = newLog();
  window->addVerb("start", new RecordingHandler(log, 1));
  FXComposite* panel = window->makeToolbarPanel();
  ASSERT_NE(panel, nullptr);
  FXComposite* bar = window->getCurrentLayout()->createToolbar(panel, window->getShellBrowser());
  auto* button = new FXButton(bar, FXUnicodeString::fromUtf16(u"Start"), nullptr, window,
                              uint32_t(window->getVerbId("start")), 0, 0, 0, 0, 0, 2, 2, 2, 2);
  show(window);
  ASSERT_GT(button->getWidth(), 0);
  clickAt(button);
  EXPECT_EQ(log.executed, 1);
  EXPECT_GE(log.updated, 1);  // the update pass asked the handler for the button's state
}

TEST_F(ShellTest, PanelTogglesFollowTheirPanelAndDisableWithoutOne) {
  struct Case {
    uint32_t options;
    bool enabled;
    int32_t commandAnswer;
  } const cases[] = {{kPlainWindow, false, 0}, {0x80fe0000, true, 1}};
  for (const Case& c : cases) {
    makeWindow(c.options);
    window->create();
    auto* pane = window->createDefaultMenu();
    const uint32_t id = uint32_t(window->findVerbId("toggle_statusbar"));
    auto* entry = new FXMenuCommand(pane, FXUnicodeString::fromUtf16(u"Status bar"), nullptr,
                                    window, id, 0);
    pane->create();
    window->handle(entry, fxsel(MsgUpdate, id), nullptr);
    EXPECT_EQ(entry->isEnabled() || (entry->getFlags() & FXWindow::FlagEnabled) != 0, c.enabled)
        << std::hex << c.options;
    if (c.enabled) {
      EXPECT_EQ(entry->isChecked(), window->getStatusbar()->isShown());
    }
    const bool shownBefore = window->getStatusbar() && window->getStatusbar()->isShown();
    EXPECT_EQ(window->handle(entry, fxsel(MsgCommand, id), nullptr), c.commandAnswer);
    if (c.enabled) {
      EXPECT_NE(window->getStatusbar()->isShown(), shownBefore);
    }
  }
}

TEST_F(ShellTest, FixedVerbsAndCommandsOfTheMessageMap) {
  makeWindow(kPlainWindow);
  EntryRecorder entry;
  EXPECT_EQ(window->executeVerb("exit"), 1);
  EXPECT_EQ(window->closes, 1);
  EXPECT_EQ(window->executeVerb("about"), 1);
  EXPECT_EQ(window->abouts, 1);
  for (const char* verb : {"web_support", "web_product", "user_manual"})
    EXPECT_EQ(window->executeVerb(verb), 1) << verb;
  // The cancel id and the maker link never close the window.
  EXPECT_EQ(window->handle(&entry, fxsel(MsgCommand, 67), nullptr), 1);
  EXPECT_EQ(window->closes, 1);
  // A verb with no binding: its entry is disabled and the request is left unhandled.
  const uint32_t unbound = uint32_t(window->getVerbId("unbound"));
  EXPECT_EQ(window->handle(&entry, fxsel(MsgUpdate, unbound), nullptr), 0);
  EXPECT_EQ(entry.log, std::vector<std::string>{"33/7"});
  EXPECT_EQ(window->handle(&entry, fxsel(MsgCommand, unbound), nullptr), 0);
}

TEST_F(ShellTest, TargetForwardsPassCommandsAndUpdatesOn) {
  makeWindow(kPlainWindow);
  EntryRecorder target;
  EntryRecorder entry;
  window->addVerbTarget("forwarded", &target, 501);
  const uint32_t id = uint32_t(window->findVerbId("forwarded"));
  EXPECT_TRUE(window->isVerbForwarded(int32_t(id)));
  EXPECT_EQ(window->handle(&entry, fxsel(MsgUpdate, id), nullptr), 1);
  EXPECT_EQ(window->handle(&entry, fxsel(MsgCommand, id), nullptr), 1);
  EXPECT_EQ(target.log, (std::vector<std::string>{"32/501", "33/501"}));
  EXPECT_TRUE(entry.log.empty());
}

// The name comes from previewed text: only verbs with a record run, and only from plain ASCII
// names; "exit" is no exception.
TEST_F(ShellTest, PreviewedVerbNamesRunOnlyVerbsWithARecord) {
  makeWindow(kPlainWindow);
  HandlerLog& log = newLog();
  window->addVerb("start", new RecordingHandler(log, 1));
  const auto preview = [this](const char16_t* name) {
    FXUnicodeString text = FXUnicodeString::fromUtf16(name);
    return window->handle(nullptr, fxsel(MsgCommand, FXVShellWindow::IdPreviewVerb), &text);
  };
  struct Step {
    const char16_t* name;
    const char* recordFirst;  // a record inserted before the step, or null
    int executed;
    int closes;
  } const steps[] = {
      {u"start", nullptr, 0, 0},            // registered, but no record shows it
      {u"exit", nullptr, 0, 0},             // built in, but no record
      {u"start", "start", 1, 0},
      {u"st\u0161rt", nullptr, 1, 0},        // would cut to "start" by low bytes
      {u"\u0173tart", nullptr, 1, 0},
      {u"exit", "exit", 1, 1},
  };
  for (const Step& step : steps) {
    if (step.recordFirst != nullptr) window->insertVerbRecord(nullptr, record(step.recordFirst, 1));
    EXPECT_EQ(preview(step.name), 1);
    EXPECT_EQ(log.executed, step.executed) << Text(FXUnicodeString::fromUtf16(step.name)).size();
    EXPECT_EQ(window->closes, step.closes);
  }
  EXPECT_EQ(window->handle(nullptr, fxsel(MsgCommand, FXVShellWindow::IdPreviewVerb), nullptr), 1);
  // Command 20080 runs any registered verb and answers its result.
  FXUnicodeString exitName = FXUnicodeString::fromUtf16(u"exit");
  EXPECT_EQ(window->handle(nullptr, fxsel(MsgCommand, FXVShellWindow::IdRunVerb), &exitName), 1);
  EXPECT_EQ(window->closes, 2);
}

TEST_F(ShellTest, RecordsReplaceTheirTwinAndTheFirstBecomesCurrentQuietly) {
  makeWindow(kPlainWindow);
  FXVShellBrowser* browser = window->getShellBrowser();
  const uint32_t before = browser->getPendingMask();
  FXVVerbRecord* first = record("start", 3, {{"title", "Start"}});
  window->insertVerbRecord(nullptr, first);
  const auto* current = fxvshellitemof(browser->getCurrentItem());
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->getVerb(), "start");
  EXPECT_EQ(current->getRecordId(), 3);
  EXPECT_TRUE(browser->isSelected(current));
  EXPECT_EQ(browser->getPendingMask() & ~before & FXVBrowser::ChangeCurrent, 0u);
  EXPECT_EQ(browser->getLastChange().kind, 0);
  EXPECT_EQ(window->getLargestRecordId(), 3);
  EXPECT_EQ(window->nextRecordId(), 4);

  window->insertVerbRecord(nullptr, record("start", 3, {{"title", "Again"}}));
  EXPECT_EQ(window->countVerbRecords(), 1u);
  EXPECT_EQ(Text(window->getVerbTitle("start", 3)), u"Again");
  window->insertVerbRecord(nullptr, record("check", 1));
  EXPECT_EQ(fxvshellitemof(browser->getCurrentItem())->getVerb(), "start");
  EXPECT_EQ(Text(window->getVerbTitle("nobody", 1)), u"Untitled");
  EXPECT_EQ(window->addVerbToGroup(nullptr, record("", 9)), nullptr);

  window->removeVerbRecord(window->getVerbRecord("start", 3));
  EXPECT_EQ(browser->getCurrentItem(), nullptr);
  EXPECT_EQ(window->countVerbRecords(), 1u);
}

TEST_F(ShellTest, DoubleClickRunsTheEnabledDefaultEntryOfTheItemsPane) {
  makeWindow();
  HandlerLog& ownLog = newLog();
  HandlerLog& defaultLog = newLog();
  window->addVerb("open", new RecordingHandler(ownLog, 1));
  window->addVerb("fallback", new RecordingHandler(defaultLog, 1));
  window->makeCategoryView();
  window->create();
  auto* shellView = window->getShellCategoryView();
  ASSERT_NE(shellView, nullptr);
  FXVShellCategoryGroup* group = shellView->addGroup("tasks");
  window->insertVerbRecord(group, record("open", 1));
  window->insertVerbRecord(group, record("plain", 2));

  FXMenuPane* own = window->createVerbMenu("open");
  // A default entry whose update disables it is passed over.
  new FXMenuCommand(own, FXUnicodeString::fromUtf16(u"Greyed"), nullptr, window,
                    uint32_t(window->getVerbId("unbound_default")), MenuCommandDefault);
  new FXMenuCommand(own, FXUnicodeString::fromUtf16(u"Open"), nullptr, window,
                    uint32_t(window->findVerbId("open")), MenuCommandDefault);
  FXMenuPane* fallback = window->createDefaultMenu();
  new FXMenuCommand(fallback, FXUnicodeString::fromUtf16(u"Other"), nullptr, window,
                    uint32_t(window->findVerbId("fallback")), MenuCommandDefault);
  own->create();
  fallback->create();

  struct Case {
    const char* verb;
    int32_t id;
    int ownRuns;
    int defaultRuns;
  } const cases[] = {{"open", 1, 1, 0}, {"plain", 2, 1, 1}};
  for (const Case& c : cases) {
    FXVShellBrowserItem item(c.verb, c.id);
    EXPECT_EQ(window->handle(shellView, fxsel(MsgDoubleClicked, FXVShellWindow::IdCategoryView),
                             &item),
              1);
    EXPECT_EQ(ownLog.executed, c.ownRuns) << c.verb;
    EXPECT_EQ(defaultLog.executed, c.defaultRuns) << c.verb;
  }
  EXPECT_EQ(window->handle(shellView, fxsel(MsgDoubleClicked, FXVShellWindow::IdCategoryView),
                           nullptr),
            1);
  // A right click asks the view for the verb's own pane, else the window's default one.
  FXVShellBrowserItem openItem("open", 1);
  FXVShellBrowserItem plainItem("plain", 2);
  EXPECT_EQ(shellView->buildPopupMenu(&openItem), own);
  EXPECT_EQ(shellView->buildPopupMenu(&plainItem), fallback);
}

}  // namespace VELMORA_TEST_FILE
