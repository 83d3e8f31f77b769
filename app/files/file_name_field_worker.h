#pragma once
// What the file-name field's workers share: the browser reached through the task's manager.

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

#include "app/files/file_browser.h"
#include "app/files/file_name_field.h"
#include "core/scoped_mutex.h"
#include "files/local_name.h"

namespace namefield {

inline FXUnicodeString upperCopy(const FXUnicodeString& text) {
  FXUnicodeString copy(text);
  copy.upper();
  return copy;
}

inline bool beginsWith(const FXUnicodeString& text, const FXUnicodeString& prefix) {
  return prefix.length() <= text.length() && text.comparePrefix(prefix, prefix.length()) == 0;
}

// Whether the default locale capitalises "i" as "I".
inline bool capitalIIsPlain() {
  return upperCopy(FXUnicodeString::fromUtf16(u"i")) == FXUnicodeString::fromUtf16(u"I");
}

// Whether the local file-name code page reads every ASCII byte as the same unit (UTF-8 on the
// medium; any stateless ASCII-based page), so that an ASCII name can be judged by its bytes.
inline bool localCodePageKeepsAscii() {
  std::string bytes;
  for (int byte = 1; byte <= 0x7F; ++byte) bytes.push_back(char(byte));
  std::u16string text;
  return LocalNameText(bytes.c_str(), text) &&
         std::equal(bytes.begin(), bytes.end(), text.begin(), text.end());
}

enum class PrefixAnswer { No, Yes, Undecided };

// Whether the name, upper-cased, begins with the upper-cased prefix, decided from ASCII units
// alone: their capitals are the same in every locale but that of "i" (dotted in Turkish), which
// the caller tells. Undecided at a unit past ASCII, whose full case mapping may change lengths.
template <typename Unit>
PrefixAnswer asciiPrefixAnswer(const Unit* name, const FXUnicodeString& prefix,
                               bool plainCapitalI) {
  const char16_t* wanted = prefix.text();
  const int32_t count = prefix.length();
  for (int32_t at = 0; at < count; ++at) {
    const uint32_t unit = static_cast<std::make_unsigned_t<Unit>>(name[at]);
    if (unit == 0) return PrefixAnswer::No;
    if (unit >= 0x80 || wanted[at] >= 0x80 || (unit == u'i' && !plainCapitalI))
      return PrefixAnswer::Undecided;
    const uint32_t capital = unit >= u'a' && unit <= u'z' ? unit - 0x20 : unit;
    if (capital != wanted[at]) return PrefixAnswer::No;
  }
  return PrefixAnswer::Yes;
}

// beginsWith(upperCopy(name), prefix), without making a string while ASCII decides.
inline bool upperBeginsWith(const char16_t* name, const FXUnicodeString& prefix,
                            bool plainCapitalI) {
  const PrefixAnswer answer = asciiPrefixAnswer(name, prefix, plainCapitalI);
  if (answer != PrefixAnswer::Undecided) return answer == PrefixAnswer::Yes;
  return beginsWith(upperCopy(FXUnicodeString::fromUtf16(name)), prefix);
}

}  // namespace namefield

// A counted reference to the field's browser, taken under the manager's proxy lock while the
// field is still attached; empty once the field has let the task go.
class FieldBrowserReference {
 public:
  explicit FieldBrowserReference(FXVThreadManager& manager) {
    ScopedMutex proxy(manager.ProxyMutex());
    auto* field = dynamic_cast<FXVFileNameField*>(manager.Object());
    if (field == nullptr || !manager.isAttached() || field->getBrowser() == nullptr) return;
    browser_ = field->getBrowser();
    browser_->AddRef();
  }
  ~FieldBrowserReference() {
    if (browser_ != nullptr) browser_->Release();
  }
  FieldBrowserReference(const FieldBrowserReference&) = delete;
  FieldBrowserReference& operator=(const FieldBrowserReference&) = delete;

  FXVFileBrowser* get() const { return browser_; }

 private:
  FXVFileBrowser* browser_ = nullptr;
};
