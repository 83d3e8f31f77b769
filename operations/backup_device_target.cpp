// The recorder and tape targets: one device record each, a new archive or a new session (or
// tape file) appended to the one on the medium.

#include "core/log.h"
#include "imaging/cdimage/cdr_archive_writer.h"
#include "imaging/fwriter/recorder_location.h"
#include "imaging/tape/tape_archive_appender.h"
#include "imaging/tape/tape_archive_writer.h"
#include "operations/backup_callbacks.h"
#include "operations/backup_job.h"
#include "operations/backup_log.h"
#include "operations/backup_target.h"

namespace DaProcessor {
namespace {

constexpr int kRecorderNotOpenedSlot = 854;
constexpr int kTapeNotOpenedSlot = 859;
constexpr int kAppendImpossibleSlot = 856;

Processor::String DeviceLocation(const backupmedia::RecorderInfo& record) {
  const std::u16string location = backupmedia::FormatRecorderLocation(record);
  return Processor::String(location.data(), int32_t(location.size()));
}

}  // namespace

TargetDevice::TargetDevice(const backupmedia::RecorderInfo& record, const Processor::String& name)
    : TargetId(name), record_(record) {}

std::unique_ptr<o_file> TargetDevice::OpenOutput(bool& incremental, Backup& job, int64_t,
                                                 int32_t& result) {
  std::unique_ptr<o_file> file;
  if (incremental) {
    result = 0;
    file = CreateAppender(job, result);
    if (!file && job.WriteEvent(0, kAppendImpossible) == 0) {
      LogBackupWithText(Processor::kLogInformation, kLogAppendImpossible, kAppendImpossibleSlot,
                        Name());
      incremental = false;
    }
  }
  if (!file && !incremental) file = CreateWriter(job);
  if (!file) LogBackupWithText(Processor::kLogError, kLogOutputNotOpened, FailureSlot(), Name());
  return file;
}

TargetCDRecorder::TargetCDRecorder(const backupmedia::RecorderInfo& record,
                                   const Processor::String& name)
    : TargetDevice(record, name) {}

bool TargetCDRecorder::LocationText(Processor::String& out) {
  out = DeviceLocation(Record());
  out.append(Name());
  return true;
}

std::unique_ptr<o_file> TargetCDRecorder::CreateAppender(Backup& job, int32_t& result) {
  return backupmedia::CreateCDArchiveAppender(Record(), Processor::ToU16String(Name()).c_str(),
                                              std::make_unique<BackupReadCallback>(&job),
                                              std::make_unique<BackupWriteCallback>(&job), result);
}

std::unique_ptr<o_file> TargetCDRecorder::CreateWriter(Backup& job) {
  return backupmedia::CreateCDArchiveWriter(Record(), Processor::ToU16String(Name()).c_str(),
                                            std::make_unique<BackupWriteCallback>(&job));
}

int TargetCDRecorder::FailureSlot() const { return kRecorderNotOpenedSlot; }

TargetTape::TargetTape(const backupmedia::RecorderInfo& record, const Processor::String& name)
    : TargetDevice(record, name) {}

bool TargetTape::LocationText(Processor::String& out) {
  out = DeviceLocation(Record());
  return true;
}

std::unique_ptr<o_file> TargetTape::CreateAppender(Backup& job, int32_t& result) {
  return backupmedia::CreateTapeArchiveAppender(
      Record(), std::make_unique<BackupReadCallback>(&job),
      std::make_unique<BackupWriteCallback>(&job), result);
}

std::unique_ptr<o_file> TargetTape::CreateWriter(Backup& job) {
  return backupmedia::CreateTapeArchiveWriter(Record(),
                                              std::make_unique<BackupWriteCallback>(&job));
}

int TargetTape::FailureSlot() const { return kTapeNotOpenedSlot; }

}  // namespace DaProcessor
