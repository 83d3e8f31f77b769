// The texts composed for message boxes: a core message with its code and severity, and the about
// box's product line with the edition words in their fixed order.

#include <gtest/gtest.h>

#include <string>

#include "core/message_catalogue.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/tests/dialogs/message_fixture.h"

namespace VELMORA_TEST_FILE {

using msgtest::text16;

class MessageTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }
};

struct MessengerCase {
  uint32_t kind;
  uint32_t module;
  uint32_t code;
  const char16_t* title;
  std::u16string expected;
};

TEST_F(MessageTextsTest, MessengerTextCarriesSeverityAndEightDigitCode) {
  const MessengerCase cases[] = {
      {1, 0x1, 0xa, u"", u"Disk full\n\nMessage E0001000A"},
      {2, 0, 0x2bc, u"", u"Disk full\n\nMessage I000002BC"},
      {3, 0xfe, 0xffff, u"", u"Disk full\n\nMessage C00FEFFFF"},
      {4, 0x12, 0x3456, u"", u"Disk full\n\nMessage W00123456"},
      {7, 0x12, 0x3456, u"", u"Disk full\n\nMessage 00123456"},
      {1, 0, 0, u"", u"Disk full"},
      {1, 0, 0, u"Backup", u"Backup\n<bold>Disk full</bold>"},
      {2, 0x1, 0x2, u"Backup", u"Backup\n<bold>Disk full</bold>\n\nMessage I00010002"},
  };
  for (const MessengerCase& row : cases) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(text16(formatMessengerText(row.kind, row.module, row.code,
                                         FXUnicodeString::fromUtf16(u"Disk full"),
                                         FXUnicodeString::fromUtf16(row.title))),
              row.expected);
  }
}

struct AboutCase {
  int32_t flags;
  const char16_t* extra;
  std::u16string expected;
};

TEST_F(MessageTextsTest, AboutTextOrdersEditionWordsAndVersion) {
  const std::u16string bold = u"<bold>Velmora";
  const AboutCase cases[] = {
      {0x603, u"", bold + u"\u00AE Rescue Enterprise</bold>\nVersion 3.1 (build 42)"},
      {0x6, u"", bold + u"</bold>\n3 (build 42)"},
      {0x1f8, u"", bold + u" Server Home Small Business Workstation Technician Trial</bold>\n(build 42)"},
      {0x800, u"Licensed", bold + u" Professional</bold>\n(build 42)\n\nLicensed"},
  };
  for (const AboutCase& row : cases) {
    SCOPED_TRACE(row.flags);
    EXPECT_EQ(text16(composeAboutText(u"Velmora", row.flags, 3, 1, 42,
                                      FXUnicodeString::fromUtf16(row.extra))),
              row.expected);
  }
}

}  // namespace VELMORA_TEST_FILE
