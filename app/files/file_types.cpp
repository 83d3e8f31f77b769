#include "app/files/file_types.h"

#include "app/files/file_browser_item.h"
#include "toolkit/text/wildcard.h"

bool FileType::appliesToItem(const FXVFileBrowserItem& item) const {
  int32_t kind = item.kind();
  bool fits = (kind == FXVFileBrowserItem::KindFile && (appliesTo & PlainFiles)) ||
              (kind == FXVFileBrowserItem::KindDirectory && (appliesTo & Directories)) ||
              (kind > FXVFileBrowserItem::KindDirectory && (appliesTo & OtherContainers));
  if (!fits) return false;
  FXUnicodeString name = item.targetName();
  return fxwildmatchlist(pattern, name.lower(), MatchNoEscape);
}
