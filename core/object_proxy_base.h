#pragma once
// Stands in for an object that may go away while another thread still holds the proxy: the
// object pointer lives under the proxy's own lock, and the object's owner clears it (through
// ReleaseObject) before the object dies. Users lock, test the pointer and use it under the lock.

#include <memory>

#include "core/mutex.h"

namespace Processor {

template <class T>
class ObjectProxyBase {
 public:
  explicit ObjectProxyBase(T* object) : object_(object), proxyLock_(std::make_unique<Mutex>()) {}
  virtual ~ObjectProxyBase() = default;
  ObjectProxyBase(const ObjectProxyBase&) = delete;
  ObjectProxyBase& operator=(const ObjectProxyBase&) = delete;

  Mutex& ProxyMutex() const { return *proxyLock_; }
  // The object, or null once released; read it with the proxy lock held.
  T* Object() const { return object_; }

  // Forgets the object: the release hook sees it under the lock just before it is cleared.
  void ReleaseObject() {
    proxyLock_->Lock();
    if (object_ != nullptr) OnRelease(object_);
    object_ = nullptr;
    proxyLock_->Unlock();
  }

 protected:
  virtual void OnRelease(T*) {}

  T* object_;

 private:
  const std::unique_ptr<Mutex> proxyLock_;
};

}  // namespace Processor
