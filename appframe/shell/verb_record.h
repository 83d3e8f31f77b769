#pragma once
// One verb entry of the shell window: a verb name and a record id with the properties the layout
// gave it (title, desc, help, icon names, group, guid ...). The shell window owns its records and
// finds them by name and id together. GUI thread.

#include <cstdint>
#include <map>
#include <string>

#include "toolkit/text/unicode_string.h"

class FXVVerbRecord {
 public:
  // Sets "verb" to the name and "id" to the id in decimal.
  FXVVerbRecord(const std::string& name, int32_t id);
  virtual ~FXVVerbRecord() = default;
  FXVVerbRecord(const FXVVerbRecord&) = delete;
  FXVVerbRecord& operator=(const FXVVerbRecord&) = delete;

  FXUnicodeString getProperty(const std::string& name,
                              const FXUnicodeString& fallback = FXUnicodeString()) const;
  // Each unit cut to its low byte.
  std::string getPropertyString(const std::string& name,
                                const std::string& fallback = std::string()) const;
  // Each byte one unit; replaces an old value.
  void setProperty(const std::string& name, const std::string& value);
  void setProperty(const std::string& name, const FXUnicodeString& value);

  const std::string& getVerb() const { return verb; }
  int32_t getId() const { return id; }
  const std::map<std::string, FXUnicodeString>& getProperties() const { return properties; }
  bool matches(const std::string& name, int32_t recordId) const {
    return id == recordId && verb == name;
  }

 private:
  std::string verb;
  int32_t id;
  std::map<std::string, FXUnicodeString> properties;
};

// 8-bit text as 16-bit units, each byte one unit.
FXUnicodeString fxvwidenbytes(const std::string& bytes);
