#include "imaging/fwriter/volume_format.h"

#include "core/byte_order.h"
#include "files/file_object.h"

namespace backupmedia {

void EncodeVolumeHeader(const VolumeHeader& header, std::span<uint8_t, kVolumeHeaderSize> out) {
  Processor::StoreLe<uint32_t>(out.data(), header.magic);
  Processor::StoreLe<uint32_t>(out.data() + 4, header.setId);
  Processor::StoreLe<uint32_t>(out.data() + 8, header.volumeNumber);
}

VolumeHeader DecodeVolumeHeader(std::span<const uint8_t, kVolumeHeaderSize> in) {
  VolumeHeader header;
  header.magic = Processor::LoadLe<uint32_t>(in.data());
  header.setId = Processor::LoadLe<uint32_t>(in.data() + 4);
  header.volumeNumber = Processor::LoadLe<uint32_t>(in.data() + 8);
  return header;
}

bool IsValidVolumeHeader(const VolumeHeader& header) {
  return (header.magic == kNumberedSetMagic || header.magic == kBaseLastSetMagic) &&
         header.volumeNumber != 0;
}

int32_t ReadVolumeHeader(i_file& file, VolumeHeader& header) {
  uint8_t bytes[kVolumeHeaderSize] = {};
  uint32_t done = 0;
  file.read(bytes, kVolumeHeaderSize, done);
  if (int32_t error = file.last_error; error != fe_none) {
    file.last_error = fe_none;
    return error;
  }
  if (done < kVolumeHeaderSize) return fe_corrupted;
  header = DecodeVolumeHeader(std::span<const uint8_t, kVolumeHeaderSize>(bytes));
  return IsValidVolumeHeader(header) ? fe_none : fe_corrupted;
}

}  // namespace backupmedia
