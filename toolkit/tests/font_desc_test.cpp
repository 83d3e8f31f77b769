#include "toolkit/draw/font_desc.h"

#include <string>

#include <gtest/gtest.h>

#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

FXUnicodeString utf16(const std::u16string& text) {
  return FXUnicodeString::fromUtf16N(text.data(), int32_t(text.size()));
}

std::u16string plain(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

FXFontDesc normalFont() {
  FXFontDesc description;
  description.setFace(u"helvetica", 9);
  description.size = 140;
  description.weight = 400;
  description.slant = 1;
  description.flags = 0x2042;
  return description;
}

TEST(FontDescTest, TextFormOfTheNormalFont) {
  FXUnicodeString text = utf16(u"font=");
  fxfontdesc2text(text, normalFont());
  EXPECT_EQ(plain(text), u"font=[helvetica] 140 400 1 0 0 8258");
}

// A field counts only when a blank ends it: "-fn" joins its words with a blank after each and
// keeps every field, the settings file's form (no final blank) loses the flags.
TEST(FontDescTest, ParsesTheTextForm) {
  const std::u16string fortySeven(47, u'x');
  struct Case {
    std::u16string text;
    bool ok;
    std::u16string face;
    uint32_t size, weight, slant, encoding, setwidth, flags;
  };
  const Case cases[] = {
      {u"[Bitstream Vera] 120 700 2 0 0 66 ", true, u"Bitstream Vera", 120, 700, 2, 0, 0, 66},
      {u"[Bitstream Vera] 120 700 2 0 0 66", true, u"Bitstream Vera", 120, 700, 2, 0, 0, 0},
      {u"[helvetica] 140 400 1 0 0 8258", true, u"helvetica", 140, 400, 1, 0, 0, 0},
      {u"helvetica 90 ", true, u"helvetica", 90, 0, 0, 0, 0, 0},
      {u"helvetica 9 400 ", true, u"helvetica", 9, 400, 0, 0, 0, 0},
      // The last field of a text without a final blank is lost, the face too.
      {u"helvetica", false, u"", 0, 0, 0, 0, 0, 0},
      {u"", false, u"", 0, 0, 0, 0, 0, 0},
      {u"[] 120 ", false, u"", 120, 0, 0, 0, 0, 0},
      // The walk ends after the flags.
      {u"[a b] 1 2 3 4 5 6 7 8 ", true, u"a b", 1, 2, 3, 4, 5, 6},
      // A bracket that ends the text leaves nothing to skip.
      {u"[helvetica]", true, u"helvetica", 0, 0, 0, 0, 0, 0},
      // The face keeps 47 units and its terminator.
      {u"[" + fortySeven + u"yz] 100 ", true, fortySeven, 100, 0, 0, 0, 0, 0},
      {fortySeven + u"yz 100 ", true, fortySeven, 100, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    FXFontDesc description = normalFont();
    EXPECT_EQ(fxtext2fontdesc(description, utf16(c.text)), c.ok);
    EXPECT_EQ(plain(description.getFace()), c.face);
    EXPECT_EQ(description.face[FXFontDesc::FaceUnits - 1], u'\0');
    EXPECT_EQ(description.size, c.size);
    EXPECT_EQ(description.weight, c.weight);
    EXPECT_EQ(description.slant, c.slant);
    EXPECT_EQ(description.encoding, c.encoding);
    EXPECT_EQ(description.setwidth, c.setwidth);
    EXPECT_EQ(description.flags, c.flags);
    EXPECT_EQ(description.spare, 0u);
  }
}

TEST(FontDescTest, TextFormWithAFinalBlankReadsBackWhole) {
  FXFontDesc written = normalFont();
  written.setFace(u"DejaVu Sans", 11);
  written.encoding = 21;
  written.setwidth = 50;
  FXUnicodeString text;
  fxfontdesc2text(text, written);
  text.appendChar(u' ');
  FXFontDesc read;
  ASSERT_TRUE(fxtext2fontdesc(read, text));
  EXPECT_EQ(plain(read.getFace()), u"DejaVu Sans");
  EXPECT_EQ(read.size, 140u);
  EXPECT_EQ(read.weight, 400u);
  EXPECT_EQ(read.slant, 1u);
  EXPECT_EQ(read.encoding, 21u);
  EXPECT_EQ(read.setwidth, 50u);
  EXPECT_EQ(read.flags, 0x2042u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
