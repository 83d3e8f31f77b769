#pragma once
// A vector of plain records that keeps its first N in place: most regions are one rectangle, made
// and dropped many times a paint, and this keeps those off the heap. Only what the region needs.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

// The empty state is all zero bytes, as std::vector's is: a region with static storage may be used
// before its constructor has run.
template <class T, size_t N>
class GrSmallVector {
  static_assert(std::is_trivially_copyable_v<T>, "records are copied as bytes");

 public:
  GrSmallVector() = default;
  GrSmallVector(const GrSmallVector& other) { *this = other; }
  GrSmallVector& operator=(const GrSmallVector& other) {
    if (&other == this) return *this;
    size_ = 0;
    reserve(other.size_);
    copyFrom(other.data(), other.size_, 0);
    size_ = other.size_;
    return *this;
  }
  ~GrSmallVector() { delete[] heap_; }

  T* data() { return heap_ != nullptr ? heap_ : local_; }
  const T* data() const { return heap_ != nullptr ? heap_ : local_; }
  size_t size() const { return size_; }
  size_t capacity() const { return heap_ != nullptr ? capacity_ : N; }
  bool empty() const { return size_ == 0; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](size_t index) { return data()[index]; }
  const T& operator[](size_t index) const { return data()[index]; }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }
  T& back() { return data()[size_ - 1]; }
  const T& back() const { return data()[size_ - 1]; }

  void clear() { size_ = 0; }
  // Only shrinking is asked for.
  void resize(size_t count) { size_ = std::min(size_, count); }
  void reserve(size_t wanted) {
    if (wanted <= capacity()) return;
    T* grown = new T[wanted];
    if (size_ > 0) std::memcpy(grown, data(), size_ * sizeof(T));
    delete[] heap_;
    heap_ = grown;
    capacity_ = wanted;
  }
  void shrink_to_fit() {
    if (heap_ == nullptr || size_ > N) return;
    if (size_ > 0) std::memcpy(local_, heap_, size_ * sizeof(T));
    delete[] heap_;
    heap_ = nullptr;
    capacity_ = 0;
  }
  void push_back(const T& item) {
    if (size_ == capacity()) reserve(std::max<size_t>(2 * capacity(), 4));
    data()[size_++] = item;
  }
  // Appends [first, last) at the end (the only place the region inserts).
  void insert(const T* at, const T* first, const T* last) {
    (void)at;
    const auto count = static_cast<size_t>(last - first);
    if (size_ + count > capacity()) {
      // The source may lie in our own buffer: keep its offset across the move.
      const T* own = data();
      const bool inside =
          !std::less<const T*>()(first, own) && std::less<const T*>()(first, own + size_);
      const ptrdiff_t offset = inside ? first - own : 0;
      reserve(std::max(size_ + count, 2 * capacity()));
      if (inside) first = data() + offset;
    }
    copyFrom(first, count, size_);
    size_ += count;
  }
  // Trades contents; heap buffers change hands, records kept in place are copied.
  void swap(GrSmallVector& other) {
    if (heap_ != nullptr && other.heap_ != nullptr) {
      std::swap(heap_, other.heap_);
      std::swap(size_, other.size_);
      std::swap(capacity_, other.capacity_);
      return;
    }
    GrSmallVector held;
    held.takeFrom(*this);
    takeFrom(other);
    other.takeFrom(held);
  }

 private:
  void copyFrom(const T* from, size_t count, size_t at) {
    // One record (a rectangle's band or span) is copied as itself, without a call.
    if (count == 1) {
      T held;
      std::memcpy(&held, from, sizeof(T));
      std::memcpy(data() + at, &held, sizeof(T));
    } else if (count > 0) {
      std::memmove(data() + at, from, count * sizeof(T));
    }
  }
  // Leaves `from` empty and in place.
  void takeFrom(GrSmallVector& from) {
    delete[] heap_;
    heap_ = from.heap_;
    capacity_ = from.capacity_;
    if (heap_ == nullptr) copyFrom(from.local_, from.size_, 0);
    size_ = from.size_;
    from.heap_ = nullptr;
    from.capacity_ = 0;
    from.size_ = 0;
  }

  T local_[N]{};
  T* heap_ = nullptr;  // null while the records fit in place
  size_t size_ = 0;
  size_t capacity_ = 0;  // of the heap buffer
};
