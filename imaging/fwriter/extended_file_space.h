#pragma once
// A file space: the place where the volume files of one archive are created, with the
// properties of its medium (write alignment, padding, media changes). The volume writer never
// creates files itself; it asks its space. Operations never throw: failures are left in
// last_error, where the space moves the error of the directory or file it used.

#include <cstdint>
#include <memory>

#include "files/file_object.h"

namespace backupmedia {

class ExtendedFileSpace : public virtual file_object {
 public:
  ~ExtendedFileSpace() override = default;

  // Before a volume is opened on a new medium.
  virtual void PrepareMedium() {}
  // Once, when the archive is complete.
  virtual void FinishMedium() {}
  // Before the callback is asked for another medium, and when the writer goes with one in use.
  virtual void ReleaseMedium() = 0;
  // A new volume that takes between minimum and maximum bytes (a minimum with its top bit set
  // counts as 0); null on failure.
  virtual std::unique_ptr<o_file> OpenVolume(const char16_t* name, uint64_t minimum,
                                             uint64_t maximum) = 0;
  // Closes (destroys) the volume; true when it was filled to its size limit, so the next
  // volume follows without asking the callback.
  virtual bool CloseVolume(std::unique_ptr<o_file> volume) = 0;
  virtual void DeleteVolume(const char16_t* name) = 0;
  virtual void RenameVolume(const char16_t* oldName, const char16_t* newName) = 0;
  // The write alignment in bytes, a power of two.
  virtual uint32_t BlockSize() = 0;
  // Whether the space takes "WPAD" requests.
  virtual bool CanPad() { return false; }
  // Zero bytes to write now.
  virtual uint32_t PaddingWanted() { return 0; }
  // Further bytes the last volume must take, given the bytes still to come in it.
  virtual uint32_t VolumeBytesOwed(uint32_t /*bytesToCome*/) { return 0; }
  // True when the medium has no unwritten change (the writer then does not rename a single
  // volume to the base name).
  virtual bool NothingPending() { return false; }
};

}  // namespace backupmedia
