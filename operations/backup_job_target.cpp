// The job's target: its setters, the questions passed to it and the builder it holds.

#include "imaging/backup/backup_image_builder.h"
#include "imaging/cdlist/cd_recorder_list.h"
#include "imaging/fwriter/recorder_location.h"
#include "imaging/tape/tape_list.h"
#include "mounting/computer_entry.h"
#include "operations/backup_job.h"
#include "operations/backup_log.h"
#include "operations/backup_place.h"
#include "operations/backup_target.h"

namespace DaProcessor {
namespace {

// Listing the recorders runs the recorder program, so it is done once per process.
const backupmedia::RecorderList& KnownDevices() {
  static const backupmedia::RecorderList devices = [] {
    backupmedia::RecorderList list;
    backupmedia::ListCDRecorders(list);
    backupmedia::ListTapeDrives(list);
    return list;
  }();
  return devices;
}

}  // namespace

void Backup::SetTarget(std::unique_ptr<TargetId> target) { target_ = std::move(target); }

void Backup::ClearTarget() { target_.reset(); }

bool Backup::SetTargetFile(const Processor::String& path, i_dir* directory) {
  ClearTarget();
  if (directory == nullptr) directory = GetComputerDirectory();
  if (directory == nullptr) return false;
  Processor::String text(path);
  const char16_t* name = text.getTerminatedBuffer();
  std::unique_ptr<i_dir> parent = directory->open_path(&name);
  if (!parent) return false;
  target_ = std::make_unique<TargetFile>(std::move(parent), Processor::String(name));
  return true;
}

bool Backup::SetTargetDevice(const backupmedia::RecorderInfo& record,
                             const Processor::String& name) {
  if (record.kind == backupmedia::kCdRecorder) {
    target_ = std::make_unique<TargetCDRecorder>(record, name);
  } else if (record.kind == backupmedia::kTapeDrive) {
    target_ = std::make_unique<TargetTape>(record, name);
  } else {
    return false;
  }
  return true;
}

bool Backup::SetTargetDeviceByLocation(const Processor::String& location) {
  const backupmedia::RecorderList& devices = KnownDevices();
  if (devices.empty()) {
    LogBackup(Processor::kLogError, 1009, 812);
    return false;
  }
  Processor::String text(location);
  const char16_t* rest = text.getTerminatedBuffer();
  const backupmedia::RecorderInfo* device = backupmedia::FindBestCDRecorder(rest, devices);
  if (device == nullptr || !SetTargetDevice(*device, Processor::String(rest))) {
    LogBackupWithText(Processor::kLogError, 1010, 757, location);
    return false;
  }
  return true;
}

bool Backup::SetTargetPlace(const BackupPlace* place, int32_t value) {
  target_ = std::make_unique<TargetHidden>(place, value);
  return true;
}

bool Backup::SetTargetSafehold() { return SetTargetPlace(nullptr, 0); }

bool Backup::TargetIsLocal() const { return target_ && target_->IsLocal(); }
bool Backup::TargetIsRemovable() const { return target_ && target_->IsRemovable(); }
bool Backup::TargetIsNetwork() const { return target_ && target_->IsNetwork(); }
bool Backup::TargetHasDevice() const { return target_ && target_->HasDevice(); }
bool Backup::TargetIsTape() const { return target_ && target_->IsTape(); }
bool Backup::TargetIsCD() const { return target_ && target_->IsCD(); }
bool Backup::TargetIsSafehold() const { return target_ && target_->IsSafehold(); }
bool Backup::TargetIsFolder() const { return target_ && target_->IsFolder(); }
int32_t Backup::TargetValue() const { return target_ ? target_->Value() : 0; }

bool Backup::TargetName(Processor::String& out) const { return target_ && target_->GetName(out); }

bool Backup::TargetLocation(Processor::String& out) const {
  return target_ && target_->LocationText(out);
}

bool Backup::GetTargetDevice(backupmedia::RecorderInfo& record) const {
  const backupmedia::RecorderInfo* device = target_ ? target_->DeviceRecord() : nullptr;
  if (device == nullptr) return false;
  record = *device;
  return true;
}

std::unique_ptr<BackupPlace> Backup::GetTargetPlace() const {
  const BackupPlace* place = target_ && target_->IsSafehold() ? target_->Place() : nullptr;
  return place ? std::unique_ptr<BackupPlace>(place->Clone()) : nullptr;
}

bool Backup::ConnectTarget() {
  return target_ && target_->Connect(target_user_name_, target_password_);
}

BackupImageBuilder* Backup::GetImage() const { return target_ ? target_->Image() : nullptr; }

std::unique_ptr<BackupImageBuilder> Backup::TakeImage() {
  return target_ ? target_->TakeImage() : nullptr;
}

void Backup::ReleaseImage() { TakeImage().reset(); }

}  // namespace DaProcessor
