#pragma once

#include "core/ref_object.h"
#include "core/thread.h"

namespace Processor {

// What RunAndRelease takes: allocated with new; it hands one reference to object over to
// the thread, so object lives at least until fn returns.
struct RunAndReleaseRecord {
  RefObject* object;
  ThreadFunction fn;
  void* arg;
};

// A thread entry taking a RunAndReleaseRecord: runs fn(arg), frees the record, releases
// the object (destroying it on this thread when that was the last reference) and returns
// the result of fn. When Thread::Start fails the starter still owns record and reference.
int RunAndRelease(void* record);

}  // namespace Processor
