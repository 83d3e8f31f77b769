#pragma once
// The formats of the rich-text tags: one shared, stateless object per tag name. The parser calls
// open or close with its context; the format changes the layout's current style, opens or closes
// a block or an anchor, or makes an object, and answers the code the parser applies to the text.

#include <cstdint>

#include "widgets/richtext/text_layout.h"

class FXVTextFormat {
 public:
  virtual int32_t open(FXVTextLayout::context& ctx) = 0;
  virtual int32_t close(FXVTextLayout::context& ctx) = 0;
  virtual bool isPlain() { return false; }
  virtual ~FXVTextFormat() = default;
};

class FXVTextFormatSimple : public FXVTextFormat {
 public:
  FXVTextFormatSimple(uint32_t bits, uint32_t mask, int32_t openCode, int32_t closeCode)
      : bits(bits), mask(mask), openCode(openCode), closeCode(closeCode) {}
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
  bool isPlain() override { return true; }

  uint32_t bits;
  uint32_t mask;
  int32_t openCode;
  int32_t closeCode;
};

class FXVTextFormatIndent : public FXVTextFormat {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

// Reads a colour from value= or stock= at the odd token indices.
class FXVTextFormatColor : public FXVTextFormat {
 protected:
  static bool readColor(const FXVTextLayout::context& ctx, uint32_t& colour);
};

class FXVTextFormatTextColor : public FXVTextFormatColor {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatBackColor : public FXVTextFormatColor {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatForeground : public FXVTextFormatColor {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatBackground : public FXVTextFormatColor {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatLink : public FXVTextFormat {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatHotkey : public FXVTextFormat {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatTabpoint : public FXVTextFormat {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatTab : public FXVTextFormat {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

// Opens a table, row or column block and reads its column attributes.
class FXVTextFormatTableBase : public FXVTextFormat {
 protected:
  static void openKind(FXVTextLayout::context& ctx, uint32_t kind);
  static void closeKind(FXVTextLayout::context& ctx);
};

class FXVTextFormatTable : public FXVTextFormatTableBase {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatRow : public FXVTextFormatTableBase {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatColumn : public FXVTextFormatTableBase {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatFont : public FXVTextFormat {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatSeparator : public FXVTextFormat {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatTag : public FXVTextFormat {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
  bool isPlain() override { return true; }
};

class FXVTextFormatVPad : public FXVTextFormat {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatAnchor : public FXVTextFormat {
 public:
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;
};

class FXVTextFormatIcon : public FXVTextFormat {
 public:
  explicit FXVTextFormatIcon(bool threeState) : threeState(threeState) {}
  int32_t open(FXVTextLayout::context& ctx) override;
  int32_t close(FXVTextLayout::context& ctx) override;

  uint8_t threeState;
};

namespace richtext {

// The process-wide tag table: filled on first use, freed at exit; names compare unit by unit.
const FXVTextFormat* FindTextFormat(const FXUnicodeString& name);
// The number of names in the table.
int32_t TextFormatCount();

}  // namespace richtext
