// The XP theme at 32 bits per pixel, for a program of controls tests that links this file.

#include "toolkit/tests/controls/controls_fixture.h"

namespace controlstest {

constinit const bool kSkinnedLook = true;
constinit const grtest::HeadlessMode kControlsScreen = wintest::kScreen640x32;

}  // namespace controlstest
