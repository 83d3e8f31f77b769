#pragma once
// The mount manager: 26 drive-letter slots, A to Z, each holding the handler of one drive, and the
// computer directory through which all drives are browsed. One manager exists at a time; the
// volume handlers and the computer directory reach the letter table only through its instance
// pointer, so while there is none letters are neither given nor found. The table has no lock of
// its own: a slot changes under the lock of the handler that takes or gives up the letter.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/mutex.h"
#include "files/dir_object.h"

class vol_handler;

// How the disk engine reaches the mount manager.
class volume_mounter_hook {
 public:
  virtual ~volume_mounter_hook() = default;
  virtual void ScanDevices() {}
  virtual void UnmountAll() {}
  // A new volume handler: detached, closed, without a letter.
  virtual vol_handler* CreateVolHandler() = 0;
  // Bit i set when letter 'A' + i has no handler.
  virtual uint32_t FreeLetters() = 0;
};

class MountManager : public volume_mounter_hook {
 public:
  class DriveHandler;
  class VolHandler;
  class Directory;
  class LetterIterator;

  static constexpr int kLetters = 26;

  MountManager();
  // Destroys the root directory; the drive handlers stay (UnmountAll releases them).
  ~MountManager() override;
  MountManager(const MountManager&) = delete;
  MountManager& operator=(const MountManager&) = delete;

  static MountManager* Instance() { return instance_.load(std::memory_order_acquire); }

  // Releases every drive handler and frees its letter.
  void UnmountAll() override;
  uint32_t FreeLetters() override;
  // For kind 138 a new computer directory; null for any other kind.
  virtual std::unique_ptr<i_dir> MakeRoot(int32_t kind);
  // The computer directory, made once.
  i_dir* GetRootDirectory();

  // The handler of letter 'A' to 'Z', else null.
  DriveHandler* HandlerOf(char16_t letter) const;
  // Gives up the letter held (clearing its slot while the slot still names this handler), then
  // takes letter (when 'A' to 'Z', replacing whatever held it). Without a manager, held becomes 0.
  static void TakeLetter(DriveHandler* handler, char16_t& held, char16_t letter);

 private:
  static std::atomic<MountManager*> instance_;
  std::array<std::atomic<DriveHandler*>, kLetters> handlers_{};
  std::atomic<i_dir*> root_{nullptr};
  Mutex lock_;
};

// The handler of one drive letter.
class MountManager::DriveHandler {
 public:
  virtual ~DriveHandler() = default;
  // A new directory for a path inside the drive (starting and ending with '\'; "\" is its root),
  // or null when the drive cannot be opened.
  virtual std::unique_ptr<rio_dir> OpenDirectory(const std::u16string& path) = 0;
  // The file_error code of renaming within the drive (both paths inside it).
  virtual int32_t RenameEntry(const std::u16string& old_path, const std::u16string& new_path);
  // The i_dir::kind of the drive's directories.
  virtual int32_t Kind() = 0;
  // Gives the handler up when the manager unmounts every letter. The manager owns its own drives
  // and deletes them; a handler that something else owns only lets go of its letter.
  virtual void Release() { delete this; }
  // Answered to "GSYP" on the drive.
  virtual uint32_t GetSystemWord() { return 0; }
  // What "DMNT" on the drive does; the file_error code of its write-back.
  virtual int32_t Dismount() { return fe_none; }
};
