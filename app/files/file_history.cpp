// The path history in the application's settings registry.
#include "app/files/file_history.h"

#include "app/files/file_browser.h"
#include "appframe/velmora_app.h"
#include "toolkit/io/registry.h"
#include "toolkit/io/settings.h"

namespace {

FXUnicodeString keyOf(int32_t index) {
  FXUnicodeString key;
  key.formatWide(L"%d", index);
  return key;
}

}  // namespace

void addFileHistory(std::list<FXUnicodeString>& history, const FXUnicodeString& path) {
  history.remove(path);
  history.push_front(path);
}

void saveFileHistory(FXSettings& settings, const FXUnicodeString& section,
                     const std::list<FXUnicodeString>& history) {
  settings.deleteSection(section);
  int32_t index = 0;
  for (auto entry = history.begin(); entry != history.end() && index < kFileHistorySaved;
       ++entry, ++index) {
    settings.writeStringEntry(section, keyOf(index), *entry);
  }
}

void loadFileHistory(const FXSettings& settings, const FXUnicodeString& section,
                     std::list<FXUnicodeString>& history) {
  for (int32_t index = 0;; ++index) {
    FXUnicodeString key = keyOf(index);
    if (!settings.existingEntry(section, key)) return;
    FXUnicodeString value = settings.readStringEntry(section, key);
    history.remove(value);
    history.push_back(value);
  }
}

void FXVFileBrowser::setHistorySection(const FXUnicodeString& name) { historySection = name; }

void FXVFileBrowser::addHistory(const FXUnicodeString& path) { addFileHistory(history, path); }

void FXVFileBrowser::addCurrentToHistory() {
  if (const FXVFileBrowserItem* item = currentFileItem()) addHistory(item->description());
}

void FXVFileBrowser::saveHistory() {
  if (historySection.empty() || app == nullptr || app->getRegistry() == nullptr) return;
  saveFileHistory(*app->getRegistry(), historySection, history);
}

void FXVFileBrowser::loadHistory() {
  if (historySection.empty() || app == nullptr || app->getRegistry() == nullptr) return;
  loadFileHistory(*app->getRegistry(), historySection, history);
}
