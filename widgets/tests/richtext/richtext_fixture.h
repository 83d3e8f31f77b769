#pragma once
// The rich-text tests' fixture: the application on the headless screen (640x480, 32 bits) with a
// deterministic font: height 15, ascent 12, every printable ASCII character 6 wide except "M",
// 8 wide. The font file is made here, served with the screen's font list from a temporary
// working directory, which also holds the PNG icons a test writes there. GUI thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/tests/controls/test_font.h"
#include "toolkit/tests/windows/window_fixture.h"
#include "widgets/richtext/text_layout.h"

namespace richtest {

inline constexpr int32_t kHeight = 15;
inline constexpr int32_t kAscent = 12;
inline constexpr int32_t kAdvance = 6;
inline constexpr int32_t kWideM = 8;

std::vector<uint8_t> testFontFile();

// A small RGBA PNG of one colour.
std::vector<uint8_t> solidPng(int width, int height, uint32_t rgba);

class RichTextTest : public wintest::WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void beforeDisplay() override;

  // Writes a file into the served working directory.
  void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
  // A new layout, parsed and laid out in the width.
  std::unique_ptr<FXVTextLayout> laidOut(const std::u16string& markup, int32_t width,
                                         uint32_t options = 0);

  std::unique_ptr<controlstest::ServedResources> resources;
};

FXUnicodeString u16(const std::u16string& text);
std::u16string plain(const FXVTextLayout& layout);

}  // namespace richtest
