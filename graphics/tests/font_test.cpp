// Fonts: the shipped font file, requests resolved through test-local font lists and font files,
// and a loader that survives every cut and byte change of a small file.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/posix_dir.h"
#include "files/resource_store.h"
#include "graphics/font_vmf.h"
#include "graphics/fonts.h"
#include "graphics/tests/vmf_fixture.h"
#include "graphics/vmf_container.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::VmfBuilder;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes UTF-8 text into code points.
std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> codes;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k)
      code = code << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    codes.push_back(code);
    i += 1 + extra;
  }
  return codes;
}

TEST(ShippedFont, HasTheRegularBoldAndMarkedFontsAndEveryCatalogueCharacter) {
  VMF_Container fonts;
  ASSERT_TRUE(fonts.load(ReadBytes(VELMORA_FONT_FILE).data(), ReadBytes(VELMORA_FONT_FILE).size()));
  const VMF_Font* regular = fonts.find(1);
  ASSERT_NE(regular, nullptr);
  EXPECT_EQ(regular->header.weight, 400);
  EXPECT_EQ(regular->header.marked, 0);
  // Newest first: the regular font answers a weight-400 request before the marked one.
  EXPECT_EQ(fonts.fonts().front()->id(), 1);
  bool bold = false, marked = false;
  for (const auto& font : fonts.fonts()) {
    bold |= font->header.weight == 700;
    marked |= font->header.marked != 0;
    EXPECT_GT(font->header.height, font->header.ascent);
    EXPECT_NE(font->defaultGlyph, nullptr);
    EXPECT_EQ(font->defaultGlyph, font->ownGlyph(0xFFFD));
  }
  EXPECT_TRUE(bold);
  EXPECT_TRUE(marked);

  std::ifstream catalogue(VELMORA_MESSAGES_TEXT);
  ASSERT_TRUE(catalogue);
  std::string line;
  int checked = 0;
  while (std::getline(catalogue, line)) {
    if (line.empty() || line[0] == '#') continue;
    for (uint32_t code : CodePoints(line)) {
      for (const auto& font : fonts.fonts()) {
        const VMF_Glyph* glyph = font->ownGlyph(code);
        ASSERT_TRUE(glyph && glyph->advance > 0)
            << "U+" << std::hex << code << " in font " << int(font->id());
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
  for (uint32_t code : {0xE9u, 0x152u, 0x20ACu, 0x2026u, 0x17Eu}) {
    EXPECT_NE(regular->ownGlyph(code), nullptr) << std::hex << code;
  }
}

// A working directory with the test's "fonts.xml" and "velmcode.vmf" as the resource store.
class FontRequests : public ::testing::Test {
 protected:
  void use(const std::string& fontsXml, const std::vector<uint8_t>& vmf) {
    fonts_.clear();
    dir_ = std::make_unique<vtest::TempDir>();
    if (!fontsXml.empty()) vtest::WriteFileBytes(*dir_ / "fonts.xml", fontsXml);
    if (!vmf.empty())
      vtest::WriteFileBytes(*dir_ / kGrFontFile, std::string(vmf.begin(), vmf.end()));
    working_ = std::make_unique<posix_dir>(dir_->path());
    // No program file: the archive lookups find nothing.
    const std::string program = *dir_ / "no-program";
    program_.assign(program.begin(), program.end());
    ResetResourceStore(&program_, working_.get());
    GrLoadFonts();
    // The store's first lookup decides whether the directory serves at all: the font file
    // must be found there even when the list is missing.
    ResetResourceStore(&program_, working_.get());
  }
  void TearDown() override {
    fonts_.clear();
    GrFreeFonts();
    ResetResourceStore();
  }
  GrFontBase& create(const char* face, int32_t weight, uint32_t flag = 0) {
    fonts_.push_back(GrCreateFont(face, 140, flag, weight, 1, 1));
    return dynamic_cast<GrFontBase&>(*fonts_.back());
  }

  std::unique_ptr<vtest::TempDir> dir_;
  std::unique_ptr<posix_dir> working_;
  std::u16string program_;
  std::vector<std::unique_ptr<GrFont>> fonts_;
};

// Fonts told apart by height: id 1 regular 10, id 2 bold 20, id 3 marked 30.
std::vector<uint8_t> ThreeFonts() {
  const std::vector<grtest::FixtureGlyph> glyphs = {{'?', 0, 5, 6, 2, 2, {0x0F}}};
  return VmfBuilder()
      .font(3, 400, 1, 30, 25)
      .set(3, '?', 1, glyphs)
      .font(2, 700, 0, 20, 15)
      .set(2, '?', 1, glyphs)
      .font(1, 400, 0, 10, 8)
      .set(1, '?', 1, glyphs)
      .bytes();
}

TEST_F(FontRequests, ResolveThroughTheListAndChooseAFont) {
  const std::string weightSwitch =
      "<fonts><font face=\"f\"><switch by=\"weight\">"
      "<case value=\"regular\"><font weight=\"bold\"/></case>"
      "<case value=\"bold\"><font weight=\"regular\"/></case></switch></font></fonts>";
  const std::string anySubstitute =
      "<fonts><substitute><font><switch by=\"size\"><case value=\"140\"><font face=\"g\"/>"
      "</case></switch></font></substitute><font face=\"g\" weight=\"bold\"/></fonts>";
  const std::string plain = "<fonts><font face=\"f\"/></fonts>";
  struct Case {
    const char* what;
    std::string xml;
    const char* face;
    int32_t weight;
    uint32_t flag;
    int32_t height;
    const char* stderrText;
  };
  const Case cases[] = {
      {"weight 600 takes the regular case", weightSwitch, "f", 600, 0, 20, ""},
      {"weight 601 takes the bold case", weightSwitch, "f", 601, 0, 10, ""},
      {"a substitute without a face serves every face", anySubstitute, "x", 400, 0, 20, ""},
      {"a weight no font has gets id 1", plain, "f", 500, 0, 10, ""},
      {"bold finds the bold font", plain, "f", 700, 0, 20, ""},
      {"flag bit 0 takes the marked font", plain, "f", 400, 1, 30, ""},
      {"no list leaves the request", "", "any", 700, 0, 20, ""},
      {"a face missing from the list", plain, "zz", 400, 0, 10,
       "ZADIREDU: Warning! Face \"zz\" is not found\r\n"},
      {"an ft font is still a VMF font", "<fonts><font face=\"f\" type=\"ft\"/></fonts>", "f", 400,
       0, 10, "ZADIREDU: Warning! Unknown font type 1\r\n"},
      {"a list that does not parse", "<fonts><font face=\"f\"", "f", 400, 0, 10,
       "ZADIREDU: filed to parse substitutes line:1 column:"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    use(c.xml, ThreeFonts());
    GrFontBase& font = create(c.face, c.weight, c.flag);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(font.isLoaded()) << c.what;
    EXPECT_EQ(font.getHeight(), c.height) << c.what;
    EXPECT_FALSE(font.isEmboldened()) << c.what;
    EXPECT_EQ(printed.substr(0, std::string(c.stderrText).size()), c.stderrText) << c.what;
    if (std::string(c.stderrText).empty()) {
      EXPECT_EQ(printed, "") << c.what;
    }
  }
}

TEST_F(FontRequests, GlyphsWidthsAndEmboldening) {
  use("", grtest::SmallRegularFont());
  GrFontBase& regular = create("f", 400);
  GrFontBase& bold = create("f", 700);
  ASSERT_TRUE(regular.isLoaded());
  EXPECT_FALSE(regular.isEmboldened());
  EXPECT_TRUE(bold.isEmboldened());
  EXPECT_EQ(bold.getWeight(), 400);
  const uint8_t text[] = {'A', 'A', 'z'};
  // 'z' has no glyph and no set: the default '?' (advance 6).
  EXPECT_EQ(regular.textWidth8(text, 3), 7 + 7 + 6);
  EXPECT_EQ(bold.textWidth8(text, 3), 7 + 7 + 6 + 3);
  const uint16_t wide[] = {0x101, 0x102};
  EXPECT_EQ(regular.textWidth16(wide, 2), 4 + 6);

  GrGlyph glyph;
  ASSERT_TRUE(regular.getGlyph('A', glyph));
  EXPECT_EQ(glyph.advance, 7);
  EXPECT_EQ(glyph.left, 1);
  EXPECT_EQ(glyph.top, 8);
  EXPECT_EQ(glyph.width, 5);
  EXPECT_EQ(glyph.height, 8);
  EXPECT_EQ(glyph.bytesPerRow, 0);
  EXPECT_EQ(glyph.kind, 1);
  EXPECT_EQ(glyph.bits[0], 0xA5);
  // '@' is in the set without a glyph, 'B' does not advance: both take the default.
  for (uint32_t code : {uint32_t{'@'}, uint32_t{'B'}, 0x4242u}) {
    ASSERT_TRUE(regular.getGlyph(code, glyph)) << code;
    EXPECT_EQ(glyph.advance, 6) << code;
    EXPECT_EQ(glyph.bits[0], 0x5A) << code;
  }
  int32_t kerning = 0;
  EXPECT_FALSE(regular.getKerning(kerning, 'A', 'A'));
}

TEST_F(FontRequests, WithoutAFontFileFontsExistButDoNotLoad) {
  use("", {});
  GrFontBase& font = create("f", 400);
  EXPECT_FALSE(font.isLoaded());
  EXPECT_EQ(font.getHeight(), 1);
  const uint8_t text[] = {'A', 'B', 'C'};
  EXPECT_EQ(font.textWidth8(text, 3), 3);
  GrGlyph glyph;
  EXPECT_FALSE(font.getGlyph('A', glyph));
  // A file without a font of id 1 does not load either.
  use("", VmfBuilder().font(2, 400, 0).bytes());
  EXPECT_FALSE(create("f", 400).isLoaded());
}

// Reads everything a loaded container hands out, so that ASan sees any read past its data.
size_t TouchEverything(const VMF_Container& fonts) {
  size_t sum = 0;
  for (const auto& font : fonts.fonts()) {
    for (uint32_t code = 0; code < 0x10000; code += (code < 0x400 ? 1 : 0x3F)) {
      const VMF_Glyph* glyph = font->lookup(code);
      if (!glyph) continue;
      const size_t bytes = (size_t(glyph->width) * glyph->height + 7) / 8 + 3;
      for (size_t i = 0; i < bytes; ++i) sum += glyph->bits[i];
    }
  }
  return sum;
}

TEST(FontFile, EveryCutAndByteChangeLoadsOrFailsCleanly) {
  const std::vector<uint8_t> good = VmfBuilder()
                                        .font(3, 400, 1)
                                        .other(9, 7)
                                        .font(1, 400, 0)
                                        .set(1, 0x3F, 4,
                                             {{'?', 0, 7, 6, 7, 5, std::vector<uint8_t>(5, 0x5A)},
                                              {'A', 1, 8, 7, 8, 5, std::vector<uint8_t>(5, 0xA5)}})
                                        .set(3, 0x3F, 1, {{'?', 0, 7, 6, 3, 3, {0x7F, 0x01}}})
                                        .bytes();
  VMF_Container fonts;
  ASSERT_TRUE(fonts.load(good.data(), good.size()));
  EXPECT_EQ(fonts.fonts().size(), 2u);
  size_t loaded = 0;
  for (size_t length = 0; length < good.size(); ++length) {
    // A buffer of exactly the cut's length, so that any read past it is caught.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(length));
    EXPECT_FALSE(fonts.load(cut.data(), cut.size())) << length;
    EXPECT_TRUE(fonts.fonts().empty());
  }
  for (size_t at = 0; at < good.size(); ++at) {
    for (uint8_t change : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
      std::vector<uint8_t> bytes = good;
      bytes[at] ^= change;
      if (fonts.load(bytes.data(), bytes.size())) {
        ++loaded;
        TouchEverything(fonts);
      } else {
        EXPECT_TRUE(fonts.fonts().empty()) << at;
      }
    }
  }
  // Changes to glyph bits and unread bytes load; those to sizes and counts do not.
  EXPECT_GT(loaded, 100u);
  EXPECT_LT(loaded, good.size() * 3);
}

TEST(FontFile, BreachesOfTheFormatFail) {
  const std::vector<uint8_t> good = grtest::SmallRegularFont();
  auto changed = [&](size_t at, std::vector<uint8_t> value) {
    std::vector<uint8_t> bytes = good;
    std::copy(value.begin(), value.end(), bytes.begin() + ptrdiff_t(at));
    return bytes;
  };
  const size_t firstChunk = sizeof(_tagVMF_HEADER);
  const size_t firstSet = firstChunk + sizeof(_tagVMF_FONT_HEADER);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"signature", changed(0, {'W'})},
      {"file size below the header", changed(16, {100, 0, 0, 0})},
      {"file size above the data", changed(16, {0xFF, 0xFF, 0, 0})},
      {"one chunk more than there are", changed(140, {4})},
      {"chunk total short of the chunks", changed(144, {1})},
      {"a chunk of 5 bytes", changed(firstChunk, {5, 0, 0, 0})},
      {"font id 0", changed(firstChunk + 5, {0})},
      {"a set for a font not there", changed(firstSet + 5, {7})},
      {"a glyph count past its set", changed(firstSet + 11, {200})},
      {"a glyph offset past its set", changed(firstSet + 12, {0xF0, 0x00})},
      {"glyph bits past their set", changed(firstSet + 12 + 8 + 3, {200})},
  };
  VMF_Container fonts;
  ASSERT_TRUE(fonts.load(good.data(), good.size()));
  for (const Case& c : cases) {
    EXPECT_FALSE(fonts.load(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_TRUE(fonts.fonts().empty()) << c.what;
  }
  // Short font chunks fail: a font chunk of 86 bytes, with the chunk total and file size kept.
  std::vector<uint8_t> shortFont = VmfBuilder().other(1, 86).bytes();
  shortFont[sizeof(_tagVMF_HEADER) + 5] = 1;
  EXPECT_FALSE(fonts.load(shortFont.data(), shortFont.size()));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
