// Table F: the file-system ids, answered from a partition's parameter block.
#include "disk/da_engine.h"
#include "disk/da_query.h"
#include "disk/da_query_tables.h"
#include "disk/disk_lookup.h"
#include "disk/fs_kind.h"
#include "disk/partition_parameter_block.h"

namespace {

using block = const uint8_t*;

template <uint32_t Offset>
intptr_t word(block b) {
  return block_word(b, Offset);
}

template <uint32_t Offset>
intptr_t byte(block b) {
  return b[Offset];
}

template <uint32_t Offset>
intptr_t field_pointer(block b) {
  return pointer_answer(b + Offset);
}

// The tri-state view of an option bit: 2 set, 1 clear.
template <uint32_t Bit>
intptr_t option_bit(block b) {
  return block_word(b, kBlockOptions) & Bit ? 2 : 1;
}

template <uint32_t Index>
intptr_t unix_count(block b) {
  return block_word(b, kBlockUnixCounts + 4 * Index);
}

intptr_t engine_disk_handle(block b) {
  int32_t handle = int32_t(block_word(b, kBlockDiskHandle));
  return handle && da_disk_by_handle(handle) ? handle : 0;
}

intptr_t fs_type_byte(block b) {
  switch (block_word(b, kBlockFsType)) {
    case 6:
      return da_engine.ntfs_type_byte;
    case 8:
      return 1;
    case 9:
      return da_engine.fat32_type_byte;
    default:
      return 0;
  }
}

intptr_t fat_width(block b) {
  switch (block_word(b, kBlockFsType)) {
    case 8:
      return block_word(b, kBlockOptions) & 1 ? 12 : 16;
    case 9:
      return 32;
    default:
      return 0;
  }
}

intptr_t has_blocks(block b) {
  return fs_kind_is_supported(int(block_word(b, kBlockFsType))) &&
         block_word(b, kBlockBlockCount) != 0;
}

// The block keeps the message's code byte only: a message without code is no message.
intptr_t message_text(block b) { return b[kBlockMessageCode] ? 0 : pointer_answer(kNoErrorText); }

intptr_t free_sectors(block b) {
  return intptr_t(uint64_t(block_word(b, kBlockBlockSectors)) * block_word(b, kBlockFreeBlocks));
}

// clang-format off
const query_row<block> kBlockRows[] = {
  {24, byte<kBlockLoaded>},
  {52, field_pointer<kBlockLabel>},
  {74, engine_disk_handle},
  {76, word<kBlockStartSector>},
  {78, word<kBlockBlockSectors>},
  {80, word<kBlockMetaStart>},
  {81, byte<kBlockFatCount>},
  {82, word<kBlockFsType>},
  {83, word<kBlockFsWordB>},
  {88, option_bit<4>},
  {89, option_bit<8>},
  {90, option_bit<2>},
  {254, option_bit<16>},
  {92, [](block b) -> intptr_t { return intptr_t(block_word(b, kBlockRootDirSectors)) * 16; }},
  {93, word<kBlockRegionSectors>},
  {152, word<kBlockBlockCount>},
  {153, word<kBlockBadBlocks>},
  {154, word<kBlockFreeBlocks>},
  {157, fs_type_byte},
  {171, unix_count<2>},
  {172, unix_count<3>},
  {173, word<kBlockDirectoryCount>},
  {202, word<kBlockFatSectors>},
  {203, fat_width},
  {204, unix_count<5>},
  {205, word<kBlockFileCount>},
  {206, free_sectors},
  {211, byte<kBlockMessageCode>},
  {212, message_text},
  {214, word<kBlockFsSectors>},
  {215, word<kBlockFlags>},
  {219, word<kBlockRecordSize>},
  {220, word<kBlockRecordCount>},
  {221, word<kBlockFsWordC>},
  {228, has_blocks},
  {236, word<kBlockFsWordD>},
  {239, unix_count<0>},
  {240, unix_count<1>},
  {259, word<kBlockFsWordA>},
  {260, word<kBlockUsedEndSectors>},
  {262, field_pointer<kBlockVolumeId>},
  {263, unix_count<4>},
  {267, word<kBlockFileBytes + 4>},
  {268, word<kBlockFileBytes>},
};
// clang-format on

}  // namespace

bool is_parameter_block_id(int id) { return has_row(kBlockRows, id); }

bool query_parameter_block(int id, const uint8_t* parameters, intptr_t& answer) {
  if (!has_row(kBlockRows, id)) return false;
  answer = 0;
  if (parameters) answer_from(kBlockRows, id, parameters, answer);
  return true;
}
