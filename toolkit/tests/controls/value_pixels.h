#pragma once
// The value controls tests' reading of the screen over a window fixture: a window's pixels row by
// row, as colour words without alpha, for comparing two windows or two states of one.
//
//   class MyTest : public controlstest::PixelReading<controlstest::ControlTest> {};

#include <cstdint>
#include <vector>

#include "toolkit/windows/window.h"

namespace controlstest {

template <class Fixture>
class PixelReading : public Fixture {
 protected:
  std::vector<uint32_t> pixels(const FXWindow* window) {
    int16_t x = 0;
    int16_t y = 0;
    window->translateToScreen(x, y);
    std::vector<uint32_t> colours;
    for (int32_t row = 0; row < window->getHeight(); ++row)
      for (int32_t column = 0; column < window->getWidth(); ++column)
        colours.push_back(this->screenColour(x + column, y + row));
    return colours;
  }
};

}  // namespace controlstest
