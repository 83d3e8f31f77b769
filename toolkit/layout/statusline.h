#pragma once
// The text part of a status bar: shows the help text of the window under the pointer, else of the
// focus window, else what its target sets, else its normal text ("Ready" by default). The text
// follows the pointer and the focus on every update pass, without timers. Owned by its parent.
// GUI thread only.

#include <cstdint>

#include "toolkit/controls/label.h"
#include "toolkit/text/unicode_string.h"

class FXComposite;

class FXStatusline : public FXLabel {
  FX_CLASS(FXStatusline)

 public:
  // Object loading.
  FXStatusline();
  // Stretched both ways, outlined, left-justified, pads 4, 4, 2, 2.
  FXStatusline(FXComposite* parent, FXObject* target, uint32_t message);
  ~FXStatusline() override;

  // The frame part, then the normal text.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;

  // Repaints inside the border at once when it changes; shown from the next update pass on.
  void setNormalText(const FXUnicodeString& text);
  const FXUnicodeString& getNormalText() const { return normal; }

  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);
  // Both stop the program on a null string pointer.
  int32_t onCmdSetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onScreenChange(FXObject* sender, uint32_t selector, void* data);

  // The normal text every status line starts with: catalogue text 2290, read once.
  static const FXUnicodeString& defaultText();

 private:
  // The plain look outlines the line in the shadow colour; the skinned look has no frame.
  void adjustFrame();
  // Sends `window` the help query; true when it answered with a text.
  bool askHelp(FXWindow* window);

  FXUnicodeString normal;
};
