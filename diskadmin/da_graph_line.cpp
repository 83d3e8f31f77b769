// A disk's line of the bar graph: the disk block at its preferred width, the partition blocks
// sharing the rest by their sizes.
#include <algorithm>
#include <cstdint>

#include "diskadmin/da_graph_items.h"
#include "diskadmin/da_items.h"

FX_REGISTER_CLASS(FXVDaGraphViewLine, FXVBrowserViewGroup, nullptr);

FXVDaGraphViewLine::FXVDaGraphViewLine(FXVContainerWindow* view, int32_t lineId,
                                       FXVBrowserItem* lineDescriptor)
    : FXVBrowserViewGroup(view, lineId, lineDescriptor) {}

int32_t FXVDaGraphViewLine::getDefaultWidth() {
  int32_t total = 0;
  for (FXVTerminal* block : elements) total += block->getDefaultWidth();
  return total;
}

namespace {

bool standsForDisk(const FXVTerminal* block) {
  const auto* viewItem = static_cast<const FXVBrowserViewItem*>(block);
  const int32_t kind = viewItem->getItem() != nullptr ? viewItem->getItem()->getKind() : 0;
  return kind >= FXVDaBrowserItem::KindDisk && kind <= FXVDaBrowserItem::KindVolumeDisk;
}

}  // namespace

void FXVDaGraphViewLine::layout() {
  flags &= ~FlagLayout;
  if (elements.empty()) return;
  size_t first = 0;
  int32_t left = 0;
  if (standsForDisk(elements.front())) {
    const int32_t diskWidth = elements.front()->getDefaultWidth();
    elements.front()->position(0, 0, diskWidth, height);
    left = diskWidth;
    first = 1;
  }
  const int32_t rest = width - left;
  uint64_t sum = 0;
  for (size_t i = first; i < elements.size(); ++i)
    sum += static_cast<FXVDaGraphViewItem*>(elements[i])->getWeight();
  const int32_t count = int32_t(elements.size());
  // In 64 bits and never below 0: a line narrower than its minimum widths gives every block its
  // minimum instead of a share of a wrapped numerator.
  const int64_t numerator =
      std::max<int64_t>(0, int64_t(rest) - int64_t(FXVDaGraphViewItem::MinimumWidth) * count +
                               FXVDaGraphViewItem::MinimumWidth);
  // A line whose blocks all weigh nothing shares the room equally.
  const int32_t partitions = count - int32_t(first);
  const double scale = sum != 0 ? double(numerator) / double(sum) : 0.0;
  const int32_t equalShare = partitions > 0 ? std::max(rest / partitions, 0) : 0;
  for (size_t i = first; i < elements.size(); ++i) {
    int32_t blockWidth = width - left;
    if (i + 1 < elements.size())
      blockWidth =
          sum != 0
              ? int32_t(double(static_cast<FXVDaGraphViewItem*>(elements[i])->getWeight()) * scale +
                        FXVDaGraphViewItem::MinimumWidth)
              : equalShare;
    elements[i]->position(left, 0, blockWidth, height);
    left += blockWidth;
  }
}
