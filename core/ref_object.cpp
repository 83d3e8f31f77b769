#include "core/ref_object.h"

#include "core/mutex.h"
#include "core/scoped_mutex.h"

namespace Processor {

namespace {

// Never destroyed: objects may still be released by static destructors at exit.
union CountLock {
  constexpr CountLock() : mutex() {}
  ~CountLock() {}
  Mutex mutex;
};

constinit CountLock count_lock;

}  // namespace

void LockReferenceCounts() { count_lock.mutex.Lock(); }

void UnlockReferenceCounts() { count_lock.mutex.Unlock(); }

void RefObject::AddRef() {
  ScopedMutex hold(count_lock.mutex);
  if (count_ > 0) ++count_;
}

void RefObject::Release() {
  int32_t before;
  {
    ScopedMutex hold(count_lock.mutex);
    before = count_--;
  }
  if (before == 1) Destroy();
}

}  // namespace Processor
