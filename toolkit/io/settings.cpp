#include "toolkit/io/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "core/device_guard.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/io/file_native.h"
#include "toolkit/io/file_wrappers.h"

FXSettings::FXSettings() = default;

// The base's destructor would reach only its own discardData: the sections are freed here.
FXSettings::~FXSettings() { clearTable(); }

void* FXSettings::storeData(const void*) { return new FXStringDict; }

void FXSettings::discardData(void* data) { delete static_cast<FXStringDict*>(data); }

void FXSettings::openForReading(void*& handle, const FXUnicodeString& file) {
  handle = fxfopen(file, "r");
}

// Writing goes through the device guard, like every other write of the program: a file name that
// turns out to be a block device is refused, not truncated.
void FXSettings::openForWriting(void*& handle, const FXUnicodeString& file) {
  handle = nullptr;
  const int descriptor = Processor::GuardedOpen(fxnative::encode(file).c_str(),
                                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return;
  handle = ::fdopen(descriptor, "w");
  if (handle == nullptr) ::close(descriptor);
}

bool FXSettings::readLine(char* buffer, int32_t size, void* handle) {
  return std::fgets(buffer, size, static_cast<FILE*>(handle)) != nullptr;
}

// A written file is synced before it is closed: the registry renames it over the old settings
// next, and a rename that reaches the disk before the data would leave an empty file after a
// crash.
bool FXSettings::closeFile(void* handle, bool reading) {
  FILE* stream = static_cast<FILE*>(handle);
  if (stream == nullptr) return true;
  bool written = true;
  if (!reading) {
    written = std::fflush(stream) == 0 && !std::ferror(stream) && ::fsync(fileno(stream)) == 0;
  }
  return std::fclose(stream) == 0 && written;
}

bool FXSettings::writeText(const char* text, void* handle) {
  return std::fputs(text, static_cast<FILE*>(handle)) >= 0;
}

bool FXSettings::writeNewline(void* handle) {
  return std::fputc('\n', static_cast<FILE*>(handle)) != EOF;
}

namespace {

void checkSection(const char* operation, const FXUnicodeString& section) {
  if (section.empty()) fxfatal("FXSettings::%s: NULL section argument.\n", operation);
}

void checkArguments(const char* operation, const FXUnicodeString& section,
                    const FXUnicodeString& key) {
  checkSection(operation, section);
  if (key.empty()) fxfatal("FXSettings::%s: NULL key argument.\n", operation);
}

}  // namespace

FXStringDict* FXSettings::sectionOf(const FXUnicodeString& section) const {
  return static_cast<FXStringDict*>(find(section));
}

FXStringDict* FXSettings::makeSection(const FXUnicodeString& section) {
  return static_cast<FXStringDict*>(insert(section, nullptr, false));
}

const char16_t* FXSettings::entryText(const char* operation, const FXUnicodeString& section,
                                      const FXUnicodeString& key) const {
  checkArguments(operation, section, key);
  const FXStringDict* entries = sectionOf(section);
  if (entries == nullptr) return nullptr;
  return static_cast<const char16_t*>(entries->find(key));
}

bool FXSettings::storeEntry(const char* operation, const FXUnicodeString& section,
                            const FXUnicodeString& key, const FXUnicodeString& value) {
  checkArguments(operation, section, key);
  const char16_t* text = value.text();
  makeSection(section)->replace(key, text != nullptr ? text : u"", true);
  modified = true;
  return true;
}

FXUnicodeString FXSettings::readStringEntry(const FXUnicodeString& section,
                                            const FXUnicodeString& key,
                                            const FXUnicodeString& defaultText) const {
  const char16_t* text = entryText("readStringEntry", section, key);
  return text != nullptr ? FXUnicodeString::fromUtf16(text) : defaultText;
}

bool FXSettings::writeStringEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                                  const FXUnicodeString& value) {
  return storeEntry("writeStringEntry", section, key, value);
}

bool FXSettings::deleteEntry(const FXUnicodeString& section, const FXUnicodeString& key) {
  checkArguments("deleteEntry", section, key);
  makeSection(section)->remove(key);
  modified = true;
  return true;
}

bool FXSettings::deleteSection(const FXUnicodeString& section) {
  checkSection("deleteSection", section);
  remove(section);
  modified = true;
  return true;
}

bool FXSettings::clearAll() {
  clearTable();
  modified = true;
  return true;
}

bool FXSettings::existingSection(const FXUnicodeString& section) const {
  checkSection("existingSection", section);
  return sectionOf(section) != nullptr;
}

bool FXSettings::existingEntry(const FXUnicodeString& section, const FXUnicodeString& key) const {
  return entryText("existingEntry", section, key) != nullptr;
}
