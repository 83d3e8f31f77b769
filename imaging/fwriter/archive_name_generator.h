#pragma once
// The names of the volumes of one archive, made from its base name by putting a decimal volume
// number into a slot before the last extension: img.x, img2.x, img12.x. The slot can also be
// moved over digits the user's pick already ends with (StripNumber).

#include <cstdint>
#include <memory>

namespace backupmedia {

class ArchiveNameGenerator {
 public:
  // name is a zero-terminated UTF-16 path. A failed allocation (or a null name) leaves no
  // buffer, and every operation then returns null or false.
  explicit ArchiveNameGenerator(const char16_t* name);
  // The copy has the other's name without its current number.
  ArchiveNameGenerator(const ArchiveNameGenerator& other);
  ArchiveNameGenerator& operator=(const ArchiveNameGenerator& other) {
    Assign(other);
    return *this;
  }
  ~ArchiveNameGenerator();

  void Assign(const ArchiveNameGenerator& other);
  // n = 0: the name without a number; n > 0: with n in the slot. Valid until the next call.
  const char16_t* GetName(uint32_t n);
  // Takes the decimal digits of n just before the slot into the slot, when they are there and
  // something remains in front of them.
  bool StripNumber(uint32_t n);

  uint32_t insertPos = 0;
  uint32_t numberLength = 0;
  uint32_t tailLength = 1;  // the last extension and the terminator, or the terminator alone

 private:
  // Room for the name plus the longest number (10 digits) and the terminator.
  bool Allocate(uint32_t nameLength);
  // Moves the tail so that the slot holds length characters.
  void ResizeSlot(uint32_t length);

  std::unique_ptr<char16_t[]> buffer_;
};

}  // namespace backupmedia
