#pragma once
// The working state of the safehold's archives: which archive indices and volumes its root holds,
// which archive is the most recent, and the operations that continue, start and delete archives
// there. The state is shared by the call that opens an archive and by the volume callbacks of
// the writer it returns (a writer may outlive the call), so it is reference counted: the last
// release destroys it with its directory. One thread uses a state at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/ref_object.h"
#include "files/dir_object.h"
#include "imaging/fwriter/multi_file_archive_appender.h"

namespace backupmedia {

// One backup set of an archive, as the screens list it: 36 bytes.
struct ServicePartitionArchiveEntry {
  char16_t name[14];  // the name to open the archive by, zero-terminated
  uint32_t item;      // the backup set's item index in the archive
  uint32_t time;      // its time, seconds since 1970
};
static_assert(sizeof(ServicePartitionArchiveEntry) == 36);

class ServicePartitionArchives : public Processor::RefObject {
 public:
  // A state for writing, over root opened again by "."; without a writable directory when that
  // fails or root is null. The creator holds the first reference.
  static ServicePartitionArchives* ForWriting(i_dir* root);
  // A state for listing: no directory of its own.
  static ServicePartitionArchives* ForListing() { return new ServicePartitionArchives(); }

  void Destroy() override { delete this; }

  // The directory's writing side; null in a listing state.
  rio_dir* writable() const { return writable_; }
  i_dir* directory() const { return directory_.get(); }

  uint32_t current = 0;
  // Archive index -> the volume numbers found for it (0 is the base name).
  std::map<uint32_t, std::set<uint32_t>> archives;

 private:
  ServicePartitionArchives() = default;
  ~ServicePartitionArchives() override = default;

  std::unique_ptr<i_dir> directory_;
  rio_dir* writable_ = nullptr;
};

// Releases a state at the end of a scope.
struct ServicePartitionArchivesRelease {
  void operator()(ServicePartitionArchives* state) const { state->Release(); }
};
using ServicePartitionArchivesHold =
    std::unique_ptr<ServicePartitionArchives, ServicePartitionArchivesRelease>;

// Records the archives of root in the state and finds the most recent one. False for a null
// root or one that cannot be listed.
bool ScanServicePartition(ServicePartitionArchives& state, i_dir* root);

// The volume of a set of volume numbers to open by: false when the set is empty or starts at 2
// or more. first is the smallest number; open is the last volume (which holds the table) when
// the numbers run 0 or 1, 2, ..., n without a gap, else first.
bool ServicePartitionFirstVolume(const std::set<uint32_t>& numbers, uint32_t& first,
                                 uint32_t& open);

// The current archive opened for appending, or null.
std::unique_ptr<MultiFileArchiveAppender> OpenServicePartitionAppender(
    ServicePartitionArchives& state);
// A writer of a new archive after the current one, which first deletes the archives in the half
// circle ahead of it; null on failure.
std::unique_ptr<o_file> CreateServicePartitionArchive(ServicePartitionArchives& state);
// Deletes every volume of the archive at index and forgets it; false when a volume cannot be
// deleted.
bool DeleteServicePartitionArchive(ServicePartitionArchives& state, uint32_t index);
// Deletes the oldest archive, never the current one; false when there is none to delete.
bool DeleteOldestServicePartitionArchive(ServicePartitionArchives& state);
// Appends one entry per backup set of every archive that opens without a password, oldest
// archive first.
void ListServicePartitionEntries(ServicePartitionArchives& state, i_dir& root,
                                 std::vector<ServicePartitionArchiveEntry>& list);

// The volume whose name a listing entry carries: the name must fit its 14 units.
inline uint32_t ServicePartitionListedVolume(uint32_t first, uint32_t open) {
  return open > 99999 ? first : open;
}

}  // namespace backupmedia
