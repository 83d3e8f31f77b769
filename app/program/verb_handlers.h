#pragma once
// The main window's verb handlers. Each keeps a pointer to the window, and each execute builds,
// runs (centred on the window) and deletes its wizard or dialog within the call.
// - FXVSBWizardVerbhandler ("start"): the wizard named by the current item's verb, from the table
//   of started wizards; a name without a wizard does nothing and answers 0.
// - FXVSbSimpleHandler<W>: the wizard W, made with the window as owner and option 0.
// - FXVSBSettingsVerbHandler ("settings"): the settings dialog.
// GUI thread.

#include <cstdint>
#include <string>

#include "app/program/shell_window.h"
#include "appframe/shell/verb_handler.h"

class FXDialogBox;

// Centred on its owner.
inline constexpr uint32_t kVerbDialogPlacement = 4;

class FXVSBVerbHandler : public FXVVerbHandler {
 public:
  explicit FXVSBVerbHandler(FXVSBShellWindow* window) : window(window) {}
  // Leaves the sender as it is.
  void update(FXObject*, void*) override {}

 protected:
  FXVSBShellWindow* window;
};

// A wizard that "start" opens: its item's verb name and how it is made.
struct FXVSBStartedWizard {
  const char* name;
  FXDialogBox* (*make)(FXVSBShellWindow* window);
};
using FXVSBHandlerMaker = FXVVerbHandler* (*)(FXVSBShellWindow* window);

// The wizards live in the folders above the program's: each adds itself before the main window
// is made, "start"'s wizards by name ("create_image", "restore_image", "clone_bootable",
// "clone_additional") and the verbs of their own ("check_image", "manage_hidden", "activate_F11")
// with an FXVSbSimpleHandler, e.g.
//   addWizardVerb("check_image", [](FXVSBShellWindow* w) -> FXVVerbHandler* {
//     return new FXVSbSimpleHandler<FXVCheckImageWizard>(w); });
// A verb whose wizard has not joined stays unregistered, and its entries disabled.
void addStartedWizard(const FXVSBStartedWizard& wizard);
void addWizardVerb(const char* verb, FXVSBHandlerMaker make);
// The maker of the verb, or null.
FXVSBHandlerMaker findWizardVerb(const std::string& verb);
// Test seam: forgets every wizard added.
void clearWizards();

class FXVSBWizardVerbhandler : public FXVSBVerbHandler {
 public:
  using FXVSBVerbHandler::FXVSBVerbHandler;
  int32_t execute(void* data) override;
  // Enabled for an item naming a wizard of the table whose name is no verb of its own.
  void update(FXObject* sender, void* data) override;

  // The wizard of that name, or null.
  static const FXVSBStartedWizard* find(const std::string& name);
};

template <class W>
class FXVSbSimpleHandler : public FXVSBVerbHandler {
 public:
  using FXVSBVerbHandler::FXVSBVerbHandler;
  int32_t execute(void*) override;
};

class FXVSBSettingsVerbHandler : public FXVSBVerbHandler {
 public:
  using FXVSBVerbHandler::FXVSBVerbHandler;
  int32_t execute(void* data) override;
};

template <class W>
int32_t FXVSbSimpleHandler<W>::execute(void*) {
  W* wizard = new W(window, 0);
  const int32_t result = wizard->execute(kVerbDialogPlacement);
  delete wizard;
  return result;
}
