#pragma once
// Spinners over the disk engine's pending operation: the value lives in the engine, never in the
// spinner. A change is sent as an engine command at once, and every display is read back from the
// engine's computed result, so alignment and rounding are the engine's. FXVSpinnerDA shows any
// engine value (the size and its limits here); the two variants show the unallocated space left
// before and after the pending partition, both in bytes, and move its start. GUI thread only.
//
// The spinner's operations keep the base spinner's names: getValue is the engine's raw answer,
// getCurrentValue the shown value (bytes in size mode), setValue clamps and then stores, and
// storeValue sends the command.

#include <cstdint>

#include "widgets/controls/spinner.h"

// The step is one cylinder of the disk, in bytes.
inline constexpr uint32_t SpinnerCylinderStep = 0x20000;

class FXVSpinnerDA : public FXVSpinner {
  FX_CLASS(FXVSpinnerDA)

 public:
  // For the class registry only.
  FXVSpinnerDA() = default;
  // A command of 0 makes a read-only spinner: it is disabled and sends nothing.
  FXVSpinnerDA(FXComposite* parent, int32_t columns, int32_t command, int32_t query,
               FXObject* target = nullptr, uint32_t selector = 0, uint32_t options = 0,
               int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0,
               int32_t padLeft = 2, int32_t padRight = 2, int32_t padTop = 2,
               int32_t padBottom = 2);

  int64_t getValue() override;
  int64_t getCurrentValue() override;
  void setValue(int64_t value) override;
  void storeValue(int64_t value) override;
  void updateFromTarget(uint32_t mask) override;
  void create() override;

  virtual int64_t minimumValue();
  virtual int64_t maximumValue();

  int32_t getCommand() const { return command; }
  int32_t getQuery() const { return query; }

 protected:
  bool cylinderStep() const { return (options & SpinnerCylinderStep) != 0; }
  // The engine's answer to a query, widened for byte arithmetic.
  static int64_t ask(int id);

  int32_t command = 0;
  int32_t query = 0;
};

// The free space before the pending partition; typing it moves the partition's start.
class FXVSpinnerDAFreeBefore : public FXVSpinnerDA {
  FX_CLASS(FXVSpinnerDAFreeBefore)

 public:
  FXVSpinnerDAFreeBefore() = default;
  FXVSpinnerDAFreeBefore(FXComposite* parent, int32_t columns, FXObject* target = nullptr,
                         uint32_t selector = 0, uint32_t options = 0, int32_t x = 0,
                         int32_t y = 0, int32_t width = 0, int32_t height = 0,
                         int32_t padLeft = 2, int32_t padRight = 2, int32_t padTop = 2,
                         int32_t padBottom = 2);

  int64_t getCurrentValue() override;
  void setValue(int64_t value) override;
  // The least free space the engine's alignment leaves before the partition: probed by asking
  // for the region's first sector, once per (requested start, primary flag).
  int64_t minimumValue() override;
  int64_t maximumValue() override;

 private:
  intptr_t cachedStart = 0;
  intptr_t cachedPrimary = -1;
  int64_t cachedMinimum = 0;
};

// The free space after the pending partition; typing it moves the partition's start.
class FXVSpinnerDAFreeAfter : public FXVSpinnerDA {
  FX_CLASS(FXVSpinnerDAFreeAfter)

 public:
  FXVSpinnerDAFreeAfter() = default;
  FXVSpinnerDAFreeAfter(FXComposite* parent, int32_t columns, FXObject* target = nullptr,
                        uint32_t selector = 0, uint32_t options = 0, int32_t x = 0,
                        int32_t y = 0, int32_t width = 0, int32_t height = 0,
                        int32_t padLeft = 2, int32_t padRight = 2, int32_t padTop = 2,
                        int32_t padBottom = 2);

  int64_t getCurrentValue() override;
  void setValue(int64_t value) override;
  int64_t minimumValue() override;
  // The most free space the engine leaves after the partition: probed by asking for the
  // region's first sector, once per (requested start, size, primary flag).
  int64_t maximumValue() override;

 private:
  intptr_t cachedStart = 0;
  intptr_t cachedSize = 0;
  intptr_t cachedPrimary = -1;
  int64_t cachedMaximum = 0;
};
