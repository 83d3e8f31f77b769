#pragma once
// FXStream: values and object graphs as bytes. Items of 1, 2, 4 and 8 bytes are written in the
// host's byte order and read back with their bytes reversed when the stream is set to swap;
// objects are written once and referred to by number afterwards, so a graph with shared objects
// reads back with the same sharing. The medium (a file, a memory buffer) is the subclass's.
//
// Errors of the data or the medium never stop the program: the first one is kept in the status,
// and from then on nothing more is written or read, while positions still advance and reads give
// zeros. Misuse (wrong direction, opening twice, closing a closed stream) is fatal.
//
// Loaded data is outside input: loaders check every count against bytesLeft() before they
// allocate by it. One thread per stream.

#include <cstdint>

class FXObject;

enum FXStreamDirection : uint32_t {
  StreamClosed = 0,
  StreamWriting = 1,
  StreamReading = 2,
};

enum FXStreamStatus : uint32_t {
  StreamGood = 0,
  StreamShortRead = 1,
  StreamWriteFailed = 2,
  StreamCannotCreate = 3,
  StreamCannotOpen = 4,
  StreamBadFormat = 5,
  StreamNoSuchClass = 6,
  StreamNoMemory = 7,
};

class FXStream {
 public:
  // References to `container` are written as 0x80000000 and read back as the container.
  explicit FXStream(FXObject* container = nullptr);
  virtual ~FXStream();
  FXStream(const FXStream&) = delete;
  FXStream& operator=(const FXStream&) = delete;

  // Opens for writing or reading with a fresh object table; false (status StreamNoMemory) when
  // the table cannot be had.
  bool open(FXStreamDirection direction);
  // True when no error happened since open.
  bool close();

  FXStreamDirection direction() const { return direction_; }
  FXStreamStatus status() const { return status_; }
  // Keeps the code only when no error is recorded yet.
  void setError(FXStreamStatus code);
  FXObject* container() const { return container_; }
  // Set when the data come from a host of the other byte order.
  bool swapBytes() const { return swap_; }
  void swapBytes(bool swap) { swap_ = swap; }

  uint32_t position() const { return position_; }
  // Moves to a byte offset; false when an error is recorded.
  virtual bool position(uint32_t offset);
  // Bytes that can still be read from the medium: a bound for counts read from the stream.
  virtual uint64_t bytesLeft() const;

  // Items one at a time or as arrays of `count` items (not bytes).
  void save8(uint8_t value) { saveArray(&value, 1, 1); }
  void save16(uint16_t value) { saveArray(&value, 1, 2); }
  void save32(uint32_t value) { saveArray(&value, 1, 4); }
  void save64(uint64_t value) { saveArray(&value, 1, 8); }
  void save16(int16_t value) { save16(uint16_t(value)); }
  void save32(int32_t value) { save32(uint32_t(value)); }
  void save64(int64_t value) { save64(uint64_t(value)); }
  void saveDouble(double value) { saveArray(&value, 1, 8); }
  void save8(const uint8_t* items, uint32_t count) { saveArray(items, count, 1); }
  void save16(const uint16_t* items, uint32_t count) { saveArray(items, count, 2); }
  void save16(const char16_t* items, uint32_t count) { saveArray(items, count, 2); }
  void save32(const uint32_t* items, uint32_t count) { saveArray(items, count, 4); }
  void save64(const uint64_t* items, uint32_t count) { saveArray(items, count, 8); }
  void saveDoubles(const double* items, uint32_t count) { saveArray(items, count, 8); }

  void load8(uint8_t& value) { loadArray(&value, 1, 1); }
  void load16(uint16_t& value) { loadArray(&value, 1, 2); }
  void load32(uint32_t& value) { loadArray(&value, 1, 4); }
  void load64(uint64_t& value) { loadArray(&value, 1, 8); }
  void load16(int16_t& value) { loadArray(&value, 1, 2); }
  void load32(int32_t& value) { loadArray(&value, 1, 4); }
  void load64(int64_t& value) { loadArray(&value, 1, 8); }
  void loadDouble(double& value) { loadArray(&value, 1, 8); }
  void load8(uint8_t* items, uint32_t count) { loadArray(items, count, 1); }
  void load16(uint16_t* items, uint32_t count) { loadArray(items, count, 2); }
  void load16(char16_t* items, uint32_t count) { loadArray(items, count, 2); }
  void load32(uint32_t* items, uint32_t count) { loadArray(items, count, 4); }
  void load64(uint64_t* items, uint32_t count) { loadArray(items, count, 8); }
  void loadDoubles(double* items, uint32_t count) { loadArray(items, count, 8); }

  // Writes a reference: 0 for none, 0x80000000 | number for an object written before, else the
  // object's class name and its save().
  void saveObject(const FXObject* object);
  // Reads a reference; a new object is made by its class's factory and its load() runs. None
  // when the status is or becomes set, except for an object already made, which the caller owns
  // like any other it receives.
  void loadObject(FXObject*& object);

 protected:
  // The medium's side: write or read `count` raw bytes at the position. Here there is no medium:
  // nothing is written and reads give zeros.
  virtual void saveItems(const void* bytes, uint32_t count);
  virtual void loadItems(void* bytes, uint32_t count);

  FXStreamStatus status_ = StreamGood;
  uint32_t position_ = 0;

 private:
  struct Entry {
    int32_t number;  // -1 in an empty slot
    FXObject* object;
  };

  void saveArray(const void* items, uint32_t count, uint32_t size);
  void loadArray(void* items, uint32_t count, uint32_t size);
  // The slot of `object` in a written stream's table, or the empty slot where it belongs.
  static Entry* slotOf(Entry* table, uint32_t size, const FXObject* object);
  bool makeTable(uint32_t size);
  void growTable();
  void enterObject(FXObject* object);
  void loadNewObject(uint32_t nameLength, FXObject*& object);
  void computeSizeHint();

  Entry* table_ = nullptr;
  uint32_t tableSize_ = 0;
  uint32_t sizeHint_ = 0;
  uint32_t count_ = 0;
  bool swap_ = false;
  FXObject* container_;
  FXStreamDirection direction_ = StreamClosed;
};
