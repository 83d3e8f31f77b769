#include "imaging/cdimage/iso_records.h"

#include <cstdio>
#include <cstring>

#include "core/byte_order.h"

namespace backupmedia {

namespace {

constexpr uint8_t kStandardId[] = {'C', 'D', '0', '0', '1'};
constexpr char kJolietRootName[] = "JOLIET.FS;1";
constexpr char kBootSystemId[] = "EL TORITO SPECIFICATION";

void PutHeader(CDSector sector, uint8_t type) {
  sector[0] = type;
  std::memcpy(&sector[1], kStandardId, sizeof kStandardId);
  sector[6] = 1;
}

void FillAscii(uint8_t* at, size_t bytes) { std::memset(at, ' ', bytes); }

void FillUcs2(uint8_t* at, size_t units) {
  for (size_t i = 0; i < units; ++i) {
    at[2 * i] = 0;
    at[2 * i + 1] = ' ';
  }
}

// "%04d%02d%02d%02d%02d%02d00" and the offset byte.
void PutDescriptorDate(uint8_t* at, const CDImageDate& date) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d00", date[0] + 1900, date[1], date[2],
                date[3], date[4], date[5]);
  std::memcpy(at, text, 16);
  at[16] = date[6];
}

void PutExpirationDate(uint8_t* at) {
  std::memset(at, '0', 16);
  at[16] = 0;
}

void PutRootRecord(uint8_t* at, const CDDescriptorPlaces& places) {
  const uint8_t dot = 0;
  PutDirectoryRecord(at, {places.rootLocation, places.rootSize, places.rootDate, kDirectoryFlag,
                          std::span(&dot, 1)});
}

// What the primary and the Joliet descriptor share.
void PutVolumeFields(CDSector sector, const CDDescriptorPlaces& places) {
  PutBoth32(&sector[80], places.volumeSpaceSize);
  PutBoth16(&sector[120], 1);
  PutBoth16(&sector[124], 1);
  PutBoth16(&sector[128], kCDSectorSize);
  PutBoth32(&sector[132], places.pathTableSize);
  Processor::StoreLe<uint32_t>(&sector[140], places.littlePathTable);
  Processor::StoreBe<uint32_t>(&sector[148], places.bigPathTable);
  PutRootRecord(&sector[156], places);
  PutDescriptorDate(&sector[813], places.rootDate);
  PutDescriptorDate(&sector[830], places.rootDate);
  PutExpirationDate(&sector[847]);
  PutDescriptorDate(&sector[864], places.rootDate);
  sector[881] = 1;
  FillAscii(&sector[883], 512);
}

}  // namespace

void PutBoth16(uint8_t* at, uint16_t value) {
  Processor::StoreLe<uint16_t>(at, value);
  Processor::StoreBe<uint16_t>(at + 2, value);
}

void PutBoth32(uint8_t* at, uint32_t value) {
  Processor::StoreLe<uint32_t>(at, value);
  Processor::StoreBe<uint32_t>(at + 4, value);
}

uint32_t LittleHalf32(const uint8_t* at) { return Processor::LoadLe<uint32_t>(at); }

CDImageDate CDDateOf(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return {uint8_t(local.tm_year),
          uint8_t(local.tm_mon + 1),
          uint8_t(local.tm_mday),
          uint8_t(local.tm_hour),
          uint8_t(local.tm_min),
          uint8_t(local.tm_sec),
          uint8_t(int8_t(local.tm_gmtoff / 900))};
}

uint32_t PutDirectoryRecord(uint8_t* at, const IsoDirectoryRecord& record) {
  const uint32_t length = (kDirectoryRecordHeader + uint32_t(record.name.size()) + 1) & ~1u;
  std::memset(at, 0, length);
  at[0] = uint8_t(length);
  PutBoth32(&at[2], record.location);
  PutBoth32(&at[10], record.size);
  std::memcpy(&at[18], record.date.data(), record.date.size());
  at[25] = record.flags;
  PutBoth16(&at[28], 1);
  at[32] = uint8_t(record.name.size());
  std::memcpy(&at[33], record.name.data(), record.name.size());
  return length;
}

void PutUcs2Name(uint8_t* at, std::u16string_view name) {
  for (size_t i = 0; i < name.size(); ++i) Processor::StoreBe<uint16_t>(at + 2 * i, name[i]);
}

void PutPrimaryDescriptor(CDSector sector, const CDDescriptorPlaces& places) {
  PutHeader(sector, 1);
  FillAscii(&sector[8], 32);
  FillAscii(&sector[40], 32);
  PutVolumeFields(sector, places);
  FillAscii(&sector[190], 4 * 128 + 3 * 37);
}

void PutJolietDescriptor(CDSector sector, const CDDescriptorPlaces& places) {
  PutHeader(sector, 2);
  FillUcs2(&sector[8], 16);
  FillUcs2(&sector[40], 16);
  sector[88] = 0x25;
  sector[89] = 0x2F;
  sector[90] = 0x45;
  PutVolumeFields(sector, places);
  FillUcs2(&sector[190], 4 * 64);
  for (uint32_t field = 702; field < 813; field += 37) FillUcs2(&sector[field], 18);
}

void PutBootRecord(CDSector sector, uint32_t catalogueSector) {
  PutHeader(sector, 0);
  std::memcpy(&sector[7], kBootSystemId, sizeof kBootSystemId - 1);
  Processor::StoreLe<uint32_t>(&sector[71], catalogueSector);
}

void PutTerminator(CDSector sector) { PutHeader(sector, 255); }

void PutPrimaryRoot(CDSector sector, uint32_t location, const CDImageDate& date) {
  const uint8_t dot = 0, dotDot = 1;
  uint32_t at = PutDirectoryRecord(
      &sector[0], {location, kCDSectorSize, date, kDirectoryFlag, std::span(&dot, 1)});
  at += PutDirectoryRecord(&sector[at],
                           {location, kCDSectorSize, date, kDirectoryFlag, std::span(&dotDot, 1)});
  const auto* name = reinterpret_cast<const uint8_t*>(kJolietRootName);
  PutDirectoryRecord(&sector[at], {0, 0, date, 0, std::span(name, sizeof kJolietRootName - 1)});
}

void PutPrimaryPathTable(CDSector sector, uint32_t rootLocation, bool bigEndian) {
  sector[0] = 1;
  if (bigEndian) {
    Processor::StoreBe<uint32_t>(&sector[2], rootLocation);
    Processor::StoreBe<uint16_t>(&sector[6], 1);
  } else {
    Processor::StoreLe<uint32_t>(&sector[2], rootLocation);
    Processor::StoreLe<uint16_t>(&sector[6], 1);
  }
}

void PutBootCatalogue(CDSector sector, uint32_t imageLocation) {
  sector[0] = 1;      // header, platform 0 (x86)
  sector[28] = 0xAA;  // checksum word 0x55AA: the entry's words sum to 0
  sector[29] = 0x55;
  sector[30] = 0x55;
  sector[31] = 0xAA;
  sector[32] = 0x88;  // bootable, no emulation, load segment 0, system type 0
  Processor::StoreLe<uint16_t>(&sector[38], 4);
  Processor::StoreLe<uint32_t>(&sector[40], imageLocation);
}

}  // namespace backupmedia
