#pragma once
// What the file-name field's workers share: the browser reached through the task's manager.

#include "app/files/file_browser.h"
#include "app/files/file_name_field.h"
#include "core/scoped_mutex.h"

namespace namefield {

inline FXUnicodeString upperCopy(const FXUnicodeString& text) {
  FXUnicodeString copy(text);
  copy.upper();
  return copy;
}

inline bool beginsWith(const FXUnicodeString& text, const FXUnicodeString& prefix) {
  return prefix.length() <= text.length() && text.comparePrefix(prefix, prefix.length()) == 0;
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
