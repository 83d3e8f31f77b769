#pragma once
// The font file made at build time, served from its build directory as the medium's resource
// store would serve it, and the toolkit's Helvetica 14 pt made from it; for benchmarks that
// measure text. One per process, kept until exit.

#include <memory>
#include <string>

#include "files/posix_dir.h"
#include "files/resource_store.h"
#include "graphics/fonts.h"
#include "toolkit/draw/font.h"

struct MadeFont {
  posix_dir directory{VELMORA_FONT_DIR};
  std::u16string program = u"/nonexistent/program";
  std::unique_ptr<FXFontDevice> font;

  MadeFont() {
    ResetResourceStore(&program, &directory);
    GrLoadFonts();
    font = std::make_unique<FXFontDevice>(nullptr, FXUnicodeString::fromUtf16(u"helvetica"), 14,
                                          400, 1, 0, 0, 0);
    font->create();
  }
  ~MadeFont() {
    font.reset();
    GrFreeFonts();
    ResetResourceStore();
  }

  static MadeFont& instance() {
    static MadeFont made;
    return made;
  }
};
