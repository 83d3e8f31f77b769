#pragma once
// The safehold's entry points: the backup job's hidden-partition target opens an image builder
// there, and the screens list the backups it keeps. Both are given the partition's root
// directory and work on it only through the directory interfaces. The caller owns the builder;
// the volume callbacks of its writer keep what they need alive for as long as the builder lives.

#include <memory>
#include <vector>

#include "files/dir_object.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/servpart/service_partition_archives.h"

namespace backupmedia {

// A builder that continues the most recent archive (when append is set and it opens without a
// password) or writes a new one, deleting the oldest archives when the partition fills up. Its
// user flag is set to 1. Null when root cannot be listed or opened again for writing, or no
// archive can be written.
std::unique_ptr<BackupImageBuilder> OpenServicePartitionArchive(i_dir* root, bool append);

// Replaces list with the backup sets of the archives in root, oldest archive first; archives
// that cannot be opened or need a password are left out.
void ListServicePartitionArchives(i_dir* root, std::vector<ServicePartitionArchiveEntry>& list);

}  // namespace backupmedia
