// The file selector's tool commands: a new folder, a new file name, deleting the current file, and
// when their buttons are enabled.
#include <memory>

#include "app/files/file_browser.h"
#include "app/files/file_messages.h"
#include "app/files/file_selector.h"
#include "app/files/selector_icons.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/layout/packer.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_arg.h"
#include "widgets/dialogs/operation_dialog.h"

namespace {

enum : int32_t {
  kTextFolderLabel = 445,
  kTextNewFolderBanner = 609,
  kTextNewFolderTitle = 610,
  kTextDeleteBanner = 611,
  kTextDeleteQuestion = 612,
  kTextDeleteTitle = 613,
  kTextFolderNotMade = 766,
  kTextLocationNotWritable = 767,
  kTextNotDeleted = 771,
  kTextFolderNotWritable = 772,
  kTextNewFolderName = 1612,
};

constexpr uint32_t kDialogOptions = 0x320000;
constexpr uint32_t kDialogButtons = OperationAcceptButton | OperationCancelButton;
constexpr uint32_t kCentredOnOwner = 4;
constexpr uint32_t kIdEnable = 8;
constexpr uint32_t kIdDisable = 7;

// A name that names exactly one new entry of the directory: not empty, not "." or "..", and
// without a separator of that directory (or '/', which no file system here takes in a name).
bool isSingleEntryName(const FXUnicodeString& name, i_dir& directory) {
  if (name.empty()) return false;
  const std::u16string_view units(name.text(), size_t(name.length()));
  if (units == u"." || units == u"..") return false;
  for (char16_t unit : units)
    if (unit == u'/' || directory.is_separator(unit)) return false;
  return true;
}

void tellEnabled(FXObject* sender, FXObject* self, bool enabled) {
  if (sender != nullptr)
    sender->handle(self, fxsel(MsgCommand, enabled ? kIdEnable : kIdDisable), nullptr);
}

}  // namespace

bool FXVFileSelector::locationHoldsFiles() const {
  const FXVFileBrowserItem* location = locationFileItem();
  return location != nullptr && location->kind() >= FXVFileBrowserItem::KindDirectory;
}

int32_t FXVFileSelector::onUpdNewFolder(FXObject* sender, uint32_t, void*) {
  tellEnabled(sender, this, locationHoldsFiles());
  return 1;
}

int32_t FXVFileSelector::onUpdDelete(FXObject* sender, uint32_t, void*) {
  // A file just deleted keeps its kind: only an entry still there can be deleted.
  const FXVFileBrowserItem* current = browser->currentFileItem();
  tellEnabled(sender, this,
              current != nullptr && current->kind() == FXVFileBrowserItem::KindFile &&
                  current->exists());
  return 1;
}

bool FXVFileSelector::askFolderName(const FXUnicodeString& proposed, FXUnicodeString& name) {
  auto* dialog = new FXVOperationDialog(this, fxcataloguetext(kTextNewFolderTitle),
                                        fxcataloguetext(kTextNewFolderBanner),
                                        selectorIcon(getApp(), SelectorIcon::Folder32),
                                        kDialogOptions);
  auto* row = new FXHorizontalFrame(dialog->getContentFrame(), 0x400, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FXLabel(row, fxcataloguetext(kTextFolderLabel), nullptr, 0x100000, 0, 0, 0, 0, 2, 2, 2, 2);
  auto* field = new FXTextField(row, 20, nullptr, 0, 0x1000, 0, 0, 0, 0, 2, 2, 2, 2);
  field->setText(proposed);
  dialog->build(kDialogButtons, OperationAcceptButton);
  const bool accepted = dialog->execute(kCentredOnOwner) != 0;
  if (accepted) name = field->getText();
  delete dialog;
  return accepted;
}

int32_t FXVFileSelector::newFolderFailed(const FXUnicodeString& name,
                                         const FXUnicodeString& location) {
  showFileMessage(this, browser->getApp(), FileMessageError, kTextFolderNotMade, {name, location});
  return 0;
}

int32_t FXVFileSelector::onCmdNewFolder(FXObject*, uint32_t, void*) {
  const FXVBrowserItem* shown = browser->getLocation();
  const FXUnicodeString locationText = shown != nullptr ? browser->itemText(shown) : FXUnicodeString();
  FXUnicodeString name = fxcataloguetext(kTextNewFolderName);
  FXVFileBrowserItem* location = locationFileItem();
  std::unique_ptr<i_dir> writable;
  if (location != nullptr) {
    i_dir* dir = location->getDir();
    writable = dir != nullptr ? dir->open_self() : nullptr;
    if (writable == nullptr) {
      showFileMessage(this, browser->getApp(), FileMessageError, kTextLocationNotWritable,
                      {locationText});
      return 0;
    }
  }
  std::unique_ptr<FXVFileBrowserItem> proposed(makeUniqueItem(name, FXUnicodeString(), nullptr));
  if (proposed == nullptr || writable == nullptr) return newFolderFailed(name, locationText);
  if (!askFolderName(proposed->text(), name)) return 1;
  auto* out = dynamic_cast<o_dir*>(writable.get());
  // Only a name of one new entry reaches the file layer: "a/b" or ".." would make or name
  // another folder than the one the user sees asked for.
  if (out == nullptr || !isSingleEntryName(name, *writable)) return newFolderFailed(name, locationText);
  out->make_dir(name.text(), nullptr);
  if (writable->last_error != 0) return newFolderFailed(name, locationText);
  // The location may have moved while the dialog ran: the folder is looked up where it was made.
  std::unique_ptr<i_dir> made = writable->open_dir(name.text());
  if (made != nullptr) browser->setLocationDir(made.get(), true);
  if (const FXVBrowserItem* now = browser->getLocation()) browser->selectItem(now, 0, 0, true);
  browser->changed(0x11);
  return 1;
}

int32_t FXVFileSelector::onCmdNewFile(FXObject*, uint32_t, void*) {
  if (const FXVFileBrowserItem* current = browser->currentFileItem()) {
    const bool container = current->kind() >= FXVFileBrowserItem::KindDirectory;
    const int32_t raw = current->rawKind();
    const bool link = raw == FXVFileBrowserItem::KindLink || raw == FXVFileBrowserItem::KindLinkOther;
    if (link && container) {
      if (const FXVFileBrowserItem* target = current->linkTarget())
        browser->setLocation(target, true);
    }
  }
  std::unique_ptr<FXVFileBrowserItem> proposed(proposeNewItem(nullptr));
  if (proposed != nullptr) browser->selectItem(proposed.get(), 0, 0, true);
  return 1;
}

bool FXVFileSelector::askDelete(const FXUnicodeString& shownText) {
  auto* dialog = new FXVOperationDialog(this, fxcataloguetext(kTextDeleteTitle),
                                        fxcataloguetext(kTextDeleteBanner),
                                        selectorIcon(getApp(), SelectorIcon::Delete32),
                                        kDialogOptions);
  MessageArg argument(shownText);
  new FXLabel(dialog->getContentFrame(),
              formatMessage(fxcataloguetext(kTextDeleteQuestion), &argument, 1), nullptr, 0x8480,
              0, 0, 0, 0, 2, 2, 2, 2);
  dialog->build(kDialogButtons, OperationAcceptButton);
  const bool accepted = dialog->execute(kCentredOnOwner) != 0;
  delete dialog;
  return accepted;
}

int32_t FXVFileSelector::onCmdDelete(FXObject*, uint32_t, void*) {
  FXVelmoraApp* application = browser->getApp();
  const FXVBrowserItem* current = browser->getCurrentItem();
  const FXUnicodeString shownText = current != nullptr ? browser->itemText(current) : FXUnicodeString();
  FXVFileBrowserItem* item = browser->currentFileItem();
  if (item == nullptr) {
    showFileMessage(this, application, FileMessageError, kTextNotDeleted, {shownText});
    return 0;
  }
  // The entry itself goes, in the folder that lists it: for a link that is the link, never the
  // file it points to.
  i_dir* folder = item->getParentDir();
  std::unique_ptr<i_dir> writable = folder != nullptr ? folder->open_self() : nullptr;
  auto* out = dynamic_cast<o_dir*>(writable.get());
  if (out == nullptr) {
    showFileMessage(this, application, FileMessageError, kTextFolderNotWritable, {shownText});
    return 0;
  }
  if (!askDelete(shownText)) return 1;
  out->delete_file(item->rawName().text());
  if (writable->last_error == 0) {
    item->refresh();
    browser->makeCurrent(item, true);
    browser->changed(0x11);
    return 1;
  }
  showFileMessage(this, application, FileMessageError, kTextNotDeleted, {shownText});
  return 0;
}
