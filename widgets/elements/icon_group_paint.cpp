// Painting an icon group's header: check box, collapse button, description, title and the
// underline that fades from blue into the back colour, over the list's picture or plain.
#include <algorithm>

#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/region.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_item.h"

namespace {

// Title flags.
constexpr uint32_t kTitleOverPicture = 1;
constexpr uint32_t kTitleUnderlined = 2;
constexpr uint32_t kTitleFocused = 4;
constexpr uint32_t kTitleSelected = 8;
constexpr uint32_t kTitleOverSelection = 16;

FXRegion groupRegion(const FXVRect& rect) {
  return FXRegion::fromRect(rect.x, rect.y, rect.w, rect.h);
}

FXRectangle groupRectangle(const FXVRect& rect) {
  return FXRectangle(int16_t(rect.x), int16_t(rect.y), int16_t(rect.w), int16_t(rect.h));
}

// Frame `frame` of a strip of `frames` frames stacked downwards, into `at`.
void drawStripFrame(FXDC* dc, const FXImage* strip, int32_t frames, int32_t frame,
                    const FXVRect& at) {
  dc->drawImage(groupRectangle(at), strip, 0, frame * (strip->getHeight() / frames));
}

// One channel of the underline at pixel i of 300.
uint32_t fadeChannel(int32_t i, int32_t target) { return uint32_t(i * target / 300) & 0xff; }

}  // namespace

void FXVIconGroup::paint(FXDC* dc, const FXVRect& rect, FXRegion& region) {
  if (flags & FlagAnimating) {
    const FXVRect cut = fxvintersection(rect, itemsRect);
    if (cut.empty()) return;
    FXVBrowserViewGroup::paint(dc, cut, region);
    return;
  }
  FXVBrowserViewGroup::paint(dc, rect, region);
}

void FXVIconGroup::paintBackground(FXDC* dc, const FXVRect& rect) {
  const FXVIconListHost* host = listHost();
  FXVContainerWindow* window = getContainerWindow();
  if (host == nullptr || window == nullptr) return;
  const bool titled = title.length() != 0;
  if (!host->paintsBackgroundImage()) {
    if (titled) {
      drawHeader(dc, rect, 0);
      return;
    }
    dc->setForeColor(window->getBackColor().getColor());
    dc->paintRect(rect.x, rect.y, rect.w, rect.h);
    return;
  }
  FXRegion saved;
  dc->clipRegion(saved);
  const FXVRect header = fxvintersection(rect, headerRect);
  if (!header.empty()) {
    FXVPoint at{header.x, header.y};
    toWindow(at);
    const FXVRect picture = host->getBackgroundRect();
    if (!fxvintersection({at.x, at.y, header.w, header.h}, picture).empty()) {
      FXVBrowserView* view = hostView();
      const bool selected = view != nullptr && descriptor != nullptr && view->isItemSelected(descriptor);
      FXImage image(dc->application(), nullptr, ImageOwned, header.w, header.h);
      image.create();
      {
        auto offScreen = FXPaintDevice::forDrawable(&image);
        offScreen->moveOrigin(-header.x, -header.y);
        offScreen->setForeColor(window->getBackColor().getColor());
        offScreen->setBackColor(window->getBackColor().getColor());
        paintListBackground(offScreen.get(), header);
        if (titled) drawHeader(offScreen.get(), header, selected ? 3 : 1);
      }
      dc->drawImage(&image, header.x, header.y);
    } else if (titled) {
      drawHeader(dc, header, 0);
    }
    dc->clipToRegion(saved - groupRegion(header));
  }
  FXVBrowserViewGroup::paintBackground(dc, rect);
  dc->clipToRegion(saved);
}

void FXVIconGroup::drawHeader(FXDC* dc, const FXVRect& rect, uint32_t state) {
  const FXVIconListHost* host = listHost();
  FXVBrowserView* view = hostView();
  const bool selected = view != nullptr && descriptor != nullptr && view->isItemSelected(descriptor);
  const bool focused = view != nullptr && descriptor != nullptr && view->isItemFocused(descriptor);
  const bool enabled = view == nullptr || descriptor == nullptr || view->isItemEnabled(descriptor);
  FXRegion saved;
  dc->clipRegion(saved);
  if (hasCheckBox() && enabled && host->getCheckStrip() != nullptr) {
    const int32_t row = getCheckState() == 1 ? 1 : getCheckState() == 2 ? 2 : 0;
    drawStripFrame(dc, host->getCheckStrip(), 12, (selected ? 1 : 0) + 4 * row, checkRect);
    dc->excludeRect(groupRectangle(checkRect));
  }
  if (hasCollapseButton() && host->getCollapseStrip() != nullptr) {
    dc->setBackColor(host->getStyleColor(0));
    drawStripFrame(dc, host->getCollapseStrip(), 3, getCollapseState() == 1 ? 0 : 1, collapseRect);
    dc->excludeRect(groupRectangle(collapseRect));
  }
  int32_t headerHeight = headerRect.h;
  if (description.length() != 0) {
    FXFont* font = getDescriptionFont();
    dc->setTextFont(font);
    dc->setForeColor(host->getStyleColor(2));
    dc->setBackColor(host->getStyleColor(0));
    const int32_t baseline = descriptionRect.y + font->getFontAscent();
    if (!(state & 1) || (state & 2)) {
      dc->drawStringOpaque(descriptionRect.x, baseline, description.array(), description.length());
    } else {
      dc->drawString(descriptionRect.x, baseline, description.array(), description.length());
    }
    dc->excludeRect(groupRectangle(descriptionRect));
    headerHeight -= font->getFontHeight() + 2;
  }
  uint32_t titleFlags = 0;
  if (state & 1) titleFlags |= (state & 2) ? kTitleOverPicture | kTitleOverSelection : kTitleOverPicture;
  if (host->getViewMode() != ViewModeCategory) titleFlags |= kTitleUnderlined;
  if (focused) titleFlags |= kTitleFocused;
  if (selected) titleFlags |= kTitleSelected;
  uint32_t textColour = host->getStyleColor(2);
  uint32_t backColour = host->getStyleColor(0);
  if (titleFlags & kTitleSelected) {
    const bool withFocus = (titleFlags & kTitleFocused) != 0;
    backColour = host->getStyleColor(withFocus ? 3 : 4);
    textColour = host->getStyleColor(withFocus ? 5 : 6);
  }
  if (title.length() != 0) {
    FXFont* font = getTitleFont();
    dc->setTextFont(font);
    dc->setForeColor(textColour);
    dc->setBackColor(backColour);
    const int32_t baseline = titleRect.y + font->getFontAscent();
    const bool transparent =
        (titleFlags & kTitleOverPicture) && !(titleFlags & kTitleOverSelection);
    if (transparent) {
      dc->drawString(titleRect.x, baseline, title.array(), title.length());
    } else {
      dc->drawStringOpaque(titleRect.x, baseline, title.array(), title.length());
    }
    dc->excludeRect(groupRectangle(
        {titleRect.x, titleRect.y, font->getTextWidth(title), font->getFontHeight()}));
  }
  if (titleFlags & kTitleUnderlined) {
    drawUnderline(dc, headerHeight - 1, backColour);
    dc->excludeRect(groupRectangle({headerRect.x, headerHeight - 1,
                                    std::min(UnderlineLength, headerRect.w), 1}));
  }
  if (!(titleFlags & kTitleOverPicture)) {
    dc->setForeColor(host->getStyleColor(0));
    dc->paintRect(rect.x, rect.y, rect.w, rect.h);
  }
  dc->clipToRegion(saved);
  if (titleFlags & kTitleFocused) {
    dc->setForeColor(textColour);
    dc->setBackColor(backColour);
    dc->drawFocusRect(titleRect.x, titleRect.y, titleRect.w, titleRect.h);
  }
}

void FXVIconGroup::drawUnderline(FXDC* dc, int32_t row, uint32_t backColour) {
  const int32_t red = int32_t(backColour & 0xff);
  const int32_t green = int32_t((backColour >> 8) & 0xff);
  const int32_t blue = int32_t((backColour >> 16) & 0xff);
  const int32_t length = std::min(UnderlineLength, headerRect.w);
  for (int32_t i = 0; i < length; ++i) {
    // Blue runs from 200 at the left (-56 wraps to 200) to the back colour's blue at 300.
    const uint32_t b = uint32_t(i * (blue - 200) / 300 - 56) & 0xff;
    dc->setForeColor(0xff000000u | b << 16 | fadeChannel(i, green) << 8 | fadeChannel(i, red));
    dc->plotPoint(headerRect.x + i, row);
  }
}
