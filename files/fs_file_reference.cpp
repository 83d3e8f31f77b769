#include "files/fs_file_reference.h"

#include <cstdio>

#include "core/log.h"
#include "core/scoped_mutex.h"

namespace {

using Processor::kLogModuleFiles;
constexpr uint16_t kLogCommitFailed = 110;

bool SharingRefuses(const FileSystemDriver::FileObject& file, bool writable, bool sharing) {
  if (writable) return sharing ? file.non_sharing_count != 0 : file.open_count != 0;
  return file.writer_count != 0 && !(sharing && file.non_sharing_count == 0);
}

}  // namespace

FileSystemDriver::FileReference::FileReference(FileSystemDriver* driver, FileObject* file,
                                               bool writable, bool sharing)
    : driver_(driver), file_(file), writable_(writable), sharing_(sharing) {
  if (SharingRefuses(*file, writable, sharing)) throw fe_cannot_open;
  ++file->open_count;
  if (writable) ++file->writer_count;
  if (!sharing) ++file->non_sharing_count;
  driver->AddUse();
}

FileSystemDriver::FileReference::~FileReference() {
  {
    ScopedMutex operation(driver_->operation_lock);
    if (!sharing_) --file_->non_sharing_count;
    if (writable_ && --file_->writer_count == 0) {
      try {
        file_->Commit();
      } catch (file_error code) {
        // Nobody is left to tell: the file's size or times may be stale on disk.
        char text[64];
        std::snprintf(text, sizeof text, "commit of a closed file failed with %d", int(code));
        Processor::LogSink8(Processor::kLogError, kLogModuleFiles, kLogCommitFailed, text, 0, 0);
      }
    }
    if (--file_->open_count == 0) delete file_;
  }
  driver_->DropUse();
}

template <class Call>
bool FileSystemDriver::FileReference::Locked(Call&& call) {
  ScopedMutex operation(driver_->operation_lock);
  try {
    call();
    return true;
  } catch (file_error code) {
    last_error = code;
    return false;
  }
}

void FileSystemDriver::FileReference::read(void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error) return;
  Locked([&] { file_->Read(buffer, position_, length, done); });
  position_ += done;
}

void FileSystemDriver::FileReference::write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error) return;
  Locked([&] { file_->Write(buffer, position_, length, done); });
  position_ += done;
}

void FileSystemDriver::FileReference::flush() {
  if (last_error) return;
  Locked([&] { file_->Commit(); });
}

uint64_t FileSystemDriver::FileReference::seek(uint64_t position) {
  if (!last_error) position_ = position;
  return position_;
}

uint64_t FileSystemDriver::FileReference::seek_relative(int64_t offset) {
  return seek(position_ + uint64_t(offset));
}

uint64_t FileSystemDriver::FileReference::seek_from_end(int64_t offset) {
  if (last_error) return position_;
  uint64_t size = get_size();
  if (last_error) return position_;
  return seek(size + uint64_t(offset));
}

uint64_t FileSystemDriver::FileReference::get_size() {
  ScopedMutex operation(driver_->operation_lock);
  try {
    return file_->GetSize();
  } catch (file_error code) {
    if (!last_error) last_error = code;
    return 0;
  }
}

void FileSystemDriver::FileReference::set_size(uint64_t size) {
  if (last_error) return;
  Locked([&] { file_->SetSize(size); });
}

void FileSystemDriver::FileReference::control(control_request* request) {
  if (last_error) return;
  switch (request->code) {
    case files::kGsec: {
      auto* gsec = static_cast<gsec_request*>(request);
      Locked([&] { gsec->sector = file_->GetSector(position_); });
      return;
    }
    case files::kDfrg: {
      if (!writable_) {
        last_error = fe_write_protected;
        return;
      }
      auto* dfrg = static_cast<dfrg_request*>(request);
      Locked([&] { file_->Relocate(dfrg->first, dfrg->second); });
      return;
    }
    case files::kSftm: {
      if (!writable_) {
        last_error = fe_write_protected;
        return;
      }
      auto* sftm = static_cast<sftm_request*>(request);
      Locked([&] { file_->SetTimes(sftm->write_time, sftm->create_time, sftm->access_time); });
      return;
    }
    default:
      last_error = fe_not_supported;
  }
}

FileSystemDriver::IteratorReference::IteratorReference(FileSystemDriver* driver,
                                                       IteratorObject* iterator)
    : driver_(driver), iterator_(iterator) {
  if (!iterator) last_error = fe_end_of_data;
  driver->AddUse();
}

FileSystemDriver::IteratorReference::~IteratorReference() {
  {
    ScopedMutex operation(driver_->operation_lock);
    iterator_.reset();
  }
  driver_->DropUse();
}

template <class Result, class Call>
Result FileSystemDriver::IteratorReference::Ask(Result failure, Call&& call) {
  if (last_error) return failure;
  if (!iterator_) {
    last_error = fe_end_of_data;
    return failure;
  }
  ScopedMutex operation(driver_->operation_lock);
  try {
    return call(*iterator_);
  } catch (file_error code) {
    last_error = code;
    return failure;
  }
}

void FileSystemDriver::IteratorReference::next() {
  if (last_error) return;
  if (!iterator_) {
    last_error = fe_end_of_data;
    return;
  }
  ScopedMutex operation(driver_->operation_lock);
  try {
    iterator_->Next();
  } catch (file_error code) {
    last_error = code;
    iterator_.reset();
  }
}

std::unique_ptr<file_identifier> FileSystemDriver::IteratorReference::get_identifier() {
  return Ask(std::unique_ptr<file_identifier>(),
             [](IteratorObject& it) { return it.GetIdentifier(); });
}

const char16_t* FileSystemDriver::IteratorReference::get_name() {
  return Ask<const char16_t*>(nullptr, [](IteratorObject& it) { return it.GetName(); });
}

const char16_t* FileSystemDriver::IteratorReference::get_short_name() {
  return Ask<const char16_t*>(nullptr, [](IteratorObject& it) { return it.GetShortName(); });
}

uint64_t FileSystemDriver::IteratorReference::get_size() {
  return Ask<uint64_t>(0, [](IteratorObject& it) { return it.GetSize(); });
}

uint64_t FileSystemDriver::IteratorReference::get_allocated_size() {
  return Ask<uint64_t>(0, [](IteratorObject& it) { return it.GetAllocatedSize(); });
}

int32_t FileSystemDriver::IteratorReference::get_type() {
  return Ask<int32_t>(0, [](IteratorObject& it) { return it.GetType(); });
}

uint64_t FileSystemDriver::IteratorReference::get_write_time() {
  return Ask<uint64_t>(0, [](IteratorObject& it) { return it.GetWriteTime(); });
}

uint64_t FileSystemDriver::IteratorReference::get_create_time() {
  return Ask<uint64_t>(0, [](IteratorObject& it) { return it.GetCreateTime(); });
}

uint64_t FileSystemDriver::IteratorReference::get_access_time() {
  return Ask<uint64_t>(0, [](IteratorObject& it) { return it.GetAccessTime(); });
}

int32_t FileSystemDriver::IteratorReference::get_attributes() {
  return Ask<int32_t>(-1, [](IteratorObject& it) { return it.GetAttributes(); });
}

bool FileSystemDriver::IteratorReference::is_hidden() {
  return Ask<bool>(true, [](IteratorObject& it) { return it.IsHidden(); });
}

void FileSystemDriver::RootSelfIterator::next() {
  if (!last_error) last_error = fe_not_supported;
}

std::unique_ptr<file_identifier> FileSystemDriver::RootSelfIterator::get_identifier() {
  return std::make_unique<the_identifier>(u"", nullptr, 0);
}

std::unique_ptr<FileSystemDriver::FileReference> FileSystemDriver::MakeFileReference(
    FileSystemDriver* driver, FileObject* file, bool writable, bool sharing) {
  try {
    return std::make_unique<FileSystemDriver::FileReference>(driver, file, writable, sharing);
  } catch (...) {
    if (file->open_count == 0) delete file;
    throw;
  }
}

std::unique_ptr<FileSystemDriver::IteratorReference> FileSystemDriver::MakeIteratorReference(
    FileSystemDriver* driver, IteratorObject* iterator) {
  // Owned from here, so a failed allocation still frees it.
  std::unique_ptr<FileSystemDriver::IteratorObject> owned(iterator);
  auto reference = std::make_unique<FileSystemDriver::IteratorReference>(driver, iterator);
  owned.release();
  return reference;
}
