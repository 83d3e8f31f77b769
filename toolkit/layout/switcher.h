#pragma once
// A packer that shows one of its children at a time, every child laid over the same inner
// rectangle. Buttons and menu entries pick the panel by sending IdSelectFirst + n. Children are
// owned as by any composite. GUI thread only.

#include <cstdint>

#include "toolkit/layout/packer.h"

class FXSwitcher : public FXPacker {
  FX_CLASS(FXSwitcher)

 public:
  // IdSelectFirst + n selects child n.
  static constexpr uint32_t IdSelectFirst = FXWindow::IdLast;
  static constexpr uint32_t IdSelectLast = IdSelectFirst + 100;

  // Object loading.
  FXSwitcher();
  // No spacing; child 0 is the current one.
  FXSwitcher(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
             int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom);
  ~FXSwitcher() override;

  // The packer part, then the current index as 32 bits.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void layout() override;
  // Over every child, hidden ones too: any of them may become the one shown.
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // Only the current child is brought up to date.
  void updateFromTarget(uint32_t mask) override;

  // A negative or unchanged index does nothing; with `notify` the target hears MsgCommand with
  // the new index. An index past the last child is kept, and then no child shows.
  void setCurrent(int32_t index, bool notify = false);
  int32_t getCurrent() const { return current; }

  int32_t onUpdateSelect(FXObject* sender, uint32_t selector, void* data);
  int32_t onCommandSelect(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);

 private:
  int32_t current = 0;
};
