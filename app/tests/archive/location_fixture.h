#pragma once
// The location browsers' tests: the application on the headless screen, held beside a disk or
// tape fixture, with the browsers' icons from the source tree in its resource folder and the size
// formats loaded.

#include <string>

#include "appframe/tests/app_fixture.h"

namespace locationtest {

class HeldApp : public apptest::HeldApplication {
 public:
  // Starts the application with the browsers' item icons among its resources.
  void startWithIcons();
  void stop();
};

// The bytes of a picture of app/browsers/art.
std::string ArtBytes(const std::string& name);
std::u16string Text16(const FXUnicodeString& text);

}  // namespace locationtest
