#include "appframe/wizard/wizard_item_kinds.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/matrix.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/scroll_window.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/layout/switcher.h"

namespace {

constexpr uint32_t kChooseOptions = 0x401;
constexpr uint32_t kHorizontalOptions = 0x8C29;
constexpr uint32_t kVerticalOptions = 0xC2B;
constexpr uint32_t kScrollOptions = 0x18C2B;
constexpr uint32_t kMatrixOptions = 0x20C29;
constexpr uint32_t kScrollHolderOptions = 0x3C03;
// The choice rows share this many pixels of spacing.
constexpr int32_t kChooseSpread = 45;

// A row or column frame with the item's options, paddings and spacings.
template <typename Frame>
FXComposite* makeItemFrame(const FXVWizardBaseItem& item, FXComposite* parent) {
  return new Frame(parent, item.layoutOptions, 0, 0, 0, 0, item.leftPadding, item.rightPadding,
                   item.topPadding, item.bottomPadding, item.horizontalSpacing,
                   item.verticalSpacing);
}

}  // namespace

FXVWizardChooseItem::FXVWizardChooseItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                                         const FXUnicodeString& caption)
    : FXVWizardBaseItem(previous, valuePointer, caption) {
  layoutOptions = kChooseOptions;
  setPadding(30, 20, 10, 10);
  setLayoutHints(10, 4);
}

FXComposite* FXVWizardChooseItem::createFrame(FXComposite* parent) {
  return makeItemFrame<FXVerticalFrame>(*this, parent);
}

void FXVWizardChooseItem::finishFrame(FXComposite* frame) {
  if (frame == nullptr || !frame->isMemberOf(&FXPacker::classSlot) || verticalSpacing == 0) return;
  static_cast<FXPacker*>(frame)->setVSpacing(kChooseSpread / (subitemCount() + 1));
}

FXVWizardHorizontalItem::FXVWizardHorizontalItem(FXVWizardBaseItem* previous,
                                                 int32_t* valuePointer,
                                                 const FXUnicodeString& caption)
    : FXVWizardBaseItem(previous, valuePointer, caption) {
  layoutOptions = kHorizontalOptions;
}

FXComposite* FXVWizardHorizontalItem::createFrame(FXComposite* parent) {
  return makeItemFrame<FXHorizontalFrame>(*this, parent);
}

FXVWizardVerticalItem::FXVWizardVerticalItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                                             const FXUnicodeString& caption)
    : FXVWizardBaseItem(previous, valuePointer, caption) {
  layoutOptions = kVerticalOptions;
}

FXComposite* FXVWizardVerticalItem::createFrame(FXComposite* parent) {
  return makeItemFrame<FXVerticalFrame>(*this, parent);
}

FXVWizardSwitcher::FXVWizardSwitcher(FXVWizardBaseItem* previous, int32_t* valuePointer,
                                     const FXUnicodeString& caption)
    : FXVWizardBaseItem(previous, valuePointer, caption) {
  layoutOptions = kVerticalOptions;
}

FXComposite* FXVWizardSwitcher::createFrame(FXComposite* parent) {
  return new FXSwitcher(parent, layoutOptions, 0, 0, 0, 0, leftPadding, rightPadding, topPadding,
                        bottomPadding);
}

FXVWizardScrollItem::FXVWizardScrollItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                                         const FXUnicodeString& caption)
    : FXVWizardBaseItem(previous, valuePointer, caption) {
  layoutOptions = kScrollOptions;
}

FXComposite* FXVWizardScrollItem::createFrame(FXComposite* parent) {
  auto* holder = new FXVerticalFrame(parent, kScrollHolderOptions, 0, 0, 0, 0, leftPadding,
                                     rightPadding, topPadding, bottomPadding, horizontalSpacing,
                                     verticalSpacing);
  auto* scroller = new FXScrollWindow(holder, layoutOptions, 0, 0, 0, 0);
  scroller->verticalScrollbar()->setLine(scroller->getApp()->getFont(0)->getFontHeight());
  return scroller;
}

FXVWizardMatrixItem::FXVWizardMatrixItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                                         const FXUnicodeString& caption, int32_t count)
    : FXVWizardBaseItem(previous, valuePointer, caption), count(count) {
  layoutOptions = kMatrixOptions;
}

FXComposite* FXVWizardMatrixItem::createFrame(FXComposite* parent) {
  return new FXMatrix(parent, count, layoutOptions, 0, 0, 0, 0, leftPadding, rightPadding,
                      topPadding, bottomPadding, horizontalSpacing, verticalSpacing);
}
