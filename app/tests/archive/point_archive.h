#pragma once
// Archives of several backup points for the point lists' tests and benchmark: the image builder
// writes the first point of a small disk, the appender adds each further one, and the real
// reader opens the file for the disk engine.

#include <cstdint>
#include <string>

class BackupImageBuilder;

namespace pitstest {

// Writes `points` backups of a 64-sector disk into the file at path (a new archive).
// Answers the error text, empty on success.
std::string writePointArchive(const std::string& path, int points);

// Backs up a 64-sector disk of zeros through the builder and closes it; the error text, empty
// on success.
std::string backUpSmallDisk(BackupImageBuilder& builder);

// Opens the archive at path as the engine's current computer (command 56); answers the
// computer's handle, 0 when the engine refused it.
intptr_t attachPointArchive(const std::string& path);

}  // namespace pitstest
