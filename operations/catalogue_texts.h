#pragma once
// Small text helpers of the operations library: catalogue texts that are never null, catalogue
// patterns filled through the message formatter, decimal numbers in the locale's format, and the
// engine's zero-terminated UTF-16 texts. Any thread; each call makes its own formatters.

#include <cstdint>
#include <vector>

#include "core/format_argument.h"
#include "core/string.h"

namespace DaProcessor {

// The catalogue text of the slot; an empty text when the slot is empty or not loaded.
const char16_t* CatalogTextOrEmpty(int slot);

// The catalogue pattern of the slot formatted with the arguments.
Processor::String FormatCatalogPattern(int slot,
                                       const std::vector<Processor::FormatArgument>& arguments);

// The number in a number format of Processor::CreateNumberFormat (0 the locale's decimal format,
// 1 hexadecimal), with at least minimum_digits digits.
Processor::String NumberText(int32_t format_type, int32_t value, int32_t minimum_digits);
// The number in the default locale's decimal format.
inline Processor::String DecimalText(int32_t value) { return NumberText(0, value, 0); }

// The zero-terminated UTF-16 text an engine query points at; empty for a null pointer.
Processor::String EngineWideText(intptr_t pointer);

}  // namespace DaProcessor
