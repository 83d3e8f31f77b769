#pragma once
// File spaces over an ordinary writable directory, and the volume file that stops at its size
// limit. A space and the volumes it opens are used by one thread at a time.

#include <cstdint>
#include <memory>

#include "files/dir_object.h"
#include "imaging/fwriter/extended_file_space.h"

namespace backupmedia {

// The no-limit value of a volume limit.
inline constexpr uint64_t kNoVolumeLimit = 0x7fffffffffffffff;

// What a directory hands out for the request "NCDR" (its out word holds a NoCacheOpener*): an
// opener of files for unbuffered, direct output. It belongs to the directory and outlives every
// space built on it.
class NoCacheOpener : public virtual file_object {
 public:
  // A new file for writing by name, or null with the failure in last_error.
  virtual std::unique_ptr<o_file> OpenForWrite(const char16_t* name) = 0;
  // The alignment that every write must keep, in bytes: a power of two.
  virtual uint32_t Alignment() = 0;
};

// A volume file that takes at most a given number of bytes: a write meeting the limit comes up
// short without an error.
class SizeLimitator : public o_file {
 public:
  // Takes over file; its pending error moves here.
  SizeLimitator(std::unique_ptr<o_file> file, uint64_t limit);

  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  void flush() override;

  // The bytes the volume may still take.
  uint64_t remaining() const { return remaining_; }

 private:
  void MoveFileError();

  std::unique_ptr<o_file> file_;
  uint64_t remaining_;
};

// Volumes created as files of a writable directory, each cut at the space's limit.
class FileSpaceWrapper : public ExtendedFileSpace {
 public:
  // Takes over directory.
  FileSpaceWrapper(uint64_t volumeLimit, std::unique_ptr<o_dir> directory);

  // Forwarded to the directory.
  void control(control_request* request) override;

  void ReleaseMedium() override;
  std::unique_ptr<o_file> OpenVolume(const char16_t* name, uint64_t minimum,
                                     uint64_t maximum) override;
  bool CloseVolume(std::unique_ptr<o_file> volume) override;
  void DeleteVolume(const char16_t* name) override;
  void RenameVolume(const char16_t* oldName, const char16_t* newName) override;
  uint32_t BlockSize() override { return 1; }

  // A request for the directory; its error moves into the space.
  virtual void DirectoryControl(control_request* request);
  // A new file for writing, or null with the failure moved into the space.
  virtual std::unique_ptr<o_file> OpenForWrite(const char16_t* name);

  uint64_t volumeLimit() const { return volumeLimit_; }

 protected:
  o_dir& directory() { return *directory_; }
  // Takes the other object's pending error into the space and clears it there.
  void MoveError(file_object& from);

 private:
  uint64_t volumeLimit_;
  std::unique_ptr<o_dir> directory_;
};

// Volumes written unbuffered through the directory's "NCDR" opener, in whole multiples of its
// alignment.
class FileSpaceWrapperNoCache : public FileSpaceWrapper {
 public:
  // The limit is rounded down to a multiple of alignment, the opener's, a power of two.
  FileSpaceWrapperNoCache(uint64_t volumeLimit, std::unique_ptr<o_dir> directory,
                          NoCacheOpener& opener, uint32_t alignment);

  uint32_t BlockSize() override { return alignment_; }
  std::unique_ptr<o_file> OpenForWrite(const char16_t* name) override;

 private:
  NoCacheOpener& opener_;
  uint32_t alignment_;
};

// A space creating volumes of at most limit bytes in directory, which it takes over. Null for a
// null directory, or when the space cannot be allocated (the directory is then destroyed).
std::unique_ptr<ExtendedFileSpace> CreateFileSpace(std::unique_ptr<o_dir> directory,
                                                   uint64_t limit);

}  // namespace backupmedia
