#include "files/fs_probe.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/scoped_mutex.h"

namespace {

struct ProbeChain {
  Mutex lock;
  std::vector<std::pair<int32_t, FileSystemProbe>> probes;  // by rank
};

ProbeChain& Chain() {
  static ProbeChain chain;
  return chain;
}

std::vector<FileSystemProbe> ProbesInOrder() {
  ScopedMutex locked(Chain().lock);
  std::vector<FileSystemProbe> ordered;
  for (auto& [rank, probe] : Chain().probes) ordered.push_back(probe);
  return ordered;
}

}  // namespace

void RegisterFileSystemProbe(int32_t rank, FileSystemProbe probe) {
  UnregisterFileSystemProbe(probe);
  ScopedMutex locked(Chain().lock);
  auto& probes = Chain().probes;
  auto place = std::upper_bound(probes.begin(), probes.end(), rank,
                                [](int32_t r, const auto& entry) { return r < entry.first; });
  probes.insert(place, {rank, probe});
}

void UnregisterFileSystemProbe(FileSystemProbe probe) {
  ScopedMutex locked(Chain().lock);
  std::erase_if(Chain().probes, [probe](const auto& entry) { return entry.second == probe; });
}

FileSystemDriver* OpenFileSystemDriver(volume_device* volume, uint32_t first, uint32_t count,
                                       const uint8_t* boot_sector) {
  std::vector<uint8_t> storage;
  if (!boot_sector) {
    // Sector-aligned, so the volume can transfer into it directly.
    size_t size = volume->volume_sector_size();
    storage.resize(2 * size);
    auto address = reinterpret_cast<uintptr_t>(storage.data());
    auto* sector = reinterpret_cast<uint8_t*>((address + size - 1) & ~uintptr_t(size - 1));
    uint32_t done = 0;
    if (!volume->transfer_sectors(kVolumeRead, first, sector, 1, done)) throw fe_read;
    boot_sector = sector;
  }
  for (FileSystemProbe probe : ProbesInOrder())
    if (FileSystemDriver* driver = probe(volume, first, count, boot_sector)) return driver;
  return nullptr;
}
