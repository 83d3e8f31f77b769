#pragma once
// FXVThreadManager: the worker companion of a window that may go away before its worker ends.
// Shared by two holders, the window (one reference from construction) and the worker (one
// reference from start until its function returns); the last release deletes the manager, and
// when that happens on the worker the thread detaches instead of waiting for itself.
//
// The window's side (GUI thread): construct, start, and when the window goes, detach and
// release. The worker's side (any thread): postChore, which queues chores for the window while
// it is attached and drops them (deleting their parameter) after detach.

#include <cstdint>

#include "appframe/velmora_app.h"
#include "core/object_proxy_base.h"
#include "core/protected_object.h"
#include "core/thread_safe.h"

class FXWindow;

class FXVThreadManager : public Processor::ObjectProxyBase<FXWindow>,
                         public Processor::ThreadSafe,
                         public Processor::ProtectedObject {
 public:
  explicit FXVThreadManager(FXWindow* window);

  // Starts function(argument) on the manager's thread once; a second call does nothing.
  // Answers 1, or 0 when no thread could be made (the reference for the worker is given back).
  int32_t start(int32_t (*function)(void*), void* argument);
  void postChore(uint32_t selector, FXVelmoraApp::choreParam* parameter, void* data,
                 bool replace);
  void detach();
  bool isAttached() const;

 protected:
  // Through Release only.
  ~FXVThreadManager() override;

 private:
  bool attached_ = true;  // under the proxy lock
};
