// The label's measures and placement: the text block's size, one line cut to fit or wrapped by
// words, and where icon and text go inside the frame.
#include "toolkit/controls/label.h"

#include <algorithm>

#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/word_layout.h"

namespace {

// Between an icon and a text beside it.
constexpr int32_t kIconGap = 4;

struct Placed {
  int32_t icon;
  int32_t text;
};

// One axis of the placement: `low` and `high` are the inner edges, `room` the space between the
// pads, `atLow` and `atHigh` the alignment bits, `iconFirst` / `iconSecond` the icon before
// (above) or after (below) the text.
Placed placeOnAxis(int32_t low, int32_t high, int32_t room, int32_t text, int32_t icon,
                   int32_t gap, bool atLow, bool atHigh, bool iconFirst, bool iconSecond) {
  if (atLow && atHigh) {
    if (iconFirst) return {low, high - text};
    if (iconSecond) return {high - icon, low};
    return {low, low};
  }
  if (atLow) {
    if (iconFirst) return {low, low + icon + gap};
    if (iconSecond) return {low + text + gap, low};
    return {low, low};
  }
  if (atHigh) {
    if (iconFirst) return {high - text - gap - icon, high - text};
    if (iconSecond) return {high - icon, high - icon - gap - text};
    return {high - icon, high - text};
  }
  const int32_t start = low + (room - text - icon - gap) / 2;
  if (iconFirst) return {start, start + icon + gap};
  if (iconSecond) return {start + text + gap, start};
  return {low + (room - icon) / 2, low + (room - text) / 2};
}

}  // namespace

int32_t FXLabel::getTextAreaWidth(int32_t areaWidth) {
  if (areaWidth < 0) areaWidth = width;
  int32_t room = areaWidth - padLeft - padRight - 2 * border;
  if (options & IconBesideText) {
    const int32_t besideIcon = getIconWidth();
    if (besideIcon != 0) room -= besideIcon + kIconGap;
  }
  return room;
}

int32_t FXLabel::getIconSize() { return icon != nullptr ? icon->getWidth() : 0; }
int32_t FXLabel::getIconWidth() { return icon != nullptr ? icon->getWidth() : 0; }
int32_t FXLabel::getIconHeight() { return icon != nullptr ? icon->getFrameHeight() : 0; }

int32_t FXLabel::fitText(const char16_t* units, int32_t length, int32_t& width,
                         const FXFont* font, int32_t available, bool ellipsis) {
  if (width <= available) return length;
  if (ellipsis) available -= font->getTextWidth(ellipsisText, ellipsisLength);
  int32_t low = 0;
  int32_t high = length;
  int32_t measured = 0;
  int32_t measuredWidth = 0;
  while (low < high) {
    const int32_t middle = (low + high + 1) / 2;
    measured = middle;
    measuredWidth = font->getTextWidth(units, middle);
    if (measuredWidth < available)
      low = middle;
    else
      high = middle - 1;
  }
  width = measured == low ? measuredWidth : font->getTextWidth(units, low);
  return low;
}

void FXLabel::measureText(int32_t areaWidth) {
  const int32_t available = getTextAreaWidth(areaWidth);
  if (labelState & LabelWordLayoutMode) {
    if (!wordLayout) createWordLayout();
    wordLayout->layout(available);
    textWidth = int16_t(wordLayout->getMaxLineWidth());
    textHeight = int16_t(wordLayout->getHeight());
    if (options & JustifyRight)
      wordLayout->alignLines(textWidth, 2);
    else if (!(options & JustifyLeft))
      wordLayout->alignLines(textWidth, 1);
    return;
  }
  int32_t measuredWidth = font->getTextWidth(label);
  if (measuredWidth <= available) {
    shownLength = label.length();
    labelState &= ~LabelEllipsisShown;
  } else {
    const bool ellipsis = (labelStyle & LabelEllipsis) != 0;
    shownLength = fitText(label.array(), label.length(), measuredWidth, font, available, ellipsis);
    if (ellipsis) {
      measuredWidth += font->getTextWidth(ellipsisText, ellipsisLength);
      labelState |= LabelEllipsisShown;
    } else {
      labelState &= ~LabelEllipsisShown;
    }
  }
  textWidth = int16_t(measuredWidth);
  textHeight = int16_t(font->getFontHeight());
}

void FXLabel::layoutContents(int32_t areaWidth) {
  if (label.empty()) {
    textX = textY = textWidth = textHeight = 0;
  } else {
    measureText(areaWidth);
  }
  iconWidth = int16_t(getIconWidth());
  iconHeight = int16_t(getIconHeight());
  getContentWidthLayout(areaWidth);
  getContentHeightLayout(height);
  flags &= ~uint32_t(FlagRecalc);
}

void FXLabel::getContentWidthLayout(int32_t areaWidth) {
  const int32_t low = padLeft + border;
  const int32_t high = areaWidth - padRight - border;
  const int32_t room = areaWidth - padLeft - padRight - 2 * border;
  const int32_t gap = (textWidth != 0 && iconWidth != 0) ? kIconGap : 0;
  const bool before = (options & IconBeforeText) != 0;
  const bool after = !before && (options & IconAfterText);
  const Placed placed =
      placeOnAxis(low, high, room, textWidth, iconWidth, gap, (options & JustifyLeft) != 0,
                  (options & JustifyRight) != 0, before, after);
  iconX = int16_t(placed.icon);
  textX = int16_t(placed.text);
}

void FXLabel::getContentHeightLayout(int32_t areaHeight) {
  const int32_t low = padTop + border;
  const int32_t high = areaHeight - padBottom - border;
  const int32_t room = areaHeight - padTop - padBottom - 2 * border;
  const bool above = (options & IconAboveText) != 0;
  const bool below = !above && (options & IconBelowText);
  const Placed placed = placeOnAxis(low, high, room, textHeight, iconHeight, 0,
                                    (options & JustifyTop) != 0, (options & JustifyBottom) != 0,
                                    above, below);
  iconY = int16_t(placed.icon);
  textY = int16_t(placed.text);
}

int32_t FXLabel::getDefaultWidth() {
  const int32_t iw = getIconWidth();
  int32_t tw = 0;
  if (!label.empty()) {
    if (labelState & LabelWordLayoutMode) {
      if (!wordLayout) createWordLayout();
      tw = wordLayout->getParagraphWidth();
    } else {
      tw = font->getTextWidth(label);
    }
  }
  const int32_t gap = (iw != 0 && tw != 0) ? kIconGap : 0;
  const int32_t content = (options & IconBesideText) ? iw + tw + gap : std::max(iw, tw);
  const int64_t result = int64_t(content) + padLeft + padRight + 2 * border;
  return int32_t(std::min<int64_t>(result, getMaxDefaultWidth()));
}

int32_t FXLabel::getDefaultHeight(int32_t areaWidth) {
  const int32_t ih = getIconHeight();
  int32_t th = 0;
  if (!label.empty()) {
    if (labelState & LabelWordLayoutMode) {
      if (!wordLayout) createWordLayout();
      const int32_t available = getTextAreaWidth(areaWidth);
      th = available < wordLayout->getParagraphWidth() ? wordLayout->getHeightForWidth(available)
                                                       : wordLayout->getParagraphsHeight();
    } else {
      th = font->getFontHeight();
    }
  }
  const int32_t content =
      (options & (IconAboveText | IconBelowText)) ? ih + th : std::max(ih, th);
  return content + padTop + padBottom + 2 * border;
}
