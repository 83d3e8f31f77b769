// The XP look of the MDI frames: title heights and border, the shape with rounded top corners, the
// frame's painting and layout, and the caption and window-menu buttons.

#include <algorithm>
#include <memory>

#include "toolkit/controls/button.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/mdi/mdi_window_button.h"
#include "toolkit/text/unicode_string.h"

namespace {

// Skin indices of the frames.
constexpr int32_t BorderSkin = 0;
constexpr int32_t TitleSkin = 1;
constexpr int32_t StateTitleSkin = 2;
constexpr int32_t CaptionButtonSkin = 3;
constexpr int32_t NormalFontTitleSkin = 22;
constexpr int32_t SmallButtonSkin = 23;
// The small restore button has its own skin; 23 + 3 is the drag-corner grip.
constexpr int32_t SmallRestoreSkin = 34;
// Sizes of those skins.
constexpr int32_t TitleSkinHeight = 58;
constexpr int32_t NormalFontTitleSkinHeight = 38;
constexpr int32_t ButtonSkinWidth = 21;
constexpr int32_t SmallButtonSkinWidth = 13;
constexpr int32_t ButtonFrames = 8;
constexpr int32_t ThemedBorder = 5;
// The title's shadow text, one pixel down and right.
constexpr uint32_t TitleShadow = 0xffb42814u;
// Border skin rows the sides start above the title's bottom.
constexpr int32_t BorderOverlap = 15;
constexpr int32_t CaptionButtonGap = 3;
constexpr uint32_t ButtonSmall = 0x2000000;

FXMDIChild* ownerFrame(FXWindow* window) {
  for (FXWindow* up : {window->getOwner(), window->getParent()})
    if (up != nullptr && up->isMemberOf(&FXMDIChild::classSlot))
      return static_cast<FXMDIChild*>(up);
  return nullptr;
}

bool isSmallButton(FXWindow* button) {
  const FXMDIChild* frame = ownerFrame(button);
  return (button->getOptions() & ButtonSmall) != 0 ||
         (frame != nullptr && (frame->getOptions() & MdiNormalFont) != 0);
}

// Minimised, or a maximised top-level frame: the title bar of the state skin.
bool usesStateTitle(const FXMDIChild* child) {
  return child->isMinimized() || child->isMaximizedFrame();
}

int32_t titleSkinOf(const FXMDIChild* child) {
  if (child->getOptions() & MdiNormalFont) return NormalFontTitleSkin;
  return usesStateTitle(child) ? StateTitleSkin : TitleSkin;
}

// Upper half for an active frame, lower half for an inactive one.
FXRectangle halfOf(const FXImage* skin, bool inactive) {
  const int32_t half = skin->getHeight() / 2;
  return FXRectangle(0, inactive ? half : 0, skin->getWidth(), half);
}

void placeXPShown(FXWindow* window, int32_t x, int32_t y, int32_t w, int32_t h) {
  window->position(x, y, w, h);
  window->show();
}

}  // namespace

bool FXThemeXP::mdiTitleHeight(FXMDIChild* child, int32_t& height) {
  const uint32_t options = child->getOptions();
  if (!(options & MdiTitle)) {
    height = (options & MdiBorder) ? 2 : 0;
  } else if (options & MdiNormalFont) {
    height = std::max(NormalFontTitleSkinHeight / 2, child->getFont()->getFontHeight() + 2);
  } else {
    height = TitleSkinHeight / 2;
  }
  return true;
}

bool FXThemeXP::mdiBorderWidth(FXMDIChild* child, int32_t& width) {
  width = (child->getOptions() & MdiBorder) ? ThemedBorder : 0;
  return true;
}

bool FXThemeXP::mdiShape(FXMDIChild* child, FXRegion& shape) {
  const uint32_t rounded =
      MdiMaximized | MdiMinimized | MdiMaximizedFrame | MdiNormalFont | MdiTitle;
  if ((child->getOptions() & rounded) != MdiTitle) {
    child->FXComposite::getShapeRegion(shape);
    return true;
  }
  const int32_t w = child->getWidth();
  const int32_t h = child->getHeight();
  shape = FXRegion::fromRect(5, 0, w - 10, 1);
  shape += FXRegion::fromRect(3, 1, w - 6, 1);
  shape += FXRegion::fromRect(2, 2, w - 4, 1);
  shape += FXRegion::fromRect(1, 3, w - 2, 2);
  shape += FXRegion::fromRect(0, 5, w, h - 5);
  return true;
}

namespace {

// The title bar into an off-screen image, text and its shadow included, then onto the frame.
void paintTitleBar(FXThemeXP& theme, FXPaintDevice* dc, FXMDIChild* child, int32_t v) {
  const FXImage* skin = FXThemeXP::skin(titleSkinOf(child));
  const uint32_t options = child->getOptions();
  const int32_t w = child->getWidth();
  if (skin == nullptr || w <= 0 || v <= 0) return;
  FXImage bar(dc->application(), nullptr, ImageAlpha | ImageOwned, w, v);
  bar.create();
  {
    auto title = FXPaintDevice::forDrawable(&bar);
    title->setBackColor(child->getBackColor().getColor());
    FXThemeXP::drawSkin(title.get(), FXRectangle(0, 0, w, v), skin,
                        halfOf(skin, !child->isActive()), SkinNine);
    if (!child->getTitle().empty()) {
      FXFont* font = child->getFont();
      int32_t x = 10;
      if (options & MdiMenuButton) x = child->getWindowButton()->getDefaultWidth() + 15;
      int32_t room = w - x - 5;
      int32_t buttonWidth = 0;
      theme.mdiButtonWidth(child->getCloseButton(), buttonWidth);
      if (options & MdiCloseButton) room -= buttonWidth + CaptionButtonGap;
      if (options & (MdiMinimizeButton | MdiMaximizeButton))
        room -= 2 * (buttonWidth + CaptionButtonGap);
      bool cut = false;
      const FXUnicodeString shown = fxfittext(child->getTitle(), font, room, true, cut);
      const int32_t y = font->getFontAscent() + (v - font->getFontHeight()) / 2;
      title->setTextFont(font);
      title->setForeColor(TitleShadow);
      title->drawString(x + 1, y + 1, shown.array(), uint32_t(shown.length()));
      title->setForeColor(child->getTitleColor());
      title->drawString(x, y, shown.array(), uint32_t(shown.length()));
    }
  }
  const uint8_t opaque[4] = {0, 1, 1, 255};
  dc->drawImageBlended(&bar, 0, 0, opaque);
}

}  // namespace

bool FXThemeXP::paintMDIChild(FXPaintDevice* dc, FXMDIChild* child) {
  const uint32_t options = child->getOptions();
  if (options & MdiMaximized) return true;
  int32_t v = 0;
  if (options & MdiTitle) {
    mdiTitleHeight(child, v);
    paintTitleBar(*this, dc, child, v);
  }
  const FXImage* border = skin(BorderSkin);
  if ((options & MdiBorder) && !(options & (MdiMaximized | MdiMinimized)) && border != nullptr) {
    const int32_t w = child->getWidth();
    const int32_t h = child->getHeight();
    drawSkin(dc, FXRectangle(0, v - BorderOverlap, w, h + BorderOverlap - v), border,
             halfOf(border, !child->isActive()), SkinSidesAndBottom);
  }
  return true;
}

bool FXThemeXP::layoutMDIChild(FXMDIChild* child) {
  const uint32_t options = child->getOptions();
  const int32_t w = child->getWidth();
  const int32_t h = child->getHeight();
  int32_t v = 0, bw = 0, bh = 0, b = 0;
  if (options & MdiTitle) mdiTitleHeight(child, v);
  mdiButtonWidth(child->getCloseButton(), bw);
  mdiButtonHeight(child->getCloseButton(), bh);
  mdiBorderWidth(child, b);
  const int32_t y = (v - bh) / 2;
  int32_t x = w - b - bw - (b == 0 ? 2 : 0);
  FXWindow* windowButton = child->getWindowButton();
  if ((options & MdiMenuButton) && !(options & MdiMaximized)) {
    const int32_t wh = windowButton->getDefaultHeight(0);
    placeXPShown(windowButton, b + 5, (v - wh) / 2, windowButton->getDefaultWidth(), wh);
  } else {
    windowButton->hide();
  }
  auto next = [&](FXWindow* button, bool wanted) {
    if (!wanted) return;
    button->position(x, y, bw, bh);
    x -= bw + CaptionButtonGap;
  };
  FXWindow* content = child->getContentWindow();
  const bool either = (options & (MdiMinimizeButton | MdiMaximizeButton)) != 0;
  if (options & MdiMaximizedFrame) {
    next(child->getCloseButton(), options & MdiCloseButton);
    next(child->getRestoreButton(), either);
    next(child->getMinimizeButton(), options & MdiMinimizeButton);
    if (content != nullptr) placeXPShown(content, 0, v, w, h - v);
  } else if (options & MdiMaximized) {
    if (content != nullptr) placeXPShown(content, 0, 0, w, h);
  } else if (options & MdiMinimized) {
    next(child->getCloseButton(), options & MdiCloseButton);
    next(child->getMaximizeButton(), options & MdiMaximizeButton);
    next(child->getRestoreButton(), either);
    if (content != nullptr) {
      content->position(0, 0, 0, 0);
      content->hide();
    }
  } else {
    next(child->getCloseButton(), options & MdiCloseButton);
    next(child->getMaximizeButton(), options & MdiMaximizeButton);
    next(child->getMinimizeButton(), options & MdiMinimizeButton);
    if (content != nullptr) placeXPShown(content, b, v, w - 2 * b, h - v - b);
  }
  return true;
}

bool FXThemeXP::mdiButtonWidth(FXButton* button, int32_t& width) {
  width = isSmallButton(button) ? SmallButtonSkinWidth : ButtonSkinWidth;
  return true;
}

bool FXThemeXP::mdiButtonHeight(FXButton* button, int32_t& height) {
  return mdiButtonWidth(button, height);
}

bool FXThemeXP::paintMDIButton(FXPaintDevice* dc, FXButton* button, int32_t kind) {
  const bool small = isSmallButton(button);
  int32_t index = (small ? SmallButtonSkin : CaptionButtonSkin) + kind;
  if (small && kind == FXMDIGlyphButton::KindRestore) index = SmallRestoreSkin;
  const FXImage* strip = skin(index);
  if (strip == nullptr) return false;
  int32_t state = 0;
  if (button->getState() != StateUp)
    state = 2;
  else if (!button->isEnabled())
    state = 3;
  else if (button->underCursor())
    state = 1;
  const FXMDIChild* frame = ownerFrame(button);
  if (!small && frame != nullptr && !frame->isActive()) state += 4;
  const int32_t frameHeight = strip->getHeight() / ButtonFrames;
  const FXRectangle area(0, 0, button->getWidth(), button->getHeight());
  if (button->getFlags() & FXWindow::FlagWindowless) {
    const uint8_t over[4] = {1, 0, 0, 255};
    dc->drawImageBlended(area, strip, 0, state * frameHeight, over);
  } else {
    dc->drawImage(area, strip, 0, state * frameHeight);
  }
  return true;
}

bool FXThemeXP::paintMDIWindowButton(FXPaintDevice* dc, FXMDIWindowButton* button) {
  const FXImage* title = skin(TitleSkin);
  if (button->getIcon() == nullptr || title == nullptr) return false;
  const FXMDIChild* frame = ownerFrame(button);
  const int32_t inactive = (frame != nullptr && !frame->isActive()) ? title->getHeight() / 2 : 0;
  dc->drawImage(FXRectangle(0, 0, button->getWidth(), button->getHeight()), title, button->getX(),
                button->getY() + inactive);
  dc->drawIcon(button->getIcon(), 0, 0);
  return true;
}
