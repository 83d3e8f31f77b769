#pragma once
// Pairs from an argument vector in slash-option style: "/name:value" is a pair, "/name:" takes the
// next argument as its value, "/name" alone has an empty value and a bare argument is a value with
// an empty name. A refused pair is logged and stops delivery. There is no document, so the element
// operations find and change nothing.

#include <string_view>

#include "core/base_script.h"

namespace Processor {

// Stands for the value in the log when a refused pair's name marks it as a secret.
inline constexpr char16_t kHiddenLogValue[] = u"***";

// Whether a pair's name marks its value as a secret that must not be logged: the name holds
// "pass", "pwd", "user", "login" or "secret", in any case.
bool IsSecretPairName(std::string_view name);

class ArgvScript : public BaseScript {
 public:
  using BaseScript::BaseScript;

  ElementIterator* FindFirst(std::string_view name) override;
  ElementIterator* FindFrom(const ElementIterator* from, std::string_view name) override;
  ElementIterator* AddElement(std::string_view name) override;
  void RemoveElement(const ElementIterator* element) override;
  void RemoveElements(std::string_view name) override;
  void FreeIterator(ElementIterator* iterator) override;
  void SetAttribute(const ElementIterator* element, std::string_view name,
                    const String& value) override;

  // Delivers the pairs of count zero-terminated arguments in the platform code page; false at
  // the first refusal.
  virtual bool ProcessArgs(int count, const char* const* arguments);
  // Strips a value's enclosing double quotes and delivers the pair unsectioned; logs a refusal
  // (level 3, module 1, number 100) and returns false.
  virtual bool ProcessPair(std::string_view name, const String& value);
};

}  // namespace Processor
