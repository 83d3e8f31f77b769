#pragma once
// The settings dialog: a property dialog whose only top-level item is the network set-up (one
// network item with a child per Ethernet interface). Accepting applies the network settings;
// cancelling discards the edits. The dialog owns the browser document through which its items
// reach the application. GUI thread only.

#include <cstdint>

#include "widgets/dialogs/property_dialog.h"
#include "widgets/dialogs/property_view.h"

class FXWindow;

class FXVSbPropertiesDialog : public FXVPropertyDialog {
  FX_CLASS(FXVSbPropertiesDialog)

 public:
  static constexpr int TitleText = 1925;
  static constexpr int BannerText = 1924;
  // Added to the caller's options.
  static constexpr uint32_t OwnOptions = 0x400100;
  // The options the settings verb gives.
  static constexpr uint32_t VerbOptions = 0x320000;

  FXVSbPropertiesDialog(FXWindow* owner, uint32_t options);
  // Releases the browser.
  ~FXVSbPropertiesDialog() override;

  // Accept and cancel, accept as the default.
  void createButtons() override;
  FXVPropertyView* createView(FXComposite* parent) override;
};

// Fills itself with the network item on its first update, and again whenever the items are
// rebuilt; shows the current page again when asked.
class FXVSbPropertyView : public FXVPropertyView {
  FX_CLASS(FXVSbPropertyView)

 public:
  static constexpr uint32_t MaskRebuild = 0x11;
  static constexpr uint32_t MaskReshow = 0x400;

  FXVSbPropertyView(FXComposite* parent, FXVBrowser* owner, uint32_t options);

  void updateFromTarget(uint32_t mask) override;
};

// The settings verb's work: builds the dialog over `owner` with `options` (the verb gives
// VerbOptions), runs it centred on the owner and deletes it; answers the dialog's answer (1
// accepted, 0 cancelled).
int32_t runSettingsDialog(FXWindow* owner, uint32_t options);
