#include "operations/backup_target.h"

namespace DaProcessor {

TargetId::TargetId(const Processor::String& name) : name_(name) {}

TargetId::~TargetId() = default;

bool TargetId::Connect(const Processor::String&, const Processor::String&) { return true; }

bool TargetId::GetName(Processor::String& out) const {
  out = name_;
  return !name_.isEmpty();
}

bool TargetId::LocationText(Processor::String&) { return false; }

BackupImageBuilder* TargetId::MakeImage(std::unique_ptr<o_file>, bool) { return nullptr; }

TargetFile::TargetFile(std::unique_ptr<i_dir> directory, const Processor::String& name)
    : TargetId(name), directory_(std::move(directory)) {}

TargetFile::~TargetFile() = default;

int32_t TargetFile::DirectoryKind() const { return directory_ ? directory_->kind() : dk_default; }

bool TargetFile::Connect(const Processor::String&, const Processor::String&) { return true; }
bool TargetFile::LocationText(Processor::String&) { return false; }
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
std::unique_ptr<o_file> TargetFile::OpenOutput(bool&, Backup&, int64_t, int32_t&) {
  return nullptr;
}

TargetDevice::TargetDevice(const backupmedia::RecorderInfo& record, const Processor::String& name)
    : TargetId(name), record_(record) {}

std::unique_ptr<o_file> TargetDevice::OpenOutput(bool&, Backup&, int64_t, int32_t&) {
  return nullptr;
}

TargetCDRecorder::TargetCDRecorder(const backupmedia::RecorderInfo& record,
                                   const Processor::String& name)
    : TargetDevice(record, name) {}
bool TargetCDRecorder::LocationText(Processor::String&) { return false; }
std::unique_ptr<o_file> TargetCDRecorder::CreateAppender(Backup&, int32_t&) { return nullptr; }
std::unique_ptr<o_file> TargetCDRecorder::CreateWriter(Backup&) { return nullptr; }
int TargetCDRecorder::FailureSlot() const { return 854; }

TargetTape::TargetTape(const backupmedia::RecorderInfo& record, const Processor::String& name)
    : TargetDevice(record, name) {}
bool TargetTape::LocationText(Processor::String&) { return false; }
std::unique_ptr<o_file> TargetTape::CreateAppender(Backup&, int32_t&) { return nullptr; }
std::unique_ptr<o_file> TargetTape::CreateWriter(Backup&) { return nullptr; }
int TargetTape::FailureSlot() const { return 859; }

TargetHidden::TargetHidden(const Processor::BrowserItem* place, int32_t value)
    : TargetId(Processor::String()), place_(place ? place->Clone() : nullptr), value_(value) {}
TargetHidden::~TargetHidden() = default;
const BackupPlace* TargetHidden::Place() const { return nullptr; }
std::unique_ptr<o_file> TargetHidden::OpenOutput(bool&, Backup&, int64_t, int32_t&) {
  return nullptr;
}
BackupImageBuilder* TargetHidden::MakeImage(std::unique_ptr<o_file>, bool) { return nullptr; }
void TargetHidden::MarkPlace() {}

}  // namespace DaProcessor
