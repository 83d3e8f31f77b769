#include "wizards/loader/recovery_loader.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/message.h"
#include "core/message_catalogue.h"
#include "disk/da_ids.h"
#include "disk/mbr_hook.h"
#include "files/file_error.h"
#include "operations/backup_place.h"
#include "wizards/loader/boot_side.h"
#include "wizards/loader/loader_engine.h"
#include "wizards/loader/loader_files.h"
#include "wizards/loader/original_system.h"

namespace wizards {

namespace {

constexpr intptr_t kFirstBiosDrive = 0x80;
constexpr int32_t kStartPercent = 20;
constexpr int32_t kPercentPerStep = 20;
constexpr uint32_t kLabelBytes = 11;

class Installer {
 public:
  Installer(uint32_t flags, Processor::Progress* progress, Processor::Messenger* errors)
      : flags_(flags), progress_(progress), errors_(errors) {}

  int run(const Processor::String& markerText);

 private:
  bool has(uint32_t flag) const { return (flags_ & flag) != 0; }
  void report(uint32_t flags, int slot);
  int fail(int slot);
  int32_t findSafehold();
  bool writeMarker(const Processor::String& markerText);
  bool shouldCopy();
  SafeholdFacts readFacts(int32_t handle);

  uint32_t flags_;
  Processor::Progress* progress_;
  Processor::Messenger* errors_;
  int32_t percent_ = 0;
  std::unique_ptr<DaProcessor::BackupPlace> place_;
};

void Installer::report(uint32_t flags, int slot) {
  if (!progress_) return;
  Processor::Progress::Record record;
  record.flags = flags;
  record.position = percent_;
  if (slot) record.text = Processor::String(CatalogText(slot));
  progress_->progress(record);
}

int Installer::fail(int slot) {
  place_.reset();
  if (!errors_) return 0;
  Processor::Message message;
  message.code = 0;
  message.text = Processor::String(CatalogText(slot));
  message.flags = 1;
  errors_->Ask(message);
  return 0;
}

int32_t Installer::findSafehold() {
  if (has(FindSafeholdByLabel)) return int32_t(findSafeholdByLabel());
  place_ = DaProcessor::FirstBackupPlace();
  if (!place_) return 0;
  DaProcessor::SelectPlacePartition(*place_);
  return int32_t(engineQuery(da_qry::kPartitionHandle));
}

bool Installer::writeMarker(const Processor::String& markerText) {
  rio_dir* root = place_ && !markerText.isEmpty() ? place_->Directory() : nullptr;
  if (!root) return true;
  std::u16string name(markerText.getBuffer(), size_t(markerText.length()));
  bool created = root->create_file(name.c_str(), false, nullptr) != nullptr;
  root->last_error = fe_none;
  return created;
}

bool Installer::shouldCopy() {
  if (has(FindSafeholdByLabel)) return false;
  return has(CopyLoaderFilesAlways) ||
         (has(InstallBootSide) && !safeholdHasLoaderFiles(place_.get()));
}

SafeholdFacts Installer::readFacts(int32_t handle) {
  SafeholdFacts facts;
  facts.handle = handle;
  engineCommand(da_cmd::kSelectPartitionByHandle, handle);
  facts.start = uint32_t(engineQuery(da_qry::kStart));
  facts.biosDrive = engineQuery(da_qry::kBiosNumberKnown) != 0
                        ? uint8_t(engineQuery(da_qry::kBiosNumber))
                        : 0;
  facts.disk = reinterpret_cast<stddisk*>(engineQuery(da_qry::kDiskObject));
  return facts;
}

stddisk* firstBiosDisk() {
  engineCommand(da_cmd::kSelectDisk, 0);
  for (;;) {
    engineCommand(da_cmd::kNextDisk, 0);
    if (engineQuery(da_qry::kCurrentDisk) == 0) return nullptr;
    if (engineQuery(da_qry::kBiosNumber) == kFirstBiosDrive) {
      return reinterpret_cast<stddisk*>(engineQuery(da_qry::kDiskObject));
    }
  }
}

int Installer::run(const Processor::String& markerText) {
  report(Processor::Progress::TextPresent | Processor::Progress::PositionPresent, kInstallStartText);
  percent_ = kStartPercent;
  int32_t handle = findSafehold();
  if (!handle) return fail(kNoSafeholdText);
  if (!writeMarker(markerText)) return fail(kFilesFailedText);
  stddisk* firstBios = firstBiosDisk();
  SafeholdFacts safehold = readFacts(handle);
  if (shouldCopy()) {
    report(Processor::Progress::TextPresent | Processor::Progress::PositionPresent, kCopyFilesText);
    percent_ += kPercentPerStep;
    if (!writeOriginalSystemEntry(place_.get())) return fail(kFilesFailedText);
  }
  // The place's file system is closed before its boot sector changes.
  place_.reset();
  if (has(InstallBootSide) && safehold.biosDrive != 0 && safehold.disk) {
    if (!firstBios) return fail(kNoFirstBiosDiskText);
    report(Processor::Progress::TextPresent | Processor::Progress::PositionPresent, kBootSideText);
    if (int failed = installBootSide(safehold, *firstBios)) return fail(failed);
  }
  percent_ = 100;
  report(Processor::Progress::PositionPresent, 0);
  return 1;
}

}  // namespace

int installRecoveryLoader(uint32_t flags, Processor::Progress* progress, Processor::Messenger* errors,
                          const Processor::String& markerText) {
  return Installer(flags, progress, errors).run(markerText);
}

bool canInstallRecoveryLoader() {
  if (findLoaderSourceMedium()) return true;
  std::unique_ptr<DaProcessor::BackupPlace> place = DaProcessor::FirstBackupPlace();
  return place && safeholdHasLoaderFiles(place.get());
}

uint32_t findSafeholdByLabel() {
  return uint32_t(findPartition([](int32_t) {
    const auto* label = reinterpret_cast<const char*>(engineQuery(da_qry::kLabel));
    return isFatPartition() && label && std::memcmp(label, kActivatedLabel, kLabelBytes) == 0;
  }));
}

bool isRecoveryLoaderInstalled() {
  engineCommand(da_cmd::kSelectLocalComputer, 0);
  engineCommand(da_cmd::kSelectPartition, 0);
  for (;;) {
    engineCommand(da_cmd::kNextPartitionAnywhere, 0);
    if (engineQuery(da_qry::kCurrentPartition) == 0) return false;
    auto handle = int32_t(engineQuery(da_qry::kPartitionHandle));
    if (handle == 0 || !is_mbr_hook_target(handle)) continue;
    std::unique_ptr<rio_dir> root = openFatRoot(handle);
    if (!root || !hasEntry(*root, u"loadmgr.sys")) return false;
    std::unique_ptr<i_dir> folder = root->open_dir(u"loadmgr");
    return folder && (hasEntry(*folder, u"bootsect.sys") || hasEntry(*folder, u"x.bin"));
  }
}

}  // namespace wizards
