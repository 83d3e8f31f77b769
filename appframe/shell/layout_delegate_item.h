#pragma once
// What an item of the shell window's delegate browser tells the XML shell window when its group
// items follow the browser: the verb it stands for, the category-view group it belongs in and
// the text that tells it apart from other items of the same verb. Items of a delegate browser
// that do not carry it are left out of the category view. GUI thread.

#include <string>

#include "toolkit/text/unicode_string.h"

class FXVLayoutDelegateItem {
 public:
  virtual ~FXVLayoutDelegateItem() = default;
  virtual std::string getVerbName() const = 0;
  virtual FXUnicodeString getGroupName() const = 0;
  virtual FXUnicodeString getGuid() const = 0;
};
