#include "widgets/dialogs/progress_dialog.h"

#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/layout/packer.h"
#include "widgets/controls/icon_animation.h"

namespace {

const FXMapEntry progressDialogMap[] = {
    fxmapentry<&FXVProgressDialog::onClose>(MsgClose, 0),
};

}  // namespace

FX_REGISTER_CLASS(FXVProgressDialog, FXDialogBox, progressDialogMap);

FXVProgressDialog::FXVProgressDialog(FXWindow* parent, const FXUnicodeString& title,
                                     uint32_t options, int32_t x, int32_t y, int32_t width,
                                     int32_t height)
    : FXDialogBox(parent, title, options, x, y, width, height, 0, 0, 0, 0, 4, 4),
      FXVProgressDisplayBase(options) {
  auto* column = new FXVerticalFrame(this, 0xc00, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
  auto* row = new FXHorizontalFrame(column, 0xc20, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  animationWidget = new FXVIconAnimation(row, 0x20, 0, 0, 0, 0);
  animationWidget->hide();
  textLabel = new FXLabel(row, title, nullptr, 0x108420, 0, 0, 0, 0, 2, 2, 2, 2);
  bar = new FXProgressBar(column, nullptr, 0, 0x1600, 0, 0, 0, 20, 2, 2, 2, 2);
  bar->hide();
}

void FXVProgressDialog::create() {
  if (animationWidget != nullptr && animationWidget->getImage() == nullptr)
    setAnimation(nullptr, 0, 0);
  FXTopWindow::create();
}

void FXVProgressDialog::requestLayout() {
  const int32_t height = getDefaultHeight(getWidth());
  if (!FXWindow::isShown() || height > getHeight()) resize(getWidth(), height);
  FXShell::requestLayout();
}

int32_t FXVProgressDialog::onClose(FXObject*, uint32_t, void*) {
  return (FXWindow::options & ProgressDialogRefuseClose) != 0 ? 1 : 0;
}
