#pragma once
// The restore wizard shown on the headless screen over the real engine and driven through its
// Next, Back and Cancel as the buttons give them: the page steps run as the user meets them,
// the worker steps on their worker threads. Two grounds: the restore fixture's archive of a
// FAT32 + ext2 disk in a folder shown as drive F with the local computer of file-backed target
// disks; and a local computer holding a safehold filled by the safehold's own writer. Message
// boxes are recorded and answered by the test. GUI thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/files/files_fixture.h"
#include "diskadmin/tests/da_fixture.h"
#include "disk/tests/image_computer.h"
#include "mounting/linux_mount_manager.h"
#include "wizards/restore/restore_image_wizard.h"
#include "wizards/tests/archive/archive_fixture.h"

class FXVBrowserItem;
class FXVWizardDialog;
class FXWindow;

namespace restoreflow {

using JournalEntries = std::vector<std::pair<int, intptr_t>>;
// The (start, size) of each partition of every disk of the local computer, disk by disk.
using ModelShape = std::vector<std::vector<std::pair<uint32_t, uint32_t>>>;

// Writes `points` backups of a small disk as one archive of file volumes named `name` in the
// folder: the builder writes the first, the appender each further one. The error text, empty on
// success.
std::string writePointVolumes(const std::string& folder, const std::u16string& name, int points);

// The journal up to the undo position: what a commit would replay.
JournalEntries activeJournal();

class FlowTest : public datest::DaAppTest {
 protected:
  void TearDown() override;

  // The wizard, created and shown on the screen (its first page entered), or made inside an
  // outer wizard when nested (not shown).
  FXVRestoreImageWizard& openWizard(uint32_t flags = 0);
  void closeWizard();
  FXVRestoreImageWizard& wizard() { return *wizard_; }
  // The wizard a nested one runs in (with its buttons), null otherwise.
  FXVWizardDialog* outerWizard() const { return outer.get(); }
  int32_t page() const;
  void next();
  void back();
  void cancel();
  void turn();
  void settleTrees();
  // Whether Next is enabled once the page's controls were updated.
  bool nextEnabled();
  // Clicks the radio of the current page whose value is `value`.
  void chooseRadio(int32_t value);
  // Moves the pointer to the point of the window (its own coordinates) and clicks there.
  void clickAt(const FXWindow& window, int16_t x, int16_t y);
  // The archive file of the drive's root as the location browser's current item.
  void chooseFile(char16_t drive, const char16_t* name);
  // The pages the wizard declares.
  bool declares(int32_t page) const;

  // The local computer's disks as the model holds them.
  ModelShape modelShape() const;
  intptr_t localComputer = 0;

  bool appUp = false;
  std::optional<LinuxMountManager> mounts;

 private:
  std::unique_ptr<FXVWizardDialog> outer;
  std::unique_ptr<FXVRestoreImageWizard> wizard_;
};

// The restore fixture's ground: the archive at F:\disk.img and four local target disks.
class RestoreFlowTest : public FlowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // From the welcome page to the source page over F:\disk.img.
  void walkToSource();
  // The archive's disk item, and the local disk of that number (1 first).
  std::unique_ptr<FXVBrowserItem> archiveDiskItem();
  std::unique_ptr<FXVBrowserItem> localDiskItem(int number);
  // Ticks the item in the source browser, selects it in the target browser, as a click does.
  void tickSource(const FXVBrowserItem& item);
  void selectTarget(const FXVBrowserItem& item);

  std::optional<dtest::ImageComputer> computer;
  std::optional<filestest::FolderDrive> drive;
};

// A local computer with a safehold holding the given number of archives.
class SafeholdFlowTest : public FlowTest {
 protected:
  // Each test starts its ground: the engine's computer goes before the application.
  void SetUp() override {}
  void TearDown() override;
  void startWithArchives(int archives);
  void chooseSafehold();

  std::optional<wizardarchive::Safehold> safehold;
};

}  // namespace restoreflow
