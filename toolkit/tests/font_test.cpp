#include "toolkit/draw/font.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "graphics/font.h"
#include "graphics/testing/headless_screen.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

FXUnicodeString utf16(const std::u16string& text) {
  return FXUnicodeString::fromUtf16N(text.data(), int32_t(text.size()));
}

std::u16string plain(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

// The font file made at build time, as the headless screen serves it.
class RealFont : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(grtest::OpenHeadlessScreen(grtest::kHeadless16)); }
  void TearDown() override { grtest::CloseHeadlessScreen(); }

  // Helvetica 14 pt, resolved to the regular font; flag 0x1 asks for the marked monospace one.
  static std::unique_ptr<FXFontDevice> made(uint32_t weight = 400, uint32_t flags = 0) {
    auto font =
        std::make_unique<FXFontDevice>(nullptr, utf16(u"helvetica"), 14, weight, 1, 0, 0, flags);
    font->create();
    return font;
  }
  int32_t width(const FXFont& font, const std::u16string& text) {
    return font.getTextWidth(text.data(), int32_t(text.size()));
  }

};

TEST(FontTest, ConstructorsStoreTheDescription) {
  const FXFontDevice points(nullptr, utf16(u"courier"), 12, 700, 2, 21, 50, 0x101);
  EXPECT_EQ(plain(points.getName()), u"courier");
  EXPECT_EQ(points.getSize(), 120);
  EXPECT_EQ(points.getWeight(), 700u);
  EXPECT_EQ(points.getSlant(), 2u);
  EXPECT_EQ(points.getEncoding(), 21u);
  EXPECT_EQ(points.getSetWidth(), 50u);
  EXPECT_EQ(points.getHints(), 0x1u);

  FXFontDesc description;
  points.getFontDesc(description);
  std::unique_ptr<FXFontDevice> copy(FXFontDevice::forDescription(nullptr, description));
  FXFontDesc again;
  copy->getFontDesc(again);
  EXPECT_EQ(plain(again.getFace()), u"courier");
  EXPECT_EQ(again.size, 120u);
  EXPECT_EQ(again.setwidth, 50u);
  EXPECT_EQ(again.flags, 0x1u);

  const FXFontDevice bare(nullptr, utf16(u"helvetica"));
  EXPECT_EQ(bare.getSize(), 0);
  EXPECT_EQ(bare.getWeight(), 0u);
  EXPECT_EQ(bare.getHints(), 0u);
}

TEST(FontTest, SaveAndLoadKeepTheDescription) {
  const FXFontDevice written(nullptr, utf16(u"DejaVu Sans"), 9, 400, 1, 0, 50, 0x42);
  const fxtest::Bytes bytes = fxtest::savedBytes([&](FXStream& stream) { written.save(stream); });
  FXFontDevice read(nullptr, utf16(u"old"));
  fxtest::Reader reader(bytes);
  read.load(reader.stream());
  EXPECT_EQ(plain(read.getName()), u"DejaVu Sans");
  EXPECT_EQ(read.getSize(), 90);
  EXPECT_EQ(read.getWeight(), 400u);
  EXPECT_EQ(read.getSlant(), 1u);
  EXPECT_EQ(read.getSetWidth(), 50u);
  EXPECT_EQ(read.getHints(), 0x42u);
}

// A font that is not created measures nothing, yet answers every metric.
TEST(FontTest, MetricsOfAFontNotCreated) {
  const FXFontDevice font(nullptr, utf16(u"helvetica"), 14, 400, 1, 0, 0, 0);
  EXPECT_EQ(font.getFontHeight(), 1);
  EXPECT_EQ(font.getFontAscent(), 1);
  EXPECT_EQ(font.getFontDescent(), 0);
  EXPECT_EQ(font.getFontLeading(), 0);
  EXPECT_EQ(font.getFontSpacing(), 1);
  EXPECT_EQ(font.getTextWidth(u"Hello", 5), 0);
  EXPECT_EQ(font.getTextHeight(u"Hello", 5), 1);
  EXPECT_EQ(font.getFontWidth(), 0);
  EXPECT_FALSE(font.isFontMono());
  EXPECT_FALSE(font.hasChar(u'A'));
  EXPECT_EQ(font.leftBearing(u'A'), 0);
  EXPECT_EQ(font.rightBearing(u'A'), 0);
}

TEST_F(RealFont, WidthsComeFromTheGraphicsFont) {
  const auto font = made();
  GrFont* graphics = font->getGrFont();
  ASSERT_NE(graphics, nullptr);
  const std::u16string text = u"backup-2024-02-11.vmi";
  EXPECT_GT(width(*font, text), 0);
  EXPECT_EQ(width(*font, text),
            graphics->textWidth16(reinterpret_cast<const uint16_t*>(text.data()),
                                  uint32_t(text.size())));
  EXPECT_EQ(font->getTextWidth(u"Hello", 0), 0);
  // Created twice is created once.
  font->create();
  EXPECT_EQ(font->getGrFont(), graphics);
  font->destroy();
  EXPECT_EQ(font->getGrFont(), nullptr);
  EXPECT_EQ(width(*font, text), 0);
}

// The metrics the graphics layer does not give are derived from the ones it does.
TEST_F(RealFont, DerivedMetrics) {
  const auto font = made();
  const int32_t height = font->getFontHeight();
  const int32_t ascent = font->getFontAscent();
  ASSERT_GT(height, ascent);
  ASSERT_GT(ascent, 1);
  EXPECT_EQ(font->getFontDescent(), height - ascent);
  EXPECT_EQ(font->getFontLeading(), 0);
  EXPECT_EQ(font->getFontSpacing(), height);
  EXPECT_EQ(font->getTextHeight(u"Hello", 5), height);
  EXPECT_EQ(font->getFontWidth(), width(*font, u"W"));
  EXPECT_GT(font->getFontWidth(), width(*font, u"i"));
  EXPECT_TRUE(font->hasChar(u'A'));
  EXPECT_FALSE(font->hasChar(-1));
  EXPECT_LE(font->getMinChar(), int32_t(u' '));
  EXPECT_GE(font->getMaxChar(), int32_t(u'\u20AC'));

  GrGlyph glyph;
  ASSERT_TRUE(font->getGrFont()->getGlyph(u'W', glyph));
  EXPECT_EQ(font->leftBearing(u'W'), glyph.left);
  EXPECT_EQ(font->rightBearing(u'W'), glyph.left + glyph.width);
  EXPECT_GT(font->rightBearing(u'W'), font->leftBearing(u'W'));

  EXPECT_FALSE(font->isFontMono());
  EXPECT_TRUE(made(400, 0x1)->isFontMono());
}

TEST_F(RealFont, FittingATextToAWidth) {
  const auto font = made();
  const int32_t hello = width(*font, u"Hello");
  const int32_t helloBlank = width(*font, u"Hello ");
  const int32_t dots = width(*font, u"...");
  const int32_t whole = width(*font, u"Hello World");
  ASSERT_GT(helloBlank, hello);
  struct Case {
    std::u16string text;
    int32_t width;
    bool dots;
    std::u16string result;
    int32_t resultWidth;
    bool cut;
  };
  const Case cases[] = {
      // Fits: unchanged, with its own width.
      {u"Hello World", whole, true, u"Hello World", whole, false},
      {u"Hello World", 1000, true, u"Hello World", whole, false},
      // Room for Hello, not for the blank after it.
      {u"Hello World", hello + 1 + dots, true, u"Hello...", hello + dots, true},
      {u"Hello World", hello + 1, false, u"Hello", hello, true},
      // The cut falls among blanks: those before it go too.
      {u"Hello   World", helloBlank + 1 + dots, true, u"Hello...", hello + dots, true},
      // At least one unit stays, even when it does not fit.
      {u"Hello World", 0, true, u"H...", width(*font, u"H") + dots, true},
      {u"Hello World", 0, false, u"H", width(*font, u"H"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.text.begin(), c.text.end()) << " in "
                                    << c.width << (c.dots ? " with dots" : ""));
    int32_t fitted = c.width;
    bool cut = !c.cut;
    EXPECT_EQ(plain(fxfittext(utf16(c.text), font.get(), fitted, c.dots, cut)), c.result);
    EXPECT_EQ(fitted, c.resultWidth);
    EXPECT_EQ(cut, c.cut);
  }
}

TEST_F(RealFont, ChangingACreatedFontIsMisuse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto font = made();
  FXFontDesc description;
  font->getFontDesc(description);
  EXPECT_DEATH(font->setFontDesc(description),
               "^FXFontDevice::setFontDesc: trying to change font after creation\\.\n$");
  // Not created, it takes the description.
  font->destroy();
  description.weight = 700;
  font->setFontDesc(description);
  EXPECT_EQ(font->getWeight(), 700u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
