// Outside text made literal, and the program's own catalogue texts parsed without a fault.
#include <gtest/gtest.h>

#include "core/markup.h"
#include "core/message_catalogue.h"
#include "widgets/richtext/icon_files.h"
#include "widgets/tests/richtext/richtext_fixture.h"

namespace VELMORA_TEST_FILE {

using richtest::plain;
using richtest::u16;

class LiteralMarkupTest : public richtest::RichTextTest {};

Processor::String icu16(const std::u16string& text) {
  return Processor::String(text.data(), int32_t(text.size()));
}

std::u16string std16(const Processor::String& text) {
  return std::u16string(text.getBuffer(), size_t(text.length()));
}

TEST_F(LiteralMarkupTest, OutsideTextShowsVerbatim) {
  const std::u16string mark(1, 0xF800);
  const std::u16string comment = u"</b><image file=/etc/passwd>";
  const std::u16string hostile = u"a" + mark + u"<b>" + mark + u">";
  EXPECT_EQ(std16(Processor::LiteralMarkup(icu16(comment))), mark + comment + mark);
  EXPECT_EQ(std16(Processor::LiteralMarkup(icu16(hostile))), mark + u"a<b>>" + mark);
  const int32_t reads = richtext::IconFileReads();
  for (const std::u16string& text : {comment, hostile, std::u16string(u"tab\there")}) {
    const std::u16string literal = std16(Processor::LiteralMarkup(icu16(text)));
    FXVTextLayout layout(&application());
    layout.parse(u16(u"<b>Comment:</b> " + literal + u" <i>"));
    std::u16string shown = text;
    std::erase(shown, char16_t(0xF800));
    EXPECT_EQ(plain(layout), u"Comment: " + shown + u" ");
    EXPECT_TRUE(layout.getObjects().empty());
    EXPECT_EQ(std16(Processor::StripMarkup(icu16(u"<b>c</b>" + literal))),
              u"c" + shown);
  }
  EXPECT_EQ(richtext::IconFileReads(), reads);
}

TEST_F(LiteralMarkupTest, CatalogueTextsParseCleanly) {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  FXVTextLayout layout(&application());
  int32_t parsed = 0;
  for (int slot = 0; slot < kCatalogSlots; ++slot) {
    const char16_t* text = CatalogText(slot);
    if (text == nullptr) continue;
    layout.parse(FXUnicodeString::fromUtf16(text));
    ++parsed;
    const FXVTextLayout::parseFault& fault = layout.getParseFault();
    EXPECT_EQ(fault.kind, FXVTextLayout::ParseFault::None)
        << "slot " << slot << ", markup index " << fault.position;
  }
  EXPECT_GT(parsed, 2000);
}

}  // namespace VELMORA_TEST_FILE
