#pragma once
// The plural category of a number, which picks the grammatical form of a concord field. The
// language's rule comes from the message catalogue: a non-zero number there selects the two-form
// rule (one, other), zero the three-form rule of the Slavic languages.

namespace Processor {

// Two-form rule: 1 for exactly 1, 2 otherwise. Three-form rule: 0 for numbers ending in 1 (not 11),
// 1 for those ending in 2 to 4 (not 12 to 14) and for fractions, 2 for the rest.
int PluralCategory(double value, bool two_form_rule);
// The same under the catalogue's rule.
int PluralCategory(double value);

}  // namespace Processor
