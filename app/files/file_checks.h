#pragma once
// The writability probe behind the file dialogs' check of a chosen file
// (FXVFileBrowser::validateCurrentFile). Any thread.

#include <cstdint>

class i_dir;

// Flags of FXVFileBrowser::validateCurrentFile.
enum : uint32_t {
  ValidateNewFile = 0x1,     // a file that does not exist may be chosen
  ValidateAskReplace = 0x2,  // ask before an existing file is overwritten
};

// Whether a new file can be made in the directory, tested without touching any existing entry:
// a fresh name that no entry has is created and deleted again. Answers 0, or the file layer's
// error code of the failed create (14 when the directory has no writable side).
int32_t probeDirectoryWritable(i_dir& directory);

class FXUnicodeString;
class FXVBrowserItem;
class FXVFileBrowser;
class FXVFileBrowserItem;

// The item of the deepest directory that the path names below `from` (everything up to its last
// separator), with `rest` set to the part after it; null when that directory does not open. The
// caller owns the item. Touches the file layer: GUI thread or a worker holding the browser.
FXVFileBrowserItem* resolveTypedPath(FXVFileBrowser& browser, const FXVBrowserItem* from,
                                     const FXUnicodeString& path, FXUnicodeString& rest);
