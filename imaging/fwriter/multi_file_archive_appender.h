#pragma once
// An existing multi-volume archive opened for reading and continued in new volumes: reads go to
// its reader part, writes to its writer part, which starts after the last existing volume and
// never changes one. The two parts share one last_error. One thread uses an appender at a time.

#include <cstdint>
#include <memory>

#include "files/dir_object.h"
#include "imaging/fwriter/extended_file_space.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/fwriter/multi_file_callback.h"

namespace backupmedia {

class MultiFileArchiveAppender : public rio_file {
 public:
  // The set named by name (a file name) in directory, continued in space. Takes over the
  // directory, the space and both callbacks (either may be null). A failure is left in
  // last_error: the reader's, 14 for a set of the base-last layout, or 6.
  MultiFileArchiveAppender(std::unique_ptr<i_dir> directory,
                           std::unique_ptr<ExtendedFileSpace> space, const char16_t* name,
                           std::unique_ptr<MultiFileArchiveCallBack> readerCallback,
                           std::unique_ptr<MultiFileArchiveCallBack> writerCallback,
                           uint32_t bufferSize);
  ~MultiFileArchiveAppender() override;
  MultiFileArchiveAppender(const MultiFileArchiveAppender&) = delete;
  MultiFileArchiveAppender& operator=(const MultiFileArchiveAppender&) = delete;

  void read(void* buffer, uint32_t length, uint32_t& done) override;
  uint64_t rewind() override;
  uint64_t get_size() override;
  uint64_t seek(uint64_t position) override;
  uint64_t seek_relative(int64_t offset) override;
  uint64_t seek_from_end(int64_t offset) override;
  // Releases the volumes being read first.
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  // Releases the volumes being read, then finishes the archive.
  void flush() override;
  // 14: an archive only grows by writing.
  void set_size(uint64_t size) override;
  // The reader's requests, then the writer's for what the reader does not know.
  void control(control_request* request) override;

 private:
  // Runs call on a part with the shared error, which the part hands back afterwards.
  template <class Call>
  void OnPart(file_object& part, Call&& call);
  void ReleaseReadVolumes();

  MultiFileArchiveReader reader_;
  MultiFileArchiveWriter writer_;
};

// An appender on the set named by name (which may hold path components) under directory, whose
// new volumes take at most limit bytes, with a 4 MiB buffer. The callbacks are taken over. On
// failure null with error set: the directory's error when the path cannot be opened (cleared
// there), 6 when the directory cannot be opened again for writing or memory is short, or the
// appender's error.
std::unique_ptr<MultiFileArchiveAppender> CreateMultiFileArchiveAppender(
    rio_dir& directory, const char16_t* name,
    std::unique_ptr<MultiFileArchiveCallBack> readerCallback,
    std::unique_ptr<MultiFileArchiveCallBack> writerCallback, uint64_t limit, int32_t& error);

}  // namespace backupmedia
