#include "widgets/richtext/text_layout.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/png_image.h"
#include "widgets/richtext/markup_tokens.h"
#include "widgets/richtext/style_cursor.h"
#include "widgets/richtext/text_format.h"

FXVTextLayout::FXVTextLayout(FXApp* application, uint32_t options)
    : app(application),
      normalFont(application->getFont(0)),
      boldFont(application->getFont(1)),
      textColor(application->getColor(6).getColor()),
      backColor(application->getColor(5).getColor()),
      tagTokens(std::make_unique<richtext::TagTokens>()) {
  if (options & 0x1) currentStyle.flags = AlignSpread;
  richtext::TextFormatCount();
  styleMap[0] = currentStyle;
  indexStyles();
}

FXVTextLayout::~FXVTextLayout() {
  for (auto& [name, entry] : iconCache) delete entry.icon;
  for (auto& [position, object] : objects) delete object;
}

void FXVTextLayout::updateRect(const FXRectangle&) {}

void FXVTextLayout::updateArea(const area& changed) {
  updateRect(FXRectangle(richtext::Clamp16(changed.x), richtext::Clamp16(changed.y),
                         richtext::Clamp16(changed.w), richtext::Clamp16(changed.h)));
}

void FXVTextLayout::reset() {
  styleIndex.clear();
  styleMap.clear();
  segments.clear();
  for (auto& [position, object] : objects) delete object;
  objects.clear();
  root.children.clear();
  anchors.clear();
  currentBlock = openBlock(nullptr, 0, 0);
  currentAnchor = openAnchor(anchors.size(), 0);
  hotBlock = nullptr;
  hotKey = 0;
  refusedBlocks = 0;
  finishing = false;
}

void FXVTextLayout::finish() {
  const int32_t n = text.length();
  finishing = true;
  while (currentBlock != nullptr) currentBlock = closeBlock(currentBlock, n);
  while (currentAnchor < anchors.size()) currentAnchor = closeAnchor(currentAnchor, n);
  paragraphCount = 0;
  segments.reserve(static_cast<size_t>(n / 4));
  indexStyles();
  splitRecord = 0;
  segmentBlock(root);
  releaseBreaks();
  flags |= LayoutMeasure;
}

FXVTextLayout::block* FXVTextLayout::openBlock(block* parent, int32_t position, uint32_t kind) {
  block* b = &root;
  if (parent != nullptr && depthOf(parent) >= kMaxBlockDepth) {
    // Drawing, layout and hit testing recurse over the tree: hostile nesting stops here, and the
    // matching close is skipped so that the tags around stay paired.
    ++refusedBlocks;
    noteFault(ParseFault::NestingTooDeep, -1);
    return nullptr;
  }
  if (parent != nullptr) {
    parent->children.emplace_back();
    b = &parent->children.back();
  } else {
    root.children.clear();
  }
  b->firstSegment = b->endSegment = -1;
  b->start = position;
  b->parent = parent;
  b->savedStyle = currentStyle;
  b->blockFlags = 0;
  b->kind = kind;
  if (kind & KindTable) {
    currentStyle.flags = 0;
    currentStyle.textColor = textColor;
    currentStyle.backColor = backColor;
  }
  currentStyle.indent = 0;
  currentStyle.tabStep = 8;
  if (parent == nullptr || (kind & KindTable)) {
    b->columnWidth = 0;
    b->columnPad = 1;
  } else {
    b->columnWidth = parent->columnWidth;
    b->columnPad = parent->columnPad;
    b->blockFlags = parent->blockFlags;
  }
  storeStyle(position);
  return b;
}

void FXVTextLayout::storeStyle(int32_t position) {
  // Parsing stores at ever later positions: the end is the hint, so a store takes constant time.
  styleMap.insert_or_assign(styleMap.end(), position, currentStyle);
}

void FXVTextLayout::indexStyles() {
  styleIndex.clear();
  styleIndex.reserve(styleMap.size());
  for (const auto& [position, record] : styleMap) styleIndex.emplace_back(position, &record);
}

int32_t FXVTextLayout::depthOf(const block* b) {
  int32_t depth = 0;
  for (; b != nullptr; b = b->parent) ++depth;
  return depth;
}

FXVTextLayout::block* FXVTextLayout::closeBlock(block* current, int32_t position) {
  if (refusedBlocks > 0 && current != &root) {
    --refusedBlocks;
    return current;
  }
  if (current == nullptr) return nullptr;
  // A stray closing tag must not close the root early: the text after it would never be cut
  // into segments and so never be shown. Only the end of the parse closes the root.
  if (current == &root && !finishing) return current;
  current->end = position;
  currentStyle = current->savedStyle;
  return current->parent;
}

std::vector<FXVTextLayout::anchor>::size_type FXVTextLayout::openAnchor(
    std::vector<anchor>::size_type current, int32_t position) {
  std::vector<anchor>::size_type used = current;
  if (current >= anchors.size()) {
    if (anchors.empty()) anchors.emplace_back();
    used = 0;
  } else {
    anchors.emplace_back();
    used = anchors.size() - 1;
  }
  anchors[used].start = position;
  anchors[used].end = -1;
  return used;
}

std::vector<FXVTextLayout::anchor>::size_type FXVTextLayout::closeAnchor(
    std::vector<anchor>::size_type current, int32_t position) {
  if (current >= anchors.size()) return anchors.size();
  anchors[current].end = position;
  for (auto i = current; i-- > 0;)
    if (anchors[i].end == -1) return i;
  return anchors.size();
}

void FXVTextLayout::nameAnchor(std::vector<anchor>::size_type index, const FXUnicodeString& name) {
  if (index < anchors.size()) anchors[index].name = name;
}

int32_t FXVTextLayout::getHeight() const {
  if (lines.empty()) return normalFont->getFontHeight() * paragraphCount;
  return lines.back().bottom;
}

int32_t FXVTextLayout::xUnit() const {
  return unitX >= 0 ? unitX : normalFont->getTextWidth(u"x", 1);
}

int32_t FXVTextLayout::padUnit() const { return normalFont->getFontHeight() / 3; }

const FXVTextLayout::anchor* FXVTextLayout::findAnchor(const FXUnicodeString& name) const {
  for (const anchor& a : anchors)
    if (a.name == name) return &a;
  return nullptr;
}
