#include "appframe/shell/shell_window.h"

#include <algorithm>

#include "appframe/shell/explorer_toolbar_panel.h"
#include "appframe/shell/shell_browser.h"
#include "appframe/shell/shell_category_view.h"
#include "toolkit/core/message_types.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/menus/menubar.h"
#include "widgets/elements/icon_list.h"

namespace {

constexpr uint32_t kHintRight = 0x4;
constexpr uint32_t kHintCentreY = 0x20;
constexpr uint32_t kHintFixedHeight = 0x200;
constexpr uint32_t kHintFillX = 0x400;
constexpr uint32_t kHintFillY = 0x800;

}  // namespace

void FXVShellWindow::setPanelSettingsName(FXWindow* panel, const char16_t* name) {
  if (panel == nullptr) return;
  std::u16string text(fxvwidenbytes(currentLayoutName).text());
  text += name;
  panelSettingsNames.push_back(std::move(text));
  panel->setSettingsName(panelSettingsNames.back().c_str());
}

FXWindow* FXVShellWindow::getStatusbar() { return statusbar; }
FXWindow*& FXVShellWindow::getExplorerColumnSlot() { return explorerColumn; }
FXComposite* FXVShellWindow::getTaskbar() const { return static_cast<FXComposite*>(taskbar); }

FXComposite* FXVShellWindow::createTopPanel() { return currentLayout->createTopPanel(this); }
FXComposite* FXVShellWindow::createClientArea() { return currentLayout->createClientArea(this); }
FXComposite* FXVShellWindow::createBottomPanel() { return currentLayout->createBottomPanel(this); }

FXWindow* FXVShellWindow::createExplorerColumn() {
  if (clientArea == nullptr) clientArea = createClientArea();
  explorerColumn = currentLayout->createExplorerColumn(clientArea);
  if (explorerColumn != nullptr && mainFrame != nullptr) explorerColumn->linkBefore(mainFrame);
  return explorerColumn;
}

FXWindow* FXVShellWindow::createMainFrame() {
  if (clientArea == nullptr) clientArea = createClientArea();
  FXWindow* frame = currentLayout->createMainFrame(clientArea);
  if (frame == nullptr) return nullptr;
  if (explorerColumn != nullptr)
    frame->linkAfter(explorerColumn);
  else if (FXWindow* first = clientArea->getFirst(); first != frame)
    frame->linkBefore(first);
  return frame;
}

FXComposite* FXVShellWindow::ensureTopPanel() {
  if (topPanel == nullptr) topPanel = createTopPanel();
  return topPanel;
}

FXWindow* FXVShellWindow::settleInTopPanel(FXWindow* panel, const char16_t* name) {
  setPanelSettingsName(panel, name);
  if (flags & FlagCreated) topPanel->create();
  return panel;
}

FXWindow* FXVShellWindow::getMenubar() {
  if (ensureTopPanel() == nullptr) return nullptr;
  menubar = settleInTopPanel(currentLayout->createMenubar(topPanel), u"MenubarPanel");
  return menubar;
}

FXComposite* FXVShellWindow::makeToolbarPanel() {
  if (ensureTopPanel() == nullptr) return nullptr;
  toolbarPanel = currentLayout->createToolbarPanel(topPanel);
  settleInTopPanel(toolbarPanel, u"ToolbarPanel");
  return toolbarPanel;
}

FXComposite* FXVShellWindow::makeTaskbar() {
  if (explorerColumn == nullptr) createExplorerColumn();
  if (explorerColumn == nullptr) return nullptr;
  taskbar = currentLayout->createTaskbar(explorerColumn);
  setPanelSettingsName(taskbar, u"ExplorerBar");
  return getTaskbar();
}

FXWindow* FXVShellWindow::getMainFrame() {
  if (mainFrame == nullptr) {
    mainFrame = createMainFrame();
    setPanelSettingsName(mainFrame, u"HFRAME");
  }
  return mainFrame;
}

FXVIconList* FXVShellWindow::makeCategoryView() {
  if (getMainFrame() == nullptr) return nullptr;
  categoryView = currentLayout->createCategoryView(mainFrame);
  setPanelSettingsName(categoryView, u"IconlistList");
  return categoryView;
}

FXWindow* FXVShellWindow::makeStatusbar(FXComposite* panel) {
  statusbar = currentLayout->createStatusbar(panel);
  setPanelSettingsName(statusbar, u"StatusBar");
  return statusbar;
}

void FXVShellWindow::buildPanels() {
  if ((options & ShellTopPanel) && topPanel == nullptr) topPanel = createTopPanel();
  if ((options & ShellExplorerColumn) && explorerColumn == nullptr) createExplorerColumn();
  if ((options & ShellMainFrame) && mainFrame == nullptr) getMainFrame();
  if (options & ShellBottomPanel) {
    bottomPanel = createBottomPanel();
    if (bottomPanel != nullptr) makeStatusbar(bottomPanel);
  }
  if (toolbarPanel != nullptr && toolbarsPane != nullptr)
    if (auto* panel = dynamic_cast<FXVExplorerToolbarPanel*>(toolbarPanel))
      panel->fillMenu(toolbarsPane);
  if (categoryView == nullptr && (options & ShellIconListHook)) {
    categoryView = createIconList(getMainFrame());
    if (categoryView != nullptr) {
      setPanelSettingsName(categoryView, u"IconlistList");
      hookListBrowser = categoryView->getBrowser();
    }
  }
  if (categoryView != nullptr) applyViewModes();
}

void FXVShellWindow::applyViewModes() {
  if (!viewModes.empty()) {
    categoryView->clearViewModes();
    for (int32_t index : viewModes) categoryView->pushViewMode(iconListModeOf(index));
    categoryView->setStyle(FXVIconList::ModeTiles,
                           categoryView->getStyle(FXVIconList::ModeCategory));
  }
  if (viewPane == nullptr) return;
  if (viewPane->getFirst() != nullptr) new FXMenuSeparator(viewPane);
  categoryView->fillContextMenu(viewPane, nullptr, 0);
}

void FXVShellWindow::deletePanel(FXWindow* panel) {
  if (panel == nullptr) return;
  panel->destroy();
  delete panel;
}

void FXVShellWindow::rebuild() {
  detachPanes();
  // The menu bar and the task bar first: they may sit below other panels.
  deletePanel(menubar);
  menubar = nullptr;
  deletePanel(taskbar);
  taskbar = nullptr;
  while (FXWindow* child = getFirst()) deletePanel(child);
  categoryView = nullptr;
  topPanel = nullptr;
  clientArea = nullptr;
  bottomPanel = nullptr;
  explorerColumn = nullptr;
  mainFrame = nullptr;
  statusbar = nullptr;
  toolbarPanel = nullptr;
  toolbarsPane = nullptr;
  viewPane = nullptr;
  detailsGroup = nullptr;
  taskPanels.clear();
  hookListBrowser = nullptr;
  if (!(flags & FlagCreated)) return;
  populate();
  buildPanels();
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) child->create();
  updateFromTarget(0xffffffffu);
  requestLayout();
}

// Placing the panels.

void FXVShellWindow::placeBand(FXWindow* panel, int32_t x, int32_t& y, int32_t& h,
                               int32_t w) const {
  const uint32_t hints = panel->getLayoutHints();
  const int32_t panelHeight = panel->getDefaultHeight(w);
  const int32_t panelWidth = (hints & kHintFillX) ? w : panel->getDefaultWidth();
  const int32_t panelX = (hints & kHintFillX) || !(hints & kHintRight)
                             ? x
                             : width - padRight - panelWidth;
  panel->position(panelX, y, panelWidth, panelHeight);
  y += panelHeight;
  h -= panelHeight;
}

void FXVShellWindow::placeColumn(FXWindow* panel, int32_t x, int32_t panelWidth, int32_t y,
                                 int32_t h) const {
  const uint32_t hints = panel->getLayoutHints();
  if (!(hints & kHintFillY)) {
    const int32_t own = (hints & kHintFixedHeight) ? panel->getHeight()
                                                    : panel->getDefaultHeight(panelWidth);
    if ((hints & kHintCentreY) && own < h) {
      panel->position(x, y + (h - own) / 2, panelWidth, own);
      return;
    }
  }
  panel->position(x, y, panelWidth, h);
}

void FXVShellWindow::layout() {
  int32_t x = padLeft;
  int32_t y = padTop;
  int32_t w = width - padLeft - padRight;
  int32_t h = height - padTop - padBottom;
  if (topPanel != nullptr) placeBand(topPanel, x, y, h, w);
  if (bottomPanel != nullptr) {
    const int32_t bandHeight = bottomPanel->getDefaultHeight(w);
    bottomPanel->position(padLeft, height - padBottom - bandHeight, w, bandHeight);
    h -= bandHeight;
  }
  if (clientArea == this || clientArea == nullptr) {
    if (explorerColumn != nullptr && explorerColumn->isShown()) {
      const int32_t columnWidth = (explorerColumn->getLayoutHints() & kHintFillX)
                                      ? w / 2
                                      : explorerColumn->getDefaultWidth();
      placeColumn(explorerColumn, x, columnWidth, y, h);
      w -= columnWidth;
      x += columnWidth;
    }
    if (mainFrame != nullptr) placeColumn(mainFrame, x, w, y, h);
  } else {
    clientArea->position(x, y, w, h);
  }
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXVShellWindow::getDefaultWidth() {
  const auto widthOf = [](FXWindow* panel) { return panel ? panel->getDefaultWidth() : 0; };
  const int32_t bands = std::max(widthOf(topPanel), widthOf(bottomPanel));
  const int32_t columns = widthOf(explorerColumn) + widthOf(mainFrame);
  return std::max(bands, columns) + padLeft + padRight;
}

int32_t FXVShellWindow::getDefaultHeight(int32_t givenWidth) {
  const int32_t w = givenWidth - padLeft - padRight;
  const auto bandHeight = [w](FXWindow* panel) { return panel ? panel->getDefaultHeight(w) : 0; };
  const int32_t columnWidth = explorerColumn ? explorerColumn->getDefaultWidth() : 0;
  int32_t columnHeight = 0;
  if (explorerColumn != nullptr)
    columnHeight = (explorerColumn->getLayoutHints() & kHintFixedHeight)
                       ? explorerColumn->getHeight()
                       : explorerColumn->getDefaultHeight(columnWidth);
  int32_t frameHeight = 0;
  if (mainFrame != nullptr)
    frameHeight = (mainFrame->getLayoutHints() & kHintFixedHeight)
                      ? mainFrame->getHeight()
                      : mainFrame->getDefaultHeight(w - columnWidth);
  return bandHeight(topPanel) + bandHeight(bottomPanel) + std::max(columnHeight, frameHeight) +
         padTop + padBottom;
}
