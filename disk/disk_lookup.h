#pragma once
// Finding disks and partition nodes across the computers, and the order in which disks are
// listed. Engine thread only.

#include <cstdint>

class da_computer;
class file_object;
class holder;
class stddisk;

stddisk* da_disk_by_handle(int32_t handle);
// Null starts with the first disk of the first computer that has disks.
stddisk* da_next_disk(stddisk* disk);
stddisk* disk_by_number(da_computer* computer, int32_t number);
stddisk* disk_by_signature(da_computer* computer, uint32_t signature, bool* ambiguous);
stddisk* disk_by_bios_number(da_computer* computer, uint8_t number);
int32_t computer_handle_of(stddisk* disk);
int32_t handle_of(stddisk* disk);

int disk_rank(stddisk* disk, bool bios_first);
// True when a comes before b in bus order.
bool disk_before(stddisk* a, stddisk* b, bool bios_first);
// Disks with known BIOS numbers first, by number; the rest in bus order.
bool disk_before_by_bios(stddisk* a, stddisk* b);

holder* da_holder_by_handle(int32_t handle);
// The next node of the partition lists of all disks (or of one computer's disks); null starts.
holder* holder_iter(holder* node, da_computer* computer);
// The node when it is a live node of some partition list, else null.
holder* validate_holder(holder* node);
holder* holder_by_extra_value(stddisk* disk, int i, uint32_t value);
holder* holder_overlapping(stddisk* disk, uint32_t start, uint32_t size);
holder* saved_holder_by_handle(int32_t handle);
// The node of a current tree that is the given object; null when none or null.
holder* FindPartitionHolder(const void* object);
holder* partition_by_handle(int32_t handle);
// The partition of the computer's current trees whose volume has that number.
holder* partition_by_volume_number(da_computer* computer, int32_t number);
// The partition that holds an object of the file access layer, as the object describes where it
// lives: by the partition handle it reports, else by the region of its device.
holder* find_by_loader_request(da_computer* computer, file_object* object);
