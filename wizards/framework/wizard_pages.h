#pragma once
// Building blocks of the wizards' pages: a page's descriptor with its catalogue texts, a radio of
// a choice, and a choice page whose chosen radio is described below it.

#include <cstdint>
#include <initializer_list>

#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem_choose.h"

namespace wizard_pages {

// The empty caption of items that show none.
FXUnicodeString none();

// A page with the catalogue slots of its title and description (0: none).
FXVWizardItemInfo descriptor(int32_t id, int title, int description, uint32_t flags,
                             int32_t helpTopic, FXVWizardBaseItem* items);

struct RadioText {
  int32_t value;
  int caption;
  int help;
};

// A radio with the wizards' radio options over the variable.
FXVWizardRadio* radio(const RadioText& text, int32_t* variable);

// A choice page's items: the radios over the variable and the chosen one's description below.
FXVWizardBaseItem* choiceItems(int caption, std::initializer_list<RadioText> radios,
                               int32_t* variable);

}  // namespace wizard_pages
