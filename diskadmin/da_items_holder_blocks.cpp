// The holders' blocks: a listing makes and drops a holder per step, so a few blocks of the
// holder's size are kept per thread and handed to the next one instead of going through the heap.
#include <cstddef>
#include <new>

#include "diskadmin/da_items.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kKept = false;  // every block through the heap, where the sanitizers watch it
#else
constexpr bool kKept = true;
#endif

// Trivially destructible, so that it stays usable for holders deleted by later destructors of
// the exiting thread; those go to the heap once the drain below has run.
struct KeptBlocks {
  static constexpr int kMost = 8;
  void* blocks[kMost];
  int count;
  bool closed;
};

constinit thread_local KeptBlocks kept{};

// Gives the kept blocks back when the thread ends.
struct Drain {
  bool armed = false;
  ~Drain() {
    kept.closed = true;
    while (kept.count > 0) ::operator delete(kept.blocks[--kept.count]);
  }
};

thread_local Drain drain;

}  // namespace

void* FXVDaHolder::operator new(std::size_t size) {
  if (kKept && size == sizeof(FXVDaHolder) && kept.count > 0) return kept.blocks[--kept.count];
  return ::operator new(size);
}

void FXVDaHolder::operator delete(void* block, std::size_t size) {
  if (kKept && size == sizeof(FXVDaHolder) && !kept.closed && kept.count < KeptBlocks::kMost) {
    drain.armed = true;
    kept.blocks[kept.count++] = block;
    return;
  }
  ::operator delete(block);
}
