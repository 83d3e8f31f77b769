#include "operations/backup_script.h"

#include <cmath>
#include <memory>
#include <optional>

#include "core/format_argument.h"
#include "core/number_format.h"
#include "core/size_format.h"
#include "operations/backup_job.h"
#include "operations/backup_log.h"
#include "operations/backup_place.h"
#include "operations/holder_factories.h"

namespace DaProcessor {
namespace {

constexpr uint16_t kLogNoPlace = 1014;
constexpr uint16_t kLogNoDisk = 1017;
constexpr int kNoPlaceSlot = 817;
constexpr int kNoDiskSlot = 850;

const char16_t* const kCompressionNames[] = {u"none", u"normal", u"high", u"maximum"};

Processor::String Lowered(const Processor::String& value) {
  Processor::String lower(value);
  lower.toLower();
  return lower;
}

bool BooleanValue(const Processor::String& value) {
  const Processor::String lower = Lowered(value);
  return lower == u"1" || lower == u"on" || lower == u"true";
}

int32_t CompressionValue(const Processor::String& value) {
  const Processor::String lower = Lowered(value);
  if (lower == u"none") return 0;
  if (lower == u"high") return 2;
  if (lower == u"maximum") return 3;
  return 1;
}

const char16_t* CompressionName(int32_t level) {
  return level >= 0 && level <= 3 ? kCompressionNames[level] : kCompressionNames[1];
}

// The size parser's number truncated toward zero; none without a size format.
std::optional<int64_t> SizeValue(const Processor::String& value) {
  std::unique_ptr<Processor::SizeFormat> format = Processor::CreateSizeFormat();
  if (!format) return std::nullopt;
  const double bytes = std::trunc(format->Parse(value, nullptr));
  if (!std::isfinite(bytes) || std::fabs(bytes) >= 9.2e18) return std::nullopt;
  return int64_t(bytes);
}

Processor::String Text(const char16_t* text) { return Processor::String(text); }

Processor::String BooleanText(bool flag) { return Text(flag ? u"true" : u"false"); }

// One section of the writer, opened by AddElement and closed when this goes.
class Section {
 public:
  Section(Processor::BaseScript& writer, std::string_view name)
      : writer_(writer), element_(writer.AddElement(name)) {}
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;
  ~Section() {
    if (element_) writer_.FreeIterator(element_);
  }
  bool IsOpen() const { return element_ != nullptr; }
  // Nothing without a section: a null element would be the top level.
  void Write(std::string_view key, const Processor::String& value) {
    if (element_) writer_.SetAttribute(element_, key, value);
  }

 private:
  Processor::BaseScript& writer_;
  Processor::ElementIterator* element_;
};

}  // namespace

bool BackupScript::Pair(std::string_view section, std::string_view key,
                        const Processor::String& value) {
  bool accepted = true;
  if (section == "source") {
    accepted = SourcePair(key, value);
  } else if (section == "target") {
    if (!reading_list_) accepted = TargetPair(key, value);
  } else if (section == "options") {
    if (!reading_list_) OptionPair(key, value);
  } else if (section == "display") {
    if (key == "name") job_->SetDisplayName(value);
  } else if (section.empty()) {
    if (key == "uuid") job_->SetIdentifier(value);
  }
  return accepted || ignore_errors_;
}

bool BackupScript::SourcePair(std::string_view key, const Processor::String& value) {
  if (key == "letter") {
    const char16_t letter = value.isEmpty() ? char16_t(0xFFFF) : value.charAt(0);
    return InitEngine() && job_->AddSourceByLetter(letter);
  }
  if (key == "disk") return AddDisk(value);
  if (key == "strid") return InitEngine() && job_->AddSourceById(value);
  if (key == "place") {
    // A list naming a place would read that place's list again, and again.
    if (reading_list_ || !InitEngine()) return false;
    std::unique_ptr<BackupPlace> place = FirstBackupPlace();
    if (!place) {
      LogBackup(Processor::kLogError, kLogNoPlace, kNoPlaceSlot);
      return false;
    }
    return job_->AddSourcesFromPlace(*place);
  }
  return true;
}

bool BackupScript::AddDisk(const Processor::String& value) {
  if (InitEngine()) {
    if (std::optional<int64_t> handle = SizeValue(value)) {
      std::unique_ptr<DaHolder> disk = HolderForDisk(uint32_t(uint64_t(*handle)));
      if (disk) return job_->AddSource(disk.get());
    }
  }
  LogBackupWithText(Processor::kLogError, kLogNoDisk, kNoDiskSlot, value);
  return false;
}

bool BackupScript::TargetPair(std::string_view key, const Processor::String& value) {
  if (key == "file") return job_->SetTargetFile(value, nullptr);
  if (key == "cdrw") return job_->SetTargetDeviceByLocation(value);
  if (key == "place") {
    if (!InitEngine()) return false;
    if (std::unique_ptr<BackupPlace> place = FirstBackupPlace())
      return job_->SetTargetPlace(place.get(), 0);
    LogBackup(Processor::kLogError, kLogNoPlace, kNoPlaceSlot);
    job_->SetTargetSafehold();
    return true;
  }
  if (key == "username") {
    if (!job_->SetEncodedTargetUserName(value)) job_->SetTargetUserName(value);
  } else if (key == "password") {
    if (!job_->SetEncodedTargetPassword(value)) job_->SetTargetPassword(value);
  }
  return true;
}

void BackupScript::OptionPair(std::string_view key, const Processor::String& value) {
  if (key == "incremental") {
    job_->SetIncremental(BooleanValue(value));
  } else if (key == "backup_velmora_svc") {
    job_->SetIncludeSafehold(BooleanValue(value));
  } else if (key == "incremental_allow") {
    job_->SetIncrementalAllowed(BooleanValue(value));
  } else if (key == "compression") {
    job_->SetCompression(CompressionValue(value));
  } else if (key == "split") {
    if (std::optional<int64_t> size = SizeValue(value)) job_->SetSplitSize(*size);
  } else if (key == "password") {
    if (!job_->SetEncodedPassword(value)) job_->SetPassword(value);
  } else if (key == "description") {
    job_->SetDescription(value);
  } else if (key == "overwrite_tape_allow") {
    job_->SetTapeOverwriteAllowed(BooleanValue(value));
  }
}

bool BackupScript::Store(Processor::BaseScript& writer) {
  return StoreHeader(writer) && StoreSources(writer) && StoreTarget(writer) && StoreOptions(writer);
}

bool BackupScript::InitEngine() { return job_->InitEngine(); }

bool BackupScript::StoreHeader(Processor::BaseScript& writer) {
  Processor::String identifier;
  if (job_->GetIdentifier(identifier) == 0) return false;
  writer.SetAttribute(nullptr, "uuid", identifier);
  writer.SetAttribute(nullptr, "version", Text(u"1.0"));
  Processor::String name;
  if (job_->GetDisplayName(name) == 0) return true;
  Section display(writer, "display");
  display.Write("name", name);
  return display.IsOpen();
}

bool BackupScript::StoreSources(Processor::BaseScript& writer) {
  writer.RemoveElements("source");
  SourceList sources;
  if (!job_->CopySources(sources)) return false;
  for (Processor::BrowserItem* item : sources) {
    Section section(writer, "source");
    if (!section.IsOpen()) return false;
    Processor::String identifier;
    if (item->GetText(identifier)) section.Write("strid", identifier);
  }
  return true;
}

bool BackupScript::StoreTarget(Processor::BaseScript& writer) {
  writer.RemoveElements("target");
  Section section(writer, "target");
  if (!section.IsOpen()) return false;
  Processor::String location;
  if (job_->TargetHasDevice()) {
    backupmedia::RecorderInfo device;
    if (!job_->TargetLocation(location) || !job_->GetTargetDevice(device)) return false;
    section.Write("cdrw", location);
    return true;
  }
  if (job_->TargetIsSafehold()) {
    section.Write("place", Text(u"0"));
    return true;
  }
  if (!job_->TargetLocation(location)) return false;
  section.Write("file", location);
  // The logon name is kept; a password never goes into a script in any form.
  Processor::String user;
  if (job_->GetEncodedTargetUserName(user)) section.Write("username", user);
  return true;
}

bool BackupScript::StoreOptions(Processor::BaseScript& writer) {
  if (Processor::ElementIterator* options = writer.FindFirst("options")) {
    writer.FreeIterator(options);
    return true;
  }
  Section section(writer, "options");
  if (!section.IsOpen()) return false;
  section.Write("compression", Text(CompressionName(job_->Compression())));
  Processor::String description;
  if (job_->GetDescription(description)) section.Write("description", description);
  if (job_->SplitSize() != kNoSplit) {
    Processor::String split;
    std::unique_ptr<Processor::NumberFormat> format = Processor::CreateNumberFormat(0);
    if (format) {
      format->Format(split, Processor::FormatArgument::Int64(job_->SplitSize()), 0);
      section.Write("split", split);
    }
  }
  if (!job_->IncrementalAllowed()) section.Write("incremental_allow", BooleanText(false));
  section.Write("backup_velmora_svc", BooleanText(job_->IncludeSafehold()));
  if (job_->Incremental()) section.Write("incremental", BooleanText(true));
  if (job_->TapeOverwriteAllowed()) section.Write("overwrite_tape_allow", BooleanText(true));
  return true;
}

}  // namespace DaProcessor
