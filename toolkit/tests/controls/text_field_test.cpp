// The text field as its user drives it: scripts of keys, clicks and focus changes against what
// the target hears, the text and the selection; verification, masking, scrolling, the stream.

#include "toolkit/controls/text_field.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "graphics/mouse.h"
#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/font.h"
#include "toolkit/tests/controls/text_field_fixture.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::TextFieldTest;

// One step of a user's script: type text, press a key, leave the field (Tab to the next one) or
// come back to it, or set the text from the program.
struct Step {
  enum Kind { Type, Enter, TabAway, ComeBack, SetText } kind;
  std::u16string text = {};
};

struct CommandScript {
  const char* name;
  uint32_t options;
  std::vector<Step> steps;
  size_t commands;
  std::u16string finalText;
};

class TextFieldScripts : public TextFieldTest {
 protected:
  void run(FXTextField* edited, FXTextField* other, const Step& step) {
    switch (step.kind) {
      case Step::Type:
        type(step.text);
        break;
      case Step::Enter:
        key(controlstest::kReturn);
        break;
      case Step::TabAway:
        key(controlstest::kTab, 0, u'\t');
        ASSERT_TRUE(other->hasFocus());
        break;
      case Step::ComeBack:
        clickAt(edited, 50, 12);
        ASSERT_TRUE(edited->hasFocus());
        break;
      case Step::SetText:
        edited->setText(FXUnicodeString::fromUtf16(step.text.c_str()));
        break;
    }
  }
};

TEST_F(TextFieldScripts, CommandsGoOutOncePerChangeOnEnterOrFocusLoss) {
  const std::vector<CommandScript> scripts = {
      {"enter after typing, then again", 0, {{Step::Type, u"ab"}, {Step::Enter}, {Step::Enter}},
       1, u"ab"},
      {"enter in an unchanged field", 0, {{Step::Enter}}, 0, u""},
      {"text set by the program is no edit",
       0,
       {{Step::SetText, u"xyz"}, {Step::Enter}, {Step::TabAway}},
       0,
       u"xyz"},
      {"focus loss after an edit, twice",
       0,
       {{Step::Type, u"q"}, {Step::TabAway}, {Step::ComeBack}, {Step::TabAway}},
       1,
       u"q"},
      {"enter, then focus loss", 0, {{Step::Type, u"q"}, {Step::Enter}, {Step::TabAway}}, 1, u"q"},
      {"no command on focus loss", TextFieldNoFocusCommand,
       {{Step::Type, u"q"}, {Step::TabAway}}, 0, u"q"},
      {"no command on focus loss, enter still sends", TextFieldNoFocusCommand,
       {{Step::Type, u"q"}, {Step::Enter}}, 1, u"q"},
  };
  for (const CommandScript& script : scripts) {
    SCOPED_TRACE(script.name);
    FXTextField* edited = field(0x1000 | script.options);
    FXTextField* other = field(0x1000, 150);
    showShell();
    clickAt(edited, 50, 12);
    target.received.clear();
    for (const Step& step : script.steps) run(edited, other, step);
    EXPECT_EQ(commandCount(), script.commands);
    EXPECT_EQ(text(edited), script.finalText);
    for (const wintest::Received& changed : target.ofType(MsgChanged))
      EXPECT_EQ(changed.identifier, 7u);
    delete edited;
    delete other;
  }
}

TEST_F(TextFieldTest, EveryEditTellsTheTargetTheNewText) {
  FXTextField* edited = field();
  showShell();
  clickAt(edited, 50, 12);
  type(u"ab");
  key(controlstest::kBackSpace);
  const std::vector<wintest::Received> changes = target.ofType(MsgChanged);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(changes.back().data)), u"a");
}

TEST_F(TextFieldTest, TabIntoAFieldSelectsItsTextAClickDoesNot) {
  FXTextField* first = field();
  FXTextField* second = field(0x1000, 150);
  second->setText(FXUnicodeString::fromUtf16(u"hello"));
  showShell();
  clickAt(first, 50, 12);
  key(controlstest::kTab, 0, u'\t');
  ASSERT_TRUE(second->hasFocus());
  EXPECT_TRUE(second->hasSelection());
  EXPECT_EQ(second->getAnchorPos(), 0);
  EXPECT_EQ(second->getCursorPos(), 5);
  // Typing replaces the selected text.
  type(u"x");
  EXPECT_EQ(text(second), u"x");

  second->setText(FXUnicodeString::fromUtf16(u"hello"));
  clickAt(first, 50, 12);
  clickAt(second, 3 + 2 * 6, 12);
  EXPECT_FALSE(second->hasSelection());
  EXPECT_EQ(second->getCursorPos(), 2);
}

TEST_F(TextFieldTest, DoubleClickSelectsAllAndShiftClickExtendsFromTheAnchor) {
  FXTextField* edited = field();
  edited->setText(FXUnicodeString::fromUtf16(u"abcdef"));
  showShell();
  clickAt(edited, 3 + 6, 12);
  clickAt(edited, 3 + 4 * 6, 12, controlstest::kShiftModifier);
  EXPECT_TRUE(edited->hasSelection());
  EXPECT_EQ(edited->getAnchorPos(), 1);
  EXPECT_EQ(edited->getCursorPos(), 4);

  clickAt(edited, 3 + 2 * 6, 12);
  EXPECT_FALSE(edited->hasSelection());
  clickAt(edited, 3 + 2 * 6, 12, 0, 10);
  EXPECT_TRUE(edited->hasSelection());
  EXPECT_EQ(edited->getAnchorPos(), 0);
  EXPECT_EQ(edited->getCursorPos(), 6);
}

TEST_F(TextFieldTest, NumberFieldsAcceptOnlyTheirGrammarAndRingForTheRest) {
  struct Case {
    uint32_t options;
    std::u16string candidate;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {TextFieldInteger, u"", true},
      {TextFieldInteger, u"-", true},
      {TextFieldInteger, u" 12 ", true},
      {TextFieldInteger, u"+7", true},
      {TextFieldInteger, u"\u0663\u0664", true},  // Arabic-Indic digits are decimal digits
      {TextFieldInteger, u"1-2", false},
      {TextFieldInteger, u"12a", false},
      {TextFieldInteger, u"1\u0131", false},   // dotless i, low byte '1'
      {TextFieldInteger, u"\u0A30", false},    // Gurmukhi ra, low byte '0'
      {TextFieldInteger, u"1\u0120", false},   // low byte a blank
      {TextFieldReal, u" -1.5e+3 ", true},
      {TextFieldReal, u".5", true},
      {TextFieldReal, u"1.2.3", false},
      {TextFieldReal, u"1e\u0131", false},
      {TextFieldLimited, u"abc", true},
      {TextFieldLimited, u"abcd", false},
  };
  FXTextField* edited = new FXTextField(top, 3, &target, 7, 0x1000, 10, 10, 100, 24);
  showShell();
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.candidate.begin(), test.candidate.end()));
    edited->setFieldStyle(test.options);
    edited->setText(FXUnicodeString());
    const size_t bells = bellsDuring([&] {
      edited->handle(edited, fxsel(MsgCommand, FXTextField::IdInsertString),
                     const_cast<char16_t*>(test.candidate.c_str()));
    });
    EXPECT_EQ(text(edited), test.accepted ? test.candidate : u"");
    EXPECT_EQ(bells, test.accepted ? 0u : 1u);
  }
}

TEST_F(TextFieldTest, TheTargetMayRejectWhatTheFieldAccepts) {
  FXTextField* edited = field();
  showShell();
  clickAt(edited, 50, 12);
  target.answer = 0;
  type(u"a");
  target.answer = 1;
  EXPECT_EQ(bellsDuring([&] {
              edited->handle(edited, fxsel(MsgCommand, FXTextField::IdInsertString),
                             const_cast<char16_t*>(u"b"));
            }),
            1u);
  EXPECT_EQ(text(edited), u"a");
}

TEST_F(TextFieldTest, ALimitedFieldStopsAtItsColumnsWhileDeletionsGoOn) {
  FXTextField* edited = new FXTextField(top, 3, &target, 7, 0x1000 | TextFieldLimited, 10, 10,
                                        100, 24);
  showShell();
  clickAt(edited, 50, 12);
  EXPECT_EQ(bellsDuring([&] { type(u"abcd"); }), 1u);
  EXPECT_EQ(text(edited), u"abc");
  key(controlstest::kBackSpace);
  key(controlstest::kHome);
  key(controlstest::kDelete);
  EXPECT_EQ(text(edited), u"b");
}

TEST_F(TextFieldTest, APasswordGivesOthersOnlyMaskCharacters) {
  FXTextField* secret = field(0x1000 | TextFieldPassword);
  FXTextField* other = field(0x1000, 150);
  showShell();
  clickAt(secret, 50, 12);
  type(u"abc");
  key('a', controlstest::kControlModifier, u'\x01');
  key('c', controlstest::kControlModifier, u'\x03');
  EXPECT_EQ(secret->getClipboardText(), FXUnicodeString::fromUtf16(u"\u25CF\u25CF\u25CF"));

  clickAt(other, 50, 12);
  key('v', controlstest::kControlModifier, u'\x16');
  EXPECT_EQ(text(other), u"\u25CF\u25CF\u25CF");

  // The primary selection, pasted with the middle button, is masked too.
  secret->selectRange(0, 2);
  other->setText(FXUnicodeString());
  FXUnicodeString primary;
  ASSERT_TRUE(other->getDNDText(FXChannelSelection, FXWindow::dragTypeString, primary));
  EXPECT_EQ(primary, FXUnicodeString::fromUtf16(u"\u25CF\u25CF"));
  EXPECT_EQ(text(secret), u"abc");
}

TEST_F(TextFieldTest, CutAndPasteMoveTextBetweenFields) {
  FXTextField* from = field();
  FXTextField* to = field(0x1000, 150);
  from->setText(FXUnicodeString::fromUtf16(u"hello"));
  to->setText(FXUnicodeString::fromUtf16(u"<>"));
  showShell();
  from->selectRange(1, 3);
  from->handle(from, fxsel(MsgCommand, FXTextField::IdCutSel), nullptr);
  EXPECT_EQ(text(from), u"ho");
  to->setCursorPos(1);
  to->handle(to, fxsel(MsgCommand, FXTextField::IdPasteSel), nullptr);
  EXPECT_EQ(text(to), u"<ell>");
  EXPECT_EQ(to->getCursorPos(), 4);
}

TEST_F(TextFieldTest, DraggingPastTheEdgeScrollsOnTheTimerUntilTheEnd) {
  // The timer reads the pointer itself, which synthetic records do not move: the field goes
  // where the pointer already is, 33 pixels past the text area's right end (97).
  int pointerX = 0, pointerY = 0;
  GrQueryPointer(&pointerX, &pointerY, nullptr);
  int32_t shellX = 0, shellY = 0;
  toScreen(top, shellX, shellY);
  FXTextField* edited = field(0x1000, pointerX - shellX - 130);
  edited->setText(FXUnicodeString::fromUtf16(u"0123456789abcdefghijklmnopqrstuvwxyzABCD"));
  showShell();
  clickAt(edited, 50, 12);
  key(controlstest::kHome);
  ASSERT_EQ(edited->getShift(), 0);
  pressAt(edited, 3 + 2 * 6, 12);
  moveTo(edited, 130, 12);
  // Each tick scrolls by the pointer's distance past the edge (33) until the end shows.
  const uint32_t speed = app->getScrollSpeed();
  std::vector<int32_t> shifts;
  for (int tick = 0; tick < 6; ++tick) {
    advanceMs(speed);
    shifts.push_back(edited->getShift());
  }
  EXPECT_EQ(shifts, (std::vector<int32_t>{-33, -66, -99, -132, -146, -146}));
  EXPECT_EQ(edited->getAnchorPos(), 2);
  EXPECT_EQ(edited->getCursorPos(), 40);
  EXPECT_TRUE(edited->hasSelection());
  releaseAt(edited, 130, 12);

  // Back inside, a drag only moves the selection's end.
  pressAt(edited, 50, 12);
  moveTo(edited, 80, 12);
  releaseAt(edited, 80, 12);
  advanceMs(speed * 3);
  EXPECT_EQ(edited->getShift(), -146);
  EXPECT_EQ(edited->getCursorPos(), edited->positionAtX(80));
}

TEST_F(TextFieldTest, TheMiddleButtonPastesThePrimarySelectionAtThePointer) {
  FXTextField* source = field();
  FXTextField* sink = field(0x1000, 150);
  source->setText(FXUnicodeString::fromUtf16(u"hello"));
  sink->setText(FXUnicodeString::fromUtf16(u"[]"));
  showShell();
  source->selectRange(1, 3);
  int32_t x = 3 + 6, y = 12;
  toScreen(sink, x, y);
  pointerTo(x, y);
  dispatchPointer(GrEventMiddlePress, sink, x, y, 5000);
  dispatchPointer(GrEventMiddleRelease, sink, x, y, 5000);
  EXPECT_EQ(text(sink), u"[ell]");
  EXPECT_EQ(text(source), u"hello");

  sink->allowEditing(false);
  EXPECT_EQ(bellsDuring([&] {
              dispatchPointer(GrEventMiddlePress, sink, x, y, 9000);
              dispatchPointer(GrEventMiddleRelease, sink, x, y, 9000);
            }),
            1u);
  EXPECT_EQ(text(sink), u"[ell]");
}

TEST_F(TextFieldTest, KeysTheFieldDoesNotTakeGoOnToItsParent) {
  struct Case {
    const char* name;
    uint32_t code;
    uint32_t state;
    std::u16string typed;
    int32_t handled;
  };
  const std::vector<Case> cases = {
      {"Ctrl+A", 0x61, FXStateControl, u"", 1},
      {"Ctrl+Shift+A", 0x41, FXStateControl | FXStateShift, u"", 0},
      {"Alt+x", 0x78, FXStateAlt, u"x", 0},
      {"Tab", 0xFF09, 0, u"\t", 0},
      {"Escape", 0xFF1B, 0, u"\x1b", 0},
      {"a control character", 0x09, 0, u"\t", 0},
      {"F1", 0xFFBE, 0, u"", 0},
      {"a letter", 0x61, 0, u"a", 1},
  };
  FXTextField* edited = field();
  showShell();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FXEvent event;
    event.type = MsgKeyPress;
    event.code = test.code;
    event.state = test.state;
    event.text = FXUnicodeString::fromUtf16(test.typed.c_str());
    EXPECT_EQ(edited->handle(edited, fxsel(MsgKeyPress, 0), &event), test.handled);
  }
  EXPECT_EQ(text(edited), u"a");
}

TEST_F(TextFieldTest, AReadOnlyFieldRingsForEditsAndKeepsItsText) {
  FXTextField* edited = field(0x1000 | TextFieldReadOnly);
  edited->setText(FXUnicodeString::fromUtf16(u"abc"));
  showShell();
  clickAt(edited, 50, 12);
  const size_t bells = bellsDuring([&] {
    type(u"x");
    key(controlstest::kBackSpace);
    key(controlstest::kReturn);
    key('v', controlstest::kControlModifier, u'\x16');
  });
  EXPECT_EQ(bells, 4u);
  EXPECT_EQ(text(edited), u"abc");
  EXPECT_EQ(commandCount(), 0u);
}

TEST_F(TextFieldTest, TheCursorAlwaysStaysInViewWhateverTheAlignment) {
  struct Case {
    const char* name;
    uint32_t alignment;
    bool right;
  };
  const std::vector<Case> cases = {
      {"left", TextFieldLeft, false},
      {"no alignment bit", 0, false},
      {"right", TextFieldRight, true},
      {"both bits", TextFieldLeft | TextFieldRight, true},
  };
  const std::u16string long40 = u"0123456789abcdefghijklmnopqrstuvwxyzABCD";
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FXTextField* edited = field(0x1000 | test.alignment);
    showShell();
    clickAt(edited, 50, 12);
    auto check = [&] {
      EXPECT_TRUE(edited->isPositionShown(edited->getCursorPos())) << edited->getCursorPos();
      if (test.right)
        EXPECT_GE(edited->getShift(), 0);
      else
        EXPECT_LE(edited->getShift(), 0);
    };
    for (char16_t unit : long40) {
      key(unit, 0, unit);
      check();
    }
    // 40 units of 6 in a room of 94.
    EXPECT_EQ(edited->getShift(), test.right ? 0 : 94 - 240);
    key(controlstest::kHome);
    check();
    EXPECT_EQ(edited->getShift(), test.right ? 240 - 94 : 0);
    for (int i = 0; i < 20; ++i) {
      key(controlstest::kRight);
      check();
    }
    key(controlstest::kEnd);
    check();
    for (int i = 0; i < 30; ++i) key(controlstest::kBackSpace);
    check();
    // Ten units fit: the text rests against its own edge again.
    EXPECT_EQ(edited->getShift(), 0);
    EXPECT_EQ(edited->xOfPosition(test.right ? 10 : 0), test.right ? 97 : 3);
    delete edited;
  }
}

TEST_F(TextFieldTest, APositionIsTheNearestUnitBoundary) {
  struct Case {
    uint32_t options;
    int32_t x;
    int32_t position;
  };
  // "abcdef", 6 pixels a unit: left-aligned from 3, right-aligned ending at 97.
  const std::vector<Case> cases = {
      {TextFieldLeft, -5, 0},  {TextFieldLeft, 5, 0},   {TextFieldLeft, 6, 1},
      {TextFieldLeft, 11, 1},  {TextFieldLeft, 12, 2},  {TextFieldLeft, 200, 6},
      {TextFieldRight, 99, 6}, {TextFieldRight, 95, 6}, {TextFieldRight, 94, 5},
      {TextFieldRight, 89, 5}, {TextFieldRight, 88, 4}, {TextFieldRight, 10, 0},
      {TextFieldPassword, 5, 0}, {TextFieldPassword, 6, 1},
  };
  FXTextField* edited = field();
  edited->setText(FXUnicodeString::fromUtf16(u"abcdef"));
  showShell();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.x);
    edited->setAlignment(test.options & TextFieldAlignmentMask);
    edited->setFieldStyle(test.options & TextFieldStyleMask);
    edited->layout();
    EXPECT_EQ(edited->positionAtX(test.x), test.position);
    EXPECT_EQ(edited->positionAtX(edited->xOfPosition(test.position)), test.position);
  }
}

TEST_F(TextFieldTest, SetTextPullsCursorAndAnchorBackWithoutTellingTheTarget) {
  FXTextField* edited = field();
  edited->setText(FXUnicodeString::fromUtf16(u"abcdef"));
  showShell();
  edited->selectRange(2, 4);
  edited->setText(FXUnicodeString::fromUtf16(u"ab"));
  EXPECT_EQ(edited->getAnchorPos(), 2);
  EXPECT_EQ(edited->getCursorPos(), 2);
  EXPECT_FALSE(edited->hasSelection());
  EXPECT_TRUE(target.received.empty() || target.ofType(MsgChanged).empty());
  EXPECT_EQ(target.ofType(MsgCommand).size(), 0u);
}

TEST_F(TextFieldTest, AnIntegerFieldShowsIntegersWithoutGroupSeparators) {
  FXTextField* number = field(0x1000 | TextFieldInteger);
  FXTextField* plain = field(0x1000, 150);
  int32_t value = 1234567;
  number->handle(&target, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  plain->handle(&target, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  EXPECT_EQ(text(number), u"1234567");
  EXPECT_EQ(text(plain), u"1,234,567");
  int32_t back = 0;
  number->handle(&target, fxsel(MsgCommand, FXWindow::IdGetIntValue), &back);
  EXPECT_EQ(back, 1234567);
  value = INT_MIN;
  number->handle(&target, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  EXPECT_EQ(text(number), u"-2147483648");
}

TEST_F(TextFieldTest, TheCursorBlinksOnlyInAnEditableFieldWithTheFocus) {
  FXTextField* editable = field();
  FXTextField* readOnly = field(0x1000 | TextFieldReadOnly, 150);
  showShell();
  const uint32_t blink = app->getBlinkSpeed();
  clickAt(editable, 50, 12);
  EXPECT_TRUE(editable->getFlags() & FXWindow::FlagCaret);
  advanceMs(blink);
  EXPECT_FALSE(editable->getFlags() & FXWindow::FlagCaret);
  advanceMs(blink);
  EXPECT_TRUE(editable->getFlags() & FXWindow::FlagCaret);

  clickAt(readOnly, 50, 12);
  EXPECT_FALSE(editable->getFlags() & FXWindow::FlagCaret);
  for (int i = 0; i < 3; ++i) {
    advanceMs(blink);
    EXPECT_FALSE(readOnly->getFlags() & FXWindow::FlagCaret);
    EXPECT_FALSE(editable->getFlags() & FXWindow::FlagCaret);
  }
}

TEST_F(TextFieldTest, EditingSwitchesKeepTheConstructorsCursorRule) {
  struct Case {
    uint32_t options;
    uint32_t cursor;
  };
  const std::vector<Case> cases = {
      {0x1000, 2}, {0x1000 | TextFieldNoFocus, 0}, {0x1000 | TextFieldNoClickEdit, 0}};
  for (const Case& test : cases) {
    FXTextField* edited = field(test.options);
    EXPECT_EQ(edited->getDefaultCursor(), app->getCursor(test.cursor));
    edited->allowEditing(false);
    EXPECT_FALSE(edited->canEdit());
    edited->allowEditing(true);
    EXPECT_TRUE(edited->canEdit());
    EXPECT_EQ(edited->getDefaultCursor(), app->getCursor(test.cursor));
    EXPECT_EQ(edited->getDragCursor(), app->getCursor(test.cursor));
    delete edited;
  }
}

TEST_F(TextFieldTest, TheStreamFormKeepsTheFieldButNeverAPassword) {
  for (const uint32_t style : {0u, TextFieldPassword}) {
    FXTextField* made = field(0x1000 | style);
    made->setText(FXUnicodeString::fromUtf16(u"pw"));
    made->setHelpText(FXUnicodeString::fromUtf16(u"H"));
    made->setTipText(FXUnicodeString::fromUtf16(u"T"));
    made->setForeColor(0x00112233);
    FXObject* font = made->getFont();
    const fxtest::Bytes all = fxtest::savedBytes([&](FXStream& s) { made->save(s); }, font);
    const fxtest::Bytes framePart =
        fxtest::savedBytes([&](FXStream& s) { made->FXFrame::save(s); }, font);
    ASSERT_GE(all.size(), framePart.size());
    fxtest::Bytes contents = {2, 0, 0, 0, 'p', 0, 'w', 0};
    if (style) contents = {0, 0, 0, 0};
    fxtest::Bytes expected = contents;
    // The font, object 0, then the text colour's word (its flag word follows).
    const fxtest::Bytes rest = {0, 0, 0, 0x80, 0x33, 0x22, 0x11, 0};
    expected.insert(expected.end(), rest.begin(), rest.end());
    const fxtest::Bytes own(all.begin() + long(framePart.size()), all.end());
    ASSERT_EQ(own.size(), expected.size() + 4 + 16 + 4 + 6 + 6);
    EXPECT_EQ(fxtest::hexText(fxtest::Bytes(own.begin(), own.begin() + long(expected.size()))),
              fxtest::hexText(expected));
    const fxtest::Bytes tail(own.end() - 16, own.end());
    EXPECT_EQ(fxtest::hexText(tail), fxtest::hexText({20, 0, 0, 0, 1, 0, 0, 0, 'H', 0, 1, 0,
                                                      0, 0, 'T', 0}));
    delete made;
  }
}

TEST_F(TextFieldTest, UpdateQueriesAnswerTheSenderNotTheTarget) {
  FXTextField* edited = field();
  wintest::RecordingTarget sender;
  sender.answer = 1;
  edited->handle(&sender, fxsel(MsgUpdate, FXTextField::IdToggleEditable), nullptr);
  edited->handle(&sender, fxsel(MsgCommand, FXTextField::IdToggleOverstrike), nullptr);
  edited->handle(&sender, fxsel(MsgUpdate, FXTextField::IdToggleOverstrike), nullptr);
  std::vector<uint32_t> ids;
  for (const wintest::Received& r : sender.received) ids.push_back(r.identifier);
  EXPECT_EQ(ids, (std::vector<uint32_t>{FXWindow::IdCheck, FXWindow::IdShow, FXWindow::IdEnable,
                                        FXWindow::IdCheck, FXWindow::IdShow,
                                        FXWindow::IdEnable}));
  EXPECT_TRUE(target.received.empty());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
