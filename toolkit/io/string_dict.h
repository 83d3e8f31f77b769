#pragma once
// A dictionary whose data are owned copies of NUL-terminated UTF-16 texts: the settings
// database's sections.

#include "toolkit/io/dict.h"

class FXStringDict : public FXDict {
  FX_CLASS(FXStringDict)

 public:
  FXStringDict() = default;
  ~FXStringDict() override;

 protected:
  // A copy of the caller's text (none for none), freed by discardData.
  void* storeData(const void* data) override;
  void discardData(void* data) override;
};
