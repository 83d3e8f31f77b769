#include "appframe/thread_manager.h"

#include "core/run_and_release.h"
#include "core/scoped_mutex.h"
#include "toolkit/windows/window.h"

FXVThreadManager::FXVThreadManager(FXWindow* window) : ObjectProxyBase(window) {}

FXVThreadManager::~FXVThreadManager() = default;

int32_t FXVThreadManager::start(int32_t (*function)(void*), void* argument) {
  if (thread_ != nullptr) return 1;
  AddRef();
  thread_ = Processor::CreateThread();
  auto* record = new Processor::RunAndReleaseRecord{this, function, argument};
  if (thread_->Start(&Processor::RunAndRelease, record) == 0) return 1;
  delete record;
  Release();
  return 0;
}

void FXVThreadManager::postChore(uint32_t selector, FXVelmoraApp::choreParam* parameter,
                                 void* data, bool replace) {
  ScopedMutex hold(ProxyMutex());
  FXWindow* window = Object();
  auto* application = window != nullptr ? dynamic_cast<FXVelmoraApp*>(window->getApp()) : nullptr;
  if (!attached_ || application == nullptr) {
    delete parameter;
    return;
  }
  application->addChore(window, selector, parameter, data, replace);
}

void FXVThreadManager::detach() {
  ScopedMutex hold(ProxyMutex());
  attached_ = false;
}

bool FXVThreadManager::isAttached() const {
  ScopedMutex hold(ProxyMutex());
  return attached_;
}
