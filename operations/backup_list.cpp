#include "operations/backup_list.h"

#include <memory>

#include "core/format_argument.h"
#include "core/log.h"
#include "documents/xml_node.h"
#include "documents/xml_script.h"
#include "files/control_request.h"
#include "operations/backup_job.h"
#include "operations/backup_log.h"
#include "operations/backup_script.h"
#include "operations/catalogue_texts.h"

namespace DaProcessor {
namespace {

constexpr char16_t kListName[] = u"backup.lst";
// The new list is written beside the old one and takes its name only once it is whole.
constexpr char16_t kNewListName[] = u"backup.new";
constexpr uint16_t kLogListUnreadable = 105;
constexpr int kListUnreadableSlot = 798;

void LogParseError(int line, int column) {
  Processor::FormatArgument where[] = {Processor::FormatArgument::Int32(line),
                                       Processor::FormatArgument::Int32(column)};
  Processor::LogMessage(Processor::kLogError, kBackupLogModule, kLogListUnreadable, 0,
                        CatalogTextOrEmpty(kListUnreadableSlot), where, 2);
}

std::unique_ptr<si_file> OpenList(i_dir& directory, const char16_t* name) {
  std::unique_ptr<si_file> file = directory.open_file(name, false);
  directory.last_error = fe_none;
  return file;
}

// Only a replacement cut short leaves the new list without the old one; it is whole by then.
std::unique_ptr<XMLNode> ParseList(i_dir& directory) {
  std::unique_ptr<si_file> file = OpenList(directory, kListName);
  if (!file) file = OpenList(directory, kNewListName);
  if (!file) return nullptr;
  std::unique_ptr<XMLNode> root;
  int line = 0;
  int column = 0;
  if (!XMLNode::Parse(root, *file, line, column)) {
    LogParseError(line, column);
    return nullptr;
  }
  return root;
}

// Writes back what the driver holds and makes it durable on the device; false when either fails.
bool Flushed(rio_dir& directory) {
  dmnt_request flush;
  directory.control(&flush);
  const bool flushed = directory.last_error == fe_none;
  directory.last_error = fe_none;
  return flushed;
}

bool Exists(rio_dir& directory, const char16_t* name) {
  return OpenList(directory, name) != nullptr;
}

// Gives the new list the list's name once the old list is gone; a step that fails leaves a list
// that reads.
bool TakeListName(rio_dir& directory) {
  directory.delete_file(kListName);
  directory.last_error = fe_none;
  if (!Flushed(directory)) return false;
  directory.rename(kNewListName, kListName);
  const bool renamed = directory.last_error == fe_none;
  directory.last_error = fe_none;
  return renamed && Flushed(directory);
}

// The driver cannot rename over a name, so the replacement runs in steps that each reach the
// device before the next begins: the new list whole beside the old one, the old one deleted, the
// new one renamed. A power cut between any two leaves the old list or the new one (ParseList
// reads the new one while the old is missing). A replacement cut short earlier is finished
// first, so that writing the new list never overwrites the only list there is.
bool SaveList(rio_dir& directory, const XMLNode& root) {
  if (!Exists(directory, kListName) && Exists(directory, kNewListName) && !TakeListName(directory))
    return false;
  std::unique_ptr<o_file> file = directory.create_file(kNewListName, false, nullptr);
  if (!file) {
    directory.last_error = fe_none;
    return false;
  }
  XMLNode::Save(&root, *file, false);
  const bool written = file->last_error == fe_none;
  file.reset();
  if (!written || !Flushed(directory)) {
    directory.delete_file(kNewListName);
    directory.last_error = fe_none;
    return false;
  }
  return TakeListName(directory);
}

}  // namespace

bool ReadBackupList(BackupPlace& place, SourceList& list) {
  list.clear();
  i_dir* directory = place.Directory();
  if (!directory) return false;
  std::unique_ptr<XMLNode> root = ParseList(*directory);
  if (!root) return false;
  Backup job;
  BackupScript script(&job);
  script.set_reading_list(true);
  Processor::XMLScript reader(&script);
  SourceList sources;
  if (!reader.ProcessNode(*root) || !job.CopySources(sources)) return false;
  for (const Processor::BrowserItem* source : sources) list.push_back(source->Clone());
  return true;
}

bool WriteBackupList(BackupPlace& place, const SourceList& list) {
  rio_dir* directory = place.Directory();
  if (!directory) return false;
  Backup job;
  for (const Processor::BrowserItem* item : list) job.AddSource(item);
  job.SetTargetPlace(&place, 1);
  XMLNode root("backup");
  BackupScript script(&job);
  Processor::XMLScript writer(&script);
  return writer.StoreInto(&root) && SaveList(*directory, root);
}

}  // namespace DaProcessor
