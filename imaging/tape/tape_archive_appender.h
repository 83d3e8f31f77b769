#pragma once
// An archive on tape read and then continued on its last tape: a reader part and a writer part
// on one drive. It reads until its first write or flush and only writes afterwards; the writer
// starts after the file mark that ended the last session, on the last tape, which is asked for
// again when reading left another tape in the drive. One thread uses an appender at a time.

#include <cstdint>
#include <memory>

#include "files/file_object.h"
#include "imaging/cdlist/recorder_info.h"
#include "imaging/fwriter/multi_file_callback.h"
#include "imaging/tape/tape_archive_reader.h"
#include "imaging/tape/tape_archive_writer.h"

namespace backupmedia {

class TapeArchiveAppender : public rio_file,
                            public TapeArchiveReaderPart,
                            public TapeArchiveWriterPart {
 public:
  // Opens the drive for reading and writing; a failure is left in last_error.
  TapeArchiveAppender(const RecorderInfo& record,
                      std::unique_ptr<MultiFileArchiveCallBack> readerCallback,
                      std::unique_ptr<MultiFileArchiveCallBack> writerCallback);

  // 14 once writing has begun.
  void read(void* buffer, uint32_t length, uint32_t& done) override;
  uint64_t rewind() override { return seek(0); }
  uint64_t get_size() override { return Total(); }
  uint64_t seek(uint64_t position) override { return SeekTo(position); }
  uint64_t seek_relative(int64_t offset) override { return SeekTo(Position() + uint64_t(offset)); }
  uint64_t seek_from_end(int64_t offset) override { return SeekTo(Total() + uint64_t(offset)); }
  // 14 until "WPAD" has collected the gap before the append position.
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  void flush() override;
  void set_size(uint64_t size) override;
  // "WPAD" answers the gap once and leaves 14 (no padding is offered); anything else 14.
  void control(control_request* request) override;

 private:
  void BeginWriting();

  uint32_t pendingGap_ = 0;
  bool writing_ = false;
};

// An appender on the drive of the record, or null with error set (the callbacks taken over
// either way).
std::unique_ptr<TapeArchiveAppender> CreateTapeArchiveAppender(
    const RecorderInfo& record, std::unique_ptr<MultiFileArchiveCallBack> readerCallback,
    std::unique_ptr<MultiFileArchiveCallBack> writerCallback, int32_t& error);

}  // namespace backupmedia
