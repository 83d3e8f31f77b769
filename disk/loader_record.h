#pragma once
// The recovery loader's 8-byte record in a disk's MBR (a sector number, a BIOS drive byte, two
// link bytes and a byte the engine sets to 1 when it writes the record), through which the
// boot-time loader finds its partition. The engine looks up the partition a record points into,
// clears records whose partition goes away and writes new ones. Engine thread only.

#include <cstdint>

class holder;
class stddisk;

// Where a lookup searches: the MBR of the disk's BIOS boot disk for a record naming the disk's
// BIOS number, or the disk's own MBR for a record naming the first BIOS disk.
enum loader_lookup_mode : uint8_t {
  kLoaderOnBootDisk = 0,
  kLoaderOnOwnDisk = 1,
};

struct loader_record_result {
  uint32_t sector = 0;
  uint8_t bios_drive = 0;
  uint8_t link[2] = {};
  uint8_t written = 0;
  uint8_t mode = kLoaderOnBootDisk;
  uint8_t present = 0;
  // The disk whose MBR holds the record; null when nothing was found.
  stddisk* disk = nullptr;

  bool holds_record() const { return sector != 0 && bios_drive != 0; }
};

// Searches in result.mode for a record pointing into [start, start + size) of the disk; fills
// the result when found and clears it (keeping the mode) otherwise. skip_first_bios_disk leaves
// out, in mode 1, a disk that is itself the first BIOS disk (mode 0 covers it).
bool lookup_loader_record(loader_record_result& result, stddisk* disk, uint32_t start,
                          uint32_t size, bool skip_first_bios_disk);
bool lookup_loader_record(loader_record_result& result, holder* node, bool skip_first_bios_disk);
// A mode-0 lookup finds a record pointing into the node.
bool is_loader_partition(holder* node);
// Stores the result's record (its last byte set to 1) into the disk's MBR record; unless quiet,
// marks the disk's table changed and recomputes its computer.
void write_loader_record(loader_record_result& result, bool quiet);
// Zeroes and writes a record the result holds; a result without one writes nothing.
void clear_loader_record(loader_record_result& result, bool quiet);
// Clears the records of both modes that point into the node.
void clear_loader_records(holder* node, bool quiet);
