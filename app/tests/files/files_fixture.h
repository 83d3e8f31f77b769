#pragma once
// The file browser tests' ground: the application on the headless screen, a real folder tree of
// the test's own (files, folders, hidden entries, a link to a folder, a dangling link, a FIFO),
// the computer directory with drive letters, a folder that refuses listing as a declined network
// logon does (error 15), and FAT and NTFS images reached through the drivers as drive letters.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/files/file_browser.h"
#include "appframe/tests/app_fixture.h"
#include "files/mount_manager.h"
#include "files/posix_dir.h"
#include "testing/disk_volume.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace filestest {

// The mount manager with no volumes of its own: the tests give it their letters.
class LetterManager : public MountManager {
 public:
  vol_handler* CreateVolHandler() override { return nullptr; }
};

// A drive letter held for a test; the letter is given up when it goes.
class TestDrive : public MountManager::DriveHandler {
 public:
  TestDrive(char16_t letter, int32_t kind);
  ~TestDrive() override;
  int32_t Kind() override { return kind_; }
  // The test owns its drives.
  void Release() override {}

 private:
  char16_t letter_ = 0;
  int32_t kind_;
};

// A letter whose paths map onto a local folder.
class FolderDrive : public TestDrive {
 public:
  FolderDrive(char16_t letter, std::string root, int32_t kind = dk_local)
      : TestDrive(letter, kind), root_(std::move(root)) {}
  std::unique_ptr<rio_dir> OpenDirectory(const std::u16string& path) override;

 private:
  std::string root_;
};

// A FAT or NTFS image file mounted by the landed drivers behind a letter.
class VolumeDrive : public TestDrive {
 public:
  VolumeDrive(char16_t letter, const std::string& image);
  ~VolumeDrive() override;
  bool mounted() const { return root_ != nullptr; }
  std::unique_ptr<rio_dir> OpenDirectory(const std::u16string& path) override;

 private:
  std::unique_ptr<vtest::FileDisk> disk_;
  std::unique_ptr<vtest::DiskVolume> device_;
  std::unique_ptr<rio_dir> root_;
  // Opening through the root writes the root's last error: the field's workers open at once, so
  // they take turns here as they do in the mount manager's volume handler.
  std::mutex rootLock_;
};

// A local folder whose listings and look-ups fail with error 15; counts the look-ups asked.
class RefusingDir : public posix_dir {
 public:
  explicit RefusingDir(std::string path) : posix_dir(std::move(path)) {}
  std::unique_ptr<i_dir> open_dir(const char16_t* name) override;
  std::unique_ptr<i_dir::iterator> iterate() override { return refuse(); }
  std::unique_ptr<i_dir::iterator> iterate_at(const char16_t*) override { return refuse(); }
  std::unique_ptr<i_dir::iterator> iterate_at_id(const file_identifier&) override {
    return refuse();
  }
  static std::atomic<int> asked;
  // Whether a logon prompt was possible at the last refusal.
  static std::atomic<bool> promptPossible;

 private:
  std::unique_ptr<i_dir::iterator> refuse();
};

// Records the change records (notice 33) a browser sends its listeners.
class ChangeListener : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  struct Seen {
    std::u16string path;
    int32_t change;
  };
  std::vector<Seen> changes;
};

class FilesTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The folder below the tree, or the tree itself for "".
  std::unique_ptr<posix_dir> folder(const std::string& name = "") const;
  // The absolute path of a name in the tree, for comparison with descriptions.
  std::u16string pathOf(const std::string& name) const;
  // A browser the fixture deletes.
  FXVFileBrowser* makeBrowser(i_dir* dir);
  // Delivers queued chores.
  void turn();

  vtest::TempDir tree;
  std::optional<LetterManager> manager;
  std::vector<FXVFileBrowser*> browsers;
};

// Makes an image of kib KiB with the command (its last argument the image path), or "" when the
// tool is missing; the test skips then.
std::string MakeImage(const vtest::TempDir& dir, const std::string& name, uint32_t kib,
                      std::vector<std::string> mkfs);
// Copies a host file into a FAT image with mcopy; true on success.
bool McopyInto(const std::string& image, const std::string& host, const std::string& name);
// Copies a host file into an image with the fsdrv tool; true on success.
bool FsdrvPut(const std::string& image, const std::string& host, const std::string& name);

// Makes a folder in a FAT image with mmd; true on success.
bool MmdInto(const std::string& image, const std::string& name);
// Makes a folder in an image with the fsdrv tool; true on success.
bool FsdrvMkdir(const std::string& image, const std::string& name);

// A kind of volume: the command that formats its image and the tools that fill it.
struct Volume {
  const char* name;
  std::vector<std::string> mkfs;
  bool (*fill)(const std::string& image, const std::string& host, const std::string& name);
  bool (*makeFolder)(const std::string& image, const std::string& name);
};
// FAT made by mkfs.fat and filled with mtools; NTFS made by mkntfs and filled with fsdrv.
std::vector<Volume> TestVolumes();
// An image of the volume holding the folders and then the files (each holding "contents"), in
// the dir; "" when a tool is missing or failed, and the test skips.
std::string MakeFilledImage(const vtest::TempDir& dir, const Volume& volume,
                            const std::vector<std::string>& folders,
                            const std::vector<std::string>& files);

}  // namespace filestest
