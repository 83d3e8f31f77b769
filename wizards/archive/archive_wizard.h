#pragma once
// FXVArchiveWizard: the base of the wizards that work on an existing image archive (checking and
// restoring). The location browser of its frame names where the archive is: a file on a drive or
// share, a tape drive, or the safehold with its several archives. The wizard opens that choice
// as an ArchiveSession, tells whether a password is still needed (its password page checks it
// against the archive) and leaves the archive attached to the disk engine as a computer of its
// own, selected, for the subclass to show or run. The password the user typed is the wizard's:
// it survives closing the archive and is never logged nor written to the settings. GUI thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/servpart/service_partition_archives.h"
#include "wizards/archive/subwizard_dialog.h"

class ArchiveSession;
namespace DaProcessor {
class BackupPlace;
}
class FXVBackupPlaceItem;
class FXVBrowserItem;
class FXVFileBrowserItem;
class FXVTapeDriveItem;

class FXVArchiveWizard : public FXVSubwizardDialog {
  FX_CLASS(FXVArchiveWizard)

 public:
  // Catalogue texts of the failures to open: a file that is no archive (an item the browser
  // cannot expand), one that cannot be opened, a tape.
  static constexpr int32_t kNotArchiveText = 795;
  static constexpr int32_t kCannotOpenText = 793;
  static constexpr int32_t kTapeFailedText = 738;
  // The kind acceptsLocation is asked with for a tape drive.
  static constexpr int32_t kTapeLocationKind = 135;
  // diskFilter without a safehold entry; the engine's "all disks" and end-of-walk value.
  static constexpr int32_t kNoDiskFilter = -1;
  // The preview's marks on a file item it recognised as an archive (plain or protected).
  static constexpr uint32_t kArchiveMarks = 0x20000 | 0x40000;
  // All the marks the preview may set.
  static constexpr uint32_t kPreviewMarks = 0x10000 | kArchiveMarks;

  FXVArchiveWizard(FXWindow* owner, uint32_t flags);
  // Closes an open archive.
  ~FXVArchiveWizard() override;
  FXVArchiveWizard(const FXVArchiveWizard&) = delete;
  FXVArchiveWizard& operator=(const FXVArchiveWizard&) = delete;

  // Opens what the location browser's current item names; answers the selected computer (the
  // archive computer once attached), or 0 after closing everything when it cannot be opened.
  virtual intptr_t openArchive();
  // Closes and frees the session and forgets the safehold entry; the password stays. True.
  virtual bool closeArchive();
  // Asked before an archive file or tape is opened, with the kind of the file's directory or
  // kTapeLocationKind; every location by default.
  virtual bool acceptsLocation(int32_t kind);

  // Without a session: whether openArchive opened one. With one: selects its computer again
  // (and the safehold entry's disk filter); true.
  bool selectArchive();
  // A session is open and its archive wants a password (also after the mount).
  bool isPasswordRequired() const;
  // The safehold's entry count for the safehold, else the disks of the selected computer.
  int32_t countArchiveDisks();
  // Strict: an expandable plain file not known to be anything but an archive. Lenient: a plain
  // file, or an item that is not expandable.
  bool isAcceptableArchiveFile(const FXVFileBrowserItem* item, bool strict) const;

  // The location browser's current item changed: Next follows whether it can be opened.
  int32_t onLocationChanged(FXObject* sender, uint32_t selector, void* data);

  ArchiveSession* getSession() const { return session; }
  intptr_t getArchiveComputer() const { return archiveComputer; }
  // The page stores the accepted password here.
  FXUnicodeString* getPasswordString() { return &password; }
  const FXUnicodeString& getPassword() const { return password; }
  int32_t getDiskFilter() const { return diskFilter; }
  const FXUnicodeString& getEntryName() const { return entryName; }
  int32_t getEntryCount() const { return entryCount; }
  uint32_t getEntryId() const { return entryId; }
  // The safehold entry a later openArchive takes (0: none chosen).
  void setEntryId(uint32_t id) { entryId = id; }

 protected:
  // Fields in the order of the data model.
  ArchiveSession* session = nullptr;
  intptr_t archiveComputer = 0;
  FXUnicodeString password;
  int32_t diskFilter = kNoDiskFilter;
  FXUnicodeString entryName;
  int32_t entryCount = 0;
  uint32_t entryId = 0;

 private:
  // The safehold place whose volume the open entry is read from.
  std::unique_ptr<DaProcessor::BackupPlace> openedPlace;

  // A new session in place of the old one.
  ArchiveSession& renewSession();
  bool openSafeholdEntry(const FXVBackupPlaceItem& item);
  bool openArchiveFile(const FXVFileBrowserItem& item);
  bool openTape(const FXVTapeDriveItem& item);
  // The entry of the list that the entry rules choose; null for none.
  const backupmedia::ServicePartitionArchiveEntry* chooseEntry(
      const backupmedia::ServicePartitionArchiveEntry* entries, size_t count) const;
  // An error box over the wizard.
  void showError(const FXUnicodeString& text);
  FXVBrowserItem* currentLocation() const;
};

// The safehold entries whose names are plain names of the safehold's own folder, in their order:
// the names come from the disk, and any other is left out (and logged) before one is chosen.
std::vector<backupmedia::ServicePartitionArchiveEntry> keepPlainEntries(
    const std::vector<backupmedia::ServicePartitionArchiveEntry>& listed);
