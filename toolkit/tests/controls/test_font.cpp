#include "toolkit/tests/controls/test_font.h"

#include <gtest/gtest.h>

#include "files/resource_store.h"
#include "graphics/tests/vmf_fixture.h"

namespace controlstest {

namespace {

constexpr uint32_t kFirstCode = 0x20;
constexpr uint8_t kCodeCount = 0x7F - 0x20;

// A glyph that fills its ink box: 5 x 8 standing on the baseline, so text drawn in it shows where
// it lies.
grtest::FixtureGlyph blockGlyph(uint32_t code) {
  if (code == ' ') return {code, 0, 0, kAdvance, 0, 0, {}};
  // 8 rows of 5 bits, packed without row padding: 40 bits.
  return {code, 0, 8, kAdvance, 8, 5, std::vector<uint8_t>(5, 0xFF)};
}

void copyResource(const char* name, const vtest::TempDir& directory) {
  size_t length = 0;
  std::unique_ptr<uint8_t[]> bytes = ReadResource(name, length);
  ASSERT_TRUE(bytes) << name << " is not among the headless resources";
  vtest::WriteFileBytes(directory / name, std::string(reinterpret_cast<char*>(bytes.get()), length));
}

}  // namespace

std::vector<uint8_t> fixedMetricFontFile() {
  std::vector<grtest::FixtureGlyph> glyphs;
  for (uint32_t code = kFirstCode; code < kFirstCode + kCodeCount; ++code)
    glyphs.push_back(blockGlyph(code));
  return grtest::VmfBuilder()
      .font(1, 400, 1, kLineHeight, kAscent, '?')
      .set(1, kFirstCode, kCodeCount, glyphs)
      .bytes();
}

TestFontStore::TestFontStore() : program(u"/nonexistent/program") {
  copyResource("fonts.xml", directory);
  copyResource("keyboard.kbd", directory);
  const std::vector<uint8_t> font = fixedMetricFontFile();
  vtest::WriteFileBytes(directory / "velmcode.vmf",
                        std::string(reinterpret_cast<const char*>(font.data()), font.size()));
  served = std::make_unique<posix_dir>(directory.path());
  ResetResourceStore(&program, served.get());
}

TestFontStore::~TestFontStore() = default;

}  // namespace controlstest
