#pragma once
// The controls tests' font: one fixed-metric font (line 13, ascent 10, every printable ASCII
// character 6 wide) in a small font file made here, so that widths in the tests are simple sums.
// While a store is alive the resource store serves that file as "velmcode.vmf", beside copies
// of the headless screen's font list and keyboard layouts; make it after the screen is prepared
// and before the application creates its fonts. GUI thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/posix_dir.h"
#include "testing/temp_dir.h"

namespace controlstest {

inline constexpr int32_t kLineHeight = 13;
inline constexpr int32_t kAscent = 10;
inline constexpr int32_t kAdvance = 6;

// The font file's bytes: font 1, regular and marked, codes 0x20 to 0x7E.
std::vector<uint8_t> fixedMetricFontFile();

// A font file of font 1, regular, codes 0x20 to 0x7E, each glyph an ink block one pixel
// narrower than its advance and 8 high on the baseline (a space has no ink), so drawn text shows
// where it lies.
std::vector<uint8_t> blockFontFile(int32_t lineHeight, int32_t ascent,
                                   uint8_t (*advanceOf)(uint32_t code));

// A temporary directory that the resource store serves while it lives: copies of the headless
// screen's font list and keyboard layouts, `font` as "velmcode.vmf" and what a test writes there.
class ServedResources {
 public:
  explicit ServedResources(const std::vector<uint8_t>& font);
  // Removes the files; the screen's close has put the store back (CloseHeadlessScreen).
  ~ServedResources();
  ServedResources(const ServedResources&) = delete;
  ServedResources& operator=(const ServedResources&) = delete;

  void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);

 private:
  vtest::TempDir directory;
  std::u16string program = u"/nonexistent/program";
  std::unique_ptr<posix_dir> served;
};

// The resources with the fixed-metric font.
class TestFontStore {
 public:
  TestFontStore() : resources(fixedMetricFontFile()) {}

 private:
  ServedResources resources;
};

}  // namespace controlstest
