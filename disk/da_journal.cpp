#include "disk/da_journal.h"

#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/engine_hooks.h"
#include "disk/partition_copy.h"

namespace {

void link_after(journal_node* node, journal_node* after) {
  node->previous = after;
  node->next = after ? after->next : da_engine.journal_first;
  (after ? after->next : da_engine.journal_first) = node;
  (node->next ? node->next->previous : da_engine.journal_last) = node;
}

void unlink(journal_node* node) {
  (node->previous ? node->previous->next : da_engine.journal_first) = node->next;
  (node->next ? node->next->previous : da_engine.journal_last) = node->previous;
}

// Deletes the node and every node after it.
void delete_from(journal_node* node) {
  while (node) {
    journal_node* next = node->next;
    da_journal_delete(node);
    node = next;
  }
}

journal_node* make_node(int code, intptr_t value) {
  auto* node = new journal_node;
  node->code = code;
  node->value = value;
  node->sequence = da_engine.journal_sequence++;
  return node;
}

// The selection a repeated edit must share to replace the previous one; 0 when the code never
// merges.
int merge_selection(int code) {
  switch (code) {
    case da_cmd::kSetActive:
    case da_cmd::kSetHideState:
    case da_cmd::kSetLabel:
    case da_cmd::kSetPartitionType:
    case da_cmd::kMoveToSlot:
      return 51;
    case da_cmd::kSetLbaMode:
      return 42;
    default:
      return 0;
  }
}

// With the journal ending ..., (S, v), (C, x), [MARK], (S, v), the node (C, x) that a new (C, y)
// replaces; null when the end has another shape.
journal_node* replaced_edit(int code) {
  int selection = merge_selection(code);
  journal_node* last_selection = da_engine.journal_last;
  if (!selection || !last_selection || last_selection->code != selection) return nullptr;
  journal_node* edit = last_selection->previous;
  if (edit && edit->code == kMarkCode) edit = edit->previous;
  if (!edit || edit->code != code) return nullptr;
  journal_node* first_selection = edit->previous;
  if (!first_selection || first_selection->code != selection ||
      first_selection->value != last_selection->value)
    return nullptr;
  return edit;
}

int count_marks_to(journal_node* node, bool forward, int n, journal_node** found) {
  int seen = 0;
  for (; node; node = forward ? node->next : node->previous) {
    if (node->code != kMarkCode) continue;
    if (seen++ == n) {
      *found = node;
      return seen;
    }
  }
  *found = nullptr;
  return seen;
}

// The (n+1)-th MARK walking backward from the node before the undo mark; null when fewer.
journal_node* mark_before_undo(int n) {
  journal_node* start =
      da_engine.undo_mark ? da_engine.undo_mark->previous : da_engine.journal_last;
  journal_node* found = nullptr;
  count_marks_to(start, false, n, &found);
  return found;
}

// The (n+1)-th MARK after the undo mark; null past the end.
journal_node* mark_after_undo(int n) {
  journal_node* found = nullptr;
  if (da_engine.undo_mark) count_marks_to(da_engine.undo_mark->next, true, n, &found);
  return found;
}

void delete_item(da_item* item) {
  delete item->first;
  delete item->second;
  delete item->third;
  delete item;
}

}  // namespace

void da_journal_delete(journal_node* node) {
  unlink(node);
  da_free_owned_value(node->code, node->value);
  if (node->code == da_cmd::kSetUserWord) call_hook_user_op_release(node->sequence);
  delete node;
}

void da_free_owned_value(int code, intptr_t value) {
  if (code == da_cmd::kSetLabel) delete[] reinterpret_cast<uint8_t*>(value);
  if (code == da_cmd::kMergeFolder) delete[] reinterpret_cast<char16_t*>(value);
}

int da_journal_add(int code, intptr_t value) {
  if (journal_node* replaced = replaced_edit(code)) {
    da_engine.undo_mark = replaced;
    delete_from(replaced);
    da_engine.undo_mark = nullptr;
  }
  journal_node* node = make_node(code, value);
  link_after(node, da_engine.journal_last);
  da_engine.views_built = false;
  return node->sequence;
}

int da_journal_insert_before_replayed(int code, intptr_t value) {
  journal_node* node = make_node(code, value);
  journal_node* running = da_engine.replaying;
  link_after(node, running ? running->previous : da_engine.journal_last);
  return node->sequence;
}

void da_journal_truncate() {
  journal_node* mark = da_engine.undo_mark;
  da_engine.undo_mark = nullptr;
  delete_from(mark);
}

void da_journal_clear_all() {
  da_engine.undo_mark = nullptr;
  delete_from(da_engine.journal_first);
  da_items_clear();
  da_engine.views_built = false;
  da_engine.value_stack.clear();
}

int da_journal_count() {
  int count = 0;
  for (journal_node* node = da_engine.journal_first; node; node = node->next) ++count;
  return count;
}

journal_node* da_journal_nth(int index) {
  journal_node* node = da_engine.journal_first;
  while (node && index-- > 0) node = node->next;
  return node;
}

void da_set_undo_position(bool forward, bool to_end, int n) {
  if (to_end) {
    da_engine.undo_mark = forward ? nullptr : da_engine.journal_first;
  } else if (!forward) {
    if (journal_node* mark = mark_before_undo(n)) da_engine.undo_mark = mark;
  } else if (da_engine.undo_mark) {
    da_engine.undo_mark = mark_after_undo(n);
  }
  da_items_clear();
  da_engine.views_built = false;
  da_rebuild_views(1);
}

intptr_t da_journal_value_at_undo(bool forward, int n) {
  if (!forward) {
    journal_node* mark = mark_before_undo(n);
    return mark ? mark->value : 0;
  }
  journal_node* node = da_engine.undo_mark;
  journal_node* found = nullptr;
  if (node) {
    if (n == 0)
      found = node;
    else
      count_marks_to(node->next, true, n - 1, &found);
  }
  return found && found->code == kMarkCode ? found->value : 0;
}

void da_items_append(da_item* item) {
  item->previous = da_engine.items_last;
  item->next = nullptr;
  (da_engine.items_last ? da_engine.items_last->next : da_engine.items_first) = item;
  da_engine.items_last = item;
  da_engine.views_built = false;
}

void da_items_clear() {
  da_item* item = da_engine.items_first;
  while (item) {
    da_item* next = item->next;
    delete_item(item);
    item = next;
  }
  da_engine.items_first = da_engine.items_last = da_engine.item_cursor = nullptr;
}

int da_items_count() {
  int count = 0;
  for (da_item* item = da_engine.items_first; item; item = item->next) ++count;
  return count;
}
