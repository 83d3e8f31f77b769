#pragma once
// The modal properties dialog of a disk, partition or volume: a property dialog whose view is the
// disk-administration properties view over the caller's browser. While the view examines a file
// system, OK and Cancel only ask the examination to stop; the dialog closes once it has. GUI
// thread.

#include <cstdint>

#include "toolkit/text/unicode_string.h"
#include "widgets/dialogs/property_dialog.h"

class FXVDaBrowser;
class FXVDaPropertyView;

class FXVDaPropertiesDialog : public FXVPropertyDialog {
  FX_CLASS(FXVDaPropertiesDialog)

 public:
  static constexpr int TitleText = 614;
  static constexpr int DescriptionText = 615;
  static constexpr uint32_t OwnOptions = 0x100;
  // The view: tree populated and expanded, fill both ways.
  static constexpr uint32_t ViewOptions = 0x30000C00;
  static constexpr uint32_t ViewShellKey = 5;
  static constexpr int32_t ViewShellText = 1874;

  // An empty title or description takes the catalogue's; the title names the browser's current
  // item. The browser stays the caller's.
  FXVDaPropertiesDialog(FXWindow* owner, FXVDaBrowser* browser, const FXUnicodeString& title,
                        const FXUnicodeString& description, FXIcon* icon, uint32_t options);

  FXVPropertyView* createView(FXComposite* parent) override;

  FXVDaPropertyView* getDaView() const;

  int32_t onCmdAccept(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCancel(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXVDaPropertiesDialog() = default;

 private:
  // True when the view's examination runs: the command then waits for its end.
  bool deferredToCheck(uint32_t command);
};
