#include "widgets/richtext/text_format.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/message_catalogue.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/core/hot_keys.h"
#include "toolkit/draw/png_image.h"
#include "widgets/richtext/markup_tokens.h"
#include "widgets/richtext/text_primitives.h"

using richtext::ReadNumber;

namespace {

// The value after the first token named `name` (the tag name's index included), or the default.
FXUnicodeString stringAttribute(const FXVTextLayout::context& ctx, const char16_t* name,
                                const FXUnicodeString& fallback = {}) {
  for (int32_t i = 0; i < ctx.lastToken; ++i)
    if (ctx.tokens[i].compareUtf16(name) == 0) return ctx.tokens[i + 1];
  return fallback;
}

uint32_t numberAttribute(const FXVTextLayout::context& ctx, const char16_t* name,
                         uint32_t fallback) {
  for (int32_t i = 0; i < ctx.lastToken; ++i)
    if (ctx.tokens[i].compareUtf16(name) == 0) return ReadNumber(ctx.tokens[i + 1]);
  return fallback;
}

FXVTextLayout::style& styleOf(FXVTextLayout::context& ctx) { return *ctx.currentStyle; }

}  // namespace

int32_t FXVTextFormatSimple::open(FXVTextLayout::context& ctx) {
  styleOf(ctx).flags = (styleOf(ctx).flags & ~mask) | bits;
  return openCode;
}

int32_t FXVTextFormatSimple::close(FXVTextLayout::context& ctx) {
  styleOf(ctx).flags &= ~bits;
  return closeCode;
}

int32_t FXVTextFormatIndent::open(FXVTextLayout::context& ctx) {
  styleOf(ctx).flags |= FXVTextLayout::Indent;
  styleOf(ctx).indent = static_cast<int32_t>(numberAttribute(ctx, u"value", 4));
  return 0;
}

int32_t FXVTextFormatIndent::close(FXVTextLayout::context& ctx) {
  styleOf(ctx).flags &= ~FXVTextLayout::Indent;
  return 0;
}

bool FXVTextFormatColor::readColor(const FXVTextLayout::context& ctx, uint32_t& colour) {
  for (int32_t i = 1; i < ctx.lastToken; i += 2) {
    if (ctx.tokens[i].compareUtf16(u"value") == 0) {
      colour = ReadNumber(ctx.tokens[i + 1]);
      return true;
    }
    if (ctx.tokens[i].compareUtf16(u"stock") == 0) {
      FXApp* app = ctx.layout->getApp();
      const int32_t id = app->findColor(richtext::ToUtf8(ctx.tokens[i + 1]).c_str(), false);
      if (id >= 0) {
        colour = app->getColor(id).getColor();
        return true;
      }
    }
  }
  return false;
}

int32_t FXVTextFormatTextColor::open(FXVTextLayout::context& ctx) {
  readColor(ctx, styleOf(ctx).textColor);
  return 0;
}

int32_t FXVTextFormatTextColor::close(FXVTextLayout::context& ctx) {
  styleOf(ctx).textColor = FXVTextLayout::NoColor;
  return 0;
}

int32_t FXVTextFormatBackColor::open(FXVTextLayout::context& ctx) {
  readColor(ctx, styleOf(ctx).backColor);
  return 0;
}

int32_t FXVTextFormatBackColor::close(FXVTextLayout::context& ctx) {
  styleOf(ctx).backColor = FXVTextLayout::NoColor;
  return 0;
}

int32_t FXVTextFormatForeground::open(FXVTextLayout::context& ctx) {
  uint32_t colour = 0;
  if (readColor(ctx, colour)) ctx.layout->setTextColor(colour);
  return 0;
}

int32_t FXVTextFormatForeground::close(FXVTextLayout::context&) { return 0; }

int32_t FXVTextFormatBackground::open(FXVTextLayout::context& ctx) {
  uint32_t colour = 0;
  if (readColor(ctx, colour)) ctx.layout->setBackColor(colour);
  return 0;
}

int32_t FXVTextFormatBackground::close(FXVTextLayout::context&) { return 0; }

int32_t FXVTextFormatLink::open(FXVTextLayout::context& ctx) {
  FXVTextLayout::style& style = styleOf(ctx);
  bool flat = false;
  for (int32_t i = 1; i < ctx.lastToken; i += 2) {
    const FXUnicodeString& name = ctx.tokens[i];
    const FXUnicodeString& value = ctx.tokens[i + 1];
    if (name.compareUtf16(u"format") == 0 && value.compareUtf16(u"flat") == 0) {
      style.flags |= FXVTextLayout::FlatLink | FXVTextLayout::Link;
      flat = true;
    } else if (name.compareUtf16(u"url") == 0 || name.compareUtf16(u"verb") == 0) {
      style.linkTarget = value;
    }
  }
  if (!flat) {
    style.flags |= FXVTextLayout::Link | FXVTextLayout::Underline;
    style.textColor = ctx.layout->getLinkColor();
  }
  return 0;
}

int32_t FXVTextFormatLink::close(FXVTextLayout::context& ctx) {
  styleOf(ctx).flags &= ~(FXVTextLayout::FlatLink | FXVTextLayout::Link |
                          FXVTextLayout::Underline);
  styleOf(ctx).textColor = FXVTextLayout::NoColor;
  return 0;
}

int32_t FXVTextFormatHotkey::open(FXVTextLayout::context& ctx) {
  styleOf(ctx).flags |= FXVTextLayout::Underline;
  ctx.layout->setHotKey(static_cast<int32_t>(fxfindhotkey(FXUnicodeString::fromUtf16(u"&"))));
  return 0;
}

int32_t FXVTextFormatHotkey::close(FXVTextLayout::context& ctx) {
  styleOf(ctx).flags &= ~FXVTextLayout::Underline;
  return 0;
}

int32_t FXVTextFormatTabpoint::open(FXVTextLayout::context& ctx) {
  styleOf(ctx).tabStep = static_cast<int32_t>(numberAttribute(ctx, u"value", 8));
  return 0;
}

int32_t FXVTextFormatTabpoint::close(FXVTextLayout::context& ctx) {
  styleOf(ctx).tabStep = 8;
  return 0;
}

int32_t FXVTextFormatTab::open(FXVTextLayout::context&) { return 2; }
int32_t FXVTextFormatTab::close(FXVTextLayout::context&) { return 0; }

void FXVTextFormatTableBase::openKind(FXVTextLayout::context& ctx, uint32_t kind) {
  FXVTextLayout::block* b = ctx.layout->openBlock(*ctx.currentBlock, ctx.position, kind);
  if (b == nullptr) return;
  *ctx.currentBlock = b;
  for (int32_t i = 1; i < ctx.lastToken; i += 2) {
    const FXUnicodeString& name = ctx.tokens[i];
    if (name.compareUtf16(u"column_width") == 0)
      b->columnWidth = static_cast<int32_t>(ReadNumber(ctx.tokens[i + 1]));
    else if (name.compareUtf16(u"column_pad") == 0)
      b->columnPad = static_cast<int32_t>(ReadNumber(ctx.tokens[i + 1]));
    else if (name.compareUtf16(u"center_y") == 0)
      b->blockFlags |= FXVTextLayout::BlockCenterY;
  }
}

void FXVTextFormatTableBase::closeKind(FXVTextLayout::context& ctx) {
  *ctx.currentBlock = ctx.layout->closeBlock(*ctx.currentBlock, ctx.position);
}

int32_t FXVTextFormatTable::open(FXVTextLayout::context& ctx) {
  openKind(ctx, FXVTextLayout::KindTable);
  return 3;
}

int32_t FXVTextFormatTable::close(FXVTextLayout::context& ctx) {
  closeKind(ctx);
  return 8;
}

int32_t FXVTextFormatRow::open(FXVTextLayout::context& ctx) {
  openKind(ctx, FXVTextLayout::KindRow);
  return 4;
}

int32_t FXVTextFormatRow::close(FXVTextLayout::context& ctx) {
  closeKind(ctx);
  return 5;
}

int32_t FXVTextFormatColumn::open(FXVTextLayout::context& ctx) {
  openKind(ctx, FXVTextLayout::KindColumn);
  return 6;
}

int32_t FXVTextFormatColumn::close(FXVTextLayout::context& ctx) {
  closeKind(ctx);
  return 7;
}

int32_t FXVTextFormatFont::open(FXVTextLayout::context& ctx) {
  styleOf(ctx).fontName = stringAttribute(ctx, u"stock");
  return 0;
}

int32_t FXVTextFormatFont::close(FXVTextLayout::context& ctx) {
  styleOf(ctx).fontName.clear();
  return 0;
}

int32_t FXVTextFormatSeparator::open(FXVTextLayout::context& ctx) {
  const bool gradient = stringAttribute(ctx, u"type").compareUtf16(u"gradient") == 0;
  *ctx.object = new FXVTextLayout::Line(1, gradient ? 1 : 0);
  return 9;
}

int32_t FXVTextFormatSeparator::close(FXVTextLayout::context&) { return 0; }

int32_t FXVTextFormatTag::open(FXVTextLayout::context& ctx) {
  const FXUnicodeString name = stringAttribute(ctx, u"map");
  if (name.empty()) return 15;
  const char16_t* found = FindCatalogText(richtext::ToUtf8(name).c_str());
  if (found == nullptr) return 15;
  *ctx.text = FXUnicodeString::fromUtf16(found);
  return 14;
}

int32_t FXVTextFormatTag::close(FXVTextLayout::context&) { return 0; }

int32_t FXVTextFormatVPad::open(FXVTextLayout::context& ctx) {
  if (FXVTextLayout::block* b =
          ctx.layout->openBlock(*ctx.currentBlock, ctx.position, FXVTextLayout::KindVerticalPad))
    *ctx.currentBlock = b;
  // Layout coordinates are 16-bit: a taller pad means nothing more.
  const uint32_t height = std::min<uint32_t>(numberAttribute(ctx, u"height", 1), INT16_MAX);
  *ctx.object = new FXVTextLayout::VerticalPad(static_cast<int32_t>(height));
  return 9;
}

int32_t FXVTextFormatVPad::close(FXVTextLayout::context& ctx) {
  *ctx.currentBlock = ctx.layout->closeBlock(*ctx.currentBlock, ctx.position);
  return 0;
}

int32_t FXVTextFormatAnchor::open(FXVTextLayout::context& ctx) {
  *ctx.currentAnchor = ctx.layout->openAnchor(*ctx.currentAnchor, ctx.position);
  ctx.layout->nameAnchor(*ctx.currentAnchor, stringAttribute(ctx, u"id"));
  return 12;
}

int32_t FXVTextFormatAnchor::close(FXVTextLayout::context& ctx) {
  *ctx.currentAnchor = ctx.layout->closeAnchor(*ctx.currentAnchor, ctx.position);
  return 13;
}

int32_t FXVTextFormatIcon::open(FXVTextLayout::context& ctx) {
  FXPNGIcon* icon = ctx.layout->loadIcon(stringAttribute(ctx, u"file"), threeState != 0);
  if (icon == nullptr) return 0;
  *ctx.object = new FXVTextLayout::Icon(icon);
  return 9;
}

int32_t FXVTextFormatIcon::close(FXVTextLayout::context&) { return 0; }
