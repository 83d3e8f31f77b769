// The menu command: its text fields and accelerator (the key in the table of the window that owns
// the pane, working with no pane open, gone with the command), the ways of choosing it, its marks
// as messages set them, and entries that a target greys or hides as the pane opens.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/core/accel_table.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/draw/font.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/tests/menus/menu_command_fixture.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using menutest::UpdatingTarget;
using wintest::RecordingTarget;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

constexpr uint32_t ControlS = 0x40073;
constexpr uint32_t SaveId = 300;

class MenuCommandTest : public menutest::MenuEntriesTest {
 protected:
  FXMenuCommand* command(const char16_t* label, FXObject* target = nullptr,
                         uint32_t options = 0) {
    return new FXMenuCommand(pane, text(label), nullptr, target, SaveId, options);
  }
  size_t fired(const RecordingTarget& target) {
    size_t count = 0;
    for (const auto& message : target.ofType(MsgCommand)) count += message.identifier == SaveId;
    return count;
  }
};

TEST_F(MenuCommandTest, ThreeFieldsGiveTheLabelTheAcceleratorTextAndKeyAndTheHelpButNoTip) {
  FXMenuCommand* save = command(u"Save\tCtrl+S\thelp");
  createAll();
  save->resize(save->getDefaultWidth(), save->getDefaultHeight(-1));
  save->layout();
  EXPECT_EQ(save->getText(), text(u"Save"));
  EXPECT_EQ(save->getAccelText(), text(u"Ctrl+S"));
  EXPECT_EQ(save->getHelpText(), text(u"help"));
  EXPECT_TRUE(save->getTipText().empty());
  EXPECT_EQ(save->getAccelKey(), ControlS);
  const FXFont* font = save->getFont();
  const int32_t accelWidth = font->getTextWidth(text(u"Ctrl+S"));
  const FXRectangle accel = save->getAccelRect();
  EXPECT_EQ(accel.x, save->getTextX() + save->getTextWidth() + 8);
  EXPECT_EQ(accel.y, save->getTextY());
  EXPECT_EQ(accel.w, accelWidth);
  EXPECT_EQ(accel.h, font->getFontHeight());
  // The 22-pixel mark column, the gap of 4, the label, 8 and the accelerator, within the pads.
  EXPECT_EQ(save->getTextX(), 2 + 22 + 4);
  EXPECT_EQ(save->getDefaultWidth(), 2 + 22 + 4 + save->getTextWidth() + 8 + accelWidth + 16);
  // Plain text: no accelerator, no extra width.
  FXMenuCommand* plain = command(u"Open");
  EXPECT_EQ(plain->getAccelKey(), 0u);
  EXPECT_EQ(plain->getDefaultWidth(), 2 + 22 + 4 + font->getTextWidth(text(u"Open")) + 16);
  // The menu font; the default entry takes the bold one and the default flag.
  EXPECT_EQ(plain->getFont(), application().getFont(2));
  EXPECT_FALSE(plain->isDefault());
  FXMenuCommand* bold = command(u"Open", nullptr, MenuCommandDefault);
  EXPECT_EQ(bold->getFont(), application().getFont(3));
  EXPECT_TRUE(bold->isDefault());
}

TEST_F(MenuCommandTest, TheKeyGoesToTheNearestTableFromThePanesOwnerUpAndLeavesWithTheCommand) {
  struct Case {
    const char* name;
    bool ownerHasTable;
  };
  const Case cases[] = {{"an owner without a table: the main window's", false},
                        {"an owner with a table: its own", true}};
  auto* inner = container(shell, 0, 0, 50, 50);
  for (const Case& c : cases) {
    FXAccelTable innerTable;
    inner->setAccelTable(c.ownerHasTable ? &innerTable : nullptr);
    auto* innerPane = new FXMenuPane(inner, 0);
    auto* save = new FXMenuCommand(innerPane, text(u"&Save\tCtrl+S"), nullptr, nullptr, SaveId);
    createAll();
    innerPane->create();
    FXAccelTable& expected = c.ownerHasTable ? innerTable : mainTable;
    FXAccelTable& other = c.ownerHasTable ? mainTable : innerTable;
    EXPECT_EQ(expected.targetForKey(ControlS), save) << c.name;
    EXPECT_FALSE(other.hasKey(ControlS)) << c.name;
    // The hot key stays in the pane's own table and leaves it with the command.
    const uint32_t hotKey = save->getHotKey();
    ASSERT_NE(hotKey, 0u);
    EXPECT_EQ(innerPane->getAccelTable()->targetForKey(hotKey), save) << c.name;
    EXPECT_FALSE(expected.hasKey(hotKey)) << c.name;
    save->destroy();
    EXPECT_FALSE(expected.hasKey(ControlS)) << c.name;
    EXPECT_FALSE(innerPane->getAccelTable()->hasKey(hotKey)) << c.name;
    save->create();
    delete save;
    EXPECT_FALSE(expected.hasKey(ControlS)) << c.name;
    delete innerPane;
    inner->setAccelTable(nullptr);
  }
}

TEST_F(MenuCommandTest, TheAcceleratorFiresWithNoPaneOpenOnlyWhileEnabled) {
  RecordingTarget target;
  FXMenuCommand* save = command(u"Save\tCtrl+S\thelp", &target);
  createAll();
  core().focusWindow = shell;
  ASSERT_FALSE(pane->isShown());
  dispatchKey(GrEventKeyPress, 's', 0, FXStateControl, 's');
  EXPECT_EQ(fired(target), 1u);
  save->disable();
  dispatchKey(GrEventKeyPress, 's', 0, FXStateControl, 's');
  EXPECT_EQ(fired(target), 1u);
  // The data is the command's user data.
  int value = 0;
  save->setUserData(&value);
  save->enable();
  dispatchKey(GrEventKeyPress, 's', 0, FXStateControl, 's');
  ASSERT_EQ(fired(target), 2u);
  EXPECT_EQ(target.ofType(MsgCommand).back().data, &value);
  core().focusWindow = nullptr;
}

TEST_F(MenuCommandTest, ChoosingClosesThePaneThenTellsTheTarget) {
  struct Case {
    const char* name;
    bool enabled;
    bool highlighted;
    uint32_t type;
    uint32_t identifier;
    uint32_t key;
    int32_t answer;
    size_t fires;
    bool closes;
  };
  const Case cases[] = {
      {"release while highlighted", true, true, MsgLeftButtonRelease, 0, 0, 1, 1, true},
      {"release not highlighted: closes only", true, false, MsgLeftButtonRelease, 0, 0, 1, 0,
       true},
      {"release while disabled", false, true, MsgLeftButtonRelease, 0, 0, 0, 0, false},
      {"Return", true, true, MsgKeyPress, 0, KeyReturn, 1, 1, true},
      {"keypad Enter", true, false, MsgKeyPress, 0, KeyKeypadEnter, 1, 1, true},
      {"another key", true, true, MsgKeyPress, 0, 'x', 0, 0, false},
      {"Return while disabled", false, true, MsgKeyPress, 0, KeyReturn, 0, 0, false},
      {"hot key", true, true, MsgKeyPress, FXWindow::IdHotKey, 0, 1, 1, true},
      {"hot key while disabled: taken, nothing done", false, true, MsgKeyPress,
       FXWindow::IdHotKey, 0, 1, 0, false},
      {"press while enabled", true, true, MsgLeftButtonPress, 0, 0, 1, 0, false},
      {"press while disabled", false, true, MsgLeftButtonPress, 0, 0, 0, 0, false},
  };
  RecordingTarget target;
  FXMenuCommand* save = command(u"Save", &target);
  createAll();
  for (const Case& c : cases) {
    target.received.clear();
    openPane();
    if (c.enabled)
      save->enable();
    else
      save->disable();
    save->handle(pane, fxsel(c.highlighted ? MsgActivate : MsgDeactivate, 0), nullptr);
    FXEvent event;
    event.code = c.key;
    EXPECT_EQ(save->handle(&application(), fxsel(c.type, c.identifier), &event), c.answer)
        << c.name;
    EXPECT_EQ(fired(target), c.fires) << c.name;
    EXPECT_EQ(pane->isShown(), !c.closes) << c.name;
    if (pane->isShown()) pane->popdown();
    releaseGrabs();
  }
}

TEST_F(MenuCommandTest, TheArrowKeysPassOverHiddenAndDisabledEntries) {
  UpdatingTarget disabling;
  disabling.answer = UpdatingTarget::Answer::Disable;
  FXMenuCommand* open = command(u"Open");
  command(u"Print", &disabling);
  command(u"Close", &disabling, MenuCommandHideDisabled);
  new FXMenuSeparator(pane);
  FXMenuCommand* quit = command(u"Quit");
  createAll();
  openPane();
  const FXWindow* expected[] = {open, quit, open, quit};
  for (const FXWindow* highlighted : expected) {
    dispatchKey(GrEventKeyPress, 0xFF54);
    EXPECT_EQ(pane->getActiveChild(), highlighted);
  }
  dispatchKey(GrEventKeyPress, 0xFF52);
  EXPECT_EQ(pane->getActiveChild(), open);
}

TEST_F(MenuCommandTest, MarksFollowTheCheckMessagesAndAreReadBack) {
  struct Case {
    const char* name;
    uint32_t identifier;
    std::function<void*()> data;
    bool checked;
    bool radio;
  };
  int32_t one = 1;
  int32_t zero = 0;
  const Case cases[] = {
      {"check", FXWindow::IdCheck, [] { return nullptr; }, true, false},
      {"radio", FXWindow::IdCheckRadio, [] { return nullptr; }, true, true},
      {"uncheck", FXWindow::IdUncheck, [] { return nullptr; }, false, true},
      {"unradio", FXWindow::IdUncheckRadio, [] { return nullptr; }, false, false},
      {"set value 1", FXWindow::IdSetValue, [] { return reinterpret_cast<void*>(1); }, true,
       false},
      {"set value 0", FXWindow::IdSetValue, [] { return nullptr; }, false, false},
      {"set int 1", FXWindow::IdSetIntValue, [&] { return &one; }, true, false},
      {"set int 0", FXWindow::IdSetIntValue, [&] { return &zero; }, false, false},
  };
  FXMenuCommand* option = command(u"Wrap");
  for (const Case& c : cases) {
    EXPECT_EQ(option->handle(&application(), fxsel(MsgCommand, c.identifier), c.data()), 1)
        << c.name;
    EXPECT_EQ(option->isChecked(), c.checked) << c.name;
    EXPECT_EQ(option->isRadioChecked(), c.radio) << c.name;
    int32_t read = -1;
    option->handle(&application(), fxsel(MsgCommand, FXWindow::IdGetIntValue), &read);
    EXPECT_EQ(read, c.checked ? 1 : 0) << c.name;
  }
}

TEST_F(MenuCommandTest, HideDisabledHidesWhatTheTargetDisablesAndThePaneShrinks) {
  UpdatingTarget enabling;
  UpdatingTarget disabling;
  disabling.answer = UpdatingTarget::Answer::Disable;
  command(u"Open", &enabling);
  FXMenuCommand* hiding = command(u"Close", &disabling, MenuCommandHideDisabled);
  FXMenuCommand* greyed = command(u"Print", &disabling);
  createAll();
  disabling.answer = UpdatingTarget::Answer::Enable;
  openPane();
  const int32_t fullHeight = pane->getHeight();
  EXPECT_TRUE(hiding->isShown());
  pane->popdown();

  disabling.answer = UpdatingTarget::Answer::Disable;
  openPane();
  EXPECT_FALSE(hiding->isShown());
  EXPECT_FALSE(hiding->isEnabled());
  EXPECT_TRUE(greyed->isShown());
  EXPECT_FALSE(greyed->isEnabled());
  EXPECT_EQ(pane->getHeight(), fullHeight - hiding->getDefaultHeight(-1));
  pane->popdown();

  // Enabled again, it comes back.
  disabling.answer = UpdatingTarget::Answer::Enable;
  openPane();
  EXPECT_TRUE(hiding->isShown());
  EXPECT_TRUE(hiding->isEnabled());
  EXPECT_EQ(pane->getHeight(), fullHeight);
}

TEST_F(MenuCommandTest, APaneWhoseEntriesAllHideStillOpensAtItsDefaultSize) {
  UpdatingTarget silent;
  silent.answer = UpdatingTarget::Answer::Silent;
  FXMenuCommand* first = command(u"Open", &silent, MenuAutoHide);
  FXMenuCommand* second = command(u"Close", &silent, MenuAutoHide);
  createAll();
  openPane();
  EXPECT_FALSE(first->isShown());
  EXPECT_FALSE(second->isShown());
  ASSERT_TRUE(pane->isShown());
  const int32_t width = pane->getDefaultWidth();
  EXPECT_GT(width, 0);
  EXPECT_EQ(pane->getWidth(), width);
  EXPECT_EQ(pane->getHeight(), pane->getDefaultHeight(width));
}

TEST_F(MenuCommandTest, ThePressLookUnderlinesInsteadOfFillingTheSelectionColour) {
  struct Case {
    const char* name;
    uint32_t options;
    bool underlined;
    bool selectionShown;
  };
  const Case cases[] = {{"plain", 0, false, true},
                        {"pressed look", MenuCommandPressLook, true, false}};
  for (const Case& c : cases) {
    FXMenuCommand* entry = command(u"Save", nullptr, c.options);
    entry->setSelBackColor(0xFF0000FFu);
    createAll();
    entry->create();
    openPane();
    entry->handle(pane, fxsel(MsgActivate, 0), nullptr);
    walk();
    EXPECT_EQ((entry->getLabelState() & LabelUnderlineAll) != 0, c.underlined) << c.name;
    bool selection = false;
    int16_t x = 0;
    int16_t y = 0;
    entry->translateToScreen(x, y);
    for (int32_t row = 0; row < entry->getHeight(); ++row)
      for (int32_t column = 0; column < entry->getWidth(); ++column)
        selection = selection || screenColour(x + column, y + row) == 0x0000FFu;
    EXPECT_EQ(selection, c.selectionShown) << c.name;
    entry->handle(pane, fxsel(MsgDeactivate, 0), nullptr);
    EXPECT_EQ(entry->getLabelState() & LabelUnderlineAll, 0u) << c.name;
    pane->popdown();
    delete entry;
  }
}

void appendText(fxtest::Bytes& bytes, const char* ascii) {
  const std::string units(ascii);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(units.size() >> shift));
  for (const char unit : units) bytes.insert(bytes.end(), {uint8_t(unit), 0});
}

void appendWord(fxtest::Bytes& bytes, uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(word >> shift));
}

TEST_F(MenuCommandTest, TheStreamFormIsTheWindowThenTheCaptionFieldsThenTheAccelerator) {
  FXMenuCommand* save = command(u"Save\tCtrl+S\thelp");
  // The font is the stream's container: a reference to it is object 0.
  FXObject* font = save->getFont();
  const fxtest::Bytes all = fxtest::savedBytes([&](FXStream& s) { save->save(s); }, font);
  const fxtest::Bytes windowPart =
      fxtest::savedBytes([&](FXStream& s) { save->FXWindow::save(s); }, font);
  ASSERT_GE(all.size(), windowPart.size());
  fxtest::Bytes expected;
  appendText(expected, "Save");
  appendText(expected, "help");
  appendWord(expected, 0);           // no icon
  appendWord(expected, 0x80000000);  // the font, object 0
  appendWord(expected, 0xFFFFFFFF);  // no hot-key letter
  appendWord(expected, 0);           // no hot key
  // The application's fore, selection back and fore, hilite and shadow colours, with their flags.
  for (const int32_t number : {6, 7, 8, 2, 3}) {
    appendWord(expected, application().getColor(number).getColor());
    appendWord(expected, application().getColor(number).getFlags());
  }
  appendText(expected, "Ctrl+S");
  appendWord(expected, ControlS);
  EXPECT_EQ(fxtest::hexText(fxtest::Bytes(all.begin() + long(windowPart.size()), all.end())),
            fxtest::hexText(expected));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
