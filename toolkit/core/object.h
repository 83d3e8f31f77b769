#pragma once
// The root of the toolkit's objects. Objects talk only by messages: handle() looks the selector
// up in the class's selector tree and runs the handler, or handleUnmapped() when none covers it.
// GUI thread only.

#include <cstddef>
#include <cstdint>

#include "toolkit/core/class_info.h"
#include "toolkit/core/message_types.h"

class FXStream;
class FXLiveness;

// In the class body of every registered class: its slot and its getClassInfo.
#define FX_CLASS(classname)                         \
 public:                                            \
  static constinit FXClassSlot classSlot;           \
  const FXClassSlot* getClassInfo() const override; \
                                                    \
 private:

// In the source file of the class, at namespace scope: defines the slot and registers the class
// with its base, its message map (an array of entries, or nullptr) and a factory that makes an
// object by the default constructor.
#define FX_REGISTER_CLASS(classname, baseclass, map)                                              \
  FX_REGISTER_CLASS_WITH(classname, &baseclass::classSlot, fxfactory<classname>, fxmapbegin(map), \
                         fxmapsize(map))
// The same for a class that is never made by name.
#define FX_REGISTER_ABSTRACT_CLASS(classname, baseclass, map) \
  FX_REGISTER_CLASS_WITH(classname, &baseclass::classSlot, nullptr, fxmapbegin(map), fxmapsize(map))
#define FX_REGISTER_CLASS_WITH(classname, baseslot, factory, map, count)                    \
  constinit FXClassSlot classname::classSlot{};                                             \
  const FXClassSlot* classname::getClassInfo() const { return &classname::classSlot; }      \
  static const FXClassRegistration classname##Registration(                                 \
      &classname::classSlot, #classname, static_cast<int32_t>(sizeof(#classname)), factory, \
      baseslot, map, count)

template <size_t count>
constexpr const FXMapEntry* fxmapbegin(const FXMapEntry (&map)[count]) {
  return map;
}
constexpr const FXMapEntry* fxmapbegin(std::nullptr_t) { return nullptr; }
template <size_t count>
constexpr int32_t fxmapsize(const FXMapEntry (&)[count]) {
  return static_cast<int32_t>(count);
}
constexpr int32_t fxmapsize(std::nullptr_t) { return 0; }

template <typename T>
FXObject* fxfactory() {
  return new T;
}

// A map entry for a member handler `int32_t T::on...(FXObject* sender, uint32_t selector,
// void* data)`: fxmapentry<&T::onCmdX>(MsgCommand, IdX), or a range of identifiers.
template <typename T>
struct FXMemberHandlerClass;
template <typename T>
struct FXMemberHandlerClass<int32_t (T::*)(FXObject*, uint32_t, void*)> {
  using Class = T;
};
template <auto method>
int32_t fxcallmember(FXObject* receiver, FXObject* sender, uint32_t selector, void* data) {
  using Class = typename FXMemberHandlerClass<decltype(method)>::Class;
  return (static_cast<Class*>(receiver)->*method)(sender, selector, data);
}
template <auto method>
constexpr FXMapEntry fxmapentry(uint32_t type, uint32_t identifier) {
  return {fxsel(type, identifier), fxsel(type, identifier), fxcallmember<method>};
}
template <auto method>
constexpr FXMapEntry fxmaprange(uint32_t type, uint32_t first, uint32_t last) {
  return {fxsel(type, first), fxsel(type, last), fxcallmember<method>};
}

class FXObject {
 public:
  static constinit FXClassSlot classSlot;

  FXObject() = default;
  // A copy is a new object: it shares no weak handles with the original.
  FXObject(const FXObject&) {}
  FXObject& operator=(const FXObject&) { return *this; }
  // Clears every weak handle on the object.
  virtual ~FXObject();

  // The address of the class's slot: the class's identity.
  virtual const FXClassSlot* getClassInfo() const;
  // Answers a selector that no map entry covers; 0 (not handled) here.
  virtual int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data);
  // Write and read the object's state; nothing at this level.
  virtual void save(FXStream& stream) const;
  virtual void load(FXStream& stream);

  // Sends the message to this object; the sender may be none. Inline: every message comes here.
  int32_t handle(FXObject* sender, uint32_t selector, void* data) {
    FXMessageHandler handler = getClassInfo()->record->findHandler(selector);
    if (handler != nullptr) return handler(this, sender, selector, data);
    return handleUnmapped(sender, selector, data);
  }
  const char* getClassName() const;
  // True when the object's class is `slot`'s class or derives from it.
  bool isMemberOf(const FXClassSlot* slot) const;

 private:
  friend class FXWeakHandle;
  // Made when the first weak handle is taken.
  FXLiveness* liveness = nullptr;
};
