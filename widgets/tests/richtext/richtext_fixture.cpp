#include "widgets/tests/richtext/richtext_fixture.h"

#include <gtest/gtest.h>

#include "toolkit/tests/png_fixtures.h"

namespace richtest {

namespace {

// "M" wider than the rest, so that widths show which characters they sum.
uint8_t advanceOf(uint32_t code) { return code == 'M' ? kWideM : kAdvance; }

}  // namespace

std::vector<uint8_t> testFontFile() {
  return controlstest::blockFontFile(kHeight, kAscent, advanceOf);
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
  resources.reset();
}

void RichTextTest::beforeDisplay() {
  resources.reset();
  resources = std::make_unique<controlstest::ServedResources>(testFontFile());
}

void RichTextTest::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  resources->writeFile(name, bytes);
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
