#include "core/plural_rule.h"

#include <cmath>

#include "core/message_catalogue.h"

namespace Processor {

namespace {

int ThreeFormCategory(double value) {
  if (!std::isfinite(value) || std::trunc(value) != value) return 1;
  // Whole doubles are exact, so the remainder is exact too, whatever the magnitude.
  const int r = static_cast<int>(std::fmod(std::fabs(value), 100.0));
  if (r >= 5 && r <= 20) return 2;
  switch (r % 10) {
    case 1:
      return 0;
    case 2:
    case 3:
    case 4:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

int PluralCategory(double value, bool two_form_rule) {
  if (two_form_rule) return value == 1 ? 1 : 2;
  return ThreeFormCategory(value);
}

int PluralCategory(double value) { return PluralCategory(value, CatalogNumber() != 0); }

}  // namespace Processor
