#pragma once
// What applying operations needs of the file-system records, in one place: a node's virt_fs and
// record, and the records' parameters as the processors take them. Engine thread only.

#include <cstdint>

#include "disk/fs_parameters.h"

class holder;
class virt_fs;
class fs_record;

virt_fs* fs_of(holder* node);
fs_record* record_of(holder* node);
// Unlinks the record from the engine's list and deletes it; its virt_fs forgets it.
void destroy_record(fs_record* record);
// Clears the record's link to the node when it has one.
void unlink_record(fs_record* record, holder* node);
// A record in the engine's list for the node's region, holding the given parameters.
fs_record* list_record(holder* node, const resizer::PartitionParameters& parameters);

resizer::PartitionParameters record_parameters(const fs_record& record);
void store_record_parameters(fs_record& record, const resizer::PartitionParameters& parameters);
// The virt_fs takes its record's parameters again, keeping a label it was given.
void refresh_fs(virt_fs& fs);
