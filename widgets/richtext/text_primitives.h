#pragma once
// The objects that markup places in the text: icons, separator lines and vertical gaps.

#include "widgets/richtext/text_layout.h"

class FXIcon;

class FXVTextLayout::Icon : public FXVTextLayout::primitive {
 public:
  explicit Icon(FXIcon* icon) : icon(icon) {}
  int32_t getWidth() override;
  int32_t getHeight() override;
  void draw(FXPaintDevice* dc, const FXRectangle& area) override;

  FXIcon* icon;
  uint32_t created = 0;

 private:
  void ensureCreated();
};

class FXVTextLayout::Line : public FXVTextLayout::primitive {
 public:
  Line(int32_t thickness, int32_t gradient) : thickness(thickness), gradient(gradient) {}
  int32_t getWidth() override { return WholeExtent; }
  int32_t getHeight() override { return thickness; }
  bool isBlock() override { return true; }
  void draw(FXPaintDevice* dc, const FXRectangle& area) override;

  int32_t thickness;
  int32_t gradient;
};

class FXVTextLayout::VerticalPad : public FXVTextLayout::primitive {
 public:
  explicit VerticalPad(int32_t height) : height(height) {}
  int32_t getWidth() override { return 0; }
  int32_t getHeight() override { return -height; }
  void draw(FXPaintDevice*, const FXRectangle&) override {}

  int32_t height;
};
