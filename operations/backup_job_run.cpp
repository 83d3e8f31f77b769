// The job's run: the engine's start, the marks, the builder's set-up, the summary and the hand-over
// to the engine.

#include <unicode/ucnv.h>

#include <string>
#include <vector>

#include "core/format_argument.h"
#include "core/size_format.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/builder_sink.h"
#include "operations/backup_job.h"
#include "operations/backup_log.h"
#include "operations/backup_place.h"
#include "operations/backup_target.h"
#include "operations/callback.h"
#include "operations/catalogue_texts.h"
#include "operations/da_commit.h"
#include "operations/da_holder.h"
#include "operations/engine_seam.h"
#include "operations/partition_texts.h"
#include "operations/place_browser.h"

namespace DaProcessor {
namespace {

// Mark values: imaged, or kept out of the image (a safehold and the places).
constexpr int kMarkIncluded = 1;
constexpr int kMarkExcluded = 3;

// The description's BOCU-1 bytes, zero-terminated; empty when ICU has no such converter.
std::string Bocu1Bytes(const Processor::String& text) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("BOCU-1", &status);
  if (U_FAILURE(status)) return {};
  std::string bytes(size_t(text.length()) * 4 + 1, '\0');
  const int32_t length = ucnv_fromUChars(converter, bytes.data(), int32_t(bytes.size()),
                                         text.getBuffer(), text.length(), &status);
  ucnv_close(converter);
  if (U_FAILURE(status)) return {};
  bytes.resize(size_t(length));
  return bytes;
}

// Keeps the partitions of every backup place out of the image.
void ExcludeBackupPlaces() {
  PlaceBrowser browser;
  if (!browser.EnsureScanned()) return;
  PushEngineSelection2();
  for (const BackupPlace* place : browser.places()) {
    if (place->kind() == kPlaceOnPartition) ExcludePlaceFromBackup(*place);
  }
  PopEngineSelection2();
}

}  // namespace

int32_t Backup::EngineFlags() { return 8; }

bool Backup::InitEngine() {
  EngineSeam& engine = Engine();
  if (!engine.IsStarted()) {
    engine.Start(EngineFlags());
  } else if ((engine.InitFlags() & 0x200) != 0) {
    engine.Command(da_cmd::kSelectLocalComputer, 0);
    if (engine.Query(da_qry::kCurrentComputer) == 0) engine.Command(da_cmd::kMakeLocalComputer, 0);
  }
  return true;
}

// Only inclusions count: a job whose every source is kept out would image nothing.
bool Backup::MarkSources() {
  EngineSeam& engine = Engine();
  engine.Command(da_cmd::kResetBackup, 0);
  bool included = false;
  for (const auto& source : sources_) {
    const auto* holder = dynamic_cast<const DaHolder*>(source.get());
    if (holder == nullptr || !holder->Select()) continue;
    if (holder->IsDisk()) {
      engine.Command(da_cmd::kSetDiskBackupLevel, kMarkIncluded);
      included = true;
    } else if (holder->IsPartition()) {
      const bool excluded = !IncludeSafehold() && IsSafeholdPartition(holder->Handle());
      engine.Command(da_cmd::kSetBackupLevel, excluded ? kMarkExcluded : kMarkIncluded);
      included = included || !excluded;
    }
  }
  if (!IncludeSafehold()) ExcludeBackupPlaces();
  return included;
}

bool Backup::Prepare(uint32_t flags) {
  if (!MarkSources()) {
    LogBackup(Processor::kLogError, 1005, 852);
    return false;
  }
  if (!target_) {
    LogBackup(Processor::kLogError, 1012, 858);
    return false;
  }
  if (auto* hidden = dynamic_cast<TargetHidden*>(target_.get())) hidden->MarkPlace();
  if ((flags & 1) == 0) {
    if (!ConnectTarget()) {
      Processor::String location;
      target_->LocationText(location);
      LogBackupWithText(Processor::kLogError, 1015, 813, location);
      return false;
    }
    if (!OpenArchive()) return false;
    BackupImageBuilder& builder = *target_->Image();
    if (!ApplyPassword(builder)) return false;
    ApplyComment(builder);
    ApplyOptions(builder);
  }
  Processor::String summary;
  if (SummaryText(summary) > 0)
    Processor::LogMessage(Processor::kLogInformation, kBackupLogModule, 1008, 0,
                          summary.getTerminatedBuffer(), nullptr, 0);
  return true;
}

bool Backup::OpenArchive() {
  if (target_->Image() != nullptr) return true;
  open_result_ = 0;
  bool append = incremental_;
  std::unique_ptr<o_file> file = target_->OpenOutput(append, *this, split_size_, open_result_);
  if (file) target_->MakeImage(std::move(file), append);
  return target_->Image() != nullptr;
}

// A password too long for the archive is refused: a shortened one would lock the user out.
bool Backup::ApplyPassword(BackupImageBuilder& builder) {
  std::string bytes;
  password_.toUTF8String(bytes);
  const bool taken =
      bytes.size() <= kMaxPasswordBytes &&
      builder.SetPassword(bytes.empty() ? nullptr : bytes.data(), uint32_t(bytes.size()));
  if (!taken) LogBackup(Processor::kLogError, 1018, 806);
  return taken;
}

void Backup::ApplyComment(BackupImageBuilder& builder) {
  if (description_.isEmpty()) return;
  const std::string bytes = Bocu1Bytes(description_);
  if (!bytes.empty()) builder.SetComment(bytes.c_str());
}

void Backup::ApplyOptions(BackupImageBuilder& builder) {
  BackupImageBuilder::Parameters options;
  builder.GetOptions(options);
  options.compressionMethod = CompressionCode();
  options.digests = incremental_allowed_ ? 1 : 0;
  builder.SetOptions(options);
}

bool Backup::SourceText(Processor::String& text, Processor::BrowserItem* item) {
  const auto* holder = dynamic_cast<const DaHolder*>(item);
  if (holder == nullptr) return item->GetText(text);
  if (holder->IsPartition())
    return WithSavedSelection([&] { return holder->Select() && PartitionText(text, 0); });
  if (holder->DiskFlag()) {
    text = CatalogTextOrEmpty(654);
    return true;
  }
  if (holder->IsDisk())
    return WithSavedSelection([&] { return holder->Select() && DiskCaption(text, 0) > 0; });
  return item->GetText(text);
}

bool Backup::TargetText(Processor::String& text) { return target_ && target_->LocationText(text); }

int32_t Backup::ReadEvent(intptr_t /*argument*/, int32_t event) { return event; }

int32_t Backup::WriteEvent(intptr_t /*argument*/, int32_t event) { return event; }

int32_t Backup::SummaryText(Processor::String& text) {
  Processor::String sources;
  for (const auto& source : sources_) {
    Processor::String one;
    if (SourceText(one, source.get())) sources.append(one).append(u", ");
  }
  if (!sources.isEmpty()) sources.truncate(sources.length() - 2);
  Processor::String target;
  TargetText(target);
  Processor::String split;
  const auto sizes = Processor::CreateSizeFormat();
  const double bytes = double(split_size_);
  const int32_t unit = sizes->ChooseUnit(bytes, 0);
  sizes->Format(split, bytes, unit, sizes->ChooseDecimals(bytes, unit, 1000));
  const bool on_file_system =
      TargetIsLocal() || TargetIsRemovable() || TargetIsNetwork() || TargetIsFolder();
  std::vector<Processor::FormatArgument> arguments;
  arguments.push_back(Processor::FormatArgument::Text(sources));
  arguments.push_back(Processor::FormatArgument::Text(target));
  arguments.push_back(Processor::FormatArgument::Text(description_));
  arguments.push_back(Processor::FormatArgument::Int32(password_.isEmpty() ? 0 : 1));
  arguments.push_back(Processor::FormatArgument::Int32(incremental_ ? 1 : 0));
  arguments.push_back(Processor::FormatArgument::Int32(incremental_allowed_ ? 1 : 0));
  arguments.push_back(Processor::FormatArgument::Int32(compression_level_));
  arguments.push_back(Processor::FormatArgument::Int32(description_.isEmpty() ? 0 : 1));
  arguments.push_back(Processor::FormatArgument::Int32(on_file_system ? 1 : 0));
  arguments.push_back(Processor::FormatArgument::Int32(split_size_ == kNoSplit ? 0 : 1));
  arguments.push_back(Processor::FormatArgument::Text(split));
  text = FormatCatalogPattern(808, arguments);
  return text.length();
}

bool Backup::HandOverImage(Commit* /*commit*/) {
  if (!announced_) return false;
  return Engine().Command(
             da_cmd::kRunBackup,
             reinterpret_cast<intptr_t>(static_cast<backup_sink*>(announced_.release()))) != 0;
}

bool Backup::Execute(Commit* commit) {
  if (!target_ || target_->Image() == nullptr) return false;
  std::unique_ptr<Commit> own;
  if (commit == nullptr) {
    own = std::make_unique<Commit>();
    commit = own.get();
  }
  return RunOnCommit(*commit);
}

bool Backup::RunOnCommit(Commit& commit) {
  // The engine locks the marked volumes for the run and leaves out the partition that holds the
  // archive.
  announced_ = std::make_unique<resizer::BuilderSink>(target_->TakeImage(), true, true);
  Engine().Command(da_cmd::kBackupLock,
                   reinterpret_cast<intptr_t>(static_cast<backup_sink*>(announced_.get())));
  if (commit.IsCancelled() || !commit.Begin(true)) {
    DropAnnouncedImage();
    return false;
  }
  bool handed_over = false;
  if (!commit.IsCancelled()) handed_over = HandOverImage(&commit);
  if (!handed_over) DropAnnouncedImage();
  const bool succeeded = handed_over && !commit.IsCancelled() && commit.LastError() == 0;
  commit.End();
  return succeeded;
}

// A run that never started: a run without a builder unlocks what the announcement locked (any
// command clears a pending cancel, so the builder itself must not reach command 100), clearing the
// marks forgets the announced builder, which is then deleted with the archive it began.
void Backup::DropAnnouncedImage() {
  if (!announced_) return;
  Engine().Command(da_cmd::kRunBackup, 0);
  Engine().Command(da_cmd::kResetBackup, 0);
  announced_.reset();
}

}  // namespace DaProcessor
