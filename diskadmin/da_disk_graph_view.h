#pragma once
// The pie chart of one disk-browser item: for a disk, each partition's and region's share of the
// disk's sectors in the browser's colour for it, over the shared unallocated colour; for a
// partition, its free space as a slice over its used space. The chart keeps a copy of the item
// and listens to the browser while created: a shared colour change redraws it from that copy.
// Angles are in 1/64 degree. GUI thread only.

#include <cstdint>

#include "widgets/controls/pie_chart.h"

class FXVBrowserItem;
class FXVDaBrowser;

class FXVDaDiskGraphView : public FXVPieChart {
 public:
  // A partition's chart: the used space fills the disc, the free space is the one slice.
  static constexpr uint32_t UsedColour = 0xffff00ff;
  static constexpr uint32_t FreeColour = 0xff00ff00;
  // Every slice of a disk's chart gets one degree more than its share of the sectors.
  static constexpr int32_t DiskSliceExtra = 64;

  FXVDaDiskGraphView(FXComposite* parent, FXVDaBrowser* browser, uint32_t options);
  ~FXVDaDiskGraphView() override;

  void create() override;
  void destroy() override;
  void updateFromTarget(uint32_t mask) override;

  // Shows the item (null empties the chart). Without force, the item that the chart already
  // shows is not drawn again, even when its values changed.
  void setItem(const FXVBrowserItem* item, bool force);
  // A slice for each partition and region under the container, through the browser's children.
  void addDiskSlices(const FXVBrowserItem* container);

  const FXVBrowserItem* getItem() const { return item; }

  // The free slice of a partition, rounded up; free space past the size counts as the size.
  static int32_t freeSliceAngle(uint32_t freeSectors, uint32_t sizeSectors);
  // A disk's slice of a child; a child larger than its disk counts as the whole disk.
  static int32_t diskSliceAngle(uint32_t sizeSectors, uint32_t diskSectors);

 private:
  FXVDaBrowser* browser;           // not owned
  FXVBrowserItem* item = nullptr;  // the chart's own copy
};
