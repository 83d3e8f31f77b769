// The combo box: the field kept in step with the list's current item, Up and Down through the
// choices, the pane opened by Down, Control+Down and clicks on a static box, the lookup of the
// text when the pane opens, choices from the list, and the five insertion policies of Enter.

#include "toolkit/controls/combo_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/menus/menu_button.h"
#include "toolkit/menus/popup.h"
#include "toolkit/tests/controls/input_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::InputTest;

constexpr uint32_t kComboId = 9;
constexpr int kUp = 0xFF52;
constexpr int kDown = 0xFF54;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// What the target heard from the box: type and the text it carried (the pointer lives only for
// the call, so the text is copied).
using Notice = std::pair<uint32_t, std::u16string>;
using Notices = std::vector<Notice>;

class TextRecorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    const uint32_t type = fxseltype(selector);
    if (type != MsgChanged && type != MsgCommand) return 0;
    const auto* units = static_cast<const char16_t*>(data);
    notices.emplace_back(type, units != nullptr ? std::u16string(units) : std::u16string());
    return 1;
  }
  Notices notices;
};

Notices chose(const char16_t* item) { return {{MsgChanged, item}, {MsgCommand, item}}; }

class ComboTest : public InputTest {
 protected:
  FXComboBox* combo(uint32_t options, std::initializer_list<const char16_t*> items) {
    auto* made = new FXComboBox(top, 10, 5, &target, kComboId, options | FrameInset, 10, 10, 150,
                                21);
    for (const char16_t* item : items) made->appendItem(text(item));
    return made;
  }
  std::vector<std::u16string> itemsOf(const FXComboBox* box) const {
    std::vector<std::u16string> result;
    for (int32_t i = 0; i < box->getNumItems(); ++i) {
      const FXUnicodeString item = box->getItemText(i);
      result.emplace_back(item.array(), size_t(item.length()));
    }
    return result;
  }
  static std::u16string shown(const FXComboBox* box) {
    const FXUnicodeString field = box->getText();
    return std::u16string(field.array(), size_t(field.length()));
  }
  // A click at (5, 5) of the window with no motion between press and release, as a still hand
  // makes it.
  void clickInPlace(const FXWindow* window) {
    pressAt(window, 5, 5);
    int32_t x = 5;
    int32_t y = 5;
    toScreen(window, x, y);
    leftRelease(x, y);
  }
  // A key that types one character, as the keyboard reader reports it.
  void typeCharacter(char16_t character) {
    GrInputEvent record;
    record.keysym = character;
    record.characterCount = 1;
    record.firstCharacter = character;
    record.code = GrEventKeyPress;
    GrPostInputEvent(record);
    record.code = GrEventKeyRelease;
    GrPostInputEvent(record);
    while (GrEventPending()) app->runOneEvent();
    walk();
  }
  // Shows the shell and puts the keyboard focus into the box's field.
  void showFocused(FXComboBox* box) {
    showShell();
    box->getTextField()->setFocus();
  }
  // Up or Down as the composite passes them on when the field does not use them.
  static int32_t focusMove(FXComboBox* box, uint32_t type, uint32_t state = 0) {
    FXEvent event;
    event.type = int32_t(MsgKeyPress);
    event.state = state;
    return box->handle(box, fxsel(type, 0), &event);
  }

  TextRecorder target;
};

TEST_F(ComboTest, TheFirstAppendShowsItsTextAndLaterOnesLeaveIt) {
  FXComboBox* box = combo(0, {});
  box->appendItem(text(u"alpha"));
  EXPECT_EQ(shown(box), u"alpha");
  EXPECT_EQ(box->getCurrentItem(), 0);
  box->appendItem(text(u"beta"));
  EXPECT_EQ(shown(box), u"alpha");
  EXPECT_EQ(box->getCurrentItem(), 0);
  EXPECT_TRUE(target.notices.empty());
}

TEST_F(ComboTest, NoCurrentItemEmptiesOnlyAStaticBox) {
  const std::pair<uint32_t, std::u16string> cases[] = {{ComboBoxStatic, u""}, {0, u"typed"}};
  for (const auto& [options, expected] : cases) {
    FXComboBox* box = combo(options, {u"one", u"two"});
    box->setText(text(u"typed"));
    // Already current: nothing changes, the typed text included.
    box->setCurrentItem(0);
    EXPECT_EQ(shown(box), u"typed");
    box->setCurrentItem(-1);
    EXPECT_EQ(box->getCurrentItem(), -1);
    EXPECT_EQ(shown(box), expected) << std::hex << options;
    box->setCurrentItem(1);
    EXPECT_EQ(shown(box), u"two");
    delete box;
  }
  EXPECT_TRUE(target.notices.empty());
}

TEST_F(ComboTest, RemovingShowsTheItemThatBecomesCurrentAndClearingEmpties) {
  FXComboBox* box = combo(0, {u"one", u"two", u"three"});
  box->removeItem(0);
  EXPECT_EQ(shown(box), u"two");
  box->setCurrentItem(1);
  box->removeItem(1);
  EXPECT_EQ(shown(box), u"two");
  box->clearItems();
  EXPECT_EQ(shown(box), u"");
}

struct StepCase {
  std::vector<const char16_t*> items;
  int32_t current;
  uint32_t type;
  int32_t after;
  Notices notices;
};

TEST_F(ComboTest, UpAndDownStepThroughTheChoicesAndReportEvenAtTheEnds) {
  const StepCase cases[] = {
      {{u"a", u"b", u"c"}, 0, MsgFocusUp, 0, chose(u"a")},
      {{u"a", u"b", u"c"}, 2, MsgFocusDown, 2, chose(u"c")},
      {{u"a", u"b", u"c"}, 1, MsgFocusDown, 2, chose(u"c")},
      {{u"a", u"b", u"c"}, 1, MsgFocusUp, 0, chose(u"a")},
      {{u"a", u"b", u"c"}, -1, MsgFocusDown, 0, chose(u"a")},
      {{u"a", u"b", u"c"}, -1, MsgFocusUp, 2, chose(u"c")},
      {{}, -1, MsgFocusUp, -1, {}},
      {{}, -1, MsgFocusDown, -1, {}},
  };
  for (const StepCase& c : cases) {
    FXComboBox* box = combo(0, {});
    for (const char16_t* item : c.items) box->appendItem(text(item));
    box->setCurrentItem(c.current);
    target.notices.clear();
    EXPECT_EQ(focusMove(box, c.type), 1);
    EXPECT_EQ(box->getCurrentItem(), c.after);
    EXPECT_EQ(target.notices, c.notices) << "from " << c.current << " type " << c.type;
    if (c.after >= 0) {
      EXPECT_EQ(shown(box), std::u16string(c.items[size_t(c.after)]));
    }
    // The command leaves the cursor at the end of the text.
    EXPECT_EQ(box->getTextField()->getCursorPos(), box->getText().length());
    delete box;
  }
}

TEST_F(ComboTest, TheUpKeyInTheFieldReachesTheBoxAsAFocusMove) {
  FXComboBox* box = combo(0, {u"a", u"b"});
  box->setCurrentItem(1);
  showFocused(box);
  tap(kUp);
  EXPECT_EQ(box->getCurrentItem(), 0);
  EXPECT_EQ(target.notices, chose(u"a"));
}

TEST_F(ComboTest, ControlDownOpensAnEditableBoxAndDownAStaticOne) {
  FXComboBox* editable = combo(0, {u"a", u"b"});
  FXComboBox* fixed = combo(ComboBoxStatic, {u"a", u"b"});
  showFocused(editable);
  tap(kDown, controlstest::kControlModifier);
  EXPECT_TRUE(editable->isPaneShown());
  EXPECT_EQ(editable->getCurrentItem(), 0);
  editable->getArrowButton()->handle(editable, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
  EXPECT_FALSE(editable->isPaneShown());

  EXPECT_EQ(focusMove(fixed, MsgFocusDown), 1);
  EXPECT_TRUE(fixed->isPaneShown());
  // A further Down leaves the open pane and the item alone.
  EXPECT_EQ(focusMove(fixed, MsgFocusDown), 1);
  EXPECT_TRUE(fixed->isPaneShown());
  EXPECT_EQ(fixed->getCurrentItem(), 0);
  fixed->getArrowButton()->handle(fixed, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
  // Up in a static box is the packer's focus move, never a choice.
  focusMove(fixed, MsgFocusUp);
  EXPECT_EQ(fixed->getCurrentItem(), 0);
  EXPECT_TRUE(target.notices.empty());
}

TEST_F(ComboTest, AClickOnAStaticBoxsTextTogglesThePane) {
  FXComboBox* box = combo(ComboBoxStatic, {u"a", u"b"});
  showShell();
  FXTextField* field = box->getTextField();
  clickInPlace(field);
  EXPECT_TRUE(box->isPaneShown());
  clickInPlace(field);
  EXPECT_FALSE(box->isPaneShown());
}

TEST_F(ComboTest, AClickOnAnEditableBoxsTextOnlyPlacesTheCursor) {
  FXComboBox* box = combo(0, {u"abcdef"});
  showShell();
  FXTextField* field = box->getTextField();
  pressAt(field, 2, 5);
  releaseAt(field, 2, 5);
  EXPECT_FALSE(box->isPaneShown());
  EXPECT_EQ(field->getCursorPos(), 0);
}

TEST_F(ComboTest, OpeningAStaticBoxFindsItsTextWithoutNotices) {
  struct Case {
    const char16_t* shownText;
    int32_t current;
  };
  // "b" twice: the first one; no match: the current item stays.
  const Case cases[] = {{u"b", 1}, {u"zz", 0}};
  for (const Case& c : cases) {
    FXComboBox* box = combo(ComboBoxStatic, {u"a", u"b", u"b", u"c"});
    showShell();
    box->setText(text(c.shownText));
    focusMove(box, MsgFocusDown);
    ASSERT_TRUE(box->isPaneShown());
    EXPECT_EQ(box->getCurrentItem(), c.current) << std::string(c.shownText, c.shownText + 1);
    box->getArrowButton()->handle(box, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
    delete box;
  }
  EXPECT_TRUE(target.notices.empty());
}

TEST_F(ComboTest, AChoiceFromTheListShowsItReportsItAndClosesThePane) {
  FXComboBox* box = combo(0, {u"a", u"b", u"c"});
  showFocused(box);
  focusMove(box, MsgFocusDown, FXStateControl);
  ASSERT_TRUE(box->isPaneShown());
  FXList* list = box->getList();
  const int32_t rowY = 2 * list->getItemHeight() + 2;
  pressAt(list, 5, rowY);
  releaseAt(list, 5, rowY);
  EXPECT_EQ(shown(box), u"c");
  EXPECT_EQ(target.notices, chose(u"c"));
  EXPECT_FALSE(box->isPaneShown());
  EXPECT_EQ(box->getTextField()->getCursorPos(), 1);
  // Back in a focused box the whole text is selected, ready to be typed over.
  EXPECT_TRUE(box->getTextField()->isPositionSelected(0));
}

struct PolicyCase {
  uint32_t policy;
  int32_t current;
  std::vector<std::u16string> items;
  int32_t currentAfter;
};

TEST_F(ComboTest, EnterAppliesTheInsertionPolicyThenReports) {
  const PolicyCase cases[] = {
      {ComboBoxReplace, 1, {u"a", u"x", u"c"}, 1},
      {ComboBoxReplace, -1, {u"a", u"b", u"c"}, -1},
      {ComboBoxInsertBefore, 1, {u"a", u"x", u"b", u"c"}, 2},
      {ComboBoxInsertAfter, 1, {u"a", u"b", u"x", u"c"}, 1},
      {ComboBoxInsertAfter, 2, {u"a", u"b", u"c", u"x"}, 2},
      {ComboBoxInsertFirst, 1, {u"x", u"a", u"b", u"c"}, 2},
      {ComboBoxInsertLast, 1, {u"a", u"b", u"c", u"x"}, 1},
      {ComboBoxNoInsert, 1, {u"a", u"b", u"c"}, 1},
  };
  for (const PolicyCase& c : cases) {
    FXComboBox* box = combo(c.policy, {u"a", u"b", u"c"});
    box->setCurrentItem(c.current);
    target.notices.clear();
    // The field's commit, as Enter sends it.
    EXPECT_EQ(box->handle(box->getTextField(), fxsel(MsgCommand, FXComboBox::IdTextField),
                          const_cast<char16_t*>(u"x")),
              1);
    EXPECT_EQ(itemsOf(box), c.items) << std::hex << c.policy << " current " << c.current;
    EXPECT_EQ(box->getCurrentItem(), c.currentAfter) << std::hex << c.policy;
    EXPECT_EQ(target.notices, chose(u"x")) << std::hex << c.policy;
    delete box;
  }
}

TEST_F(ComboTest, TypingAndEnterInAnEditableBoxAppendsWithTheLastPolicy) {
  FXComboBox* box = combo(ComboBoxInsertLast, {});
  showFocused(box);
  typeCharacter(u'x');
  tap(controlstest::kReturn);
  EXPECT_EQ(itemsOf(box), (std::vector<std::u16string>{u"x"}));
  EXPECT_EQ(target.notices.back(), (Notice{MsgCommand, u"x"}));
}

TEST_F(ComboTest, TheFieldAndArrowFillTheBorderAndThePaneOpensRightBelowTheBox) {
  FXComboBox* box = combo(ComboBoxStatic, {u"a", u"b"});
  showShell();
  const int32_t b = box->getBorderWidth();
  FXTextField* field = box->getTextField();
  FXMenuButton* arrow = box->getArrowButton();
  const int32_t arrowWidth = arrow->getDefaultWidth();
  EXPECT_EQ(b, 1);
  EXPECT_EQ(field->getX(), b);
  EXPECT_EQ(field->getY(), b);
  EXPECT_EQ(field->getWidth(), box->getWidth() - arrowWidth - 2 * b);
  EXPECT_EQ(arrow->getX(), b + field->getWidth());
  EXPECT_EQ(arrow->getWidth(), arrowWidth);
  EXPECT_EQ(arrow->getHeight(), box->getHeight() - 2 * b);
  focusMove(box, MsgFocusDown);
  ASSERT_TRUE(box->isPaneShown());
  int16_t x = 0;
  int16_t y = 0;
  box->translateToScreen(x, y);
  FXPopup* pane = box->getPane();
  EXPECT_EQ(pane->getX(), x);
  EXPECT_EQ(pane->getY(), y + box->getHeight());
  EXPECT_EQ(pane->getWidth(), box->getWidth());
}

TEST_F(ComboTest, ColoursGoToFieldAndListAndAreReadFromTheField) {
  FXComboBox* box = combo(0, {u"a"});
  const uint32_t ownBack = box->getBackColor().getColor();
  box->setBackColor(FXColorValue(0xff112233));
  box->setTextColor(0xff445566);
  box->setSelBackColor(0xff778899);
  EXPECT_EQ(box->getBackColor().getColor(), ownBack);
  EXPECT_EQ(box->getTextField()->getBackColor().getColor(), 0xff112233u);
  EXPECT_EQ(box->getList()->getBackColor().getColor(), 0xff112233u);
  EXPECT_EQ(box->getList()->getTextColor(), 0xff445566u);
  EXPECT_EQ(box->getTextColor(), box->getTextField()->getForeColor());
  EXPECT_EQ(box->getTextColor(), 0xff445566u);
  EXPECT_EQ(box->getSelBackColor(), 0xff778899u);
}

TEST_F(ComboTest, ABoxWithAStaticOptionMakesTheFieldReadOnly) {
  FXComboBox* box = combo(0, {});
  EXPECT_TRUE(box->isEditable());
  box->setComboOptions(ComboBoxStatic | ComboBoxInsertLast);
  EXPECT_FALSE(box->isEditable());
  EXPECT_EQ(box->getComboOptions(), ComboBoxStatic | ComboBoxInsertLast);
  EXPECT_EQ(box->getList()->getScrollStyle(), 0x18000u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
