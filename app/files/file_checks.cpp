// The check of a file chosen in a file dialog, with its messages.
#include "app/files/file_checks.h"

#include <cstdio>

#include "app/files/file_browser.h"
#include "app/files/file_messages.h"
#include "appframe/velmora_app.h"
#include "core/random_bytes.h"
#include "files/dir_object.h"

namespace {

enum : uint32_t { kErrorBox = FileMessageError, kQuestionBox = FileMessageQuestion };
enum : int32_t {
  kTextBadName = 791,
  kTextWriteProtected = 776,
  kTextCannotOpenFolder = 818,
  kTextReplace = 899,
};
// The answer that accepts the replace question.
constexpr uint32_t kAnswerYes = 0x4;
// Short names that FAT takes without long-name entries: "~VLM" + 4 hex digits + ".TMP".
constexpr int32_t kNameTries = 8;

void makeProbeName(char16_t (&name)[13], int32_t attempt) {
  uint16_t salt = static_cast<uint16_t>(attempt * 0x9e37u);
  uint16_t random = 0;
  if (Processor::ReadRandomBytes(&random, sizeof random)) salt ^= random;
  char text[13];
  std::snprintf(text, sizeof text, "~VLM%04X.TMP", unsigned(salt));
  for (int32_t i = 0; i < 13; ++i) name[i] = static_cast<char16_t>(text[i]);
}

// Creating a name that exists would truncate it, so a name is used only when no entry has it.
bool nameIsFree(i_dir& directory, const char16_t* name) {
  bool free = directory.iterate_at(name) == nullptr;
  directory.last_error = 0;
  return free;
}

uint32_t showBox(FXWindow* owner, FXVelmoraApp* application, uint32_t kind, int32_t slot,
                 const FXUnicodeString& argument) {
  return showFileMessage(owner, application, kind, slot, {argument});
}

bool isRemovableMedia(int32_t kind) {
  return kind == FXVFileBrowserItem::KindFloppy || kind == FXVFileBrowserItem::KindRemovable ||
         kind == FXVFileBrowserItem::KindCdrom || kind == FXVFileBrowserItem::KindRecorder;
}

}  // namespace

int32_t probeDirectoryWritable(i_dir& directory) {
  auto* writable = dynamic_cast<o_dir*>(&directory);
  if (writable == nullptr) return fe_not_supported;
  for (int32_t attempt = 0; attempt < kNameTries; ++attempt) {
    char16_t name[13];
    makeProbeName(name, attempt);
    if (!nameIsFree(directory, name)) continue;
    auto file = writable->create_file(name, false, nullptr);
    int32_t error = writable->last_error;
    writable->last_error = 0;
    if (file == nullptr) return error != 0 ? error : fe_cannot_create;
    file.reset();
    writable->delete_file(name);
    writable->last_error = 0;
    return 0;
  }
  return fe_exists;
}

int32_t FXVFileBrowser::validateCurrentFile(FXWindow* owner, uint32_t flags) {
  FXVFileBrowserItem* item = currentFileItem();
  if (item == nullptr) return 0;
  if (item->targetName().empty()) {
    showBox(owner, app, kErrorBox, kTextBadName, item->description());
    return 0;
  }
  i_dir* dir = item->targetDir();
  std::unique_ptr<i_dir> self = dir != nullptr ? dir->open_self() : nullptr;
  if (self == nullptr) {
    FXUnicodeString name;
    if (dir != nullptr) {
      FXVFileBrowserItem folder(dir);
      name = itemText(&folder);
    }
    showBox(owner, app, kErrorBox, kTextCannotOpenFolder, name);
    return 0;
  }
  item->refresh();
  if (item->exists()) {
    if (!item->isPlainFile()) return 0;
    if ((flags & ValidateAskReplace) == 0) return 1;
    uint32_t answer = showBox(owner, app, kQuestionBox, kTextReplace, item->description());
    return answer == kAnswerYes ? 1 : 0;
  }
  if ((flags & ValidateNewFile) != 0 || isRemovableMedia(self->kind())) return 1;
  // The chosen name itself is never created here: a failed lookup must not cost its contents.
  int32_t error = probeDirectoryWritable(*self);
  if (error == 0) return 1;
  showBox(owner, app, kErrorBox, error == fe_write_protected ? kTextWriteProtected : kTextBadName,
          item->description());
  return 0;
}
