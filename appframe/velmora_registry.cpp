// The settings registry over the program's one settings file, through the file layer.

#include "appframe/velmora_registry.h"

#include <cstdint>
#include <memory>

#include "files/dir_object.h"
#include "files/file_error.h"
#include "files/name_converter.h"
#include "files/working_directory.h"

namespace {

constexpr int32_t kEndOfFile = 2;
constexpr int32_t kShortWrite = 4;

// Records the first error of a file object only.
void noteError(file_object& file, int32_t error) {
  if (file.last_error == 0) file.last_error = error;
}

bool writeBytes(void* handle, const void* bytes, uint32_t length) {
  auto& file = *static_cast<o_file*>(handle);
  uint32_t done = 0;
  file.write(bytes, length, done);
  if (done < length) noteError(file, kShortWrite);
  return file.last_error == 0;
}

// A name of the working directory as the file layer takes it.
const char16_t* nameUnits(const FXUnicodeString& name) { return name.text(); }

FXUnicodeString temporaryName(const FXUnicodeString& file) {
  FXUnicodeString name = file;
  name.appendUtf16(u".tmp");
  return name;
}

}  // namespace

FXVRegistry::FXVRegistry(const FXUnicodeString& application, const FXUnicodeString& vendor)
    : FXRegistry(application, vendor) {}

FXUnicodeString FXVRegistry::settingsNameFor(const FXUnicodeString& programPath) {
  int32_t cut = programPath.length();
  for (int32_t at = programPath.length() - 1; at >= 0; --at) {
    const char16_t unit = programPath.unitAt(at);
    if (unit == u'/') break;
    if (unit == u'.') {
      cut = at;
      break;
    }
  }
  FXUnicodeString name = programPath.mid(0, cut);
  name.appendUtf16(u".ini");
  return name;
}

FXUnicodeString FXVRegistry::fileName() const {
  const std::u16string& path = GetProgramPath();
  return settingsNameFor(FXUnicodeString::fromUtf16N(path.data(), int32_t(path.size())));
}

// Read marked: the toolkit writes back only marked entries, and every setting of the file is to
// survive the next write.
bool FXVRegistry::read() { return readTextFile(fileName(), true); }

bool FXVRegistry::write() {
  const FXUnicodeString file = fileName();
  // Without sections the writer opens nothing: the old file stays as it is.
  if (firstUsed() >= size()) {
    setModified(false);
    return true;
  }
  const FXUnicodeString temporary = temporaryName(file);
  posix_dir& directory = GetWorkingDirectory();
  if (!writeTextFile(temporary)) {
    directory.delete_file(nameUnits(temporary));
    directory.last_error = fe_none;
    return false;
  }
  directory.last_error = fe_none;
  directory.rename(nameUnits(temporary), nameUnits(file));
  if (directory.last_error != fe_none) {
    directory.last_error = fe_none;
    directory.delete_file(nameUnits(temporary));
    directory.last_error = fe_none;
    return false;
  }
  setModified(false);
  return true;
}

void FXVRegistry::openForReading(void*& handle, const FXUnicodeString& file) {
  handle = GetWorkingDirectory().open_file(nameUnits(file), false).release();
}

void FXVRegistry::openForWriting(void*& handle, const FXUnicodeString& file) {
  handle = GetWorkingDirectory().create_file(nameUnits(file), false, nullptr).release();
}

bool FXVRegistry::readLine(char* buffer, int32_t size, void* handle) {
  if (size <= 0) return false;
  auto& file = *static_cast<si_file*>(handle);
  int32_t count = 0;
  while (count < size - 1) {
    uint8_t byte = 0;
    uint32_t done = 0;
    file.read(&byte, 1, done);
    if (done < 1) noteError(file, kEndOfFile);
    if (file.last_error != 0) break;
    // CR LF reads as LF; a lone CR is dropped.
    if (byte == '\r') continue;
    buffer[count++] = char(byte);
    if (byte == '\n') break;
  }
  buffer[count] = '\0';
  return count > 0;
}

bool FXVRegistry::closeFile(void* handle, bool reading) {
  if (handle == nullptr) return true;
  if (reading) {
    delete static_cast<si_file*>(handle);
    return true;
  }
  auto* file = static_cast<o_file*>(handle);
  file->flush();
  const bool written = file->last_error == 0;
  delete file;
  return written;
}

bool FXVRegistry::writeText(const char* text, void* handle) {
  return writeBytes(handle, text, uint32_t(std::char_traits<char>::length(text)));
}

bool FXVRegistry::writeNewline(void* handle) {
  const char newline = '\n';
  return writeBytes(handle, &newline, 1);
}
