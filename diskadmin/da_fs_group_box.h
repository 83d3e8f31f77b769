#pragma once
// The file-system choice as a group of radio buttons, one per kind of the processor's
// file-system manager; a kind that the engine does not accept for the pending operation is
// disabled. GUI thread.

#include <cstdint>

#include "toolkit/layout/group_box.h"

class FXVDaProcessor;

class FXVDaFSGroupBox : public FXGroupBox {
  FX_CLASS(FXVDaFSGroupBox)

 public:
  // Object loading.
  FXVDaFSGroupBox() = default;
  // A kind's radio button has the id kind + IdFirstKind.
  static constexpr uint32_t IdFirstKind = 62;
  static constexpr uint32_t IdLastKind = 162;

  FXVDaFSGroupBox(FXComposite* parent, FXVDaProcessor* owner, const FXUnicodeString& title,
                  FXObject* target, uint32_t message, uint32_t options);

  void updateFromTarget(uint32_t mask) override;

  int32_t onCmdKind(FXObject* sender, uint32_t selector, void* data);
};
