#pragma once
// Whole files and trees copied between a mounted volume and the host's file system, by fsdrv and
// the driver benchmark. Failures are ToolError (the volume's code) or UsageError (the host side).

#include <filesystem>
#include <string>

#include "files/dir_object.h"

namespace fsdrv {

void GetFile(i_dir& directory, const std::u16string& name, const std::filesystem::path& target);
// The directory's whole tree into target, made when missing.
void GetTree(i_dir& directory, const std::filesystem::path& target);
// path: where the file goes, from the volume's root ('\\' separators).
void PutFile(rio_dir& root, const std::filesystem::path& source, const std::u16string& path);
// The host directory's tree into the volume directory path (made when missing; empty: the root),
// in name order.
void PutTree(rio_dir& root, const std::filesystem::path& source, const std::u16string& path);

}  // namespace fsdrv
