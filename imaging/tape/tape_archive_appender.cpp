#include "imaging/tape/tape_archive_appender.h"

#include <new>

namespace backupmedia {

TapeArchiveAppender::TapeArchiveAppender(const RecorderInfo& record,
                                         std::unique_ptr<MultiFileArchiveCallBack> readerCallback,
                                         std::unique_ptr<MultiFileArchiveCallBack> writerCallback)
    : TapeDrive(record, true),
      TapeArchiveReaderPart(std::move(readerCallback)),
      TapeArchiveWriterPart(std::move(writerCallback)) {
  if (last_error != fe_none) return;
  pendingGap_ = AppendGap();
  ContinueAfter(*this);
}

void TapeArchiveAppender::read(void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (writing_) {
    if (last_error == fe_none) last_error = fe_not_supported;
    return;
  }
  Read(buffer, length, done);
}

void TapeArchiveAppender::write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (pendingGap_ != 0) {
    if (last_error == fe_none) last_error = fe_not_supported;
    return;
  }
  BeginWriting();
  Write(buffer, length, done);
}

void TapeArchiveAppender::flush() {
  BeginWriting();
  Finish();
}

void TapeArchiveAppender::BeginWriting() {
  if (writing_) return;
  writing_ = true;
  // The writer seeks to the append block of the last tape: on any other tape it would write
  // over that tape's data.
  if (last_error == fe_none) MountLastVolume();
}

void TapeArchiveAppender::set_size(uint64_t) {
  if (last_error == fe_none) last_error = fe_not_supported;
}

void TapeArchiveAppender::control(control_request* request) {
  if (request->code == files::kWpad) {
    static_cast<wpad_request*>(request)->count = pendingGap_;
    pendingGap_ = 0;
  }
  // Neither part knows any other request.
  if (last_error == fe_none) last_error = fe_not_supported;
}

std::unique_ptr<TapeArchiveAppender> CreateTapeArchiveAppender(
    const RecorderInfo& record, std::unique_ptr<MultiFileArchiveCallBack> readerCallback,
    std::unique_ptr<MultiFileArchiveCallBack> writerCallback, int32_t& error) {
  std::unique_ptr<TapeArchiveAppender> appender(new (std::nothrow) TapeArchiveAppender(
      record, std::move(readerCallback), std::move(writerCallback)));
  if (!appender) {
    error = fe_no_memory;
    return nullptr;
  }
  error = appender->last_error;
  if (error != fe_none) appender.reset();
  return appender;
}

}  // namespace backupmedia
