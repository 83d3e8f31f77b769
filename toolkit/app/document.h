#pragma once
// The base of the application's documents: a title, a file name and a modified flag, shown in any
// widget that names the document as its target (the title with a "*" while modified). GUI thread
// only.

#include <cstdint>

#include "toolkit/core/object.h"
#include "toolkit/text/unicode_string.h"

class FXDocument : public FXObject {
  FX_CLASS(FXDocument)

 public:
  enum : uint32_t {
    IdTitle = 10000,
    IdFileName = 10001,
  };

  FXDocument() = default;

  const FXUnicodeString& getTitle() const { return title; }
  void changeTitle(const FXUnicodeString& text) { title = text; }
  const FXUnicodeString& getFileName() const { return fileName; }
  void changeFileName(const FXUnicodeString& text) { fileName = text; }

  int32_t onTitleUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onFileNameUpdate(FXObject* sender, uint32_t selector, void* data);

  // Set by the owner; the toolkit never changes it.
  bool modified = false;

 private:
  FXUnicodeString title;
  FXUnicodeString fileName;
};
