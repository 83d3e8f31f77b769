#include "imaging/servpart/service_partition_archives.h"

#include <algorithm>
#include <iterator>

#include "imaging/backup/backup_image_reader.h"
#include "imaging/fwriter/file_space.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/servpart/service_partition_name.h"
#include "imaging/servpart/write_callback.h"

namespace backupmedia {
namespace {

using ArchiveMap = std::map<uint32_t, std::set<uint32_t>>;

// Archives ahead of a new one by at most this distance (half the circle) are deleted before it
// is written, so that the ones kept lie in the half circle behind it and the newest stays the
// one before the largest gap.
constexpr uint32_t kHalfCircle = 8787;

// The archive after the current one round the circle: the oldest. End when the map is empty.
ArchiveMap::iterator OldestArchive(ServicePartitionArchives& state) {
  auto oldest = state.archives.upper_bound(state.current);
  return oldest != state.archives.end() ? oldest : state.archives.begin();
}

// The index before the largest gap between neighbours, or the last one when the gap that wraps
// round the circle is larger still.
uint32_t MostRecentIndex(const ArchiveMap& archives) {
  uint32_t current = archives.begin()->first;
  uint32_t largestGap = 0;
  for (auto at = archives.begin(), next = std::next(at); next != archives.end(); ++at, ++next) {
    const uint32_t gap = next->first - at->first;
    if (gap > largestGap) {
      largestGap = gap;
      current = at->first;
    }
  }
  const uint32_t last = archives.rbegin()->first;
  if (archives.begin()->first + kServicePartitionIndexCount - last > largestGap) current = last;
  return current;
}

uint32_t DistanceAhead(uint32_t index, uint32_t current) {
  return (index - current + kServicePartitionIndexCount) % kServicePartitionIndexCount;
}

void CopyName(const std::u16string& name, ServicePartitionArchiveEntry& entry) {
  const size_t length = std::min(name.size(), std::size(entry.name) - 1);
  std::copy_n(name.begin(), length, entry.name);
  std::fill(entry.name + length, std::end(entry.name), u'\0');
}

std::unique_ptr<MultiFileArchiveReader> OpenVolumeSet(i_dir& root, const std::u16string& name) {
  int32_t error = fe_none;
  return CreateMultiFileArchiveReader(root, name.c_str(), nullptr, error);
}

// One entry per backup set of an unprotected archive.
void ListBackupSets(std::unique_ptr<MultiFileArchiveReader> stream, const std::u16string& name,
                    std::vector<ServicePartitionArchiveEntry>& list) {
  std::unique_ptr<BackupImageReader> reader;
  if (OpenBackupImageReader(std::move(stream), reader) != nullptr) return;
  if (!reader->CheckPassword("", 0)) return;
  for (uint32_t item = 0; item < reader->GetItemCount(); ++item) {
    if (reader->GetItemKind(item) != 1) continue;
    ServicePartitionArchiveEntry entry{};
    CopyName(name, entry);
    entry.item = item;
    entry.time = reader->GetBackupSetTime(item);
    list.push_back(entry);
  }
}

}  // namespace

ServicePartitionArchives* ServicePartitionArchives::ForWriting(i_dir* root) {
  auto* state = new ServicePartitionArchives();
  if (root) state->directory_ = root->open_dir(u".");
  if (state->directory_) state->writable_ = dynamic_cast<rio_dir*>(state->directory_.get());
  if (root) root->last_error = fe_none;
  return state;
}

bool ScanServicePartition(ServicePartitionArchives& state, i_dir* root) {
  if (!root) return false;
  std::unique_ptr<i_dir::iterator> entry = root->iterate();
  if (!entry) {
    root->last_error = fe_none;
    return false;
  }
  for (; entry->last_error == fe_none; entry->next()) {
    uint32_t index = 0;
    uint32_t number = 0;
    if (ParseServicePartitionName(entry->get_name(), index, number))
      state.archives[index].insert(number);
  }
  if (!state.archives.empty()) state.current = MostRecentIndex(state.archives);
  return true;
}

bool ServicePartitionFirstVolume(const std::set<uint32_t>& numbers, uint32_t& first,
                                 uint32_t& open) {
  if (numbers.empty() || *numbers.begin() >= 2) return false;
  first = open = *numbers.begin();
  if (numbers.size() >= 2 && *std::next(numbers.begin()) == 2 &&
      *numbers.rbegin() == numbers.size())
    open = *numbers.rbegin();
  return true;
}

std::unique_ptr<MultiFileArchiveAppender> OpenServicePartitionAppender(
    ServicePartitionArchives& state) {
  const auto archive = state.archives.find(state.current);
  uint32_t first = 0;
  uint32_t open = 0;
  if (!state.writable() || archive == state.archives.end() ||
      !ServicePartitionFirstVolume(archive->second, first, open))
    return nullptr;
  auto openBy = [&state](uint32_t number) {
    int32_t error = fe_none;
    return CreateMultiFileArchiveAppender(
        *state.writable(), MakeServicePartitionName(state.current, number).c_str(), nullptr,
        std::make_unique<WriteCallback>(state), kNoVolumeLimit, error);
  };
  std::unique_ptr<MultiFileArchiveAppender> appender = openBy(open);
  if (!appender && open != first) appender = openBy(first);
  return appender;
}

std::unique_ptr<o_file> CreateServicePartitionArchive(ServicePartitionArchives& state) {
  if (!state.writable()) return nullptr;
  if (state.archives.count(state.current) != 0)
    state.current = (state.current + 1) % kServicePartitionIndexCount;
  while (!state.archives.empty()) {
    auto ahead = state.archives.lower_bound(state.current);
    if (ahead == state.archives.end()) ahead = state.archives.begin();
    if (DistanceAhead(ahead->first, state.current) > kHalfCircle) break;
    if (!DeleteServicePartitionArchive(state, ahead->first)) return nullptr;
  }
  return CreateMultiFileArchiveWriter(*state.writable(),
                                      MakeServicePartitionName(state.current, 0).c_str(),
                                      std::make_unique<WriteCallback>(state), kNoVolumeLimit);
}

bool DeleteServicePartitionArchive(ServicePartitionArchives& state, uint32_t index) {
  const auto archive = state.archives.find(index);
  if (archive == state.archives.end() || !state.writable()) return false;
  o_dir& directory = *state.writable();
  for (uint32_t number : archive->second) {
    directory.delete_file(MakeServicePartitionName(index, number).c_str());
    const int32_t error = directory.last_error;
    directory.last_error = fe_none;
    if (error != fe_none && error != fe_not_found) return false;
  }
  state.archives.erase(archive);
  return true;
}

bool DeleteOldestServicePartitionArchive(ServicePartitionArchives& state) {
  if (state.archives.empty()) return false;
  const auto oldest = OldestArchive(state);
  if (oldest->first == state.current) return false;
  return DeleteServicePartitionArchive(state, oldest->first);
}

void ListServicePartitionEntries(ServicePartitionArchives& state, i_dir& root,
                                 std::vector<ServicePartitionArchiveEntry>& list) {
  if (state.archives.empty()) return;
  auto archive = OldestArchive(state);
  for (size_t n = 0; n < state.archives.size(); ++n) {
    uint32_t first = 0;
    uint32_t open = 0;
    if (ServicePartitionFirstVolume(archive->second, first, open)) {
      open = ServicePartitionListedVolume(first, open);
      std::u16string name = MakeServicePartitionName(archive->first, open);
      std::unique_ptr<MultiFileArchiveReader> stream = OpenVolumeSet(root, name);
      if (!stream && open != first) {
        name = MakeServicePartitionName(archive->first, first);
        stream = OpenVolumeSet(root, name);
      }
      if (stream) ListBackupSets(std::move(stream), name, list);
    }
    if (++archive == state.archives.end()) archive = state.archives.begin();
  }
}

}  // namespace backupmedia
