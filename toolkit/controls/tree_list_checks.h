#pragma once
// Helpers the tree list's files share: the misuse checks and typed object references.

#include "toolkit/core/diagnostics.h"
#include "toolkit/core/object.h"
#include "toolkit/io/stream.h"

// Stops the program when `item` is null: "<class>::<operation>: <noun> is NULL."
inline void fxtreerequire(const FXObject* list, const void* item, const char* operation,
                          const char* noun = "item") {
  if (item == nullptr) fxfatal("%s::%s: %s is NULL.\n", list->getClassName(), operation, noun);
}

template <class T>
void fxtreeloadreference(FXStream& stream, T*& slot) {
  FXObject* object = nullptr;
  stream.loadObject(object);
  slot = static_cast<T*>(object);
}
