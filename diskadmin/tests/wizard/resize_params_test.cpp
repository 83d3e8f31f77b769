// The resize parameters panel over the scripted engine's pending file-system kind: the kinds it
// offers for each source kind, the chosen kind with its description, the user's click carried to
// the page through the kind's data target, and the panel on a wizard page, where the wizard reads
// the chosen kind back and a later change of the engine's kind leaves the panel alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "appframe/wizard/wizard_choose_page.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "diskadmin/tests/wizard/wizard_fixture.h"
#include "diskadmin/wizard/resize_params_fs.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/core/message_types.h"

namespace VELMORA_TEST_FILE {
namespace {

constexpr int kQueryPendingFsKind = 164;

// Every command that reaches it, with the 32-bit value its data points at.
class Recorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (fxseltype(selector) != MsgCommand) return 0;
    heard.push_back({fxseltype(selector), fxselid(selector),
                     data != nullptr ? *static_cast<int32_t*>(data) : -1});
    return 1;
  }
  struct Heard {
    uint32_t type;
    uint32_t id;
    int32_t value;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard;
};

class ResizeParamsTest : public dawiztest::ModelWizardTest {
 protected:
  void SetUp() override {
    dawiztest::ModelWizardTest::SetUp();
    engine.query_functions[kQueryPendingFsKind] = [this] { return intptr_t(pendingKind); };
  }
  FXVResizeParamsFS* makePanel(int32_t kind, FXObject* target) {
    delete shell;
    pendingKind = kind;
    auto* panel = new FXVResizeParamsFS(makeShell(400, 460), target, 5, 0, 0, 0, 0, 0, 4, 4, 4,
                                        4, 4, 4);
    showShell();
    // The shell places nothing itself: the panel takes all of it.
    panel->position(0, 0, shell->getWidth(), shell->getHeight());
    panel->layout();
    driver().turn();
    return panel;
  }
  static std::set<int32_t> offered(const FXVResizeParamsFS& panel) {
    std::set<int32_t> kinds;
    for (int32_t kind = 0; kind < FXVResizeParamsFS::KindCount; ++kind)
      if (panel.radioButton(kind)->isShown()) kinds.insert(kind);
    return kinds;
  }
  static std::u16string description(const FXVResizeParamsFS& panel) {
    return datest::text(panel.descriptionView()->getText());
  }
  static std::u16string slotText(int32_t slot) {
    return slot == 0 ? std::u16string() : datest::catalogueText(slot);
  }
  // A caption as its button shows it: the hot-key mark goes.
  static std::u16string captionShown(int32_t slot) {
    std::u16string text = slotText(slot);
    std::erase(text, u'&');
    return text;
  }
  void click(FXWindow* window) { driver().click(window); }

  int32_t pendingKind = 0;
  // Outlives the shell, which the fixture deletes.
  Recorder page;
};

// The kinds a partition of each kind may take instead: JFS, XFS and HPFS none at all.
const std::pair<int32_t, std::set<int32_t>> kOffers[] = {
    {0, {0}},  {1, {1}},      {2, {}},  {3, {3, 4}},  {4, {3, 4}}, {5, {}},
    {6, {6}},  {7, {}},       {8, {8, 9}}, {9, {8, 9}}, {10, {10}},
};

TEST_F(ResizeParamsTest, OffersTheCompatibleKindsAndChoosesTheCurrentOne) {
  for (const auto& [kind, kinds] : kOffers) {
    SCOPED_TRACE(kind);
    const FXVResizeParamsFS* panel = makePanel(kind, nullptr);
    EXPECT_EQ(offered(*panel), kinds);
    EXPECT_EQ(panel->getChosenKind(), kind);
    for (int32_t other = 0; other < FXVResizeParamsFS::KindCount; ++other) {
      EXPECT_EQ(panel->radioButton(other)->getCheck(), other == kind ? 1 : 0) << other;
      EXPECT_EQ(datest::text(panel->radioButton(other)->getText()),
                captionShown(FXVResizeParamsFS::captionSlot(other)));
    }
    // HPFS has no description: the view is empty.
    EXPECT_EQ(description(*panel), slotText(FXVResizeParamsFS::descriptionSlot(kind)));
    EXPECT_EQ(description(*panel).empty(), kind == 7);
  }
}

TEST_F(ResizeParamsTest, AClickChoosesTheKindAndTellsTheTargetThroughTheDataTarget) {
  FXVResizeParamsFS* panel = makePanel(3, &page);
  ASSERT_TRUE(page.heard.empty());
  click(panel->radioButton(4));
  EXPECT_EQ(panel->getChosenKind(), 4);
  EXPECT_EQ(panel->radioButton(4)->getCheck(), 1);
  EXPECT_EQ(panel->radioButton(3)->getCheck(), 0);
  EXPECT_EQ(description(*panel), datest::catalogueText(457));
  // The kind's data target tells the page a command of id 0 with the chosen kind.
  ASSERT_FALSE(page.heard.empty());
  EXPECT_EQ(page.heard.back(), (Recorder::Heard{MsgCommand, 0, 4}));
  // A click on the checked button keeps it checked and the kind chosen.
  click(panel->radioButton(4));
  EXPECT_EQ(panel->radioButton(4)->getCheck(), 1);
  EXPECT_EQ(panel->getChosenKind(), 4);
  EXPECT_EQ(description(*panel), datest::catalogueText(457));
  // The other way back: ext3 again.
  click(panel->radioButton(3));
  EXPECT_EQ(panel->getChosenKind(), 3);
  EXPECT_EQ(panel->radioButton(4)->getCheck(), 0);
  EXPECT_EQ(page.heard.back(), (Recorder::Heard{MsgCommand, 0, 3}));
}

TEST_F(ResizeParamsTest, TheWizardReadsTheChosenKindFromItsPage) {
  pendingKind = 8;
  auto* item = new FXVWizardChooseItem(nullptr, nullptr, FXUnicodeString());
  auto* subitem = new FXVWizardResizeParamsFS(0);
  item->appendChild(subitem);
  driver().addPage(0, item);
  driver().start();
  FXVResizeParamsFS* panel = subitem->getPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(offered(*panel), (std::set<int32_t>{8, 9}));
  click(panel->radioButton(9));
  EXPECT_EQ(subitem->getPanel()->getChosenKind(), 9);
  EXPECT_EQ(subitem->readValue(subitem->valuePointer), 0);
  // The engine's kind changes afterwards: the page's refresh leaves the panel as the user left it.
  pendingKind = 6;
  driver().wizard->notifyPageChange();
  driver().turn();
  EXPECT_EQ(offered(*panel), (std::set<int32_t>{8, 9}));
  EXPECT_EQ(panel->getChosenKind(), 9);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
