#include "operations/backup_target.h"

#include <string>

#include "core/log.h"
#include "files/control_request.h"
#include "files/file_error.h"
#include "fsproc/generic/error.h"
#include "imaging/backup/backup_image_appender.h"
#include "imaging/fwriter/file_space.h"
#include "imaging/fwriter/multi_file_archive_appender.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "operations/backup_callbacks.h"
#include "operations/backup_job.h"
#include "operations/backup_log.h"
#include "operations/engine_seam.h"

namespace DaProcessor {
namespace {

constexpr int kFileNotOpenedSlot = 857;
constexpr int kBuilderNotMadeSlot = 855;
constexpr int kAppendImpossibleSlot = 856;

// A null pointer for an empty text, as the logon request takes it.
const char16_t* TextOrNull(const std::u16string& text) {
  return text.empty() ? nullptr : text.c_str();
}

uint64_t VolumeLimit(int64_t split_size) {
  return split_size > 0 ? uint64_t(split_size) : backupmedia::kNoVolumeLimit;
}

}  // namespace

TargetId::TargetId(const Processor::String& name) : name_(name) {}

TargetId::~TargetId() = default;

bool TargetId::Connect(const Processor::String&, const Processor::String&) { return true; }

bool TargetId::GetName(Processor::String& out) const {
  out = name_;
  return !name_.isEmpty();
}

bool TargetId::LocationText(Processor::String&) { return false; }

BackupImageBuilder* TargetId::MakeImage(std::unique_ptr<o_file> file, bool append) {
  std::unique_ptr<BackupImageBuilder> builder;
  resizer::ErrorText error = nullptr;
  if (!append) {
    error = CreateBackupImageBuilder(std::move(file), builder);
  } else {
    // An appender reads the archive before it writes; a null file fails in the opener.
    std::unique_ptr<rio_file> archive(dynamic_cast<rio_file*>(file.get()));
    if (archive) file.release();
    error = OpenBackupImageAppender(std::move(archive), builder);
  }
  if (error != nullptr) {
    LogBackupWithNumber(Processor::kLogError, kLogBuilderNotMade, kBuilderNotMadeSlot,
                        int32_t(resizer::ErrorCode(error)));
    return nullptr;
  }
  KeepImage(std::move(builder));
  return Image();
}

TargetFile::TargetFile(std::unique_ptr<i_dir> directory, const Processor::String& name)
    : TargetId(name), directory_(std::move(directory)) {}

TargetFile::~TargetFile() = default;

int32_t TargetFile::DirectoryKind() const { return directory_ ? directory_->kind() : dk_default; }

bool TargetFile::Connect(const Processor::String& user, const Processor::String& password) {
  if (!directory_ || (!IsNetwork() && !IsFolder())) return true;
  const std::u16string user_text = Processor::ToU16String(user);
  const std::u16string password_text = Processor::ToU16String(password);
  spwd_request request(TextOrNull(user_text), TextOrNull(password_text));
  directory_->control(&request);
  const int32_t error = directory_->last_error;
  directory_->last_error = fe_none;
  return error == fe_none || error == fe_not_supported;
}

bool TargetFile::LocationText(Processor::String& out) {
  out.remove();
  if (directory_ && directory_->get_path()) out.append(Processor::String(directory_->get_path()));
  out.append(Name());
  return true;
}

bool TargetFile::IsLocal() const { return DirectoryKind() == dk_local; }

bool TargetFile::IsRemovable() const {
  return DirectoryKind() == dk_floppy || DirectoryKind() == dk_removable_scsi;
}

bool TargetFile::IsNetwork() const { return DirectoryKind() == dk_share_dir; }

bool TargetFile::IsTape() const { return DirectoryKind() == dk_tape; }

bool TargetFile::IsCD() const {
  return DirectoryKind() == dk_cdrom || DirectoryKind() == dk_cd_recorder;
}

bool TargetFile::IsFolder() const { return DirectoryKind() == dk_default; }

std::unique_ptr<o_file> TargetFile::OpenOutput(bool& incremental, Backup& job, int64_t split_size,
                                               int32_t& result) {
  std::unique_ptr<o_file> file;
  if (incremental) {
    bool cancelled = false;
    file = OpenForAppend(incremental, job, split_size, result, cancelled);
    if (cancelled) {
      Engine().Command(da_cmd::kCancel, 1);
      return nullptr;
    }
  }
  if (!file && !incremental) {
    const std::u16string name = Processor::ToU16String(Name());
    auto* writable = dynamic_cast<o_dir*>(directory_.get());
    if (writable) {
      file = backupmedia::CreateMultiFileArchiveWriter(*writable, name.c_str(),
                                                       std::make_unique<BackupWriteCallback>(&job),
                                                       VolumeLimit(split_size));
    }
  }
  if (!file) {
    LogBackupWithTextAndNumber(Processor::kLogError, kLogOutputNotOpened, kFileNotOpenedSlot,
                               Name(), result);
  }
  return file;
}

std::unique_ptr<o_file> TargetFile::OpenForAppend(bool& incremental, Backup& job,
                                                  int64_t split_size, int32_t& result,
                                                  bool& cancelled) {
  auto* directory = dynamic_cast<rio_dir*>(directory_.get());
  const std::u16string name = Processor::ToU16String(Name());
  for (;;) {
    result = fe_not_supported;
    std::unique_ptr<o_file> file;
    if (directory) {
      file = backupmedia::CreateMultiFileArchiveAppender(
          *directory, name.c_str(), std::make_unique<BackupReadCallback>(&job),
          std::make_unique<BackupWriteCallback>(&job), VolumeLimit(split_size), result);
    }
    if (file) return file;
    if (result == kAppendRetryable) {
      if (job.WriteEvent(0, kAppendRetryable) == 0) continue;
      cancelled = true;
      return nullptr;
    }
    if (result != kAppendImpossible && job.WriteEvent(0, kAppendFailed) != 0) {
      cancelled = true;
      return nullptr;
    }
    if (job.WriteEvent(0, kAppendImpossible) != 0) return nullptr;
    LogBackupWithText(Processor::kLogInformation, kLogAppendImpossible, kAppendImpossibleSlot,
                      Name());
    incremental = false;
    return nullptr;
  }
}

}  // namespace DaProcessor
