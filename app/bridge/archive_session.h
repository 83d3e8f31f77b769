#pragma once
// The one image archive a check or restore wizard works on: opened from the first volume of a
// file set or from a tape, its password checked, attached to the disk engine as a computer of its
// own (so its disks and partitions browse and restore like local ones) and detached again. An
// unprotected archive is attached as soon as it opens; a protected one waits for mount with the
// right password. GUI thread only.

#include <cstdint>
#include <memory>

#include "imaging/cdlist/recorder_info.h"
#include "toolkit/text/unicode_string.h"

class BackupImageReader;
class FXVDaApp;
class FXVFileBrowserItem;
class i_dir;
class ri_file;

class ArchiveSession {
 public:
  // The longest password in UTF-8 bytes, as the archive writer takes it.
  static constexpr int32_t PasswordCapacity = 256;
  // mount's answer for a wrong password.
  static constexpr int32_t WrongPassword = -1;

  // Everything empty; the application serves commits and the archive questions (may be null
  // where neither is needed).
  explicit ArchiveSession(FXVDaApp* application);
  // Detaches.
  ~ArchiveSession();
  ArchiveSession(const ArchiveSession&) = delete;
  ArchiveSession& operator=(const ArchiveSession&) = delete;

  // The archive whose first volume is name under directory; false when it cannot be opened (the
  // session is empty then). Whatever was open before is detached first.
  bool openFile(i_dir& directory, const FXUnicodeString& name);
  // The archive on the tape in drive.
  bool openTape(const backupmedia::RecorderInfo& drive);
  // Opens the image reader over medium (taken over; null gives false) and offers it the empty
  // password: accepted, the archive is attached at once; refused, needsPassword is set.
  bool bind(std::unique_ptr<ri_file> medium);
  // Whether password opens the archive (true for an unprotected one, false with nothing open).
  bool checkPassword(const FXUnicodeString& password);
  // Attaches the opened archive to the disk engine as a computer, which selects it.
  bool attachDisk();
  // Checks the password, attaches and queues the archive's preparation in one engine batch;
  // with commit true the batch runs at once (FXVDaApp::commit) and its result word is returned,
  // else 0. WrongPassword (the session is empty again) when the password is refused.
  int32_t mount(const FXUnicodeString& password, bool commit);
  // Closes the archive computer (the engine then releases the reader) or releases the reader.
  void detach();
  void close() { detach(); }

  intptr_t getArchiveComputer() const { return archiveComputer; }
  bool getNeedsPassword() const { return needsPassword; }
  BackupImageReader* getReader() const { return reader; }
  FXVDaApp* getApplication() const { return application; }
  bool isOpen() const { return reader != nullptr; }
  bool isAttached() const { return archiveComputer != 0; }

 private:
  // Fields in the order of the data model.
  intptr_t archiveComputer = 0;        // the engine's computer handle, 0 while not attached
  bool needsPassword = false;          // protected, and the empty password was refused
  BackupImageReader* reader = nullptr;  // owned while not attached; the engine's once attached
  FXVDaApp* application = nullptr;
};

// The directory of the file item's full path and, in name, the rest of it (the file name), for
// ArchiveSession::openFile. Null, with name left as it was, when the directory does not open.
std::unique_ptr<i_dir> openItemDirectory(const FXVFileBrowserItem& item, FXUnicodeString& name);
