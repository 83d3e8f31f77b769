// The path history in the settings registry.
#include "app/files/file_browser.h"

void FXVFileBrowser::setHistorySection(const FXUnicodeString& name) { historySection = name; }
void FXVFileBrowser::addHistory(const FXUnicodeString&) {}
void FXVFileBrowser::addCurrentToHistory() {}
void FXVFileBrowser::saveHistory() {}
void FXVFileBrowser::loadHistory() {}
