#pragma once
// Ties a program variable to the widgets that show and change it. Widgets name the data target as
// their target: the GUI update asks it to push the variable into the widget, a widget's command
// makes it pull the value out into the variable and tell a further target. Option identifiers
// (IdOption + n) let a group of radio or check buttons stand for the values n of the variable.
// The target and the variable are not owned. GUI thread only.

#include <cstdint>

#include "toolkit/core/object.h"

class FXDataTarget : public FXObject {
  FX_CLASS(FXDataTarget)

 public:
  // The kinds of bound variable.
  enum DataType : int32_t {
    DataNone = 0,
    DataChar,
    DataUChar,
    DataShort,
    DataUShort,
    DataInt,
    DataUInt,
    DataFloat,
    DataDouble,
    DataString,
  };
  enum : uint32_t {
    IdValue = 1,
    // IdOption + n stands for the value n, n from -10000 to 10000.
    IdOption = 10002,
    IdOptionFirst = IdOption - 10000,
    IdOptionLast = IdOption + 10000,
  };

  // Nothing bound, no target.
  FXDataTarget() = default;
  FXDataTarget(FXObject* target, void* data, uint32_t message, int32_t type)
      : target(target), data(data), message(message), type(type) {}

  FXObject* getTarget() const { return target; }
  void* getData() const { return data; }
  uint32_t getSelector() const { return message; }
  int32_t getType() const { return type; }

  int32_t onValueCommand(FXObject* sender, uint32_t selector, void* data);
  int32_t onValueUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onOptionCommand(FXObject* sender, uint32_t selector, void* data);
  int32_t onOptionUpdate(FXObject* sender, uint32_t selector, void* data);

 private:
  // Passes the news on: the handled message's type, our own identifier, the variable.
  void tellTarget(uint32_t selector);
  // The variable as a 32-bit integer; floating kinds truncate, unbound kinds count as 0.
  int32_t valueAsInt() const;
  // Asks `sender` for its value into the variable (`fetch`) or hands it the variable's value.
  // Small integers travel as a 32-bit integer and float as a double.
  void exchangeValue(FXObject* sender, bool fetch);

  FXObject* target = nullptr;
  void* data = nullptr;
  uint32_t message = 0;
  int32_t type = DataNone;
};
