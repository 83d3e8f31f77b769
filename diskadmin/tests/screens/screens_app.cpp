#include "diskadmin/tests/screens/screens_app.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

#include "core/system_root.h"
#include "graphics/input_event.h"
#include "fsproc/generic/processor_groups.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_codes.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/pending_dialogs.h"
#include "diskadmin/tests/screens/screens_report.h"
#include "toolkit/text/unicode_string.h"
#include "widgets/richtext/text_view.h"

namespace screens {
namespace {

constexpr uint32_t kNoStartText = 0x200;
constexpr uint32_t kNoSpeedTests = 0x800;
// The pending dialog without its time line.
constexpr uint32_t kWithoutTime = 0x2000000;

// The commit's hold: one program, one hold.
std::mutex holdLock;
bool commitHeld = false;

bool held() {
  const std::lock_guard<std::mutex> hold(holdLock);
  return commitHeld;
}

}  // namespace

ScreensApp::ScreensApp()
    : FXVBackupApp(FXUnicodeString::fromUtf16(u"diskadmin_screens"),
                   FXUnicodeString::fromUtf16(u"Velmora"), FXUnicodeString()) {
  // The engine sizes, formats and resizes through the file-system processors.
  RegisterFSProcessors();
}

uint32_t ScreensApp::engineStartFlags() { return kNoStartText | kNoSpeedTests; }

FXVDaPendingDialog* ScreensApp::createPendingDialog() {
  auto* dialog = new FXVBackupPendingDialog(
      dialogParent(), diskadmin::catalogue(diskadmin::kPendingCaption),
      diskadmin::kPendingOptions | kWithoutTime, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
  dialog->setBannerColor(getBannerColor());
  return dialog;
}

bool ScreensApp::showPendingDialog() {
  if (!FXVBackupApp::showPendingDialog()) return false;
  {
    const std::lock_guard<std::mutex> hold(holdLock);
    commitHeld = true;
  }
  report = [this] {
    if (pendingDialog == nullptr) return;
    sayBox("pending", *pendingDialog);
    sayBox("pending-text", *pendingDialog->getTextView());
  };
  return true;
}

void ScreensApp::onOperationStep(int32_t code) {
  FXVBackupApp::onOperationStep(code);
  // The step is told with the GUI held, as a question would be: run the loop here, as a modal
  // loop does, so the dialog is painted and the key taken.
  while (held()) runOneEvent();
}

void ScreensApp::dispatchEvent(GrInputEvent* event) {
  if (event->code == GrEventKeyPress) {
    const std::lock_guard<std::mutex> hold(holdLock);
    if (commitHeld) {
      commitHeld = false;
      return;
    }
  }
  FXVBackupApp::dispatchEvent(event);
}

void ScreensApp::reportBlocks() {
  report = [this] {
    // The browser tells its views in a chore of the turn after this hook: wait for it.
    if (graph->daBrowser()->getPendingMask() != 0) return reportBlocks();
    sayBlocks(*graph);
    say("ready");
  };
}

bool ScreensApp::beforeWait() {
  if (report) {
    // DRM drivers show deferred updates only once the frame buffer is flushed.
    const int frameBuffer = open(Processor::SystemPath("/dev/fb0").c_str(), O_RDWR | O_CLOEXEC);
    if (frameBuffer >= 0) {
      fsync(frameBuffer);
      close(frameBuffer);
    }
    const std::function<void()> once = std::move(report);
    report = nullptr;
    once();
  }
  return FXVBackupApp::beforeWait();
}

}  // namespace screens
