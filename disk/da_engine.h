#pragma once
// The disk engine's one global state and its numbered command entry. The screens, the wizards,
// the operations and the backup job drive the engine only through da_command and read it only
// through da_query; every state-changing command is kept in the operation journal
// (disk/da_journal.h), whose replay rebuilds the model.
//
// No lock guards the engine: one thread at a time runs commands and queries (the GUI thread while
// the user edits, the commit's worker while the journal is replayed). The one exception is the
// cancel request, which the GUI thread sets with command 107 while a commit runs: it is an atomic.
//
// Values are intptr_t because a command or query value may be a pointer (a text, an object).

#include <atomic>
#include <cstdint>
#include <vector>

#include "disk/da_ids.h"

class holder;
struct journal_node;
struct da_item;

// Engine error codes (last_error, read by query 116).
enum da_error : int {
  kDaNoError = 0,
  kDaNoPendingOperation = 1,
  kDaNoFreeRegion = 2,
  kDaNoDisk = 3,
  kDaBackupLock = 4,
  kDaSizeLimits = 5,
  kDaNoSuchCode = 6,
  kDaNoPartition = 7,
  kDaExecutionFailed = 8,
  kDaDiskMissing = 11,
  kDaKindNotPossible = 12,
  kDaLabelNotSet = 13,
  kDaStackEmpty = 14,
  kDaFileSystem = 15,
  kDaTargetParameters = 16,
  kDaForbiddenType = 17,
  kDaNotComputed = 18,
  kDaNoComputer = 19,
  kDaFrozen = 20,
  kDaBackupStep = 21,
  kDaNotWritable = 22,
  kDaUserWordRefused = 23,
  kDaWipeFailed = 24,
  kDaFurtherLevel = 25,
  kDaPartlyMatched = 26,
  kDaFurtherAndPartly = 27,
  kDaRemoveWhileOff = 29,
};

// da_init flag bits the engine reads itself; the whole word also goes to the computers.
constexpr int kInitJournalOn = 0x100;
constexpr int kInitNoLocalComputer = 0x200;
// The file-system scan queries new records without making their volumes safe for reading, and
// leaves the disks' speed tests out; both only for partitions that carry no mark (command 27).
constexpr int kInitScanWithoutLocks = 0x400;
constexpr int kInitNoSpeedTests = 0x800;
constexpr int kInitIncludeVolumeDisk = 0x1000;

// Filter and sort options of the view list (commands and queries 130..138).
struct da_option_block {
  bool include_extended_tables = false;  // 130
  bool hide_free_space = false;          // 138
  bool descending = false;               // 132
  bool sort_by_extra_value = false;      // 136
  int computer_filter = 0;               // 131
  int disk_filter = 0;                   // 133
  int letter_set = 8;                    // 134
  int extra_value_index = 0;             // 137
  int sort_key = 3;                      // 135
};

// One entry of the value stack; id 139 is a bare marker.
struct da_stack_entry {
  int id = 0;
  intptr_t value = 0;
};

constexpr int kFirstRecordedCode = 70;
constexpr int kLastRecordedCode = 95;
constexpr int kRecordedCount = kLastRecordedCode - kFirstRecordedCode + 1;

struct da_engine_state {
  // Selection.
  int current_computer = 0;
  int current_disk = 0;
  holder* current_partition = nullptr;
  int disk_filter = -1;
  bool include_volume_disk = false;

  // Status and switches.
  int last_error = 0;
  // Set by 107 from any thread; the replay loops read it after every node.
  std::atomic<uint8_t> cancel_flag{0};
  bool frozen = false;
  bool recording = false;
  bool recorded_flags[kRecordedCount] = {};
  intptr_t recorded_values[kRecordedCount] = {};
  bool journal_off = true;
  int replay_mode = 0;
  bool committing = false;
  bool list_mode = false;
  bool description_mode = false;  // 102: the backup description mode
  bool keep_locks = false;
  bool item_variant_a = false;     // 122
  bool item_variant_b = false;     // 125
  bool partition_variant = false;  // 126
  const uint8_t* probe_message = nullptr;
  int rate_divisor = 0;
  intptr_t word_143 = 0;
  intptr_t word_144 = 0;
  int word_110 = 0;
  // Query 157: the per-type bytes of NTFS and FAT32.
  uint8_t ntfs_type_byte = 0;
  uint8_t fat32_type_byte = 1;

  da_option_block option_block;
  // The view list is built from the option block only once a file-system scan has registered it
  // (da_register_view_options); view_count is the node count of the last build.
  bool view_options_registered = false;
  uint32_t view_count = 0;
  std::vector<da_stack_entry> value_stack;

  // The operation journal (disk/da_journal.h).
  journal_node* journal_first = nullptr;
  journal_node* journal_last = nullptr;
  journal_node* undo_mark = nullptr;
  int journal_sequence = 1;
  // The node a replay is running, for insertions before it; null outside a replay.
  journal_node* replaying = nullptr;

  // The item list the view replay builds.
  da_item* items_first = nullptr;
  da_item* items_last = nullptr;
  da_item* item_cursor = nullptr;
  uint32_t locked_volumes = 0;

  // Start state.
  bool initialized = false;
  int init_flags = 0;
  bool views_built = false;
};

extern da_engine_state da_engine;

// Runs one command; the journal sequence number when it was journaled, else 0 (codes 26, 112,
// 113, 117 and 118 answer a success boolean). Errors go to last_error.
int da_command(int code, intptr_t value);
// Whether the code has a row in the command dispatch tables (the pending edits 72..94 included).
bool da_command_known(int code);
// Reads one value; defined with the query tables in disk/da_query.
intptr_t da_query(int id);
// Whether the id has a row in one of the query tables.
bool da_query_known(int id);

// Registers the option block with the view list (the first file-system scan does) and builds it.
void da_register_view_options();
// Builds the view list from the option block, once registered.
void da_apply_option_block();

// Cancel request: 107 stores it; the replays read it.
inline bool da_cancel_requested() { return da_engine.cancel_flag.load() != 0; }
inline void da_set_cancel(bool on) { da_engine.cancel_flag.store(on ? 1 : 0); }
