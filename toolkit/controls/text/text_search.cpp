// Search over collation elements: Boyer-Moore-Horspool on the orders that the application's
// collator gives, masked by its strength, so that a search at primary strength ignores case and
// accents. The search commands look for the primary selection's text.

#include <unicode/coleitr.h>
#include <unicode/tblcoll.h>

#include <algorithm>
#include <memory>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/core/memory.h"

namespace {

constexpr int32_t kShiftSlots = 256;

// The bits of an order that a strength compares.
uint32_t strengthMask(icu::Collator::ECollationStrength strength) {
  switch (strength) {
    case icu::Collator::PRIMARY:
      return 0xFFFF0000;
    case icu::Collator::SECONDARY:
      return 0xFFFFFF00;
    default:
      return 0xFFFFFFFF;
  }
}

int32_t patternSlot(int32_t order) { return order & 0xFF; }

// The next text element from the end whose masked order is not 0; NULLORDER at the start.
int32_t previousOrder(icu::CollationElementIterator& text, uint32_t mask) {
  UErrorCode status = U_ZERO_ERROR;
  for (;;) {
    const int32_t order = text.previous(status);
    if (order == icu::CollationElementIterator::NULLORDER || U_FAILURE(status))
      return icu::CollationElementIterator::NULLORDER;
    if ((uint32_t(order) & mask) != 0) return int32_t(uint32_t(order) & mask);
  }
}

}  // namespace

// The pattern's non-zero orders and the shift of each slot: the pattern's length in units less
// the offset after the last element of that slot.
bool FXText::preparePattern(icu::RuleBasedCollator& collator, const FXUnicodeString& pattern,
                            uint32_t mask) {
  const int32_t units = pattern.length();
  std::unique_ptr<icu::CollationElementIterator> elements(
      collator.createCollationElementIterator(pattern.unicodeString()));
  if (!elements || !fxmalloc(&patternElements, sizeof(int32_t) * size_t(units) * 3 + 4) ||
      !fxmalloc(&shiftTable, sizeof(int32_t) * kShiftSlots))
    return false;
  std::fill(shiftTable, shiftTable + kShiftSlots, units);
  patternCount = 0;
  UErrorCode status = U_ZERO_ERROR;
  for (int32_t order = elements->next(status);
       order != icu::CollationElementIterator::NULLORDER && U_SUCCESS(status);
       order = elements->next(status)) {
    const int32_t masked = int32_t(uint32_t(order) & mask);
    if (masked == 0) continue;
    if (patternCount == units * 3) break;
    patternElements[patternCount++] = masked;
    int32_t& shift = shiftTable[patternSlot(masked)];
    shift = std::min(shift, units - elements->getOffset());
  }
  return patternCount > 0;
}

int32_t FXText::findText(const FXUnicodeString& pattern, int32_t start, uint32_t searchFlags) {
  const int32_t units = pattern.length();
  const int32_t from = clampPosition(start);
  auto* collator = dynamic_cast<icu::RuleBasedCollator*>(getApp()->getCollator());
  if (units == 0 || collator == nullptr) return -1;
  const auto strength =
      (searchFlags & SearchIgnoreCase) ? icu::Collator::PRIMARY : icu::Collator::IDENTICAL;
  collator->setStrength(strength);
  const uint32_t mask = strengthMask(strength);
  int32_t found = -1;
  if (preparePattern(*collator, pattern, mask)) {
    squeezeGap();
    const icu::UnicodeString text(false, reinterpret_cast<const UChar*>(buffer + from),
                                  length - from);
    std::unique_ptr<icu::CollationElementIterator> elements(
        collator->createCollationElementIterator(text));
    if (elements) found = searchElements(*elements, units, length - from, mask);
    if (found >= 0) found += from;
  }
  fxfree(&patternElements);
  fxfree(&shiftTable);
  patternCount = 0;
  return found;
}

int32_t FXText::searchElements(icu::CollationElementIterator& text, int32_t units,
                               int32_t textLength, uint32_t mask) {
  UErrorCode status = U_ZERO_ERROR;
  for (int32_t s = units; s <= textLength;) {
    text.setOffset(s, status);
    if (U_FAILURE(status)) return -1;
    int32_t index = patternCount - 1;
    for (;;) {
      if (index < 0) return text.getOffset();
      const int32_t order = previousOrder(text, mask);
      if (order == icu::CollationElementIterator::NULLORDER) {
        ++s;
        break;
      }
      if (order != patternElements[index]) {
        s = std::max(s + 1, text.getOffset() + shiftTable[patternSlot(order)]);
        break;
      }
      --index;
    }
  }
  return -1;
}

int32_t FXText::onCmdSearchSel(FXObject*, uint32_t selector, void*) {
  FXUnicodeString pattern;
  if (!getDNDText(FXChannelSelection, dragTypeString, pattern) || pattern.empty()) {
    getApp()->beep();
    return 1;
  }
  const bool inSelection = isPositionSelected(cursor);
  int32_t found = -1;
  if (fxselid(selector) == IdSearchForwardSel) {
    found = findText(pattern, inSelection ? selectionEnd : cursor, 0);
  } else {
    // Backwards: the last match that begins at or before the start.
    const int32_t limit = inSelection ? selectionStart - 1 : cursor;
    for (int32_t next = findText(pattern, 0, 0); next >= 0 && next <= limit;
         next = next < length ? findText(pattern, next + 1, 0) : -1)
      found = next;
  }
  const bool foundSelected =
      hasSelection() && selectionStart <= found && found < selectionEnd;
  if (found < 0 || foundSelected) {
    getApp()->beep();
    return 1;
  }
  placeAnchor(found);
  selectUpTo(found + pattern.length(), SelectChars, true);
  setCursorPos(found, false);
  scrollToPosition(cursor);
  return 1;
}
