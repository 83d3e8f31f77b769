#include "app/program/shell_layout.h"

#include "app/program/status_icon.h"
#include "appframe/velmora_app.h"
#include "core/message_catalogue.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/separator.h"
#include "toolkit/layout/statusbar.h"
#include "widgets/dialogs/progress_status.h"

namespace {

constexpr uint32_t kProgressOptions = 0xa80;
constexpr uint32_t kLabelFrameOptions = 0x804;
constexpr uint32_t kSeparatorOptions = 0x20800;
constexpr uint32_t kLabelOptions = 0x100000;
constexpr uint32_t kIconTransparent = 0xff000000;
constexpr int kComputerText = 879;

}  // namespace

FXVSBShellLayout::FXVSBShellLayout(FXVShellWindow* window, FXVelmoraApp* application,
                                   uint32_t style)
    : FXVShellLayoutBase(window, style), application(application) {}

FXVSBShellLayout::~FXVSBShellLayout() { releaseProgressBar(); }

void FXVSBShellLayout::deactivate() { releaseProgressBar(); }

void FXVSBShellLayout::releaseProgressBar() {
  if (progressBar == nullptr) return;
  application->removeProgressListener(progressBar);
  progressBar = nullptr;
}

FXWindow* FXVSBShellLayout::createStatusbar(FXComposite* bottomPanel) {
  // A rebuild made the window tree anew: the old row went with it.
  releaseProgressBar();
  FXWindow* area = FXVShellLayoutBase::createStatusbar(bottomPanel);
  auto* frame = dynamic_cast<FXStatusbar*>(area);
  if (frame == nullptr) return area;
  progressBar = new FXVProgressStatusBar(frame, kProgressOptions);
  progressBar->linkAfter(nullptr);
  progressBar->hide();
  application->addProgressListener(progressBar);

  auto* row = new FXHorizontalFrame(frame, kLabelFrameOptions, 0, 0, 0, 0, 2, 2, 2, 2, 4, 4);
  new FXVerticalSeparator(row, kSeparatorOptions, 0, 0, 0, 0, 0, 0, 1, 1);
  FXIcon* icon = application->loadIcon(fxart_status_computer.bytes, fxart_status_computer.size, 0,
                                       kIconTransparent, 0);
  new FXLabel(row, FXUnicodeString::fromUtf16(CatalogText(kComputerText)), icon, kLabelOptions, 0,
              0, 0, 0, 2, 2, 2, 2);
  return frame;
}
