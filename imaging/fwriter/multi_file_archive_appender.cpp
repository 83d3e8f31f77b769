#include "imaging/fwriter/multi_file_archive_appender.h"

#include <new>

#include "files/control_request.h"
#include "imaging/fwriter/file_space.h"

namespace backupmedia {

MultiFileArchiveAppender::MultiFileArchiveAppender(
    std::unique_ptr<i_dir> directory, std::unique_ptr<ExtendedFileSpace> space,
    const char16_t* name, std::unique_ptr<MultiFileArchiveCallBack> readerCallback,
    std::unique_ptr<MultiFileArchiveCallBack> writerCallback, uint32_t bufferSize)
    : reader_(std::move(directory), name, std::move(readerCallback)),
      writer_(std::move(space), name, std::move(writerCallback), bufferSize) {
  last_error = reader_.last_error != fe_none ? reader_.last_error : writer_.last_error;
  OnPart(writer_, [&] { writer_.ContinueAfter(reader_); });
}

MultiFileArchiveAppender::~MultiFileArchiveAppender() = default;

template <class Call>
void MultiFileArchiveAppender::OnPart(file_object& part, Call&& call) {
  part.last_error = last_error;
  call();
  last_error = part.last_error;
}

void MultiFileArchiveAppender::ReleaseReadVolumes() {
  if (!reader_.VolumesOpen()) return;
  dmnt_request release;
  OnPart(reader_, [&] { reader_.control(&release); });
}

void MultiFileArchiveAppender::read(void* buffer, uint32_t length, uint32_t& done) {
  OnPart(reader_, [&] { reader_.read(buffer, length, done); });
}

uint64_t MultiFileArchiveAppender::rewind() { return reader_.rewind(); }

uint64_t MultiFileArchiveAppender::get_size() { return reader_.get_size(); }

uint64_t MultiFileArchiveAppender::seek(uint64_t position) { return reader_.seek(position); }

uint64_t MultiFileArchiveAppender::seek_relative(int64_t offset) {
  return reader_.seek_relative(offset);
}

uint64_t MultiFileArchiveAppender::seek_from_end(int64_t offset) {
  return reader_.seek_from_end(offset);
}

void MultiFileArchiveAppender::write(const void* buffer, uint32_t length, uint32_t& done) {
  ReleaseReadVolumes();
  OnPart(writer_, [&] { writer_.write(buffer, length, done); });
}

void MultiFileArchiveAppender::flush() {
  ReleaseReadVolumes();
  OnPart(writer_, [&] { writer_.Finish(); });
}

void MultiFileArchiveAppender::set_size(uint64_t) { last_error = fe_not_supported; }

void MultiFileArchiveAppender::control(control_request* request) {
  const int32_t pending = last_error;
  OnPart(reader_, [&] { reader_.control(request); });
  if (pending != fe_none || last_error != fe_not_supported) return;
  last_error = fe_none;
  OnPart(writer_, [&] { writer_.control(request); });
}

std::unique_ptr<MultiFileArchiveAppender> CreateMultiFileArchiveAppender(
    rio_dir& directory, const char16_t* name,
    std::unique_ptr<MultiFileArchiveCallBack> readerCallback,
    std::unique_ptr<MultiFileArchiveCallBack> writerCallback, uint64_t limit, int32_t& error) {
  error = fe_none;
  const char16_t* lastComponent = name;
  std::unique_ptr<i_dir> reading = directory.open_path(&lastComponent);
  if (!reading) {
    error = directory.last_error != fe_none ? directory.last_error : fe_cannot_open;
    directory.last_error = fe_none;
    return nullptr;
  }
  // The same directory again, for its writing side.
  std::unique_ptr<o_dir> writing = file_cast<o_dir>(reading->open_dir(u"."));
  reading->last_error = fe_none;
  std::unique_ptr<ExtendedFileSpace> space =
      writing ? CreateFileSpace(std::move(writing), limit) : nullptr;
  if (!space) {
    error = fe_no_memory;
    return nullptr;
  }
  std::unique_ptr<MultiFileArchiveAppender> appender(new (std::nothrow) MultiFileArchiveAppender(
      std::move(reading), std::move(space), lastComponent, std::move(readerCallback),
      std::move(writerCallback), kFileVolumeBufferSize));
  if (!appender) {
    error = fe_no_memory;
    return nullptr;
  }
  if (appender->last_error != fe_none) {
    error = appender->last_error;
    return nullptr;
  }
  return appender;
}

}  // namespace backupmedia
