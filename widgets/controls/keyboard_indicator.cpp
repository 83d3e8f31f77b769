#include "widgets/controls/keyboard_indicator.h"

#include "core/message_catalogue.h"
#include "graphics/keyboard.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry keyboardIndicatorMap[] = {
    fxmapentry<&FXVKeyboardIndicator::onKeyboardLayout>(MsgKeyboardLayout, 0),
};

constexpr uint32_t kBackColour = 0xffc00000;
constexpr uint32_t kTextColour = 0xffffffff;
constexpr int32_t kPadding = 2;

FXUnicodeString tipText() {
  const char16_t* text = CatalogText(FXVKeyboardIndicator::TipTextSlot);
  return text ? FXUnicodeString::fromUtf16(text) : FXUnicodeString();
}

// The current layout's name, or none without a keyboard or a layout.
const uint16_t* currentLayoutName() {
  GrKeyboard* keyboard = GrKeyboard::current;
  if (keyboard == nullptr || keyboard->currentLayout() == nullptr) return nullptr;
  return keyboard->currentLayout()->name();
}

}  // namespace

FX_REGISTER_CLASS(FXVKeyboardIndicator, FXLabel, keyboardIndicatorMap);

FXVKeyboardIndicator::FXVKeyboardIndicator() = default;

FXVKeyboardIndicator::FXVKeyboardIndicator(FXComposite* parent, uint32_t options)
    : FXLabel(parent, FXUnicodeString::fromUtf16(u"EN"), nullptr, options, 0, 0, 10, 10, kPadding,
              kPadding, kPadding, kPadding) {
  setBackColor(FXColorValue(kBackColour));
  changeTextColor(FXColorValue(kTextColour));
  if (const uint16_t* name = currentLayoutName())
    setText(FXUnicodeString::fromUtf16(reinterpret_cast<const char16_t*>(name)));
  setTipText(tipText());
}

FXWindow* FXVKeyboardIndicator::make(FXComposite* parent, uint32_t identifier) {
  auto* indicator = new FXVKeyboardIndicator(parent, RootOptions);
  indicator->setSelector(identifier);
  return indicator;
}

int32_t FXVKeyboardIndicator::onKeyboardLayout(FXObject*, uint32_t, void* data) {
  if (data == nullptr) return 1;
  setText(FXUnicodeString::fromUtf16(static_cast<const char16_t*>(data)));
  // Setting the text clears the tip's permission; the tip itself is set again as it was.
  setTipText(tipText());
  return 1;
}
