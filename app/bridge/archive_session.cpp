// The opened archive of a check or restore wizard, and the file chooser's item as directory and
// name.
#include "app/bridge/archive_session.h"

#include <string>

#include "app/bridge/archive_callback.h"
#include "app/files/file_browser_item.h"
#include "core/md5_crypt.h"
#include "diskadmin/da_app.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/reader_archive.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/tape/tape_archive_reader.h"
#include "mounting/computer_entry.h"
#include "operations/backup_job.h"
#include "operations/backup_log.h"
#include "operations/engine_seam.h"

namespace {

using DaProcessor::Engine;

// The engine journals only between these two: the archive's preparation is queued as one batch.
constexpr intptr_t kBatchStart = 0;
constexpr intptr_t kBatchEnd = 1;
// The backup log's entry for a password the archive cannot take, and its text.
constexpr uint16_t kPasswordTooLongCode = 1018;
constexpr int kPasswordTooLongText = 806;

}  // namespace

ArchiveSession::ArchiveSession(FXVDaApp* application) : application(application) {}

ArchiveSession::~ArchiveSession() { detach(); }

void ArchiveSession::detach() {
  if (archiveComputer != 0) {
    Engine().Command(da_cmd::kSelectComputer, archiveComputer);
    Engine().Command(da_cmd::kCloseComputer, 0);
    archiveComputer = 0;
  } else {
    delete reader;
  }
  reader = nullptr;
  needsPassword = false;
}

bool ArchiveSession::bind(std::unique_ptr<ri_file> medium) {
  detach();
  if (medium == nullptr) return false;
  std::unique_ptr<BackupImageReader> opened;
  if (OpenBackupImageReader(std::move(medium), opened) != nullptr || opened == nullptr)
    return false;
  reader = opened.release();
  if (!reader->CheckPassword("", 0)) {
    needsPassword = true;
    return true;
  }
  return attachDisk();
}

bool ArchiveSession::openFile(i_dir& directory, const FXUnicodeString& name) {
  const std::u16string units(name.text(), size_t(name.length()));
  int32_t error = 0;
  std::unique_ptr<ri_file> volumes = backupmedia::CreateMultiFileArchiveReader(
      directory, units.c_str(), createArchiveCallBack(application), error);
  return bind(std::move(volumes));
}

bool ArchiveSession::openTape(const backupmedia::RecorderInfo& drive) {
  int32_t error = 0;
  std::unique_ptr<ri_file> tape =
      backupmedia::CreateTapeArchiveReader(drive, createArchiveCallBack(application), error);
  return bind(std::move(tape));
}

// The writer's conversion: a password longer than the archive takes is refused whole, never cut
// inside a character. The bytes are wiped after the check.
bool ArchiveSession::checkPassword(const FXUnicodeString& password) {
  if (reader == nullptr) return false;
  if (!needsPassword) return true;
  std::string bytes;
  password.unicodeString().toUTF8String(bytes);
  bool accepted = false;
  if (bytes.size() > DaProcessor::kMaxPasswordBytes)
    DaProcessor::LogBackup(Processor::kLogError, kPasswordTooLongCode, kPasswordTooLongText);
  else
    accepted = reader->CheckPassword(bytes.data(), uint32_t(bytes.size()));
  Processor::WipeBytes(bytes.data(), bytes.size());
  return accepted;
}

bool ArchiveSession::attachDisk() {
  if (reader == nullptr) return false;
  if (archiveComputer != 0) return true;
  // The engine takes the adapter, and with it the reader, even when it refuses the archive.
  Engine().Command(da_cmd::kOpenArchive, reinterpret_cast<intptr_t>(new resizer::ReaderArchive(
                                             std::unique_ptr<BackupImageReader>(reader))));
  archiveComputer = Engine().Query(da_qry::kCurrentComputer);
  if (Engine().Query(da_qry::kLastError) != 0 || archiveComputer == 0) {
    archiveComputer = 0;
    reader = nullptr;
    needsPassword = false;
    return false;
  }
  return true;
}

int32_t ArchiveSession::mount(const FXUnicodeString& password, bool commit) {
  if (!checkPassword(password)) {
    detach();
    return WrongPassword;
  }
  if (!attachDisk()) return WrongPassword;
  Engine().Command(da_cmd::kJournalOff, kBatchStart);
  Engine().Command(da_cmd::kSelectComputer, archiveComputer);
  Engine().Command(da_cmd::kVerifyArchive, 0);
  Engine().Command(da_cmd::kJournalOff, kBatchEnd);
  if (commit && application != nullptr) return application->commit();
  return 0;
}

std::unique_ptr<i_dir> openItemDirectory(const FXVFileBrowserItem& item, FXUnicodeString& name) {
  const FXUnicodeString path = item.description();
  const std::u16string units(path.text(), size_t(path.length()));
  const char16_t* rest = units.c_str();
  i_dir* const root = GetComputerDirectory();
  if (root == nullptr) return nullptr;
  std::unique_ptr<i_dir> directory = root->open_path(&rest);
  if (directory == nullptr) return nullptr;
  name = FXUnicodeString::fromUtf16(rest);
  return directory;
}
