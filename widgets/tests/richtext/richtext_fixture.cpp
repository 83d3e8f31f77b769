#include "widgets/tests/richtext/richtext_fixture.h"

#include <gtest/gtest.h>

#include "files/resource_store.h"
#include "graphics/tests/vmf_fixture.h"
#include "toolkit/tests/png_fixtures.h"

namespace richtest {

namespace {

constexpr uint32_t kFirstCode = 0x20;
constexpr uint8_t kCodeCount = 0x7F - 0x20;

// A glyph that fills its ink box, 5 (7 for "M") x 8 on the baseline, so drawn text shows where
// it lies.
grtest::FixtureGlyph blockGlyph(uint32_t code) {
  const uint8_t advance = code == 'M' ? kWideM : kAdvance;
  if (code == ' ') return {code, 0, 0, advance, 0, 0, {}};
  const uint8_t width = advance - 1;
  return {code, 0, 8, advance, 8, width, std::vector<uint8_t>((width * 8 + 7) / 8, 0xFF)};
}

}  // namespace

std::vector<uint8_t> testFontFile() {
  std::vector<grtest::FixtureGlyph> glyphs;
  for (uint32_t code = kFirstCode; code < kFirstCode + kCodeCount; ++code)
    glyphs.push_back(blockGlyph(code));
  return grtest::VmfBuilder()
      .font(1, 400, 1, kHeight, kAscent, '?')
      .set(1, kFirstCode, kCodeCount, glyphs)
      .bytes();
}

std::vector<uint8_t> solidPng(int width, int height, uint32_t rgba) {
  fxtest::PngFixture fixture{width, height, 8, 6, false, {}};
  for (int i = 0; i < width * height; ++i)
    for (int shift : {24, 16, 8, 0}) fixture.rows.push_back(uint8_t(rgba >> shift));
  return fxtest::MakePng(fixture);
}

void RichTextTest::SetUp() { open(wintest::kScreen640x32); }

void RichTextTest::TearDown() {
  close();
  served.reset();
  directory.reset();
}

void RichTextTest::beforeDisplay() {
  served.reset();
  directory = std::make_unique<vtest::TempDir>();
  for (const char* name : {"fonts.xml", "keyboard.kbd"}) {
    size_t length = 0;
    std::unique_ptr<uint8_t[]> bytes = ReadResource(name, length);
    ASSERT_TRUE(bytes) << name << " is not among the headless resources";
    vtest::WriteFileBytes(*directory / name,
                          std::string(reinterpret_cast<char*>(bytes.get()), length));
  }
  writeFile("velmcode.vmf", testFontFile());
  served = std::make_unique<posix_dir>(directory->path());
  ResetResourceStore(&program, served.get());
}

void RichTextTest::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  vtest::WriteFileBytes(*directory / name,
                        std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::unique_ptr<FXVTextLayout> RichTextTest::laidOut(const std::u16string& markup, int32_t width,
                                                     uint32_t options) {
  auto layout = std::make_unique<FXVTextLayout>(&application(), options);
  layout->parse(u16(markup));
  layout->layout(width);
  return layout;
}

FXUnicodeString u16(const std::u16string& text) {
  return FXUnicodeString::fromUtf16N(text.data(), int32_t(text.size()));
}

std::u16string plain(const FXVTextLayout& layout) {
  const FXUnicodeString& text = layout.getText();
  return std::u16string(text.array(), size_t(text.length()));
}

}  // namespace richtest
