// The toolkit's string beside std::u16string and icu::UnicodeString doing the same work (copy,
// assign, append, find, case-insensitive compare, format) on 16- and 256-unit texts; and the
// wildcard matcher beside glibc's fnmatch on the patterns of a file list, and alone on its worst
// inputs.

#include <benchmark/benchmark.h>
#include <fnmatch.h>
#include <unicode/ustdio.h>
#include <unicode/ustring.h>

#include <cwchar>
#include <string>
#include <vector>

#include "toolkit/text/unicode_string.h"
#include "toolkit/text/wildcard.h"

namespace {

// A text of n units: lower-case words; the needle of find sits at its end.
std::u16string sample(size_t n, char16_t first = u'a') {
  std::u16string text;
  for (size_t i = 0; text.size() < n; ++i) text.push_back(i % 7 == 6 ? u' ' : char16_t(first + i % 23));
  text.resize(n - 4);
  text += u"XQZW";
  return text;
}

std::u16string upperOf(const std::u16string& text) {
  std::u16string upper(text);
  for (char16_t& unit : upper) {
    if (unit >= u'a' && unit <= u'z') unit = char16_t(unit - 32);
  }
  return upper;
}

constexpr char16_t kNeedle[] = u"XQZW";
constexpr char16_t kPiece[] = u"0123456789abcdef";

// Copy: each round makes a copy and destroys it, on every side alike.

void Fx_Copy(benchmark::State& state) {
  const FXUnicodeString source = FXUnicodeString::fromUtf16(sample(size_t(state.range(0))).c_str());
  for (auto _ : state) {
    FXUnicodeString copy(source);
    benchmark::DoNotOptimize(copy);
  }
}
void Std_Copy(benchmark::State& state) {
  const std::u16string source = sample(size_t(state.range(0)));
  for (auto _ : state) {
    std::u16string copy(source);
    benchmark::DoNotOptimize(copy);
  }
}
void Icu_Copy(benchmark::State& state) {
  const icu::UnicodeString source(sample(size_t(state.range(0))).c_str());
  for (auto _ : state) {
    icu::UnicodeString copy(source);
    benchmark::DoNotOptimize(copy);
  }
}

// Assign: alternately from two texts, so that no assignment is of a text to itself.

void Fx_Assign(benchmark::State& state) {
  const FXUnicodeString a = FXUnicodeString::fromUtf16(sample(size_t(state.range(0))).c_str());
  const FXUnicodeString b = FXUnicodeString::fromUtf16(sample(size_t(state.range(0)), u'b').c_str());
  FXUnicodeString target;
  for (auto _ : state) {
    target = a;
    benchmark::DoNotOptimize(target);
    target = b;
    benchmark::DoNotOptimize(target);
  }
}
void Std_Assign(benchmark::State& state) {
  const std::u16string a = sample(size_t(state.range(0)));
  const std::u16string b = sample(size_t(state.range(0)), u'b');
  std::u16string target;
  for (auto _ : state) {
    target = a;
    benchmark::DoNotOptimize(target);
    target = b;
    benchmark::DoNotOptimize(target);
  }
}
void Icu_Assign(benchmark::State& state) {
  const icu::UnicodeString a(sample(size_t(state.range(0))).c_str());
  const icu::UnicodeString b(sample(size_t(state.range(0)), u'b').c_str());
  icu::UnicodeString target;
  for (auto _ : state) {
    target = a;
    benchmark::DoNotOptimize(target);
    target = b;
    benchmark::DoNotOptimize(target);
  }
}

// Append 16 units to a text of n units (cut back to n each time).

void Fx_Append(benchmark::State& state) {
  const int32_t n = int32_t(state.range(0));
  FXUnicodeString text = FXUnicodeString::fromUtf16(sample(size_t(n)).c_str());
  for (auto _ : state) {
    text.truncate(n);
    text.appendUtf16N(kPiece, 16);
    benchmark::DoNotOptimize(text);
  }
}
void Std_Append(benchmark::State& state) {
  const size_t n = size_t(state.range(0));
  std::u16string text = sample(n);
  for (auto _ : state) {
    text.resize(n);
    text.append(kPiece, 16);
    benchmark::DoNotOptimize(text);
  }
}
void Icu_Append(benchmark::State& state) {
  const int32_t n = int32_t(state.range(0));
  icu::UnicodeString text(sample(size_t(n)).c_str());
  for (auto _ : state) {
    text.truncate(n);
    text.append(kPiece, 16);
    benchmark::DoNotOptimize(text);
  }
}

// Find the needle at the text's end.

void Fx_Find(benchmark::State& state) {
  const FXUnicodeString text = FXUnicodeString::fromUtf16(sample(size_t(state.range(0))).c_str());
  const FXUnicodeString needle = FXUnicodeString::fromUtf16(kNeedle);
  for (auto _ : state) benchmark::DoNotOptimize(text.indexOf(needle));
}
void Std_Find(benchmark::State& state) {
  const std::u16string text = sample(size_t(state.range(0)));
  const std::u16string needle(kNeedle);
  for (auto _ : state) benchmark::DoNotOptimize(text.find(needle));
}
void Icu_Find(benchmark::State& state) {
  const icu::UnicodeString text(sample(size_t(state.range(0))).c_str());
  const icu::UnicodeString needle(kNeedle);
  for (auto _ : state) benchmark::DoNotOptimize(text.indexOf(needle));
}

// Compare without case a text with its upper-case twin.

void Fx_CompareNoCase(benchmark::State& state) {
  const std::u16string lower = sample(size_t(state.range(0)));
  const FXUnicodeString a = FXUnicodeString::fromUtf16(lower.c_str());
  const FXUnicodeString b = FXUnicodeString::fromUtf16(upperOf(lower).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(a.compareNoCase(b));
}
void Std_CompareNoCase(benchmark::State& state) {
  // The standard string has no case folding: ICU's folding compare over its units.
  const std::u16string a = sample(size_t(state.range(0)));
  const std::u16string b = upperOf(a);
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    benchmark::DoNotOptimize(u_strCaseCompare(a.data(), int32_t(a.size()), b.data(),
                                              int32_t(b.size()), U_FOLD_CASE_DEFAULT, &status));
  }
}
void Icu_CompareNoCase(benchmark::State& state) {
  const std::u16string lower = sample(size_t(state.range(0)));
  const icu::UnicodeString a(lower.c_str());
  const icu::UnicodeString b(upperOf(lower).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(a.caseCompare(b, U_FOLD_CASE_DEFAULT));
}

// Format a line around an argument text, n units in all.

constexpr size_t kFormatFrame = 12;  // "Item 42 of: " before the argument

void Fx_Format(benchmark::State& state) {
  const std::u16string argument16 = sample(size_t(state.range(0)) - kFormatFrame);
  const std::wstring argument(argument16.begin(), argument16.end());
  FXUnicodeString text;
  for (auto _ : state) {
    text.format(u"Item %d of: %s", 42, argument.c_str());
    benchmark::DoNotOptimize(text);
  }
}
void Std_Format(benchmark::State& state) {
  // The same wide formatter into a buffer sized for the text, then the units.
  const std::u16string argument16 = sample(size_t(state.range(0)) - kFormatFrame);
  const std::wstring argument(argument16.begin(), argument16.end());
  std::u16string text;
  for (auto _ : state) {
    wchar_t buffer[512];
    const int n = swprintf(buffer, 512, L"Item %d of: %ls", 42, argument.c_str());
    text.assign(buffer, buffer + n);
    benchmark::DoNotOptimize(text);
  }
}
void Icu_Format(benchmark::State& state) {
  // ICU's own UTF-16 formatter.
  const std::u16string argument = sample(size_t(state.range(0)) - kFormatFrame);
  icu::UnicodeString text;
  for (auto _ : state) {
    char16_t* buffer = text.getBuffer(512);
    const int32_t n = u_snprintf_u(buffer, 512, u"Item %d of: %S", 42, argument.c_str());
    text.releaseBuffer(n);
    benchmark::DoNotOptimize(text);
  }
}

#define TEXT_SIZES ->Arg(16)->Arg(64)->Arg(256)
BENCHMARK(Fx_Copy) TEXT_SIZES;
BENCHMARK(Std_Copy) TEXT_SIZES;
BENCHMARK(Icu_Copy) TEXT_SIZES;
BENCHMARK(Fx_Assign) TEXT_SIZES;
BENCHMARK(Std_Assign) TEXT_SIZES;
BENCHMARK(Icu_Assign) TEXT_SIZES;
BENCHMARK(Fx_Append) TEXT_SIZES;
BENCHMARK(Std_Append) TEXT_SIZES;
BENCHMARK(Icu_Append) TEXT_SIZES;
BENCHMARK(Fx_Find) TEXT_SIZES;
BENCHMARK(Std_Find) TEXT_SIZES;
BENCHMARK(Icu_Find) TEXT_SIZES;
BENCHMARK(Fx_CompareNoCase) TEXT_SIZES;
BENCHMARK(Std_CompareNoCase) TEXT_SIZES;
BENCHMARK(Icu_CompareNoCase) TEXT_SIZES;
BENCHMARK(Fx_Format) TEXT_SIZES;
BENCHMARK(Std_Format) TEXT_SIZES;
BENCHMARK(Icu_Format) TEXT_SIZES;

// The file list and its patterns: the kinds a file dialog's filter and a directory scan use.

const char* const kFiles[] = {
    "readme.txt", "README", "notes.TXT", "setup.exe", "image_0001.png", "image_0002.png",
    "photo.jpeg", "photo.jpg", "archive.tar.gz", "backup-2024-01-05.vmi", "backup-2024-02-11.vmi",
    "backup-2024-02-11.vmi.002", "main.c", "main.h", "Makefile", ".profile", ".bashrc",
    "report_final_2024.pdf", "report_draft.pdf", "data.csv", "data.csv.bak", "kernel.img",
    "initrd.gz", "boot.cfg", "very_long_file_name_with_many_parts_and_no_extension",
    "x", "a.b.c.d.e.f", "Thumbs.db", "desktop.ini", "autorun.inf", "video.mkv", "song.mp3",
};
const char* const kPatterns[] = {"*.txt", "*.[ch]", "image_????.png", "backup-*-*.vmi",
                                 "*report*2024*.pdf", "*.*.*", "[!.]*", "*"};

struct WideList {
  std::vector<std::u16string> files, patterns;
  WideList() {
    for (const char* file : kFiles) files.emplace_back(file, file + std::char_traits<char>::length(file));
    for (const char* p : kPatterns) patterns.emplace_back(p, p + std::char_traits<char>::length(p));
  }
};

void Fx_WildMatch(benchmark::State& state) {
  const WideList list;
  const std::u16string& pattern = list.patterns[size_t(state.range(0))];
  for (auto _ : state) {
    int matches = 0;
    for (const std::u16string& file : list.files)
      matches += fxwildmatch(pattern.c_str(), file.c_str(), MatchLeadingDot);
    benchmark::DoNotOptimize(matches);
  }
  state.SetLabel(kPatterns[state.range(0)]);
}
void Glibc_Fnmatch(benchmark::State& state) {
  const char* pattern = kPatterns[state.range(0)];
  for (auto _ : state) {
    int matches = 0;
    for (const char* file : kFiles) matches += fnmatch(pattern, file, FNM_PERIOD) == 0;
    benchmark::DoNotOptimize(matches);
  }
  state.SetLabel(pattern);
}
BENCHMARK(Fx_WildMatch)->DenseRange(0, int(std::size(kPatterns)) - 1);
BENCHMARK(Glibc_Fnmatch)->DenseRange(0, int(std::size(kPatterns)) - 1);

// The matcher's worst inputs of the fuzz target's size, 4 KB of pattern and name together:
// patterns of stars against names of "a"s that (but for the first) they do not match. The fuzzer
// calls an input a hang after one second; these must stay far below.

std::u16string repeated(const std::u16string& piece, size_t units) {
  std::u16string text;
  while (text.size() < units) text += piece;
  text.resize(units);
  return text;
}

struct StarCase {
  const char* label;
  std::u16string pattern;
  size_t nameLength;
  uint32_t flags;
};

const StarCase& starCase(int64_t index) {
  static const StarCase cases[] = {
      {"*** (4000) / a (96)", repeated(u"*", 4000), 96, 0},
      {"***b (4000) / a (96)", repeated(u"*", 3999) + u"b", 96, 0},
      {"*a*a*b (2048) / a (2048)", repeated(u"*a", 2046) + u"*b", 2048, 0},
      {"*a*a*[b] (2048) / a (2048), path names", repeated(u"*a", 2044) + u"*[b]", 2048,
       MatchPathName},
      {"(*a|*a)(*a|*a)b (2048) / a (2048)", repeated(u"(*a|*a)", 2047) + u"b", 2048, 0},
  };
  return cases[index];
}

void Fx_WildMatchStars(benchmark::State& state) {
  const StarCase& c = starCase(state.range(0));
  const std::u16string name(c.nameLength, u'a');
  for (auto _ : state) benchmark::DoNotOptimize(fxwildmatch(c.pattern.c_str(), name.c_str(), c.flags));
  state.SetLabel(c.label);
}
BENCHMARK(Fx_WildMatchStars)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
