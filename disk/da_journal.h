#pragma once
// The operation journal and the engine's life cycle. Every state-changing command is appended as
// (code, value); the model on screen is the result of replaying the journal on freshly read disk
// models (the views). Undo and redo move a mark inside the journal; a commit replays the journal
// on the real disks and consumes it. Engine thread only, except da_commit_journal, which runs on
// the commit's worker thread while the GUI thread may send command 107.

#include <cstdint>

class partition_copy;

// One journaled command. Codes 52 and 86 carry an allocated value the node owns.
struct journal_node {
  journal_node* next = nullptr;
  journal_node* previous = nullptr;
  int code = 0;
  intptr_t value = 0;
  int sequence = 0;
};

// One operation step that the view replay recorded, with its partition snapshots (owned).
struct da_item {
  da_item* next = nullptr;
  da_item* previous = nullptr;
  int code = 0;
  partition_copy* first = nullptr;
  partition_copy* second = nullptr;
  partition_copy* third = nullptr;
  uint32_t weight = 1;
  intptr_t value = 0;
  intptr_t words[2] = {};
  uint32_t locked_volumes = 0;
};

constexpr int kMarkCode = 55;

// Frees the allocated value that commands 52 (a label) and 86 (a folder name) hand over; other
// codes carry no owned value. Callers allocate it with new[] of uint8_t or char16_t.
void da_free_owned_value(int code, intptr_t value);

// Appends with the merge rule; the new node's sequence number.
int da_journal_add(int code, intptr_t value);
// Inserts just before the node that the replay is running (at the end when none runs).
int da_journal_insert_before_replayed(int code, intptr_t value);
// Unlinks and deletes one node, freeing what it owns (code 67 tells the user-operation hook).
void da_journal_delete(journal_node* node);
// Deletes every node from the undo mark on; the mark becomes null.
void da_journal_truncate();
// Deletes every node, the undo mark, the item list and the value stack.
void da_journal_clear_all();
int da_journal_count();
journal_node* da_journal_nth(int index);

// Undo (forward 0) or redo (forward 1) by MARK steps; to_end goes all the way. Rebuilds the views.
void da_set_undo_position(bool forward, bool to_end, int n);
// The step label: the value of the MARK that an undo (forward 0) or redo (forward 1) of n more
// steps would reach; 0 when there is none.
intptr_t da_journal_value_at_undo(bool forward, int n);

// The item list.
void da_items_append(da_item* item);
void da_items_clear();
int da_items_count();

// The raw-sector processor's registrar, which the first da_init runs; the processors' group
// registrars install it, as the engine rests below them.
using ProcessorRegistrar = void (*)();
void da_set_raw_processor_registrar(ProcessorRegistrar registrar);

bool da_init(int flags);
bool da_is_initialized();
int da_get_init_flags();
void da_refresh();
int da_rebuild_views(int reason);
void da_commit_journal();
// The device-change poll: bit 1 the model changed with an empty journal, bit 2 it was refreshed.
uint32_t da_rescan_devices();
void da_shutdown();
