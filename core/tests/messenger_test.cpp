#include "core/messenger.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <string>
#include <vector>

#include "core/button_text.h"
#include "core/log.h"
#include "core/markup.h"
#include "core/message_catalogue.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace Processor;

std::string Utf8(const String& text) {
  std::string out;
  return text.toUTF8String(out);
}

class WithCatalogue : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }
};

using ButtonTextTest = WithCatalogue;

TEST_F(ButtonTextTest, JoinsTheLabelsOfTheButtonsInAscendingBitOrder) {
  const struct {
    uint32_t flags;
    uint32_t options;
    const char* text;
  } cases[] = {
      {0, 3, "None"},
      {kMessageError | kMessageOfferSuppress | kMessageLogFirst, 3, "None"},
      {kButtonOk | kButtonYes, 3, "Ok/Yes"},
      {kButtonOk | kButtonYes, 1, "OK/Yes"},
      {kButtonOk | kButtonYes, 0, "&OK/&Yes"},
      {kButtonCancel | kButtonRetry, 3, "Retry/Cancel"},
      {kButtonSkipAll, 3, "skip aLl"},
      {kButtonSkipAll, 1, "Skip All"},
      {kButtonContinue | kButtonAbort | kButtonNo, 3, "No/Abort/conTinue"},
      // Custom buttons and the default index have no label but still take a place.
      {kButtonOk | kButtonCustom0, 3, "Ok/"},
      {kButtonOk | (1u << kDefaultButtonShift), 3, "Ok/"},
      {kButtonCustom0 | kButtonCustom1 | kButtonCancel, 1, "//Cancel"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(ButtonSetText(c.flags, c.options)), c.text)
        << std::hex << c.flags << " options " << c.options;
  }
}

TEST_F(ButtonTextTest, EveryStandardButtonHasItsOwnLabelAndKey) {
  std::vector<char16_t> keys;
  for (uint32_t bit = kFirstButton; bit <= kLastButton; bit <<= 1) {
    if (bit & kCustomButtonMask) {
      EXPECT_EQ(ButtonLabelSlot(bit), -1);
      continue;
    }
    const String label = ButtonLabel(bit);
    ASSERT_FALSE(label.isEmpty()) << std::hex << bit;
    const int32_t marker = label.indexOf(u'&');
    ASSERT_GE(marker, 0) << Utf8(label);
    const char16_t key = label.charAt(marker + 1);
    Message message;
    message.flags = bit;
    EXPECT_EQ(ButtonForKey(message, key), bit) << Utf8(label);
    for (char16_t other : keys) EXPECT_NE(u_foldCase(other, 0), u_foldCase(key, 0)) << Utf8(label);
    keys.push_back(key);
  }
}

TEST_F(ButtonTextTest, KeysPickTheFirstMatchingButtonOfTheMessage) {
  const struct {
    uint32_t flags;
    const char16_t* custom;
    char16_t key;
    uint32_t button;
  } cases[] = {
      {kButtonYes | kButtonNo | kButtonCancel, u"", u'y', kButtonYes},
      {kButtonYes | kButtonNo | kButtonCancel, u"", u'N', kButtonNo},
      {kButtonYes | kButtonNo | kButtonCancel, u"", u'c', kButtonCancel},
      {kButtonYes | kButtonNo | kButtonCancel, u"", u'o', 0},  // OK is not offered
      {kButtonYes | kButtonNo | kButtonCancel, u"", u'&', 0},
      {kButtonCustom0 | kButtonCustom1, u"&Backup\tRe&store", u'S', kButtonCustom1},
      {kButtonCustom0 | kButtonCustom1, u"&Backup\tRe&store", u'b', kButtonCustom0},
      // A custom label is found by its bit, whichever custom buttons are shown.
      {kButtonCustom1, u"&Backup\tRe&store", u'b', 0},
      {kButtonCustom1, u"&Backup\tRe&store", u's', kButtonCustom1},
      {kButtonCustom3, u"a\tb\tc\t&Delete", u'd', kButtonCustom3},
      {kButtonCustom3, u"&Only one", u'o', 0},
      // A label without "&" has no key; one ending in "&" answers 0xFFFF.
      {kButtonCustom0 | kButtonCustom1, u"Plain\tEnd&", u'p', 0},
      {kButtonCustom0 | kButtonCustom1, u"Plain\tEnd&", 0xFFFF, kButtonCustom1},
      // The lower bit wins when two labels share a key.
      {kButtonOk | kButtonCustom0, u"&Open", u'o', kButtonOk},
      {kButtonCustom0 | kButtonCancel, u"&Copy", u'C', kButtonCustom0},
  };
  for (const auto& c : cases) {
    Message message;
    message.flags = c.flags;
    message.customLabels = String(c.custom);
    EXPECT_EQ(ButtonForKey(message, c.key), c.button)
        << std::hex << c.flags << " key " << uint32_t(c.key);
  }
}

TEST(ButtonTextWithoutCatalogueTest, UnknownBitsHaveNoLabel) {
  EXPECT_TRUE(ButtonLabel(0x1).isEmpty());
  EXPECT_TRUE(ButtonLabel(kButtonCustom2).isEmpty());
  EXPECT_TRUE(ButtonLabel(kButtonOk | kButtonYes).isEmpty());
}

TEST(StripMarkupTest, RemovesTagsAndWidensLeadingTabs) {
  const struct {
    const char16_t* text;
    const char16_t* plain;
  } cases[] = {
      {u"", u""},
      {u"<b>Disk 1</b> is full", u"Disk 1 is full"},
      {u"a<b<c>d", u"a<bd"},  // the span starts at the last "<"
      {u"5 > 3", u"5 > 3"},
      {u"open <tag", u"open <tag"},
      {u"<a href=x>link</a><br>", u"link"},
      {u"\tx", u"\t\tx"},
      {u"1234567\tx", u"1234567\t\tx"},
      {u"12345678\tx", u"12345678\tx"},
      {u"a\tb\tc", u"a\t\tb\t\tc"},
      {u"head line\n123456\tx", u"head line\n123456\t\tx"},  // the line feed counts
      {u"head line\n1234567\tx", u"head line\n1234567\tx"},
      {u"<b>1\tx", u"1\t\tx"},
      {u"<i>1234</i>\tx", u"1234\tx"},  // removed markup counts as scanned
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(StripMarkup(String(c.text))), Utf8(String(c.plain))) << Utf8(String(c.text));
  }
}

TEST(MessageLogLevelTest, FollowsTheKindAndTheCheckBoxBit) {
  const struct {
    uint32_t flags;
    int32_t level;
  } cases[] = {
      {kMessageError, kLogError},
      {kMessageInformation, kLogInformation},
      {kMessageQuestion, kLogWarning},
      {kMessageWarning, kLogWarning},
      {5, kLogDebug},
      {0, kLogDebug},
      {kMessageError | kMessageOfferSuppress, kLogDebug},
      {kMessageError | kMessageLogFirst | kButtonOk | kButtonCancel, kLogError},
  };
  for (const auto& c : cases) {
    Message message;
    message.flags = c.flags;
    EXPECT_EQ(MessageLogLevel(message), c.level) << std::hex << c.flags;
  }
}

// Collects what reaches the log while it lives, with the level lowered to debug.
class LogCapture {
 public:
  struct Line {
    int32_t level;
    uint16_t module;
    uint16_t number;
    std::string text;
  };

  LogCapture() : saved_level_(GetLogLevel()) {
    lines().clear();
    SetLogLevel(kLogDebug);
    AddLogCallback16(Collect);
  }
  ~LogCapture() {
    RemoveLogCallback16(Collect);
    SetLogLevel(saved_level_);
  }
  static std::vector<Line>& lines() {
    static std::vector<Line> captured;
    return captured;
  }

 private:
  static void Collect(int32_t level, uint16_t module, uint16_t number, const char16_t* text,
                      intptr_t, intptr_t) {
    lines().push_back({level, module, number, Utf8(String(text))});
  }

  int32_t saved_level_;
};

// A messenger that only logs; questions are answered elsewhere.
class LoggingMessenger : public Messenger {
 public:
  uint32_t Ask(const Message&) override { return 0; }
  void Post(std::unique_ptr<PostedCall>) override {}
  void CancelPosts() override {}
};

using MessengerLogTest = WithCatalogue;

TEST_F(MessengerLogTest, NotifyAndLogAnswerWriteTheQuestionWithItsButtons) {
  Message message;
  message.code = MakeMessageCode(1, 500);
  message.text = u"Cannot read sector 7.";
  message.details = u"Disk 2";
  message.flags = kMessageWarning | kMessageLogFirst | kButtonRetry | kButtonCancel;
  EXPECT_EQ(Utf8(MessageLogText(message)), "Cannot read sector 7.\nDisk 2\nButtons: Retry/Cancel");

  LogCapture capture;
  LoggingMessenger messenger;
  messenger.Notify(message);
  messenger.LogAnswer(message, kButtonRetry);
  message.flags = kMessageError | kMessageOfferSuppress;
  messenger.Notify(message);

  const auto& lines = LogCapture::lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, kLogWarning);
  EXPECT_EQ(lines[0].module, 1);
  EXPECT_EQ(lines[0].number, 500);
  EXPECT_EQ(lines[0].text, "Cannot read sector 7.\nDisk 2\nButtons: Retry/Cancel");
  EXPECT_EQ(lines[1].level, kLogInformation);
  EXPECT_EQ(lines[1].text, lines[0].text + "\n=> Retry");
  EXPECT_EQ(lines[2].level, kLogDebug);
  EXPECT_EQ(lines[2].text, "Cannot read sector 7.\nDisk 2\nButtons: None");

  SetLogLevel(kLogWarning);
  messenger.Notify(message);                // debug
  messenger.LogAnswer(message, kButtonOk);  // information
  EXPECT_EQ(lines.size(), 3u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
