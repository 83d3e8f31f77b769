#pragma once
// The 512-byte boot-sector templates of the FAT processors, assembled from the boot programs in
// fsproc/fat/boot at build time. Each has a zero parameter-block area and ends with 0xAA55.

#include <cstdint>

namespace resizer::fat {

inline constexpr uint32_t kBootSectorBytes = 512;
// Boot-sector fields that boot code and the processors share.
inline constexpr uint32_t kHiddenSectorsOffset = 0x1C;
inline constexpr uint32_t kLoaderNameBytes = 11;
// Where the loader name of a kind-5 or kind-6 boot sector lies.
inline constexpr uint32_t LoaderNameOffset(uint32_t kind) { return kind == 6 ? 477 : 440; }

enum class BootSet { kFat16, kFat32 };

// The template of boot-code kind 0 (the generic template, shared by both sets), 1, 3, 4, 5 or 6;
// null for any other kind.
const uint8_t* BootTemplate(BootSet set, uint32_t kind);

// The second sector of the FAT32 kind-1 or kind-3 program; null for any other kind.
const uint8_t* Fat32SecondSector(uint32_t kind);

}  // namespace resizer::fat
