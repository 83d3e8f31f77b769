#include "appframe/wizard/wizard_item_info.h"

FXVWizardItemInfo::FXVWizardItemInfo()
    : colour1(0xffffffffu, FXColorValue::OwnedCell), colour2(0xff000000u, FXColorValue::OwnedCell) {}

FXVWizardItemInfo::FXVWizardItemInfo(const FXVWizardItemInfo& other) { copyFields(other); }

FXVWizardItemInfo& FXVWizardItemInfo::operator=(const FXVWizardItemInfo& other) {
  if (this != &other) copyFields(other);
  return *this;
}

FXVWizardItemInfo::~FXVWizardItemInfo() {
  if (userData != nullptr) userData->Release();
}

void FXVWizardItemInfo::copyFields(const FXVWizardItemInfo& other) {
  id = other.id;
  kind = other.kind;
  caption = other.caption;
  help = other.help;
  colour1 = other.colour1;
  colour2 = other.colour2;
  flags = other.flags;
  pageParameter = other.pageParameter;
  pageClass = other.pageClass;
  items = other.items;
  nestedWizard = other.nestedWizard;
  helpTopic = other.helpTopic;
  windowTexts = other.windowTexts;
  if (other.userData != nullptr) other.userData->AddRef();
  if (userData != nullptr) userData->Release();
  userData = other.userData;
  idAsReached = other.idAsReached;
  anchor = other.anchor;
}

void FXVWizardItemInfo::replaceUserData(Processor::RefObject* data, const FXClassSlot* slot) {
  kind = KindClass;
  pageClass = slot;
  if (userData != nullptr) userData->Release();
  userData = data;
}

void FXVWizardItemInfo::setUserData(void* pointer, intptr_t value, const FXClassSlot* slot) {
  replaceUserData(new UserData(pointer, value), slot);
}
