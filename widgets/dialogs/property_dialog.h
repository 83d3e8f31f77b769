#pragma once
// The operation dialog whose content is one property sheet: accepting it applies the sheet's
// items when the sheet was modified, and stays open when one of them refuses. The sheet and the
// accept button are built on the first create, so a subclass fills the sheet after construction.
// The browser is the caller's. GUI thread only.

#include <cstdint>

#include "widgets/dialogs/operation_dialog.h"

class FXComposite;
class FXVBrowser;
class FXVPropertyView;

class FXVPropertyDialog : public FXVOperationDialog {
  FX_CLASS(FXVPropertyDialog)

 public:
  static constexpr int32_t MinWidth = 550;
  static constexpr int32_t MinHeight = 400;

  FXVPropertyDialog(FXWindow* owner, FXVBrowser* browser, const FXUnicodeString& title,
                    const FXUnicodeString& text, FXIcon* icon, uint32_t options);
  ~FXVPropertyDialog() override;

  void create() override;
  int32_t getMinWidth() override;
  int32_t getMinHeight() override;

  // The accept button, as the default.
  virtual void createButtons();
  // A sheet with its tree, filling `parent`.
  virtual FXVPropertyView* createView(FXComposite* parent);

  FXVBrowser* getBrowser() const { return browser; }
  FXVPropertyView* getView() const { return view; }

  int32_t onClose(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAccept(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXVPropertyDialog() = default;

 private:
  void hideViewStatus();

  FXVBrowser* browser = nullptr;
  FXVPropertyView* view = nullptr;
};
