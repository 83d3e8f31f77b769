#pragma once
// The recovery loader's files: the table of what is copied from the rescue medium's loader
// folder into the safehold, the copies themselves, the search for the medium and the tests of
// what a folder or a safehold already holds. File-level failures are file_error codes.

#include <cstdint>
#include <memory>

#include "files/dir_object.h"

namespace DaProcessor {
class BackupPlace;
}

namespace wizards {

// One row of the loader file table; a null folder is the safehold's root.
struct LoaderFile {
  const char16_t* source;
  const char16_t* target;
  const char16_t* folder;
};

inline constexpr LoaderFile kLoaderFiles[] = {
    {u"loadmgr.sys", u"f11.sys", nullptr},         {u"f11.cfg", u"f11.cfg", u"f11"},
    {u"bootmenu.exe", u"bootmenu.exe", u"f11"},    {u"mouse.com", u"mouse.com", u"f11"},
    {u"ramdisk.dat", u"ramdisk.dat", u"f11"},      {u"kernel.dat", u"kernel.dat", u"f11"},
};

inline constexpr char16_t kLoaderFolder[] = u"f11";
inline constexpr uint32_t kCopyBufferBytes = 65536;
// The catalogue slot naming the loader folder on the rescue medium.
inline constexpr int kMediumLoaderFolderText = 868;

// Whether the directory has an entry of that name; leaves its last error clear.
bool hasEntry(i_dir& dir, const char16_t* name);

// Copies the source file's bytes into the target through one 64 KiB buffer: 0, or the first
// file_error (4 when the target took fewer bytes than given without an error of its own).
int32_t copyStream(o_file& target, i_file& source);
// Creates (or truncates) the target file and copies the source file into it: 0, or the error of
// the directory or file that failed, cleared there.
int32_t copyFileBetweenDirs(o_dir& target, const char16_t* targetName, i_dir& source,
                            const char16_t* sourceName);
// The folder under the root, made when missing (an existing one counts as made); null for the
// root itself.
std::unique_ptr<rio_dir> openOrMakeLoaderFolder(rio_dir& root, const char16_t* folder);
// Copies every table entry from the source folder into the root and its folders; false at the
// first failure (what was copied stays).
bool copyLoaderFiles(rio_dir& root, i_dir& source);

// Every source name of the table is in the folder.
bool hasAllLoaderFiles(i_dir& folder);
// Every target of the table is in its folder under the root.
bool hasInstalledLoaderFiles(rio_dir& root);
bool safeholdHasLoaderFiles(DaProcessor::BackupPlace* place);

// The loader folder of the first CD/DVD drive (kinds 133 and 134) of the computer directory
// that holds every source file; null when none does.
std::unique_ptr<i_dir> findLoaderSourceMedium();

}  // namespace wizards
