#include "appframe/wizard/wizard_item_list.h"

#include "appframe/wizard/wizard_item.h"

void deleteWizardItemList(FXVWizardBaseItem* first) {
  while (first != nullptr) {
    FXVWizardBaseItem* next = first->next;
    delete first;
    first = next;
  }
}
