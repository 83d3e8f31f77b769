#include <gtest/gtest.h>

#include <memory>

#include "appframe/tests/wizard/wizard_fixture.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "core/message_catalogue.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/switcher.h"
#include "widgets/richtext/text_view.h"

namespace wiztest {
namespace {

constexpr uint32_t AllButtons = 0xF0000000u;
constexpr int32_t End = INT_MAX;

struct PageSpec {
  int32_t id;
  uint32_t flags;
};

struct PathCase {
  const char* name;
  std::vector<PageSpec> pages;
  std::map<int32_t, int32_t> forwardAnswers;
  std::set<int32_t> refuseBackOnce;
  // Buttons pressed after creation, and the current page after each.
  std::string presses;
  std::vector<int32_t> currentAfter;
  // Hook calls that must appear in this order among all of them.
  std::vector<std::string> calls;
};

bool containsInOrder(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
  size_t at = 0;
  for (const std::string& call : all)
    if (at < wanted.size() && call == wanted[at]) ++at;
  return at == wanted.size();
}

using WizardNavigationTest = WizardTest;

TEST_F(WizardNavigationTest, NextAndBackFollowTheDescriptorsHooksAndHistory) {
  const std::vector<PathCase> cases = {
      {"three pages then finish", {{0, 0}, {1, 0}, {2, 0}}, {}, {}, "NNN", {1, 2, End},
       {"enter 0", "forward 1", "enter 1", "forward 2", "enter 2", "finish"}},
      {"missing ids are skipped", {{0, 0}, {5, 0}}, {}, {}, "NB", {5, 0},
       {"enter 0", "forward 5", "enter 5", "back 0", "enter 0"}},
      {"a negative answer redirects and asks again",
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{1, -3}}, {}, "N", {3},
       {"enter 0", "forward 1", "forward 3", "enter 3"}},
      {"a refusal stays", {{0, 0}, {1, 0}}, {{1, 0}}, {}, "N", {0}, {"forward 1"}},
      {"an anchor skips the transient pages on Back",
       {{0, 0}, {1, FXVWizardItemInfo::FlagTransient}, {2, FXVWizardItemInfo::FlagTransient},
        {3, FXVWizardItemInfo::FlagAnchor}},
       {}, {}, "NNNB", {1, 2, 3, 0}, {"enter 3", "back 0", "enter 0"}},
      {"a refused Back keeps the history", {{0, 0}, {1, 0}, {2, 0}}, {}, {1}, "NNBBB",
       {1, 2, 2, 1, 0}, {"back 1", "back 1", "enter 1", "back 0", "enter 0"}},
      {"Back on the first page stays", {{0, 0}, {1, 0}}, {}, {}, "B", {0}, {}},
  };
  for (const PathCase& path : cases) {
    SCOPED_TRACE(path.name);
    std::vector<PageScript> scripts(path.pages.size());
    auto wizard = std::make_unique<RecordingWizard>(owner(), AllButtons);
    for (size_t i = 0; i < path.pages.size(); ++i)
      wizard->addPage(path.pages[i].id, path.pages[i].flags, scripts[i]);
    wizard->forwardAnswers = path.forwardAnswers;
    wizard->refuseBackOnce = path.refuseBackOnce;
    wizard->create();
    EXPECT_EQ(wizard->getCurrentPageId(), path.pages.front().id);
    for (size_t i = 0; i < path.presses.size(); ++i) {
      press(*wizard, path.presses[i]);
      EXPECT_EQ(wizard->getCurrentPageId(), path.currentAfter[i]) << "after press " << i;
    }
    EXPECT_TRUE(containsInOrder(wizard->calls, path.calls));
    if (path.name == std::string("a negative answer redirects and asks again")) {
      EXPECT_EQ(scripts[1].made, 0);
    }
    wizard->destroy();
  }
}

TEST_F(WizardNavigationTest, FinishEndsTheModalLoopWithOne) {
  PageScript first, second;
  RecordingWizard wizard(owner(), AllButtons);
  wizard.addPage(0, 0, first);
  wizard.addPage(1, 0, second);
  // Presses Next until the wizard ends, from inside its modal loop.
  struct Presser : FXObject {
    FXVWizardDialog* wizard = nullptr;
    int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
      for (int i = 0; i < 2; ++i) press(*wizard, 'N');
      return 1;
    }
  } presser;
  presser.wizard = &wizard;
  application().addChore(&presser, 1, nullptr, nullptr, false);
  EXPECT_EQ(wizard.execute(0), 1);
  EXPECT_EQ(wizard.getCurrentPageId(), End);
  EXPECT_EQ(wizard.calls.back(), "finish");
  // Every page made was released and deleted.
  for (PageScript* script : {&first, &second}) {
    EXPECT_EQ(script->made, 1);
    EXPECT_EQ(script->deleted, 1);
    EXPECT_EQ(script->commands.back(), "release");
  }
}

TEST_F(WizardNavigationTest, SetupRecordCarriesThePageAndItsDescriptor) {
  PageScript script;
  RecordingWizard wizard(owner(), AllButtons);
  wizard.addPage(3, 0x20000 | FXVWizardItemInfo::FlagSideLayout, script, 77);
  wizard.create();
  EXPECT_EQ(script.setup.wizard, &wizard);
  EXPECT_EQ(script.setup.pageId, 3);
  EXPECT_EQ(script.setup.target, &wizard);
  EXPECT_EQ(script.setup.messageId, 10079);
  EXPECT_EQ(script.setup.flags, 0x20001u);
  EXPECT_EQ(script.setup.parameter, 77);
  ASSERT_NE(script.setup.pageWindow, nullptr);
  EXPECT_EQ(script.setup.pageWindow->getParent(), wizard.getSideLayout());
  EXPECT_EQ(script.commands, (std::vector<std::string>{"setup", "shown"}));
  static_assert(sizeof(FXVWizardSetup) == 7 * sizeof(void*));
  wizard.destroy();
}

TEST_F(WizardNavigationTest, KeptPagesAreHiddenAndReusedOthersRebuilt) {
  PageScript kept, plain, last;
  RecordingWizard wizard(owner(), AllButtons);
  wizard.addPage(0, FXVWizardItemInfo::FlagKeep, kept);
  wizard.addPage(1, 0, plain);
  wizard.addPage(2, 0, last);
  wizard.create();
  FXVWizardItemInfo* keptInfo = wizard.findPage(0);
  FXVWizardPage* keptPage = keptInfo->pageObject;
  FXPacker* keptWindow = keptInfo->pageWindow;
  press(wizard, 'N');
  EXPECT_EQ(keptInfo->pageObject, keptPage);
  EXPECT_FALSE(keptWindow->isShown());
  EXPECT_EQ(kept.deleted, 0);
  press(wizard, 'N');
  press(wizard, 'B');
  press(wizard, 'B');
  EXPECT_EQ(wizard.getCurrentPageId(), 0);
  EXPECT_EQ(keptInfo->pageWindow, keptWindow);
  EXPECT_TRUE(keptWindow->isShown());
  EXPECT_EQ(kept.made, 1);
  EXPECT_EQ(plain.made, 2);
  EXPECT_EQ(plain.deleted, 2);
  EXPECT_EQ(wizard.getTarget(), keptPage);
  wizard.destroy();
}

TEST_F(WizardNavigationTest, NextDisabledDuringSetupStaysDisabled) {
  PageScript first, disabling;
  disabling.disableNextInSetup = true;
  RecordingWizard wizard(owner(), AllButtons);
  wizard.addPage(0, 0, first);
  wizard.addPage(1, 0, disabling);
  wizard.create();
  FXVWizardButton* next = wizard.getNextButton();
  EXPECT_TRUE(next->isEnabled());
  EXPECT_FALSE(wizard.getBackButton()->isEnabled());
  press(wizard, 'N');
  EXPECT_FALSE(next->isEnabled());
  EXPECT_EQ(next->enableState(), 0u);
  EXPECT_TRUE(wizard.getBackButton()->isEnabled());
  EXPECT_TRUE(wizard.getCancelButton()->isEnabled());
  // Back wants Next again.
  press(wizard, 'B');
  EXPECT_TRUE(next->isEnabled());
  wizard.destroy();
}

TEST_F(WizardNavigationTest, NestedWizardResumesAtItsLastPage) {
  PageScript outer0, outer2, inner0, inner1;
  auto outer = std::make_unique<RecordingWizard>(owner(), AllButtons);
  auto inner = std::make_unique<RecordingWizard>(outer.get(), AllButtons | FXVWizardDialog::WizardNested);
  inner->addPage(0, 0, inner0);
  inner->addPage(1, 0, inner1);
  outer->addPage(0, 0, outer0);
  outer->addNested(1, *inner);
  outer->addPage(2, 0, outer2);
  EXPECT_EQ(inner->getParentWizard(), outer.get());
  EXPECT_EQ(inner->getNextButton(), outer->getNextButton());
  outer->create();
  struct Step {
    char press;
    int32_t outerId;
    int32_t innerId;
  };
  for (const Step& step : {Step{'N', 1, 0}, Step{'N', 1, 1}, Step{'N', 2, End},
                           Step{'B', 1, 1}, Step{'B', 1, 0}, Step{'B', 0, -1},
                           Step{'N', 1, 0}}) {
    press(*outer, step.press);
    EXPECT_EQ(outer->getCurrentPageId(), step.outerId) << step.press;
    EXPECT_EQ(inner->getCurrentPageId(), step.innerId) << step.press;
  }
  // The nested pages live in the outer wizard's window.
  EXPECT_EQ(inner0.setup.pageWindow->getShell(), outer.get());
  // Back is offered on the nested wizard's first page: the outer history is not empty.
  EXPECT_TRUE(outer->getBackButton()->isEnabled());
  outer->destroy();
  inner.reset();
  outer.reset();
}

TEST_F(WizardNavigationTest, CancelAsksThePageAndEndsTheLoopWithZero) {
  PageScript script;
  RecordingWizard wizard(owner(), AllButtons);
  wizard.addPage(0, 0, script);
  struct Canceller : FXObject {
    FXVWizardDialog* wizard = nullptr;
    PageScript* script = nullptr;
    int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
      script->cancelAnswer = 0;
      press(*wizard, 'C');
      // Refused: the wizard stays on its page.
      script->cancelAnswer = 1;
      press(*wizard, 'C');
      return 1;
    }
  } canceller;
  canceller.wizard = &wizard;
  canceller.script = &script;
  application().addChore(&canceller, 1, nullptr, nullptr, false);
  EXPECT_EQ(wizard.execute(0), 0);
  EXPECT_EQ(std::count(script.commands.begin(), script.commands.end(), "cancel"), 2);
}

std::vector<FXVHelpRequest> helpSeen;

bool recordHelp(const FXVHelpRequest& request) {
  helpSeen.push_back(request);
  return true;
}

TEST_F(WizardNavigationTest, HelpButtonOnlyWithApplicationHelpAndThroughThePage) {
  {
    PageScript script;
    RecordingWizard wizard(owner(), AllButtons);
    EXPECT_EQ(wizard.getHelpButton(), nullptr);
  }
  application().setHelp(FXUnicodeString::fromUtf16(u"wizard.help"), recordHelp);
  helpSeen.clear();
  PageScript script;
  RecordingWizard wizard(owner(), AllButtons);
  ASSERT_NE(wizard.getHelpButton(), nullptr);
  FXVWizardItemInfo descriptor;
  descriptor.id = 0;
  descriptor.helpTopic = 41;
  descriptor.setUserData(&script, 0, &RecordingPage::classSlot);
  wizard.appendPage(descriptor);
  wizard.create();
  EXPECT_EQ(wizard.handle(nullptr, fxsel(MsgCommand, FXVWizardDialog::IdHelpTopic), nullptr), 41);
  script.helpAnswer = 0;
  press(wizard, 'H');
  EXPECT_TRUE(helpSeen.empty());
  script.helpAnswer = 1;
  press(wizard, 'H');
  EXPECT_EQ(helpSeen.size(), 1u);
  EXPECT_EQ(std::count(script.commands.begin(), script.commands.end(), "help"), 2);
  wizard.destroy();
}

TEST_F(WizardNavigationTest, PagesNotifyTheHooksAndGetTheirWindowTexts) {
  PageScript low, high;
  low.windowText = 1799;
  RecordingWizard wizard(owner(), AllButtons);
  FXVWizardItemInfo descriptor;
  descriptor.id = 3;
  descriptor.windowTexts[5] = 1800;
  descriptor.setUserData(&low, 0, &RecordingPage::classSlot);
  wizard.appendPage(descriptor);
  // The highest id a page notifies under (10000 + 10076) that the wizard still routes.
  wizard.addPage(10001, 0, high);
  wizard.create();
  ASSERT_NE(low.page, nullptr);
  EXPECT_EQ(wizard.lookupShellValue(low.setup.pageWindow), 1800);
  EXPECT_EQ(wizard.handle(low.page, fxsel(MsgCommand, uint32_t(low.setup.messageId)), nullptr), 1);
  wizard.forwardAnswers[4] = -10001;
  press(wizard, 'N');
  ASSERT_EQ(wizard.getCurrentPageId(), 10001);
  EXPECT_EQ(high.setup.messageId, 20077);
  EXPECT_EQ(wizard.handle(high.page, fxsel(MsgCommand, uint32_t(high.setup.messageId)), nullptr), 0);
  EXPECT_EQ(std::count(wizard.calls.begin(), wizard.calls.end(), "command 3"), 1);
  EXPECT_EQ(std::count(wizard.calls.begin(), wizard.calls.end(), "command 10001"), 0);
  wizard.destroy();
}

TEST_F(WizardNavigationTest, PageFlagsChooseTheNextCaptionLayoutAndColours) {
  struct FrameCase {
    uint32_t flags;
    int nextCaption;
    int32_t nextText;
    int32_t switcherChild;
  };
  const FrameCase cases[] = {
      {FXVWizardItemInfo::FlagNextCaptionFinish, 2579, 1789, 1},
      {FXVWizardItemInfo::FlagNextCaptionAlt, 2582, 1793, 1},
      {FXVWizardItemInfo::FlagKeepNextCaption, 2582, 1793, 1},
      {FXVWizardItemInfo::FlagSideLayout, 2581, 1791, 0},
      {FXVWizardItemInfo::FlagOwnColours, 2581, 1791, 1},
  };
  std::vector<PageScript> scripts(std::size(cases));
  RecordingWizard wizard(owner(), AllButtons);
  for (size_t i = 0; i < std::size(cases); ++i) wizard.addPage(int32_t(i), cases[i].flags, scripts[i]);
  wizard.findPage(4)->colour1.setColor(0xff123456u);
  wizard.create();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(wizard.getCurrentPageId(), int32_t(i));
    FXVWizardButton expected(&wizard, FXUnicodeString::fromUtf16(CatalogText(cases[i].nextCaption)),
                             nullptr, 0, 0, 2);
    EXPECT_TRUE(wizard.getNextButton()->getText() == expected.getText());
    EXPECT_EQ(wizard.lookupShellValue(wizard.getNextButton()), cases[i].nextText);
    EXPECT_EQ(wizard.lookupShellValue(wizard.getCancelButton()), 1788);
    EXPECT_EQ(wizard.getLayoutSwitcher()->getCurrent(), cases[i].switcherChild);
    press(wizard, 'N');
  }
  // The own colour painted the banner text of page 4.
  EXPECT_EQ(wizard.getTitleView()->getParent()->getBackColor().getColor(), 0xff123456u);
  wizard.destroy();
}

// The wizard deletes a choice page's items with its descriptor, unless told to keep them.
TEST_F(WizardNavigationTest, ItemListsGoWithTheWizardUnlessKept) {
  int32_t value = 0;
  auto* owned = new FXVWizardVerticalItem(nullptr, &value, FXUnicodeString());
  new FXVWizardVerticalItem(owned, &value, FXUnicodeString());
  FXVWizardVerticalItem kept(nullptr, &value, FXUnicodeString());
  {
    RecordingWizard wizard(owner(), AllButtons);
    FXVWizardItemInfo choice;
    choice.id = 0;
    choice.items = owned;
    wizard.appendPage(choice);
    choice.id = 1;
    choice.items = &kept;
    choice.flags = FXVWizardItemInfo::FlagKeepItems;
    wizard.appendPage(choice);
  }
  // Leaks and double deletes are the sanitizers' to report.
  SUCCEED();
}

// Steps mapped onto shared pages: 0 -> page 0, 4 -> 7, 5 -> 8, 7 (an anchor) -> 1, 8 -> 2
// (transient), in the order 0, 4, 5, 7, 8, 7. Back goes to the step it came from, never to the
// page's own id, and from the anchor past the loop's transient pages and its own earlier visit.
class MappedWizard : public RecordingWizard {
 public:
  using RecordingWizard::RecordingWizard;
  int32_t nextPageId(int32_t step) override {
    switch (step) {
      case BeforeFirst: return 0;
      case 0: return 4;
      case 4: return 5;
      case 5: return 7;
      case 7: return loopDone ? End : 8;
      case 8: return 7;
      default: return End;
    }
  }
  int32_t mapPageId(int32_t step) override {
    const std::map<int32_t, int32_t> pages = {{0, 0}, {4, 7}, {5, 8}, {7, 1}, {8, 2}};
    auto found = pages.find(step);
    return found != pages.end() ? found->second : End;
  }
  bool loopDone = false;
};

TEST_F(WizardNavigationTest, BackReturnsToTheStepAPageWasReachedUnder) {
  std::vector<PageScript> scripts(5);
  MappedWizard wizard(owner(), AllButtons);
  const PageSpec pages[] = {{0, 0},
                            {7, 0},
                            {8, 0},
                            {1, FXVWizardItemInfo::FlagAnchor | FXVWizardItemInfo::FlagTransient},
                            {2, FXVWizardItemInfo::FlagTransient}};
  for (size_t i = 0; i < std::size(pages); ++i)
    wizard.addPage(pages[i].id, pages[i].flags, scripts[i]);
  wizard.create();
  const struct {
    char button;
    int32_t step;
  } presses[] = {{'N', 4}, {'N', 5}, {'N', 7}, {'N', 8}, {'N', 7}, {'B', 5}, {'B', 4}, {'B', 0}};
  for (const auto& [button, step] : presses) {
    press(wizard, button);
    EXPECT_EQ(wizard.getCurrentPageId(), step) << "after " << button;
  }
  EXPECT_TRUE(containsInOrder(wizard.calls, {"back 5", "enter 5", "back 4", "enter 4", "back 0"}));
  wizard.destroy();
}

}  // namespace
}  // namespace wiztest
