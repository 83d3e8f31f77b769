// The file selector's frames, its time as the browser's listener and target, the accept button's
// state and the accept and cancel reports.
#include "app/files/file_selector.h"

#include "app/browsing/dir_tree_list.h"
#include "app/files/file_browser.h"
#include "app/files/file_checks.h"
#include "app/files/file_messages.h"
#include "app/files/file_name_field.h"
#include "app/files/file_name_filter.h"
#include "app/files/file_preview.h"
#include "app/files/selector_icons.h"
#include "appframe/shell/explorer_button.h"
#include "appframe/shell/explorer_toolbar.h"
#include "appframe/shell/explorer_toolbar_panel.h"
#include "appframe/velmora_app.h"
#include "mounting/computer_entry.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/io/registry.h"
#include "toolkit/layout/matrix.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/splitter.h"
#include "toolkit/text/catalogue_text.h"

namespace {

using Selector = FXVFileSelector;

enum : int32_t {
  kTextNameLabel = 243,
  kTextFilterLabel = 244,
  kTextCancel = 267,
  kTextNewFolderButton = 274,
  kTextNewFileButton = 275,
  kTextDeleteButton = 276,
  kTextAccept = 300,
  kTextFolderChosen = 792,
};

constexpr uint32_t kFillBoth = 0xc00;
constexpr uint32_t kLayoutFlag = 0x20;
constexpr uint32_t kTreeOptions = 0x12300c00;
constexpr uint32_t kNameFieldOptions = 0x80001421;
constexpr uint32_t kFilterOptions = 0x101401;
constexpr uint32_t kSelectorLabelOptions = 0x100000;
constexpr uint32_t kExplorerButtonOptions = 0x2000000;
constexpr uint32_t kAcceptOptions = 0x4106400;
constexpr uint32_t kCancelOptions = 0x106400;

const FXMapEntry kSelectorMap[] = {
    fxmapentry<&Selector::onBrowserChanged>(MsgChanged, Selector::ID_BROWSER),
    fxmapentry<&Selector::onCmdNewFolder>(MsgCommand, Selector::ID_NEW_FOLDER),
    fxmapentry<&Selector::onUpdNewFolder>(MsgUpdate, Selector::ID_NEW_FOLDER),
    fxmapentry<&Selector::onCmdDelete>(MsgCommand, Selector::ID_DELETE),
    fxmapentry<&Selector::onUpdDelete>(MsgUpdate, Selector::ID_DELETE),
    fxmapentry<&Selector::onCmdNewFile>(MsgCommand, Selector::ID_NEW_FILE),
    fxmapentry<&Selector::onUpdNewFolder>(MsgUpdate, Selector::ID_NEW_FILE),
    fxmapentry<&Selector::onCmdAccept>(MsgCommand, Selector::ID_ACCEPT),
    fxmapentry<&Selector::onCmdCancel>(MsgCommand, Selector::ID_CANCEL),
};

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// The third TAB-separated field of a text, or empty.
FXUnicodeString thirdField(const FXUnicodeString& whole) {
  int32_t start = 0;
  for (int field = 0; field < 2; ++field) {
    while (start < whole.length() && whole.unitAt(start) != u'\t') ++start;
    if (start == whole.length()) return {};
    ++start;
  }
  int32_t end = start;
  while (end < whole.length() && whole.unitAt(end) != u'\t') ++end;
  return whole.mid(start, end - start);
}

}  // namespace

FX_REGISTER_CLASS_WITH(FXVFileSelector, &FXComposite::classSlot, nullptr, fxmapbegin(kSelectorMap),
                       fxmapsize(kSelectorMap));

FXVFileSelector::FXVFileSelector(FXComposite* parent, FXVFileBrowser* given, FXObject* target,
                                 uint32_t selector, uint32_t styleBits, uint32_t options)
    : FXComposite(parent, options, 0, 0, 0, 0),
      browser(given),
      style(styleBits),
      defaultName(text(u"untitled")) {
  setTarget(target);
  setSelector(selector);
  if (browser == nullptr) {
    browser = FXVFileBrowser::makeFileBrowser(
        GetComputerDirectory(), dynamic_cast<FXVelmoraApp*>(getApp()), nullptr, 0);
    browser->setHistorySection(text(u"FileHistory"));
    browser->loadHistory();
    browser->setFilters(text(u"All files (*)"));
  } else {
    browser->AddRef();
  }
  auto* column = new FXVerticalFrame(this, kFillBoth, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* splitter = new FXSplitter(column, kFillBoth, 0, 0, 0, 0);
  splitter->setSettingsName(u"Splitter");
  buildTreePane(splitter);
  if (style & StylePreview) {
    auto* previewFrame = new FXHorizontalFrame(splitter, 0x3800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    previewFrame->setSettingsName(u"PreviewFrame");
    new FXVFilePreviewPanel(previewFrame, browser, 0x800, 0, 0, 270, 400);
  }
  buildBottomRow(column, options);
  flags |= FlagShown;
}

void FXVFileSelector::buildTreePane(FXComposite* splitter) {
  auto* treeFrame = new FXVerticalFrame(splitter, kFillBoth, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  treeFrame->setSettingsName(u"TreeListFrame");
  if (style & StyleToolRow) {
    auto* panel = new FXVExplorerToolbarPanel(treeFrame, 0x800004);
    panel->setViewMode(1);
    auto* bar = new FXVExplorerToolbar(panel, browser, 0);
    FXIcon* cross = selectorIcon(getApp(), SelectorIcon::Delete16);
    new FXVExplorerButton(bar, fxcataloguetext(kTextDeleteButton), cross, cross, cross, this,
                          ID_DELETE, kExplorerButtonOptions, 0, 0, 0, 0, 6, 6, 6, 6);
    FXIcon* folder = selectorIcon(getApp(), SelectorIcon::Folder16);
    new FXVExplorerButton(bar, fxcataloguetext(kTextNewFolderButton), folder, folder, folder, this,
                          ID_NEW_FOLDER, kExplorerButtonOptions, 0, 0, 0, 0, 6, 6, 6, 6);
  }
  auto* treeRow = new FXHorizontalFrame(treeFrame, 0x3c00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXVDirTreeList(treeRow, browser, kTreeOptions);
}

void FXVFileSelector::buildBottomRow(FXComposite* column, uint32_t options) {
  auto* row = new FXHorizontalFrame(column, 0x400, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* matrix = new FXMatrix(row, 2, 0x20420, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);
  new FXLabel(matrix, fxcataloguetext(kTextNameLabel), nullptr, kSelectorLabelOptions, 0, 0, 0, 0, 2, 2,
              2, 2);
  FXComposite* fieldParent = matrix;
  if (style & StyleNewFileButton) {
    auto* frame = new FXHorizontalFrame(matrix, 0x401, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    auto* button = new FXButton(frame, FXUnicodeString(),
                                selectorIcon(getApp(), SelectorIcon::NewFile16), this, ID_NEW_FILE,
                                0x2202004, 0, 0, 0, 0, 2, 2, 2, 2);
    button->setTipText(thirdField(fxcataloguetext(kTextNewFileButton)));
    fieldParent = frame;
  }
  nameField = new FXVFileNameField(fieldParent, browser, kNameFieldOptions, 0, 0, 0, 0, 2, 2, 2, 2);
  nameField->setInitial(true);
  if (style & StyleFilter) {
    new FXLabel(matrix, fxcataloguetext(kTextFilterLabel), nullptr, kSelectorLabelOptions, 0, 0, 0, 0, 2,
                2, 2, 2);
    new FXVFileNameFilter(matrix, browser, kFilterOptions, 0, 0, 0, 0, 2, 2, 2, 2);
  }
  if (options & WithButtons) {
    auto* buttons = new FXVerticalFrame(row, 0x18800, 0, 0, 0, 0, 10, 0, 0, 0, 4, 4);
    acceptButton = new FXButton(buttons, fxcataloguetext(kTextAccept), nullptr, this, ID_ACCEPT,
                                kAcceptOptions, 0, 0, 0, 0, 10, 10, 2, 2);
    new FXButton(buttons, fxcataloguetext(kTextCancel), nullptr, this, ID_CANCEL, kCancelOptions,
                 0, 0, 0, 0, 10, 10, 2, 2);
  }
}

FXVFileSelector::~FXVFileSelector() {
  // The window base's destroy runs without this class's part: the browser is let go here too.
  leaveBrowser();
  // The children are views of the browser: they go before its last reference.
  while (FXWindow* child = getFirst()) delete child;
  browser->Release();
}

void FXVFileSelector::create() {
  FXComposite::create();
  browser->handle(this, fxsel(MsgCreated, 0), nullptr);
  listening = true;
  savedTarget = browser->getTarget();
  savedMessage = browser->getMessageId();
  browser->setTarget(this, ID_BROWSER);
  if (FXRegistry* settings = getApp()->getRegistry()) {
    const FXUnicodeString directory =
        settings->readStringEntry(text(u"SETTINGS"), text(u"WorkDirectory"));
    if (!directory.empty()) browser->setLocationPath(directory, true);
  }
  if (FXVFileBrowserItem* current = browser->currentFileItem()) {
    current->refresh();
  } else if (browser->getCurrentItem() == nullptr) {
    if (style & StyleProposeAtCreate) {
      handle(this, fxsel(MsgCommand, ID_NEW_FILE), nullptr);
    } else if (const FXVFileBrowserItem* location =
                   FXVFileBrowser::asFileItem(browser->getLocation())) {
      browser->setCurrentFileItem(location, true);
    }
  }
  updateFromTarget(0xFFFFFFFF);
}

void FXVFileSelector::destroy() {
  FXComposite::destroy();
  leaveBrowser();
}

void FXVFileSelector::leaveBrowser() {
  if (!listening) return;
  listening = false;
  if (savedTarget != this) browser->setTarget(savedTarget, savedMessage);
  browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  FXRegistry* settings = getApp() != nullptr ? getApp()->getRegistry() : nullptr;
  if (const FXVFileBrowserItem* location = locationFileItem(); location && settings)
    settings->writeStringEntry(text(u"SETTINGS"), text(u"WorkDirectory"), location->description());
}

void FXVFileSelector::layout() {
  if (FXWindow* child = getFirst()) child->position(0, 0, width, height);
  flags &= ~kLayoutFlag;
}

int32_t FXVFileSelector::getDefaultWidth() {
  FXWindow* child = getFirst();
  return child != nullptr ? child->getDefaultWidth() : 1;
}

int32_t FXVFileSelector::getDefaultHeight(int32_t width) {
  FXWindow* child = getFirst();
  return child != nullptr ? child->getDefaultHeight(width) : 1;
}

void FXVFileSelector::updateFromTarget(uint32_t) {
  if (acceptButton == nullptr) return;
  const FXVBrowserItem* current = browser->getCurrentItem();
  if (current != nullptr && acceptsItem(current))
    acceptButton->enable();
  else
    acceptButton->disable();
}

int32_t FXVFileSelector::onBrowserChanged(FXObject* sender, uint32_t, void* data) {
  updateFromTarget(0xFFFFFFFF);
  if (savedTarget != nullptr && savedTarget != this)
    return savedTarget->handle(sender, fxsel(MsgChanged, savedMessage & 0xFFFF), data);
  return 1;
}

bool FXVFileSelector::acceptsItem(const FXVBrowserItem* item) {
  const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(item);
  if (file == nullptr) return true;
  if ((style & StyleContainers) == 0 && file->isContainer()) return false;
  if ((style & StyleMustExist) && !file->exists()) return false;
  return true;
}

bool FXVFileSelector::confirmItem(const FXVBrowserItem* item) {
  const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(item);
  if ((style & StyleConfirm) == 0 || file == nullptr) return true;
  if (file->exists() && !file->isPlainFile()) {
    showFileMessage(this, browser->getApp(), FileMessageError, kTextFolderChosen, {});
    return false;
  }
  return browser->validateCurrentFile(this, style & StyleAskReplace) != 0;
}

int32_t FXVFileSelector::onCmdAccept(FXObject*, uint32_t, void*) {
  // The name field applies typed text on the refresh, so the checks see what the user typed.
  browser->refresh();
  const FXVBrowserItem* current = browser->getCurrentItem();
  if (current == nullptr) return 0;
  if (!confirmItem(current)) return 0;
  browser->addCurrentToHistory();
  FXObject* receiver = getTarget();
  if (receiver == nullptr) return 1;
  return receiver->handle(this, fxsel(MsgCommand, getSelector()), reinterpret_cast<void*>(1));
}

int32_t FXVFileSelector::onCmdCancel(FXObject*, uint32_t, void*) {
  FXObject* receiver = getTarget();
  if (receiver == nullptr) return 1;
  return receiver->handle(this, fxsel(MsgCommand, getSelector()), nullptr);
}

void FXVFileSelector::enableNameField(bool enable) {
  if (enable)
    nameField->enable();
  else
    nameField->disable();
}

void FXVFileSelector::setFileNameText(const FXUnicodeString& name, bool selectAll) {
  nameField->setText(name);
  if (!selectAll) return;
  nameField->selectAllText();
  nameField->getTextField()->setCursorPos(name.length());
}

void FXVFileSelector::setFilters(const FXUnicodeString& filters) { browser->setFilters(filters); }

void FXVFileSelector::setFileName(const FXUnicodeString& path) { browser->selectPath(path, true); }

FXUnicodeString FXVFileSelector::getFileName() const {
  const FXVFileBrowserItem* current = browser->currentFileItem();
  return current != nullptr ? current->description() : FXUnicodeString();
}

FXVFileBrowserItem* FXVFileSelector::locationFileItem() const {
  return const_cast<FXVFileBrowserItem*>(FXVFileBrowser::asFileItem(browser->getLocation()));
}
