#pragma once
// FXVRegistry: the settings registry bound to one file, named after the program file, read and
// written through the program's file layer. The program has neither a home directory nor a
// system-wide configuration: only this file holds its settings. GUI thread.

#include <cstdint>

#include "toolkit/io/registry.h"

class FXVRegistry : public FXRegistry {
 public:
  FXVRegistry(const FXUnicodeString& application, const FXUnicodeString& vendor);

  // Parses the settings file; true when it was opened.
  bool read() override;
  // Writes "<name>.tmp" and renames it over the settings file; the modified flag clears only
  // when the file was replaced (or when the registry holds no section and nothing is written).
  bool write() override;
  // The program's path cut before a '.' in its last component, followed by ".ini".
  virtual FXUnicodeString fileName() const;

  // The name built from a program path, for any path.
  static FXUnicodeString settingsNameFor(const FXUnicodeString& programPath);

 protected:
  void openForReading(void*& handle, const FXUnicodeString& file) override;
  void openForWriting(void*& handle, const FXUnicodeString& file) override;
  // One line of at most size - 1 bytes; a CR is dropped, a LF ends the line and is not kept.
  bool readLine(char* buffer, int32_t size, void* handle) override;
  bool closeFile(void* handle, bool reading) override;
  bool writeText(const char* text, void* handle) override;
  bool writeNewline(void* handle) override;
};
