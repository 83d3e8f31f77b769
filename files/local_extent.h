#pragma once
// Streams whose bytes lie in local files let other threads read those bytes themselves at their
// offsets (pread), while the thread that owns the stream goes on with its own work.

#include <cstdint>
#include <memory>

// A duplicate descriptor of its own, closed when its last holder lets go: a reader on another
// thread can go on reading after the stream has closed or replaced the file it came from.
class SharedDescriptor {
 public:
  // Takes over descriptor.
  explicit SharedDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~SharedDescriptor();
  SharedDescriptor(const SharedDescriptor&) = delete;
  SharedDescriptor& operator=(const SharedDescriptor&) = delete;

  int get() const { return descriptor_; }

  // A duplicate of descriptor; null when the system refuses one.
  static std::shared_ptr<const SharedDescriptor> Duplicate(int descriptor);

 private:
  int descriptor_;
};

// Where a range of stream bytes lies in one local file. An empty extent (no file) means the
// range has to be read through the stream.
struct LocalExtent {
  std::shared_ptr<const SharedDescriptor> file;
  uint64_t offset = 0;
};

class LocalExtentSource {
 public:
  virtual ~LocalExtentSource() = default;
  // The file and offset of the stream bytes [position, position + length) when all of them lie
  // in one local file that can be had now without asking anyone; an empty extent otherwise.
  // Called by the stream's own thread; the extent may then be read from any thread.
  virtual LocalExtent FindLocalExtent(uint64_t position, uint32_t length) = 0;
};
