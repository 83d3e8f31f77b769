#pragma once
// The two bases of the disk-administration subitems of a wizard page. Neither owns a value: the
// browser-bound ones show the browser they were given, the engine-bound ones read and write the
// engine's pending operation, so the page has nothing to read back from them and readValue
// answers 0 (no change) whatever the item's value pointer is. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_subitem.h"

class FXVDaBrowser;

// A view of a disk-administration browser; the browser outlives the page and is not owned.
class FXVWizardDaSubitem : public FXVWizardBaseSubitem {
 public:
  FXVWizardDaSubitem(FXVDaBrowser* browser, uint32_t widgetOptions);
  int32_t readValue(void* valuePointer) override;

  FXVDaBrowser* browser;
};

// A control over the engine's pending operation.
class FXVWizardDABaseSubitem : public FXVWizardBaseSubitem {
 public:
  FXVWizardDABaseSubitem(const FXUnicodeString& caption, uint32_t widgetOptions);
  int32_t readValue(void* valuePointer) override;
};
