#pragma once
// The safehold's boot sector turned into the loader's: the system's kind-6 FAT boot program
// around the volume's own parameter block, starting "f11.sys". A pure function over one sector.

#include <cstdint>

namespace wizards {

// The engine's file-system kinds of FAT16 and FAT32.
inline constexpr int kFsKindFat16 = 8;
inline constexpr int kFsKindFat32 = 9;
inline constexpr uint32_t kLoaderNameOffset = 477;
inline constexpr char kLoaderStartName[] = "F11    ";

// Rewrites the first 512 bytes of the sector: template bytes 0-10 and the taken part (62-511 for
// FAT16, 90-511 for FAT32, told apart by the 16-bit sectors per FAT at byte 22), then the name
// "LOADMGR SYS" becomes "F11    SYS". False, with the sector unchanged, when it is no FAT16 or
// FAT32 boot sector of the disk's sector size (signature 55 AA at 510, bytes per sector at 11).
bool patchLoaderBootSector(uint8_t* sector, uint32_t diskSectorSize, int fsKind);

}  // namespace wizards
