// The operations with which a populate fills the shell window: menus, tool bars, task panels and
// category groups, each entry bound to its verb through the window's verb dispatch, and the
// window's cache of the fonts its groups are drawn with.

#include <algorithm>
#include <cstring>

#include "appframe/shell/explorer_button.h"
#include "appframe/shell/explorer_toolbar.h"
#include "appframe/shell/shell_browser.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/shell_window.h"
#include "appframe/shell/verb_descriptor.h"
#include "core/message_catalogue.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/separator.h"
#include "toolkit/menus/menu_cascade.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/menus/menu_title.h"
#include "widgets/controls/explorer_bar_command.h"
#include "widgets/controls/group_box.h"

namespace {

constexpr uint32_t kTitleOptions = MenuOwnsPane;
constexpr uint32_t kCascadeOptions = MenuOwnsPane | MenuCaptionStyle;
constexpr uint32_t kCommandOptions = MenuCaptionStyle;
constexpr uint32_t kButtonOptions = 0x2202000;
constexpr uint32_t kTaskCommandOptions = 0x28000400;
constexpr uint32_t kTaskPanelOptions = 0x400;
constexpr uint32_t kToolbarSeparatorOptions = 0x20800;
constexpr uint32_t kDescriptorIconOptions = 0x208;
constexpr uint32_t kDescriptorIconColour = 0xff000000;
constexpr uint32_t kGroupCollapsed = 2;
constexpr int kToolbarsMenuSlot = 1489;
constexpr int kDetailsPanelSlot = 974;

FXUnicodeString catalogueText(int slot) {
  return FXUnicodeString::fromUtf16(CatalogText(slot));
}

}  // namespace

// Menus.

FXMenuPane* FXVShellWindow::menuPaneOf(FXObject* object) {
  if (auto* title = dynamic_cast<FXMenuTitle*>(object))
    return dynamic_cast<FXMenuPane*>(title->getPane());
  if (auto* cascade = dynamic_cast<FXMenuCascade*>(object))
    return dynamic_cast<FXMenuPane*>(cascade->getMenu());
  return dynamic_cast<FXMenuPane*>(object);
}

FXWindow* FXVShellWindow::addMenuTitle(const FXUnicodeString& title) {
  if (menubar == nullptr) getMenubar();
  auto* bar = dynamic_cast<FXComposite*>(menubar);
  if (bar == nullptr) return nullptr;
  return new FXMenuTitle(bar, title, nullptr, newMenuPane(bar), kTitleOptions);
}

FXWindow* FXVShellWindow::addMenuCommand(FXObject* parent, const FXVVerbDescriptor& descriptor) {
  FXMenuPane* pane = menuPaneOf(parent);
  if (pane == nullptr) return nullptr;
  if (descriptor.verb.empty())
    return pane->getFirst() != nullptr ? new FXMenuSeparator(pane, 0) : nullptr;
  uint32_t options = kCommandOptions;
  if (descriptor.flags & FXVVerbDescriptor::FlagDefault) options |= MenuCommandDefault;
  if (descriptor.flags & FXVVerbDescriptor::FlagAutohide) options |= MenuCommandHideDisabled;
  const int32_t id = getVerbId(descriptor.verb);
  auto* command = new FXMenuCommand(pane, descriptor.title, loadDescriptorIcon(descriptor, 0),
                                    this, uint32_t(id), options);
  if (!descriptor.help.empty()) command->setHelpText(descriptor.description);
  if (!(descriptor.flags & FXVVerbDescriptor::FlagNoBrowser) && !isVerbForwarded(id))
    command->enableTargetUpdate();
  return command;
}

FXWindow* FXVShellWindow::addMenuCascade(FXObject* parent, const FXVVerbDescriptor& descriptor) {
  FXMenuPane* pane = menuPaneOf(parent);
  if (pane == nullptr) return nullptr;
  return new FXMenuCascade(pane, descriptor.title, loadDescriptorIcon(descriptor, 0),
                           newMenuPane(pane), kCascadeOptions);
}

FXWindow* FXVShellWindow::addStandardMenu(FXObject* parent, int32_t kind) {
  FXMenuPane* pane = menuPaneOf(parent);
  if (kind == 1) {
    viewPane = pane;
    return nullptr;
  }
  if (kind != 0 || pane == nullptr) return nullptr;
  if (toolbarsPane == nullptr) toolbarsPane = newMenuPane(this);
  return new FXMenuCascade(pane, catalogueText(kToolbarsMenuSlot), nullptr, toolbarsPane,
                           kCascadeOptions);
}

// Tool bars.

FXComposite* FXVShellWindow::addToolbar(const FXUnicodeString& title, const std::string& name) {
  if (toolbarPanel == nullptr) makeToolbarPanel();
  if (toolbarPanel == nullptr) return nullptr;
  FXComposite* toolbar = currentLayout->createToolbar(toolbarPanel, shellBrowser);
  if (toolbar == nullptr) return nullptr;
  if (auto* explorer = dynamic_cast<FXVExplorerToolbar*>(toolbar)) explorer->setTitle(title);
  if (!name.empty()) setPanelSettingsName(toolbar, fxvwidenbytes(name).text());
  if (flags & FlagCreated) toolbar->create();
  return toolbar;
}

FXWindow* FXVShellWindow::addToolbarButton(FXComposite* toolbar,
                                           const FXVVerbDescriptor& descriptor) {
  if (toolbar == nullptr) return nullptr;
  if (descriptor.verb.empty())
    return new FXVerticalSeparator(toolbar, kToolbarSeparatorOptions, 0, 0, 0, 0, 2, 2, 1, 1);
  uint32_t options = kButtonOptions;
  if (descriptor.flags & FXVVerbDescriptor::FlagAutohide) options |= ButtonAutoHide;
  auto* button = new FXVExplorerButton(
      toolbar, descriptor.title, loadDescriptorIcon(descriptor, 0),
      loadDescriptorIcon(descriptor, 1), loadDescriptorIcon(descriptor, 2), this,
      uint32_t(getVerbId(descriptor.verb)), options, 0, 0, 0, 0, 6, 6, 6, 6);
  uint32_t style = button->getLabelStyle();
  if (descriptor.flags & FXVVerbDescriptor::FlagTextAlways)
    style |= FXVExplorerButton::StyleCaptionAlways;
  if (descriptor.flags & FXVVerbDescriptor::FlagNoBrowser)
    style |= FXVExplorerButton::StyleNoTargetUpdate;
  if (style != button->getLabelStyle()) button->setLabelStyle(style);
  if (!descriptor.description.empty()) button->setTipText(descriptor.description);
  if (!descriptor.help.empty()) button->setHelpText(descriptor.description);
  return button;
}

// The task bar.

FXComposite* FXVShellWindow::addTaskPanel(const FXUnicodeString& title, const std::string& name,
                                          uint32_t) {
  FXComposite* bar = getTaskbar();
  if (bar == nullptr) bar = makeTaskbar();
  if (bar == nullptr) return nullptr;
  auto* group = new FXVGroupBox(bar, title, kTaskPanelOptions, 0, 0, 0, 0, 10, 10, 4, 4, 4, 4);
  group->setVSpacing(0);
  setPanelSettingsName(group, fxvwidenbytes("TASKBAR_" + name).text());
  taskPanels[name] = group;
  if (flags & FlagCreated) group->create();
  return group;
}

FXComposite* FXVShellWindow::findTaskPanel(const std::string& name) const {
  auto found = taskPanels.find(name);
  return found != taskPanels.end() ? found->second : nullptr;
}

FXWindow* FXVShellWindow::addTaskCommand(FXComposite* panel,
                                         const FXVVerbDescriptor& descriptor) {
  if (panel == nullptr || descriptor.verb.empty()) return nullptr;
  auto* command = new FXVExplorerBarCommand(panel, descriptor.title,
                                            loadDescriptorIcon(descriptor, 0), this,
                                            uint32_t(getVerbId(descriptor.verb)),
                                            kTaskCommandOptions);
  if (!descriptor.help.empty()) command->setHelpText(descriptor.description);
  return command;
}

FXComposite* FXVShellWindow::addDetailsPanel(int32_t flag) {
  if (flag != 0) return nullptr;
  detailsGroup = addTaskPanel(catalogueText(kDetailsPanelSlot), "PreviewPanel", 0);
  if (detailsGroup == nullptr) return nullptr;
  FXWindow* preview = currentLayout->createPreviewPanel(detailsGroup, shellBrowser);
  if (preview == nullptr) return nullptr;
  if (flags & FlagCreated) preview->create();
  return detailsGroup;
}

// The category view.

FXVShellCategoryGroup* FXVShellWindow::findCategoryGroup(const std::string& name) const {
  FXVShellCategoryView* view = getShellCategoryView();
  return view != nullptr ? view->findGroup(name) : nullptr;
}

FXVShellCategoryGroup* FXVShellWindow::addCategoryGroup(const std::string& name,
                                                        const FXUnicodeString& title,
                                                        uint32_t groupFlags) {
  if (categoryView == nullptr) makeCategoryView();
  FXVShellCategoryView* view = getShellCategoryView();
  if (view == nullptr) return nullptr;
  // The view realises a group it makes once it is created itself.
  FXVShellCategoryGroup* group = view->addGroup(name);
  if (!title.empty()) group->setTitle(title);
  if (groupFlags & kGroupCollapsed) group->setCollapseState(1, false);
  return group;
}

int32_t FXVShellWindow::iconListModeOf(int32_t index) {
  constexpr int32_t modes[] = {FXVIconList::ModeCategory, FXVIconList::ModeTiles,
                               FXVIconList::ModeIcons, FXVIconList::ModeList,
                               FXVIconList::ModeDetails};
  return index >= 0 && index < 5 ? modes[index] : FXVIconList::ModeNone;
}

// Fonts and icons.

static_assert(sizeof(FXFontDesc) == sizeof(char16_t) * FXFontDesc::FaceUnits + 7 * sizeof(uint32_t),
              "the font cache compares descriptions byte by byte: no padding allowed");

bool FXVShellWindow::FontDescLess::operator()(const FXFontDesc& left,
                                               const FXFontDesc& right) const {
  return std::memcmp(&left, &right, sizeof(FXFontDesc)) < 0;
}

void FXVShellWindow::getDefaultFontDesc(FXFontDesc& description) {
  std::memset(description.face, 0, sizeof(description.face));
  if (FXFont* font = getApp()->getFont(0)) font->getFontDesc(description);
}

FXFontDevice* FXVShellWindow::getFont(const FXFontDesc& description) {
  FXFontDesc key = description;
  const int32_t length = key.faceLength();
  std::fill(key.face + length, key.face + FXFontDesc::FaceUnits, u'\0');
  std::unique_ptr<FXFontDevice>& device = fonts[key];
  if (device == nullptr) device.reset(FXFontDevice::forDescription(getApp(), key));
  return device.get();
}

void FXVShellWindow::setCategoryGroupFont(FXObject* group, const FXFontDesc& description) {
  if (auto* iconGroup = dynamic_cast<FXVIconGroup*>(group))
    iconGroup->setTitleFont(getFont(description));
}

FXIcon* FXVShellWindow::loadDescriptorIcon(const FXVVerbDescriptor& descriptor, int32_t index) {
  if (index < 0 || index > 3) return nullptr;
  const std::string& name = descriptor.icons[index];
  if (name.empty()) return nullptr;
  return getApp()->loadIconShared(reinterpret_cast<const uint8_t*>(name.c_str()), 0,
                                  kDescriptorIconOptions, kDescriptorIconColour, 0);
}
