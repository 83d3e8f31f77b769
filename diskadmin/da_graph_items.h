#pragma once
// The blocks and lines of the disk bar graph: one line per disk, a disk block on its left and a
// block per partition, volume or free region, laid out by size. Each block renders once into an
// image of its own size and then copies it, adding the selection strip, the focus rectangle and
// the check mark on every paint. GUI thread.

#include <cstdint>

#include "appframe/browser/browser_view.h"
#include "toolkit/text/unicode_string.h"

class FXFont;
class FXIcon;
class FXImage;
class FXVDaGraphView;

// A block: owns its browser item and its rendered image.
class FXVDaGraphViewItem : public FXVBrowserViewItem {
  FX_CLASS(FXVDaGraphViewItem)

 public:
  // Preferred width of a partition block, and the least width of every block in a line.
  static constexpr int32_t MinimumWidth = 24;

  FXVDaGraphViewItem() = default;
  // Takes ownership of the item.
  FXVDaGraphViewItem(FXVContainer* line, FXVBrowserItem* item);
  ~FXVDaGraphViewItem() override;

  // A new size drops the rendered image.
  void position(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void destroy() override;
  // The engine's values changed: the item is read again and the block renders anew, laid out
  // again when its size changed.
  void invalidate() override;

  virtual FXUnicodeString getTipText();
  // The share of a line's width the block asks for.
  virtual uint64_t getWeight();
  virtual void setIcon(FXIcon* icon);
  virtual int32_t reservedQuery();
  // A new colour drops the rendered image and repaints the block.
  virtual void setColor(uint32_t colour);
  virtual void dropCachedImage();

  uint32_t getColor() const { return color; }
  FXImage* getCachedImage() const { return cachedImage; }

  // Whether the view shows the block enabled, selected, checked and focused.
  struct States {
    bool enabled = true;
    bool selected = false;
    bool checked = false;
    bool focused = false;
  };
  States states();

 protected:
  FXVDaGraphView* graphView() const;

  uint32_t color = 0xff000000;
  FXImage* cachedImage = nullptr;
};

// A block for a partition, volume or free region (kinds 7 to 12); painted by its holder.
class FXVDaGraphHolderItem : public FXVDaGraphViewItem {
  FX_CLASS(FXVDaGraphHolderItem)

 public:
  FXVDaGraphHolderItem() = default;
  FXVDaGraphHolderItem(FXVContainer* line, FXVBrowserItem* item);

  int32_t getDefaultWidth() override { return MinimumWidth; }
  void paint(FXDC* dc, const FXVRect& rect, FXRegion& region) override;
  FXUnicodeString getTipText() override;
  uint64_t getWeight() override;
};

// The block of a disk: icon, disk number and capacity. Every disk block is as wide as the
// widest any has measured in the process.
class FXVDaGraphDiskItem : public FXVDaGraphViewItem {
  FX_CLASS(FXVDaGraphDiskItem)

 public:
  FXVDaGraphDiskItem() = default;
  FXVDaGraphDiskItem(FXVContainer* line, FXVBrowserItem* item);

  int32_t getDefaultWidth() override;
  void layout() override;
  void paint(FXDC* dc, const FXVRect& rect, FXRegion& region) override;
  FXUnicodeString getTipText() override;
  // The shared icon is made ready to draw when the block is created.
  void create() override;
  void setIcon(FXIcon* icon) override;

  // Measures the texts: sets blockWidth and grows diskBlockWidth to it.
  void measure();
  static int32_t getDiskBlockWidth() { return diskBlockWidth; }
  // For tests: the process starts over with no disk block measured.
  static void resetDiskBlockWidth() { diskBlockWidth = 0; }

  const FXUnicodeString& getNumberText() const { return numberText; }
  const FXUnicodeString& getCapacityText() const { return capacityText; }
  FXIcon* getIcon() const { return icon; }
  int32_t getTextX() const { return textX; }
  int32_t getTextY() const { return textY; }
  int32_t getBlockWidth() const { return blockWidth; }
  FXVRect getIconRect() const { return {iconX, iconY, iconWidth, iconHeight}; }

 private:
  void render(FXFont* font, bool enabled);

  FXUnicodeString numberText;
  FXUnicodeString capacityText;
  FXIcon* icon = nullptr;  // shared, not owned
  int32_t textX = 0;
  int32_t textY = 0;
  int32_t blockWidth = 0;
  int16_t iconX = 0;
  int16_t iconY = 0;
  int16_t iconWidth = 0;
  int16_t iconHeight = 0;

  static int32_t diskBlockWidth;
};

// One disk's line: the disk block, then the partition blocks in disk order, each as wide as the
// minimum plus a share of the rest by its size in sectors.
class FXVDaGraphViewLine : public FXVBrowserViewGroup {
  FX_CLASS(FXVDaGraphViewLine)

 public:
  FXVDaGraphViewLine() = default;
  // Takes ownership of the descriptor (may be null).
  FXVDaGraphViewLine(FXVContainerWindow* view, int32_t id, FXVBrowserItem* descriptor);

  int32_t getDefaultWidth() override;
  void layout() override;
};
