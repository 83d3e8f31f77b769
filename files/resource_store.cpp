#include "files/resource_store.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

#include "core/message_catalogue.h"
#include "files/catalogue_stream.h"
#include "files/icu_data_hook.h"
#include "files/name_converter.h"
#include "files/working_directory.h"
#include "files/zip_file.h"

const ResourceOpener ResourceOpenCallback = &OpenResource;

namespace {

enum class WorkingDirectoryUse { kUndecided, kServes, kSkipped };

// The archive stream is declared first so that the directory reading it goes first at exit.
std::unique_ptr<ri_file> g_archive_stream;
std::unique_ptr<zip_file> g_archive_directory;
WorkingDirectoryUse g_working_directory_use = WorkingDirectoryUse::kUndecided;

// Set by tests only.
std::optional<std::u16string> g_program_path_override;
i_dir* g_working_directory_override = nullptr;

[[maybe_unused]] const int g_release_at_exit = std::atexit(ReleaseResourceStore);

i_dir& WorkingDirectory() {
  if (g_working_directory_override) return *g_working_directory_override;
  return GetWorkingDirectory();
}

const std::u16string& ProgramPath() {
  return g_program_path_override ? *g_program_path_override : GetProgramPath();
}

std::unique_ptr<ri_file> OpenArchiveFile(const std::u16string& path) {
  return file_cast<ri_file>(OpenFileInWorkingDirectory(path.c_str()));
}

// The ".dat" file beside the program, else the program file itself.
std::unique_ptr<ri_file> OpenArchiveStream() {
  const std::u16string& program = ProgramPath();
  // Without the program's path there is no archive: an empty path would name the directory.
  if (program.empty()) return nullptr;
  if (auto stream = OpenArchiveFile(program + u".dat")) return stream;
  return OpenArchiveFile(program);
}

// Reads on until the stream ends, so that a ZIP member checks its CRC-32; false on any error.
bool ReadsToACleanEnd(i_file& stream) {
  uint8_t scratch[256];
  uint32_t done = 0;
  do stream.read(scratch, sizeof scratch, done);
  while (done > 0 && stream.last_error == fe_none);
  return stream.last_error == fe_none;
}

[[noreturn]] void StopWithoutCatalogue(const char* why) {
  std::fprintf(stderr, "cannot start: the message catalogue \"%s\" %s\n", kCatalogResourceName,
               why);
  std::abort();
}

}  // namespace

std::unique_ptr<si_file> OpenFileInWorkingDirectory(const char16_t* path) {
  return WorkingDirectory().open_file(path, false);
}

std::unique_ptr<si_file> OpenArchiveResource(const char16_t* name) {
  if (!g_archive_directory) {
    if (!g_archive_stream) g_archive_stream = OpenArchiveStream();
    if (!g_archive_stream) return nullptr;
    // Kept even when it cannot read its directory: a damaged archive is not read again.
    g_archive_directory.reset(new (std::nothrow) zip_file(*g_archive_stream));
    if (!g_archive_directory) return nullptr;
  }
  return g_archive_directory->open_file(name, false);
}

std::unique_ptr<si_file> OpenResource(const char* name) {
  if (!name) return nullptr;
  std::u16string wide;
  for (const char* byte = name; *byte; ++byte) wide.push_back(char16_t(uint8_t(*byte)));
  std::unique_ptr<si_file> found;
  if (g_working_directory_use != WorkingDirectoryUse::kSkipped)
    found = OpenFileInWorkingDirectory(wide.c_str());
  if (g_working_directory_use == WorkingDirectoryUse::kUndecided)
    g_working_directory_use = found ? WorkingDirectoryUse::kServes : WorkingDirectoryUse::kSkipped;
  if (found) return found;
  return OpenArchiveResource(wide.c_str());
}

std::unique_ptr<uint8_t[]> ReadResource(const char* name) {
  size_t length = 0;
  return ReadResource(name, length);
}

std::unique_ptr<uint8_t[]> ReadResource(const char* name, size_t& length) {
  length = 0;
  std::unique_ptr<si_file> stream = ResourceOpenCallback(name);
  if (!stream) return nullptr;
  const uint64_t size = stream->get_size();
  if (size == 0 || size > UINT32_MAX || stream->last_error != fe_none) return nullptr;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
  if (!buffer) return nullptr;
  uint32_t done = 0;
  stream->read(buffer.get(), uint32_t(size), done);
  // A partly filled buffer would pass for the whole resource: the caller cannot see its size.
  if (done != size || !ReadsToACleanEnd(*stream)) return nullptr;
  length = size_t(size);
  return buffer;
}

void ReleaseResourceStore() {
  g_archive_directory.reset();
  g_archive_stream.reset();
}

void LoadCatalogueResourceOrStop() {
  std::unique_ptr<si_file> stream = ResourceOpenCallback(kCatalogResourceName);
  if (!stream) StopWithoutCatalogue("is not among the resources");
  if (!LoadMessageCatalog(*stream)) StopWithoutCatalogue("cannot be loaded");
  if (!ReadsToACleanEnd(*stream)) StopWithoutCatalogue("is damaged");
  stream.reset();
  // After the catalogue, whose lookup must be the first of the run: it decides whether the
  // working directory serves resources. Without a package ICU keeps its built-in data.
  InstallIcuData();
}

void ResetResourceStore(const std::u16string* program_path, i_dir* working_directory) {
  ReleaseResourceStore();
  g_working_directory_use = WorkingDirectoryUse::kUndecided;
  g_program_path_override = program_path ? std::optional(*program_path) : std::nullopt;
  g_working_directory_override = working_directory;
}
