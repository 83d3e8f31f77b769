#pragma once
// The value types a file browser keeps in lists: a file type (a name pattern with its icons and
// preview factory) and a name filter (a file-dialog filter line and its patterns).

#include <cstdint>
#include <vector>

#include "toolkit/text/unicode_string.h"

class FXIcon;
class FXVBrowser;
class FXVFileBrowserItem;
class FXVPreview;
class FXVPreviewPanel;

// Makes the preview pane for the browser's current item inside the preview panel (the preview
// framework's factory form; the browser is the file browser).
using FilePreviewFactory = FXVPreview* (*)(FXVPreviewPanel* panel, FXVBrowser* browser);

// The default preview factory and the directory preview's (app/files/file_preview.h).
FXVPreview* makeDefaultFilePreview(FXVPreviewPanel* panel, FXVBrowser* browser);
FXVPreview* makeDirPreview(FXVPreviewPanel* panel, FXVBrowser* browser);

struct FileType {
  // What a type applies to.
  enum : uint32_t {
    PlainFiles = 0x1,
    Directories = 0x2,
    OtherContainers = 0x4,
  };

  FXUnicodeString pattern;  // a wildcard list
  FXIcon* icon = nullptr;   // not owned; null: the kind's icon
  FXIcon* openIcon = nullptr;
  FilePreviewFactory previewFactory = makeDefaultFilePreview;
  uint32_t appliesTo = PlainFiles;

  // Whether the type applies to an item of this kind (looked up, through links) and name.
  bool appliesToItem(const FXVFileBrowserItem& item) const;
};

struct FileFilter {
  FileFilter() = default;
  // From a filter line such as "Archives (*.vov; *.VOV2;)".
  explicit FileFilter(const FXUnicodeString& text);

  FXUnicodeString description;
  std::vector<FXUnicodeString> patterns;  // upper case
  FXUnicodeString defaultExtension;
};
