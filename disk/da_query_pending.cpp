// Table G: the pending operation's values and results.
#include "disk/da_engine.h"
#include "disk/da_query_tables.h"

namespace {

constexpr int kPendingIds[] = {160, 161, 162, 163, 164, 165, 166, 167, 168, 169,
                               170, 207, 210, 216, 217, 223, 232, 246, 247};

}  // namespace

bool is_pending_id(int id) {
  for (int pending_id : kPendingIds)
    if (pending_id == id) return true;
  return false;
}

// The pending operation is not built yet: there never is one.
bool query_pending(int id, intptr_t& answer) {
  if (!is_pending_id(id)) return false;
  answer = query_failure(kDaNoPendingOperation);
  return true;
}
