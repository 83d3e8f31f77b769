#pragma once
// Names of local entries between UTF-16 and the bytes on disk, through the file-name converter.

#include <string>

// False when the name cannot be converted.
bool LocalNameBytes(const char16_t* name, std::string& bytes);
bool LocalNameText(const char* bytes, std::u16string& text);
