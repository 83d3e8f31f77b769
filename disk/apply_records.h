#pragma once
// What applying operations needs of the file-system records, in one place: a node's virt_fs and
// record, and the record's end. Engine thread only.

class holder;
class virt_fs;
struct fs_record;

virt_fs* fs_of(holder* node);
fs_record* record_of(holder* node);
// Unlinks the record from the engine's list and deletes it; its virt_fs forgets it.
void destroy_record(fs_record* record);
// Adds a record made by an execution to the engine's list.
void add_record(fs_record* record);
// Clears the record's link to the node when it has one.
void unlink_record(fs_record* record, holder* node);
