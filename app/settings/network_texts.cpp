#include "app/settings/network_texts.h"

#include <unicode/unistr.h>

#include "appframe/message_box_params.h"
#include "appframe/velmora_app.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_box.h"

namespace {

constexpr uint32_t kNetworkIconOptions = 0x210;
constexpr uint32_t kNetworkIconColour = 0xff000000;
constexpr uint32_t kErrorKind = 1;

}  // namespace

namespace netpage {

FXUnicodeString defaultText(const std::string& bytes) {
  return FXUnicodeString::fromCodepageN(bytes.data(), int32_t(bytes.size()), nullptr);
}

std::string defaultBytes(const FXUnicodeString& text) {
  const int32_t length = text.toCodepageRange(0, text.length(), nullptr, nullptr);
  if (length <= 0) return {};
  std::string bytes(size_t(length) + 1, '\0');  // room for the terminator ICU writes
  text.toCodepageRangeN(0, text.length(), bytes.data(), length + 1, nullptr);
  bytes.resize(size_t(length));
  return bytes;
}

FXUnicodeString utf8Text(const std::string& bytes) {
  return FXUnicodeString::fromUnicodeString(icu::UnicodeString::fromUTF8(bytes));
}

std::string utf8Bytes(const FXUnicodeString& text) {
  std::string bytes;
  text.unicodeString().toUTF8String(bytes);
  return bytes;
}

FXIcon* sharedNetworkIcon(FXVelmoraApp* application, const char* name) {
  if (application == nullptr) return nullptr;
  return application->getResourceIcon(reinterpret_cast<const uint8_t*>(name), 0,
                                      kNetworkIconOptions, kNetworkIconColour, true, 0);
}

void showSettingsError(FXApp* application, int slot) {
  FXVMessageBoxParams box;
  box.parent = application != nullptr ? application->getActiveWindow(true) : nullptr;
  box.kind = kErrorKind;
  box.text = fxcataloguetext(slot);
  showMessageBox(box);
}

}  // namespace netpage
