#include "wizards/art/wizard_art.h"

#include "toolkit/app/app.h"

FXIcon* loadWizardPicture(FXApp* application, const char* name) {
  // A length of 0 makes the data a resource name.
  return application->loadIconShared(reinterpret_cast<const uint8_t*>(name), 0, 24, 0xff000000, 0);
}
