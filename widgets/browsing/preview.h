#pragma once
// Previews of a browser's current item: the pane base, a ready-made pane (icon, title and a
// rich-text body filled from the browser's answers), and the panel that follows the browser,
// choosing a factory per item and handing the pane the item at once or after a delay. GUI thread
// only.

#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/layout/packer.h"

class FXLabel;
class FXVBrowser;
class FXVBrowserItem;
class FXVPreviewPanel;
class FXVTextView;

class FXVPreview : public FXPacker {
  FX_CLASS(FXVPreview)

 public:
  // A hidden windowless pane for the class registry.
  FXVPreview();
  FXVPreview(FXComposite* parent, FXVBrowser* browser, uint32_t options);

  // Null hides or empties the pane.
  virtual void setItem(const FXVBrowserItem* item) = 0;

  FXVBrowser* getBrowser() const { return browser; }

 protected:
  FXVBrowser* browser = nullptr;  // not owned
};

class FXVSimplePreview : public FXVPreview {
  FX_CLASS(FXVSimplePreview)

 public:
  static constexpr uint32_t IdBody = 62;

  FXVSimplePreview() = default;
  FXVSimplePreview(FXComposite* parent, FXVBrowser* browser, uint32_t options)
      : FXVPreview(parent, browser, options) {}

  void setItem(const FXVBrowserItem* item) override;
  virtual void buildContents();

  FXLabel* getIconLabel() const { return iconLabel; }
  FXLabel* getTitleLabel() const { return titleLabel; }
  FXVTextView* getBody() const { return body; }

  // The body's commands (a link in the text) go on to the pane's own target.
  int32_t onCmdBody(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXLabel* iconLabel = nullptr;
  FXLabel* titleLabel = nullptr;
  FXVTextView* body = nullptr;
};

// A preview factory: a new pane, child of the panel.
using FXVPreviewFactory = FXVPreview* (*)(FXVPreviewPanel* panel, FXVBrowser* browser);

// The factory of the simple pane: options 0x400, contents built at once.
FXVPreview* makeSimplePreview(FXVPreviewPanel* panel, FXVBrowser* browser);

// Panel option: hide the panel's parent while there is nothing to preview.
inline constexpr uint32_t PreviewHideParent = 0x10000;

class FXVPreviewPanel : public FXComposite {
  FX_CLASS(FXVPreviewPanel)

 public:
  static constexpr uint32_t IdDelay = 62;
  static constexpr uint32_t IdActivate = 61;
  // Flags the panel carries from construction: shown, windowless, windowless subtree, asks its
  // target.
  static constexpr uint32_t PanelFlags = 0x22800001;
  // The browser change bits that hand the pane an item.
  static constexpr uint32_t MaskItems = 0x001;
  static constexpr uint32_t MaskCurrent = 0x020;
  static constexpr uint32_t MaskCurrentAgain = 0x400;

  FXVPreviewPanel();
  FXVPreviewPanel(FXComposite* parent, FXVBrowser* browser, uint32_t options, int32_t x = 0,
                  int32_t y = 0, int32_t width = 0, int32_t height = 0);
  ~FXVPreviewPanel() override;

  void create() override;
  void destroy() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void updateFromTarget(uint32_t mask) override;

  // A clone of the browser's current item, or null; the caller deletes it.
  virtual FXVBrowserItem* currentItem();
  virtual FXVPreviewFactory factoryFor(const FXVBrowserItem* item);

  void setDelay(int32_t milliseconds) { delay = milliseconds; }
  int32_t getDelay() const { return delay; }
  FXVPreview* getPreview() const { return preview; }
  FXVBrowser* getBrowser() const { return browser; }
  bool isTimerPending() const { return bool(timer); }

  int32_t onTimeout(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdActivate(FXObject* sender, uint32_t selector, void* data);

 protected:
  // For panels that choose their pane their own way: the pane, its factory and the delay timer.
  void dropPane();
  void dropTimer();
  // Destroys the pane and makes the factory's (none for null); the panel asks for a layout.
  void setPane(FXVPreviewFactory factory);
  // Hands the pane the current item after the milliseconds (id IdDelay).
  void startDelay(uint32_t milliseconds);
  FXVPreviewFactory getCurrentFactory() const { return currentFactory; }

 private:
  void replacePane(FXVPreviewFactory factory);
  void handItem(const FXVBrowserItem* item, uint32_t mask);

  FXVPreview* preview = nullptr;
  FXTimer timer{};
  FXVPreviewFactory currentFactory = nullptr;
  FXVBrowser* browser = nullptr;  // not owned
  int32_t delay = 0;
};
