// The identifier-text parsers of the disk engine over any bytes, against a fixed local computer of
// three in-memory disks: two with the same signature, one without; partitions with a shared NTFS
// serial (a clone on one disk, the same serial on another), with a FAT serial, and plain ones of
// equivalent types. The first byte picks the units: bit 0 clear, one byte each; set, 32-bit
// little-endian words. The text is parsed at every level; whatever it names is named again by
// the builders, and that text must find the same object unless the match was partial.
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/system_root.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"
#include "disk/local_computer.h"
#include "disk/mbr_services.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/stddisk.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr uint32_t kDiskSectors = 4096;
constexpr uint32_t kNtfs = 6;
constexpr uint32_t kFat16 = 8;

struct Partition {
  uint32_t start;
  uint32_t size;
  uint8_t type;
  uint32_t fs_type;  // 0: no file-system record
  std::vector<uint8_t> volume_id;
};

struct FileSystemRecord : holder_user_data {
  std::array<uint8_t, kPartitionParametersBytes> block{};
  const uint8_t* partition_parameters() override { return block.data(); }
};

const std::vector<uint8_t> kSerial = {0x01, 0x02, 0x03, 0x04, 0xA5, 0xB6, 0xC7, 0xD8};

// A disk whose MBR holds the partitions' primary entries and the signature.
stddisk* MakeDisk(local_computer* computer, uint32_t signature,
                  const std::vector<Partition>& partitions) {
  std::vector<uint8_t> mbr(512, 0);
  Processor::StoreLe<uint32_t>(&mbr[440], signature);
  for (size_t i = 0; i < partitions.size(); ++i) {
    uint8_t* entry = &mbr[446 + 16 * i];
    entry[4] = partitions[i].type;
    Processor::StoreLe<uint32_t>(entry + 8, partitions[i].start);
    Processor::StoreLe<uint32_t>(entry + 12, partitions[i].size);
  }
  mbr[510] = 0x55;
  mbr[511] = 0xAA;
  auto sized = vtest::FileDisk::InMemory(kDiskSectors, 512);
  std::copy(mbr.begin(), mbr.end(), sized->memory()->bytes().begin());
  stddisk* added = sized.release();
  computer->append_disk(added);
  return added;
}

void GiveFileSystems(stddisk* disk, const std::vector<Partition>& partitions) {
  size_t i = 0;
  for (holder* node = disk->partitions.first; node; node = node->next) {
    if (!node->is_partition() || i >= partitions.size()) continue;
    const Partition& partition = partitions[i++];
    if (!partition.fs_type) continue;
    auto* record = new FileSystemRecord;
    Processor::StoreLe<uint32_t>(record->block.data() + kBlockFsType, partition.fs_type);
    std::copy(partition.volume_id.begin(), partition.volume_id.end(),
              record->block.begin() + kBlockVolumeId);
    node->set_user_data(record);
  }
}

// The local computer, made on first use and kept for the process.
void MakeComputer() {
  static bool made = false;
  if (made) return;
  made = true;
  const std::string root = fuzz::ScratchDirectory() + "/identifier-root";
  std::filesystem::create_directories(root);
  Processor::SetSystemRoot(root);
  da_init(kInitNoLocalComputer);
  // The engine's event thread must stop before the process's statics go.
  std::atexit(da_shutdown);
  local_computer* computer = local_computer_get(0);
  const std::vector<std::vector<Partition>> layouts = {
      {{63, 1000, 0x07, kNtfs, kSerial}, {2048, 1000, 0x07, kNtfs, kSerial}},
      {{63, 1000, 0x07, 0, {}},
       {1100, 900, 0x06, kFat16, {0xEF, 0xBE, 0xAD, 0xDE}},
       {2048, 1000, 0x07, 0, {}},
       {3100, 900, 0x0E, 0, {}}},
      {{63, 1000, 0x07, kNtfs, kSerial}},
  };
  const uint32_t signatures[] = {0x0000ABCD, 0, 0x0000ABCD};
  std::vector<stddisk*> disks;
  for (size_t i = 0; i < layouts.size(); ++i)
    disks.push_back(MakeDisk(computer, signatures[i], layouts[i]));
  for (stddisk* disk : disks) read_disk_signature(*disk);
  refresh_computer(computer);
  for (size_t i = 0; i < layouts.size(); ++i) GiveFileSystems(disks[i], layouts[i]);
}

std::vector<identifier_unit> Units(const uint8_t* data, size_t size) {
  std::vector<identifier_unit> units;
  if (data[0] & 1) {
    for (size_t at = 1; at + 4 <= size; at += 4)
      units.push_back(Processor::LoadLe<uint32_t>(data + at));
  } else {
    units.assign(data + 1, data + size);
  }
  units.push_back(0);
  return units;
}

// The object's own text must name it again, unless the parser itself said the match was weak.
template <class Object>
void CheckRoundTrip(Object* found, identifier_unit* (*build)(Object*),
                    Object* (*parse)(const identifier_unit*, identifier_match&)) {
  identifier_unit* text = build(found);
  if (!text) return;
  identifier_match match;
  Object* again = parse(text, match);
  free_identifier_text(text);
  if (again != found && !match.partly_matched) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  MakeComputer();
  const std::vector<identifier_unit> text = Units(data, size);
  identifier_match match;
  parse_computer_identifier(text.data(), match);
  if (stddisk* disk = parse_disk_identifier(text.data(), match))
    CheckRoundTrip(disk, disk_identifier_text, parse_disk_identifier);
  if (holder* partition = parse_partition_identifier(text.data(), match))
    CheckRoundTrip(partition, partition_identifier_text, parse_partition_identifier);
  fuzz::ResetGlobals();
  return 0;
}
