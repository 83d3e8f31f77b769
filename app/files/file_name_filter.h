#pragma once
// FXVFileNameFilter: the combo box beside the file-name field that lists the file browser's name
// filters by their whole text and makes the chosen one current. It fills itself in the update
// pass whenever the browser reports changed filters. GUI thread.

#include <cstdint>

#include "toolkit/controls/combo_box.h"

class FXVFileBrowser;

class FXVFileNameFilter : public FXComboBox {
  FX_CLASS(FXVFileNameFilter)

 public:
  // For the class factory.
  FXVFileNameFilter();
  // The browser is not counted: the owner keeps it alive while the box lives.
  FXVFileNameFilter(FXComposite* parent, FXVFileBrowser* browser, uint32_t options, int32_t x,
                    int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                    int32_t padTop, int32_t padBottom);
  ~FXVFileNameFilter() override;

  void create() override;
  void destroy() override;
  void updateFromTarget(uint32_t mask) override;

  int32_t onCmdSelectFilter(FXObject* sender, uint32_t selector, void* data);

 private:
  FXVFileBrowser* browser = nullptr;
};
