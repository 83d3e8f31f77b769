#pragma once
// The safehold management wizard on the headless screen over the real engine: the add-disk tests'
// computer of file-backed disks (sfdisk scripts, FAT volumes made by mkfs.fat) and application,
// with the management wizard opened alone or nested and driven by clicks through the input queue.
// Message boxes are recorded and answered by the test. GUI thread, except the commit's replay.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "wizards/tests/adddisk/add_disk_fixture.h"

class FXVManageHiddenWizard;
class FXVWizardDialog;
class stddisk;

namespace managetest {

inline constexpr uint32_t kSector = 512;
inline constexpr uint32_t kFatStart = 2048;
inline constexpr uint32_t kDisk = 2097152;  // 1 GiB
inline constexpr uint32_t kFat = 524288;    // 256 MiB
inline constexpr int64_t kMiB = 1 << 20;

class ManageTest : public adddisktest::AddDiskTest {
 protected:
  void TearDown() override;
  // Skips the test without the tools.
  bool haveFatTools();

  // A disk with one FAT32 partition of `fatSectors` at 2048 and free space after it.
  stddisk* addFatDisk(uint32_t sectors, uint32_t fatSectors);
  // The same with a second FAT partition right after the first, of the type and label given.
  stddisk* addTwoPartitionDisk(uint32_t sectors, uint32_t fatSectors, uint32_t secondSectors,
                               const std::string& type, const std::string& label);

  // The wizard alone, created and shown at the screen's corner on its first page.
  FXVManageHiddenWizard& openManage();
  // The wizard nested as page 1 of a plain outer wizard (page 0 before it, page 2 after), the
  // outer wizard created and shown on its page 0.
  FXVManageHiddenWizard& openNested(uint32_t flags);
  FXVWizardDialog* outer() const { return outer_; }
  FXVManageHiddenWizard& manage() { return *manage_; }
  // Destroys and deletes it, as the verb does.
  void closeManage();
  int32_t page() const;
  bool nextOn() const;
  void forward();
  void backward();
  // Clicks the radio of the current page whose value is `value`.
  void pick(int32_t value);
  // How many radios of the current page are shown.
  int shownRadios();
  // Checks the partition browser's items of these kinds at the location, in order; answers how
  // many were checked.
  int checkPartitions(int32_t kind);
  // The size row's controls, as the user moves them.
  void moveSlider(int32_t position);
  void typeSize(int64_t bytes);

  // The texts of the boxes shown since the last call.
  std::vector<std::u16string> takeBoxTexts();

 private:
  FXVManageHiddenWizard* manage_ = nullptr;
  FXVWizardDialog* outer_ = nullptr;
  size_t boxesSeen = 0;
};

// "image@@offset" of a sector of the image, for mtools.
std::string at(const std::string& image, uint32_t sector);

}  // namespace managetest
