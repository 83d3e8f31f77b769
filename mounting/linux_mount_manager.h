#pragma once
// The drive-letter manager of the running system: the disk engine's mount manager (volume
// handlers for the partitions of the local disks) that also finds the machine's floppy drives,
// removable SCSI disks and CD/DVD drives, gives each a letter, and mounts a file system on a
// device when a path under its letter is opened. It is at the same time the share browser, so
// that the computer directory can reach workgroups, hosts and shares.
//
// The program makes the one instance; the engine and the computer directory reach it through the
// mount manager's instance pointer, and the entry points of computer_entry.h through it too.

#include <cstdint>
#include <memory>

#include "disk/mount_vol_handler.h"
#include "files/dir_kind.h"
#include "files/samba_browser.h"
#include "imaging/cdlist/recorder_info.h"

class LinuxMountManager : public DiskMountManager, public SambaBrowser {
 public:
  class GenericHandler;
  class RemovableHandler;
  class FloppyHandler;
  class CDROMHandler;
  class Directory;
  class LetterIteratorWithNetwork;
  class SelfIterator;
  // The entry types of the network levels' listings: 139 "net", 140, 141 and 142.
  using file_type = dir_kind;
  template <class Record, file_type Type>
  class MapIterator;

  // Local file names are UTF-8 on the rescue medium.
  LinuxMountManager();
  ~LinuxMountManager() override;

  // The instance, or null when the mount manager in place is not one of these.
  static LinuxMountManager* Instance();

  // Gives letters to the floppy drives, then the removable disks, then the CD/DVD drives, each
  // on the first letter the partitions left free. Runs once.
  void ScanDevices() override;

  // Appends a record for each CD/DVD drive whose SCSI generic device can be opened for reading
  // and writing.
  void ListRecorderDevices(backupmedia::RecorderList& list);

  // For 138 (the computer) and 139 (the network) a new root of that kind; null for other kinds.
  std::unique_ptr<i_dir> MakeRoot(int32_t kind) override;
  // Hands a temporary directory of the host (an empty share name) or of the share to the logon
  // handler in force for the calling thread; false without one.
  bool PromptLogon(HostInfo* host, const Processor::String& share) override;

 private:
  // The next free slot from letter on, or kLetters past Z.
  int NextFreeLetter(int letter) const;
  // Puts the handler on the letter's slot; the handler is destroyed when the slot is taken.
  void PlaceHandler(int letter, DriveHandler* handler);
  void ScanFloppies();
  int ScanRemovables();
  void ScanCdroms(int letter);

  bool scanned = false;
};
