// The XP look of a progress bar: a trough with a row of blocks, and the repaint of only the blocks
// that a new value adds or takes away.

#include <algorithm>
#include <cstdint>

#include "toolkit/app/app.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/xp_skins.h"

namespace {

// A bar with this option draws itself.
constexpr uint32_t ProgressOwnLook = 0x80000000u;
// Windowless bars stretch the trough by repeating its strips over what lies below.
constexpr uint32_t TroughWindowless = SkinNine | SkinStrips;

// Where the blocks go: `room` pixels from `margin` in `count` blocks, block i ending at
// margin + (i + 1) * room / count.
struct BlockRow {
  int32_t margin = 0;
  int32_t room = 0;
  int32_t count = 0;

  BlockRow(int32_t barWidth, int32_t troughWidth, int32_t blockWidth)
      : margin(troughWidth / 2 - 1), room(barWidth - 2 * (troughWidth / 2) + 2) {
    count = room >= blockWidth && blockWidth > 0 ? room / blockWidth : 0;
  }
  // Blocks shown at `progress` of `total`; none while the total is unknown (0).
  int32_t filled(uint32_t progress, uint32_t total) const {
    if (total == 0 || count == 0) return 0;
    return int32_t(uint64_t(count) * uint64_t(progress) / uint64_t(total));
  }
  // The end of the first `blocks` blocks, from the margin.
  int32_t end(int32_t blocks) const {
    return count == 0 ? 0 : int32_t(int64_t(blocks) * room / count);
  }
};

BlockRow rowOf(const FXProgressBar& bar) {
  return BlockRow(bar.getWidth(), fxxpskininfo(XPSkinProgressTrough).width,
                  fxxpskininfo(XPSkinProgressBlock).width);
}

}  // namespace

bool FXThemeXP::paintProgressBar(FXPaintDevice* dc, FXProgressBar* bar) {
  if (bar->getOptions() & ProgressOwnLook) return false;
  const FXImage* trough = skin(XPSkinProgressTrough);
  const FXImage* block = skin(XPSkinProgressBlock);
  if (trough == nullptr || block == nullptr) return false;
  const int32_t width = bar->getWidth();
  const int32_t height = bar->getHeight();
  dc->setBackColor(bar->getApp()->getColor(0).getColor());
  const bool windowless = (bar->getFlags() & FXWindow::FlagWindowless) != 0;
  drawSkin(dc, fxxprect(0, 0, width, height), trough,
           fxxprect(0, 0, trough->getWidth(), trough->getHeight()),
           windowless ? TroughWindowless : SkinNine);
  const BlockRow row = rowOf(*bar);
  const int32_t filled = row.filled(bar->getProgress(), bar->getTotal());
  const FXRectangle whole = fxxprect(0, 0, block->getWidth(), block->getHeight());
  for (int32_t i = 0; i < filled; ++i) {
    const int32_t left = row.end(i);
    drawSkin(
        dc, fxxprect(row.margin + left, row.margin, row.end(i + 1) - left, height - 2 * row.margin),
        block, whole, SkinNine);
  }
  return true;
}

// The strip repainted runs between the ends of the old and the new count of filled blocks, in
// the same block row the painter uses, so a block is never half repainted.
bool FXThemeXP::updateProgress(FXProgressBar* bar, uint32_t newValue, uint32_t oldValue) {
  const BlockRow row = rowOf(*bar);
  const uint32_t total = bar->getTotal();
  const int32_t now = row.filled(newValue, total);
  const int32_t before = row.filled(oldValue, total);
  if (now == before) return true;
  const int32_t from = row.end(std::min(now, before));
  const int32_t to = row.end(std::max(now, before));
  bar->updateRect(row.margin + from, row.margin, to - from, bar->getHeight() - 2 * row.margin);
  return true;
}
