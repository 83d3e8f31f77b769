#include "app/tests/files/files_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include "files/file_error.h"
#include "files/logon_handler.h"
#include "fsdrivers/volume_openers.h"
#include "testing/checker.h"
#include "toolkit/core/message_types.h"

namespace filestest {

std::atomic<int> RefusingDir::asked{0};
std::atomic<bool> RefusingDir::promptPossible{false};

TestDrive::TestDrive(char16_t letter, int32_t kind) : kind_(kind) {
  MountManager::TakeLetter(this, letter_, letter);
}

TestDrive::~TestDrive() { MountManager::TakeLetter(this, letter_, 0); }

std::unique_ptr<rio_dir> FolderDrive::OpenDirectory(const std::u16string& path) {
  std::string local = root_;
  for (char16_t unit : path) local.push_back(unit == u'\\' ? '/' : char(unit));
  while (local.size() > 1 && local.back() == '/') local.pop_back();
  return std::make_unique<posix_dir>(local);
}

VolumeDrive::VolumeDrive(char16_t letter, const std::string& image) : TestDrive(letter, dk_local) {
  disk_ = vtest::FileDisk::OpenImage(image, 512, false);
  if (disk_ == nullptr) return;
  uint32_t count = disk_->last_sector + 1;
  device_ = std::make_unique<vtest::DiskVolume>(*disk_, 0, count);
  fsdrivers::RegisterProbes();
  try {
    root_ = fsdrivers::OpenProbedVolume(device_.get(), 0, count);
  } catch (file_error) {
    root_.reset();
  }
}

VolumeDrive::~VolumeDrive() {
  root_.reset();
  device_.reset();
  disk_.reset();
}

std::unique_ptr<rio_dir> VolumeDrive::OpenDirectory(const std::u16string& path) {
  if (root_ == nullptr) return nullptr;
  std::u16string inside = path.size() > 1 ? path.substr(1) : u".";
  std::unique_lock<std::mutex> locked(rootLock_);
  std::unique_ptr<i_dir> opened = root_->open_dir(inside.c_str());
  locked.unlock();
  auto* writable = dynamic_cast<rio_dir*>(opened.get());
  if (writable == nullptr) return nullptr;
  opened.release();
  return std::unique_ptr<rio_dir>(writable);
}

std::unique_ptr<i_dir> RefusingDir::open_dir(const char16_t* name) {
  if (std::u16string_view(name) != u".") return posix_dir::open_dir(name);
  const char16_t* path = get_path();
  std::string local;
  for (const char16_t* unit = path; *unit != 0; ++unit) local.push_back(char(*unit));
  if (local.size() > 1) local.pop_back();
  return std::make_unique<RefusingDir>(local);
}

std::unique_ptr<i_dir::iterator> RefusingDir::refuse() {
  ++asked;
  promptPossible = GetLogonHandler() != nullptr;
  last_error = fe_cancelled;
  return nullptr;
}

int32_t ChangeListener::handleUnmapped(FXObject*, uint32_t selector, void* data) {
  if (fxseltype(selector) != 33 || data == nullptr) return 0;
  auto* record = static_cast<FXVFileBrowser::ChangeRecord*>(data);
  std::u16string path;
  if (record->item != nullptr) {
    FXUnicodeString text = record->item->getPath();
    path = text.text();
  }
  changes.push_back({path, record->change});
  return 1;
}

void FilesTest::SetUp() {
  AppTest::SetUp();
  createApplication();
  for (const char* name : {"archive.tar.gz", "noext", ".profile", "Backup.vov", "tool.exe"})
    vtest::WriteFileBytes(tree / name, name);
  ASSERT_EQ(::mkdir((tree / "sub").c_str(), 0755), 0);
  vtest::WriteFileBytes(tree / "sub/inner.txt", "inner");
  ASSERT_EQ(::symlink("sub", (tree / "tosub").c_str()), 0);
  ASSERT_EQ(::symlink("missing", (tree / "gone").c_str()), 0);
  ASSERT_EQ(::mkfifo((tree / "pipe").c_str(), 0644), 0);
  manager.emplace();
}

void FilesTest::TearDown() {
  for (FXVFileBrowser* browser : browsers) browser->Release();
  browsers.clear();
  manager.reset();
  AppTest::TearDown();
}

std::unique_ptr<posix_dir> FilesTest::folder(const std::string& name) const {
  return std::make_unique<posix_dir>(name.empty() ? tree.path() : tree / name);
}

std::u16string FilesTest::pathOf(const std::string& name) const {
  std::string local = tree / name;
  return std::u16string(local.begin(), local.end());
}

FXVFileBrowser* FilesTest::makeBrowser(i_dir* dir) {
  browsers.push_back(new FXVFileBrowser(dir, &application(), nullptr, 0));
  return browsers.back();
}

void FilesTest::turn() { app->runWhileEvents(nullptr); }

std::string MakeImage(const vtest::TempDir& dir, const std::string& name, uint32_t kib,
                      std::vector<std::string> mkfs) {
  if (!vtest::HaveTool(mkfs.front())) return "";
  std::string image = dir / name;
  if (::truncate(image.c_str(), 0) != 0) vtest::WriteFileBytes(image, "");
  if (::truncate(image.c_str(), off_t(kib) * 1024) != 0) return "";
  mkfs.push_back(image);
  return vtest::RunChecker(mkfs).exit_code == 0 ? image : "";
}

bool McopyInto(const std::string& image, const std::string& host, const std::string& name) {
  setenv("MTOOLS_SKIP_CHECK", "1", 1);
  return vtest::RunChecker({"mcopy", "-i", image, host, "::/" + name}).exit_code == 0;
}

bool MmdInto(const std::string& image, const std::string& name) {
  setenv("MTOOLS_SKIP_CHECK", "1", 1);
  return vtest::RunChecker({"mmd", "-i", image, "::/" + name}).exit_code == 0;
}

// The tool's path; empty where the tree does not build it.
#ifndef VELMORA_FSDRV
#define VELMORA_FSDRV ""
#endif

bool FsdrvPut(const std::string& image, const std::string& host, const std::string& name) {
  if (std::string(VELMORA_FSDRV).empty()) return false;
  return vtest::RunChecker({VELMORA_FSDRV, image, "put", host, "/" + name}).exit_code == 0;
}

bool FsdrvMkdir(const std::string& image, const std::string& name) {
  if (std::string(VELMORA_FSDRV).empty()) return false;
  return vtest::RunChecker({VELMORA_FSDRV, image, "mkdir", "/" + name}).exit_code == 0;
}

std::vector<Volume> TestVolumes() {
  return {Volume{"fat", {"mkfs.fat", "-n", "VELMORA"}, McopyInto, MmdInto},
          Volume{"ntfs", {"mkntfs", "-F", "-Q", "-q", "-L", "VELMORA"}, FsdrvPut, FsdrvMkdir}};
}

std::string MakeFilledImage(const vtest::TempDir& dir, const Volume& volume,
                            const std::vector<std::string>& folders,
                            const std::vector<std::string>& files) {
  std::string image = MakeImage(dir, "volume.img", 8192, volume.mkfs);
  if (image.empty()) return "";
  for (const std::string& folder : folders)
    if (!volume.makeFolder(image, folder)) return "";
  vtest::WriteFileBytes(dir / "host.bin", "contents");
  for (const std::string& name : files)
    if (!volume.fill(image, dir / "host.bin", name)) return "";
  return image;
}

}  // namespace filestest
