// The kind mask, the name filters and the direct listing.
#include "app/files/file_browser.h"

FXVFileBrowserItem* FXVFileBrowser::nextEntry(bool) { return nullptr; }
bool FXVFileBrowser::acceptEntry(i_dir*, i_dir::iterator*) { return true; }
bool FXVFileBrowser::acceptCurrent(FXVBrowserIterator*) { return true; }
bool FXVFileBrowser::acceptItem(const FXVBrowserItem*) { return true; }
int32_t FXVFileBrowser::setFilters(const FXUnicodeString&) { return 1; }
