#pragma once
// A backup job: the engine objects to image, the target the archive goes to, and the archive's
// options. Filled on the GUI thread (by a wizard or a backup script); Prepare marks the sources in
// the engine and opens the target's image builder, Execute hands the builder to the engine, whose
// backup run writes the archive while a commit carries progress and questions. Prepare and Execute
// run on a worker thread, one at a time.
//
// Failures are logged (module 1) with a catalogue text and reported as false.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/browser_item.h"
#include "core/operation.h"
#include "core/string.h"
#include "imaging/cdlist/recorder_info.h"

class BackupImageBuilder;
class i_dir;

namespace resizer {
class BuilderSink;
}

namespace DaProcessor {

class BackupPlace;
class Commit;
class TargetId;

// Source items by pointer; whether they are owned depends on the call.
using SourceList = std::vector<Processor::BrowserItem*>;

// The split size that means one volume.
inline constexpr int64_t kNoSplit = INT64_MAX;
// The longest password the archive takes, in UTF-8 bytes.
inline constexpr size_t kMaxPasswordBytes = 256;

class Backup : public Processor::Operation {
 public:
  Backup();
  ~Backup() override;

  // Starts the engine (EngineFlags) or makes sure the started one has a computer. True.
  virtual bool InitEngine();
  virtual int32_t EngineFlags();
  // Bit 0 of flags: the target's archive is already open and configured.
  virtual bool Prepare(uint32_t flags);
  // Hands the builder to the engine, which runs the backup into it and owns it from then on; true
  // when the run reported success.
  virtual bool HandOverImage(Commit* commit);
  virtual bool SourceText(Processor::String& text, Processor::BrowserItem* item);
  virtual bool TargetText(Processor::String& text);
  // Answers to the media's events: 0 goes on, any other value gives up. The base has nobody to
  // ask and gives up.
  virtual int32_t ReadEvent(intptr_t argument, int32_t event);
  virtual int32_t WriteEvent(intptr_t argument, int32_t event);

  // Prepare for callers that take a byte.
  uint8_t PrepareJob(uint32_t flags) { return Prepare(flags) ? 1 : 0; }
  // The run on a worker thread after Prepare; a null commit gets one of its own. True only when
  // the run was neither cancelled nor failed.
  bool Execute(Commit* commit);

  // Sources.
  bool ContainsSource(const Processor::BrowserItem* item) const;
  bool AddSource(const Processor::BrowserItem* item);
  // take: the items move into the job (and those already present are deleted); else copies.
  bool AddSources(const SourceList& list, bool take);
  bool AddSourceByLetter(char16_t letter);
  bool AddSourceById(const Processor::String& identifier);
  bool AddSourcesFromPlace(BackupPlace& place);
  void ClearSources();
  // Appends the job's own pointers; false when the job has no source.
  bool CopySources(SourceList& list) const;
  const std::vector<std::unique_ptr<Processor::BrowserItem>>& Sources() const { return sources_; }

  // Targets. Setting one deletes the old target first, but for SetTargetDevice with an unknown
  // kind. A null directory is the computer directory.
  bool SetTargetFile(const Processor::String& path, i_dir* directory);
  // The record's kind picks a recorder or a tape; another kind keeps the old target.
  bool SetTargetDevice(const backupmedia::RecorderInfo& record, const Processor::String& name);
  bool SetTargetDeviceByLocation(const Processor::String& location);
  bool SetTargetPlace(const BackupPlace* place, int32_t value);
  bool SetTargetSafehold();
  void ClearTarget();
  // Replaces the target (null clears it); for setters of targets made elsewhere.
  void SetTarget(std::unique_ptr<TargetId> target);
  TargetId* Target() const { return target_.get(); }

  // Parameters.
  bool SetDescription(const Processor::String& text);
  bool GetDescription(Processor::String& out) const;
  bool SetPassword(const Processor::String& text);
  bool GetPassword(Processor::String& out) const;
  bool SetEncodedPassword(const Processor::String& text);
  bool GetEncodedPassword(Processor::String& out) const;
  void SetIncremental(bool flag) { incremental_ = flag; }
  bool Incremental() const { return incremental_; }
  void SetIncrementalAllowed(bool flag) { incremental_allowed_ = flag; }
  bool IncrementalAllowed() const { return incremental_allowed_; }
  void SetCompression(int32_t level) { compression_level_ = level; }
  int32_t Compression() const { return compression_level_; }
  void SetSplitSize(int64_t size) { split_size_ = size; }
  int64_t SplitSize() const { return split_size_; }
  void SetTapeOverwriteAllowed(bool flag) { tape_overwrite_allowed_ = flag; }
  bool TapeOverwriteAllowed() const { return tape_overwrite_allowed_; }
  void SetIncludeSafehold(bool flag) { include_safehold_ = flag ? 1 : 0; }
  bool IncludeSafehold() const { return include_safehold_ != 0; }
  void SetIdentifier(const Processor::String& text) { identifier_ = text; }
  // Generates an identifier first when there is none; the identifier's length, 0 without one.
  int32_t GetIdentifier(Processor::String& out);
  void SetDisplayName(const Processor::String& text) { display_name_ = text; }
  int32_t GetDisplayName(Processor::String& out) const;
  void SetTargetUserName(const Processor::String& text) { target_user_name_ = text; }
  bool GetTargetUserName(Processor::String& out) const;
  bool SetEncodedTargetUserName(const Processor::String& text);
  bool GetEncodedTargetUserName(Processor::String& out) const;
  void SetTargetPassword(const Processor::String& text) { target_password_ = text; }
  bool GetTargetPassword(Processor::String& out) const;
  bool SetEncodedTargetPassword(const Processor::String& text);
  bool GetEncodedTargetPassword(Processor::String& out) const;
  bool ChangePassword(const Processor::String& text);
  int32_t CompressionCode() const;
  // The code the target reported when it opened its output; read by the GUI.
  int32_t OpenResult() const { return open_result_; }

  // The target's answers; false (0) without a target.
  bool TargetIsLocal() const;
  bool TargetIsRemovable() const;
  bool TargetIsNetwork() const;
  bool TargetHasDevice() const;
  bool TargetIsTape() const;
  bool TargetIsCD() const;
  bool TargetIsSafehold() const;
  bool TargetIsFolder() const;
  int32_t TargetValue() const;
  bool TargetName(Processor::String& out) const;
  bool TargetLocation(Processor::String& out) const;
  bool GetTargetDevice(backupmedia::RecorderInfo& record) const;
  // A new copy of the safehold target's place, owned by the caller; null when there is none.
  std::unique_ptr<BackupPlace> GetTargetPlace() const;
  bool ConnectTarget();
  BackupImageBuilder* GetImage() const;
  std::unique_ptr<BackupImageBuilder> TakeImage();
  // Deletes an archive opened and not used.
  void ReleaseImage();

  // The summary of a prepared job (pattern 808) replaces text; its length.
  int32_t SummaryText(Processor::String& text);

 private:
  bool MarkSources();
  bool OpenArchive();
  bool ApplyPassword(BackupImageBuilder& builder);
  void ApplyComment(BackupImageBuilder& builder);
  void ApplyOptions(BackupImageBuilder& builder);
  bool RunOnCommit(Commit& commit);
  void DropAnnouncedImage();

  std::vector<std::unique_ptr<Processor::BrowserItem>> sources_;
  std::unique_ptr<TargetId> target_;
  bool incremental_ = false;
  bool incremental_allowed_ = true;
  int64_t split_size_ = kNoSplit;
  int32_t compression_level_ = 1;
  Processor::String description_;
  Processor::String password_;
  Processor::String identifier_;
  Processor::String display_name_;
  int32_t include_safehold_ = 0;
  Processor::String target_user_name_;
  Processor::String target_password_;
  int32_t open_result_ = 0;
  bool tape_overwrite_allowed_ = false;
  // The builder between its announcement to the engine and the hand-over.
  std::unique_ptr<resizer::BuilderSink> announced_;
};

}  // namespace DaProcessor
