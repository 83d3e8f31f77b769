#include "imaging/servpart/service_partition.h"

#include "imaging/backup/backup_image_appender.h"

namespace backupmedia {
namespace {

// A builder continuing the current archive; none when it cannot be opened or is protected.
std::unique_ptr<BackupImageBuilder> AppendToCurrent(ServicePartitionArchives& state) {
  std::unique_ptr<MultiFileArchiveAppender> archive = OpenServicePartitionAppender(state);
  if (!archive) return nullptr;
  std::unique_ptr<BackupImageBuilder> builder;
  if (OpenBackupImageAppender(std::move(archive), builder) != nullptr) return nullptr;
  if (!builder->SetPassword("", 0)) return nullptr;
  return builder;
}

std::unique_ptr<BackupImageBuilder> StartNewArchive(ServicePartitionArchives& state) {
  std::unique_ptr<o_file> archive = CreateServicePartitionArchive(state);
  if (!archive) return nullptr;
  std::unique_ptr<BackupImageBuilder> builder;
  if (CreateBackupImageBuilder(std::move(archive), builder) != nullptr) return nullptr;
  return builder;
}

}  // namespace

std::unique_ptr<BackupImageBuilder> OpenServicePartitionArchive(i_dir* root, bool append) {
  // The writers' callbacks hold their own references on the state.
  ServicePartitionArchivesHold state(ServicePartitionArchives::ForWriting(root));
  if (!state->writable() || !ScanServicePartition(*state, state->directory())) return nullptr;
  std::unique_ptr<BackupImageBuilder> builder;
  if (append) builder = AppendToCurrent(*state);
  if (!builder) builder = StartNewArchive(*state);
  if (builder) builder->SetUserFlag(1);
  return builder;
}

void ListServicePartitionArchives(i_dir* root, std::vector<ServicePartitionArchiveEntry>& list) {
  list.clear();
  ServicePartitionArchivesHold state(ServicePartitionArchives::ForListing());
  if (ScanServicePartition(*state, root)) ListServicePartitionEntries(*state, *root, list);
}

}  // namespace backupmedia
