#pragma once
// A CD/DVD recorder as the file space of a multi-volume archive: every volume becomes the stream
// file of a new ISO 9660 session, burned by "cdrecord" in multi-session, track-at-once data mode
// while the archive is written. Before each volume the disc is inspected and its last session's
// directory read back with "readcd", so that every session lists the earlier sessions' files.
// One volume takes one session and one disc: a volume closes as not full, so the writer asks for
// the next disc.
//
// States: 0 no medium, 1 medium ready, 2 a session burn running. During a burn the recorder's
// runner thread watches its output (BURN-Free and the fifo level); everything else belongs to
// the writer's thread.

#include <cstdint>
#include <memory>

#include "files/file_object.h"
#include "imaging/cdimage/cd_image_builder.h"
#include "imaging/cdlist/cd_output_lines.h"
#include "imaging/cdlist/cdr_writer.h"
#include "imaging/fwriter/extended_file_space.h"
#include "imaging/fwriter/multi_file_archive_appender.h"
#include "imaging/fwriter/multi_file_callback.h"

namespace backupmedia {

// The most a volume may take: 2 GiB less one sector.
inline constexpr uint64_t kCDMaxVolumeSize = 0x7ffff800;
// The CD writer's buffer.
inline constexpr uint32_t kCDVolumeBufferSize = 0x20000;
// The padding asked for after the recorder's fifo ran low.
inline constexpr uint32_t kCDPaddingSize = 0x100000;

class CDRArchiveWriter : public ExtendedFileSpace, public CDRWriter, public rio_file {
 public:
  // Only the record's device is used.
  explicit CDRArchiveWriter(const RecorderInfo& recorder);
  // Ends a running burn before anything it watches goes.
  ~CDRArchiveWriter() override;

  // Inspects the disc and imports its last session; 4 for a disc that cannot take a session.
  void PrepareMedium() override;
  // Burns a directory-only session when the directory changed since the last one.
  void FinishMedium() override;
  void ReleaseMedium() override;
  // Adds the volume's file and starts its session's burn; the volume writes through the builder.
  std::unique_ptr<o_file> OpenVolume(const char16_t* name, uint64_t minimum,
                                     uint64_t maximum) override;
  // Ends the burn if it still runs; true when that ended it with success.
  bool CloseVolume(std::unique_ptr<o_file> volume) override;
  void DeleteVolume(const char16_t* name) override;
  void RenameVolume(const char16_t* oldName, const char16_t* newName) override;
  uint32_t BlockSize() override { return kCDSectorSize; }
  bool CanPad() override { return true; }
  // 1 MiB once after the fifo ran low with BURN-Free off.
  uint32_t PaddingWanted() override;
  uint32_t VolumeBytesOwed(uint32_t bytesToCome) override;
  bool NothingPending() override;

  // The burn monitor.
  void ReadAll() override;

  // Feeds the running burn.
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  // Ends the running burn.
  void flush() override;
  void set_size(uint64_t size) override;
  // Whole sectors at the position, through "readcd".
  void read(void* buffer, uint32_t length, uint32_t& done) override;
  uint64_t seek(uint64_t position) override;
  uint64_t seek_relative(int64_t offset) override;
  // From the end of the disc's capacity.
  uint64_t seek_from_end(int64_t offset) override;

  uint32_t state() const { return state_; }
  uint32_t capacity() const { return capacity_; }
  uint32_t nextWritable() const { return nextWritable_; }

 private:
  void Reject();
  void TakeBuilderError();
  // True when the disc's sessions leave room for one more after the last.
  bool ImportLastSession(uint32_t lastTrackStart, uint32_t leadOut);

  uint32_t state_ = 0;
  BurnFlags flags_;
  uint32_t capacity_ = 0;
  std::unique_ptr<CDImageBuilder> builder_;
  uint32_t nextWritable_ = 0;
  uint64_t position_ = 0;
};

// A volume writer with a 128 KiB buffer that burns the archive named name onto the recorder's
// discs; the callback is taken over. Null on any failure.
std::unique_ptr<o_file> CreateCDArchiveWriter(const RecorderInfo& recorder, const char16_t* name,
                                              std::unique_ptr<MultiFileArchiveCallBack> callback);

// Continues the archive named name on the disc in the recorder's drive: read through the drive
// (its drivePath under the computer directory), written by a new session. Out error 7 when the
// drive cannot be opened, 6 for memory, or the appender's error; 0 with the appender.
std::unique_ptr<MultiFileArchiveAppender> CreateCDArchiveAppender(
    const RecorderInfo& recorder, const char16_t* name,
    std::unique_ptr<MultiFileArchiveCallBack> readerCallback,
    std::unique_ptr<MultiFileArchiveCallBack> writerCallback, int32_t& error);

}  // namespace backupmedia
