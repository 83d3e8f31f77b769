// Drawing and measuring the cell texts.
#include "widgets/elements/icon_item_text.h"

#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"

namespace {

constexpr char16_t kCellDots[] = u"...";
// The list's view modes the drawing tells apart.
constexpr int32_t kModeList = 1;
constexpr int32_t kModeDetails = 2;
constexpr int32_t kModeIcons = 3;

void drawRun(FXPaintDevice* dc, int32_t x, int32_t baseline, const char16_t* units,
             int32_t count, bool transparent) {
  if (count <= 0) return;
  if (transparent) {
    dc->drawString(x, baseline, units, uint32_t(count));
  } else {
    dc->drawStringOpaque(x, baseline, units, uint32_t(count));
  }
}

}  // namespace

int32_t FXVIconItemTextSimple::getHeight(FXFont* font) {
  return int32_t(lines.size()) * font->getFontHeight();
}

int32_t FXVIconItemTextSimple::getWidth(FXFont* font) { return font->getTextWidth(text); }

void FXVIconItemTextSimple::draw(FXPaintDevice* dc, FXFont* font, const FXVRect& rect,
                                 bool showAll, bool transparent, bool underline,
                                 int32_t viewMode) {
  const int32_t ascent = font->getFontAscent();
  const int32_t height = font->getFontHeight();
  const int32_t dots = font->getTextWidth(kCellDots, 3);
  FXRegion toClear = FXRegion::fromRect(rect.x, rect.y, rect.w, rect.h);
  dc->setTextFont(font);
  int32_t baseline = rect.y + ascent;
  for (size_t index = 0; index < lines.size(); ++index, baseline += height) {
    const FXVIconTextLine& line = lines[index];
    int32_t x = rect.x;
    int32_t width = line.width;
    const bool listLike = viewMode == kModeList || viewMode == kModeDetails;
    if (!showAll && (state & StateEllipsis) && (listLike || index == 1)) {
      drawRun(dc, x + width, baseline, kCellDots, 3, transparent);
      width += dots;
    } else if (viewMode == kModeIcons) {
      x += (rect.w - width) / 2;
    }
    drawRun(dc, x, baseline, text.array() + line.start, line.end - line.start, transparent);
    if (underline) dc->strokeLine(x, baseline + 1, x + width, baseline + 1);
    if (!transparent) toClear.subtractRect(x, baseline - ascent, width, height);
    if (!showAll && index == 1) break;
  }
  if (transparent) return;
  const uint32_t foreground = dc->foreColor();
  dc->setForeColor(dc->backColor());
  dc->paintRegion(toClear);
  dc->setForeColor(foreground);
}

int32_t FXVIconItemProgress::getWidth(FXFont* font) {
  return FXVIconItemTextSimple::getWidth(font) + ExtraWidth;
}

void FXVIconItemProgress::draw(FXPaintDevice* dc, FXFont*, const FXVRect& rect, bool, bool, bool,
                               int32_t) {
  dc->setForeColor(0xff000000);
  dc->paintRect(rect.x, rect.y, rect.w, rect.h);
}

int32_t FXVIconItemProgress::fit(FXFont* font, int32_t width, int32_t maxLines,
                                 bool singleLine) {
  return FXVIconItemTextSimple::fit(font, width - ExtraWidth, maxLines, singleLine);
}

void FXVIconItemFormatted::draw(FXPaintDevice* dc, FXFont*, const FXVRect& rect, bool,
                                bool transparent, bool, int32_t) {
  dc->moveOrigin(rect.x, rect.y);
  layout.setBackColor(dc->backColor());
  layout.setTextColor(dc->foreColor());
  layout.draw(dc, FXRectangle(0, 0, int16_t(rect.w), int16_t(rect.h)), transparent);
  dc->moveOrigin(-rect.x, -rect.y);
}

int32_t FXVIconItemFormatted::fit(FXFont*, int32_t width, int32_t, bool) {
  layout.layout(width);
  return layout.getWidth();
}
