#pragma once
// The strip of tool bars at the top of a shell window: a row of tool bars side by side that two
// arrow buttons scroll sideways when they do not fit, with a context menu that shows or hides
// each tool bar and switches the view mode (icon size, captions) of every explorer button in it.
// The view mode is kept in the settings file under "ViewMode". The panel owns its arrows, its
// tool bars (every child made after the arrows) and its last context menu. GUI thread only.

#include <cstdint>

#include "toolkit/layout/packer.h"

class FXArrowButton;
class FXMenuPane;

class FXVExplorerToolbarPanel : public FXHorizontalFrame {
  FX_CLASS(FXVExplorerToolbarPanel)

 public:
  // Menu entries of the view mode: icon modes 1 to 3 are ids 63 to 65, captions on or off 66.
  static constexpr uint32_t IdIconModeSmall = 63;
  static constexpr uint32_t IdIconModeMedium = 64;
  static constexpr uint32_t IdIconModeLarge = 65;
  static constexpr uint32_t IdCaptions = 66;
  // The arrows' commands.
  static constexpr uint32_t IdScrollRight = 67;
  static constexpr uint32_t IdScrollLeft = 68;

  // The view mode word: the icon mode in the low bits, captions shown by its own bit.
  static constexpr uint32_t IconModeMask = 0xf;
  static constexpr uint32_t CaptionsShown = 0x10;
  static constexpr uint32_t DefaultViewMode = 3;
  // The update mask that tells every button the mode changed.
  static constexpr uint32_t ViewModeChanged = 0x10000000;
  // Panel option: the context menu is never offered.
  static constexpr uint32_t PanelNoMenu = 0x800000;
  // How far one arrow command scrolls.
  static constexpr int32_t ScrollStep = 20;

  // The arrows' options: repeating tool-bar arrows pointing right (packed right) and left.
  static constexpr uint32_t RightArrowOptions = 0x4c01804;
  static constexpr uint32_t LeftArrowOptions = 0x4a01800;

  FXVExplorerToolbarPanel();
  FXVExplorerToolbarPanel(FXComposite* parent, uint32_t options);
  ~FXVExplorerToolbarPanel() override;

  // Destroys and deletes the context menu first.
  void destroy() override;
  void layout() override;
  // The shown tool bars side by side; 0 when none is shown.
  int32_t getDefaultWidth() override;
  // Only the view mode, in the panel's settings section.
  void writeSettings() override;
  // The window's own entries, then the view mode; a stored mode the panel cannot show is
  // ignored.
  bool readSettings() override;

  // Adds the show/hide entry of each enabled tool bar and the view-mode entries; false (and
  // nothing added) with PanelNoMenu. The shell window fills its tool-bars menu with it too.
  virtual bool fillMenu(FXMenuPane* pane);
  // Moves every tool bar to the offset (0 or negative) and shows the arrows that can still
  // scroll.
  virtual void scrollTo(int32_t offset);

  // Stores the whole word and lays out again; the buttons learn of it only from a menu command.
  void setViewMode(uint32_t mode);
  uint32_t getViewMode() const { return viewMode; }
  // Whether a stored view mode word is one the panel can show: icon mode 1 to 3, captions bit.
  static bool isValidViewMode(uint32_t mode);

  int32_t getScrollOffset() const { return scrollOffset; }
  int32_t getContentWidth() const { return contentWidth; }
  // The width the tool bars have inside the border and paddings.
  int32_t availableWidth() const;
  FXArrowButton* getLeftArrow() const { return leftArrow; }
  FXArrowButton* getRightArrow() const { return rightArrow; }
  FXMenuPane* getPopupMenu() const { return popupMenu; }
  // Whether a child is one of the scrolled tool bars (not an arrow).
  bool isScrolled(const FXWindow* child) const;

  int32_t onUpdIconMode(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdIconMode(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdCaptions(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCaptions(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdScrollRight(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdScrollLeft(FXObject* sender, uint32_t selector, void* data);
  int32_t onContextMenu(FXObject* sender, uint32_t selector, void* data);

 private:
  // One placement pass; false when the offset had to change and the pass must run again.
  bool placeToolbars();
  void placeArrows();
  // The arrows that can still scroll shown and raised, the others hidden.
  void showArrowsFor(bool leftNeeded, bool rightNeeded);
  // Tells every button of the new mode and lays out again.
  void announceViewMode();
  void dropPopupMenu();

  FXArrowButton* rightArrow = nullptr;
  FXArrowButton* leftArrow = nullptr;
  int32_t scrollOffset = 0;
  int32_t scrollStep = ScrollStep;
  int32_t contentWidth = 0;
  FXMenuPane* popupMenu = nullptr;
  uint32_t viewMode = DefaultViewMode;
};
