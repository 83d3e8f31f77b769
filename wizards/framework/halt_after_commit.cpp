#include "wizards/framework/halt_after_commit.h"

#include <unistd.h>

#include <atomic>

#include "toolkit/app/app.h"

namespace wizards {
namespace halt {

void flushFileSystems() { ::sync(); }

std::atomic<DiskFlush> diskFlush{flushFileSystems};

}  // namespace halt

void setDiskFlush(DiskFlush flush) {
  halt::diskFlush = flush != nullptr ? flush : halt::flushFileSystems;
}

bool haltAfterCommit(FXApp& application) {
  halt::diskFlush.load()();
  return application.haltSystem();
}

}  // namespace wizards
