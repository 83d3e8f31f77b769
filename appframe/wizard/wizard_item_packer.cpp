#include "appframe/wizard/wizard_item_packer.h"

#include <algorithm>
#include <climits>

#include "toolkit/layout/matrix.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/scroll_window.h"
#include "toolkit/layout/scrollbar.h"

namespace {

constexpr uint32_t kScrolledFrameOptions = 0xC00;

}  // namespace

FXVWizardItemsPacker::FXVWizardItemsPacker(FXVWizardBaseItem* previous, int32_t kind,
                                           uint32_t layoutOptions, int32_t matrixCount, int32_t x,
                                           int32_t y, int32_t width, int32_t height, int32_t left,
                                           int32_t right, int32_t top, int32_t bottom,
                                           int32_t horizontalSpacing, int32_t verticalSpacing)
    : FXVWizardBaseItem(previous, nullptr, FXUnicodeString()),
      frameX(x),
      frameY(y),
      frameWidth(width),
      frameHeight(height),
      frameLeft(left),
      frameTop(top),
      frameRight(right),
      frameBottom(bottom),
      frameVerticalSpacing(verticalSpacing),
      frameHorizontalSpacing(horizontalSpacing),
      matrixCount(matrixCount) {
  containerKind = kind;
  this->layoutOptions = layoutOptions;
}

FXComposite* FXVWizardItemsPacker::createFrame(FXComposite* parent) {
  switch (containerKind) {
    case ContainerHorizontal:
      builtFrame = new FXHorizontalFrame(parent, layoutOptions, frameX, frameY, frameWidth,
                                         frameHeight, frameLeft, frameRight, frameTop, frameBottom,
                                         frameHorizontalSpacing, frameVerticalSpacing);
      break;
    case ContainerVertical:
      builtFrame = new FXVerticalFrame(parent, layoutOptions, frameX, frameY, frameWidth,
                                       frameHeight, frameLeft, frameRight, frameTop, frameBottom,
                                       frameHorizontalSpacing, frameVerticalSpacing);
      break;
    case ContainerMatrix:
      builtFrame = new FXMatrix(parent, matrixCount, layoutOptions, frameX, frameY, frameWidth,
                                frameHeight, frameLeft, frameRight, frameTop, frameBottom,
                                frameHorizontalSpacing, frameVerticalSpacing);
      break;
    case ContainerScrolled:
      scrollWindow = new FXScrollWindow(parent, layoutOptions, 0, 0, 0, 0);
      builtFrame = new FXVerticalFrame(scrollWindow, kScrolledFrameOptions, frameX, frameY,
                                       frameWidth, frameHeight, frameLeft, frameRight, frameTop,
                                       frameBottom, frameHorizontalSpacing, frameVerticalSpacing);
      break;
    default:
      break;
  }
  return builtFrame;
}

void FXVWizardItemsPacker::showValues() {
  if (scrollWindow == nullptr || builtFrame == nullptr) return;
  int32_t line = INT_MAX;
  for (FXWindow* child = builtFrame->getFirst(); child != nullptr; child = child->getNext()) {
    line = std::min(line, child->getHeight());
  }
  scrollWindow->verticalScrollbar()->setLine(line);
}

void FXVWizardItemsPacker::forgetWidgets() {
  FXVWizardBaseItem::forgetWidgets();
  builtFrame = nullptr;
  scrollWindow = nullptr;
}
