#pragma once
// Deleting the item list of a choice-page descriptor, item by item. GUI thread only.

class FXVWizardBaseItem;

void deleteWizardItemList(FXVWizardBaseItem* first);
