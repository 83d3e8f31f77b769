#include "widgets/dialogs/property_dialog.h"

#include "toolkit/layout/packer.h"
#include "widgets/dialogs/property_view.h"

namespace {

const FXMapEntry propertyDialogMap[] = {
    fxmapentry<&FXVPropertyDialog::onClose>(MsgClose, 0),
    fxmapentry<&FXVPropertyDialog::onCmdAccept>(MsgCommand, FXDialogBox::IdAccept),
};

// The tree shown; fill both ways.
constexpr uint32_t kViewOptions = PropertyViewShowTree | 0xc00;

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVPropertyDialog, FXVOperationDialog, propertyDialogMap);

FXVPropertyDialog::FXVPropertyDialog(FXWindow* owner, FXVBrowser* browser,
                                     const FXUnicodeString& title, const FXUnicodeString& text,
                                     FXIcon* icon, uint32_t options)
    : FXVOperationDialog(owner, title, text, icon, options), browser(browser) {}

FXVPropertyDialog::~FXVPropertyDialog() = default;

// The sheet is built once: a dialog run again after a destroy keeps its sheet and buttons.
void FXVPropertyDialog::create() {
  if (view == nullptr) {
    view = createView(getContentFrame());
    createButtons();
  }
  FXVOperationDialog::create();
}

int32_t FXVPropertyDialog::getMinWidth() { return MinWidth; }

int32_t FXVPropertyDialog::getMinHeight() { return MinHeight; }

void FXVPropertyDialog::createButtons() { build(OperationAcceptButton, OperationAcceptButton); }

FXVPropertyView* FXVPropertyDialog::createView(FXComposite* parent) {
  return new FXVPropertyView(parent, browser, kViewOptions, 0, 0, 0, 0);
}

void FXVPropertyDialog::hideViewStatus() {
  if (view != nullptr) view->hideStatus();
}

int32_t FXVPropertyDialog::onClose(FXObject* sender, uint32_t selector, void* data) {
  hideViewStatus();
  return FXDialogBox::onClose(sender, selector, data);
}

int32_t FXVPropertyDialog::onCmdAccept(FXObject* sender, uint32_t selector, void* data) {
  hideViewStatus();
  if (view != nullptr && view->isModified() && !view->applyAll()) return 0;
  return FXDialogBox::onCmdAccept(sender, selector, data);
}
