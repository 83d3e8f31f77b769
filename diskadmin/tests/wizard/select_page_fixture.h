#pragma once
// The disk selection page in a wizard of the frame over a disk browser, on the headless screen.
// GUI thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "appframe/wizard/wizard_dialog.h"
#include "diskadmin/wizard/da_select_page.h"
#include "toolkit/windows/window.h"

namespace datest {

// Every window of the class under root, in creation order.
template <class Kind>
std::vector<Kind*> windowsOf(FXWindow* root) {
  std::vector<Kind*> found;
  for (FXWindow* child = root->getFirst(); child != nullptr; child = child->getNext()) {
    if (auto* match = dynamic_cast<Kind*>(child)) found.push_back(match);
    for (Kind* inner : windowsOf<Kind>(child)) found.push_back(inner);
  }
  return found;
}

// A wizard holding one selection page over the browser, created and shown.
class SelectPageWizard {
 public:
  SelectPageWizard(FXApp* application, FXVDaBrowser& browser, uint32_t options,
                   const FXUnicodeString& description);
  ~SelectPageWizard();

  FXVWizardDialog& wizard() { return *dialog; }
  FXVWizardDaSelectPage& page();
  bool nextEnabled();

 private:
  std::unique_ptr<FXVWizardDialog> dialog;
};

}  // namespace datest
