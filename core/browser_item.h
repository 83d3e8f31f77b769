#pragma once
// The root of the small value objects that name something a browser lists (an engine object, a
// backup place): copied, compared and asked for a text, never holding a pointer into what they
// name, so they outlive the lists that made them.

#include "core/string.h"

namespace Processor {

class BrowserItem {
 public:
  BrowserItem() = default;
  BrowserItem(const BrowserItem&) = default;
  BrowserItem& operator=(const BrowserItem&) = default;

  // 1 when other names the same object, else 0; a null other is never the same.
  virtual int Compare(const BrowserItem* other) const = 0;
  virtual bool IsSame(const BrowserItem* other) const { return Compare(other) == 1; }
  // A new item equal to this one, owned by the caller.
  virtual BrowserItem* Clone() const = 0;
  // Writes the item's text into text; false (text untouched) when it has none.
  virtual bool GetText(String& /*text*/) { return false; }
  virtual ~BrowserItem() = default;
};

}  // namespace Processor
