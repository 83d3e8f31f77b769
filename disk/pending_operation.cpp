#include "disk/pending_operation.h"

#include "disk/virt_fs.h"

pending_record da_pending;

bool has_pending_operation() { return da_pending.pending_fs != nullptr; }
bool pending_is_current() { return false; }
stddisk* pending_target_disk() { return nullptr; }
uint32_t begin_operation(uint32_t kind) { return kind; }
void end_operation() {}
void discard_file_system() {}
bool will_format() { return false; }
void set_target_disk(int32_t) {}
void replace_partition(holder*) {}
void set_merge_folder(const char16_t*) {}
bool pending_set_attribute(int, intptr_t) { return false; }
uint8_t pending_type_byte() { return 0; }
holder* fixed_place() { return nullptr; }
void reset_pending_for_replay(bool) {}
void reset_pending_state() {}
void release_pending() {}
void forget_pending_disk(stddisk*) {}
void recompute() {}
