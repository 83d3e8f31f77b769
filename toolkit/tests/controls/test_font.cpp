#include "toolkit/tests/controls/test_font.h"

#include <gtest/gtest.h>

#include "files/resource_store.h"
#include "graphics/tests/vmf_fixture.h"

namespace controlstest {

namespace {

constexpr uint32_t kFirstCode = 0x20;
constexpr uint8_t kCodeCount = 0x7F - 0x20;

grtest::FixtureGlyph blockGlyph(uint32_t code, uint8_t advance) {
  if (code == ' ') return {code, 0, 0, advance, 0, 0, {}};
  const uint8_t width = advance - 1;
  // 8 rows of `width` bits, packed without row padding.
  return {code, 0, 8, advance, 8, width, std::vector<uint8_t>((width * 8 + 7) / 8, 0xFF)};
}

void copyResource(const char* name, const vtest::TempDir& directory) {
  size_t length = 0;
  std::unique_ptr<uint8_t[]> bytes = ReadResource(name, length);
  ASSERT_TRUE(bytes) << name << " is not among the headless resources";
  vtest::WriteFileBytes(directory / name,
                        std::string(reinterpret_cast<char*>(bytes.get()), length));
}

}  // namespace

std::vector<uint8_t> blockFontFile(int32_t lineHeight, int32_t ascent,
                                   uint8_t (*advanceOf)(uint32_t code)) {
  std::vector<grtest::FixtureGlyph> glyphs;
  for (uint32_t code = kFirstCode; code < kFirstCode + kCodeCount; ++code)
    glyphs.push_back(blockGlyph(code, advanceOf(code)));
  return grtest::VmfBuilder()
      .font(1, 400, 1, lineHeight, ascent, '?')
      .set(1, kFirstCode, kCodeCount, glyphs)
      .bytes();
}

std::vector<uint8_t> fixedMetricFontFile() {
  return blockFontFile(kLineHeight, kAscent, [](uint32_t) { return uint8_t(kAdvance); });
}

ServedResources::ServedResources(const std::vector<uint8_t>& font) {
  copyResource("fonts.xml", directory);
  copyResource("keyboard.kbd", directory);
  writeFile("velmcode.vmf", font);
  served = std::make_unique<posix_dir>(directory.path());
  ResetResourceStore(&program, served.get());
}

ServedResources::~ServedResources() = default;

void ServedResources::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  vtest::WriteFileBytes(directory / name,
                        std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace controlstest
