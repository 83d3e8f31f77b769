#include "disk/da_query.h"

#include "disk/da_computer.h"
#include "disk/da_query_tables.h"
#include "disk/disk_lookup.h"
#include "disk/engine_thread.h"

const char kNoErrorText[] = "No error";

intptr_t query_failure(int error) {
  da_engine.last_error = error;
  return 0;
}

intptr_t da_query(int id) {
  da_check_engine_thread();
  if (id != da_qry::kLastError) da_engine.last_error = kDaNoError;
  intptr_t answer = 0;
  if (id < 0 || id > kLastQueryId) return query_failure(kDaNoSuchCode);
  if (query_engine_state(id, answer) || query_computer(id, answer) || query_disk(id, answer))
    return answer;
  bool items = da_engine.list_mode || da_engine.description_mode;
  bool known =
      items ? query_item(id, answer) : query_pending(id, answer) || query_partition(id, answer);
  if (known) return answer;
  return query_failure(kDaNoSuchCode);
}

bool da_query_known(int id) {
  return is_engine_state_id(id) || is_computer_id(id) || is_disk_id(id) || is_item_id(id) ||
         is_partition_id(id) || is_pending_id(id);
}

da_computer* selected_computer() { return da_computer_by_handle(da_engine.current_computer); }

stddisk* selected_disk() { return da_disk_by_handle(da_engine.current_disk); }
