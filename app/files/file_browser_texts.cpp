// Display names and type texts of file items, from the catalogue.
#include "app/files/file_browser.h"

#include <map>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "app/files/quiet_logon.h"
#include "core/message_catalogue.h"
#include "files/dir_kind.h"
#include "files/posix_dir.h"
#include "widgets/dialogs/message_arg.h"

namespace {

FXUnicodeString catalogue(int slot) { return FXUnicodeString::fromUtf16(CatalogText(slot)); }

// Kinds whose display name and type text are catalogue texts (0: the name is kept; -1: no type).
struct KindTexts {
  int32_t kind;
  int name;
  int type;
};
constexpr KindTexts kKindTexts[] = {
    {1, 0, 878},     {2, 0, 873},     {3, 0, 884},       {4, 0, 906},     {5, 0, 907},
    {6, 0, 905},     {128, 0, 880},   {129, 887, 888},   {130, 903, 904}, {131, 0, 886},
    {132, 0, 902},   {133, 875, 876}, {134, 875, 877},   {136, 0, 900},   {138, 1546, -1},
    {139, 891, -1},  {140, 0, 895},   {141, 0, 890},     {142, 0, 894},
};

const KindTexts* textsOf(int32_t kind) {
  for (const KindTexts& row : kKindTexts)
    if (row.kind == kind) return &row;
  return nullptr;
}

// The entry's own display name, as its directory reports it. A local folder shows every entry
// by its name: asking the folder again would cost a look-up of the entry per item.
FXUnicodeString entryDisplayName(const FXVFileBrowserItem& item) {
  i_dir* dir = item.getParentDir();
  if (dir == nullptr) return {};
  using Item = FXVFileBrowserItem;
  const bool link = item.rawKind() == Item::KindLink || item.rawKind() == Item::KindLinkOther;
  if (typeid(*dir) == typeid(posix_dir) && !link && (item.getFlags() & Item::FlagFound))
    return item.rawName();
  QuietLogon quiet;
  std::unique_ptr<i_dir::iterator> entry;
  if (item.identifier() != nullptr) entry = dir->iterate_at_id(*item.identifier());
  else entry = dir->iterate_at(item.rawName().text());
  dir->last_error = 0;
  if (entry == nullptr || entry->last_error != 0) return {};
  return FXUnicodeString::fromUtf16(entry->get_display_name());
}

FXUnicodeString volumeLabel(const FXVFileBrowserItem& item) {
  char16_t label[128] = {};
  if (i_dir* dir = item.targetDir()) dir->get_label(label, 128);
  return FXUnicodeString::fromUtf16(label);
}

// The argument: the extension in capitals, its dot left out.
FXUnicodeString formatTypeText(const FXUnicodeString& pattern, const FXUnicodeString& extension) {
  FXUnicodeString shown = extension.mid(1, extension.length() - 1);
  MessageArg argument(shown.upper());
  return formatMessage(pattern, &argument, 1);
}

std::u16string_view unitsOf(const FXUnicodeString& text) {
  return std::u16string_view(text.array(), size_t(text.length()));
}

// A large folder holds a few extensions many times over, and formatting builds a message format
// each time: each thread keeps the texts it made, by pattern and extension as the item gives
// it, which answer as making them afresh. Bounded: a folder of ever new extensions starts the
// table over. A run of one extension, the usual case, is matched on the name's own units, so it
// costs no text of its own.
FXUnicodeString fileTypeText(const FXVFileBrowserItem& item) {
  using Key = std::pair<FXUnicodeString, FXUnicodeString>;
  constexpr size_t kKept = 256;
  thread_local std::map<Key, FXUnicodeString> kept;
  thread_local const std::pair<const Key, FXUnicodeString>* last = nullptr;
  const FXUnicodeString name = item.targetName();
  const std::u16string_view units = FXVFileBrowserItem::extensionOf(name);
  // A name without an extension is a "File".
  if (units.size() <= 1) return catalogue(911);
  // The run's pattern is compared on the catalogue's own units: no text made per entry.
  const char16_t* patternUnits = CatalogText(901);
  const std::u16string_view patternView =
      patternUnits != nullptr ? std::u16string_view(patternUnits) : std::u16string_view();
  if (last != nullptr && unitsOf(last->first.second) == units &&
      unitsOf(last->first.first) == patternView)
    return last->second;
  const FXUnicodeString pattern = catalogue(901);
  FXUnicodeString extension = FXUnicodeString::fromUtf16N(units.data(), int32_t(units.size()));
  auto found = kept.find(Key(pattern, extension));
  if (found == kept.end()) {
    if (kept.size() >= kKept) {
      kept.clear();
      last = nullptr;
    }
    FXUnicodeString text = formatTypeText(pattern, extension);
    found = kept.emplace(Key(pattern, std::move(extension)), std::move(text)).first;
  }
  last = &*found;
  return found->second;
}

FXUnicodeString withName(const FXUnicodeString& shown, const FXUnicodeString& name) {
  FXUnicodeString text = shown;
  text += FXUnicodeString::fromUtf16(u" (");
  text += name;
  text += FXUnicodeString::fromUtf16(u")");
  return text;
}

}  // namespace

bool FXVFileBrowser::fillDisplayInfo(const FXVBrowserItem* item) {
  const FXVFileBrowserItem* file = asFileItem(item);
  if (file == nullptr) return true;
  int32_t kind = file->kind();
  FXVFileBrowserItem::DisplayInfo info;
  FXUnicodeString& name = info.displayName;
  name = entryDisplayName(*file);
  // An entry its directory does not describe (the computer, a root) shows its own name.
  if (name.empty()) name = file->targetName();
  if (kind == dk_workgroup || kind == dk_host) name.title();
  // No row names a plain file.
  const KindTexts* texts = kind == et_regular ? nullptr : textsOf(kind);
  if (kind == et_regular) {
    info.typeText = fileTypeText(*file);
  } else if (texts == nullptr) {
    info.typeText = catalogue(910);
  } else if (texts->type > 0) {
    info.typeText = catalogue(texts->type);
  }
  if (texts != nullptr && texts->name > 0) name = catalogue(texts->name);
  if (kind == dk_local) {
    name = volumeLabel(*file);
    if (name.empty()) name = catalogue(885);
  }
  if (kind == dk_host) {
    FXUnicodeString label = volumeLabel(*file);
    if (!label.empty()) name = withName(label, name);
  }
  if ((kind >= dk_floppy && kind <= dk_local) || kind == dk_cdrom || kind == dk_cd_recorder)
    name = withName(name, file->targetName());
  file->setDisplayInfo(std::move(info));
  return true;
}

FXUnicodeString FXVFileBrowser::getItemText(const FXVBrowserItem* item) {
  const FXVFileBrowserItem* file = asFileItem(item);
  if (file == nullptr) return FXVBrowser::getItemText(item);
  if (file->getDisplayInfo() == nullptr) fillDisplayInfo(file);
  return file->getDisplayInfo()->displayName;
}

FXUnicodeString FXVFileBrowser::typeText(const FXVBrowserItem* item) {
  const FXVFileBrowserItem* file = asFileItem(item);
  if (file == nullptr) return {};
  if (file->getDisplayInfo() == nullptr) fillDisplayInfo(file);
  return file->getDisplayInfo()->typeText;
}
