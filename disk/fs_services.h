#pragma once
// The partition interface as the engine reaches it. The processors rest above the engine, so
// their group registrars install this table (fsproc/generic/processor_groups.h); until then
// every entry answers "Unsupported filesystem", so a headless engine fails cleanly. Each entry
// returns null or the message of the failure; the entries whose processor call throws are
// installed guarded.

#include "disk/fs_parameters.h"

class simpledisk;
class snapshot_volume;

struct fs_services {
  using Parameters = resizer::PartitionParameters;
  using Format = resizer::FormatParameters;
  using ErrorText = resizer::ErrorText;

  ErrorText (*get_parameters)(Parameters& partition);
  ErrorText (*scan_parameters)(Parameters& partition);
  ErrorText (*load_parameters)(Parameters& partition);
  ErrorText (*get_parameters_on_snapshot)(Parameters& partition, snapshot_volume* snapshot);
  ErrorText (*calculate_format)(Parameters& target, Format& format);
  ErrorText (*calculate_copy)(Parameters& target, Parameters& source, Format& format);
  ErrorText (*calculate_merge)(Parameters& target, Parameters& first, Parameters& second,
                               Format& format);
  ErrorText (*format_partition)(Parameters& target, Format& format);
  ErrorText (*copy_partition)(Parameters& target, Parameters& source, Format& format,
                              uint8_t* changed);
  ErrorText (*set_label)(Parameters& partition, Format& format, uint8_t* changed);
  ErrorText (*merge_partitions)(Parameters& target, Parameters& first, Parameters& second,
                                Format& format, uint8_t* changed);
  ErrorText (*update_boot_data)(Parameters& partition, Format& format);
  ErrorText (*load_image_parameters)(Parameters& partition);
  ErrorText (*restore_from_image)(Parameters& target, Parameters& source, Format& format);
  // The engine's 316-byte parameter block (disk/partition_parameter_block.h) and the processors'
  // record: the block keeps a message only as its code byte, which the processors turn back into
  // their message; device and cancel are the pointers the block cannot carry.
  void (*load_block)(const uint8_t* block, simpledisk* device, const resizer::CancelFlag* cancel,
                     Parameters& partition);
  void (*store_block)(const Parameters& partition, uint8_t* block);
};

// The installed table; every entry is set (unsupported answers until the processors install
// theirs).
const fs_services& partition_api();
// Engine start-up only, before the engine runs.
void install_partition_api(const fs_services& services);
