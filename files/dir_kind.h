#pragma once
// One numbering for directory kinds (i_dir::kind) and iterator entry types; every directory kind
// has bit 7 set, so any value from 128 up is a directory.

#include <cstdint>

enum entry_type : int32_t {
  et_regular = 0,
  et_char_device = 1,
  et_block_device = 2,
  et_fifo = 3,
  et_socket = 4,
  et_symlink = 5,
  et_directory = 128,
};

enum dir_kind : int32_t {
  dk_drive_dir = 128,  // a directory below a drive letter
  dk_floppy = 129,
  dk_removable_scsi = 130,
  dk_local = 131,      // a local directory, or the root of a driver-served volume
  dk_share_dir = 132,  // a directory below a network share
  dk_cdrom = 133,
  dk_cd_recorder = 134,
  dk_tape = 135,
  dk_default = 137,
  dk_computer = 138,  // the root that lists the drive letters
  dk_network = 139,
  dk_workgroup = 140,
  dk_host = 141,
  dk_share = 142,
  dk_config_folder = 143,    // open_special only
  dk_home_folder = 144,      // open_special only
  dk_home_folder_alt = 145,  // open_special only
};

constexpr bool IsDirectoryType(int32_t type) { return (type & 0x80) != 0; }
