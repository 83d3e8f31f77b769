#include "disk/fs_kind.h"

uint8_t resize_enabled = 0;

namespace {

bool in_range(int kind, int low, int high) { return kind >= low && kind <= high; }

}  // namespace

bool fs_kind_is_supported(int kind) { return in_range(kind, 1, 9) && kind != 7; }

bool fs_kind_resizable(int kind) {
  return kind == 3 || kind == 4 || kind == 6 || kind == 8 || kind == 9;
}

bool fs_kind_is_linux(int kind) { return in_range(kind, 1, 5); }

bool fs_kind_is_windows(int kind) { return in_range(kind, 6, 9); }

bool fs_kind_is_ext(int kind) { return kind == 3 || kind == 4; }

bool fs_kind_is_fat(int kind) { return kind == 8 || kind == 9; }

bool fs_kind_is_ntfs(int kind) { return kind == 6; }

bool fs_kind_has_journal(int kind) {
  return kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6;
}

bool fs_kind_in_2_to_6(int kind) { return in_range(kind, 2, 6); }

bool fs_kind_in_1_to_6(int kind) { return in_range(kind, 1, 6); }

bool fs_kind_compatible(int a, int b) {
  switch (a) {
    case 0:
    case 1:
    case 6:
    case 10:
      return b == a;
    case 3:
    case 4:
      return fs_kind_is_ext(b);
    case 8:
    case 9:
      return fs_kind_is_fat(b);
    default:
      return false;  // JFS, XFS and HPFS are never copied over, not even onto themselves
  }
}

int fs_kind_label_length(int kind) {
  if (in_range(kind, 1, 4)) return 16;
  if (kind == 5) return 12;
  if (kind == 6) return 64;
  if (in_range(kind, 7, 9)) return 11;
  return 0;
}

int fs_kind_volume_id_length(int kind) {
  if (in_range(kind, 1, 5)) return 16;
  if (kind == 6) return 8;
  if (in_range(kind, 7, 9)) return 4;
  return 0;
}

int fs_kind_from_part_type(uint8_t type) {
  if (!resize_enabled) return 0;
  switch (type) {
    case 0x01:
    case 0x04:
    case 0x06:
    case 0x0E:
    case 0x12:
      return 8;
    case 0x07:
      return 6;
    case 0x0B:
    case 0x0C:
    case 0xBC:
      return 9;
    case 0x82:
      return 10;
    case 0x83:
      return 4;
    default:
      return 0;
  }
}

bool part_type_matches_fs_kind(int kind, uint8_t type) {
  if (!resize_enabled) return false;
  switch (kind) {
    case 0:
      return type == 0x00 || type == 0x05 || type == 0x0F;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      return type == 0x83;
    case 6:
    case 7:
      return type == 0x07;
    case 8:
      return type == 0x01 || type == 0x04 || type == 0x06 || type == 0x0E;
    case 9:
      return type == 0x0B || type == 0x0C;
    case 10:
      return type == 0x82;
    default:
      return false;
  }
}

uint8_t part_type_for_fs_kind(int kind, bool lba, uint32_t sectors, int options) {
  switch (kind) {
    case 0:
      return 0xBB;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      return 0x83;
    case 6:
    case 7:
      return 0x07;
    case 8:
      if (lba) return 0x0E;
      if (options & 1) return 0x01;
      return sectors < 65536 ? 0x04 : 0x06;
    case 9:
      return lba ? 0x0C : 0x0B;
    case 10:
      return 0x82;
    default:
      return 0x00;
  }
}
