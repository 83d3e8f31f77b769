#include "wizards/framework/wizard_pages.h"

#include "appframe/wizard/wizard_subitem_description.h"
#include "diskadmin/da_texts.h"

namespace wizard_pages {

namespace {
constexpr uint32_t kRadioOptions = 0x108000;
constexpr uint32_t kDescriptionOptions = 0x3C03;
}  // namespace

FXUnicodeString none() { return FXUnicodeString(); }

FXVWizardItemInfo descriptor(int32_t id, int title, int description, uint32_t flags,
                             int32_t helpTopic, FXVWizardBaseItem* items) {
  FXVWizardItemInfo page;
  page.id = id;
  if (title != 0) page.caption = diskadmin::catalogue(title);
  if (description != 0) page.help = diskadmin::catalogue(description);
  page.flags = flags;
  page.helpTopic = helpTopic;
  page.items = items;
  return page;
}

FXVWizardRadio* radio(const RadioText& text, int32_t* variable) {
  return new FXVWizardRadio(text.value, diskadmin::catalogue(text.caption),
                            diskadmin::catalogue(text.help), kRadioOptions, variable);
}

FXVWizardBaseItem* choiceItems(int caption, std::initializer_list<RadioText> radios,
                               int32_t* variable) {
  auto* choice = new FXVWizardChooseItem(nullptr, variable, diskadmin::catalogue(caption));
  for (const RadioText& each : radios) choice->appendChild(radio(each, variable));
  auto* described = new FXVWizardVerticalItem(choice, variable, none());
  described->appendChild(new FXVWizardDescription(choice, variable, kDescriptionOptions));
  return choice;
}

}  // namespace wizard_pages
