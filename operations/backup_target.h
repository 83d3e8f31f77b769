#pragma once
// Where a backup job writes its archive and how it opens it there: a file on a file system (in
// volumes of the job's split size), a CD/DVD recorder, a tape drive, or the safehold. A target
// opens its output through the media writers, turns it into an image builder and keeps that
// builder until the job takes it over for the engine's run. A target belongs to its job and is
// used on the job's worker thread.

#include <cstdint>
#include <memory>

#include "core/string.h"
#include "files/dir_object.h"
#include "files/file_object.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/cdlist/recorder_info.h"

namespace DaProcessor {

class Backup;
class BackupPlace;

// The log codes of the targets (module 1).
inline constexpr uint16_t kLogOutputNotOpened = 1001;
inline constexpr uint16_t kLogBuilderNotMade = 1002;
inline constexpr uint16_t kLogNoBackupPlace = 1013;
inline constexpr uint16_t kLogAppendImpossible = 1016;

// The media factories' answers to an append attempt that the targets tell apart.
inline constexpr int32_t kAppendRetryable = 11;
inline constexpr int32_t kAppendImpossible = 17;
// The event asked before giving up on any other failed append.
inline constexpr int32_t kAppendFailed = 19;

class TargetId {
 public:
  explicit TargetId(const Processor::String& name);
  virtual ~TargetId();
  TargetId(const TargetId&) = delete;
  TargetId& operator=(const TargetId&) = delete;

  // Logs on to the target's location; true when there is nothing to log on to.
  virtual bool Connect(const Processor::String& user, const Processor::String& password);
  // out = the archive's name; false when it is empty.
  virtual bool GetName(Processor::String& out) const;
  // out = where the archive goes; false (out untouched) when the kind has no such text.
  virtual bool LocationText(Processor::String& out);
  virtual const backupmedia::RecorderInfo* DeviceRecord() const { return nullptr; }
  virtual const BackupPlace* Place() const { return nullptr; }
  virtual bool IsLocal() const = 0;
  virtual bool IsRemovable() const = 0;
  virtual bool IsNetwork() const = 0;
  virtual bool HasDevice() const = 0;
  virtual bool IsTape() const = 0;
  virtual bool IsCD() const = 0;
  virtual bool IsSafehold() const = 0;
  virtual bool IsFolder() const { return false; }
  virtual int32_t Value() const { return 0; }
  // The output file of the archive, or null. incremental says whether to append to an existing
  // archive; a target that falls back to a new archive clears it. result receives the media
  // factory's code of a failed append. Events go to the job's WriteEvent and ReadEvent.
  virtual std::unique_ptr<o_file> OpenOutput(bool& incremental, Backup& job, int64_t split_size,
                                             int32_t& result) = 0;
  // Makes the builder from the output (an appender over it when append is set; the output must
  // then be readable too) and keeps it; null on failure.
  virtual BackupImageBuilder* MakeImage(std::unique_ptr<o_file> file, bool append);

  // The builder that MakeImage made, still owned by the target; null when there is none.
  BackupImageBuilder* Image() const { return image_.get(); }
  // Hands the builder over; the target keeps no pointer to it.
  std::unique_ptr<BackupImageBuilder> TakeImage() { return std::move(image_); }

 protected:
  void KeepImage(std::unique_ptr<BackupImageBuilder> image) { image_ = std::move(image); }
  const Processor::String& Name() const { return name_; }

 private:
  Processor::String name_;
  std::unique_ptr<BackupImageBuilder> image_;
};

// An archive file, in volumes, in a directory of any file system.
class TargetFile : public TargetId {
 public:
  // name is the bare file name inside directory.
  TargetFile(std::unique_ptr<i_dir> directory, const Processor::String& name);
  ~TargetFile() override;

  // "SPWD" on network and plain directories; a request the directory does not know counts as
  // a logon. The credentials go nowhere else.
  bool Connect(const Processor::String& user, const Processor::String& password) override;
  // The directory's path followed by the file name.
  bool LocationText(Processor::String& out) override;
  bool IsLocal() const override;
  bool IsRemovable() const override;
  bool IsNetwork() const override;
  bool HasDevice() const override { return DeviceRecord() != nullptr; }
  bool IsTape() const override;
  bool IsCD() const override;
  bool IsSafehold() const override { return false; }
  bool IsFolder() const override;
  std::unique_ptr<o_file> OpenOutput(bool& incremental, Backup& job, int64_t split_size,
                                     int32_t& result) override;

 private:
  int32_t DirectoryKind() const;
  // The append attempts with their events; cancelled when the job gave up.
  std::unique_ptr<o_file> OpenForAppend(bool& incremental, Backup& job, int64_t split_size,
                                        int32_t& result, bool& cancelled);

  std::unique_ptr<i_dir> directory_;
};

// A device target keeps its own copy of the device record.
class TargetDevice : public TargetId {
 public:
  TargetDevice(const backupmedia::RecorderInfo& record, const Processor::String& name);

  const backupmedia::RecorderInfo* DeviceRecord() const override { return &record_; }
  bool IsLocal() const override { return false; }
  bool IsRemovable() const override { return false; }
  bool IsNetwork() const override { return false; }
  bool HasDevice() const override { return true; }
  bool IsSafehold() const override { return false; }
  std::unique_ptr<o_file> OpenOutput(bool& incremental, Backup& job, int64_t split_size,
                                     int32_t& result) override;

 protected:
  const backupmedia::RecorderInfo& Record() const { return record_; }
  // The medium's appender and writer; null on failure (the appender's code in result).
  virtual std::unique_ptr<o_file> CreateAppender(Backup& job, int32_t& result) = 0;
  virtual std::unique_ptr<o_file> CreateWriter(Backup& job) = 0;
  // The catalogue slot of the failure to open the output.
  virtual int FailureSlot() const = 0;

 private:
  backupmedia::RecorderInfo record_;
};

// An archive burned onto CD/DVD, one session per volume.
class TargetCDRecorder : public TargetDevice {
 public:
  TargetCDRecorder(const backupmedia::RecorderInfo& record, const Processor::String& name);

  // The device's location text followed by the name.
  bool LocationText(Processor::String& out) override;
  bool IsTape() const override { return false; }
  bool IsCD() const override { return true; }

 protected:
  std::unique_ptr<o_file> CreateAppender(Backup& job, int32_t& result) override;
  std::unique_ptr<o_file> CreateWriter(Backup& job) override;
  int FailureSlot() const override;
};

// An archive on tape.
class TargetTape : public TargetDevice {
 public:
  TargetTape(const backupmedia::RecorderInfo& record, const Processor::String& name);

  // The device's location text alone.
  bool LocationText(Processor::String& out) override;
  bool IsTape() const override { return true; }
  bool IsCD() const override { return false; }

 protected:
  std::unique_ptr<o_file> CreateAppender(Backup& job, int32_t& result) override;
  std::unique_ptr<o_file> CreateWriter(Backup& job) override;
  int FailureSlot() const override;
};

// The rotating archives of a backup place (a safehold partition).
class TargetHidden : public TargetId {
 public:
  // Keeps a copy of place (null: the first backup place found when the archive is made).
  TargetHidden(const BackupPlace* place, int32_t value);
  ~TargetHidden() override;

  const BackupPlace* Place() const override;
  bool IsLocal() const override { return false; }
  bool IsRemovable() const override { return false; }
  bool IsNetwork() const override { return false; }
  bool HasDevice() const override { return false; }
  bool IsTape() const override { return false; }
  bool IsCD() const override { return false; }
  bool IsSafehold() const override { return true; }
  int32_t Value() const override { return value_; }
  // A marker that opens nothing: the archive is opened by MakeImage.
  std::unique_ptr<o_file> OpenOutput(bool& incremental, Backup& job, int64_t split_size,
                                     int32_t& result) override;
  // Opens the place's archive (the first backup place when the target has none); the marker
  // is dropped.
  BackupImageBuilder* MakeImage(std::unique_ptr<o_file> file, bool append) override;
  // Marks the place's partition with value 3 (kept out of the backup), restoring the engine's
  // selection afterwards. Nothing without a place.
  void MarkPlace();

 private:
  std::unique_ptr<BackupPlace> place_;
  int32_t value_;
};

}  // namespace DaProcessor
