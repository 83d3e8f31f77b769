// The plain theme at 8 bits per pixel, for a program of controls tests that links this file.

#include "toolkit/tests/controls/controls_fixture.h"

namespace controlstest {

constinit const bool kSkinnedLook = false;
constinit const grtest::HeadlessMode kControlsScreen = wintest::kScreen640x8;

}  // namespace controlstest
