// Any bytes read as a settings file through memory-backed file hooks, marked. Every entry is read
// back through the typed readers; the database is then written and the written text read into a
// second database, which must hold exactly the same entries: what the writer writes, the reader
// must take back unchanged. The same bytes read through the program's registry, whose line
// reader drops carriage returns, must give the entries of the bytes without them.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "appframe/velmora_registry.h"
#include "files/file_object.h"
#include "fuzz/fuzz_support.h"
#include "toolkit/io/settings.h"

namespace {

class MemorySettings : public FXSettings {
 public:
  explicit MemorySettings(std::string input) : input(std::move(input)) {}
  std::string output;

 protected:
  struct Reading {
    const std::string* text;
    size_t at = 0;
  };
  void openForReading(void*& handle, const FXUnicodeString&) override {
    handle = new Reading{&input};
  }
  void openForWriting(void*& handle, const FXUnicodeString&) override {
    output.clear();
    handle = &output;
  }
  // As fgets: up to size - 1 bytes, through the line feed.
  bool readLine(char* buffer, int32_t size, void* handle) override {
    Reading& reading = *static_cast<Reading*>(handle);
    const std::string& text = *reading.text;
    if (reading.at >= text.size()) return false;
    size_t end = text.find('\n', reading.at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (end - reading.at > size_t(size - 1)) end = reading.at + size_t(size - 1);
    std::memcpy(buffer, text.data() + reading.at, end - reading.at);
    buffer[end - reading.at] = 0;
    reading.at = end;
    return true;
  }
  bool closeFile(void* handle, bool reading) override {
    if (reading) delete static_cast<Reading*>(handle);
    return true;
  }
  bool writeText(const char* text, void* handle) override {
    static_cast<std::string*>(handle)->append(text);
    return true;
  }
  bool writeNewline(void* handle) override {
    static_cast<std::string*>(handle)->push_back('\n');
    return true;
  }

 private:
  std::string input;
};

// The registry's own line reader over bytes in memory.
class MemoryRegistry : public FXVRegistry {
 public:
  explicit MemoryRegistry(std::string input)
      : FXVRegistry(FXUnicodeString(), FXUnicodeString()), input(std::move(input)) {}

 protected:
  class Bytes : public si_file {
   public:
    explicit Bytes(const std::string& text) : text(text) {}
    void read(void* buffer, uint32_t length, uint32_t& done) override {
      done = uint32_t(std::min<size_t>(length, text.size() - at));
      std::memcpy(buffer, text.data() + at, done);
      at += done;
    }
    uint64_t rewind() override { return at = 0; }
    uint64_t get_size() override { return text.size(); }

   private:
    const std::string& text;
    size_t at = 0;
  };
  void openForReading(void*& handle, const FXUnicodeString&) override {
    handle = static_cast<si_file*>(new Bytes(input));
  }

 private:
  std::string input;
};

using Entries = std::map<std::pair<std::u16string, std::u16string>, std::u16string>;

std::u16string units(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

Entries entriesOf(const FXSettings& settings) {
  Entries entries;
  for (int32_t slot = settings.firstUsed(); slot < settings.size();
       slot = settings.nextUsed(slot)) {
    const auto* section = static_cast<const FXStringDict*>(settings.data(slot));
    for (int32_t entry = section->firstUsed(); entry < section->size();
         entry = section->nextUsed(entry)) {
      const FXUnicodeString& sectionName = settings.key(slot);
      const FXUnicodeString& key = section->key(entry);
      settings.readIntEntry(sectionName, key);
      settings.readUnsignedEntry(sectionName, key);
      settings.readRealEntry(sectionName, key);
      settings.readColorEntry(sectionName, key);
      entries[{units(sectionName), units(key)}] =
          static_cast<const char16_t*>(section->data(entry));
    }
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FXUnicodeString name = FXUnicodeString::fromUtf16(u"fuzz.ini");
  MemorySettings settings(std::string(reinterpret_cast<const char*>(data), size));
  settings.readTextFile(name, true);
  const Entries read = entriesOf(settings);
  settings.writeTextFile(name);
  MemorySettings again(settings.output);
  again.readTextFile(name, true);
  if (entriesOf(again) != read) __builtin_trap();

  std::string withoutReturns(reinterpret_cast<const char*>(data), size);
  std::erase(withoutReturns, '\r');
  MemorySettings plain(withoutReturns);
  plain.readTextFile(name, true);
  MemoryRegistry registry(std::string(reinterpret_cast<const char*>(data), size));
  registry.read();
  if (entriesOf(registry) != entriesOf(plain)) __builtin_trap();
  fuzz::ResetGlobals();
  return 0;
}
