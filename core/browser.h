#pragma once
// A browser hands out iterators over the items it lists (core/browser_item.h). An iterator only
// looks at the items: they stay the browser's, so the browser must outlive its iterators.

#include <memory>

#include "core/browser_item.h"

namespace Processor {

class Browser {
 public:
  class Iterator {
   public:
    Iterator() = default;
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;
    virtual ~Iterator() = default;

    virtual void Prev() = 0;
    virtual void Next() = 0;
    // False once the iterator stepped past either end.
    virtual bool IsValid() const = 0;
    // The item the iterator stands on; null when it is not valid. Owned by the browser.
    virtual BrowserItem* Current() const = 0;
    // The item as a list asks for it to show its text, its icon, to select it and to drop on it:
    // the same item, unless a browser lists several faces of one object.
    virtual BrowserItem* CurrentForText() const { return Current(); }
    virtual BrowserItem* CurrentForIcon() const { return Current(); }
    virtual BrowserItem* CurrentForSelection() const { return Current(); }
    virtual BrowserItem* CurrentForDrop() const { return Current(); }
  };

  Browser() = default;
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;
  virtual ~Browser() = default;

  // A new iterator standing on the first item; null when the browser has none. The argument is
  // the browser's own choice of what to list.
  virtual std::unique_ptr<Iterator> CreateIterator(int argument) = 0;
};

}  // namespace Processor
