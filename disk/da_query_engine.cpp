// Table A: the engine's own state.
#include "disk/change_notices.h"
#include "disk/da_journal.h"
#include "disk/da_query.h"
#include "disk/da_query_tables.h"
#include "disk/disk_lookup.h"
#include "disk/holder.h"

namespace {

template <typename Node>
intptr_t count_list(Node* first) {
  intptr_t count = 0;
  for (Node* node = first; node; node = node->next) ++count;
  return count;
}

// The backup gate: a partition with a backup level of its own.
bool any_partition_in_backup() {
  for (holder* node = holder_iter(nullptr, nullptr); node; node = holder_iter(node, nullptr))
    if (node->is_partition() && node->get_link() != 0) return true;
  return false;
}

bool query_option_block(int id, intptr_t& answer) {
  const da_option_block& options = da_engine.options;
  switch (id) {
    case 130:
      answer = options.include_extended_tables;
      return true;
    case 131:
      answer = options.computer_filter;
      return true;
    case 132:
      answer = options.descending;
      return true;
    case 133:
      answer = options.disk_filter;
      return true;
    case 134:
      answer = options.letter_set;
      return true;
    case 135:
      answer = options.sort_key;
      return true;
    case 136:
      answer = options.sort_by_extra_value;
      return true;
    case 137:
      answer = options.extra_value_index;
      return true;
    case 138:
      answer = options.hide_free_space;
      return true;
    default:
      return false;
  }
}

bool query_item_state(int id, intptr_t& answer) {
  const da_item* item = da_engine.item_cursor;
  switch (id) {
    case 124:
      answer = item != nullptr;
      return true;
    case 251:
      answer = item ? item->code : 0;
      return true;
    case 252:
      answer = item ? intptr_t(item->weight) : 0;
      return true;
    case 253:
      answer = count_list(da_engine.items_first);
      return true;
    default:
      return false;
  }
}

bool query_probe_message(int id, intptr_t& answer) {
  const uint8_t* message = da_engine.probe_message;
  switch (id) {
    case kQueryProbeCode:
      answer = message ? message[0] : 0;
      return true;
    case kQueryProbeText:
      answer = reinterpret_cast<intptr_t>(message ? reinterpret_cast<const char*>(message + 1)
                                                  : kNoErrorText);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool query_engine_state(int id, intptr_t& answer) {
  const da_engine_state& e = da_engine;
  switch (id) {
    case 36:
      answer = e.current_computer;
      return true;
    case 42:
      answer = e.current_disk;
      return true;
    case 46:
      answer = e.include_volume_disk;
      return true;
    case 50:
      answer = reinterpret_cast<intptr_t>(e.current_partition);
      return true;
    case 100:
      answer = any_partition_in_backup();
      return true;
    case 102:
      answer = e.description_mode;
      return true;
    case 103:
      answer = 0;
      return true;  // image options belong to the backup, not built yet
    case 106:
      answer = e.rate_divisor;
      return true;
    case 107:
      answer = da_cancel_requested();
      return true;
    case 109:
      answer = e.frozen;
      return true;
    case 110:
      answer = e.word_110;
      return true;
    case kQueryLastError:
      answer = e.last_error;
      return true;
    case 120:
      answer = e.keep_locks;
      return true;
    case 121:
      answer = 0;
      return true;  // a reserved switch nothing sets
    case 122:
      answer = e.item_variant_a;
      return true;
    case 125:
      answer = e.item_variant_b;
      return true;
    case 126:
      answer = e.partition_variant;
      return true;
    case 123:
      answer = e.list_mode;
      return true;
    case 128:
      answer = notice_depth() >= 0;
      return true;
    case 129:
      answer = notice_depth();
      return true;
    case 142:
      answer = e.journal_off;
      return true;
    case 143:
      answer = e.word_143;
      return true;
    case 144:
      answer = e.word_144;
      return true;
    case 213:
      answer = 0;
      return true;  // file-system records, not built yet
    case 218:
      answer = count_list(e.journal_first);
      return true;
    case 264:
      answer = 0;
      return true;
    case 265:
      answer = intptr_t(e.value_stack.size());
      return true;
    default:
      return query_option_block(id, answer) || query_item_state(id, answer) ||
             query_probe_message(id, answer);
  }
}
