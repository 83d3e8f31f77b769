#pragma once
// The panel that offers the file systems a restored partition may take instead of its image's: one
// radio button per kind that may replace the pending operation's kind, and the chosen kind's
// description. Built once from the engine, it then only follows the user; the wizard reads the
// chosen kind back when it builds its operation. The panel sends nothing to the engine. GUI thread.

#include <array>
#include <cstdint>

#include "appframe/wizard/wizard_subitem.h"
#include "toolkit/app/data_target.h"
#include "toolkit/layout/packer.h"

class FXRadioButton;
class FXText;

class FXVResizeParamsFS : public FXVerticalFrame {
  FX_CLASS(FXVResizeParamsFS)

 public:
  static constexpr int32_t KindCount = 11;
  enum : uint32_t {
    // The radio buttons' and the description's message id.
    IdKind = 62,
    // The data target's kind: a 32-bit integer.
    KindDataType = FXDataTarget::DataUInt,
  };

  // For the class registry only.
  FXVResizeParamsFS() = default;
  FXVResizeParamsFS(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                    int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                    int32_t padRight, int32_t padTop, int32_t padBottom, int32_t hSpacing,
                    int32_t vSpacing);

  void create() override;
  // Nothing: the kinds offered are those of the pending operation when the panel was built.
  void updateFromTarget(uint32_t mask) override;
  // The sending radio button is checked and its kind chosen; every other is unchecked.
  // Tells the panel's target through the kind's data target (option id 10002 + kind, 32-bit
  // value): a command with id 0.
  int32_t onCmdKind(FXObject* sender, uint32_t selector, void* data);

  int32_t getChosenKind() const { return chosenKind; }
  FXRadioButton* radioButton(int32_t kind) const { return radioButtons[size_t(kind)]; }
  FXText* descriptionView() const { return description; }

  // The caption and description catalogue slots of a kind; 0 where it has none.
  static int32_t captionSlot(int32_t kind);
  static int32_t descriptionSlot(int32_t kind);

 private:
  void choose(int32_t kind);

  std::array<FXRadioButton*, KindCount> radioButtons{};
  FXDataTarget kindTarget;
  FXText* description = nullptr;
  int32_t chosenKind = 0;
};

class FXVWizardResizeParamsFS : public FXVWizardBaseSubitem {
 public:
  explicit FXVWizardResizeParamsFS(uint32_t widgetOptions);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  // Nothing to read back: the wizard asks the panel for the chosen kind.
  int32_t readValue(void* valuePointer) override;
  void writeValue(int32_t flag) override;
  virtual FXVResizeParamsFS* getPanel() const;
};
