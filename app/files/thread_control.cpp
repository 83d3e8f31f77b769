#include "app/files/thread_control.h"

#include "core/scoped_mutex.h"
#include "toolkit/windows/window.h"

FXVThreadControl::~FXVThreadControl() { stop(); }

void FXVThreadControl::stop() {
  if (manager_ == nullptr) return;
  manager_->detach();
  manager_->ReleaseObject();
  manager_->Release();
  manager_ = nullptr;
}

bool FXVThreadControl::startTask(FXWindow* window, int32_t (*function)(void*),
                                 FXVTaskArgument* argument) {
  stop();
  manager_ = new _taskManager(window);
  argument->manager = manager_;
  if (manager_->start(function, argument) != 0) return true;
  stop();
  return false;
}

void FXVThreadControl::stopTask(FXWindow* window, uint32_t choreId) {
  stop();
  if (choreId == 0 || window == nullptr) return;
  if (auto* application = dynamic_cast<FXVelmoraApp*>(window->getApp())) {
    application->removeChores(window, choreId);
  }
}

void postTaskChores(FXVThreadManager& manager, const FXVTaskChore* chores, int32_t count) {
  ScopedMutex proxy(manager.ProxyMutex());
  ScopedMutex state(manager.GetMutex());
  bool live = manager.isAttached() && manager.Object() != nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (live) {
      manager.postChore(chores[i].id, chores[i].parameter, nullptr, false);
    } else {
      delete chores[i].parameter;
    }
  }
}
