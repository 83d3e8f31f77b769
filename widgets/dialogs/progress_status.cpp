#include "widgets/dialogs/progress_status.h"

#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/layout/statusline.h"

FX_REGISTER_CLASS(FXVProgressStatus, FXHorizontalFrame, nullptr);
FX_REGISTER_CLASS(FXVProgressStatusBar, FXVProgressStatus, nullptr);

FXVProgressStatus::FXVProgressStatus(FXComposite* parent, uint32_t options)
    : FXHorizontalFrame(parent, options, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4),
      FXVProgressDisplayBase(options) {
  bar = new FXProgressBar(this, nullptr, 0, 0x1900, 0, 0, 100, 0, 2, 2, 2, 2);
  textLabel = new FXLabel(this, FXUnicodeString(), nullptr, 0x108420, 0, 0, 0, 0, 2, 2, 2, 2);
}

namespace {

FXStatusline* statusLineOf(FXWindow* parent) {
  auto* statusbar = dynamic_cast<FXStatusbar*>(parent);
  return statusbar != nullptr ? statusbar->getStatusLine() : nullptr;
}

}  // namespace

void FXVProgressStatusBar::show() {
  if (FXStatusline* line = statusLineOf(getParent())) line->hide();
  FXVProgressStatus::show();
}

void FXVProgressStatusBar::hide() {
  if (FXStatusline* line = statusLineOf(getParent())) line->show();
  FXVProgressStatus::hide();
}
