#pragma once
// FXSettings: the settings database and the reader and writer of its sectioned text format.
// Sections are the dictionary's entries (upper-cased names, each owning an FXStringDict of its
// entries); an entry's mark says whether it is written back. Typed entries keep their values as
// text: numbers are written and read in the C locale, so files move between locales unchanged.
//
// Files travel through six virtual hooks whose handle is an opaque word only the hooks read; a
// subclass that keeps its files elsewhere overrides all six. Reading never stops the program:
// malformed lines give a warning and are skipped. Nothing is written automatically. GUI thread.

#include <cstdint>
#include <string>

#include "toolkit/io/dict.h"
#include "toolkit/io/string_dict.h"
#include "toolkit/text/unicode_string.h"

class FXSettings : public FXDict {
 public:
  FXSettings();
  ~FXSettings() override;

  // Reads the file into the database, entries taking `mark`; true when the file was opened, even
  // when some lines were rejected.
  bool readTextFile(const FXUnicodeString& file, bool mark);
  // Writes the marked entries; false when the file cannot be opened or a write or close fails.
  // A database without sections leaves the file untouched.
  bool writeTextFile(const FXUnicodeString& file);

  // Readers give the default when the section or entry is absent. Number readers also give it
  // when the text is not wholly a number (integers: C syntax of any base, "0x10" or "010"; reals:
  // a leading number, trailing text ignored). The colour reader gives 0 for a text naming no
  // colour.
  FXUnicodeString readStringEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                                  const FXUnicodeString& defaultText = FXUnicodeString()) const;
  int32_t readIntEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                       int32_t defaultValue = 0) const;
  uint32_t readUnsignedEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                             uint32_t defaultValue = 0) const;
  double readRealEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                       double defaultValue = 0.0) const;
  uint32_t readColorEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                          uint32_t defaultColour = 0) const;

  // Writers create the section when absent, store the value marked and set the modified flag;
  // all return true. Colours are written in the "#rrggbb" form ("#rrggbbaa" when not opaque).
  bool writeStringEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                        const FXUnicodeString& value);
  bool writeIntEntry(const FXUnicodeString& section, const FXUnicodeString& key, int32_t value);
  bool writeUnsignedEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                          uint32_t value);
  bool writeRealEntry(const FXUnicodeString& section, const FXUnicodeString& key, double value);
  bool writeColorEntry(const FXUnicodeString& section, const FXUnicodeString& key, uint32_t colour);

  // Removes the entry; an absent section is left behind empty. True.
  bool deleteEntry(const FXUnicodeString& section, const FXUnicodeString& key);
  // Removes the section with its entries. True.
  bool deleteSection(const FXUnicodeString& section);
  // Removes every section. True.
  bool clearAll();
  bool existingSection(const FXUnicodeString& section) const;
  bool existingEntry(const FXUnicodeString& section, const FXUnicodeString& key) const;

  // Set by every write, delete and clear; the registry clears it after a successful save.
  bool isModified() const { return modified; }
  void setModified(bool changed = true) { modified = changed; }

  // A value as the file holds it: escaped, and between double quotes when the escapes say so.
  static FXUnicodeString quoteValueText(const FXUnicodeString& value);

 protected:
  // Every section's data is a new empty FXStringDict, whatever is given; discarding deletes it.
  void* storeData(const void* data) override;
  void discardData(void* data) override;

  // The file hooks. The base opens a C stream ("r", or "w" under the device guard, which refuses
  // a block device); a null handle means the file could not be opened.
  virtual void openForReading(void*& handle, const FXUnicodeString& file);
  virtual void openForWriting(void*& handle, const FXUnicodeString& file);
  // One line, at most size - 1 bytes with its line feed, NUL-terminated, as fgets reads it; the
  // reader joins the pieces of a longer line. False at the end of the file.
  virtual bool readLine(char* buffer, int32_t size, void* handle);
  // Closes an open handle (`reading` false after writing: the base flushes and syncs the file
  // first); false when the written data may not all have reached the file.
  virtual bool closeFile(void* handle, bool reading);
  // Writes the NUL-terminated bytes unchanged, or one line feed; false on failure.
  virtual bool writeText(const char* text, void* handle);
  virtual bool writeNewline(void* handle);

  // The section's entries, or null.
  FXStringDict* sectionOf(const FXUnicodeString& section) const;

 private:
  // The section, made (unmarked) when absent.
  FXStringDict* makeSection(const FXUnicodeString& section);
  bool storeEntry(const char* operation, const FXUnicodeString& section, const FXUnicodeString& key,
                  const FXUnicodeString& value);
  // The entry's stored text, or null; the arguments checked under the operation's name.
  const char16_t* entryText(const char* operation, const FXUnicodeString& section,
                            const FXUnicodeString& key) const;
  // Parses one line (bytes with their line feed) at `lineNumber`.
  void parseLine(const char* line, int32_t lineNumber, const FXUnicodeString& file, bool mark,
                 FXStringDict*& current);
  bool writeLine(const std::string& line, void* handle);

  bool modified = false;
};
