#include "disk/bios_disk_info.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/byte_order.h"
#include "core/system_root.h"
#include "disk/device_record.h"
#include "disk/mbr_services.h"
#include "disk/plain_disk.h"

using Processor::LoadLe;

namespace {

constexpr size_t kLongestKeptWord = 80;
constexpr char kChecksumKey[] = "MBRCRCS";
constexpr size_t kChecksumDigits = 8;
constexpr uint32_t kChecksumOffset = 5;
constexpr uint32_t kEntryBlockOffset = 4;
constexpr uint32_t kEntryWordsOffset = 37;
constexpr uint8_t kEntryHasBlock = 0x04;
constexpr uint8_t kEntryHasWords = 0x08;
constexpr uint8_t kFirstBiosDisk = 0x80;

struct bios_state {
  std::unique_ptr<std::vector<uint8_t>> record;
  std::vector<uint32_t> checksums;
  // The disk number that took each entry; 0 while free.
  std::vector<uint32_t> owners;
};

bios_state state;

struct file_closer {
  void operator()(FILE* file) const { std::fclose(file); }
};
using file_handle = std::unique_ptr<FILE, file_closer>;

file_handle open_system_file(const char* path) {
  return file_handle(std::fopen(Processor::SystemPath(path).c_str(), "rbe"));
}

bool is_blank(int c) { return c == ' ' || c == '\t'; }

// Leaves the file right after "MBRCRCS=" (in any letter case); false at the end of the file.
bool find_checksum_key(FILE* file) {
  int c = std::fgetc(file);
  for (;;) {
    while (is_blank(c)) c = std::fgetc(file);
    if (c == EOF) return false;
    std::string word;
    while (c != EOF && !is_blank(c) && c != '=') {
      if (word.size() < kLongestKeptWord) word += char(std::toupper(c));
      c = std::fgetc(file);
    }
    if (c == EOF) return false;
    if (c != '=') continue;
    if (word == kChecksumKey) return true;
    while (c != EOF && !is_blank(c)) c = std::fgetc(file);
  }
}

// The record at 0x700 of physical memory when it says "BIOS" and its Adler-32 holds.
std::unique_ptr<std::vector<uint8_t>> read_bios_record() {
  file_handle memory = open_system_file("/dev/mem");
  if (!memory) return nullptr;
  uint8_t head[kBiosRecordHead];
  if (std::fseek(memory.get(), kBiosRecordAddress, SEEK_SET) != 0 ||
      std::fread(head, 1, sizeof head, memory.get()) != sizeof head ||
      std::memcmp(head, "BIOS", 4) != 0)
    return nullptr;
  auto record = std::make_unique<std::vector<uint8_t>>(kBiosRecordHead + kBiosEntryBytes * head[4]);
  if (std::fseek(memory.get(), kBiosRecordAddress, SEEK_SET) != 0 ||
      std::fread(record->data(), 1, record->size(), memory.get()) != record->size())
    return nullptr;
  const uint32_t stored = LoadLe<uint32_t>(record->data() + kChecksumOffset);
  std::memset(record->data() + kChecksumOffset, 0, 4);
  const uLong computed = adler32(adler32(0, nullptr, 0), record->data(), uInt(record->size()));
  if (uint32_t(computed) != stored) return nullptr;
  return record;
}

// n checksums of 8 hexadecimal digits separated by commas; a malformed one ends the list.
void read_checksums(FILE* file) {
  for (uint32_t& checksum : state.checksums) {
    char digits[kChecksumDigits + 1] = {};
    if (std::fread(digits, 1, kChecksumDigits, file) != kChecksumDigits) return;
    // Parsed wide and then narrowed: a checksum is 32-bit wherever unsigned long is not.
    unsigned long value = 0;
    if (std::sscanf(digits, "%lx", &value) != 1) return;
    checksum = uint32_t(value);
    if (std::fgetc(file) != ',') return;
  }
}

const uint8_t* entry_of(uint32_t i) {
  return state.record->data() + kBiosRecordHead + kBiosEntryBytes * i;
}

void set_geometry_from_entry(plain_disk& disk, const uint8_t* entry) {
  disk.sectors_per_track = entry[2] & 0x3F;
  disk.highest_head = entry[1];
  disk.cylinders = entry[3] + 256u * (entry[2] >> 6);
}

void take_entry_blocks(plain_disk& disk, const uint8_t* entry) {
  if (entry[0] & kEntryHasBlock) {
    disk.bios_info = std::make_unique<uint8_t[]>(kBiosInfoBytes);
    std::memcpy(disk.bios_info.get(), entry + kEntryBlockOffset, kBiosInfoBytes);
  }
  if (entry[0] & kEntryHasWords) {
    disk.bios_words = std::make_unique<uint32_t[]>(4);
    for (int i = 0; i < 4; ++i)
      disk.bios_words[i] = LoadLe<uint32_t>(entry + kEntryWordsOffset + 4 * i);
  }
}

bool entry_is_free(uint32_t i, uint32_t disk_number) {
  return state.owners[i] == 0 || state.owners[i] == disk_number;
}

}  // namespace

void load_bios_disk_info() {
  if (state.record) return;
  file_handle command_line = open_system_file("/proc/cmdline");
  if (!command_line || !find_checksum_key(command_line.get())) return;
  state.record = read_bios_record();
  if (!state.record) return;
  const uint32_t count = (*state.record)[4];
  state.checksums.assign(count, 0);
  state.owners.assign(count, 0);
  read_checksums(command_line.get());
}

const std::vector<uint8_t>* bios_disk_record() { return state.record.get(); }

const std::vector<uint32_t>& bios_mbr_checksums() { return state.checksums; }

void reset_bios_disk_info() { state = {}; }

void apply_bios_entry(plain_disk& disk, uint32_t i) {
  const uint8_t* entry = entry_of(i);
  const uint8_t kept_sectors = disk.sectors_per_track;
  const uint8_t kept_head = disk.highest_head;
  const uint32_t kept_cylinders = disk.cylinders;
  const uint32_t kept_last = disk.last_sector;
  set_geometry_from_entry(disk, entry);
  take_entry_blocks(disk, entry);
  if (apply_bios_info(disk)) {
    disk.bios_number = uint8_t(kFirstBiosDisk + i);
    disk.bios_number_known = 1;
  } else {
    disk.sectors_per_track = kept_sectors;
    disk.highest_head = kept_head;
    disk.cylinders = kept_cylinders;
  }
  disk.last_sector = kept_last;
  if (disk.sectors_per_track)
    disk.cylinders = kept_last / (uint32_t(disk.highest_head) + 1) / disk.sectors_per_track;
}

void match_bios_disk(plain_disk& disk, uint32_t disk_number, device_record& record) {
  if (!state.record) return;
  if (disk.sector_size != 512) {
    record.bios_match_done = 1;
    return;
  }
  record.mbr_checksum = mbr_checksum(disk);
  record.bios_match_done = 0;
  if (record.mbr_checksum == 0) return;
  for (uint32_t i = 0; i < state.checksums.size() && !record.bios_match_done; ++i) {
    if (state.checksums[i] == record.mbr_checksum && entry_is_free(i, disk_number)) {
      apply_bios_entry(disk, i);
      state.owners[i] = disk_number;
      record.bios_match_done = 1;
    }
  }
}

void release_bios_entry(uint32_t disk_number) {
  for (uint32_t& owner : state.owners) {
    if (owner == disk_number) owner = 0;
  }
}
