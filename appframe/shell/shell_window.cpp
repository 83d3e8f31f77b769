#include "appframe/shell/shell_window.h"

#include "appframe/shell/shell_browser.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/velmora_app.h"
#include "toolkit/app/app.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/io/registry.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/windows/help_request.h"
#include "widgets/elements/column_info.h"
#include "widgets/elements/icon_item.h"
#include "widgets/elements/icon_list.h"

namespace {

constexpr FXMapEntry shellWindowMap[] = {
    fxmapentry<&FXVShellWindow::onCmdMakerLink>(MsgCommand, FXVShellWindow::IdMakerLink),
    fxmapentry<&FXVShellWindow::onDoubleClickItem>(MsgDoubleClicked,
                                                   FXVShellWindow::IdCategoryView),
    fxmaprange<&FXVShellWindow::onUpdVerb>(MsgUpdate, FXVShellWindow::IdFirstVerb,
                                           FXVShellWindow::IdLastVerb),
    fxmaprange<&FXVShellWindow::onCmdVerb>(MsgCommand, FXVShellWindow::IdFirstVerb,
                                           FXVShellWindow::IdLastVerb),
    fxmapentry<&FXVShellWindow::onCmdAbout>(MsgCommand, FXVShellWindow::IdAbout),
    fxmapentry<&FXVShellWindow::onCmdHelpContext>(MsgCommand, FXVShellWindow::IdHelpContext),
    fxmapentry<&FXVShellWindow::onCmdHandledOnly>(MsgCommand, FXVShellWindow::IdWebSupport),
    fxmapentry<&FXVShellWindow::onCmdHandledOnly>(MsgCommand, FXVShellWindow::IdWebProduct),
    fxmapentry<&FXVShellWindow::onCmdHandledOnly>(MsgCommand, FXVShellWindow::IdUserManual),
    fxmapentry<&FXVShellWindow::onCmdExit>(MsgCommand, FXVShellWindow::IdExit),
    fxmapentry<&FXVShellWindow::onCmdPreviewVerb>(MsgCommand, FXVShellWindow::IdPreviewVerb),
    fxmapentry<&FXVShellWindow::onItemChanged>(MsgChanged, FXVShellWindow::IdCategoryView),
    fxmapentry<&FXVShellWindow::onCmdRunVerb>(MsgCommand, FXVShellWindow::IdRunVerb),
};

constexpr uint32_t kFactoryOptions = 0xfe0000;
constexpr char16_t kMainSection[] = u"MAIN";
constexpr char16_t kLayoutModeKey[] = u"LAYOUTMODE";

// The built-in verbs with fixed ids, after the two panel toggles.
constexpr struct {
  const char* verb;
  int32_t id;
} kFixedVerbs[] = {
    {"about", FXVShellWindow::IdAbout},           {"help_context", FXVShellWindow::IdHelpContext},
    {"user_manual", FXVShellWindow::IdUserManual}, {"web_support", FXVShellWindow::IdWebSupport},
    {"web_product", FXVShellWindow::IdWebProduct}, {"exit", FXVShellWindow::IdExit},
};

}  // namespace

FX_REGISTER_CLASS(FXVShellWindow, FXMainWindow, shellWindowMap);

std::string fxvverbnameof(const FXUnicodeString& text) {
  std::string bytes(size_t(text.length()), '\0');
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t unit = text.unitAt(i);
    if (unit == 0 || unit > 0x7f) return std::string();
    bytes[size_t(i)] = char(unit);
  }
  return bytes;
}

FXVShellWindow::FXVShellWindow() = default;

FXVShellWindow::FXVShellWindow(FXVelmoraApp* application, const FXUnicodeString& title,
                               FXIcon* icon, FXIcon* miniIcon, uint32_t options, int32_t x,
                               int32_t y, int32_t width, int32_t height, int32_t padLeft,
                               int32_t padRight, int32_t padTop, int32_t padBottom,
                               int32_t hSpacing, int32_t vSpacing)
    : FXMainWindow(application, title, icon, miniIcon, options, x, y, width, height, padLeft,
                   padRight, padTop, padBottom, hSpacing, vSpacing) {
  flags |= FlagUpdateOnDemand;
  setSettingsName(kMainSection);
  shellBrowser = new FXVShellBrowser(application, this);
  registerBuiltInVerbs();
  currentLayout = new FXVShellLayoutBase(this, kFactoryOptions);
  currentLayout->activate();
}

FXVShellWindow::~FXVShellWindow() {
  // The panels write their settings under names this window keeps: they go while it lives.
  destroy();
  while (FXWindow* child = getFirst()) delete child;
  releaseOwned();
}

void FXVShellWindow::registerBuiltInVerbs() {
  addVerbWindow("toggle_statusbar", &statusbar, IdToggleShown);
  addVerbWindow("toggle_taskbar", &taskbar, IdToggleShown);
  for (const auto& fixed : kFixedVerbs) setVerbId(fixed.verb, fixed.id);
}

void FXVShellWindow::releaseOwned() {
  dropPane(defaultPane);
  defaultPane = nullptr;
  for (auto& [id, pane] : verbPanes) dropPane(pane);
  verbPanes.clear();
  handlers.clear();
  delegateLinks.clear();
  records.clear();
  // After the panels: groups draw with these.
  fonts.clear();
  for (auto& [name, icon] : iconCache) getApp()->releaseObject(icon);
  iconCache.clear();
  if (defaultVerbIcon != nullptr) getApp()->releaseObject(defaultVerbIcon);
  defaultVerbIcon = nullptr;
  if (delegateBrowser != nullptr) delegateBrowser->Release();
  delegateBrowser = nullptr;
  if (shellBrowser != nullptr) shellBrowser->Release();
  shellBrowser = nullptr;
  const bool named = !namedLayouts.empty();
  namedLayouts.clear();
  if (!named) delete currentLayout;
  currentLayout = nullptr;
}

void FXVShellWindow::create() {
  if (flags & FlagCreated) return;
  if (FXVBrowser* delegate = getDelegateBrowser())
    delegate->handle(shellBrowser, fxsel(MsgCreated, 0), nullptr);
  readSettings();
  populate();
  buildPanels();
  FXMainWindow::create();
  // Icons loaded before the window existed are made now, or they would never be drawn.
  for (auto& [name, icon] : iconCache) icon->create();
  if (hookListBrowser != nullptr)
    hookListBrowser->handle(shellBrowser, fxsel(MsgCreated, 0), nullptr);
  if (shellBrowser != nullptr) shellBrowser->handle(this, fxsel(MsgCreated, 0), nullptr);
}

void FXVShellWindow::destroy() {
  if (!(flags & FlagCreated)) return;
  if (hookListBrowser != nullptr)
    hookListBrowser->handle(shellBrowser, fxsel(MsgDestroyed, 0), nullptr);
  detachPanes();
  if (shellBrowser != nullptr) shellBrowser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  FXMainWindow::destroy();
}

void FXVShellWindow::writeSettings() {
  if (FXRegistry* registry = getApp()->getRegistry())
    registry->writeStringEntry(FXUnicodeString::fromUtf16(kMainSection),
                               FXUnicodeString::fromUtf16(kLayoutModeKey),
                               fxvwidenbytes(getLayoutName()));
  FXMainWindow::writeSettings();
}

bool FXVShellWindow::readSettings() {
  if (!FXMainWindow::readSettings()) return false;
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return true;
  const FXUnicodeString value = registry->readStringEntry(
      FXUnicodeString::fromUtf16(kMainSection), FXUnicodeString::fromUtf16(kLayoutModeKey));
  // Outside input: only a plain ASCII name can name a layout; anything else keeps the current.
  const std::string name = fxvverbnameof(value);
  if (name.empty() && !value.empty()) return true;
  selectLayoutByName(name);
  return true;
}

void FXVShellWindow::showPlaced(int32_t placement) {
  if (isShown()) return;
  // The top window moves a kept frame rectangle onto the root before it shows it.
  FXMainWindow::showPlaced(placement);
}

FXVBrowser* FXVShellWindow::createDelegateBrowser() { return nullptr; }
FXVIconList* FXVShellWindow::createIconList(FXWindow*) { return nullptr; }
void FXVShellWindow::populate() {}
void FXVShellWindow::showAbout() {}
bool FXVShellWindow::renameLinkedObject(FXVBrowserItem*, const FXUnicodeString&) { return false; }

FXVShellCategoryView* FXVShellWindow::getShellCategoryView() const {
  return dynamic_cast<FXVShellCategoryView*>(categoryView);
}

// Messages.

int32_t FXVShellWindow::onCmdMakerLink(FXObject*, uint32_t, void*) { return 1; }

int32_t FXVShellWindow::onCmdAbout(FXObject*, uint32_t, void*) {
  showAbout();
  return 1;
}

int32_t FXVShellWindow::onCmdHelpContext(FXObject*, uint32_t, void*) {
  FXHelpRequest request;
  request.shell = this;
  getApp()->showHelp(&request);
  return 1;
}

int32_t FXVShellWindow::onCmdHandledOnly(FXObject*, uint32_t, void*) { return 1; }

int32_t FXVShellWindow::onCmdExit(FXObject*, uint32_t, void*) {
  handle(this, fxsel(MsgClose, 0), nullptr);
  return 1;
}

int32_t FXVShellWindow::onCmdPreviewVerb(FXObject*, uint32_t, void* data) {
  if (data == nullptr) return 1;
  // The name comes from previewed rich text, which a document may fill: only a verb that the
  // window shows as a record may run from there, and only from a plain ASCII name.
  const std::string verb = fxvverbnameof(*static_cast<const FXUnicodeString*>(data));
  if (!verb.empty() && hasRecordOfVerb(verb)) executeVerb(verb);
  return 1;
}

int32_t FXVShellWindow::onCmdRunVerb(FXObject*, uint32_t, void* data) {
  if (data == nullptr) return 1;
  const std::string verb = fxvverbnameof(*static_cast<const FXUnicodeString*>(data));
  return verb.empty() ? 0 : executeVerb(verb);
}

int32_t FXVShellWindow::onItemChanged(FXObject*, uint32_t, void* data) {
  FXVVerbRecord* record = getVerbRecordOfItem(static_cast<FXObject*>(data));
  if (record == nullptr) return 1;
  FXVBrowserItem* linked = getDelegateLink(record);
  if (linked == nullptr) return 1;
  auto* element = static_cast<FXVIconItem*>(data);
  return renameLinkedObject(linked, element->getCellText(ColumnName)) ? 1 : 0;
}

int32_t FXVShellWindow::onDoubleClickItem(FXObject*, uint32_t, void* data) {
  const FXVShellBrowserItem* item = fxvshellitemof(static_cast<FXVBrowserItem*>(data));
  if (item == nullptr) return 1;
  FXMenuPane* pane = getVerbMenu(item->getVerb());
  if (pane == nullptr) return 1;
  for (FXWindow* entry = pane->getFirst(); entry != nullptr; entry = entry->getNext()) {
    if (!entry->isDefault()) continue;
    const uint32_t id = entry->getSelector();
    handle(entry, fxsel(MsgUpdate, id), nullptr);
    if (entry->isShown() && (entry->getFlags() & FlagEnabled))
      return handle(entry, fxsel(MsgCommand, id), nullptr);
  }
  return 1;
}
