#pragma once
// The main window's side bar: a scroll area that stacks its task groups (group boxes) one below
// the other on a blue ground and scrolls them vertically. A group box tells the bar when its
// collapse animation starts and ends; meanwhile the bar keeps its scroll bars as they are.
// Owns its groups as children. GUI thread only.

#include <cstdint>

#include "toolkit/layout/scroll_area.h"

class FXVExplorerBar : public FXScrollArea {
  FX_CLASS(FXVExplorerBar)

 public:
  static constexpr uint32_t BackColour = 0xffdf8d6f;
  // Answered 1 while a group's animation runs.
  static constexpr uint32_t IdAnimating = 25;
  // Window flag: a group animation is running.
  static constexpr uint32_t FlagAnimating = FlagRecalc;

  FXVExplorerBar();
  FXVExplorerBar(FXComposite* parent, uint32_t options);
  ~FXVExplorerBar() override;

  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  int32_t contentWidth() override;
  int32_t contentHeight() override;
  void shiftContents(int32_t x, int32_t y) override;

  int32_t getPadTop() const { return padTop; }
  int32_t getPadBottom() const { return padBottom; }
  int32_t getPadLeft() const { return padLeft; }
  int32_t getPadRight() const { return padRight; }
  int32_t getSpacing() const { return spacing; }
  // How many layout passes the last layout ran (1 or 2).
  int32_t lastLayoutPasses() const { return passes; }

  int32_t onGroupAnimationStart(FXObject* sender, uint32_t selector, void* data);
  int32_t onGroupAnimationEnd(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAnimating(FXObject* sender, uint32_t selector, void* data);

 private:
  // The groups: shown children other than the bars and the corner.
  bool isGroup(const FXWindow* child) const;
  // Places the groups for the current bars; answers whether a bar's shown state changed.
  void placeGroups();
  bool placeBarsChanged();

  int32_t padTop = 10;
  int32_t padBottom = 10;
  int32_t padLeft = 10;
  int32_t padRight = 10;
  int32_t spacing = 10;
  int32_t passes = 0;
};
