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
  {da_qry::kLoaded, byte<kBlockLoaded>},
  {da_qry::kLabel, field_pointer<kBlockLabel>},
  {da_qry::kDiskHandle, engine_disk_handle},
  {da_qry::kStart, word<kBlockStartSector>},
  {da_qry::kBlockSectors, word<kBlockBlockSectors>},
  {da_qry::kMetaStart, word<kBlockMetaStart>},
  {da_qry::kFatCount, byte<kBlockFatCount>},
  {da_qry::kFsType, word<kBlockFsType>},
  {da_qry::kFsWordB, word<kBlockFsWordB>},
  {da_qry::kOption4, option_bit<4>},
  {da_qry::kOption8, option_bit<8>},
  {da_qry::kOption2, option_bit<2>},
  {da_qry::kOption16, option_bit<16>},
  {da_qry::kRootDirEntries, [](block b) -> intptr_t { return intptr_t(block_word(b, kBlockRootDirSectors)) * 16; }},
  {da_qry::kSize, word<kBlockRegionSectors>},
  {da_qry::kBlockCount, word<kBlockBlockCount>},
  {da_qry::kBadBlocks, word<kBlockBadBlocks>},
  {da_qry::kFreeBlocks, word<kBlockFreeBlocks>},
  {da_qry::kFsTypeByte, fs_type_byte},
  {da_qry::kBlockDevices, unix_count<2>},
  {da_qry::kCharacterDevices, unix_count<3>},
  {da_qry::kDirectoryCount, word<kBlockDirectoryCount>},
  {da_qry::kFatSectors, word<kBlockFatSectors>},
  {da_qry::kFatWidth, fat_width},
  {da_qry::kFifos, unix_count<5>},
  {da_qry::kFileCount, word<kBlockFileCount>},
  {da_qry::kFreeSectors, free_sectors},
  {da_qry::kErrorCode, byte<kBlockMessageCode>},
  {da_qry::kErrorText, message_text},
  {da_qry::kFsSectors, word<kBlockFsSectors>},
  {da_qry::kFsFlags, word<kBlockFlags>},
  {da_qry::kRecordSize, word<kBlockRecordSize>},
  {da_qry::kRecordCount, word<kBlockRecordCount>},
  {da_qry::kFsWordC, word<kBlockFsWordC>},
  {da_qry::kHasBlocks, has_blocks},
  {da_qry::kFsWordD, word<kBlockFsWordD>},
  {da_qry::kHardLinks, unix_count<0>},
  {da_qry::kSymbolicLinks, unix_count<1>},
  {da_qry::kFsWordA, word<kBlockFsWordA>},
  {da_qry::kUsedEndSectors, word<kBlockUsedEndSectors>},
  {da_qry::kVolumeId, field_pointer<kBlockVolumeId>},
  {da_qry::kSockets, unix_count<4>},
  {da_qry::kFileBytesHigh, word<kBlockFileBytes + 4>},
  {da_qry::kFileBytesLow, word<kBlockFileBytes>},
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
