#pragma once
// Children side by side (or stacked) with a draggable bar between each shown pair; the last
// shown child (the first, in reverse mode) takes the space left over. Dragging a bar resizes the
// child before it (after it, in reverse mode), continuously with SplitterTracking, else through
// an inverted bar that follows the pointer until release. Children are owned as by any
// composite. GUI thread only.

#include <cstdint>

#include "toolkit/windows/composite.h"

inline constexpr uint32_t SplitterVertical = 0x8000;
inline constexpr uint32_t SplitterReverse = 0x10000;
inline constexpr uint32_t SplitterTracking = 0x20000;
inline constexpr uint32_t SplitterMask = 0x38000;

class FXSplitter : public FXComposite {
  FX_CLASS(FXSplitter)

 public:
  // Object loading.
  FXSplitter();
  FXSplitter(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
             int32_t height);
  FXSplitter(FXComposite* parent, FXObject* target, uint32_t identifier, uint32_t options,
             int32_t x, int32_t y, int32_t width, int32_t height);
  ~FXSplitter() override;

  // The window part, then the bar size as 32 bits.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  // With a settings name, the window's entries and "Vertical", the current orientation.
  void writeSettings() override;
  // False when the window's own entries were not read.
  bool readSettings() override;

  // A change of orientation makes every shown child measure afresh; a change of the reverse
  // bit the first and the last child.
  void setSplitterStyle(uint32_t style);
  uint32_t getSplitterStyle() const { return options & SplitterMask; }
  void setBarSize(int32_t size);
  int32_t getBarSize() const { return barSize; }

  // The first shown child whose bar holds the coordinate; none when no bar does.
  FXWindow* barAtX(int32_t x) const;
  FXWindow* barAtY(int32_t y) const;
  // The split position kept within what the split window allows.
  int32_t clampSplitX(int32_t position);
  int32_t clampSplitY(int32_t position);
  // Places the split window up to the split position and the children beyond it.
  void resizeAroundSplitX(int32_t position);
  void resizeAroundSplitY(int32_t position);
  // Inverts the bar at a position on the screen; twice erases it.
  void invertBarX(int32_t position);
  void invertBarY(int32_t position);

  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusUp(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusLeft(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusRight(FXObject* sender, uint32_t selector, void* data);

 private:
  bool vertical() const { return (options & SplitterVertical) != 0; }
  bool reversed() const { return (options & SplitterReverse) != 0; }
  // The splitter's length along an axis (y: the vertical one).
  int32_t length(bool y) const { return y ? height : width; }
  // A child's size along the split axis: its current one, or its default when it looks unsized
  // (`eitherSide`: both sides at most 1, else only the size along the axis).
  int32_t keptSize(FXWindow* child, bool y, bool eitherSide);
  void place(FXWindow* child, bool y, int32_t position, int32_t size);
  // Places the shown children from `start` on, forwards from `position` or backwards from it;
  // the last one reached takes what is left.
  void placeRun(FXWindow* start, bool y, bool forwards, int32_t position, bool eitherSide);
  FXWindow* barAt(bool y, int32_t position) const;
  int32_t clampSplit(bool y, int32_t position);
  void resizeAroundSplit(bool y, int32_t position);
  void invertBar(bool y, int32_t position);
  // Both cursors for the orientation.
  void useCursorsForOrientation();

  FXWindow* splitWindow = nullptr;
  int32_t splitPosition = 0;
  int32_t dragOffset = 0;
  int32_t barSize = 4;
  uint32_t constructedOptions = 0;
};
