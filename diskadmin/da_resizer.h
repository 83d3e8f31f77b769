#pragma once
// The partition resizer: a segment bar whose range is the free region the pending operation may
// use and whose segment is the pending partition, drawn as the bar graph draws a partition. A drag
// step is an engine command (76 for the start, 93 for the size); the bar then shows what the
// engine computed, or keeps its last accepted state when the engine's result is not valid. The
// engine's pending operation is the only state: the bar reads it back on every update. Keys are
// the spinners' business. GUI thread only.

#include <cstdint>

#include "diskadmin/da_graph_base.h"
#include "widgets/controls/follow_box.h"

class FXImage;
class FXVDaBrowserItem;

class FXVDaResizer : public FXVFollowBox, public FXVDaBaseGraphView {
  FX_CLASS(FXVDaResizer)

 public:
  // Update masks: find the item again, and read the bar from the engine.
  static constexpr uint32_t UpdateItem = 0x11;
  static constexpr uint32_t UpdateBar = 0x500;
  static constexpr uint32_t UpdateAfterStep = 0x400;
  static constexpr int32_t SegmentReserve = 4;

  // For the class registry only.
  FXVDaResizer();
  // The segment bar's grip options choose the drags (the wizards give 0x700C00).
  FXVDaResizer(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
               int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0,
               int32_t padLeft = 0, int32_t padRight = 0, int32_t padTop = 0,
               int32_t padBottom = 0);
  ~FXVDaResizer() override;

  // The segment bar's steps, each one engine command: the start, the end (as a size) and, when a
  // moved start would push the end past the region, the shortened size.
  bool setStart(uint32_t value) override;
  bool setEnd(uint32_t value) override;
  void totalTooSmall(uint32_t length) override;
  // Releasing re-applies the bar's start: the engine holds the last accepted one again.
  bool canRelease() override;
  int32_t reservedWidth() override { return SegmentReserve; }
  void drawSegment(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h) override;
  int32_t getDefaultHeight(int32_t width) override;
  void create() override;
  void destroy() override;
  void updateFromTarget(uint32_t mask) override;
  // The bar's layout, then the segment repainted where it now stands when it was read anew.
  void layout() override;

  virtual FXFont* getFont() { return font; }

  const FXVDaBrowserItem* getItem() const { return item; }
  FXImage* getBarImage() const { return barImage; }
  uint32_t getSegmentColour() const { return segmentColour; }
  uint32_t getMinimumLength() const { return minimumLength; }
  uint32_t getMaximumLength() const { return maximumLength; }

 private:
  // Sends the command; when the engine's result is valid reads the bar back and answers true.
  bool step(int code, intptr_t value);
  void findItem();
  void readBar();
  // The item read from the engine again, with what follows from it: colour, size unit, and
  // whether the disk can be addressed.
  void refreshItem();
  void dropBarImage();
  // A disk of 2^32 sectors or more holds values the engine's 32-bit commands cannot carry.
  void followLargeDisk();

  int32_t unitsPerStep = 1;
  FXVDaBrowserItem* item = nullptr;
  FXImage* barImage = nullptr;
  uint32_t segmentColour = 0;
  bool disabledForLargeDisk = false;
  // The segment was read from the engine since the last layout: its picture is to be redrawn.
  bool segmentStale = false;
  // The item has not been read since the engine last changed.
  bool itemStale = false;
};
