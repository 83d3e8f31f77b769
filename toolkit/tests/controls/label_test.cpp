// The label: its text, tip, help and hot key; the placement of icon and text; the single-line
// cut; word wrap and its alignment; the queries; the hot key's focus hand-over.

#include "toolkit/controls/label.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/word_layout.h"
#include "toolkit/tests/controls/controls_fixture.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::ControlTest;
using controlstest::kAdvance;
using controlstest::kAltModifier;
using controlstest::kLineHeight;
using wintest::FocusableWindow;
using wintest::RecordingTarget;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

std::string narrow(const FXUnicodeString& string) {
  std::string result;
  for (int32_t i = 0; i < string.length(); ++i) result += char(string.unitAt(i));
  return result;
}

class LabelTest : public ControlTest {
 protected:
  FXLabel* label(const char16_t* units, uint32_t options = 0, int32_t width = 100,
                 int32_t height = 50, int32_t pad = 2) {
    return new FXLabel(top, text(units), nullptr, options, 0, 0, width, height, pad, pad, pad, pad);
  }
};

TEST_F(LabelTest, TextSplitsIntoShownTextTipAndHelpAndMarksTheHotKey) {
  struct Case {
    const char16_t* given;
    const char* shown;
    const char* tip;
    const char* help;
    char16_t hotLetter;
    int32_t underlined;
  } cases[] = {
      {u"&Save\ttip\thelp", "Save", "tip", "help", u's', 0},
      // A doubled "&" shows one; the underline stays on the letter the hot key binds.
      {u"Save && E&xit", "Save & Exit", "", "", u'x', 8},
      {u"E&&xit", "E&xit", "", "", 0, -1},
      {u"Fish && Chips\ttip", "Fish & Chips", "tip", "", 0, -1},
      {u"Plain", "Plain", "", "", 0, -1},
      {u"Tab\t&tip", "Tab", "&tip", "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(text(c.given)));
    FXLabel* made = label(c.given);
    EXPECT_EQ(narrow(made->getText()), c.shown);
    EXPECT_EQ(narrow(made->getTipText()), c.tip);
    EXPECT_EQ(narrow(made->getHelpText()), c.help);
    EXPECT_EQ(made->getHotKeyOffset(), c.underlined);
    if (c.hotLetter == 0) {
      EXPECT_EQ(made->getHotKey(), 0u);
      continue;
    }
    EXPECT_EQ(made->getHotKey() >> 16, uint32_t(kAltModifier));
    EXPECT_EQ(made->getHotKey() & 0xFFFF, uint32_t(c.hotLetter));
    EXPECT_EQ(made->getText().unitAt(c.underlined) | 0x20, c.hotLetter);
  }
}

TEST_F(LabelTest, SetTextWithOnlyTheMarkMovedChangesNothing) {
  FXLabel* made = label(u"Open");
  made->setText(text(u"&Open"));
  EXPECT_EQ(made->getHotKey(), 0u);
  EXPECT_EQ(made->getHotKeyOffset(), -1);
  made->setText(text(u"Cl&ose"));
  EXPECT_EQ(made->getHotKeyOffset(), 2);
  EXPECT_EQ(made->getHotKey() & 0xFFFF, uint32_t(u'o'));
}

// An icon of the given size, as a label holds it (not owned).
struct TestIcon {
  TestIcon(FXApp* application, int32_t width, int32_t height)
      : icon(application, nullptr, 0, 0, width, height) {}
  FXIcon icon;
};

TEST_F(LabelTest, IconAndTextTakeTheirPlacesByAlignmentAndPlacement) {
  // "AB" is 12 x 13; the icon 16 x 16; the label 100 x 50 with pads of 2, no border.
  constexpr uint32_t H = JustifyLeft | JustifyRight;
  constexpr uint32_t V = JustifyTop | JustifyBottom;
  struct Case {
    uint32_t options;
    int32_t iconPos;
    int32_t textPos;
  };
  const Case across[] = {
      {H | IconBeforeText, 2, 86},
      {H | IconAfterText, 82, 2},
      {H, 2, 2},
      {JustifyLeft | IconBeforeText, 2, 22},
      {JustifyLeft | IconAfterText, 18, 2},
      {JustifyLeft, 2, 2},
      {JustifyRight | IconBeforeText, 66, 86},
      {JustifyRight | IconAfterText, 82, 66},
      {JustifyRight, 82, 86},
      {IconBeforeText, 34, 54},
      {IconAfterText, 50, 34},
      {0, 42, 44},
      // Before wins over after.
      {IconBeforeText | IconAfterText, 34, 54},
  };
  const Case down[] = {
      {V | IconAboveText, 2, 35},
      {V | IconBelowText, 32, 2},
      {V, 2, 2},
      {JustifyTop | IconAboveText, 2, 18},
      {JustifyTop | IconBelowText, 15, 2},
      {JustifyTop, 2, 2},
      {JustifyBottom | IconAboveText, 19, 35},
      {JustifyBottom | IconBelowText, 32, 19},
      {JustifyBottom, 32, 35},
      {IconAboveText, 10, 26},
      {IconBelowText, 23, 10},
      {0, 17, 18},
      // Above wins over below.
      {IconAboveText | IconBelowText, 10, 26},
  };
  TestIcon icon(&application(), 16, 16);
  for (bool vertical : {false, true}) {
    for (const Case& c : vertical ? std::span<const Case>(down) : std::span<const Case>(across)) {
      SCOPED_TRACE(testing::Message()
                   << (vertical ? "down" : "across") << ", options 0x" << std::hex << c.options);
      FXLabel* made = label(u"AB", c.options);
      made->setIcon(&icon.icon);
      made->layoutContents(made->getWidth());
      EXPECT_EQ(vertical ? made->getIconY() : made->getIconX(), c.iconPos);
      EXPECT_EQ(vertical ? made->getTextY() : made->getTextX(), c.textPos);
    }
  }
}

TEST_F(LabelTest, TheGapBesideTheIconComesOnlyWithBothIconAndText) {
  TestIcon icon(&application(), 16, 16);
  FXLabel* iconOnly = label(u"", JustifyLeft | IconAfterText);
  iconOnly->setIcon(&icon.icon);
  iconOnly->layoutContents(iconOnly->getWidth());
  EXPECT_EQ(iconOnly->getIconX(), 2);
  EXPECT_EQ(iconOnly->getDefaultWidth(), 16 + 4);

  FXLabel* textOnly = label(u"AB", JustifyLeft | IconBeforeText);
  textOnly->layoutContents(textOnly->getWidth());
  EXPECT_EQ(textOnly->getTextX(), 2);
  EXPECT_EQ(textOnly->getDefaultWidth(), 12 + 4);

  FXLabel* both = label(u"AB", JustifyLeft | IconBeforeText);
  both->setIcon(&icon.icon);
  EXPECT_EQ(both->getDefaultWidth(), 16 + 4 + 12 + 4);
  EXPECT_EQ(both->getDefaultHeight(-1), 16 + 4);
  // Above and below stack without a gap.
  both->setIconPlacement(IconAboveText);
  EXPECT_EQ(both->getDefaultWidth(), 16 + 4);
  EXPECT_EQ(both->getDefaultHeight(-1), 16 + kLineHeight + 4);
}

TEST_F(LabelTest, OneLineShowsTheLongestPrefixStrictlyNarrowerThanTheRoom) {
  // Ten letters of 6 pixels; "..." is 18.
  struct Case {
    uint32_t style;
    int32_t room;
    int32_t shown;
    int32_t width;
    bool dots;
  } cases[] = {
      {LabelEllipsis, 60, 10, 60, false},  // as wide as the room: not cut
      {LabelEllipsis, 59, 6, 54, true},    // 36 < 59 - 18, 42 is not
      {LabelEllipsis, 54, 5, 48, true},    // 36 is not below 36
      {LabelCut, 59, 9, 54, false},
      {LabelCut, 54, 8, 48, false},
      {LabelCut | LabelEllipsis, 59, 6, 54, true},
      {LabelEllipsis, 10, 0, 18, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " room " << c.room);
    FXLabel* made = label(u"ABCDEFGHIJ", 0, c.room, 20, 0);
    made->setLabelStyle(c.style);
    made->layoutContents(c.room);
    EXPECT_EQ(made->getWordLayout(), nullptr);
    EXPECT_EQ(made->getShownLength(), c.shown);
    EXPECT_EQ(made->getTextWidth(), c.width);
    EXPECT_EQ((made->getLabelState() & LabelEllipsisShown) != 0, c.dots);
    EXPECT_EQ(made->getTextHeight(), kLineHeight);
  }
}

TEST_F(LabelTest, FitTextHalvesOverThePrefixes) {
  FXLabel* made = label(u"");
  const FXFont* font = made->getFont();
  const char16_t units[] = u"ABCDE";
  int32_t width = 5 * kAdvance;
  EXPECT_EQ(FXLabel::fitText(units, 5, width, font, 30, false), 5);
  EXPECT_EQ(width, 30);
  EXPECT_EQ(FXLabel::fitText(units, 5, width, font, 19, false), 3);
  EXPECT_EQ(width, 18);
  // The dots' 18 pixels leave 11: one letter.
  width = 5 * kAdvance;
  EXPECT_EQ(FXLabel::fitText(units, 5, width, font, 29, true), 1);
  EXPECT_EQ(width, 6);
  width = 1;
  EXPECT_EQ(FXLabel::fitText(units, 0, width, font, 0, false), 0);
}

TEST_F(LabelTest, TextWithALineFeedWrapsEvenInOneLineStyle) {
  FXLabel* made = label(u"AB\nCD", 0, 100, 50, 0);
  made->setLabelStyle(LabelEllipsis);
  made->layoutContents(100);
  ASSERT_NE(made->getWordLayout(), nullptr);
  EXPECT_EQ(made->getWordLayout()->getLines().size(), 2u);
  EXPECT_EQ(made->getTextHeight(), 2 * kLineHeight);
  EXPECT_EQ(made->getDefaultHeight(100), 2 * kLineHeight);
}

TEST_F(LabelTest, WrappedLinesAlignInsideTheWidestLine) {
  // At 40 pixels "AAA BB C" wraps into "AAA" (18) and "BB C" (24).
  struct Case {
    uint32_t options;
    std::vector<int32_t> offsets;
  } cases[] = {
      {0, {3, 0}},
      {JustifyLeft, {0, 0}},
      {JustifyRight, {6, 0}},
      // Right beats left.
      {JustifyLeft | JustifyRight, {6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "options 0x" << std::hex << c.options);
    FXLabel* made = label(u"AAA BB C", c.options, 40, 50, 0);
    made->layoutContents(40);
    ASSERT_NE(made->getWordLayout(), nullptr);
    std::vector<int32_t> offsets;
    for (const FXWordLayout::Line& line : made->getWordLayout()->getLines())
      offsets.push_back(line.x);
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(made->getTextWidth(), 24);
    EXPECT_EQ(made->getTextHeight(), 2 * kLineHeight);
    // The default size: the text on one line, or wrapped at a narrower width.
    EXPECT_EQ(made->getDefaultWidth(), 8 * kAdvance);
    EXPECT_EQ(made->getDefaultHeight(8 * kAdvance), kLineHeight);
    EXPECT_EQ(made->getDefaultHeight(40), 2 * kLineHeight);
  }
}

TEST_F(LabelTest, TipAndHelpAnswerOnlyWhileTheWindowAllowsThem) {
  FXLabel* made = label(u"Name\tthe tip\tthe help");
  RecordingTarget asker;
  struct Case {
    uint32_t identifier;
    uint32_t flag;
  } cases[] = {{FXWindow::IdQueryTip, FXWindow::FlagTip},
               {FXWindow::IdQueryHelp, FXWindow::FlagHelp}};
  for (const Case& c : cases) {
    asker.received.clear();
    made->setFlagBits(c.flag, false);
    EXPECT_EQ(made->handle(&asker, fxsel(MsgUpdate, c.identifier), nullptr), 0);
    EXPECT_TRUE(asker.received.empty());
    made->setFlagBits(c.flag, true);
    EXPECT_EQ(made->handle(&asker, fxsel(MsgUpdate, c.identifier), nullptr), 1);
    ASSERT_EQ(asker.received.size(), 1u);
    EXPECT_EQ(asker.received[0].type, uint32_t(MsgCommand));
    EXPECT_EQ(asker.received[0].identifier, uint32_t(FXWindow::IdSetStringValue));
  }
  // A new tip waits for the pointer to come in again; an empty one never answers.
  made->setTipText(text(u"new"));
  EXPECT_FALSE(made->getFlags() & FXWindow::FlagTip);
  made->setFlagBits(FXWindow::FlagTip, true);
  made->setTipText(FXUnicodeString());
  made->setFlagBits(FXWindow::FlagTip, true);
  EXPECT_EQ(made->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 0);
}

TEST_F(LabelTest, StringValueCommandsSetAndGetTheText) {
  FXLabel* made = label(u"Old");
  FXUnicodeString value = text(u"&New");
  EXPECT_EQ(made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetStringValue), &value), 1);
  FXUnicodeString got;
  EXPECT_EQ(made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetStringValue), &got), 1);
  EXPECT_EQ(narrow(got), "New");
}

TEST_F(LabelTest, EnabledTextShowsGlyphsOverTheBackgroundAndTheHotKeyUnderlined) {
  // At the left top: the first letter's ink is 5 columns from x 2, rows 4 to 11 (baseline 12);
  // its underline is row 13 under the letter's 6-pixel cell.
  FXLabel* made = label(u"&AB", JustifyLeft | JustifyTop, 100, 30);
  showShell();
  int16_t x = 0, y = 0;
  made->translateToScreen(x, y);
  const uint32_t background = screenColour(x + 90, y + 25);
  EXPECT_NE(screenColour(x + 2, y + 6), background);
  EXPECT_EQ(screenColour(x + 7, y + 6), background);
  EXPECT_EQ(screenColour(x + 2, y + 3), background);
  EXPECT_EQ(screenColour(x + 15, y + 6), background);
  EXPECT_NE(screenColour(x + 2, y + 13), background);
  EXPECT_NE(screenColour(x + 7, y + 13), background);
  EXPECT_EQ(screenColour(x + 8, y + 13), background);
  EXPECT_EQ(screenColour(x + 2, y + 12), background);
}

TEST_F(LabelTest, TheStreamFormFollowsTheFrameWithTextIconFontKeysColourTipAndHelp) {
  FXLabel* made = label(u"&Go\tT");
  made->changeTextColor(FXColorValue(0x00112233));
  // The font is the stream's container: a reference to it is object 0.
  FXObject* font = made->getFont();
  const fxtest::Bytes all = fxtest::savedBytes([&](FXStream& s) { made->save(s); }, font);
  const fxtest::Bytes framePart =
      fxtest::savedBytes([&](FXStream& s) { made->FXFrame::save(s); }, font);
  ASSERT_GE(all.size(), framePart.size());
  const fxtest::Bytes expected = {2,    0,    0,    0,    'G', 0, 'o', 0,  // text
                                  0,    0,    0,    0,                     // no icon
                                  0,    0,    0,    0x80,                  // the font, object 0
                                  'g',  0,    8,    0,                     // Alt+G
                                  0,    0,    0,    0,                     // underline under unit 0
                                  0x33, 0x22, 0x11, 0,    0,   0, 0,   0,  // colour and flags
                                  1,    0,    0,    0,    'T', 0,          // tip
                                  0,    0,    0,    0};                    // help
  EXPECT_EQ(fxtest::hexText(fxtest::Bytes(all.begin() + long(framePart.size()), all.end())),
            fxtest::hexText(expected));
}

// Two rows under the shell: a label before a composite that routes keys and holds a window that
// takes the focus; a label before a disabled focusable window and an enabled one.
class HotKeyFixture : public LabelTest {
 protected:
  void build(const char16_t* firstText) {
    first = label(firstText);
    box = new wintest::TestContainer(top, 0, 0, 80, 40, 40);
    field = new FocusableWindow(box, 0, 0, 0, 30, 10);
    second = label(u"&Code");
    disabled = new FocusableWindow(top, 0, 0, 60, 10, 10);
    disabled->disable();
    enabled = new FocusableWindow(top, 0, 0, 60, 10, 10);
  }
  FXLabel* first = nullptr;
  wintest::TestContainer* box = nullptr;
  FocusableWindow* field = nullptr;
  FXLabel* second = nullptr;
  FocusableWindow* disabled = nullptr;
  FocusableWindow* enabled = nullptr;
};

TEST_F(HotKeyFixture, AltLetterMovesTheFocusToTheNextWindowThatTakesIt) {
  build(u"&Name");
  showShell();
  typeKey('n', kAltModifier);
  EXPECT_EQ(top->getFocus(), box);
  EXPECT_EQ(box->getFocus(), field);
  typeKey('c', kAltModifier);
  EXPECT_EQ(top->getFocus(), enabled);
}

TEST_F(HotKeyFixture, TheHotKeyIsRegisteredWhileCreatedAndFollowsSetText) {
  build(u"Name");
  // Set before the label is created: registered at creation.
  first->setText(text(u"&Title"));
  showShell();
  typeKey('t', kAltModifier);
  EXPECT_EQ(box->getFocus(), field);
  field->killFocus();
  first->setText(text(u"&Other"));
  typeKey('t', kAltModifier);
  EXPECT_EQ(box->getFocus(), nullptr);
  typeKey('o', kAltModifier);
  EXPECT_EQ(box->getFocus(), field);
  // Destroyed, the label no longer answers its hot key.
  field->killFocus();
  first->destroy();
  typeKey('o', kAltModifier);
  EXPECT_EQ(box->getFocus(), nullptr);
}

using LabelDeathTest = LabelTest;

TEST_F(LabelDeathTest, ANullFontIsMisuse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FXLabel* made = label(u"A");
  EXPECT_DEATH(made->setFont(nullptr), "FXLabel::setFont: NULL font specified\\.");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
