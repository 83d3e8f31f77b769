#include "appframe/shell/shell_layout.h"

#include "appframe/shell/explorer_toolbar.h"
#include "appframe/shell/explorer_toolbar_panel.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/shell_window.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/button.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/layout/toolbar.h"
#include "toolkit/layout/toolbar_tab.h"
#include "toolkit/menus/menubar.h"
#include "widgets/browsing/preview.h"
#include "widgets/controls/explorer_bar.h"
#include "widgets/controls/explorer_packer.h"

namespace {

constexpr uint32_t kFillX = 0x400;
constexpr uint32_t kTabOptions = 0x2002;
constexpr uint32_t kLinkIconOptions = 0x210;
constexpr uint32_t kLinkButtonOptions = 0x10000800;
constexpr uint32_t kLinkIconColour = 0xff000000;
constexpr uint32_t kBackgroundOptions = 0x18;

const uint8_t* resourceName(const char* name) { return reinterpret_cast<const uint8_t*>(name); }

}  // namespace

FXComposite* FXVShellLayoutBase::createTopPanel(FXVShellWindow* shell) {
  return new FXVExplorerPacker(shell, kFillX, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

FXComposite* FXVShellLayoutBase::createClientArea(FXVShellWindow* shell) { return shell; }

FXComposite* FXVShellLayoutBase::createBottomPanel(FXVShellWindow* shell) {
  return new FXHorizontalFrame(shell, kFillX, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
}

FXWindow* FXVShellLayoutBase::createExplorerColumn(FXComposite* area) {
  return new FXVerticalFrame(area, 0x800, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
}

FXWindow* FXVShellLayoutBase::createMainFrame(FXComposite* area) {
  return new FXVerticalFrame(area, 0xc00, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
}

FXMenubar* FXVShellLayoutBase::createMenubar(FXComposite* topPanel) {
  FXWindow* firstChild = topPanel->getFirst();
  auto* tab = new FXToolbarTab(topPanel, topPanel, IdToolbarTab, kTabOptions, 0, 0, 0, 0);
  if (firstChild != nullptr) tab->linkBefore(firstChild);
  auto* row = new FXHorizontalFrame(topPanel, kFillX, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  row->linkAfter(tab);
  auto* menubar = new FXMenubar(row, 0x2400, 0, 0, 0, 0, 3, 3, 2, 2, 4, 4);
  addMakerLink(row);
  return menubar;
}

void FXVShellLayoutBase::addMakerLink(FXComposite* row) {
  FXIcon* icon = window->getApp()->loadIconShared(resourceName("velmora_link_16.png"), 0,
                                                  kLinkIconOptions, kLinkIconColour, 0);
  if (icon == nullptr) return;
  auto* cell = new FXHorizontalFrame(row, 0x2800, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* button = new FXButton(cell, FXUnicodeString(), icon, window, IdMakerLink,
                              kLinkButtonOptions, 0, 0, 0, 0, 2, 2, 2, 2);
  button->setBackColor(FXColorValue(0xffffffff, FXColorValue::OwnedCell | 0x10));
}

FXComposite* FXVShellLayoutBase::createToolbarPanel(FXComposite* topPanel) {
  if (topPanel->isMemberOf(&FXVExplorerPacker::classSlot))
    new FXToolbarTab(topPanel, topPanel, IdToolbarTab, kTabOptions, 0, 0, 0, 0);
  return new FXVExplorerToolbarPanel(topPanel, 0x8c00);
}

FXComposite* FXVShellLayoutBase::createToolbar(FXComposite* panel, FXVBrowser* browser) {
  if (panel->isMemberOf(&FXVExplorerToolbarPanel::classSlot))
    return new FXVExplorerToolbar(panel, browser, 0xc800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  return new FXToolbar(panel, kFillX, 0, 0, 0, 0, 2, 3, 3, 2, 4, 4);
}

FXComposite* FXVShellLayoutBase::createTaskbar(FXWindow* column) {
  return new FXVExplorerBar(static_cast<FXComposite*>(column), 0x800);
}

FXVIconList* FXVShellLayoutBase::createCategoryView(FXWindow* mainFrame) {
  auto* view = new FXVShellCategoryView(static_cast<FXComposite*>(mainFrame), window,
                                        getCategoryViewOptions());
  view->setTarget(window);
  view->setSelector(IdCategoryView);
  FXImage* background =
      window->getApp()->loadImageShared(resourceName("background.png"), 0, kBackgroundOptions, 0);
  view->setBackgroundImage(background);
  view->pushViewMode(FXVIconList::ModeTiles);
  view->setStyle(FXVIconList::ModeTiles, view->getStyle(FXVIconList::ModeCategory));
  return view;
}

FXWindow* FXVShellLayoutBase::createStatusbar(FXComposite* bottomPanel) {
  const bool corner = (window->getOptions() & DecorationMask & DecorationSizeCorner) != 0;
  return new FXStatusbar(bottomPanel, corner ? 0x20410 : 0x410, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
}

FXWindow* FXVShellLayoutBase::createPreviewPanel(FXComposite* group, FXVBrowser* browser) {
  auto* panel = new FXVPreviewPanel(group, browser, 0x10400, 0, 0, 300, 400);
  panel->setTarget(window);
  panel->setSelector(IdPreview);
  return panel;
}
