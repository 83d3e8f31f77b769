#pragma once
// A container item: it opens one frame for the items that follow it on the page, until an
// item of container kind 5 closes it. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_item.h"

class FXScrollWindow;

class FXVWizardItemsPacker : public FXVWizardBaseItem {
 public:
  // `kind` is one of the container kinds 1 to 5.
  FXVWizardItemsPacker(FXVWizardBaseItem* previous, int32_t kind, uint32_t layoutOptions,
                       int32_t matrixCount, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t left, int32_t right, int32_t top, int32_t bottom,
                       int32_t horizontalSpacing, int32_t verticalSpacing);
  // Builds the one frame of its kind and answers it; other kinds answer the built frame.
  FXComposite* createFrame(FXComposite* parent) override;
  // Scrolled: a line of the scroll bar is the lowest child of the frame.
  void showValues() override;
  // The frames go with the page window.
  void forgetWidgets() override;

  int32_t frameX;
  int32_t frameY;
  int32_t frameWidth;
  int32_t frameHeight;
  int32_t frameLeft;
  int32_t frameTop;
  int32_t frameRight;
  int32_t frameBottom;
  int32_t frameVerticalSpacing;
  int32_t frameHorizontalSpacing;
  int32_t matrixCount;
  FXComposite* builtFrame = nullptr;
  FXScrollWindow* scrollWindow = nullptr;
};
