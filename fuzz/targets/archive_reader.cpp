// The image archive reader over any bytes: the trailer, the tail and its comment, the password
// record (the empty password, then "fuzz", the password of the seeds), the item blocks, every
// partition and disk item's parameters, chunk map and sector stream, the processors' load of a
// partition item, and the check of every chunk.
#include <algorithm>
#include <cstring>
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/fsnone/no_fs_processor.h"
#include "fuzz/fuzz_support.h"
#include "imaging/backup/backup_image_reader.h"

namespace {

constexpr char kPassword[] = "fuzz";
// Sectors read from the start and from the end of each stream.
constexpr uint32_t kSectorsRead = 256;

void ReadSectors(simpledisk& stream, uint32_t first, uint32_t count) {
  std::vector<uint8_t> buffer(size_t(count) * stream.sector_size);
  uint32_t done = 0;
  stream.sector_op(kSectorRead, first, buffer.data(), count, done);
}

void ReadStream(simpledisk* stream) {
  if (!stream || stream->sector_size == 0 || stream->sector_size > 65536) return;
  const uint64_t sectors = uint64_t(stream->last_sector) + 1;
  const uint32_t head = uint32_t(std::min<uint64_t>(sectors, kSectorsRead));
  for (uint32_t first = 0; first < head; first += 16)
    ReadSectors(*stream, first, std::min(16u, head - first));
  if (sectors > kSectorsRead) ReadSectors(*stream, uint32_t(sectors - kSectorsRead), kSectorsRead);
}

void ReadItem(BackupImageReader& reader, uint32_t index) {
  (void)reader.GetBackupSetComment(index);
  (void)reader.GetBackupSetTime(index);
  switch (reader.GetItemKind(index)) {
    case 2: {
      resizer::DiskParameters disk{};
      reader.GetDiskParameters(index, disk);
      ReadStream(reader.OpenDiskStream(index).get());
      break;
    }
    case 3: {
      resizer::PartitionParameters block{};
      resizer::PartitionPlacement placement{};
      reader.GetStoredPartitionParameters(index, block, placement);
      ReadStream(reader.OpenPartitionStream(index).get());
      resizer::PartitionParameters loaded{};
      reader.GetLoadedPartitionParameters(index, loaded);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resizer::RegisterNoFSProcessor();
  resizer::RegisterFATProcessors();
  std::unique_ptr<BackupImageReader> reader;
  if (!OpenBackupImageReader(fuzz::MemoryFile({data, size}), reader)) {
    (void)reader->GetComment();
    if (!reader->CheckPassword("", 0))
      reader->CheckPassword(kPassword, uint32_t(std::strlen(kPassword)));
    for (uint32_t index = 0; index < reader->GetItemCount(); ++index) ReadItem(*reader, index);
    reader->CheckArchive(nullptr, nullptr);
    (void)reader->GetDataSize();
  }
  reader.reset();
  fuzz::ResetGlobals();
  return 0;
}
