#pragma once
// A stream over a file, through a C stream opened "rb" for reading and "wb" for writing.

#include <cstdint>
#include <cstdio>

#include "toolkit/io/stream.h"

class FXUnicodeString;

class FXFileStream : public FXStream {
 public:
  explicit FXFileStream(FXObject* container = nullptr) : FXStream(container) {}
  ~FXFileStream() override;

  // False with StreamCannotOpen (reading) or StreamCannotCreate (writing) when the file cannot
  // be opened. The name is converted to the default code page.
  bool open(const FXUnicodeString& name, FXStreamDirection direction);
  bool close();

  using FXStream::position;
  bool position(uint32_t offset) override;
  // While reading a regular file: its size less the position; otherwise no bound is known.
  uint64_t bytesLeft() const override;

 protected:
  void saveItems(const void* bytes, uint32_t count) override;
  void loadItems(void* bytes, uint32_t count) override;

 private:
  FILE* file_ = nullptr;
};
