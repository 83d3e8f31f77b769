#include "wizards/framework/halt_after_commit.h"

#include <unistd.h>

#include <atomic>

#include "toolkit/app/app.h"

namespace wizards {
namespace {

void flushFileSystems() { ::sync(); }

std::atomic<DiskFlush> diskFlush{flushFileSystems};

}  // namespace

void setDiskFlush(DiskFlush flush) { diskFlush = flush != nullptr ? flush : flushFileSystems; }

bool haltAfterCommit(FXApp& application) {
  diskFlush.load()();
  return application.haltSystem();
}

}  // namespace wizards
