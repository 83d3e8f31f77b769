#pragma once
// The small pop-up in which the application shows help text (rich-text markup) next to a point.
// The application makes one per help request, runs it until it closes and deletes it. Owns its
// text view. GUI thread only.

#include <cstdint>

#include "toolkit/menus/popup.h"

class FXVTextView;

class FXVHelpPopup : public FXPopup {
  FX_CLASS(FXVHelpPopup)

 public:
  static constexpr uint32_t IdText = 1063;
  // The text is never laid out wider than this.
  static constexpr int32_t MaxTextWidth = 300;

  FXVHelpPopup();
  explicit FXVHelpPopup(FXWindow* owner);
  ~FXVHelpPopup() override;

  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override;
  void popup(FXWindow* grabOwner, int32_t x, int32_t y, int32_t width, int32_t height) override;

  void setText(const FXUnicodeString& markup);
  // Opens above and to the left of the point (screen coordinates), at its default size.
  void popupNear(int32_t x, int32_t y);
  FXVTextView* getTextView() const { return textView; }

  int32_t onPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onRelease(FXObject* sender, uint32_t selector, void* data);

 private:
  FXVTextView* textView = nullptr;
};
