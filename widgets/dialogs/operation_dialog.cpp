#include "widgets/dialogs/operation_dialog.h"

#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/layout/packer.h"
#include "widgets/controls/explorer_bar_art.h"
#include "widgets/controls/gradient_frame.h"
#include "widgets/dialogs/message_box_buttons.h"
#include "widgets/richtext/text_view.h"

namespace {

const FXMapEntry operationDialogMap[] = {
    fxmapentry<&FXVOperationDialog::onCmdAccept>(MsgCommand, FXDialogBox::IdAccept),
    fxmapentry<&FXVOperationDialog::onCmdCancel>(MsgCommand, FXDialogBox::IdCancel),
    fxmapentry<&FXVOperationDialog::onCmdApply>(MsgCommand, FXVOperationDialog::IdApply),
    fxmapentry<&FXVOperationDialog::onChoreCloseCheck>(MsgChore, FXVOperationDialog::IdCloseCheck),
    fxmapentry<&FXVOperationDialog::onCloseCheckPause>(MsgTimeout,
                                                       FXVOperationDialog::IdCloseCheck),
};

// Theme colours of the application framework.
constexpr int32_t kOperationGradient1 = 15;
constexpr int32_t kOperationGradient2 = 16;
constexpr int32_t kOperationBannerText = 18;

constexpr uint32_t kOperationDefaultButton = 0x4000000;

struct OperationStockButton {
  uint32_t bit;
  int catalogueSlot;
  uint32_t selector;
  uint32_t options;
  bool canBeDefault;
};

constexpr OperationStockButton kOperationStockButtons[] = {
    {OperationAcceptButton, 300, FXDialogBox::IdAccept, 0x326000, true},
    {OperationCancelButton, 267, FXDialogBox::IdCancel, 0x106000, true},
    {OperationApplyButton, 263, FXVOperationDialog::IdApply, 0x106000, true},
    {OperationHelpButton, 289, FXVOperationDialog::IdHelp, 0x106000, false},
};

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVOperationDialog, FXDialogBox, operationDialogMap);

FXVOperationDialog::FXVOperationDialog(FXWindow* owner, const FXUnicodeString& title,
                                       const FXUnicodeString& text, FXIcon* icon,
                                       uint32_t options)
    : FXDialogBox(owner, title, options, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) {
  if (icon != nullptr || !text.empty()) buildBanner(text, icon);
  contentFrame = new FXVerticalFrame(this, 0xc00, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
  if (options & OperationResizable)
    gripImage = new FXPNGImage(getApp(), fxart_size_grip.bytes, fxart_size_grip.size, 8);
}

FXVOperationDialog::~FXVOperationDialog() {
  dropCloseCheck();
  delete gripImage;
}

void FXVOperationDialog::buildBanner(const FXUnicodeString& text, FXIcon* icon) {
  FXApp* const app = getApp();
  banner = new FXVGradientFrame(this, 0x100400, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  banner->setGradientColor(app->getColor(kOperationGradient1).getColor());
  banner->setBackColor(app->getColor(kOperationGradient2));
  auto* row = new FXHorizontalFrame(banner, 0x400, 0, 0, 0, 0, 5, 5, 5, 5, 0, 0);
  bannerText = new FXVTextView(row, nullptr, 0, 0x1504a0, 0, 0, 0, 0);
  bannerText->setTextColor(app->getColor(kOperationBannerText).getColor());
  bannerText->setText(text);
  auto* iconLabel = new FXLabel(row, FXUnicodeString(), icon, 0x80020, 0, 0, 0, 0, 2, 2, 2, 2);
  iconLabel->setBackColor(app->getColor(kOperationGradient2));
}

void FXVOperationDialog::build(uint32_t buttons, uint32_t defaults) {
  buttonRow = new FXHorizontalFrame(contentFrame, 0x10004, 0, 0, 0, 0, 0, 0, 10, 0, 4, 4);
  for (const OperationStockButton& stock : kOperationStockButtons) {
    if ((buttons & stock.bit) == 0) continue;
    if (stock.bit == OperationHelpButton && !getApp()->hasHelp()) continue;
    uint32_t options = stock.options;
    if (stock.canBeDefault && (defaults & stock.bit)) options |= kOperationDefaultButton;
    auto* button = new FXButton(buttonRow, catalogueText(stock.catalogueSlot), nullptr, this,
                                stock.selector, options, 0, 0, 0, 0, 20, 20, 2, 2);
    switch (stock.bit) {
      case OperationAcceptButton: acceptButton = button; break;
      case OperationCancelButton: cancelButton = button; break;
      case OperationApplyButton: applyButton = button; break;
      default: helpButton = button; break;
    }
  }
  setButtonEnabled(applyButton, false);
}

void FXVOperationDialog::setButtonEnabled(FXButton* button, bool enabled) {
  if (button == nullptr) return;
  if (enabled)
    button->enable();
  else
    button->disable();
}

void FXVOperationDialog::create() {
  FXDialogBox::create();
  if (gripImage != nullptr) gripImage->create();
}

void FXVOperationDialog::destroy() {
  dropCloseCheck();
  FXDialogBox::destroy();
}

void FXVOperationDialog::layout() {
  FXDialogBox::layout();
  if (gripImage == nullptr) return;
  const int32_t half = gripImage->getWidth() / 2;
  gripX = int16_t(width - half);
  gripY = int16_t(height - gripImage->getHeight());
  gripWidth = int16_t(half);
  gripHeight = int16_t(gripImage->getHeight());
}

int32_t FXVOperationDialog::getMinWidth() { return MinWidth; }

int32_t FXVOperationDialog::getDefaultWidth() {
  return std::max(FXDialogBox::getDefaultWidth(), getMinWidth());
}

bool FXVOperationDialog::canAccept() { return true; }
bool FXVOperationDialog::canCancel() { return true; }
bool FXVOperationDialog::apply() { return true; }
bool FXVOperationDialog::canCloseNow() { return true; }

int32_t FXVOperationDialog::onCmdAccept(FXObject* sender, uint32_t selector, void* data) {
  if (!canAccept()) return 1;
  if (canCloseNow())
    FXDialogBox::onCmdAccept(sender, selector, data);
  else
    deferClose(true);
  return 1;
}

int32_t FXVOperationDialog::onCmdCancel(FXObject* sender, uint32_t selector, void* data) {
  if (!canCancel()) return 1;
  if (canCloseNow())
    FXDialogBox::onCmdCancel(sender, selector, data);
  else
    deferClose(false);
  return 1;
}

int32_t FXVOperationDialog::onCmdApply(FXObject*, uint32_t, void*) {
  if (apply()) setButtonEnabled(applyButton, false);
  return 1;
}

void FXVOperationDialog::deferClose(bool accept) {
  if (!isClosePending()) getApp()->beginWaitCursor();
  setButtonEnabled(acceptButton, false);
  setButtonEnabled(cancelButton, false);
  setButtonEnabled(applyButton, false);
  dropCloseCheck();
  postCloseCheck();
  closeAccepts = accept;
}

void FXVOperationDialog::postCloseCheck() { closeChore = getApp()->addChore(this, IdCloseCheck); }

void FXVOperationDialog::dropCloseCheck() {
  if (closeChore) getApp()->removeChore(closeChore);
  if (closePause) getApp()->removeTimeout(closePause);
  closeChore = {};
  closePause = {};
}

int32_t FXVOperationDialog::onChoreCloseCheck(FXObject* sender, uint32_t selector, void* data) {
  closeChore = {};
  if (!canCloseNow()) {
    // Wait for the next event or a short pause instead of spinning the loop on the chore queue.
    closePause = getApp()->addTimeout(CloseCheckPauseMs, this, IdCloseCheck);
    return 1;
  }
  if (closeAccepts)
    FXDialogBox::onCmdAccept(sender, selector, data);
  else
    FXDialogBox::onCmdCancel(sender, selector, data);
  getApp()->endWaitCursor();
  return 1;
}

int32_t FXVOperationDialog::onCloseCheckPause(FXObject*, uint32_t, void*) {
  closePause = {};
  postCloseCheck();
  return 1;
}
