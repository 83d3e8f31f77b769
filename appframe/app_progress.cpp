// The busy state and the progress records. Both run on the GUI thread: from any other thread
// their bodies go through callOnGuiThread. The busy window is made on first need and kept while
// the application is busy; progress records reach it and every registered listener.

#include "appframe/velmora_app.h"
#include "core/mutex.h"
#include "core/scoped_mutex.h"
#include "toolkit/windows/window.h"

namespace {

struct ProgressCall {
  FXVelmoraApp* application;
  const FXVProgressRecord* record;
};

// Whether a record refreshes the busy window, given the application's flags before it.
bool refreshesBusyWindow(uint32_t record, uint32_t application) {
  if (record & ProgressQuiet) return false;
  if ((record & ProgressNoRefresh) && !(application & ProgressBusyTimeout)) return false;
  if ((record & ProgressBusyTimeout) && (application & ProgressQuiet)) return false;
  if ((record & ProgressMerge) && (application & ProgressQuiet)) return false;
  return true;
}

}  // namespace

void applyProgressRecord(FXVProgressBase& display, const FXVProgressRecord& record, bool show) {
  const uint32_t flags = record.flags;
  if (flags & ProgressText) display.setText(record.text);
  if ((flags & (ProgressPosition | ProgressKeepBar)) == 0)
    display.hideBar();
  else if (flags & ProgressPosition)
    display.setPosition(record.position);
  if (flags & ProgressIcon) {
    display.setIcon(record.icon);
  } else if (flags & ProgressAnimation) {
    display.setAnimation(record.animation, flags & ProgressFrameCount ? record.animationFrames : 0,
                         flags & ProgressFrameInterval ? record.animationInterval : 0);
  }
  if (!show) return;
  display.createWindow();
  display.showWindow();
}

FXVProgressBase* FXVelmoraApp::makeBusyWindow() {
  if (busyWindow_ == nullptr)
    busyWindow_ = useProgressDialog_ ? createProgressDialog() : createSplashWindow();
  return busyWindow_;
}

int32_t FXVelmoraApp::beginBusy() {
  return callOnGuiThread(
      [](void* raw) -> int32_t {
        auto& self = *static_cast<FXVelmoraApp*>(raw);
        if (self.progressFlags_ & ProgressQuiet) return 0;
        if (self.busyCount_ == 0) {
          if (auto* window = dynamic_cast<FXWindow*>(self.makeBusyWindow()))
            self.beginModal(window);
        }
        return ++self.busyCount_;
      },
      this);
}

int32_t FXVelmoraApp::endBusy(int32_t restore) {
  struct Call {
    FXVelmoraApp* self;
    int32_t restore;
  } call{this, restore};
  return callOnGuiThread(
      [](void* raw) -> int32_t {
        const Call& call = *static_cast<Call*>(raw);
        FXVelmoraApp& self = *call.self;
        if (call.restore != 0) self.busyCount_ = call.restore;
        if (self.busyCount_ > 0) --self.busyCount_;
        if (self.busyCount_ == 0 && self.busyWindow_ != nullptr) self.closeBusyWindow();
        return self.busyCount_;
      },
      &call);
}

void FXVelmoraApp::closeBusyWindow() {
  for (FXVProgressBase* listener : progressListeners_) listener->hideWindow();
  if (auto* window = dynamic_cast<FXWindow*>(busyWindow_)) {
    endModal(window);
    window->destroy();
  }
  destroyBusyWindow();
  progressFlags_ &= ~uint32_t(ProgressBusyRun);
}

int32_t FXVelmoraApp::postProgress(const FXVProgressRecord& record) {
  ProgressCall call{this, &record};
  callOnGuiThread(
      [](void* raw) -> int32_t {
        const ProgressCall& call = *static_cast<ProgressCall*>(raw);
        call.application->showProgress(*call.record);
        return 1;
      },
      &call);
  if ((record.flags & ProgressNoEvents) == 0) runWhileEventsFor(nullptr);
  return 1;
}

void FXVelmoraApp::showProgress(const FXVProgressRecord& record) {
  const uint32_t flags = record.flags;
  if ((flags & ProgressBusyWindowOnly) == 0) {
    for (FXVProgressBase* listener : progressListeners_)
      applyProgressRecord(*listener, record, listener->isEnabled() && !(flags & ProgressNoRefresh));
  }
  if (FXVProgressBase* busy = makeBusyWindow())
    applyProgressRecord(*busy, record, refreshesBusyWindow(flags, progressFlags_));
  if ((flags & (ProgressMerge | ProgressBusyTimeout)) == 0) progressFlags_ = 0;
  progressFlags_ |= flags;
}
