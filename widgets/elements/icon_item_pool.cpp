// The icon objects' pool: one per thread, so that no take or give waits for a lock.
#include "widgets/elements/icon_item_pool.h"

#include <type_traits>

#include "core/block_pool.h"

namespace {

static_assert(std::is_trivially_destructible_v<FXBlockPool>,
              "blocks may be released by static destructors after the thread's objects are gone");
thread_local constinit FXBlockPool pool{false};

}  // namespace

namespace fxviconpool {

void* take(std::size_t size) { return pool.take(size); }

void give(void* block, std::size_t size) noexcept { pool.give(block, size); }

}  // namespace fxviconpool
