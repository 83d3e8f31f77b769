#pragma once
// Which file-system kinds the screens and the create operation offer, in display order. A
// subclass narrows the offer; the base offers every kind.

#include <cstdint>

namespace DaProcessor {

class FsManager {
 public:
  FsManager();

  virtual bool Offers(int kind) const;
  virtual int DefaultKind() const;
  // Position of the kind in the display order; 0 (NTFS's place) when it is not listed.
  virtual uint32_t IndexOf(int kind) const;
  virtual uint32_t Count() const;
  // index must be below Count().
  virtual int KindAt(uint32_t index) const;
  // Declared after the operations so that they keep the first five slots.
  virtual ~FsManager() = default;

 private:
  const int32_t* kinds_;
  uint32_t count_;
};

}  // namespace DaProcessor
