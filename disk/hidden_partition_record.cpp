#include "disk/hidden_partition_record.h"

#include "core/byte_order.h"
#include "disk/chs.h"

using Processor::LoadLe;
using Processor::StoreLe;

namespace {

uint8_t byte_sum(const uint8_t* bytes, uint32_t count) {
  uint8_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum = uint8_t(sum + bytes[i]);
  return sum;
}

bool read_current_form(const uint8_t* sector, hidden_partition_record& record) {
  if (LoadLe<uint16_t>(sector + 438) != 14 || byte_sum(sector + 426, 14) != 0) return false;
  record.has_real_types = true;
  for (int i = 0; i < 4; ++i) record.real_types[i] = sector[430 + i];
  if (sector[434] & 0x80) {
    record.valid = true;
    record.value = LoadLe<uint32_t>(sector + 426);
    record.flags = {sector[434], sector[435], sector[436]};
  }
  return true;
}

bool read_sixteen_byte_form(const uint8_t* sector, hidden_partition_record& record) {
  if (LoadLe<uint16_t>(sector + 438) != 16 || byte_sum(sector + 424, 16) != 0) return false;
  record.has_real_types = true;
  for (int i = 0; i < 4; ++i) record.real_types[i] = sector[424 + i];
  if (sector[428] & 0x80) {
    record.valid = true;
    record.flags = {sector[428], 0, 0};
    record.value = LoadLe<uint32_t>(sector + 429);
  }
  return true;
}

bool read_oldest_form(const uint8_t* sector, bool whole_head_byte, uint8_t sectors_per_track,
                      uint8_t highest_head, hidden_partition_record& record) {
  if (LoadLe<uint16_t>(sector + 428) != 0x5678 || !(sector[430] & 0x80)) return false;
  record.valid = true;
  record.flags = {sector[430], 0, 0};
  chs_address address = decode_chs({sector[431], sector[432], sector[433]}, whole_head_byte);
  chs_geometry geometry{sectors_per_track, highest_head, 0};
  record.value = uint32_t(chs_to_lba(address, geometry));
  return true;
}

}  // namespace

hidden_partition_record read_hidden_partition_record(const uint8_t* sector, bool whole_head_byte,
                                                     uint8_t sectors_per_track,
                                                     uint8_t highest_head) {
  hidden_partition_record record;
  record.present =
      read_current_form(sector, record) || read_sixteen_byte_form(sector, record) ||
      read_oldest_form(sector, whole_head_byte, sectors_per_track, highest_head, record);
  return record;
}

void write_hidden_partition_record(uint8_t* sector, uint32_t value,
                                   const std::array<uint8_t, 4>& real_types,
                                   const std::array<uint8_t, 3>& flags) {
  StoreLe<uint32_t>(sector + 426, value);
  for (int i = 0; i < 4; ++i) sector[430 + i] = real_types[i];
  for (int i = 0; i < 3; ++i) sector[434 + i] = flags[i];
  sector[437] = 0;
  StoreLe<uint16_t>(sector + 438, 14);
  sector[437] = uint8_t(-byte_sum(sector + 426, 14));
}
