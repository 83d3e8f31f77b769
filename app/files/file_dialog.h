#pragma once
// FXVFileDialog: a modal dialog holding one file selector with its accept and cancel buttons. Its
// modal run answers 1 when the selector accepted (after the selector's checks) and 0 on cancel;
// the caller then reads getFileName. GUI thread.

#include <cstdint>

#include "toolkit/windows/dialog_box.h"

class FXVFileBrowser;
class FXVFileSelector;

class FXVFileDialog : public FXDialogBox {
  FX_CLASS(FXVFileDialog)

 public:
  static constexpr uint32_t ID_SELECTOR = 69;

  // For the class registry only.
  FXVFileDialog() = default;
  // An empty caption takes the catalogue's title; a null browser lets the selector make its own.
  FXVFileDialog(FXWindow* owner, uint32_t selectorStyle, FXVFileBrowser* browser,
                const FXUnicodeString& caption, uint32_t options);

  int32_t getMinWidth() override { return 500; }
  int32_t getMinHeight() override { return 380; }

  void setFilters(const FXUnicodeString& text);
  void setFileName(const FXUnicodeString& path);
  FXUnicodeString getFileName() const;
  void setDefaultName(const FXUnicodeString& name);
  FXVFileSelector* getSelector() const { return selector; }

  int32_t onCmdSelector(FXObject* sender, uint32_t selector, void* data);

 private:
  FXVFileSelector* selector = nullptr;
};
