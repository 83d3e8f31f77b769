#pragma once
// The file-object family: every file, stream, directory and iterator derives, through one or more
// interfaces, from the virtual base file_object. Operations never throw to their callers; each
// object keeps the code of its last failure in last_error, which the caller clears once handled.
// Objects returned by opening operations are owned by the caller and may be destroyed through any
// of their interfaces. An object is used by one thread at a time unless its class says otherwise.

#include <cstdint>
#include <memory>

#include "files/control_request.h"
#include "files/file_error.h"

class file_object {
 public:
  virtual ~file_object() = default;

  // Carries out a control request, or answers 14 when the code is unknown. The default leaves a
  // pending error as it is.
  virtual void control(control_request* request);

  int32_t last_error = fe_none;

 protected:
  file_object() = default;
  file_object(const file_object&) = default;
  file_object& operator=(const file_object&) = default;
};

// A readable stream.
class i_file : public virtual file_object {
 public:
  // Reads up to length bytes; done receives the count read. A short count without an error is
  // the end of the data.
  virtual void read(void* buffer, uint32_t length, uint32_t& done) = 0;
};

// A writable stream.
class o_file : public virtual file_object {
 public:
  virtual void write(const void* buffer, uint32_t length, uint32_t& done) = 0;
  virtual void flush() {}
};

// Knows its size. Not a file object of its own: it is always a part of one.
class sized_file {
 public:
  virtual uint64_t rewind() = 0;
  virtual uint64_t get_size() = 0;

 protected:
  ~sized_file() = default;
};

// Random access. The defaults reach rewind and get_size through the seek operations.
class raccess_file : public virtual sized_file {
 public:
  uint64_t rewind() override { return seek(0); }
  // Keeps the current position.
  uint64_t get_size() override;
  virtual uint64_t seek(uint64_t position) = 0;
  virtual uint64_t seek_relative(int64_t offset) = 0;
  virtual uint64_t seek_from_end(int64_t offset) = 0;

 protected:
  ~raccess_file() = default;
};

class si_file : public i_file, public virtual sized_file {};
class ri_file : public si_file, public virtual raccess_file {};

class ro_file : public o_file, public virtual raccess_file {
 public:
  // Makes the file exactly size bytes long.
  virtual void set_size(uint64_t size) = 0;
};

// One file_object, one sized_file and one raccess_file part, shared by both sides.
class rio_file : public ri_file, public ro_file {};

// Narrows an owned file object to another of its interfaces; null (and the object destroyed)
// when it does not implement that interface.
template <class To, class From>
std::unique_ptr<To> file_cast(std::unique_ptr<From> object) {
  To* narrowed = dynamic_cast<To*>(object.get());
  if (!narrowed) return nullptr;
  object.release();
  return std::unique_ptr<To>(narrowed);
}
