#pragma once
// The volume-label field of the operation dialog: a text field over the pending operation's
// label. Every edit goes straight into the engine; a text longer than the file system's label
// holds is refused as it is typed, so what the user sees is what the volume will carry. GUI
// thread.

#include <cstdint>

#include "toolkit/windows/composite.h"

class FXTextField;

class FXVDaLabelField : public FXComposite {
  FX_CLASS(FXVDaLabelField)

 public:
  // Object loading.
  FXVDaLabelField() = default;
  static constexpr uint32_t IdText = 62;
  static constexpr int32_t TextColumns = 20;
  // Window flag: the label was typed since the last update from the engine.
  static constexpr uint32_t FlagTyped = FlagChanged;

  FXVDaLabelField(FXComposite* parent, FXObject* target, uint32_t message, uint32_t options);

  void create() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void updateFromTarget(uint32_t mask) override;

  // Characters the current file system's label holds in the field; 0 when it has no label.
  static int32_t labelLimit();

  const FXUnicodeString& getLabel() const { return label; }
  FXTextField* getTextField() const { return textField; }

  int32_t onTextChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onTextVerify(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);

 private:
  FXUnicodeString label;
  FXTextField* textField = nullptr;
};
