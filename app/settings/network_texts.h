#pragma once
// Texts and pictures shared by the network pages: the 8-bit strings of the set-up layer as
// toolkit texts and back, the shared icons, and the error box. GUI thread.

#include <string>

#include "toolkit/text/unicode_string.h"

class FXApp;
class FXIcon;
class FXVelmoraApp;
class FXWindow;

namespace netpage {

// The default converter's way.
FXUnicodeString defaultText(const std::string& bytes);
std::string defaultBytes(const FXUnicodeString& text);
FXUnicodeString utf8Text(const std::string& bytes);
std::string utf8Bytes(const FXUnicodeString& text);

// The application's shared icon of that resource name; null without an application.
FXIcon* sharedNetworkIcon(FXVelmoraApp* application, const char* name);

// An error box with catalogue text `slot` over the active top-level window; returns once it was
// answered.
void showSettingsError(FXApp* application, int slot);

}  // namespace netpage
