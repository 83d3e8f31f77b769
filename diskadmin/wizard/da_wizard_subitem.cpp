#include "diskadmin/wizard/da_wizard_subitem.h"

FXVWizardDaSubitem::FXVWizardDaSubitem(FXVDaBrowser* browser, uint32_t widgetOptions)
    : FXVWizardBaseSubitem(-1, FXUnicodeString(), FXUnicodeString(), widgetOptions, nullptr),
      browser(browser) {}

int32_t FXVWizardDaSubitem::readValue(void*) { return 0; }

FXVWizardDABaseSubitem::FXVWizardDABaseSubitem(const FXUnicodeString& caption,
                                               uint32_t widgetOptions)
    : FXVWizardBaseSubitem(-1, caption, FXUnicodeString(), widgetOptions, nullptr) {}

int32_t FXVWizardDABaseSubitem::readValue(void*) { return 0; }
