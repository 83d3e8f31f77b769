// The archive media's questions asked from a reader's thread: the box is shown under the GUI
// lock while the GUI thread dispatches, with the text, kind and buttons of each event type, and
// the answer goes back to the reader.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <unicode/locid.h>

#include "app/bridge/archive_callback.h"
#include "diskadmin/pending_dialogs.h"
#include "diskadmin/tests/da_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::catalogueText;

class ArchiveCallbackTest : public datest::DaTest {
 protected:
  // The reader's question from a worker, as a volume reader asks it; the answer it gets.
  int askFromReader(uint32_t number, int32_t type) {
    int answer = -1;
    std::unique_ptr<MultiFileArchiveCallBack> callback = createArchiveCallBack(&da());
    onWorker([&] { answer = callback->Ask(number, type); });
    return answer;
  }
};

struct EventCase {
  int32_t type;
  uint32_t number;
  uint32_t pressed;
  int expected;
  uint32_t kind;
  std::u16string text;
};

// The number goes in as an integer: in a locale that groups digits, 1234 is grouped.
TEST_F(ArchiveCallbackTest, EachEventTypeAsksWithItsTextKindAndButtons) {
  const icu::Locale previous = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale::getUS(), status);
  // The pattern with its one field replaced by the number as the locale writes it.
  auto filled = [](int slot, const std::u16string& number) {
    std::u16string text = catalogueText(slot);
    const size_t field = text.find(u"{0");
    EXPECT_NE(field, std::u16string::npos) << slot;
    if (field != std::u16string::npos)
      text.replace(field, text.find(u'}', field) - field + 1, number);
    return text;
  };
  auto withNumber = [&](const std::u16string& number) { return filled(2529, number); };
  const EventCase cases[] = {
      {1, 2, 0x40, 0, 1, catalogueText(2522) + withNumber(u"2")},
      {13, 3, 0x2, 15, 1, catalogueText(2510) + withNumber(u"3")},
      {16, 4, 0x40, 0, 1, catalogueText(2512)},
      {17, 5, 0x40, 0, 2, filled(2519, u"5")},
      {19, 1, 0x40, 0, 1, catalogueText(2508) + withNumber(u"1")},
      {25, 1234, 0x40, 0, 1, catalogueText(2526) + withNumber(u"1,234")},
      {-3, 7, 2, 15, 1, catalogueText(2526) + withNumber(u"7")},
      {0, 8, 0x40, 0, 1, withNumber(u"8")},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.type);
    answerBox = [&](const datest::AskedBox&) { return c.pressed; };
    EXPECT_EQ(askFromReader(c.number, c.type), c.expected);
    const datest::AskedBox box = askedBoxes().back();
    EXPECT_EQ(box.kind, c.kind);
    EXPECT_EQ(box.buttons, 0x42u);
    EXPECT_EQ(box.text, c.text);
  }
  for (int32_t slot = 2508; slot <= 2529; ++slot)
    EXPECT_FALSE(catalogueText(slot).empty()) << slot;
  icu::Locale::setDefault(previous, status);
}

TEST_F(ArchiveCallbackTest, EveryAnswerButGoOnGivesUp) {
  for (uint32_t pressed : {0x2u, 0x1u, 0x0u, 0x42u, 0x40u | 0x2000u}) {
    SCOPED_TRACE(pressed);
    answerBox = [&](const datest::AskedBox&) { return pressed; };
    EXPECT_EQ(askFromReader(1, 4), StowlineArchiveCallBack::GiveUp);
  }
}

// With the pending dialog up, the question stands over it and its clock stops while it is asked.
TEST_F(ArchiveCallbackTest, ThePendingDialogsClockIsPausedAroundTheQuestion) {
  ASSERT_TRUE(da().showPendingDialog());
  FXVDaPendingDialog* pending = da().getPendingDialog();
  ASSERT_NE(pending, nullptr);
  bool pausedWhileAsked = false;
  answerBox = [&](const datest::AskedBox&) {
    pausedWhileAsked = pending->isClockPaused();
    return 0x40u;
  };
  EXPECT_EQ(askFromReader(2, 4), StowlineArchiveCallBack::GoOn);
  EXPECT_TRUE(pausedWhileAsked);
  EXPECT_FALSE(pending->isClockPaused());
  da().closePendingDialog();
}

TEST_F(ArchiveCallbackTest, WithoutAnApplicationTheReaderGivesUp) {
  StowlineArchiveCallBack callback(nullptr);
  EXPECT_EQ(callback.Ask(1, 4), StowlineArchiveCallBack::GiveUp);
  FXUnicodeString text = FXUnicodeString::fromUtf16(u"left over");
  callback.eventText(0, text);
  EXPECT_TRUE(text.empty());
  callback.eventText(7, text);
  EXPECT_EQ(datest::text(text), catalogueText(2518));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
