#include "core/argv_script.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "core/converter.h"
#include "core/log.h"
#include "core/message_catalogue.h"

namespace Processor {
namespace {

constexpr int kRefusedPairSlot = 829;
constexpr uint16_t kScriptLogModule = 1;
constexpr uint16_t kRefusedPairNumber = 100;

constexpr std::array<std::string_view, 5> kSecretNameParts = {"pass", "pwd", "user", "login",
                                                              "secret"};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t start = 0; start + part.size() <= text.size(); ++start) {
    size_t i = 0;
    while (i < part.size() && LowerAscii(text[start + i]) == part[i]) ++i;
    if (i == part.size()) return true;
  }
  return false;
}

// "Who" and "what" of a refused pair; a secret's value never reaches the log.
void LogRefusedPair(std::string_view name, const String& value) {
  const char16_t* pattern = CatalogText(kRefusedPairSlot);
  if (pattern == nullptr) return;  // no catalogue, no text to log
  FormatArgument arguments[2];
  arguments[0] = FormatArgument::Text(String(name.data(), int32_t(name.size())));
  arguments[1] = FormatArgument::Text(IsSecretPairName(name) ? String(kHiddenLogValue) : value);
  LogMessage(kLogWarning, kScriptLogModule, kRefusedPairNumber, 0, pattern, arguments, 2);
}

std::unique_ptr<Converter> ArgumentConverter() {
  std::unique_ptr<Converter> converter = CreateConverter(kConverterDefaultCodePage);
  return converter ? std::move(converter) : CreateFastConverter();
}

String Convert(Converter& converter, const char* bytes) {
  String text;
  converter.DecodeToString(text, bytes, int32_t(std::strlen(bytes)));
  return text;
}

}  // namespace

bool IsSecretPairName(std::string_view name) {
  for (std::string_view part : kSecretNameParts) {
    if (ContainsIgnoringCase(name, part)) return true;
  }
  return false;
}

ElementIterator* ArgvScript::FindFirst(std::string_view) { return nullptr; }

ElementIterator* ArgvScript::FindFrom(const ElementIterator*, std::string_view) { return nullptr; }

ElementIterator* ArgvScript::AddElement(std::string_view) { return nullptr; }

void ArgvScript::RemoveElement(const ElementIterator*) {}

void ArgvScript::RemoveElements(std::string_view) {}

void ArgvScript::FreeIterator(ElementIterator* iterator) { delete iterator; }

void ArgvScript::SetAttribute(const ElementIterator*, std::string_view, const String&) {}

bool ArgvScript::ProcessPair(std::string_view name, const String& value) {
  String unquoted = value;
  if (unquoted.startsWith(u'"')) {
    unquoted.remove(0, 1);
    if (!unquoted.isEmpty()) unquoted.truncate(unquoted.length() - 1);
  }
  if (Process("", name, unquoted)) return true;
  LogRefusedPair(name, unquoted);
  return false;
}

bool ArgvScript::ProcessArgs(int count, const char* const* arguments) {
  const std::unique_ptr<Converter> converter = ArgumentConverter();
  std::string pending_name;
  bool pending = false;
  // The pending pair always has an empty value: a value either completes its pair at once or
  // arrives as the next argument.
  auto deliver_pending = [&]() {
    const bool taken = ProcessPair(pending_name, String());
    pending_name.clear();
    pending = false;
    return taken;
  };

  for (int i = 0; i < count; ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with('/')) {
      const bool taken = ProcessPair(pending_name, Convert(*converter, arguments[i]));
      pending_name.clear();
      pending = false;
      if (!taken) return false;
      continue;
    }
    if (pending && !deliver_pending()) return false;
    const size_t colon = argument.find(':');
    if (colon == std::string_view::npos) {
      if (!ProcessPair(argument.substr(1), String())) return false;
      continue;
    }
    pending_name = std::string(argument.substr(1, colon - 1));
    if (colon + 1 == argument.size()) {
      pending = true;
      continue;
    }
    const bool taken = ProcessPair(pending_name, Convert(*converter, arguments[i] + colon + 1));
    pending_name.clear();
    if (!taken) return false;
  }
  return !pending || deliver_pending();
}

}  // namespace Processor
