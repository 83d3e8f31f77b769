// FXDict beside std::unordered_map<std::u16string, void*> keyed by a case-folded key: inserting
// 100,000 keys into an empty table, and finding each of them by a key in another case. Both fold
// ASCII directly and leave the rest to ICU, so the two sides do the same case work.

#include <benchmark/benchmark.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "toolkit/io/dict.h"

namespace {

constexpr int kKeyCount = 100000;

// Settings-like keys: letters and "_" of 6 to 20 units from a fixed generator, unique without
// regard to case.
std::vector<std::u16string> makeKeys() {
  static const char16_t units[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  std::unordered_set<std::u16string> seen;
  std::vector<std::u16string> keys;
  keys.reserve(kKeyCount);
  while (keys.size() < size_t(kKeyCount)) {
    std::u16string key;
    const uint32_t length = 6 + next() % 15;
    for (uint32_t j = 0; j < length; ++j) key.push_back(units[next() % (std::size(units) - 1)]);
    std::u16string upper(key);
    for (char16_t& unit : upper) {
      if (unit >= u'a' && unit <= u'z') unit = char16_t(unit - 32);
    }
    if (seen.insert(upper).second) keys.push_back(key);
  }
  return keys;
}

// The same keys with every ASCII letter's case flipped: lookups must fold.
std::vector<std::u16string> flipped(const std::vector<std::u16string>& keys) {
  std::vector<std::u16string> result(keys);
  for (std::u16string& key : result) {
    for (char16_t& unit : key) {
      if (unit >= u'a' && unit <= u'z') unit = char16_t(unit - 32);
      else if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit + 32);
    }
  }
  return result;
}

std::vector<FXUnicodeString> toolkitStrings(const std::vector<std::u16string>& keys) {
  std::vector<FXUnicodeString> strings;
  strings.reserve(keys.size());
  for (const std::u16string& key : keys) strings.push_back(FXUnicodeString::fromUtf16(key.c_str()));
  return strings;
}

std::u16string folded(const std::u16string& key) {
  char16_t any = 0;
  for (char16_t unit : key) any |= unit;
  if (any < 0x80) {
    std::u16string result(key);
    for (char16_t& unit : result) {
      if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit + 32);
    }
    return result;
  }
  UErrorCode status = U_ZERO_ERROR;
  std::u16string result(key.size() * 3, u'\0');
  const int32_t length = u_strFoldCase(result.data(), int32_t(result.size()), key.data(),
                                       int32_t(key.size()), U_FOLD_CASE_DEFAULT, &status);
  result.resize(U_SUCCESS(status) ? size_t(length) : 0);
  return result;
}

using Map = std::unordered_map<std::u16string, void*>;

void Fx_DictInsert(benchmark::State& state) {
  const std::vector<FXUnicodeString> keys = toolkitStrings(makeKeys());
  for (auto _ : state) {
    FXDict dict;
    for (const FXUnicodeString& key : keys) dict.insert(key, &key);
    benchmark::DoNotOptimize(dict.no());
  }
  state.SetItemsProcessed(state.iterations() * kKeyCount);
}

void Std_MapInsert(benchmark::State& state) {
  const std::vector<std::u16string> keys = makeKeys();
  for (auto _ : state) {
    Map map;
    for (const std::u16string& key : keys) map.emplace(folded(key), const_cast<std::u16string*>(&key));
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * kKeyCount);
}

void Fx_DictFind(benchmark::State& state) {
  const std::vector<std::u16string> plain = makeKeys();
  const std::vector<FXUnicodeString> keys = toolkitStrings(plain);
  const std::vector<FXUnicodeString> lookups = toolkitStrings(flipped(plain));
  FXDict dict;
  for (const FXUnicodeString& key : keys) dict.insert(key, &key);
  for (auto _ : state) {
    for (const FXUnicodeString& key : lookups) benchmark::DoNotOptimize(dict.find(key));
  }
  state.SetItemsProcessed(state.iterations() * kKeyCount);
}

void Std_MapFind(benchmark::State& state) {
  const std::vector<std::u16string> keys = makeKeys();
  const std::vector<std::u16string> lookups = flipped(keys);
  Map map;
  for (const std::u16string& key : keys) map.emplace(folded(key), const_cast<std::u16string*>(&key));
  for (auto _ : state) {
    for (const std::u16string& key : lookups) benchmark::DoNotOptimize(map.find(folded(key)));
  }
  state.SetItemsProcessed(state.iterations() * kKeyCount);
}

BENCHMARK(Fx_DictInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(Std_MapInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_DictFind)->Unit(benchmark::kMillisecond);
BENCHMARK(Std_MapFind)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
