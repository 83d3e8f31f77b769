#pragma once
// The line-break opportunities the application's line-break iterator found in recent texts: a
// window full of labels with the same captions, built again on every page, asks the iterator
// once per text. Bounded: full, it starts over. Owned by the application with its iterator, so
// its answers never outlive the rules that made them. GUI thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FXLineBreakCache {
 public:
  static constexpr size_t Capacity = 1024;

  // The boundaries stored for the text, none when it is not known.
  const std::vector<int32_t>* find(const char16_t* units, int32_t length) const {
    const auto found = boundaries.find(std::u16string_view(units, size_t(length)));
    return found == boundaries.end() ? nullptr : &found->second;
  }
  void store(const char16_t* units, int32_t length, std::vector<int32_t> found) {
    if (boundaries.size() >= Capacity) boundaries.clear();
    boundaries.emplace(std::u16string(units, size_t(length)), std::move(found));
  }
  void clear() { boundaries.clear(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const {
      return std::hash<std::u16string_view>{}(text);
    }
  };
  std::unordered_map<std::u16string, std::vector<int32_t>, Hash, std::equal_to<>> boundaries;
};
