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

class TestFontStore {
 public:
  TestFontStore();
  // Removes the files; the screen's close has put the store back (CloseHeadlessScreen).
  ~TestFontStore();
  TestFontStore(const TestFontStore&) = delete;
  TestFontStore& operator=(const TestFontStore&) = delete;

 private:
  vtest::TempDir directory;
  std::u16string program;
  std::unique_ptr<posix_dir> served;
};

}  // namespace controlstest
