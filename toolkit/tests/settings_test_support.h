#pragma once
// Helpers of the settings tests: a database whose files are strings in memory (read as fgets
// reads, in pieces of the buffer's size), and a sorted one-line view of a database's entries, so
// that tests compare content and not the dictionary's slot order.

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "toolkit/io/settings.h"
#include "toolkit/tests/string_test_support.h"

namespace fxtest {

class MemorySettings : public FXSettings {
 public:
  std::map<std::string, std::string> files;
  bool refuseOpen = false;
  bool failWrites = false;
  bool failClose = false;
  int opens = 0;

 protected:
  struct Open {
    std::string name;
    std::string text;
    size_t at = 0;
  };

  void openForReading(void*& handle, const FXUnicodeString& file) override {
    const auto found = files.find(utf8(file));
    handle = found == files.end() ? nullptr : new Open{found->first, found->second};
  }
  void openForWriting(void*& handle, const FXUnicodeString& file) override {
    handle = refuseOpen ? nullptr : new Open{utf8(file), std::string()};
    if (handle != nullptr) ++opens;
  }
  bool readLine(char* buffer, int32_t size, void* handle) override {
    Open& open = *static_cast<Open*>(handle);
    if (open.at >= open.text.size() || size < 2) return false;
    size_t end = open.text.find('\n', open.at);
    end = end == std::string::npos ? open.text.size() : end + 1;
    end = std::min(end, open.at + size_t(size - 1));
    std::memcpy(buffer, open.text.data() + open.at, end - open.at);
    buffer[end - open.at] = 0;
    open.at = end;
    return true;
  }
  bool closeFile(void* handle, bool reading) override {
    Open* open = static_cast<Open*>(handle);
    if (!reading) files[open->name] = open->text;
    delete open;
    return !failClose;
  }
  bool writeText(const char* text, void* handle) override {
    static_cast<Open*>(handle)->text += text;
    return !failWrites;
  }
  bool writeNewline(void* handle) override {
    static_cast<Open*>(handle)->text += '\n';
    return !failWrites;
  }
};

// "SECTION.KEY=value" of every entry, sorted, joined by blanks; marked entries end in "*" when
// `marks` is asked for.
inline std::string Contents(const FXSettings& settings, bool marks = false) {
  std::vector<std::string> lines;
  for (int32_t slot = settings.firstUsed(); slot < settings.size();
       slot = settings.nextUsed(slot)) {
    const auto* entries = static_cast<const FXStringDict*>(settings.data(slot));
    for (int32_t entry = entries->firstUsed(); entry < entries->size();
         entry = entries->nextUsed(entry)) {
      std::string line =
          utf8(settings.key(slot)) + "." + utf8(entries->key(entry)) + "=" +
          utf8(FXUnicodeString::fromUtf16(static_cast<const char16_t*>(entries->data(entry))));
      if (marks && entries->mark(entry)) line += "*";
      lines.push_back(line);
    }
  }
  std::sort(lines.begin(), lines.end());
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
  return joined;
}

}  // namespace fxtest
