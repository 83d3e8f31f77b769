#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "toolkit/core/id.h"
#include "toolkit/core/weak_handle.h"
#include "toolkit/tests/elsewhere_class.h"

namespace VELMORA_TEST_FILE {

namespace {

TEST(ClassRegistryTest, AClassOfAnotherFileIsRegisteredBeforeMain) {
  ASSERT_EQ(elsewhereFoundBeforeMain, &FXTestElsewhere::classSlot);
  EXPECT_EQ(FXClassInfo::findByName("FXTestElsewhere"), &FXTestElsewhere::classSlot);
  EXPECT_EQ(FXClassInfo::findByName("FXId"), &FXId::classSlot);
  std::unique_ptr<FXObject> made(FXClassInfo::makeInstance(&FXTestElsewhere::classSlot));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->getClassName(), "FXTestElsewhere");
  EXPECT_TRUE(made->isMemberOf(&FXId::classSlot));
  EXPECT_TRUE(made->isMemberOf(&FXObject::classSlot));
  // The map's range and the member handler with its data.
  auto data = reinterpret_cast<void*>(intptr_t{40});
  EXPECT_EQ(made->handle(nullptr, fxsel(MsgCommand, 2), data), 0);
  EXPECT_EQ(made->handle(nullptr, fxsel(MsgCommand, 3), data), 43);
  EXPECT_EQ(made->handle(nullptr, fxsel(MsgCommand, 9), data), 49);
  EXPECT_EQ(made->handle(nullptr, fxsel(MsgCommand, 10), data), 0);
}

TEST(ClassRegistryTest, RecordsOfTheBaseClasses) {
  struct Case {
    const char* name;
    const FXClassSlot* slot;
    int32_t nameLength;
    const FXClassSlot* base;
    bool made;
  };
  const Case cases[] = {
      {"FXObject", &FXObject::classSlot, 9, nullptr, true},
      {"FXId", &FXId::classSlot, 5, &FXObject::classSlot, false},
      {"FXTestElsewhere", &FXTestElsewhere::classSlot, 16, &FXId::classSlot, true},
  };
  for (const Case& c : cases) {
    const FXClassSlot* slot = FXClassInfo::findByName(c.name);
    ASSERT_EQ(slot, c.slot) << c.name;
    EXPECT_STREQ(slot->record->getClassName(), c.name);
    EXPECT_EQ(slot->record->getClassNameLength(), c.nameLength) << c.name;
    EXPECT_EQ(slot->record->getBaseClass(), c.base) << c.name;
    std::unique_ptr<FXObject> made(FXClassInfo::makeInstance(slot));
    EXPECT_EQ(made != nullptr, c.made) << c.name;
    if (made) {
      EXPECT_EQ(made->getClassInfo(), slot) << c.name;
    }
  }
  EXPECT_EQ(FXClassInfo::findByName("FXObjec"), nullptr);
  EXPECT_EQ(FXClassInfo::findByName("FXObjectX"), nullptr);
  EXPECT_EQ(FXClassInfo::findByName(""), nullptr);
}

TEST(ClassRegistryTest, ASecondClassOfTheSameNameIsNotFoundByIt) {
  FXClassSlot second;
  FXClassInfo::registerClass(&second, "FXObject", 9, nullptr, &FXObject::classSlot, nullptr, 0);
  ASSERT_NE(second.record, nullptr);
  EXPECT_EQ(FXClassInfo::findByName("FXObject"), &FXObject::classSlot);
  EXPECT_TRUE(FXClassInfo::isSubClassOf(&second, &FXObject::classSlot));
  FXClassInfo::releaseClass(&second);
  EXPECT_EQ(second.record, nullptr);
  FXClassInfo::releaseClass(&second);  // an empty slot is left alone
  EXPECT_EQ(FXClassInfo::findByName("FXObject"), &FXObject::classSlot);
}

TEST(WeakHandleTest, HandlesSeeTheObjectDie) {
  FXWeakHandle none;
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_FALSE(none.expired());
  EXPECT_EQ(none.address(), nullptr);
  EXPECT_FALSE(FXWeakHandle(nullptr).expired());

  auto target = std::make_unique<FXId>();
  FXWeakHandle first(target.get());
  FXWeakHandle copy = first;
  FXWeakHandle assigned;
  assigned = copy;
  {
    FXWeakHandle released(target.get());  // gone before the object: nothing else changes
  }
  EXPECT_EQ(first.get(), target.get());
  EXPECT_FALSE(first.expired());
  const void* where = target.get();
  target.reset();
  for (const FXWeakHandle* handle : {&first, &copy, &assigned}) {
    EXPECT_EQ(handle->get(), nullptr);
    EXPECT_TRUE(handle->expired());
    EXPECT_EQ(handle->address(), where);  // for the report of a deleted target
  }
  // A handle taken from a copy of an object watches the copy only.
  FXObject original;
  FXWeakHandle onOriginal(&original);
  {
    FXObject duplicate(original);
    FXWeakHandle onDuplicate(&duplicate);
    assigned = onDuplicate;
  }
  EXPECT_TRUE(assigned.expired());
  EXPECT_EQ(onOriginal.get(), &original);
  assigned = assigned;
  EXPECT_TRUE(assigned.expired());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
