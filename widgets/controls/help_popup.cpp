#include "widgets/controls/help_popup.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/menus/menu_messages.h"
#include "widgets/richtext/text_view.h"

namespace {

constexpr FXMapEntry helpPopupMap[] = {
    fxmapentry<&FXVHelpPopup::onPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXVHelpPopup::onPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXVHelpPopup::onPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXVHelpPopup::onRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXVHelpPopup::onRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXVHelpPopup::onRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXVHelpPopup::onPress>(MsgLeftButtonPress, FXVHelpPopup::IdText),
    fxmapentry<&FXVHelpPopup::onRelease>(MsgLeftButtonRelease, FXVHelpPopup::IdText),
};

constexpr uint32_t HelpPopupOptions = 0x3000;
constexpr uint32_t HelpTextOptions = 0xc00;
constexpr int32_t HelpTipBackColour = 9;
constexpr int32_t HelpTipTextColour = 10;
// Above and to the left of the point asked for.
constexpr int32_t HelpOffset = 10;

}  // namespace

FX_REGISTER_CLASS(FXVHelpPopup, FXPopup, helpPopupMap);

FXVHelpPopup::FXVHelpPopup() = default;

FXVHelpPopup::FXVHelpPopup(FXWindow* owner) : FXPopup(owner, HelpPopupOptions, 0, 0, 0, 0) {
  textView = new FXVTextView(this, this, IdText, HelpTextOptions, 0, 0, 0, 0);
  textView->setBackColor(getApp()->getColor(HelpTipBackColour));
  textView->setTextColor(getApp()->getColor(HelpTipTextColour).getColor());
}

FXVHelpPopup::~FXVHelpPopup() = default;

void FXVHelpPopup::setText(const FXUnicodeString& markup) { textView->setText(markup); }

int32_t FXVHelpPopup::getDefaultWidth() {
  int32_t w = textView->getDefaultWidth();
  if (w > MaxTextWidth) {
    // Wrapped at the limit, the text takes the width of its widest line.
    textView->resize(MaxTextWidth, textView->getDefaultHeight(MaxTextWidth));
    w = textView->getMarginLeft() + textView->contentWidth();
  }
  return w + 2 * border;
}

int32_t FXVHelpPopup::getDefaultHeight(int32_t width) {
  return textView->getDefaultHeight(width - 2 * border) + 2 * border;
}

bool FXVHelpPopup::canFocus() const { return false; }

void FXVHelpPopup::popup(FXWindow* grabOwner, int32_t x, int32_t y, int32_t width,
                         int32_t height) {
  FXPopup::popup(grabOwner, x, y, width, height);
}

void FXVHelpPopup::popupNear(int32_t x, int32_t y) {
  const int32_t w = getDefaultWidth();
  const int32_t h = getDefaultHeight(w);
  FXPopup::popup(nullptr, x - HelpOffset, y - h - HelpOffset, w, h);
}

int32_t FXVHelpPopup::onPress(FXObject* sender, uint32_t selector, void* data) {
  const FXEvent* event = fxeventof(data);
  if (contains(event->rootX, event->rootY)) {
    flags |= FlagPressed;
    return 1;
  }
  return FXPopup::onButtonPress(sender, selector, data);
}

int32_t FXVHelpPopup::onRelease(FXObject* sender, uint32_t selector, void* data) {
  if (!(flags & FlagPressed)) return FXPopup::onButtonRelease(sender, selector, data);
  flags &= ~FlagPressed;
  handle(this, fxsel(MsgCommand, IdUnpost), nullptr);
  return 1;
}
