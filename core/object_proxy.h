#pragma once
// A counted proxy: the object pointer under the proxy lock (ObjectProxyBase) on a shared object
// whose last reference deletes it, so a worker can outlive the object it serves.
#include "core/object_proxy_base.h"
#include "core/ref_object.h"

namespace Processor {

template <class T>
class ObjectProxy : public ObjectProxyBase<T>, public RefObject {
 public:
  explicit ObjectProxy(T* object) : ObjectProxyBase<T>(object) {}
};

}  // namespace Processor
